#include "platform/common/ini.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace mv {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

// The fewest significant digits that read back as the same double (printf
// rounds to the nearest), then, of the fixed and the exponent forms of
// those digits, the shorter, fixed on a tie: what to_chars writes.
std::string formatNumberPrintf(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  const std::string e = buf;
  const bool negative = e.front() == '-';
  const auto mark = e.find('e');
  std::string d;  // the digits, without sign or point
  for (std::size_t i = negative ? 1 : 0; i < mark; ++i)
    if (e[i] != '.') d += e[i];
  const int exp = std::atoi(e.c_str() + mark + 1);
  const int n = static_cast<int>(d.size());
  std::string fixed;
  if (exp >= n - 1) {
    // A whole number, as long as its digits and zeros, and exact.
    if (static_cast<std::size_t>(exp) >= e.size()) return e;
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    fixed = buf;
  } else if (exp >= 0) {
    fixed = d.substr(0, static_cast<std::size_t>(exp + 1)) + "." + d.substr(static_cast<std::size_t>(exp + 1));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + d;
  }
  if (negative) fixed.insert(0, "-");
  return fixed.size() <= e.size() ? fixed : e;
}

#if defined(__cpp_lib_to_chars)
std::string formatNumber(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}
#else
std::string formatNumber(double v) { return formatNumberPrintf(v); }
#endif

std::optional<double> parseNumber(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;  // "+-5" is no number
  }
  if (s.empty()) return std::nullopt;
  double v = 0;
#if defined(__cpp_lib_to_chars)
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
  // strtod also takes what from_chars refuses: leading blanks, a sign after
  // the '+', hexadecimal.
  if (s.front() == ' ' || s.front() == '\t' || s.front() == '+' || s.find_first_of("xX") != std::string_view::npos)
    return std::nullopt;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  v = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
#endif
  return v;
}

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) n = 1;
    else if (c == 0xe0) n = 2, lo = 0xa0;
    else if (c == 0xed) n = 2, hi = 0x9f;
    else if (c >= 0xe1 && c <= 0xef) n = 2;
    else if (c == 0xf0) n = 3, lo = 0x90;
    else if (c == 0xf4) n = 3, hi = 0x8f;
    else if (c >= 0xf1 && c <= 0xf3) n = 3;
    else return false;
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xbf)) return false;
    }
    i += n + 1;
  }
  return true;
}

// Text a person could have written: no control bytes but tabs, valid UTF-8.
bool readableText(std::string_view line) {
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return validUtf8(line);
}

}  // namespace

IniDoc::Section& IniDoc::section(std::string_view name) {
  for (auto& s : sections_)
    if (s.name == name) return s;
  sections_.push_back({std::string(name), {}});
  return sections_.back();
}

IniDoc IniDoc::parse(std::string_view text) {
  IniDoc d;
  // A byte order mark, as some text editors put first.
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  // Indexes of sections and keys seen, so a file of many keys or sections
  // reads in time proportional to its size.
  std::unordered_map<std::string, std::size_t> sectionAt;
  std::vector<std::unordered_set<std::string>> keysOf;
  std::optional<std::size_t> cur;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || !readableText(line) || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // An unreadable header closes the section before it, so its keys
      // cannot fall into the wrong one.
      cur.reset();
      if (close == std::string_view::npos) continue;
      const std::string name(trim(line.substr(1, close - 1)));
      auto [it, added] = sectionAt.emplace(name, d.sections_.size());
      if (added) {
        d.sections_.push_back({name, {}});
        keysOf.emplace_back();
      }
      cur = it->second;
      continue;
    }
    const auto eq = line.find('=');
    if (!cur || eq == std::string_view::npos) continue;  // a key outside any section is unreadable
    const std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const auto v = parseNumber(value);
    if (key.empty() || !v) continue;
    if (keysOf[*cur].emplace(key).second)  // the first of duplicate keys wins
      d.sections_[*cur].entries.push_back({std::string(key), *v});
  }
  return d;
}

std::optional<double> IniDoc::number(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (s.name != section) continue;
    for (const auto& e : s.entries)
      if (e.key == key) return e.value;
  }
  return std::nullopt;
}

