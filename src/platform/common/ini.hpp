#pragma once
// Numeric INI files: a reader where a damaged line costs only that line, and
// writes that keep every readable key and replace the file atomically.
#include <memory>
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

// The shortest text that reads back as exactly the same double, whole
// numbers plainly ("210", never "2.1e+02"); the same on every build.
std::string formatNumber(double v);
// The same text from printf alone, for standard libraries without a
// floating-point to_chars (the browser build's).
std::string formatNumberPrintf(double v);
// A finite number written in decimal (spaces around it allowed, an optional
// sign, no hexadecimal); nothing otherwise.
std::optional<double> parseNumber(std::string_view s);

// Writes `data` to `path` so that a crash at any moment leaves either the old
// file or the new one: a temporary file of a name no other writer can hold
// is written, flushed to disk and renamed over the old one, then the folder
// is flushed. False on any failure; the old file is then untouched.
bool atomicWrite(const std::string& path, std::string_view data);

// How a FileStorage's writes reach the disk.
enum class SaveMode {
  // Inside write(), on the caller's thread: for a process without threads
  // (the browser, whose folder is memory copied to IndexedDB on its own
  // schedule) and for tests that look at the files right after a write.
  Inline,
  // On a writer thread: a frame never waits for a disk, and writes that
  // come faster than kSaveGap reach it together.
  Background,
};

// INI storage in one folder (the app's private storage; a test's folder).
//
// What the game writes is kept in memory at once and read back from there,
// so a read sees the newest value even before it is on disk. A write that
// does not reach the disk (a full disk, a folder gone) is tried again, with
// the newest value of each key, until it does. Each replace of a file is
// made under a lock on the folder and changes only the keys this storage
// wrote since its last replace, re-read from the file: processes sharing a
// folder keep each other's keys.
class FileStorage final : public Storage {
 public:
  // An empty `dir` is no folder at all: saves live in memory only and
  // savesFailing() is true from the start.
  explicit FileStorage(std::string dir, SaveMode mode = SaveMode::Inline);
  ~FileStorage() override;  // flushes what it can first
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  const std::string& dir() const { return dir_; }
  bool exists(std::string_view file) const override;
  double read(std::string_view file, std::string_view section, std::string_view key, double fallback) const override;
  bool has(std::string_view file, std::string_view section, std::string_view key) const override;
  // Refused (false, nothing changed) for a value that is not finite, a name
  // that is not a plain file name, or a file that exists but could not be
  // read when this storage first looked at it (no permission, an I/O
  // error): replacing it would lose its keys, and the game holds fallbacks
  // for them, so it stays refused even once the file reads again (and
  // savesFailing() stays true).
  // Otherwise true: the keys are read back from now on and reach the disk
  // as soon as it allows.
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& keys) override;
  using Storage::write;
  bool savesFailing() const override;
  // Takes the folder for this process alone, for as long as the storage
  // lives (the desktop game: one writer of the profile per device). False
  // when another process has it: this storage then still reads the files
  // but keeps its writes in memory, saying saves fail, so two windows never
  // overwrite each other's progress. Processes that do not claim (the
  // driver's) share a folder key by key.
  bool claimFolder();
  // Puts every pending write on disk now and waits for it (the app going to
  // the background or ending). False when some could not be written; they
  // stay pending.
  bool flush();
  // Files replaced on disk since this storage began.
  long diskWrites() const;
  // The path of a file in the folder; empty for a name that is not a plain
  // file name (no folders, no "..").
  std::string pathOf(std::string_view file) const;

  // The least time between two replaces of the files by the writer thread,
  // and between two tries of a write that failed.
  static constexpr double kSaveGap = 0.25, kRetryGap = 1.0;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_;
  std::string dir_;
};

}  // namespace mv
