#pragma once
// Numeric INI files: a reader where a damaged line costs only that line, and
// writes that keep every readable key and replace the file atomically.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform.hpp"

namespace mv {

// A parsed INI document that keeps sections and keys in file order, so a
// rewrite changes only the keys it writes.
//
// The reader goes line by line and a line it cannot read is skipped, alone:
// one holding a NUL or another control byte (a tab aside; a CR before the
// line break is part of the break), one that is not valid UTF-8, a key line
// with no "=", an empty key, a value that is not a finite number ("nan",
// "1e999", "12abc"), a key outside any section. Whatever else the file
// holds, every readable line keeps its value; a file with no readable line
// reads as empty. Of duplicate keys in a section the first readable one
// wins; sections of the same name are one section.
class IniDoc {
 public:
  static IniDoc parse(std::string_view text);
  // A readable value of key in section, if any.
  std::optional<double> number(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, double v);
  // Every readable key, with its section name, in file order.
  struct Item {
    std::string section, key;
    double value;
  };
  std::vector<Item> items() const;
  // The document as a file: sections and keys in order, one key a line,
  // numbers in their shortest exact form.
  std::string text() const;

 private:
  struct Entry {
    std::string key;
    double value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Section& section(std::string_view name);
  std::vector<Section> sections_;
};

// The shortest text that reads back as exactly the same double.
std::string formatNumber(double v);
// A finite number written in decimal (spaces around it allowed, an optional
// sign, no hexadecimal); nothing otherwise.
std::optional<double> parseNumber(std::string_view s);

// Writes `data` to `path` so that a crash at any moment leaves either the old
// file or the new one: a temporary file is written, flushed to disk and
// renamed over the old one, then the folder is flushed. False on any failure;
// the old file is then untouched.
bool atomicWrite(const std::string& path, std::string_view data);

// INI storage in one folder (the app's private storage; a test's folder).
class FileStorage final : public Storage {
 public:
  explicit FileStorage(std::string dir);
  const std::string& dir() const { return dir_; }
  bool exists(std::string_view file) const override;
  double read(std::string_view file, std::string_view section, std::string_view key,
              double fallback) const override;
  bool has(std::string_view file, std::string_view section, std::string_view key) const override;
  // Keeps every readable key of the file. A file that exists but cannot be
  // read (no permission, an I/O error) is not replaced: the write fails.
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& keys) override;
  using Storage::write;
  // The path of a file in the folder; empty for a name that is not a plain
  // file name (no folders, no "..").
  std::string pathOf(std::string_view file) const;

 private:
  // Nothing when the file exists but cannot be read; an empty document when
  // it does not exist.
  std::optional<IniDoc> load(std::string_view file) const;
  std::string dir_;
};

}  // namespace mv