void IniDoc::set(std::string_view name, std::string_view key, double v) {
  Section& s = section(name);
  for (auto& e : s.entries) {
    if (e.key == key) {
      e.value = v;
      return;
    }
  }
  s.entries.push_back({std::string(key), v});
}

std::vector<IniDoc::Item> IniDoc::items() const {
  std::vector<Item> out;
  for (const auto& s : sections_)
    for (const auto& e : s.entries) out.push_back({s.name, e.key, e.value});
  return out;
}

std::string IniDoc::text() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& e : s.entries) out += e.key + "=" + formatNumber(e.value) + "\n";
  }
  return out;
}

bool atomicWrite(const std::string& path, std::string_view data) {
  // A name of this process and this write only, created exclusively: two
  // writers can never fill the same temporary file.
  static std::atomic<unsigned long> serial{0};
  std::string tmp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 16; ++tries) {
    tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  std::size_t off = 0;
  while (ok && off < data.size()) {
    const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    else off += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Flush the folder too, so the rename itself survives a power cut.
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// A plain file name: no folders, no "..".
bool plainName(std::string_view file) {
  return !(file.empty() || file == "." || file == ".." || file.find('/') != std::string_view::npos ||
           file.find('\\') != std::string_view::npos || file.find('\0') != std::string_view::npos);
}

// A file's text as a document: an empty one when the file does not exist,
// nothing when it exists but cannot be read.
std::optional<IniDoc> loadPath(const std::string& p) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return IniDoc{};
    return std::nullopt;
  }
  std::string text;
  char buf[8192];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return IniDoc::parse(text);
}

struct Pending {
  std::string section, key;
  double value;
};

// The newest value of a key replaces its older one in place.
void setPending(std::vector<Pending>& list, std::string_view section, std::string_view key, double v) {
  for (Pending& p : list)
    if (p.section == section && p.key == key) {
      p.value = v;
      return;
    }
  list.push_back({std::string(section), std::string(key), v});
}

// The folder's lock: one replace of the profile at a time on this device,
// whichever process makes it. Released when the descriptor closes, also
// when a process dies holding it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;  // one page, one thread: nothing to share the folder with
    held_ = true;
#else
    fd_ = ::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    int r;
    while ((r = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    held_ = r == 0;
#endif
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Temporary files are only ever written under the folder's lock, so any
// found while holding it were left by a writer that died mid-write.
void removeStaleTemporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    const bool tmp =
        name.find(".tmp-") != std::string_view::npos || (name.size() > 4 && name.substr(name.size() - 4) == ".tmp");
    if (!tmp) continue;
    struct stat st {};
    const std::string p = dir + "/" + std::string(name);
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
  }
  ::closedir(d);
}

}  // namespace

struct FileStorage::Impl {
  struct File {
    std::optional<IniDoc> doc;  // as the game sees it; nothing when unreadable
    bool exists = false;
    // Found unreadable: the game was given fallbacks for its keys, and
    // writing those once the file reads again would put them over the
    // player's values. It stays unwritten for this storage's life.
    bool unreadable = false;
    std::vector<Pending> pending;  // written since its last replace on disk
  };
  struct Batch {
    std::string name;
    std::vector<Pending> pending;
  };

  SaveMode mode;
  bool memoryOnly;
  bool shut = false;  // another process has claimed the folder
  int claim = -1;     // the claim's descriptor, held open
  mutable std::mutex m;
  std::condition_variable cv;
  // Loaded at the first question about each file, hence mutable.
  mutable std::map<std::string, File, std::less<>> files;
  std::vector<std::string> order;  // files with pending keys, oldest first
  bool failing = false, inFlight = false, stop = false;
  int flushers = 0;    // flush() calls waiting
  long attempts = 0;   // replaces tried, counted per round
  long failedAt = -1;  // the round that last failed
  long diskWrites = 0;
  // Some file could not be read: its saves are refused.
  mutable bool lostFile = false;
  Clock::time_point lastTry{};
#ifndef __EMSCRIPTEN__
  std::thread writer;
#endif

