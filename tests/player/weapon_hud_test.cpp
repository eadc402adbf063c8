/*
 * Checks the ammunition displays through what they draw, from their hidden start to their removal.
 * Each test makes displays in a WeaponWorld, selects a weapon through num and steps until the
 * pop-in is over, which the start field reports as 1. Only then does a display draw text, so
 * drawnTexts compares the complete list of texts, and an extra or missing one fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "weapon_world.hpp"

namespace mv::test {
namespace {

std::vector<std::string> drawnTexts(WeaponWorld& ww) {
  RecordingCanvas c;
  ww.world().draw(c);
  return c.texts();
}

TEST(WeaponHud, WaitsPopsInThenShowsTheCount) {
  WeaponWorld ww;
  ww.gs().num = 1;
  Entity* hud = ww.make("642_HUD", 900, 576);
  const int delay = static_cast<int>(fieldNumber(*hud, "delay"));
  EXPECT_GE(delay, 25);
  EXPECT_LE(delay, 50);
  EXPECT_EQ(hud->xscale, 0);
  ww.step(delay - 1);
  EXPECT_EQ(hud->xscale, 0);
  EXPECT_EQ(hud->depth, ww.gs().hud_depth);
  EXPECT_TRUE(drawnTexts(ww).empty());
  // The icon swells past 1 toward 1.12 and settles back to 1, its plate on
  // the screen all the while; the count appears only once it has settled.
  ASSERT_NE(hud->sprite, nullptr);
  double peak = 0;
  int frames = 0;
  // The cap of 200 frames makes a display that never starts fail at the check below instead of
  // looping forever.
  while (fieldNumber(*hud, "start") == 0 && frames < 200) {
    EXPECT_TRUE(drawnTexts(ww).empty());
    ww.step();
    ++frames;
    peak = std::max(peak, hud->xscale);
    // The right edge is x plus the part of the sprite right of its origin, scaled, so it is
    // farthest out at the peak of the swell.
    EXPECT_LE(hud->x + (hud->sprite->w - hud->sprite->originX) * hud->xscale, kScreenW) << "frame " << frames;
  }
  ASSERT_EQ(fieldNumber(*hud, "start"), 1);
  EXPECT_GT(peak, 1.1);
  EXPECT_LE(hud->xscale, 1.01);
  EXPECT_EQ(fieldNumber(*hud, "size"), 1.2);
  ww.step();
  EXPECT_EQ(hud->yscale, hud->xscale);
  EXPECT_EQ(drawnTexts(ww), std::vector<std::string>{"8"});
}

TEST(WeaponHud, CountFollowsEveryShotAndReload) {
  WeaponWorld ww;
  ww.gs().lvl_start = 0;
  ww.gs().num = 1;
  ww.make("player_main", 200, 300);
  ww.make("642", 200, 300);
  ww.step(140);  // past the start delay and the pop-in
  ASSERT_EQ(drawnTexts(ww), std::vector<std::string>{"8"});
  ww.tapRapidly(600, 300);
  std::vector<std::string> seen;
  for (int i = 0; i < 8 * 21 + 112; ++i) {  // up to the first shot after the reload
    ww.step();
    const auto t = drawnTexts(ww);
    ASSERT_EQ(t.size(), 1u);
    // Only changes are kept. No 8 stands between 0 and 7 because the refill and the next shot fall
    // between two draws.
    if (seen.empty() || seen.back() != t[0]) seen.push_back(t[0]);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"7", "6", "5", "4", "3", "2", "1", "0", "7"}));
}

TEST(WeaponHud, EveryDisplayShowsItsMagazineOrATilde) {
  struct Case {
    const char* kind;
    int n;
    const char* text;
  };
  for (const Case c :
       {Case{"642_HUD", 1, "13"}, Case{"shotgun_HUD", 2, "13"}, Case{"M4_HUD", 3, "13"}, Case{"M60_HUD", 4, "~"},
        Case{"launcher_HUD", 5, "13"}, Case{"RPG_HUD", 6, "~"}, Case{"P90_HUD", 7, "13"}}) {
    SCOPED_TRACE(c.kind);
    WeaponWorld ww;
    ww.gs().num = c.n;
    // The weapon number is also the index of its magazine. The M60 and RPG get 13 too, which
    // proves that their tilde ignores the count.
    ww.gs().wepammo[c.n] = 13;
    Entity* hud = ww.make(c.kind, 900, 576);
    ww.step(200);
    ASSERT_EQ(fieldNumber(*hud, "start"), 1);
    EXPECT_EQ(drawnTexts(ww), std::vector<std::string>{c.text});
    // Another weapon number takes over: gone in that frame.
    ww.gs().num = c.n == 1 ? 4 : 1;
    ww.step();
    EXPECT_EQ(ww.world().count(c.kind), 0);
  }
}

TEST(WeaponHud, TwoDisplaysOfOneWeaponBothShow) {
  WeaponWorld ww;
  ww.gs().num = 1;
  ww.make("642_HUD", 900, 576);
  ww.make("642_HUD", 900, 576);
  ww.step(200);
  EXPECT_EQ(drawnTexts(ww), (std::vector<std::string>{"8", "8"}));
}

}  // namespace
}  // namespace mv::test
