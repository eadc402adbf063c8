// Saving as the driver does it, off the frame: several drivers sharing a
// folder lose nothing, and what was written is on disk when one ends.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/common/ini.hpp"
#include "sim_run.hpp"

namespace mv::simtest {
namespace {

std::size_t keysIn(const ScratchDir& dir, const std::string& file) {
  return IniDoc::parse(dir.read(file)).items().size();
}

// Six drivers playing at once from one fresh folder: each first launch,
// tutorial, run and results writes the same files, and every key survives.
TEST(SimSaving, SixDriversOnOneFolderKeepEveryKey) {
  ScratchDir dir;
  std::vector<std::thread> drivers;
  std::vector<int> status(6, -1);
  for (int i = 0; i < 6; ++i)
    drivers.emplace_back([&, i] {
      status[i] = runSim({"--autoplay", "600", "--data", dir.path.string(), "--seed", std::to_string(i + 1)}).status;
    });
  for (std::thread& t : drivers) t.join();
  for (int s : status) EXPECT_EQ(s, 0);
  // The 33 of every profile, and "stars_owed" once a rank-up was saved.
  EXPECT_GE(keysIn(dir, "init.ini"), 33u);
  const IniDoc profile = IniDoc::parse(dir.read("init.ini"));
  for (const char* key : {"tutorial", "best_dist", "max_hp", "hp_stage", "review_time", "to_the_rescue"})
    EXPECT_TRUE(profile.number("Main", key)) << key;
  EXPECT_EQ(keysIn(dir, "Guns.ini"), 8u);
  EXPECT_EQ(keysIn(dir, "goals.ini"), 27u);
  // Each launch counts itself in; launches at the same moment may count
  // over one another, the newest write winning.
  EXPECT_GE(IniDoc::parse(dir.read("init.ini")).number("Main", "played").value_or(0), 1);
}

// `file` answers what the game has saved so far, though the writer thread
// may not have reached the disk yet.
TEST(SimSaving, FileSeesWhatWasJustSaved) {
  ScratchDir dir;
  SimResult r = runSim({"--data", dir.path.string()}, "file init.ini played\nfile Guns.ini num\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0]["value"], 1);
  EXPECT_EQ(lines[1]["value"], 1);
}

// The play clock's save at 20 s is still waiting for the writer thread's
// next turn when the script ends: the driver's end flushes it.
TEST(SimSaving, TheLastSaveIsOnDiskWhenTheDriverEnds) {
  ScratchDir dir;
  SimResult r = runSim({"--data", dir.path.string()}, "step 1201\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(IniDoc::parse(dir.read("init.ini")).number("Main", "total_time"), 20);
}

}  // namespace
}  // namespace mv::simtest
