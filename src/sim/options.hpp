#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "sim/skill.hpp"

namespace mv::sim {

struct Options {
  std::uint64_t seed = 1;
  std::string dataDir;  // empty: a fresh temporary folder
  OsKind os = OsKind::Other;
  int day = 0;  // 0: today's day of the month
  bool render = false;
  std::string script;           // empty or "-": standard input
  double autoplaySeconds = -1;  // < 0: no autoplay
  std::string recordFile;
  std::string replayFile;
  std::vector<Skill> skills{Skill::Head};  // autoplay: one; study: each in turn
  bool daySet = false;                     // --day given

  // A study (--study RUNS): RUNS runs of every weapon x health stage x skill.
  int studyRuns = -1;  // < 0: no study
  int jobs = 0;        // worker processes; 0: one per core
  std::vector<int> weapons{1};
  std::vector<int> hpStages{0};
  std::string outDir = "study";
  bool report = true;  // make the report from the CSV
};

// Parses the command line (without argv[0]). On a bad command line returns
// nothing and says why in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* osName(OsKind os);
std::optional<OsKind> osFromName(const std::string& name);
int todayDayOfMonth();

extern const char* const kUsage;

}  // namespace mv::sim
