#pragma once
// Numeric INI files: parsing that never fails on bad content, and writes
// that replace the file atomically.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform.hpp"

namespace mv {

// A parsed INI document that keeps sections and keys in file order, so a
// rewrite changes only the keys it writes.
class IniDoc {
 public:
  // Bad content reads as well as it can: unreadable lines are skipped and a
  // file holding NUL bytes (not text) reads as empty.
  static IniDoc parse(std::string_view text);
  // The first value of key in section, if any (raw text, trimmed).
  std::optional<std::string> raw(std::string_view section, std::string_view key) const;
  // A finite number, or nothing when the key is missing or its value is not
  // a finite number ("nan", "1e999", "12abc").
  std::optional<double> number(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, double v);
  std::string text() const;

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

// The shortest text that reads back as exactly the same double.
std::string formatNumber(double v);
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
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& keys) override;
  using Storage::write;
  // The path of a file in the folder; empty for a name that is not a plain
  // file name (no folders, no "..").
  std::string pathOf(std::string_view file) const;

 private:
  IniDoc load(std::string_view file) const;
  std::string dir_;
};

}  // namespace mv
