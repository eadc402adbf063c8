// The Mavrok mode: heavy-weapon pickups, the form they start, its music and
// its 18 s, the extra zombies of RageCtrl, the banners.
#include <gtest/gtest.h>

#include <ostream>

#include "powerups/power_world.hpp"

namespace mv::test {
namespace {

// Runs the frenzy from the touched pickup to the return of the main form, then its parts alone:
// RageCtrl, the pickups, the banners and the fade. A touched pickup swaps the player form and the
// music, and brings RageCtrl, a title and mavrok_fade in place of the ordinary fade; the end
// undoes the swap. The tests of parts make one entity by name and set its fields or timers, so
// that one rule shows without the rest of the mode. Entities that may remove themselves are
// followed by Handle.
struct ModeCase {
  const char* pickup;
  double m60, rpg;  // unlocks
  const char* form;
  int num;
  const char* track;
  const char* title;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.pickup << " -> " << c.form; }

class MavrokMode : public testing::TestWithParam<ModeCase> {};

TEST_P(MavrokMode, APickupTouchedByTheMainFormStartsEighteenSecondsOfFrenzy) {
  const ModeCase& c = GetParam();
  PowerWorld w;
  w.unlock(c.m60, c.rpg, 0);
  w.makeMain();
  // The ordinary fade and the looping run music are set up first, so the test can see both give
  // way to the frenzy's own and come back at its end.
  w.make("fade", 0, 0);
  w.plat.audio.playMusic("music_run", true);
  w.make(c.pickup, 170, 340);
  ASSERT_GT(w.stepUntil([&] { return w.count(c.form) == 1; }, 20), 0);
  EXPECT_EQ(w.count("player"), 1);
  EXPECT_EQ(w.gs().num, c.num);
  // The form remembers the weapon number held before, 3 from PowerWorld, and num is 3 again once
  // the mode is over.
  EXPECT_EQ(fieldNumber(w.form(c.form), "numprev"), 3);
  EXPECT_EQ(w.plat.audio.track(), c.track);
  EXPECT_FALSE(w.plat.audio.musicLooping());
  EXPECT_EQ(w.count("RageCtrl"), 1);
  EXPECT_EQ(w.count("mavrok_fade"), 1);
  EXPECT_EQ(w.count("fade"), 0);
  EXPECT_EQ(w.count(c.title), 1);
  const Handle form = w.form()->handle();

  // RageCtrl keeps zombies coming, never while 10 or more are on the street.
  int most = 0;
  // Samples the street every frame, since the zombie count rises and falls, and stops when the
  // form goes, at the latest after 1080 frames.
  w.stepUntil(
      [&] {
        most = std::max(most, w.count("zombie"));
        return w.gone(form);
      },
      18 * 60);
  EXPECT_GT(most, 2);
  // The fullest case: 9 on the street is still under the limit, and a group of three makes 12.
  EXPECT_LE(most, 10 + 2);  // the limit is looked at before a group of up to three
  EXPECT_EQ(w.count("player_main"), 1);
  EXPECT_EQ(w.gs().num, 3);
  EXPECT_EQ(w.count("RageCtrl"), 0);
  EXPECT_EQ(w.count("mavrok_fade"), 0);
  EXPECT_EQ(w.count("fade"), 1);
  EXPECT_EQ(w.plat.audio.track(), "music_run");
  EXPECT_TRUE(w.plat.audio.musicLooping());

  // Nothing comes after the end.
  w.world().each("zombie", [](Entity& z) { z.remove(); });
  // 1200 frames are far longer than the 3 to 6 s between groups, so a sender left behind would
  // show.
  w.step(20 * 60);
  EXPECT_EQ(w.count("zombie"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, MavrokMode,
    testing::Values(ModeCase{"M60_pickup", 1, 0, "player_M60", 4, "music_mavrok_m60", "mavrok_title"},
                    ModeCase{"RPG_pickup", 0, 1, "player_RPG", 6, "music_mavrok_rpg", "mavrok_title_2"},
                    // A locked M60 drop shows as the unlocked RPG.
                    ModeCase{"M60_pickup", 0, 1, "player_RPG", 6, "music_mavrok_rpg", "mavrok_title_2"}));

TEST(MavrokMode, TheEndWaitsForTheUnpauseAndThePausedTrackStaysPaused) {
  PowerWorld w;
  w.unlock(1, 0, 0);
  w.makeMain();
  w.make("M60_pickup", 170, 340);
  w.stepUntil([&] { return w.count("player_M60") == 1; }, 20);
  w.step(10 * 60);
  w.gs().paused = 1;
  w.plat.audio.pauseMusic();
  // 600 frames before the pause and 720 in it make 22 s, well past the 18 s of the mode, yet the
  // form must still be there.
  w.step(12 * 60);
  EXPECT_EQ(w.count("player_M60"), 1);
  // Paused music is not playing: the retries leave it where it stood.
  EXPECT_TRUE(w.plat.audio.musicPausedFlag());
  EXPECT_EQ(w.plat.audio.track(), "music_mavrok_m60");
  w.gs().paused = 0;
  w.plat.audio.resumeMusic();
  const int waited = w.stepUntil([&] { return w.count("player_main") == 1; }, 5 * 60);
  EXPECT_GT(waited, 0);
  EXPECT_EQ(w.gs().num, 3);
  EXPECT_EQ(w.plat.audio.track(), "music_run");
}

TEST(RageCtrl, KeepsItsTimersButSendsNothingWhilePausedOrCrowded) {
  PowerWorld w;
  w.gs().paused = 1;
  Entity* rage = w.make("RageCtrl", 0, 0);
  w.step(15 * 60);
  EXPECT_EQ(w.count("zombie"), 0);
  EXPECT_GE(fieldNumber(rage, "timer[0]"), 0);  // still armed
  EXPECT_GE(fieldNumber(rage, "timer[1]"), 0);
  w.gs().paused = 0;
  // They count as "zombie" like every variant, so ten of them reach the limit. The count must then
  // stay at exactly 10: a group sent anyway would raise it.
  for (int i = 0; i < 10; ++i) w.make("zombie_head_3", 5000, 300);  // far off, with no one to chase
  w.step(10 * 60);
  EXPECT_EQ(w.count("zombie"), 10);
}

// The value of more picks the size of the group: 17 still gives two heads, 18 gives three, 19 and
// 20 give one.
TEST(RageCtrl, GroupsByTheDie) {
  struct Case {
    int more;
    int heads2;
  };
  for (const Case c : {Case{0, 2}, Case{17, 2}, Case{18, 3}, Case{19, 1}, Case{20, 1}}) {
    PowerWorld w;
    Entity* rage = w.make("RageCtrl", 0, 0);
    setFieldNumber(rage, "more", c.more);
    // Timer 0 fires in the next step, while timer 1 is put far off so that its zombies do not mix
    // into the count.
    setFieldNumber(rage, "timer[0]", 1);
    setFieldNumber(rage, "timer[1]", 600);
    w.step();
    EXPECT_EQ(w.count("zombie_head_2"), c.heads2) << c.more;
    EXPECT_EQ(w.count("zombie_head"), 0);
    for (Entity* z : w.world().all("zombie_head_2")) {
      EXPECT_GE(z->x, 980);
      EXPECT_LE(z->x, 1400);
      EXPECT_GE(z->y, 136);
      EXPECT_LE(z->y, 490);
    }
    // Rearmed for 3 to 6 s, that is 180 to 360 frames; one less is allowed at the low end for a
    // tick already counted.
    EXPECT_GE(fieldNumber(rage, "timer[0]"), 3 * 60 - 1);
    EXPECT_LE(fieldNumber(rage, "timer[0]"), 6 * 60);
  }
}

TEST(HeavyPickup, TheM60BannerClearsTheStreetOfHeavyWeaponsTheRPGBannerDoesNot) {
  for (const char* title : {"mavrok_title", "mavrok_title_2"}) {
    PowerWorld w;
    w.unlock(1, 1, 0);
    const Handle a = w.dropAway("M60_pickup")->handle();
    const Handle b = w.dropAway("RPG_pickup", 800, 450)->handle();
    ASSERT_TRUE(w.shown("M60_pickup"));
    // The banner is made by hand with no mode running, so what disappears is its doing alone.
    w.make(title, 0, 0);
    w.step(30);
    const bool clears = std::string(title) == "mavrok_title";
    EXPECT_EQ(w.gone(a), clears) << title;
    EXPECT_EQ(w.gone(b), clears) << title;
  }
}

TEST(HeavyPickup, SpinsAndPulsesOnceShownUnderItsMarker) {
  PowerWorld w;
  w.unlock(1, 0, 0);
  Entity* p = w.dropAway("M60_pickup");
  ASSERT_EQ(w.count("mavrok_tip"), 1);
  EXPECT_EQ(fieldHandle(w.world().first("mavrok_tip"), "item_id"), p->handle());
  double lo = 9, hi = 0;
  for (int f = 0; f < 120; ++f) {
    w.step();
    // The first frames are left out because the pickup may still be growing, which would lower lo
    // below the pulse's own bottom.
    if (f > 40) {
      lo = std::min(lo, p->xscale);
      hi = std::max(hi, p->xscale);
    }
    EXPECT_EQ(w.world().first("mavrok_tip")->x, p->x);
  }
  EXPECT_LT(lo, 1.02);
  EXPECT_GT(hi, 1.13);
  EXPECT_LE(hi, 1.15);
}

TEST(MavrokTitle, PlacesItselfSlidesInStaysSixSecondsAndLeavesRight) {
  PowerWorld w;
  Entity* t = w.make("mavrok_title", 300, 300);
  // The position passed to make is ignored: the banner sets its own start, far off to the left.
  EXPECT_EQ(t->x, -1400);
  EXPECT_EQ(t->y, 220);
  EXPECT_EQ(t->frame, 0);
  EXPECT_EQ(w.make("mavrok_title_2", 0, 0)->frame, 1);
  const Handle h = t->handle();
  w.stepUntil([&] { return fieldNumber(t, "move") == 2; }, 200);
  EXPECT_NEAR(t->x, 480, 5);
  EXPECT_EQ(w.count("ShakeCtrl"), 1);  // it lands with a jolt
  w.step(6 * 60);
  EXPECT_EQ(fieldNumber(t, "move"), 3);
  w.stepUntil([&] { return w.gone(h); }, 200);
}

TEST(MavrokFade, SinksToAThirdThenBreathesBetweenThreeAndEightTenths) {
  PowerWorld w;
  Entity* f = w.make("mavrok_fade", 0, 0);
  double lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    w.step();
    // The sink from the start to 0.3 is skipped; only the breathing after it counts toward lo and
    // hi.
    if (i > 60) {
      lo = std::min(lo, f->alpha);
      hi = std::max(hi, f->alpha);
    }
  }
  EXPECT_NEAR(lo, 0.3, 0.01);
  EXPECT_NEAR(hi, 0.8, 0.01);
  EXPECT_EQ(f->depth, w.gs().fade_depth);
}

}  // namespace
}  // namespace mv::test
