#pragma once
// A folder that refuses new files for as long as the guard lives: its write
// permission is taken away and, where that does not bind (a root user
// overrides permissions), it is marked immutable too.
#include <string>

namespace mv::test {

class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(std::string dir);
  ~ReadOnlyDir();
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
  // False when this system lets the folder be written anyway: the test
  // that needs it should skip.
  bool holds() const { return holds_; }

 private:
  std::string dir_;
  bool immutable_ = false;
  bool holds_ = false;
};

// One file that cannot be replaced, renamed over or removed while the guard
// lives (marked immutable; needs a root user or the capability to).
class FrozenFile {
 public:
  explicit FrozenFile(std::string path);
  ~FrozenFile();
  FrozenFile(const FrozenFile&) = delete;
  FrozenFile& operator=(const FrozenFile&) = delete;
  bool holds() const { return holds_; }

 private:
  std::string path_;
  bool holds_ = false;
};

// One file that cannot be read while the guard lives: its read permission is
// taken away and, where that does not bind (a root user reads any file), a
// link that points at itself stands in its place, the file kept aside.
class UnreadableFile {
 public:
  explicit UnreadableFile(std::string path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;
  bool holds() const { return holds_; }

 private:
  std::string path_, aside_;
  bool holds_ = false;
};

// Whether a new file can be made in dir now.
bool canCreateIn(const std::string& dir);

}  // namespace mv::test
