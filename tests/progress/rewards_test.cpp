/*
 * Checks the three rewards of a run, stars, XP popups and the headshot banner, mostly by when they
 * pay. An XP popup adds its amount when it is made, whereas a star swells, settles and rests
 * before it pays in the frame it starts to fly. The banner joins the two: after three seconds at
 * rest it makes one of each. Entities are looked up again by handle, since a reward destroys
 * itself when it is done.
 */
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
      // Overwritten in each frame, so the sounds returned belong to the frame in which the wait
      // ended.
      sounds = takeSounds();
      const Entity* s = world().get(star);
      if (!s) ADD_FAILURE() << "the star left before it flew";
      // A missing star ends the wait too, after the failure is reported, so that grow is not read
      // from a null entity.
      return !s || fieldNumber(s, "grow") == 4;
    });
    return sounds;
  }
};

TEST_F(RewardsTest, StarPaysOnlyWhenItStartsToFly) {
  Entity* hud = world().create("star_HUD", 828, 75);
  // The counter has to be in place first, because the star swells it and flies to it.
  stepUntil([&] { return fieldNumber(hud, "start") == 1; });
  gs().stars_lvl = 100;
  const Handle h = giveStar(world(), 500, 400, 25)->handle();
  EXPECT_TRUE(heard(takeSounds(), "snd_newstar"));
  EXPECT_EQ(world().get(h)->xscale, 0);

  // Swell, settle and a second of rest: nothing paid yet.
  bool peaked = false;
  int frames = 0;
  while (fieldNumber(world().get(h), "grow") != 3) {
    step();
    ++frames;
    ASSERT_TRUE(world().exists(h));
    // The peak is a passing state between frames of the loop, so seeing it once is remembered.
    peaked = peaked || fieldNumber(world().get(h), "grow") == 2;
    EXPECT_EQ(gs().stars_lvl, 100);
    ASSERT_LT(frames, 200);
  }
  EXPECT_TRUE(peaked);
  EXPECT_NEAR(world().get(h)->xscale, 1, 0.011);
  // After 59 frames at rest the star has still not paid.
  step(59);
  EXPECT_EQ(gs().stars_lvl, 100);
  ASSERT_TRUE(world().exists(h));
  EXPECT_EQ(fieldNumber(world().get(h), "grow"), 3);
  const auto sounds = untilFlying(h);
  EXPECT_EQ(gs().stars_lvl, 125);
  EXPECT_TRUE(heard(sounds, "snd_getstar"));
  // It swells the counter.
  EXPECT_EQ(fieldNumber(hud, "grow"), 1);
  EXPECT_EQ(fieldNumber(hud, "size"), 1.5);
  EXPECT_EQ(fieldNumber(hud, "rate"), 0.3);

  // Flies toward 150 above the counter, shrinking away; pays once.
  ASSERT_TRUE(world().exists(h));
  const double x0 = world().get(h)->x, y0 = world().get(h)->y;
  step(20);
  ASSERT_TRUE(world().exists(h));
  EXPECT_GT(world().get(h)->x, x0);
  EXPECT_LT(world().get(h)->y, y0);
  stepUntil([&] { return !world().exists(h); }, 400);
  // Arriving at the counter adds nothing more: 100 + 25 stays 125.
  EXPECT_EQ(gs().stars_lvl, 125);
}

TEST_F(RewardsTest, StarWhilePausedRidesThenPaysSilently) {
  world().create("star_HUD", 828, 75);
  gs().paused = 1;
  const Handle star = giveStar(world(), 500, 400, 30)->handle();
  const double x0 = world().get(star)->x;
  step(10);
  ASSERT_TRUE(world().exists(star));
  // While it waits, the star is carried left with the street, ten frames at bg_spd each, even
  // though the game is paused.
  EXPECT_NEAR(world().get(star)->x, x0 - 10 * gs().bg_spd, 1e-9);
  const auto sounds = untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 30);
  EXPECT_FALSE(heard(sounds, "snd_getstar"));
  // Flying, it no longer rides with the street.
  ASSERT_TRUE(world().exists(star));
  const double xf = world().get(star)->x;
  step();
  ASSERT_TRUE(world().exists(star));
  // A move to the right, against the street, shows that the flight has taken over.
  EXPECT_GT(world().get(star)->x, xf);
}

TEST_F(RewardsTest, StarWithoutACounterStillPaysAndFliesToItsPlace) {
  const Handle star = giveStar(world(), 300, 500, 15)->handle();
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 15);
  for (int i = 0; i < 40 && world().exists(star); ++i) step();
  ASSERT_TRUE(world().exists(star));
  // Heading for (828, 75 - 150).
  EXPECT_NEAR(world().get(star)->x, 828, 20);
  EXPECT_NEAR(world().get(star)->y, -75, 20);
}

TEST_F(RewardsTest, StarWithoutAValuePaysNothing) {
  // Made directly instead of through giveStar(), so no value is given to it.
  const Handle star = world().create("star", 300, 500)->handle();
  gs().stars_lvl = 7;
  untilFlying(star);
  EXPECT_EQ(gs().stars_lvl, 7);
}

