// Survivors and the escort; what a dying form and a screen change leave.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "powerups/power_world.hpp"
#include "run/pause.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

// The reward comes late: stars_lvl still reads 10 when the main form is back, and 10 + 500 = 510
// once the badge has gone.
TEST(Escort, ThirtySecondsAndTwentyFramesThenTheGunBackAndFiveHundredStarsWhenTheBadgeLeaves) {
  PowerWorld w;
  w.makeMain();
  w.gs().stars_lvl = 10;
  Entity* s = w.make("survive", 170, 340);
  // The survivor disappears during the test, so its handle is kept to ask about it afterwards.
  const Handle sh = s->handle();
  ASSERT_GT(w.stepUntil([&] { return w.count("player_survive") == 1; }, 10), 0);
  EXPECT_EQ(w.gs().num, 1);
  EXPECT_EQ(fieldNumber(s, "hit"), 0);
  ASSERT_EQ(w.count("survive_text"), 1);
  Entity* banner = w.world().first("survive_text");
  EXPECT_EQ(banner->x, -1400);
  EXPECT_EQ(banner->y, 290);
  w.stepUntil([&] { return w.gone(sh); }, 60);

  Entity* badge = nullptr;
  // The condition also stores the badge it finds, so the pointer is set on the frame the wait
  // ends.
  w.stepUntil([&] { return (badge = w.world().first("survive_tick")) != nullptr; }, 20 * 60);
  EXPECT_EQ(w.count("survive_text"), 0);
  w.stepUntil([&] { return fieldNumber(badge, "start") == 2; }, 200);
  EXPECT_NEAR(badge->x, 832, 9);
  EXPECT_EQ(badge->frame, 0);
  // 30 * 60 + 20 - 1 = 1819 frames leave the escort riding; the single step after them, the
  // 1820th, must end it. Splitting the wait pins the exact frame.
  w.step(30 * 60 + 20 - 1);
  EXPECT_EQ(w.count("player_survive"), 1);
  w.step();
  EXPECT_EQ(w.count("player_survive"), 0);
  EXPECT_EQ(w.count("player_main"), 1);
  EXPECT_EQ(w.gs().num, 3);
  EXPECT_EQ(badge->frame, 1);
  EXPECT_EQ(w.gs().stars_lvl, 10);
  const Handle bh = badge->handle();
  w.step(3 * 60);
  EXPECT_EQ(fieldNumber(badge, "move"), 5);
  EXPECT_EQ(w.count("ShakeCtrl"), 1);
  w.stepUntil([&] { return w.gone(bh); }, 200);
  EXPECT_EQ(w.gs().stars_lvl, 510);
}

TEST(Escort, EachSurvivorIsRescuedOnceAndOnlyByTheMainForm) {
  PowerWorld w;
  w.makeMain();
  w.make("survive", 170, 340);
  w.step(30);
  EXPECT_EQ(w.count("survive_text"), 1);
  // The escort form walks through another: it rides on.
  Entity* other = w.make("survive", 170, 340);
  // A second rescue would raise another banner, so the count staying at 1 shows that this survivor
  // was only passed.
  w.step(30);
  EXPECT_EQ(fieldNumber(other, "hit"), 1);
  EXPECT_EQ(w.count("survive_text"), 1);
}

TEST(Escort, AHeavyFormWalksThroughSurvivors) {
  PowerWorld w;
  w.unlock(1, 0, 0);
  w.makeMain();
  w.make("M60_pickup", 170, 340);
  w.stepUntil([&] { return w.count("player_M60") == 1; }, 20);
  Entity* s = w.make("survive", 170, 340);
  w.step(20);
  EXPECT_EQ(fieldNumber(s, "hit"), 1);
  EXPECT_EQ(w.count("player_M60"), 1);
}

TEST(SurviveCtrl, EveryZombieOnTheStreetDies) {
  PowerWorld w;
  w.gs().paused = 1;
  for (const char* k : {"zombie_head", "zombie_head_3", "zombie_head_5"}) w.make(k, 700, 300);
  w.make("SurviveCtrl", 0, 0);
  // No step comes between making the controller and this check, so the lives have to be zero as
  // soon as it is made.
  w.world().each("zombie", [](Entity& z) { EXPECT_EQ(fieldNumber(z, "life"), 0); });
}

