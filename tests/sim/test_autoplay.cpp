// Autoplay: its report, and the watchdog that fills its `errors`.
#include <gtest/gtest.h>

#include "sim/autoplay.hpp"
#include "sim_run.hpp"

namespace mv::simtest {
namespace {

using nlohmann::json;

TEST(SimAutoplay, ReportsOneLine) {
  SimResult r = runSim({"--autoplay", "30", "--seed", "2"});
  EXPECT_EQ(r.status, 0);
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 1u);
  const json& j = lines[0];
  for (const char* k : {"frames", "seconds_simulated", "wall_seconds", "runs", "best_dist", "stars", "killed",
                        "headshots", "screens", "max_entities", "errors"})
    EXPECT_TRUE(j.contains(k)) << k;
  EXPECT_EQ(j["frames"], 1800);
  EXPECT_EQ(j["seconds_simulated"], 30);
  EXPECT_GE(j["screens"].size(), 1u);
  EXPECT_GT(j["max_entities"], 0);
  EXPECT_EQ(j["errors"], json::array());
  // Same seed, same play: everything but the wall time agrees.
  json again = runSim({"--autoplay", "30", "--seed", "2"}).lines().at(0);
  json a = j;
  a.erase("wall_seconds");
  again.erase("wall_seconds");
  EXPECT_EQ(a, again);
}

// A compressed watchdog: 10-frame windows, 3 rising windows, stuck after 50.
struct DogCase {
  const char* name;
  std::vector<int> liveFloors;       // live count held through each window
  std::vector<const char*> screens;  // screen for each window
  std::vector<std::string> expect;   // substrings of the errors, in order
};

TEST(SimAutoplay, WatchdogNoticesGrowthAndStuckScreens) {
  const std::vector<DogCase> cases = {
      {"steady", {5, 5, 5, 5, 5}, {"A", "B", "A", "B", "A"}, {}},
      {"growing", {5, 6, 7, 8, 9}, {"A", "B", "A", "B", "A"}, {"kept growing"}},
      {"rising then falling", {5, 6, 7, 3, 4, 5}, {"A", "B", "A", "B", "A", "B"}, {}},
      {"stuck", {5, 5, 5, 5, 5, 5}, {"A", "A", "A", "A", "A", "A"}, {"screen A never left"}},
      {"stuck and growing", {1, 2, 3, 4, 5, 6}, {"A", "A", "A", "A", "A", "A"}, {"kept growing", "never left"}},
  };
  for (const auto& c : cases) {
    sim::Watchdog dog(10, 3, 50);
    std::int64_t frame = 0;
    for (std::size_t w = 0; w < c.liveFloors.size(); ++w)
      for (int i = 0; i < 10; ++i) dog.frame(++frame, c.liveFloors[w] + (i % 3), c.screens[w]);
    ASSERT_EQ(dog.errors().size(), c.expect.size()) << c.name;
    for (std::size_t i = 0; i < c.expect.size(); ++i)
      EXPECT_NE(dog.errors()[i].find(c.expect[i]), std::string::npos) << c.name << ": " << dog.errors()[i];
  }
  sim::Watchdog dog;
  dog.threw(12, "boom");
  EXPECT_EQ(dog.errors(), std::vector<std::string>{"frame 12 threw: boom"});
}

}  // namespace
}  // namespace mv::simtest
