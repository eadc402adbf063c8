#include <gtest/gtest.h>

#include <algorithm>

#include "progress/rewards.hpp"
#include "run/hud_fixture.hpp"

namespace mv::test {
namespace {

struct RewardsTest : RunFixture {
  bool heard(const std::vector<std::string>& s, const char* name) {
    return std::find(s.begin(), s.end(), name) != s.end();
  }
  // Steps until the star starts to fly (grow 4), returning that frame's sounds.
  std::vector<std::string> untilFlying(Entity* star) {
    std::vector<std::string> sounds;
    stepUntil([&] {
      sounds = soundsTaken();
      return num(star, "grow") == 4;
    });
    return sounds;
  }
};

TEST_F(RewardsTest, StarPaysOnlyWhenItStartsToFly) {
  Entity* hud = w->create("star_HUD", 828, 75);
  stepUntil([&] { return num(hud, "start") == 1; });
  gs().stars_lvl = 100;
  Entity* star = giveStar(*w, 500, 400, 25);
  Handle h = star->handle();
  EXPECT_TRUE(heard(soundsTaken(), "snd_newstar"));
  EXPECT_EQ(star->xscale, 0);

  // Swell, settle and a second of rest: nothing paid yet.
  bool peaked = false;
  int frames = 0;
  while (num(star, "grow") != 3) {
    step();
    ++frames;
    peaked = peaked || num(star, "grow") == 2;
    EXPECT_EQ(gs().stars_lvl, 100);
    ASSERT_LT(frames, 200);
  }
  EXPECT_TRUE(peaked);
  EXPECT_NEAR(star->xscale, 1, 0.011);
  step(59);
  EXPECT_EQ(gs().stars_lvl, 100);
  EXPECT_EQ(num(star, "grow"), 3);
  const auto sounds = untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 125);
  EXPECT_TRUE(heard(sounds, "snd_getstar"));
  // It swells the counter.
  EXPECT_EQ(num(hud, "grow"), 1);
  EXPECT_EQ(num(hud, "size"), 1.5);
  EXPECT_EQ(num(hud, "rate"), 0.3);

  // Flies toward 150 above the counter, shrinking away; pays once.
  const double x0 = star->x, y0 = star->y;
  step(20);
  EXPECT_GT(star->x, x0);
  EXPECT_LT(star->y, y0);
  stepUntil([&] { return !w->exists(h); }, 400);
  EXPECT_EQ(gs().stars_lvl, 125);
}

TEST_F(RewardsTest, StarWhilePausedRidesThenPaysSilently) {
  w->create("star_HUD", 828, 75);
  gs().paused = 1;
  Entity* star = giveStar(*w, 500, 400, 30);
  const double x0 = star->x;
  step(10);
  EXPECT_NEAR(star->x, x0 - 10 * gs().bg_spd, 1e-9);
  const auto sounds = untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 30);
  EXPECT_FALSE(heard(sounds, "snd_getstar"));
  // Flying, it no longer rides with the street.
  const double xf = star->x;
  step();
  EXPECT_GT(star->x, xf);
}

TEST_F(RewardsTest, StarWithoutACounterStillPaysAndFliesToItsPlace) {
  Entity* star = giveStar(*w, 300, 500, 15);
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 15);
  for (int i = 0; i < 40 && w->exists(star->handle()); ++i) step();
  ASSERT_TRUE(w->exists(star->handle()));
  // Heading for (828, 75 - 150).
  EXPECT_NEAR(star->x, 828, 20);
  EXPECT_NEAR(star->y, -75, 20);
}

TEST_F(RewardsTest, StarWithoutAValuePaysNothing) {
  Entity* star = w->create("star", 300, 500);
  gs().stars_lvl = 7;
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 7);
}

