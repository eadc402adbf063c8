// The whole loop as a player goes round it: logo, menu, loading, run,
// results, rank and goals, menu again.
#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace mv::test {
namespace {

// Steps until `pred` holds or `limit` frames have run.
template <class P>
bool stepUntil(GameHarness& h, int limit, P pred) {
  for (int i = 0; i < limit; ++i) {
    if (pred()) return true;
    h.step();
  }
  return pred();
}

TEST(Loop, RunsAgainAndAgainWithoutLeaksOrDoubleBanking) {
  GameHarness h;
  h.start();
  ASSERT_EQ(h.world().screen(), "Logo");
  ASSERT_TRUE(stepUntil(h, seconds(6), [&] { return h.world().screen() == "Main_Room"; }));
  h.step(40);
  const int menuEntities = h.world().liveCount();

  double banked = h.gs().stars;
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(tapKind(h, "play")) << run;
    ASSERT_EQ(h.world().screen(), "Loading");
    ASSERT_TRUE(stepUntil(h, seconds(8), [&] { return h.world().screen() == "Level_1"; }));
    h.step(seconds(2));
    h.gs().stars_lvl = 25;
    h.gs().dist_lvl = 40.5 + run;
    // Death: the player form brings the panel; without one, the panel alone.
    if (h.world().count("player") > 0) h.gs().hp = 0;
    else h.world().create("die_msg", 480, 260);
    ASSERT_TRUE(stepUntil(h, seconds(1), [&] { return h.world().count("die_msg") == 1; }));
    ASSERT_TRUE(stepUntil(h, seconds(4), [&] {
      Entity* c = h.world().first("continue");
      return c && c->xscale >= 1;
    }));
    EXPECT_EQ(h.world().count("die_msg"), 1);
    ASSERT_TRUE(tapKind(h, "continue"));
    ASSERT_EQ(h.world().screen(), "XP_and_Goals");
    EXPECT_EQ(h.world().count("ParseCtrl"), 1);
    h.step(450);
    ASSERT_TRUE(tapKind(h, "tap"));
    // A rank-up leads through its own screen first.
    if (h.world().screen() == "New_Rank") {
      h.step(200);
      ASSERT_TRUE(tapKind(h, "continue_2"));
      // The first leave shows the red-star store.
      if (h.world().screen() == "Mavrok") {
        h.step(40);
        ASSERT_TRUE(tapKind(h, "back"));
      }
    }
    ASSERT_EQ(h.world().screen(), "Main_Room");
    banked += 25;
    EXPECT_EQ(h.gs().stars, banked) << run;
    EXPECT_EQ(h.world().count("ParseCtrl"), 0);
    EXPECT_EQ(h.gs().stars_lvl, 0);
    h.step(40);
    EXPECT_EQ(h.world().liveCount(), menuEntities) << run;
  }
  EXPECT_EQ(h.gs().best_dist, 43);
}

}  // namespace
}  // namespace mv::test
