// The darkening overlays and the camera shake.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "run/view_world.hpp"

namespace mv::test {
namespace {

// One kind of overlay, an optional override of its fade_to, and the alpha it should reach.
struct DarkCase {
  const char* kind;
  double setFadeTo;  // < 0: left as created
  double target;
};
// GoogleTest finds this overload through the type's namespace and uses it to name the case in its
// messages.
void PrintTo(const DarkCase& c, std::ostream* os) { *os << c.kind << " fading to " << c.setFadeTo; }

class Darkening : public testing::TestWithParam<DarkCase> {};

TEST_P(Darkening, FadesInToItsTargetAndHolds) {
  ViewWorld v;
  // A handle is kept instead of a pointer because the loop must be able to ask whether the overlay
  // still exists.
  const Handle h = v.make(GetParam().kind)->handle();
  if (GetParam().setFadeTo >= 0) setFieldNumber(v.world().get(h), "fade_to", GetParam().setFadeTo);
  EXPECT_EQ(v.world().get(h)->alpha, 0);
  double top = 0;
  for (int f = 0; f < 300; ++f) {
    v.step();
    ASSERT_TRUE(v.world().exists(h)) << "left after " << f + 1 << " frames";
    // Keeping the highest alpha catches an overshoot that a look at the last frame would miss. For
    // a target of 0.75 the accepted range is 0.7425 to 0.75.
    top = std::max(top, v.world().get(h)->alpha);
  }
  const Entity* d = v.world().get(h);
  EXPECT_EQ(fieldNumber(*d, "fade"), 2);
  // It holds where the fade-in counts as reached.
  EXPECT_LE(top, GetParam().target);
  EXPECT_GE(top, GetParam().target * 0.99);
  EXPECT_EQ(d->depth, v.gs().dark_depth);
}

// The second case is the setting the pause uses: the same kind with fade_to raised from its own
// 0.96 to 0.98.
INSTANTIATE_TEST_SUITE_P(Kinds, Darkening,
                         testing::Values(DarkCase{"dark", -1, 0.96}, DarkCase{"dark", 0.98, 0.98},
                                         DarkCase{"dark_start", -1, 0.75}));

TEST(DarkStart, RemovesTheBannerAndEndsTheStartPhaseOnlyWhenFadedOut) {
  ViewWorld v;
  v.plat.device.os_ = OsKind::Android;  // a desktop has no banner to remove
  v.gs().lvl_start = 1;
  const Handle d = v.make("dark_start")->handle();
  ASSERT_FALSE(v.plat.log.empty());
  EXPECT_EQ(v.plat.log.back().op, "banner_remove");
  // Without die the overlay stays, however long the fade-in has been over or not; only the field
  // set below makes it leave.
  v.step(60);
  ASSERT_TRUE(v.world().exists(d));
  setFieldNumber(v.world().get(d), "die", 1.0);
  int frames = 0;
  while (v.world().exists(d) && frames < 300) {
    // Checked before each step while the overlay exists, so lvl_start may change only in the step
    // that removes it.
    EXPECT_EQ(v.gs().lvl_start, 1);
    v.step();
    ++frames;
  }
  EXPECT_FALSE(v.world().exists(d));
  EXPECT_EQ(v.gs().lvl_start, 0);
  // The removal has to be a gradual fade, not a disappearance as soon as die is set.
  EXPECT_GT(frames, 20);
}

// Both rules at once would pull alpha to a standstill near 0.46 and the
// overlay would never leave.
TEST(Dark, ToldToDieWhileFadingInStillLeaves) {
  ViewWorld v;
  const Handle a = v.make("dark")->handle();
  const Handle b = v.make("dark")->handle();
  v.step(3);
  // Setting a field by kind reaches both overlays and returns how many it changed. Three frames
  // in, both are still fading in.
  ASSERT_EQ(v.world().setField("dark", "die", 1.0), 2);  // every dark present
  v.step(200);
  EXPECT_FALSE(v.world().exists(a));
  EXPECT_FALSE(v.world().exists(b));
  EXPECT_EQ(v.gs().lvl_start, 1);  // only dark_start ends the start phase
}

// The lengths fit two frames per unit of amplitude, rounded up: 4 lasts 8 frames, and 1.2 gives
// 2.4, so 3.
struct ShakeCase {
  double amt;
  int frames;
};
void PrintTo(const ShakeCase& c, std::ostream* os) { *os << "amplitude " << c.amt; }

class Shake : public testing::TestWithParam<ShakeCase> {};

TEST_P(Shake, TurnsTheSceneWithinItsAmplitudeForItsLengthThenLevelsIt) {
  ViewWorld v;
  v.gs().paused = 1;  // a pause does not stop a shake
  const Handle s = v.make("ShakeCtrl")->handle();
  setFieldNumber(v.world().get(s), "amt", GetParam().amt);
  int frames = 0;
  bool turned = false;
  while (v.world().exists(s) && frames < 100) {
    // Read before the step, because the step may change the amplitude or remove the entity; the
    // angle is held against the value it started the frame with.
    const double amt = fieldNumber(*v.world().get(s), "amt");
    v.step();
    ++frames;
    if (v.world().exists(s)) {
      EXPECT_LT(std::fabs(v.world().camera().angle), amt + 1e-9);
      turned |= v.world().camera().angle != 0;
    }
  }
  EXPECT_EQ(frames, GetParam().frames);
  // A shake of one frame is gone after its first step, so the loop has no chance to see it turn
  // the camera.
  EXPECT_TRUE(turned || GetParam().frames == 1);
  EXPECT_EQ(v.world().camera().angle, 0);
}

INSTANTIATE_TEST_SUITE_P(Amplitudes, Shake,
                         testing::Values(ShakeCase{4, 8}, ShakeCase{2, 4}, ShakeCase{5, 10}, ShakeCase{1.2, 3},
                                         ShakeCase{0.5, 1}));

TEST(Shake, CreatedAmplitudeIsTwoToFour) {
  ViewWorld v;
  // Indexed by the amplitude itself, so slots 0 and 1 stay unused.
  bool seen[5] = {};
  for (int i = 0; i < 60; ++i) {
    const double amt = fieldNumber(*v.make("ShakeCtrl"), "amt");
    // This has to stop the test on a bad value, since amt is the array index on the next line. The
    // shakes are not stepped, so amt is still as created.
    ASSERT_TRUE(amt == 2 || amt == 3 || amt == 4) << amt;
    seen[static_cast<int>(amt)] = true;
  }
  EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
}

}  // namespace
}  // namespace mv::test
