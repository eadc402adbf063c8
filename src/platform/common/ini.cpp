#include "platform/common/ini.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

#if defined(__cpp_lib_to_chars)
std::string formatNumber(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}
#else
// Standard libraries without floating-point to_chars (the browser build's):
// the fewest significant digits that read back as the same double.
std::string formatNumber(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}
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
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t off = 0;
  while (ok && off < data.size()) {
    const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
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

FileStorage::FileStorage(std::string dir) : dir_(std::move(dir)) {
  if (!dir_.empty() && dir_.back() == '/') dir_.pop_back();
}

std::string FileStorage::pathOf(std::string_view file) const {
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string_view::npos ||
      file.find('\\') != std::string_view::npos || file.find('\0') != std::string_view::npos)
    return {};
  return dir_ + "/" + std::string(file);
}

bool FileStorage::exists(std::string_view file) const {
  const std::string p = pathOf(file);
  return !p.empty() && ::access(p.c_str(), F_OK) == 0;
}

std::optional<IniDoc> FileStorage::load(std::string_view file) const {
  const std::string p = pathOf(file);
  if (p.empty()) return IniDoc{};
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

double FileStorage::read(std::string_view file, std::string_view section, std::string_view key,
                         double fallback) const {
  const auto d = load(file);
  if (!d) return fallback;
  return d->number(section, key).value_or(fallback);
}

bool FileStorage::has(std::string_view file, std::string_view section, std::string_view key) const {
  const auto d = load(file);
  return d && d->number(section, key).has_value();
}

bool FileStorage::write(std::string_view file, std::string_view section,
                        const std::vector<std::pair<std::string, double>>& keys) {
  const std::string p = pathOf(file);
  if (p.empty()) return false;
  // A value that would not read back would cost the key its old value.
  for (const auto& kv : keys)
    if (!std::isfinite(kv.second)) return false;
  // Replacing a file that could not be read would lose every key in it.
  auto d = load(file);
  if (!d) return false;
  for (const auto& [k, v] : keys) d->set(section, k, v);
  return atomicWrite(p, d->text());
}

}  // namespace mv
