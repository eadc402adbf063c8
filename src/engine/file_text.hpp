#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace mv {

// A whole file's bytes, or nothing when it cannot be opened or read. Plain
// C stdio rather than a file stream: a stream drags the whole of the
// standard library's locale machinery into the browser's download.
inline std::optional<std::string> readFileText(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace mv
