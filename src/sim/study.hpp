#pragma once
// A balance study: many runs, each from a fresh profile and played by the
// autoplay's player, spread over worker processes. Every run gives one row
// of a CSV and one replay file; a report is then made from the CSV
// (tools/study/report.py). See docs/driver.md, "Studies".
#include <cstdint>
#include <string>
#include <vector>

#include "sim/options.hpp"
#include "sim/skill.hpp"

namespace mv::sim {

// One run of a study: what the profile holds and who plays.
struct StudyRun {
  int index = 0;  // position in the CSV
  std::uint64_t seed = 1;
  int weapon = 1;
  int hpStage = 0;
  Skill skill = Skill::Head;
};

// What the run came to.
struct StudyRow {
  double distance = 0;  // metres, as the run screen left it
  int stage = 0;
  double seconds = 0;  // from the end of the countdown to the frame health reached 0
  double stars = 0, xp = 0;
  int kills = 0, headshots = 0, mines = 0, pickups = 0;
  std::string cause;  // the kind that dealt the last damage; "-" when the run did not end in a death
  std::string end;    // "death", "time limit" or "error"
  std::string error;  // what went wrong, for "error"
};

// Game time a study run may take, from process start, before it is cut off.
inline constexpr double kStudyRunLimitSeconds = 1800;

// Every run of the study, in CSV order: for each weapon, health stage and
// skill, RUNS runs with the seeds seed, seed + 1, ...
std::vector<StudyRun> studyRuns(const Options& o);
// The run's replay file, relative to the study folder.
std::string replayName(const StudyRun& r);

// Plays one run in this process and records its replay at `replayPath`.
// Its profile lives in a new folder inside `scratch` (a temporary folder of
// its own when empty) and goes with the run.
StudyRow playStudyRun(const Options& o, const StudyRun& r, const std::string& replayPath,
                      const std::string& scratch = "");

std::string csvHeader();
std::string csvRow(const StudyRun& r, const StudyRow& row);

// The whole study: runs, CSV, report. Prints one JSON line; returns the
// exit status (0 fine, 1 some run or the report failed, 2 the folder).
int runStudy(const Options& o);

}  // namespace mv::sim
