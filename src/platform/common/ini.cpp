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
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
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

IniDoc IniDoc::parse(std::string_view text) {
  IniDoc d;
  if (text.find('\0') != std::string_view::npos) return d;
  Section* cur = nullptr;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close == std::string_view::npos) continue;
      const std::string name(trim(line.substr(1, close - 1)));
      cur = nullptr;
      for (auto& s : d.sections_)
        if (s.name == name) cur = &s;
      if (!cur) {
        d.sections_.push_back({name, {}});
        cur = &d.sections_.back();
      }
      continue;
    }
    const auto eq = line.find('=');
    if (!cur || eq == std::string_view::npos) continue;  // a key outside any section is unreadable
    const std::string key(trim(line.substr(0, eq)));
    if (key.empty()) continue;
    std::string value(trim(line.substr(eq + 1)));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    cur->entries.push_back({key, value});
  }
  return d;
}

std::optional<std::string> IniDoc::raw(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (s.name != section) continue;
    for (const auto& e : s.entries)
      if (e.key == key) return e.value;  // the first of duplicate keys wins
  }
  return std::nullopt;
}

std::optional<double> IniDoc::number(std::string_view section, std::string_view key) const {
  auto r = raw(section, key);
  if (!r) return std::nullopt;
  return parseNumber(*r);
}

void IniDoc::set(std::string_view section, std::string_view key, double v) {
  Section* cur = nullptr;
  for (auto& s : sections_)
    if (s.name == section) cur = &s;
  if (!cur) {
    sections_.push_back({std::string(section), {}});
    cur = &sections_.back();
  }
  bool done = false;
  for (auto it = cur->entries.begin(); it != cur->entries.end();) {
    if (it->key != key) {
      ++it;
    } else if (!done) {
      it->value = formatNumber(v);
      done = true;
      ++it;
    } else {
      it = cur->entries.erase(it);  // duplicates collapse into the one written
    }
  }
  if (!done) cur->entries.push_back({std::string(key), formatNumber(v)});
}

std::string IniDoc::text() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& e : s.entries) out += e.key + "=" + e.value + "\n";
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

IniDoc FileStorage::load(std::string_view file) const {
  const std::string p = pathOf(file);
  if (p.empty()) return {};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return IniDoc::parse(ss.str());
}

double FileStorage::read(std::string_view file, std::string_view section, std::string_view key,
                         double fallback) const {
  return load(file).number(section, key).value_or(fallback);
}

bool FileStorage::has(std::string_view file, std::string_view section, std::string_view key) const {
  return load(file).number(section, key).has_value();
}

bool FileStorage::write(std::string_view file, std::string_view section,
                        const std::vector<std::pair<std::string, double>>& keys) {
  const std::string p = pathOf(file);
  if (p.empty()) return false;
  IniDoc d = load(file);
  for (const auto& [k, v] : keys) d.set(section, k, v);
  return atomicWrite(p, d.text());
}

}  // namespace mv
