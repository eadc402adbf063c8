// The back key: it pauses and resumes a run, opens and closes the quit
// confirmation, goes back from the other menus, dismisses messages, and
// never ends the game by itself.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"

namespace mv::test {
namespace {

// Waits until an entity of `kind` has popped in far enough to be tapped.
bool popped(GameHarness& h, const char* kind, double scale = 0.6) {
  return h.stepUntil(
             [&] {
               Entity* e = h.world().first(kind);
               return e && e->xscale >= scale;
             },
             600) > 0;
}

bool quitAsked(GameHarness& h) { return h.plat.system.quitRequested; }

TEST(BackKey, PausesARunResumesItOnceAndNeverTwiceWhileThePauseSlidesOut) {
  GameHarness h;
  h.start("Level_1");
  ASSERT_TRUE(h.stepUntil([&] { return h.gs().lvl_start == 0 && h.count("pause_HUD") == 1; }, 900) > 0);
  ASSERT_TRUE(popped(h, "pause_HUD", 0.99));

  h.pressBack();
  EXPECT_EQ(h.gs().paused, 1);
  EXPECT_EQ(h.count("pause_msg"), 1);
  EXPECT_EQ(h.count("EnemiesCtrl"), 0);
  EXPECT_TRUE(h.plat.audio.soundsPaused());

  // A second press before continue has popped in does nothing.
  h.pressBack();
  EXPECT_EQ(h.gs().paused, 1);

  ASSERT_TRUE(popped(h, "continue_pause"));
  h.pressBack();
  EXPECT_EQ(h.gs().paused, 0);
  EXPECT_EQ(h.count("EnemiesCtrl"), 1);
  EXPECT_FALSE(h.plat.audio.soundsPaused());

  // The message slides out with its continue button still on it: pressing
  // again must not resume a second time (two directors) nor pause again.
  h.pressBack();
  EXPECT_EQ(h.gs().paused, 0);
  EXPECT_EQ(h.count("EnemiesCtrl"), 1);
  ASSERT_TRUE(h.stepUntil([&] { return h.count("pause_msg") == 0; }, 600) > 0);
  h.pressBack();
  EXPECT_EQ(h.gs().paused, 1) << "pauses again once the message has gone";
}

TEST(BackKey, TakesTheWayOnFromTheResultsAndTheRankScreen) {
  GameHarness h;
  h.start("Level_1");
  ASSERT_TRUE(h.stepUntil([&] { return h.gs().lvl_start == 0 && h.count("pause_HUD") == 1; }, 900) > 0);
  h.gs().hp = 0;
  ASSERT_TRUE(h.stepUntil([&] { return h.count("die_msg") == 1; }, 900) > 0);
  h.pressBack();  // the pause is no longer there to press, nor is continue yet
  EXPECT_EQ(h.gs().paused, 0);
  EXPECT_EQ(h.count("pause_msg"), 0);
  ASSERT_TRUE(popped(h, "continue", 0.99));
  h.pressBack();
  ASSERT_EQ(h.world().screen(), "XP_and_Goals");
  ASSERT_TRUE(h.stepUntil([&] { return h.count("tap") == 1 && h.world().first("tap")->xscale > 0.9; }, 1800) > 0);
  h.pressBack();
  EXPECT_TRUE(h.world().screen() == "Main_Room" || h.world().screen() == "New_Rank") << h.world().screen();
}

TEST(BackKey, OnTheMainMenuOpensTheQuitConfirmationAndClosesItWithoutQuitting) {
  GameHarness h;
  h.start("Main_Room");
  h.gs().review = 2;
  ASSERT_TRUE(popped(h, "close", 0.99));

  h.pressBack();
  ASSERT_EQ(h.count("sure_msg"), 1);
  EXPECT_EQ(h.gs().clickable, 0);
  ASSERT_TRUE(popped(h, "no_close"));

  h.pressBack();
  EXPECT_EQ(fieldNumber(h.world().first("sure_msg"), "move"), 3);
  EXPECT_EQ(h.count("yes_close"), 0);
  ASSERT_TRUE(h.stepUntil([&] { return h.count("sure_msg") == 0; }, 600) > 0);
  EXPECT_EQ(h.gs().clickable, 1);
  EXPECT_EQ(h.world().screen(), "Main_Room");

  // Pressed again and again, it only ever opens and closes the confirmation.
  for (int i = 0; i < 600; ++i) h.pressBack();
  EXPECT_FALSE(quitAsked(h));
  EXPECT_EQ(h.world().screen(), "Main_Room");
}

TEST(BackKey, DismissesTheMessageOnTopAndNothingUnderIt) {
  struct Case {
    const char* name;
    const char* screen;
    void (*open)(GameHarness&);
    const char* panel;
    const char* button;  // pressed by the key; nullptr: none is
  };
  const Case cases[] = {
      {"rate request: later", "Main_Room",
       [](GameHarness& h) {
         h.gs().review = 0;
         h.gs().review_time = 0;
       },
       "rate_msg", "btn_later"},
      {"daily bonus: it goes by itself", "Main_Room", [](GameHarness& h) { h.gs().is_daily = 1; }, "daily_msg",
       nullptr},
      {"Mavrok explanation: continue", "Mavrok",
       [](GameHarness& h) {
         h.world().create("dark", 0, 0);
         h.world().create("mavrok_msg", -1400, 320);
       },
       "mavrok_msg", "continue_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    h.start(c.screen);
    if (std::string(c.screen) == "Main_Room") h.gs().review = 2;
    h.step(60);
    c.open(h);
    ASSERT_TRUE(h.stepUntil([&] { return h.count(c.panel) == 1; }, 100) > 0);
    // Before the panel's button shows, the key presses nothing under it.
    h.pressBack();
    EXPECT_EQ(h.world().screen(), c.screen);
    EXPECT_EQ(h.count("sure_msg"), 0);
    ASSERT_EQ(h.count(c.panel), 1);
    if (c.button) {
      ASSERT_TRUE(popped(h, c.button));
      h.pressBack();
      EXPECT_EQ(fieldNumber(h.world().first(c.panel), "move"), 3) << "the panel leaves";
    } else {
      for (int i = 0; i < 30; ++i) h.pressBack();
      EXPECT_EQ(h.count("sure_msg"), 0);
    }
    ASSERT_TRUE(h.stepUntil([&] { return h.count(c.panel) == 0; }, 900) > 0);
    EXPECT_EQ(h.world().screen(), c.screen);
    EXPECT_EQ(h.count("sure_msg"), 0);
  }
}

TEST(BackKey, GoesBackFromTheOtherMenusAndIsIgnoredWhereThereIsNoWayBack) {
  struct Case {
    const char* screen;
    const char* after;  // the screen after the press, once its button shows
  };
  const Case cases[] = {
      {"Weapons", "Main_Room"}, {"Mavrok", "Main_Room"}, {"Options", "Main_Room"}, {"Credits", "Main_Room"},
      {"Logo", "Logo"},         {"Loading", "Loading"},  {"Tutorial", "Tutorial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    GameHarness h;
    h.start(c.screen);
    h.pressBack();  // before any button has popped in: nothing
    EXPECT_EQ(h.world().screen(), c.screen);
    h.step(40);
    h.pressBack();
    EXPECT_EQ(h.world().screen(), c.after);
    EXPECT_FALSE(quitAsked(h));
  }
}

}  // namespace
}  // namespace mv::test
