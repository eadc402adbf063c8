/*
 * Steps a whole run from its first frame and checks the order of its opening: three digits, the
 * HUD and director, the dark overlay leaving, then the weapon waking. The first test notes the
 * world frame of each of these events in one loop and compares the frames afterwards, so the
 * checks inside the loop cover states and those after it cover timing. The second test sets the
 * pause before stepping and expects the same opening to finish once and not begin again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_world.hpp"

namespace mv::test {
namespace {

struct CountdownTest : RunWorld {
  Entity* digit() { return world().first("countdown"); }
};

struct Pop {
  std::string kind;
  double frame;
  std::int64_t at;
};

TEST_F(CountdownTest, ThreeDigitsThenTheRunStartsAndTheWeaponsWakeAfterTheDark) {
  std::vector<Pop> pops;
  // Minus one means not seen yet. If the loop runs out at 900 frames, a mark left at -1 fails the
  // comparisons at the end.
  std::int64_t digitsGone = -1, darkGone = -1, weaponReady = -1;
  int weapon = static_cast<int>(gs().num);
  ASSERT_GE(weapon, 1);
  while (world().frame() < 900 && weaponReady < 0) {
    step();
    const std::int64_t f = world().frame();
    for (const auto& s : plat.audio.takeStarted()) {
      if (s.name != "snd_count") continue;
      EXPECT_EQ(s.priority, 13);
      // Asserted before digit() is dereferenced on the next line, since digit() has nothing to
      // return when no countdown exists.
      ASSERT_EQ(count("countdown"), 1) << "one digit at a time";
      pops.push_back({digit()->kind().name, digit()->frame, f});
    }
    if (Entity* d = digit()) {
      Entity* dark = world().first("dark_start");
      ASSERT_NE(dark, nullptr);
      EXPECT_EQ(d->depth, dark->depth - 2) << "in front of the darkened street";
      EXPECT_EQ(d->y, 320);
      EXPECT_EQ(d->yscale, d->xscale);
      // The scale is checked only in this state; 0.011 leaves room for a rise that stops at 0.99
      // of full size.
      if (fieldNumber(d, "move") == 2) {
        EXPECT_NEAR(d->xscale, 1, 0.011);
      }
      for (const char* k : {"star_HUD", "health_HUD", "distance_HUD", "EnemiesCtrl", "pause_HUD"})
        EXPECT_EQ(count(k), 0) << k << " before the last digit has gone";
    } else if (!pops.empty() && digitsGone < 0) {
      // No digit exists before the first pop either, so the branch also needs a recorded pop. One
      // empty frame between two digits would land here too early and fail the HUD counts.
      digitsGone = f;
      EXPECT_EQ(count("star_HUD"), 1);
      EXPECT_EQ(count("health_HUD"), 1);
      EXPECT_EQ(count("distance_HUD"), 1);
      EXPECT_EQ(count("pause_HUD"), 1);
      Entity* star = world().first("star_HUD");
      EXPECT_EQ(star->x, 828);
      EXPECT_EQ(star->y, 75);
      EXPECT_EQ(world().first("health_HUD")->x, 143);
      EXPECT_EQ(world().first("health_HUD")->y, 63);
      EXPECT_EQ(fieldNumber(world().first("distance_HUD"), "gohere"), 100);
      EXPECT_EQ(world().first("distance_HUD")->y, 590);
      ASSERT_EQ(count("EnemiesCtrl"), 1);
      EXPECT_GE(world().first("EnemiesCtrl")->x, 0.99 * 1400) << "where the last digit left";
      EXPECT_EQ(world().first("EnemiesCtrl")->y, 320);
      EXPECT_EQ(fieldNumber(world().first("dark_start"), "die"), 1);
      EXPECT_EQ(gs().lvl_start, 1) << "the start overlay still has to fade out";
    }
    // This also runs in the frame the digits go. lvl_start must stay 1 while dark_start exists and
    // be 0 in the very frame it is gone.
    if (digitsGone >= 0 && darkGone < 0) {
      if (count("dark_start") == 0) {
        darkGone = f;
        EXPECT_EQ(gs().lvl_start, 0);
      } else {
        EXPECT_EQ(gs().lvl_start, 1);
      }
    }
    if (gs().wepcan[weapon] == 1 && weaponReady < 0) weaponReady = f;
  }

  ASSERT_EQ(pops.size(), 3u);
  // The zero times are placeholders and are not compared; the moments are checked as ranges below.
  const Pop want[] = {{"countdown_3", 2, 0}, {"countdown_2", 1, 0}, {"countdown_1", 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pops[i].kind, want[i].kind);
    EXPECT_EQ(pops[i].frame, want[i].frame) << want[i].kind;
  }
  // The first digit comes with the form's 1 s timer and waits 10..15 frames;
  // each digit then pops, holds half a second and slides out.
  EXPECT_GE(pops[0].at, 60 + 10);
  EXPECT_LE(pops[0].at, 60 + 15);
  // Half a second is 30 frames at 60 a second; the other 10 are a lower bound for popping in and
  // sliding out.
  for (int i = 1; i < 3; ++i) EXPECT_GT(pops[i].at - pops[i - 1].at, 30 + 10);
  ASSERT_GT(digitsGone, pops[2].at);
  ASSERT_GT(darkGone, digitsGone);
  // The guns' 8.4 s opening delay ends just after the street has cleared:
  // no shot can be fired into the countdown.
  EXPECT_EQ(weaponReady, 504);
  EXPECT_GT(weaponReady, darkGone);
  // With the weapon ready at frame 504, this and the line above put the overlay's end between
  // frames 444 and 503.
  EXPECT_LE(weaponReady - darkGone, 60);
}

TEST_F(CountdownTest, RunsOnWhilePausedAndStartsNoSecondRun) {
  gs().paused = 1;
  stepUntil([&] { return count("star_HUD") == 1; }, 600);
  EXPECT_EQ(count("countdown"), 0);
  // Five more seconds give a second start time to show itself as a doubled star_HUD or
  // EnemiesCtrl.
  step(300);
  EXPECT_EQ(count("star_HUD"), 1);
  EXPECT_EQ(count("EnemiesCtrl"), 1);
  EXPECT_EQ(count("dark_start"), 0);
  EXPECT_EQ(gs().lvl_start, 0);
}

}  // namespace
}  // namespace mv::test