// --- what a dying form and a paused game take: nothing ------------------------

struct TakeCase {
  const char* item;
  const char* takenSign;  // what taking it makes
};
// GoogleTest finds this by argument-dependent lookup and names the item in its output instead of
// dumping the bytes of the struct.
void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.item; }
class NotTaken : public testing::TestWithParam<TakeCase> {};

// Both reasons for refusing an item run in worlds of their own, so nothing carries over from the
// dying form to the paused game.
TEST_P(NotTaken, ADyingFormTakesNothingAndNothingIsTakenWhilePaused) {
  for (const bool dying : {true, false}) {
    PowerWorld w;
    w.unlock(1, 1, 1);
    PlayerMain* p = w.makeMain();
    if (dying) {
      w.gs().hp = 0;
      // The form turns to dying in a step, not when hp is written. It has to be dying before the
      // item is made, or a living form would be there to take it.
      w.step();
      ASSERT_TRUE(p->dying());
    }
    if (!dying) w.gs().paused = 1;
    Entity* item = w.make(GetParam().item, 170, 340);
    setFieldNumber(item, "timer[0]", 1);
    w.step(10);
    const std::string what = std::string(GetParam().item) + (dying ? " dying" : " paused");
    EXPECT_EQ(w.count(GetParam().takenSign), 0) << what;
    // Adding the two levels lets one check fail if either of them rises.
    EXPECT_EQ(w.gs().lvl_missile + w.gs().lvl_pulse, 0) << what;
    EXPECT_EQ(w.count("pulse_msg"), 0) << what;
    EXPECT_EQ(fieldNumber(item, "die"), 0) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Items, NotTaken,
                         testing::Values(TakeCase{"M60_pickup", "player_M60"}, TakeCase{"RPG_pickup", "player_RPG"},
                                         TakeCase{"airstrike", "airstrike_HUD"}, TakeCase{"pulse", "pulse_HUD"},
                                         TakeCase{"survive", "player_survive"}));

// --- a screen change during the Mavrok mode or an escort ---------------------

struct ScreenCase {
  const char* item;
  const char* form;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.form; }
class EndFromPause : public testing::TestWithParam<ScreenCase> {};

// The form taken during the run changes num. Ending the run from the pause message must put the
// selected gun, 3, back before the menu is reached.
TEST_P(EndFromPause, TheNextRunCarriesTheSelectedGun) {
  GameHarness h;
  h.start("Level_1");
  h.gs().got_m60 = h.gs().got_rpg = 1;
  h.gs().num = 3;
  h.stepUntil([&] { return h.gs().lvl_start == 0 && h.count("pause_HUD") == 1; }, 600);
  h.step(60);
  Entity* p = h.world().first("player_main");
  ASSERT_NE(p, nullptr);
  // Made on the player's own position, the item is touched without waiting for it to drift there.
  h.make(GetParam().item, p->x, p->y);
  ASSERT_GT(h.stepUntil([&] { return h.count(GetParam().form) == 1; }, 20), 0);
  // Without this guard the last check could pass for a form that never changed num.
  ASSERT_NE(h.gs().num, 3);
  // Pause, then end the run from the pause message.
  ASSERT_TRUE(pauseRun(h.world()));
  h.stepUntil(
      [&] {
        // The button is tested for null first because it does not exist at once. Only when it has
        // grown past 0.6 and the message has reached move 2 is it touched.
        Entity* end = h.world().first("btn_end");
        return end && end->xscale > 0.6 && fieldNumber(h.world().first("pause_msg"), "move") == 2;
      },
      300);
  Entity* end = h.world().first("btn_end");
  // The press and the release get a step each, so the game sees them as two separate inputs.
  h.touch(end->x, end->y);
  h.step();
  h.release();
  h.step();
  ASSERT_EQ(h.world().screen(), "Main_Room");
  EXPECT_EQ(h.gs().num, 3);
}

INSTANTIATE_TEST_SUITE_P(Forms, EndFromPause,
                         testing::Values(ScreenCase{"M60_pickup", "player_M60"}, ScreenCase{"RPG_pickup", "player_RPG"},
                                         ScreenCase{"survive", "player_survive"}));

}  // namespace
}  // namespace mv::test
