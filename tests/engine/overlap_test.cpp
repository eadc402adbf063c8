// Overlap tests from outlines, including the fast mover that must not skip.
#include <gtest/gtest.h>

#include "engine/geometry.hpp"
#include "support/engine_fixture.hpp"

namespace mv::test {
namespace {

TEST(Overlap, OutlinesFollowPositionScaleAndAngle) {
  EngineFixture f;
  Probe* a = f.probe(100, 100);
  Entity* b = f.target(125, 100);
  EXPECT_FALSE(f.world().overlaps(*a, *b));
  a->xscale = 1.6;  // half-width 16 reaches 116: still short of 115
  EXPECT_TRUE(f.world().overlaps(*a, *b));
  a->xscale = 1;
  a->angle = 45;  // the corner reaches 100 + 14.1
  b->x = 124;
  EXPECT_TRUE(f.world().overlaps(*a, *b));
  a->angle = 0;
  EXPECT_FALSE(f.world().overlaps(*a, *b));
}

TEST(Overlap, TouchHitsScaledOutlineAndNeverAScaleOfZero) {
  EngineFixture f;
  Probe* p = f.probe(200, 200);
  EXPECT_TRUE(f.world().contains(*p, 209, 209));
  EXPECT_FALSE(f.world().contains(*p, 211, 200));
  p->xscale = p->yscale = 0;
  EXPECT_FALSE(f.world().contains(*p, 200, 200));
}

TEST(Overlap, FastBulletCannotPassThroughBetweenFrames) {
  EngineFixture f;
  Probe* bullet = f.probe(100, 300);
  bullet->xscale = 0.2;  // 4 pixels wide
  bullet->yscale = 0.2;
  bullet->speed = 57;
  bullet->direction = 0;
  int hits = 0;
  bullet->contact = [&](Probe&, Entity&) { ++hits; };
  f.target(190, 300);  // 20 wide: the bullet goes from 100 to 157 to 214, never inside
  f.step(2);
  EXPECT_EQ(hits, 1);
}

TEST(Overlap, BroadPhaseFindsEveryOverlappingPairOnce) {
  EngineFixture f;
  int hits = 0;
  for (double x : {127.0, 300.0, 600.0, -5.0}) {
    Probe* p = f.probe(x, 127);
    p->contact = [&](Probe&, Entity&) { ++hits; };
    f.target(x + 15, 140);
  }
  f.step();
  EXPECT_EQ(hits, 4);
}

TEST(Geometry, DirectionIsCounterclockwiseWithYDown) {
  struct Case {
    double qx, qy, dir;
  };
  for (const Case& c : {Case{10, 0, 0}, Case{0, -10, 90}, Case{-10, 0, 180}, Case{0, 10, 270}}) {
    EXPECT_NEAR(pointDirection(0, 0, c.qx, c.qy), c.dir, 1e-9) << c.qx << "," << c.qy;
    EXPECT_NEAR(lengthdirX(10, c.dir), c.qx, 1e-9);
    EXPECT_NEAR(lengthdirY(10, c.dir), c.qy, 1e-9);
  }
}

}  // namespace
}  // namespace mv::test
