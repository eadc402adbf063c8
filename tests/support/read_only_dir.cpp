/*
 * Guards for tests that need a folder or a file to fail: each constructor takes the access away,
 * records in `holds_` whether that worked, and the destructor gives it back. The folder guard and
 * the unreadable-file guard change permission bits first, then probe by really opening a file, and
 * take the stronger measure only when the probe still succeeds.
 */
#include "support/read_only_dir.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace mv::test {

namespace {

bool setImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    // Only this one bit changes; the file's other flags are written back as they were read.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

bool canRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

bool canCreateIn(const std::string& dir) {
  const std::string probe = dir + "/.probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

ReadOnlyDir::ReadOnlyDir(std::string dir) : dir_(std::move(dir)) {
  ::chmod(dir_.c_str(), 0555);
  if (canCreateIn(dir_)) immutable_ = setImmutable(dir_, true);
  holds_ = !canCreateIn(dir_);
}

ReadOnlyDir::~ReadOnlyDir() {
  // The flag comes off first, since an immutable folder refuses the mode change below.
  if (immutable_) setImmutable(dir_, false);
  ::chmod(dir_.c_str(), 0755);
}

FrozenFile::FrozenFile(std::string path) : path_(std::move(path)) { holds_ = setImmutable(path_, true); }

FrozenFile::~FrozenFile() {
  if (holds_) setImmutable(path_, false);
}

UnreadableFile::UnreadableFile(std::string path) : path_(std::move(path)) {
  ::chmod(path_.c_str(), 0200);
  if (canRead(path_)) {
    aside_ = path_ + ".aside";
    // The link's target is the bare file name, resolved in the link's own folder, so "/t/a.ini"
    // points at itself and opening it fails even for root.
    const std::string name = path_.substr(path_.find_last_of('/') + 1);
    if (::rename(path_.c_str(), aside_.c_str()) != 0 || ::symlink(name.c_str(), path_.c_str()) != 0) {
      ::rename(aside_.c_str(), path_.c_str());
      aside_.clear();
    }
  }
  holds_ = !canRead(path_);
}

UnreadableFile::~UnreadableFile() {
  if (!aside_.empty()) {
    ::unlink(path_.c_str());
    ::rename(aside_.c_str(), path_.c_str());
  }
  ::chmod(path_.c_str(), 0600);
}

}  // namespace mv::test
