// The shared motion rules, for both signs of the target.
#include <gtest/gtest.h>

#include "engine/config.hpp"
#include "engine/helpers.hpp"
#include "engine/random.hpp"

namespace mv {
namespace {

int framesToReach(double v, double t, double k) {
  for (int i = 1; i < 100000; ++i)
    if (easeTo(v, t, k)) return i;
  return -1;
}

TEST(Ease, ReachedRulesHoldForEverySignAndDirection) {
  struct Case {
    double from, to, k;
  };
  const Case cases[] = {
      {0, 480, 0.1},                        // rising to a positive target
      {2000, 480, 0.1},                     // falling to a positive target
      {0, -1400, 0.1},                      // a banner leaving to the left never met v <= 1.01 t before mirroring
      {-2000, -1400, 0.1}, {1, 0, 0.25},    // toward zero ends through the tolerance
      {-1, 0, 0.25},       {1, 0.01, 0.4},  // the die-shrink target
  };
  for (const Case& c : cases) {
    const int n = framesToReach(c.from, c.to, c.k);
    EXPECT_GT(n, 0) << c.from << " -> " << c.to;
    EXPECT_LT(n, 200) << c.from << " -> " << c.to;
  }
}

TEST(Ease, ReachedExactlyAtOnePercent) {
  EXPECT_TRUE(risingReached(0.99 * 480, 480));
  EXPECT_FALSE(risingReached(0.98 * 480, 480));
  EXPECT_TRUE(fallingReached(1.01 * 480, 480));
  EXPECT_FALSE(fallingReached(1.02 * 480, 480));
  EXPECT_TRUE(fallingReached(-1390, -1400));  // within 1 % of a negative target
  EXPECT_FALSE(fallingReached(-1380, -1400));
}

TEST(KnockBack, EndsForPushesBothWays) {
  for (double target : {300.0, -300.0}) {
    double x = 0;
    int push = 1;
    double pushx = target;
    int frames = 0;
    while (push == 1 && frames < 1000) {
      knockBackStep(x, push, pushx, false);
      ++frames;
    }
    EXPECT_EQ(push, 0) << target;
    EXPECT_EQ(pushx, 0);
    EXPECT_NEAR(x, target, 0.011 * 300);
  }
}

// A push to the right ends by the rising rule for either sign of pushx:
// from -150 toward -130 it runs until x >= 1.01 x -130, not in its first
// frame as it did when the end was x <= 0.99 x pushx for a negative pushx.
TEST(KnockBack, EndsByTheRuleOfItsDirectionOfTravel) {
  struct Case {
    double from, to;
  };
  for (const Case c : {Case{-150, -130}, Case{150, 170}, Case{-10, 10}}) {
    double x = c.from, pushx = c.to;
    int push = 1, frames = 0;
    double before = x;
    while (push == 1 && frames < 1000) {
      before = x;
      knockBackStep(x, push, pushx, false);
      ++frames;
    }
    EXPECT_EQ(push, 0) << c.from << " -> " << c.to;
    EXPECT_EQ(pushx, 0);
    EXPECT_GT(frames, 10) << c.from << " -> " << c.to;
    EXPECT_TRUE(risingReached(x, c.to)) << x;
    EXPECT_FALSE(risingReached(before, c.to)) << "ended late: " << before;
  }
}

TEST(KnockBack, WaitsWhilePaused) {
  double x = 0, pushx = 100;
  int push = 1;
  knockBackStep(x, push, pushx, true);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(push, 1);
}

TEST(Pop, RisesToSizeThenSettlesOnce) {
  double scale = 0, size = 1.5;
  int grow = 1;
  int settles = 0;
  for (int i = 0; i < 200 && grow != 0; ++i) settles += popStep(scale, grow, size, 1, 0.24, 0.12) ? 1 : 0;
  EXPECT_EQ(settles, 1);
  EXPECT_EQ(size, 1);
  EXPECT_NEAR(scale, 1, 0.011);
}

TEST(HitFeedback, FlashLastsFiveFramesAndShrinkRemovesAtThreshold) {
  int hit = 1, timer = kHitFrames;
  int frames = 0;
  while (hit == 1) {
    EXPECT_EQ(hitTint(hit), kHitTint);
    hitFlashStep(hit, timer);
    ++frames;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(timer, kHitFrames);  // ready for the next hit, which sets only `hit`
  EXPECT_EQ(hitTint(hit), kWhite);
  double s = 1;
  int n = 0;
  while (!dieShrinkStep(s, 0.4)) ++n;
  EXPECT_LE(s, 0.0101 + kTolerance);
  EXPECT_LT(n, 30);
}

TEST(Tolerance, ThreeThirdsMakeAWhole) {
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += 220.0 / 3.0;
  EXPECT_TRUE(fge(sum, 220));
  EXPECT_TRUE(feq(sum, 220));
  EXPECT_FALSE(feq(219.99, 220));
}

TEST(Periods, OneRoundingRule) {
  EXPECT_EQ(periodFrames(60.0 / 3), 20);
  EXPECT_EQ(periodFrames(60.0 / 9), 7);
  EXPECT_EQ(periodFrames(60.0 / 40), 2);
  EXPECT_EQ(periodFrames(0.2), 1);
  EXPECT_EQ(seconds(8.4), 504);
}

TEST(Random, RangesIncludeBothEndsAndRealsExcludeTheTop) {
  Rng r(3);
  int lo = 0, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    const int v = r.irange(3, 5);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 5);
    lo += v == 3;
    hi += v == 5;
    const double d = r.real(-2, 2);
    ASSERT_GE(d, -2);
    ASSERT_LT(d, 2);
  }
  EXPECT_GT(lo, 2900);
  EXPECT_GT(hi, 2900);
  Rng a(9), b(9);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

}  // namespace
}  // namespace mv