  File& fileOf(const std::string& dir, std::string_view name) const {
    auto it = files.find(name);
    if (it == files.end()) it = files.emplace(std::string(name), File{}).first;
    File& f = it->second;
    if (!f.doc && !f.unreadable) {
      if (memoryOnly) {
        f.doc = IniDoc{};
      } else {
        const std::string p = dir + "/" + std::string(name);
        f.doc = loadPath(p);
        f.exists = ::access(p.c_str(), F_OK) == 0;
        f.unreadable = !f.doc;
        lostFile = lostFile || f.unreadable;
      }
    }
    return f;
  }

  std::vector<Batch> take() {
    std::vector<Batch> out;
    for (const std::string& name : order) out.push_back({name, std::exchange(files.at(name).pending, {})});
    order.clear();
    return out;
  }

  // A batch that did not reach the disk goes back in front, under any value
  // written meanwhile.
  void putBack(std::vector<Batch>& failed) {
    std::vector<std::string> front;
    for (Batch& b : failed) {
      File& f = files.at(b.name);
      std::vector<Pending> merged = std::move(b.pending);
      for (const Pending& p : f.pending) setPending(merged, p.section, p.key, p.value);
      f.pending = std::move(merged);
      front.push_back(b.name);
      std::erase(order, b.name);
    }
    order.insert(order.begin(), front.begin(), front.end());
  }

  // Each file of the batches re-read and replaced with its pending keys set,
  // under the folder's lock, in the order they were written: after one
  // fails the later ones wait too, so a bought gun never reaches the disk
  // after the balance that paid for it. Returns the batches not written.
  static std::vector<Batch> writeOut(const std::string& dir, std::vector<Batch> batches, long& written) {
    const FolderLock lock(dir);
    if (!lock.held()) return batches;
    removeStaleTemporaries(dir);
    std::vector<Batch> failed;
    for (Batch& b : batches) {
      bool ok = failed.empty();
      if (ok) {
        const std::string p = dir + "/" + b.name;
        auto disk = loadPath(p);
        ok = disk.has_value();
        if (ok) {
          for (const Pending& k : b.pending) disk->set(k.section, k.key, k.value);
          ok = atomicWrite(p, disk->text());
        }
      }
      if (ok) ++written;
      else failed.push_back(std::move(b));
    }
    return failed;
  }

  // One round: every pending write, with the lock `lk` on `m` given up
  // while the disk works (unless inline, where nothing else runs).
  void round(const std::string& dir, std::unique_lock<std::mutex>& lk, bool release) {
    std::vector<Batch> batches = take();
    inFlight = true;
    long written = 0;
    if (release) lk.unlock();
    std::vector<Batch> failed = writeOut(dir, std::move(batches), written);
    if (release) lk.lock();
    inFlight = false;
    diskWrites += written;
    ++attempts;
    lastTry = Clock::now();
    failing = !failed.empty();
    if (failing) failedAt = attempts;
    putBack(failed);
    cv.notify_all();
  }

#ifndef __EMSCRIPTEN__
  void writerLoop(const std::string& dir) {
    std::unique_lock lk(m);
    for (;;) {
      cv.wait(lk, [&] { return stop || !order.empty(); });
      if (stop) return;
      // A flush goes at once, unless its own round just failed; otherwise
      // writes wait out the gap since the last round, coming together.
      for (;;) {
        const bool urgent = flushers > 0 && failedAt < attempts;
        const auto due = lastTry + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(failing ? kRetryGap : kSaveGap));
        if (stop || urgent || Clock::now() >= due) break;
        cv.wait_until(lk, due);
      }
      if (stop) return;
      round(dir, lk, true);
    }
  }
#endif
};

FileStorage::FileStorage(std::string dir, SaveMode mode) : m_(std::make_unique<Impl>()), dir_(std::move(dir)) {
  if (!dir_.empty() && dir_.back() == '/' && dir_.size() > 1) dir_.pop_back();
  m_->mode = mode;
  m_->memoryOnly = dir_.empty();
#ifdef __EMSCRIPTEN__
  m_->mode = SaveMode::Inline;  // no threads in a page
#endif
}