TEST_F(RewardsTest, StarSpinsOnceForwardAndBack) {
  Entity* star = giveStar(*w, 300, 500, 1);
  const int wait = star->timerLeft(1);
  EXPECT_TRUE(wait == 20 || wait == 40 || wait == 60) << wait;
  double top = 0;
  stepUntil([&] {
    top = std::max(top, star->angle);
    return num(star, "spin") == 2;
  });
  EXPECT_EQ(num(star, "spin_to"), 0.1);
  stepUntil([&] { return num(star, "spin") == 0; }, 400);
  EXPECT_GE(top, 0.99 * 360);
  EXPECT_LE(star->angle, 0.101 + 1e-9);
  EXPECT_EQ(num(star, "spin_to"), 360);
}

TEST_F(RewardsTest, XpCountsAtCreationAndKeepsItsDepthRule) {
  struct Case {
    int amount;
    const char* kind;
    int frame;
    bool hudDepth;
  };
  for (const Case& c : {Case{5, "xp_5", 0, true}, Case{10, "xp_10", 1, true}, Case{15, "xp_15", 2, false}}) {
    SCOPED_TRACE(c.kind);
    gs().xp_lvl = 40;
    soundsTaken();
    Entity* xp = giveXp(*w, 400, 450, c.amount);
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->kind().name, c.kind);
    EXPECT_EQ(xp->frame, c.frame);
    EXPECT_EQ(gs().xp_lvl, 40 + c.amount);  // before a single frame
    EXPECT_TRUE(heard(soundsTaken(), "snd_xp"));
    EXPECT_EQ(num(xp, "target"), 450 - 180);
    xp->depth = -123;
    Handle h = xp->handle();
    double lowest = xp->y;
    bool faded = false;
    stepUntil(
        [&] {
          if (!w->exists(h)) return true;
          EXPECT_EQ(xp->depth, c.hudDepth ? gs().hud_depth : -123);
          lowest = std::min(lowest, xp->y);
          faded = faded || num(xp, "fade") == 1;
          return false;
        },
        600);
    EXPECT_TRUE(faded);
    EXPECT_LT(lowest, 450 - 60);  // it rose on its way out
    EXPECT_EQ(gs().xp_lvl, 40 + c.amount);
  }
  EXPECT_EQ(giveXp(*w, 0, 0, 7), nullptr);
}

TEST_F(RewardsTest, OneHeadshotBannerAtATimeWithItsOwnStarAndXp) {
  w->create("star_HUD", 828, 75);
  Entity* banner = showHeadshot(*w);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->x, -2000);
  EXPECT_EQ(banner->y, 127);
  EXPECT_EQ(showHeadshot(*w), nullptr);
  EXPECT_EQ(w->count("headshot"), 1);

  stepUntil([&] { return num(banner, "move") == 2; });
  EXPECT_NEAR(banner->x, 480, 4.8);
  EXPECT_EQ(w->count("star"), 0);
  EXPECT_EQ(showHeadshot(*w), nullptr);

  step(179);
  EXPECT_EQ(w->count("xp_5"), 0);
  gs().xp_lvl = 0;
  const double bx = banner->x;
  step();
  EXPECT_EQ(num(banner, "move"), 3);
  EXPECT_EQ(num(banner, "fade"), 1);
  ASSERT_EQ(w->count("xp_5"), 1);
  ASSERT_EQ(w->count("star"), 1);
  Entity* xp = w->first("xp_5");
  Entity* star = w->first("star");
  EXPECT_EQ(gs().xp_lvl, 5);
  EXPECT_EQ(xp->depth, gs().hud_depth);
  EXPECT_EQ(num(star, "add"), 5);
  EXPECT_EQ(star->x, bx - gs().bg_spd);  // made where the banner stood, then rode one frame
  EXPECT_GT(banner->x, bx);
  EXPECT_EQ(star->y, 127);

  Handle b = banner->handle();
  stepUntil([&] { return !w->exists(b); }, 300);
  EXPECT_LT(banner->alpha, 1);
  // Gone: the next headshot brings a new banner.
  EXPECT_NE(showHeadshot(*w), nullptr);
  gs().stars_lvl = 0;
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 5);
}

}  // namespace
}  // namespace mv::test
