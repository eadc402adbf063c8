#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace mv::sim {

struct Options {
  std::uint64_t seed = 1;
  std::string dataDir;  // empty: a fresh temporary folder
  OsKind os = OsKind::Other;
  int day = 0;          // 0: today's day of the month
  bool render = false;
  std::string script;   // empty or "-": standard input
  double autoplaySeconds = -1;  // < 0: no autoplay
  std::string recordFile;
  std::string replayFile;
};

// Parses the command line (without argv[0]). On a bad command line returns
// nothing and says why in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* osName(OsKind os);
std::optional<OsKind> osFromName(const std::string& name);
int todayDayOfMonth();

extern const char* const kUsage;

}  // namespace mv::sim