FileStorage::~FileStorage() {
  flush();
#ifndef __EMSCRIPTEN__
  {
    std::lock_guard lk(m_->m);
    m_->stop = true;
  }
  m_->cv.notify_all();
  if (m_->writer.joinable()) m_->writer.join();
  if (m_->claim >= 0) ::close(m_->claim);
#endif
}

std::string FileStorage::pathOf(std::string_view file) const {
  if (!plainName(file) || m_->memoryOnly) return {};
  return dir_ + "/" + std::string(file);
}

bool FileStorage::exists(std::string_view file) const {
  if (!plainName(file)) return false;
  std::lock_guard lk(m_->m);
  return m_->fileOf(dir_, file).exists;
}

double FileStorage::read(std::string_view file, std::string_view section, std::string_view key, double fallback) const {
  if (!plainName(file)) return fallback;
  std::lock_guard lk(m_->m);
  const Impl::File& f = m_->fileOf(dir_, file);
  if (!f.doc) return fallback;
  return f.doc->number(section, key).value_or(fallback);
}

bool FileStorage::has(std::string_view file, std::string_view section, std::string_view key) const {
  if (!plainName(file)) return false;
  std::lock_guard lk(m_->m);
  const Impl::File& f = m_->fileOf(dir_, file);
  return f.doc && f.doc->number(section, key).has_value();
}

bool FileStorage::write(std::string_view file, std::string_view section,
                        const std::vector<std::pair<std::string, double>>& keys) {
  if (!plainName(file)) return false;
  // A value that would not read back would cost the key its old value.
  for (const auto& kv : keys)
    if (!std::isfinite(kv.second)) return false;
  std::unique_lock lk(m_->m);
  Impl::File& f = m_->fileOf(dir_, file);
  // Replacing a file that could not be read would lose every key in it.
  if (!f.doc) return false;
  for (const auto& [k, v] : keys) {
    f.doc->set(section, k, v);
    setPending(f.pending, section, k, v);
  }
  f.exists = true;
  if (std::find(m_->order.begin(), m_->order.end(), file) == m_->order.end()) m_->order.emplace_back(file);
  if (m_->memoryOnly || m_->shut) {
    m_->failing = true;
    return true;
  }
  if (m_->mode == SaveMode::Inline) {
    m_->round(dir_, lk, false);
    return true;
  }
#ifndef __EMSCRIPTEN__
  if (!m_->writer.joinable()) m_->writer = std::thread([this] { m_->writerLoop(dir_); });
  m_->cv.notify_all();
#endif
  return true;
}

bool FileStorage::flush() {
  std::unique_lock lk(m_->m);
  if (m_->memoryOnly || m_->shut) return m_->order.empty();
  if (m_->mode == SaveMode::Inline) {
    if (!m_->order.empty()) m_->round(dir_, lk, false);
    return m_->order.empty();
  }
#ifndef __EMSCRIPTEN__
  if (m_->order.empty() && !m_->inFlight) return true;
  // A round under way may have been taken before the newest writes: the
  // answer waits for one that starts after this call.
  const long from = m_->attempts + (m_->inFlight ? 1 : 0);
  ++m_->flushers;
  m_->cv.notify_all();
  m_->cv.wait(lk, [&] { return (m_->order.empty() && !m_->inFlight) || (!m_->inFlight && m_->failedAt > from); });
  --m_->flushers;
#endif
  return m_->order.empty();
}

bool FileStorage::savesFailing() const {
  std::lock_guard lk(m_->m);
  return m_->memoryOnly || m_->shut || m_->failing || m_->lostFile;
}

bool FileStorage::claimFolder() {
  std::lock_guard lk(m_->m);
  if (m_->memoryOnly) return false;
#ifndef __EMSCRIPTEN__
  if (m_->claim < 0) {
    // A lock of its own, apart from the one each replace takes.
    const int fd = ::open((dir_ + "/.owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that takes no file cannot be shared either: saves fail anyway.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      m_->shut = true;
      return false;
    }
    m_->claim = fd;
  }
#endif
  return true;
}

long FileStorage::diskWrites() const {
  std::lock_guard lk(m_->m);
  return m_->diskWrites;
}

}  // namespace mv
