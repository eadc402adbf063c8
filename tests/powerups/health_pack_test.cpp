// Health packs: shown only to a hurt player, healing once, riding with the
// street under their tip marker, flying to the health bar when collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

// Takes a health pack through its life on a quiet street: it decides by the player's health,
// pulses, gets a marker, heals on contact, then flies off or rides out on the left. A pack removes
// itself, so the tests hold a Handle, ask gone() whether it is still there and read it through
// at(). Tests of a normal contact make the pack at x 600, let it decide with no form on the
// street, and only then make the form and move the pack onto it. Expected heals and positions are
// worked out from max_hp 200, bg_spd and the place of the bar.
constexpr double kPlayerX = 100, kPlayerY = 300;
constexpr int kDecided = 6;    // frames by which a pack has shown or vanished
constexpr int kMarkerAt = 30;  // 0.5 s

// The whole game on a quiet screen with a player form and health to spare;
// packs are made as the drops make them, by name.
struct PackWorld : StreetWorld {
  // Half health, 100 of 200, lies under the 0.7 line, so a pack shows unless a test changes hp
  // before it decides.
  PackWorld() {
    gs().max_hp = 200;
    gs().hp = 100;
  }
  Entity* player() { return world().first("player"); }
  Handle pack(double x, double y) { return make("health_pack", x, y)->handle(); }
  // A form already on the street is kept, so there is one player however often this is called. The
  // pack touches it from the first frame, while still hidden.
  Handle packOnPlayer() {
    if (!player()) make("player_main", kPlayerX, kPlayerY);
    return pack(kPlayerX, kPlayerY);
  }
};

struct ShowCase {
  double share;  // hp / max_hp when the pack decides
  bool shows;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << "health at " << c.share; }

class PackShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(PackShows, OnlyWhenHealthIsAtSeventyPercentOrLess) {
  const ShowCase c = GetParam();
  PackWorld s;
  // Must be set before the pack decides. With max_hp 200 the line lies at 140: a share of 0.7
  // gives 140 and shows, 0.71 gives 142 and vanishes.
  s.gs().hp = c.share * s.gs().max_hp;
  const Handle p = s.pack(600, 300);
  EXPECT_EQ(s.at(p)->xscale, 0) << "hidden until it decides";
  s.step(kDecided);
  EXPECT_EQ(s.gone(p), !c.shows);
  s.step(kMarkerAt);
  EXPECT_EQ(s.count("health_tip"), c.shows ? 1 : 0) << "a vanished pack never has a marker";
  if (c.shows) {
    EXPECT_GT(s.at(p)->xscale, 0.6);
    EXPECT_NEAR(s.at(p)->yscale, s.at(p)->xscale, 0.05) << "a frame behind";
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheLine, PackShows,
                         ::testing::Values(ShowCase{0.1, true}, ShowCase{0.5, true}, ShowCase{0.7, true},
                                           ShowCase{0.71, false}, ShowCase{1.0, false}));

TEST(PackShows, DecidedOnceHealthGainedLaterLeavesItThere) {
  PackWorld s;
  const Handle p = s.pack(600, 300);
  s.step(kDecided);
  ASSERT_FALSE(s.gone(p));
  // Full health would have made the pack vanish at its decision. Set after it, and held for 120
  // frames, it shows that the pack does not look again.
  s.gs().hp = s.gs().max_hp;
  s.step(120);
  EXPECT_FALSE(s.gone(p));
}

TEST(PackShows, PulsesBetweenOneAndItsSmallScale) {
  PackWorld s;
  const Handle p = s.pack(800, 300);
  // The low end of the pulse is read from the pack itself and only checked to lie in a range, so
  // the test does not depend on its exact value.
  const double small = fieldNumber(s.at(p), "size_origin");
  EXPECT_GE(small, 0.65);
  EXPECT_LT(small, 0.7);
  double lo = 10, hi = 0;
  // The pack swells from scale 0. Sampling those frames would pull lo down to the start of the
  // growth instead of the bottom of the pulse.
  s.step(40);  // past the first swell
  for (int f = 0; f < 120; ++f) {
    s.step();
    lo = std::min(lo, s.at(p)->xscale);
    hi = std::max(hi, s.at(p)->xscale);
  }
  EXPECT_NEAR(hi, 1, 0.02);
  EXPECT_NEAR(lo, small, 0.02);
  EXPECT_DOUBLE_EQ(s.at(p)->depth, -s.at(p)->y);
}

struct HealCase {
  double before, after;  // hp at contact, as shares of max_hp
};
void PrintTo(const HealCase& c, std::ostream* os) { *os << "from " << c.before; }

class PackHeals : public ::testing::TestWithParam<HealCase> {};

// A heal is 0.3 of max_hp, here 60. From 0.5 it goes 100 to 160; from 0.9 it would go 180 to 240
// and is cut to 200 in the same step.
TEST_P(PackHeals, ThirtyPercentOnceCutToTheMaximumAtOnce) {
  const HealCase c = GetParam();
  PackWorld s;
  // The health under test comes only after the decision: at a share of 0.9 the pack would vanish
  // and there would be nothing to touch.
  s.gs().hp = 0.5 * s.gs().max_hp;  // hurt enough to show
  const Handle p = s.pack(600, kPlayerY);
  s.step(kDecided);
  ASSERT_FALSE(s.gone(p));
  s.make("player_main", kPlayerX, kPlayerY);
  s.gs().hp = c.before * s.gs().max_hp;
  s.hush();
  s.at(p)->x = kPlayerX;
  s.step();
  EXPECT_DOUBLE_EQ(s.gs().hp, c.after * s.gs().max_hp) << "never above max_hp, not even for a frame";
  EXPECT_EQ(fieldNumber(s.at(p), "hit"), 0);
  EXPECT_EQ(fieldNumber(s.at(p), "die"), 1);
  // Held on the player, it heals no more.
  for (int f = 0; f < 30 && !s.gone(p); ++f) {
    // A collected pack flies away, so it is put back on the player before each step; otherwise a
    // second heal could be missed just because contact was lost. The loop stops once the pack is
    // gone, as there is then nothing to move.
    s.at(p)->x = kPlayerX;
    s.step();
  }
  EXPECT_DOUBLE_EQ(s.gs().hp, c.after * s.gs().max_hp);
  EXPECT_EQ(s.gs().pickup, 1);
  EXPECT_EQ(s.started("snd_health"), 1);
}

INSTANTIATE_TEST_SUITE_P(FromHealth, PackHeals,
                         ::testing::Values(HealCase{0.2, 0.5}, HealCase{0.5, 0.8}, HealCase{0.7, 1.0},
                                           HealCase{0.9, 1.0}));

TEST(PackHeals, NotWhileItIsStillHidden) {
  PackWorld s;
  const Handle p = s.packOnPlayer();
  const double hp = s.gs().hp;
  s.step();
  // The frame of the decision is not fixed, so the loop checks hp after each step while grow is
  // still 0 and ends at the first frame where the pack shows. The heal of 60 must already be in by
  // then.
  for (int f = 1; fieldNumber(s.at(p), "grow") == 0 && f <= kDecided; ++f) {
    EXPECT_EQ(s.gs().hp, hp) << "frame " << f << ": a pack at scale 0 is not there yet";
    s.step();
  }
  EXPECT_EQ(s.gs().hp, hp + 60) << "healed in the frame it showed";
  EXPECT_EQ(fieldNumber(s.at(p), "die"), 1);
}

TEST(PackHeals, NeverADyingForm) {
  PackWorld s;
  const Handle p = s.pack(600, kPlayerY);
  s.step(kDecided);
  Entity* form = s.make("player_main", kPlayerX, kPlayerY);
  // The pack must pass over this form without being used up: hit stays 1 and pickup stays 0, so it
  // can still heal.
  setFieldNumber(form, "die", 1);
  s.at(p)->x = kPlayerX;
  const double hp = s.gs().hp;
  s.step();
  EXPECT_EQ(s.gs().hp, hp);
  EXPECT_EQ(fieldNumber(s.at(p), "hit"), 1);
  EXPECT_EQ(s.gs().pickup, 0);
}

TEST(PackMarker, RisesFadesInAndFollowsThePack) {
  PackWorld s;
  const Handle p = s.pack(800, 300);
  s.step(kMarkerAt);
  ASSERT_EQ(s.count("health_tip"), 1);
  Entity* tip = s.world().first("health_tip");
  // The two hold each other's handles: the pack reaches its marker through tip, the marker follows
  // the pack through item_id.
  EXPECT_EQ(fieldHandle(s.at(p), "tip"), tip->handle());
  EXPECT_EQ(fieldHandle(tip, "item_id"), p);
  EXPECT_EQ(fieldNumber(tip, "starty"), 300);
  EXPECT_LE(tip->alpha, 0.1) << "fading in from 0";
  s.step(60);
  EXPECT_EQ(fieldNumber(tip, "move"), 2);
  EXPECT_GE(tip->y, 230);
  // The marker rises from 300 toward 230 and may count as arrived a little short of it, so up to
  // 232.3 is accepted.
  EXPECT_LE(tip->y, 1.01 * 230) << "70 above where it started";
  EXPECT_GT(tip->alpha, 0.99);
  // Placed over the pack before the pack rides on.
  EXPECT_DOUBLE_EQ(tip->x, s.at(p)->x + s.gs().bg_spd);
  EXPECT_DOUBLE_EQ(tip->depth, s.at(p)->depth - 2);
}

// The marker's end: collected after it came, collected before it came, the
// pack removed some other way.
TEST(PackMarker, ShrinksAwayWithThePackAndNeverComesAfterIt) {
  {
    PackWorld s;
    const Handle p = s.pack(600, kPlayerY);
    s.step(kMarkerAt);
    // Taken before contact, so the marker can still be followed while it and the pack shrink away.
    const Handle tip = fieldHandle(s.at(p), "tip");
    ASSERT_TRUE(tip);
    s.make("player_main", kPlayerX, kPlayerY);
    s.at(p)->x = kPlayerX;
    s.step();
    EXPECT_EQ(fieldNumber(s.at(tip), "die"), 1);
    EXPECT_GT(s.stepUntil([&] { return s.gone(tip); }, 60), 0);
  }
  {
    PackWorld s;
    const Handle p = s.packOnPlayer();
    // 35 frames run past the moment a marker would have come, while the collected pack is still in
    // flight.
    s.step(kMarkerAt + 5);
    EXPECT_EQ(fieldNumber(s.at(p), "die"), 1);
    EXPECT_EQ(s.count("health_tip"), 0) << "a collected pack makes no marker";
  }
  {
    PackWorld s;
    const Handle p = s.pack(600, 300);
    s.step(kMarkerAt);
    const Handle tip = fieldHandle(s.at(p), "tip");
    // Removed directly, the pack is never collected, so the marker has to notice by itself that
    // its pack is gone.
    s.at(p)->remove();
    s.step();
    EXPECT_EQ(fieldNumber(s.at(tip), "die"), 1) << "its pack gone, it goes too";
    EXPECT_GT(s.stepUntil([&] { return s.gone(tip); }, 60), 0);
  }
}

TEST(PackStreet, RidesLeftPausedOrNotAndLeavesWithItsMarkerAtMinusSixty) {
  PackWorld s;
  s.gs().bg_spd = 4;
  const Handle p = s.pack(200, 300);
  s.step(kMarkerAt);
  const Handle tip = fieldHandle(s.at(p), "tip");
  const double x = s.at(p)->x;
  // At 4 a frame, 30 frames take it from 200 to 80 and the 10 paused ones to 40. The remaining 100
  // down to -60 take 25 frames.
  EXPECT_DOUBLE_EQ(x, 200 - 4 * kMarkerAt);
  s.gs().paused = 1;
  s.step(10);
  EXPECT_DOUBLE_EQ(s.at(p)->x, x - 40) << "it keeps riding while paused";
  s.gs().paused = 0;
  const int frames = s.stepUntil([&] { return s.gone(p); }, 60);
  EXPECT_EQ(frames, 25) << "gone in the frame it reaches -60";
  EXPECT_TRUE(s.gone(tip));
}

struct FlyCase {
  const char* what;
  bool hud;
  // With no bar this is the x the pack must head for by itself.
  double hudX;  // where the health bar stands, when there is one
};
void PrintTo(const FlyCase& c, std::ostream* os) { *os << c.what; }

class PackFlies : public ::testing::TestWithParam<FlyCase> {};

TEST_P(PackFlies, UpTowardTheHealthBarAndShrinksAway) {
  const FlyCase c = GetParam();
  PackWorld s;
  s.gs().bg_spd = 0;  // to see the flight alone
  Entity* bar = nullptr;
  if (c.hud) {
    bar = s.make("health_HUD", 63, 63);
    // Moved away from where it was made, so a flight to a fixed x would miss it.
    bar->x = c.hudX;
  }
  const Handle p = s.pack(500, kPlayerY);
  s.step(kDecided);
  s.make("player_main", kPlayerX, kPlayerY);
  s.at(p)->x = kPlayerX;
  s.step();
  ASSERT_EQ(fieldNumber(s.at(p), "die"), 1);
  if (bar) {
    EXPECT_EQ(fieldNumber(bar, "grow"), 1);
    EXPECT_GE(fieldNumber(bar, "size"), 1.2);
    EXPECT_LT(fieldNumber(bar, "size"), 1.5);
  }
  const double dx = c.hudX - kPlayerX;
  s.step(10);
  ASSERT_FALSE(s.gone(p));
  // Ten eases of k 0.1 cover 1 - 0.9^10 of the way.
  const double share = 1 - std::pow(0.9, 10);
  EXPECT_NEAR(s.at(p)->x, kPlayerX + dx * share, 1.5);
  EXPECT_NEAR(s.at(p)->y, kPlayerY + (63 - 200 - kPlayerY) * share, 1.5);
  EXPECT_LT(s.at(p)->xscale, 0.7);
  EXPECT_GT(s.stepUntil([&] { return s.gone(p); }, 120), 0);
  EXPECT_EQ(s.gs().pickup, 1);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheBar, PackFlies,
                         ::testing::Values(FlyCase{"to the bar where it stands", true, 700},
                                           FlyCase{"with no bar, to where it rests in a run", false, 143}));

}  // namespace
}  // namespace mv::test
