// Overlap tests from outlines, including the fast mover that must not skip.
#include <gtest/gtest.h>

#include "engine/geometry.hpp"
#include "support/engine_fixture.hpp"

namespace mv::test {
namespace {

// Checks collision at two levels: through a running world, where outlines come from position,
// scale and angle, and through the bare geometry functions, fed with corner lists. Probes and
// targets are 20 pixels wide at scale 1, so most expected values follow from half-widths of 10.
// The fast-mover tests depend on the order place, set speed, step, ask, because the answer
// concerns the move made in the latest frame.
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
  // Unturned, the probe ends at 110 while the target starts at 114, so an outline kept from the 45
  // degree pose would still report a hit.
  a->angle = 0;
  EXPECT_FALSE(f.world().overlaps(*a, *b));
}

TEST(Overlap, TouchHitsScaledOutlineAndNeverAScaleOfZero) {
  EngineFixture f;
  Probe* p = f.probe(200, 200);
  EXPECT_TRUE(f.world().contains(*p, 209, 209));
  EXPECT_FALSE(f.world().contains(*p, 211, 200));
  // A scale of 0 shrinks the outline to the very point tested next, so the miss must come from the
  // scale and not from distance.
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
  // The target spans 180 to 200. After two frames the bullet has covered 98 to 159 and then 212 to
  // 216 at rest, so only the path of the second frame can give the hit.
  f.step(2);
  EXPECT_EQ(hits, 1);
}

TEST(Overlap, BroadPhaseFindsEveryOverlappingPairOnce) {
  EngineFixture f;
  int hits = 0;
  // Centres 15 and 13 apart overlap, since both are under 20, and the groups are too far apart to
  // mix. The last probe straddles x = 0. A missed pair gives fewer than 4 hits, a pair reported
  // twice gives more.
  for (double x : {127.0, 300.0, 600.0, -5.0}) {
    Probe* p = f.probe(x, 127);
    p->contact = [&](Probe&, Entity&) { ++hits; };
    f.target(x + 15, 140);
  }
  f.step();
  EXPECT_EQ(hits, 4);
}

// Kinds in one heap: contacts run by the first entity's creation order,
// then the other's, whichever kinds meet (a kind with itself, a kind with a
// family's member) and whatever the order along x; a kind with no handler
// takes part in none.
TEST(Overlap, ContactsOfOneHeapRunInCreationOrderWhateverTheKinds) {
  EngineFixture f;
  f.target(104, 100);                    // 1
  f.probe(96, 100, "probe_2");           // 2: a member of target_family, as 1 is
  f.probe(108, 100);                     // 3: contacts the family, is not of it
  f.world().create("keeper", 100, 100);  // 4: no contacts either way
  f.target(92, 100);                     // 5
  f.probe(100, 100, "probe_2");          // 6
  f.probe(400, 100, "probe_2");          // 7: alone
  f.log.clear();
  f.step();
  std::vector<std::string> contacts;
  for (const std::string& l : f.log)
    if (l.find("contact") != std::string::npos) contacts.push_back(l);
  EXPECT_EQ(contacts, (std::vector<std::string>{"2:contact1", "2:contact5", "2:contact6", "3:contact1", "3:contact2",
                                                "3:contact5", "3:contact6", "6:contact1", "6:contact2", "6:contact5"}));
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

std::vector<Vec2> box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A 10 x 10 square at the origin moved by (dx, dy), against a box.
TEST(Geometry, SweepEntryIsTheFractionOfTheMoveAtFirstTouch) {
  struct Case {
    const char* what;
    double dx, dy;
    std::vector<Vec2> target;
    double entry;  // -1: never touches within the move
  };
  // Entry is the gap divided by the move: 60 - 10 = 50 of 100 gives 0.5. The thin wall gives 30 /
  // 100 although the square ends beyond it.
  const std::vector<Case> cases = {
      {"head on, halfway", 100, 0, box(60, 0, 70, 10), 0.5},
      {"touching edges count", 50, 0, box(60, 0, 70, 10), 1},
      {"stops short", 40, 0, box(60, 0, 70, 10), -1},
      {"passes clean through a thin wall", 100, 0, box(40, -5, 42, 15), 0.3},
      {"passes above", 100, 0, box(40, 20, 60, 30), -1},
      {"moving away", -100, 0, box(60, 0, 70, 10), -1},
      {"already touching", 30, 0, box(5, 5, 20, 20), 0},
      {"diagonal, the corner first", 100, 100, box(50, 50, 70, 70), 0.4},
      {"standing still, apart", 0, 0, box(60, 0, 70, 10), -1},
  };
  for (const Case& c : cases) {
    const double t = sweepEntry(box(0, 0, 10, 10), {c.dx, c.dy}, c.target);
    if (c.entry < 0) EXPECT_LT(t, 0) << c.what;
    else EXPECT_NEAR(t, c.entry, 1e-9) << c.what;
  }
  EXPECT_LT(sweepEntry({{0, 0}}, {100, 0}, {{50, 0}}), 0) << "two bare points touch nothing";
}

// Of two things a fast mover overlaps in one frame, the nearer was met first.
TEST(Overlap, SweepEntryTellsWhichOfTwoAFastMoverMetFirst) {
  EngineFixture f;
  Probe* bullet = f.probe(100, 300);
  bullet->xscale = bullet->yscale = 0.2;
  bullet->speed = 120;
  bullet->direction = 0;
  Entity* nearer = f.target(150, 300);
  Entity* farther = f.target(200, 300);
  f.step();
  // The bullet's front starts at 102 and moves 120, so it meets the edges at 140 and 190 after
  // about 0.32 and 0.73 of the move.
  const double a = f.world().sweepEntry(*bullet, *nearer), b = f.world().sweepEntry(*bullet, *farther);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, b);
  EXPECT_LE(b, 1);
  bullet->speed = 0;
  f.step();
  EXPECT_LT(f.world().sweepEntry(*bullet, *nearer), 0) << "left behind";
}

}  // namespace
}  // namespace mv::test