TEST_F(RewardsTest, StarSpinsOnceForwardAndBack) {
  const Handle h = giveStar(world(), 300, 500, 1)->handle();
  const int wait = world().get(h)->timerLeft(1);
  // The first spin starts after one of three waits, so the test accepts each of them and then
  // follows the spin field rather than counting frames.
  EXPECT_TRUE(wait == 20 || wait == 40 || wait == 60) << wait;
  double top = 0;
  // A star gone early fails fieldNumber() and ends the wait.
  stepUntil([&] {
    // The angle is noted before the spin state is tested, so the frame that turns back is included
    // in the maximum.
    if (const Entity* star = world().get(h)) top = std::max(top, star->angle);
    return fieldNumber(world().get(h), "spin") == 2 || !world().exists(h);
  });
  ASSERT_TRUE(world().exists(h));
  EXPECT_EQ(fieldNumber(world().get(h), "spin_to"), 0.1);
  stepUntil([&] { return fieldNumber(world().get(h), "spin") == 0 || !world().exists(h); }, 400);
  ASSERT_TRUE(world().exists(h));
  // Almost a whole turn: the frame that reaches 0.99 x 360 already turns back.
  EXPECT_GT(top, 0.97 * 360);
  EXPECT_LT(top, 0.99 * 360);
  // The way back aims at 0.1 and ends within 1% of it, 0.1 * 1.01 = 0.101, with the small extra
  // for rounding.
  EXPECT_LE(world().get(h)->angle, 0.101 + 1e-9);
  EXPECT_EQ(fieldNumber(world().get(h), "spin_to"), 360);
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
    // Drops the sounds of the previous case, so the snd_xp heard below comes from this popup.
    takeSounds();
    Entity* xp = giveXp(world(), 400, 450, c.amount);
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->kind().name, c.kind);
    EXPECT_EQ(xp->frame, c.frame);
    EXPECT_EQ(gs().xp_lvl, 40 + c.amount);  // before a single frame
    EXPECT_TRUE(heard(takeSounds(), "snd_xp"));
    EXPECT_EQ(fieldNumber(xp, "target"), 450 - 180);
    // A mark to recognise: popups that follow the HUD overwrite it with hud_depth, while xp_15
    // must leave it as it is.
    xp->depth = -123;
    Handle h = xp->handle();
    double lowest = xp->y;
    bool faded = false;
    stepUntil(
        [&] {
          // Checked ahead of the lines that use xp, which no longer points to a live entity once
          // the popup has gone.
          if (!world().exists(h)) return true;
          EXPECT_EQ(xp->depth, c.hudDepth ? gs().hud_depth : -123);
          lowest = std::min(lowest, xp->y);
          faded = faded || fieldNumber(xp, "fade") == 1;
          return false;
        },
        600);
    EXPECT_TRUE(faded);
    // y grows downwards, so the smallest value is the highest point: above 390 on the way to the
    // target of 270.
    EXPECT_LT(lowest, 450 - 60);  // it rose on its way out
    EXPECT_EQ(gs().xp_lvl, 40 + c.amount);
  }
  // There is no popup for 7, and the caller gets null.
  EXPECT_EQ(giveXp(world(), 0, 0, 7), nullptr);
}

TEST_F(RewardsTest, OneHeadshotBannerAtATimeWithItsOwnStarAndXp) {
  world().create("star_HUD", 828, 75);
  Entity* first = showHeadshot(world());
  ASSERT_NE(first, nullptr);
  const Handle b = first->handle();
  EXPECT_EQ(first->x, -2000);
  EXPECT_EQ(first->y, 127);
  EXPECT_EQ(showHeadshot(world()), nullptr);
  EXPECT_EQ(world().count("headshot"), 1);

  // A banner gone early fails fieldNumber() and ends the wait.
  stepUntil([&] { return fieldNumber(world().get(b), "move") == 2 || !world().exists(b); });
  ASSERT_TRUE(world().exists(b));
  EXPECT_NEAR(world().get(b)->x, 480, 4.8);
  EXPECT_EQ(world().count("star"), 0);
  EXPECT_EQ(showHeadshot(world()), nullptr);

  // The banner pays in its 180th frame at rest, three seconds; after 179 there is still no popup.
  step(179);
  EXPECT_EQ(world().count("xp_5"), 0);
  gs().xp_lvl = 0;
  ASSERT_TRUE(world().exists(b));
  // Noted before the step, because in that one frame the banner makes the star at this place and
  // itself moves on to the right.
  const double bx = world().get(b)->x;
  step();
  const Entity* banner = world().get(b);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(fieldNumber(banner, "move"), 3);
  EXPECT_EQ(fieldNumber(banner, "fade"), 1);
  ASSERT_EQ(world().count("xp_5"), 1);
  ASSERT_EQ(world().count("star"), 1);
  Entity* xp = world().first("xp_5");
  Entity* star = world().first("star");
  EXPECT_EQ(gs().xp_lvl, 5);
  EXPECT_EQ(xp->depth, gs().hud_depth);
  EXPECT_EQ(fieldNumber(star, "add"), 5);
  EXPECT_EQ(star->x, bx - gs().bg_spd);  // made where the banner stood, then rode one frame
  EXPECT_GT(banner->x, bx);
  EXPECT_EQ(star->y, 127);
  const Handle starH = star->handle();

  double lastAlpha = banner->alpha;  // in its last frame on screen
  stepUntil(
      [&] {
        const Entity* e = world().get(b);
        if (e) lastAlpha = e->alpha;
        return !e;
      },
      300);
  EXPECT_LT(lastAlpha, 1);
  // Gone: the next headshot brings a new banner.
  EXPECT_NE(showHeadshot(world()), nullptr);
  // The star must still be resting when the counter is cleared. Had it flown during the banner's
  // exit, its 5 would be wiped here and the last check would fail.
  gs().stars_lvl = 0;
  untilFlying(starH);
  EXPECT_EQ(gs().stars_lvl, 5);
}

}  // namespace
}  // namespace mv::test
