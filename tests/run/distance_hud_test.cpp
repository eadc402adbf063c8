/*
 * Checks the distance display on an otherwise empty run screen by stepping frames and reading what
 * it writes to the shared game state. The distance grows only with a player form present, the
 * pause off and the slide-in done, and the stage follows from the distance. The ad clock heeds
 * neither the pause nor the player. Most tests therefore wait for the slide to end before they
 * measure.
 */
#include <gtest/gtest.h>

#include "run/hud_fixture.hpp"

namespace mv::test {
namespace {

struct DistanceHudTest : RunFixture {
  Entity* hud = nullptr;
  void makeHud() { hud = world().create("distance_HUD", 100, 590); }
  void slideIn() {
    stepUntil([&] { return fieldNumber(hud, "start") == 1; });
  }
};

TEST_F(DistanceHudTest, SlidesInThenCountsEverySeventhFrame) {
  world().create("test_player", 200, 300);
  makeHud();
  EXPECT_EQ(hud->x, -1400);
  EXPECT_EQ(fieldNumber(hud, "gohere"), 100);
  EXPECT_EQ(hud->depth, gs().hud_depth);

  // The first tick (at 1 s) comes while the display is still sliding in.
  step(60);
  EXPECT_EQ(fieldNumber(hud, "move"), 1);
  EXPECT_EQ(gs().dist_lvl, 0);
  slideIn();
  EXPECT_EQ(fieldNumber(hud, "move"), 2);
  EXPECT_GE(hud->x, 99);

  // Nine ticks a second, rounded: one every 7 frames, 0.22 m each.
  std::vector<std::int64_t> ticks;
  double last = gs().dist_lvl;
  while (ticks.size() < 5) {
    step();
    if (gs().dist_lvl != last) {
      EXPECT_NEAR(gs().dist_lvl - last, 0.22, 1e-9);
      last = gs().dist_lvl;
      ticks.push_back(world().frame());
    }
  }
  // Five ticks give four gaps; the wait for the first is left out because the tick clock was
  // already running when the slide ended.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 7);
}

TEST_F(DistanceHudTest, StageWindows) {
  makeHud();  // no player form: the distance stays where a case puts it
  struct Case {
    double dist, stageBefore, stageAfter;
  };
  // The stage rises only in a narrow window from each hundred: 100 and 100.1 lift stage 0 to 1,
  // while 101 and 150 leave it at 0.
  const Case cases[] = {
      {99.9, 0, 0},  {100.1, 0, 1},  {150, 1, 1},   {150, 0, 0}, {100, 0, 1}, {101, 0, 0},
      {200.5, 1, 2}, {599.99, 5, 5}, {600.3, 5, 6}, {601, 5, 5}, {700, 6, 6},
  };
  for (const Case& c : cases) {
    gs().dist_lvl = c.dist;
    gs().stage = c.stageBefore;
    step();
    EXPECT_EQ(gs().stage, c.stageAfter) << "at " << c.dist << " m from stage " << c.stageBefore;
  }
}

TEST_F(DistanceHudTest, NoStageSkippedAtTheRealPace) {
  world().create("test_player", 200, 300);
  makeHud();
  slideIn();
  std::vector<double> seen{gs().stage};
  while (gs().dist_lvl < 650) {
    step();
    if (gs().stage != seen.back()) seen.push_back(gs().stage);
  }
  EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(DistanceHudTest, PauseStopsDistanceButNotTheAdClock) {
  world().create("test_player", 200, 300);
  makeHud();
  slideIn();
  // One tick short of the window: a single tick leaking through the pause would give 100.12 and
  // change both distance and stage.
  gs().dist_lvl = 99.9;
  gs().paused = 1;
  const double ad = gs().ad_timer;
  step(120);
  EXPECT_EQ(gs().dist_lvl, 99.9);
  EXPECT_EQ(gs().stage, 0);
  EXPECT_EQ(gs().ad_timer, ad + 2);

  gs().paused = 0;
  // Twenty frames hold at least two ticks of 7 frames, and the first already reaches 100.12.
  stepUntil([&] { return gs().stage == 1; }, 20);
}

TEST_F(DistanceHudTest, DistanceStopsWithThePlayerButTheAdClockGoesOn) {
  Entity* player = world().create("test_player", 200, 300);
  makeHud();
  slideIn();
  step(30);
  const double reached = gs().dist_lvl;
  EXPECT_GT(reached, 0);
  player->remove();
  const double ad = gs().ad_timer;
  step(180);
  EXPECT_EQ(gs().dist_lvl, reached);
  EXPECT_EQ(gs().ad_timer, ad + 3);
}

TEST_F(DistanceHudTest, DrawsTheRoundedDistanceOnceInPlace) {
  makeHud();
  RecordingCanvas before;
  hud->onDraw(before);
  for (const DrawOp& op : before.ops) EXPECT_NE(op.what, "text");

  slideIn();
  struct Case {
    double dist;
    const char* text;
  };
  for (const Case& c : {Case{0, "0 m"}, Case{12.4, "12 m"}, Case{99.5, "100 m"}, Case{612.6, "613 m"}}) {
    gs().dist_lvl = c.dist;
    RecordingCanvas rc;
    hud->onDraw(rc);
    ASSERT_FALSE(rc.ops.empty());
    const DrawOp& t = rc.ops.back();
    EXPECT_EQ(t.what, "text");
    EXPECT_EQ(t.name, "hud_mid");
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.color, kWhite);
    // The text follows the display's current x, which may rest just short of 100.
    EXPECT_EQ(t.x, hud->x);
    EXPECT_EQ(t.y, 590);
  }
}

}  // namespace
}  // namespace mv::test
