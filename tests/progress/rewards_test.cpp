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
  std::vector<std::string> untilFlying(Handle star) {
    std::vector<std::string> sounds;
    stepUntil([&] {
      sounds = soundsTaken();
      const Entity* s = w->get(star);
      if (!s) ADD_FAILURE() << "the star left before it flew";
      return !s || num(s, "grow") == 4;
    });
    return sounds;
  }
};

TEST_F(RewardsTest, StarPaysOnlyWhenItStartsToFly) {
  Entity* hud = w->create("star_HUD", 828, 75);
  stepUntil([&] { return num(hud, "start") == 1; });
  gs().stars_lvl = 100;
  const Handle h = giveStar(*w, 500, 400, 25)->handle();
  EXPECT_TRUE(heard(soundsTaken(), "snd_newstar"));
  EXPECT_EQ(w->get(h)->xscale, 0);

  // Swell, settle and a second of rest: nothing paid yet.
  bool peaked = false;
  int frames = 0;
  while (num(w->get(h), "grow") != 3) {
    step();
    ++frames;
    ASSERT_TRUE(w->exists(h));
    peaked = peaked || num(w->get(h), "grow") == 2;
    EXPECT_EQ(gs().stars_lvl, 100);
    ASSERT_LT(frames, 200);
  }
  EXPECT_TRUE(peaked);
  EXPECT_NEAR(w->get(h)->xscale, 1, 0.011);
  step(59);
  EXPECT_EQ(gs().stars_lvl, 100);
  ASSERT_TRUE(w->exists(h));
  EXPECT_EQ(num(w->get(h), "grow"), 3);
  const auto sounds = untilFlying(h);
  EXPECT_EQ(gs().stars_lvl, 125);
  EXPECT_TRUE(heard(sounds, "snd_getstar"));
  // It swells the counter.
  EXPECT_EQ(num(hud, "grow"), 1);
  EXPECT_EQ(num(hud, "size"), 1.5);
  EXPECT_EQ(num(hud, "rate"), 0.3);

  // Flies toward 150 above the counter, shrinking away; pays once.
  ASSERT_TRUE(w->exists(h));
  const double x0 = w->get(h)->x, y0 = w->get(h)->y;
  step(20);
  ASSERT_TRUE(w->exists(h));
  EXPECT_GT(w->get(h)->x, x0);
  EXPECT_LT(w->get(h)->y, y0);
  stepUntil([&] { return !w->exists(h); }, 400);
  EXPECT_EQ(gs().stars_lvl, 125);
}

TEST_F(RewardsTest, StarWhilePausedRidesThenPaysSilently) {
  w->create("star_HUD", 828, 75);
  gs().paused = 1;
  const Handle star = giveStar(*w, 500, 400, 30)->handle();
  const double x0 = w->get(star)->x;
  step(10);
  ASSERT_TRUE(w->exists(star));
  EXPECT_NEAR(w->get(star)->x, x0 - 10 * gs().bg_spd, 1e-9);
  const auto sounds = untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 30);
  EXPECT_FALSE(heard(sounds, "snd_getstar"));
  // Flying, it no longer rides with the street.
  ASSERT_TRUE(w->exists(star));
  const double xf = w->get(star)->x;
  step();
  ASSERT_TRUE(w->exists(star));
  EXPECT_GT(w->get(star)->x, xf);
}

TEST_F(RewardsTest, StarWithoutACounterStillPaysAndFliesToItsPlace) {
  const Handle star = giveStar(*w, 300, 500, 15)->handle();
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 15);
  for (int i = 0; i < 40 && w->exists(star); ++i) step();
  ASSERT_TRUE(w->exists(star));
  // Heading for (828, 75 - 150).
  EXPECT_NEAR(w->get(star)->x, 828, 20);
  EXPECT_NEAR(w->get(star)->y, -75, 20);
}

TEST_F(RewardsTest, StarWithoutAValuePaysNothing) {
  const Handle star = w->create("star", 300, 500)->handle();
  gs().stars_lvl = 7;
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 7);
}

TEST_F(RewardsTest, StarSpinsOnceForwardAndBack) {
  const Handle h = giveStar(*w, 300, 500, 1)->handle();
  const int wait = w->get(h)->timerLeft(1);
  EXPECT_TRUE(wait == 20 || wait == 40 || wait == 60) << wait;
  double top = 0;
  // A star gone early fails num() and ends the wait.
  stepUntil([&] {
    if (const Entity* star = w->get(h)) top = std::max(top, star->angle);
    return num(w->get(h), "spin") == 2 || !w->exists(h);
  });
  ASSERT_TRUE(w->exists(h));
  EXPECT_EQ(num(w->get(h), "spin_to"), 0.1);
  stepUntil([&] { return num(w->get(h), "spin") == 0 || !w->exists(h); }, 400);
  ASSERT_TRUE(w->exists(h));
  EXPECT_GE(top, 0.99 * 360);
  EXPECT_LE(w->get(h)->angle, 0.101 + 1e-9);
  EXPECT_EQ(num(w->get(h), "spin_to"), 360);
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
  Entity* first = showHeadshot(*w);
  ASSERT_NE(first, nullptr);
  const Handle b = first->handle();
  EXPECT_EQ(first->x, -2000);
  EXPECT_EQ(first->y, 127);
  EXPECT_EQ(showHeadshot(*w), nullptr);
  EXPECT_EQ(w->count("headshot"), 1);

  // A banner gone early fails num() and ends the wait.
  stepUntil([&] { return num(w->get(b), "move") == 2 || !w->exists(b); });
  ASSERT_TRUE(w->exists(b));
  EXPECT_NEAR(w->get(b)->x, 480, 4.8);
  EXPECT_EQ(w->count("star"), 0);
  EXPECT_EQ(showHeadshot(*w), nullptr);

  step(179);
  EXPECT_EQ(w->count("xp_5"), 0);
  gs().xp_lvl = 0;
  ASSERT_TRUE(w->exists(b));
  const double bx = w->get(b)->x;
  step();
  const Entity* banner = w->get(b);
  ASSERT_NE(banner, nullptr);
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
  const Handle starH = star->handle();

  double lastAlpha = banner->alpha;  // in its last frame on screen
  stepUntil(
      [&] {
        const Entity* e = w->get(b);
        if (e) lastAlpha = e->alpha;
        return !e;
      },
      300);
  EXPECT_LT(lastAlpha, 1);
  // Gone: the next headshot brings a new banner.
  EXPECT_NE(showHeadshot(*w), nullptr);
  gs().stars_lvl = 0;
  untilFlying(starH);
  EXPECT_EQ(gs().stars_lvl, 5);
}

}  // namespace
}  // namespace mv::test
