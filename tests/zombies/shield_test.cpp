// The riot shield of zombies 3 and 4: when it is carried, what breaks it,
// what it throws, how it guards its zombie and bites the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

constexpr double kHeadX = 600, kHeadY = 300;

// A zombie of `head` made at `stage`, one frame on (its body arms the
// shield for the next frame).
struct Bearer {
  Handle head, body, shield;
};
Bearer bearer(StreetWorld& s, const char* head, int stage, double x = kHeadX, double y = kHeadY) {
  s.gs().stage = stage;
  Bearer b;
  Entity* h = s.make(head, x, y);
  b.head = h->handle();
  b.body = fieldHandle(h, "body_id");
  s.step(2);
  s.world().each("shield", [&](Entity& sh) {
    if (fieldHandle(&sh, "zombie_id") == b.body) b.shield = sh.handle();
  });
  if (b.shield) {
    EXPECT_EQ(fieldHandle(s.at(b.body), "shield_id"), b.shield);
  }
  return b;
}

struct StageCase {
  const char* head;
  int stage;
  bool shield;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.head << " at stage " << c.stage; }

class ShieldStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(ShieldStages, CarriedByVariantsThreeAndFourFromTheirStages) {
  const StageCase c = GetParam();
  StreetWorld s;
  const Bearer b = bearer(s, c.head, c.stage);
  ASSERT_EQ(s.count("shield"), c.shield ? 1 : 0);
  if (!c.shield) return;
  Entity* sh = s.at(b.shield);
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(fieldHandle(sh, "zombie_id"), b.body);
  EXPECT_EQ(fieldHandle(sh, "head_id"), b.head);
  EXPECT_EQ(fieldNumber(sh, "life"), 220);
  s.step();
  const Entity* body = s.at(b.body);
  EXPECT_DOUBLE_EQ(sh->x, body->x - 70);
  EXPECT_DOUBLE_EQ(sh->y, body->y - 10);
  EXPECT_DOUBLE_EQ(sh->depth, s.at(b.head)->depth - 2) << "in front of its zombie";
}

INSTANTIATE_TEST_SUITE_P(ByVariant, ShieldStages,
                         ::testing::Values(StageCase{"zombie_head_3", 1, false}, StageCase{"zombie_head_3", 2, true},
                                           StageCase{"zombie_head_3", 5, true}, StageCase{"zombie_head_4", 3, false},
                                           StageCase{"zombie_head_4", 4, true}, StageCase{"zombie_head", 5, false},
                                           StageCase{"zombie_head_2", 5, false}, StageCase{"zombie_head_5", 5, false}));

// Per weapon: what one hit takes and how far it knocks the zombie back,
// and how many hits break the shield.
struct WeaponCase {
  const char* weapon;
  double lossLo, lossHi;  // one hit's loss
  double push;
  int sparks;
  int hitsLo, hitsHi;  // hits that break it
};
void PrintTo(const WeaponCase& c, std::ostream* os) { *os << c.weapon; }

class ShieldWeapons : public ::testing::TestWithParam<WeaponCase> {};

TEST_P(ShieldWeapons, OneHitTakesItsLossAndKnocksTheZombieBack) {
  const WeaponCase c = GetParam();
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  Entity* sh = s.at(b.shield);
  s.hush();
  const Handle p = s.shot(c.weapon, sh->x, sh->y)->handle();
  s.step();  // the contact: the head has walked and stands where it was pushed from
  EXPECT_TRUE(s.gone(p));
  const double loss = 220 - fieldNumber(sh, "life");
  if (c.lossLo == c.lossHi) {
    EXPECT_NEAR(loss, c.lossLo, 1e-9);
  } else {
    EXPECT_GE(loss, c.lossLo);
    EXPECT_LE(loss, c.lossHi);
    EXPECT_EQ(loss, std::round(loss)) << "a whole number";
  }
  const Entity* head = s.at(b.head);
  EXPECT_EQ(fieldNumber(head, "push"), 1);
  EXPECT_DOUBLE_EQ(fieldNumber(head, "pushx"), head->x + c.push);
  EXPECT_EQ(fieldNumber(head, "life"), 370) << "the zombie behind is unharmed";
  EXPECT_EQ(fieldNumber(sh, "hit"), 1);
  EXPECT_EQ(fieldNumber(sh, "grow"), 1);
  EXPECT_EQ(s.count("spark"), c.sparks);
  EXPECT_EQ(s.started("snd_shield"), 1);
}

TEST_P(ShieldWeapons, BreaksAfterItsHitsAndCountsOnce) {
  const WeaponCase c = GetParam();
  // Random losses: several seeds, each within the range.
  for (std::uint64_t seed = 1; seed <= (c.hitsLo == c.hitsHi ? 1u : 8u); ++seed) {
    StreetWorld s;
    s.world().rng().reseed(seed);
    const Bearer b = bearer(s, "zombie_head_3", 2);
    int hits = 0;
    while (s.at(b.shield) && fieldNumber(s.at(b.shield), "die") == 0 && hits < 40) {
      s.hit(c.weapon, s.at(b.shield));
      ++hits;
    }
    EXPECT_GE(hits, c.hitsLo) << "seed " << seed;
    EXPECT_LE(hits, c.hitsHi) << "seed " << seed;
    EXPECT_EQ(s.gs().shield, 1);
    EXPECT_EQ(s.count("shield_part"), 7);
    ASSERT_FALSE(s.gone(b.head));
    EXPECT_EQ(fieldNumber(s.at(b.head), "life"), 370) << "the zombie walks on unharmed";
  }
}

INSTANTIATE_TEST_SUITE_P(PerWeapon, ShieldWeapons,
                         ::testing::Values(WeaponCase{"642", 20, 20, 90, 5, 11, 11},
                                           WeaponCase{"shotgun", 220.0 / 3, 220.0 / 3, 130, 5, 3, 3},
                                           WeaponCase{"M4", 10, 15, 20, 5, 15, 22},
                                           WeaponCase{"M60", 10, 15, 25, 5, 15, 22},
                                           WeaponCase{"P90", 20, 20, 30, 5, 11, 11},
                                           WeaponCase{"baseball", 20, 20, 22, 0, 11, 11}));

TEST(ShieldBreak, ThreeShotgunThirdsBreakItWithinTheTolerance) {
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_4", 4);
  for (int i = 0; i < 3; ++i) s.hit("shotgun", s.at(b.shield));
  EXPECT_NEAR(fieldNumber(s.at(b.shield), "life"), 0, 1e-9);
  EXPECT_EQ(fieldNumber(s.at(b.shield), "die"), 1);
  EXPECT_EQ(s.gs().shield, 1);
}

TEST(ShieldBreak, OneExplosionBreaksIt) {
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  Entity* sh = s.at(b.shield);
  s.make("explosion", sh->x - 60, sh->y);  // reaches the shield, not the zombie
  s.step(3);
  EXPECT_EQ(s.gs().shield, 1);
  EXPECT_EQ(s.count("shield_part"), 7);
  EXPECT_EQ(fieldNumber(s.at(b.head), "die"), 0);
}

// The shield goal counts only once its first card has been shown.
TEST(ShieldBreak, CountsTowardTheGoalOnlyWhileItCan) {
  for (int can : {0, 1}) {
    StreetWorld s;
    s.gs().can_shield = can;
    s.gs().shield = 41;
    const Bearer b = bearer(s, "zombie_head_3", 2);
    setFieldNumber(s.at(b.shield), "life", 0);
    s.step();
    EXPECT_EQ(s.gs().shield, 42) << "can_shield " << can;
    EXPECT_EQ(s.gs().goal_shield, can) << "can_shield " << can;
    s.step(60);
    EXPECT_EQ(s.gs().shield, 42) << "a shrinking shield is counted once";
  }
}

TEST(ShieldBreak, GoesWithItsZombieUncounted) {
  StreetWorld s;
  s.gs().can_shield = 1;
  const Bearer a = bearer(s, "zombie_head_3", 2, 600, 200);
  const Bearer b = bearer(s, "zombie_head_3", 2, 600, 450);
  // Same frame: the head dies and the shield's life runs out (as one
  // explosion over both would do).
  setFieldNumber(s.at(a.head), "life", 0);
  setFieldNumber(s.at(a.shield), "life", 0);
  // The body is gone at once.
  s.at(b.body)->remove();
  s.step();
  EXPECT_EQ(fieldNumber(s.at(a.shield), "die"), 1);
  EXPECT_EQ(fieldNumber(s.at(b.shield), "die"), 1);
  s.stepUntil([&] { return s.gone(a.shield) && s.gone(b.shield); }, 30);
  EXPECT_EQ(s.gs().shield, 0);
  EXPECT_EQ(s.gs().goal_shield, 0);
  EXPECT_EQ(s.count("shield_part"), 0);
}

TEST(ShieldEffects, SparksFlyBackAndFallAndFade) {
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  const Entity* sh = s.at(b.shield);
  s.shot("642", sh->x, sh->y);
  s.step();
  ASSERT_EQ(s.count("spark"), 5);
  s.world().each("spark", [&](Entity& e) {
    const double d = e.direction;
    EXPECT_TRUE((d >= 115 && d <= 180) || (d >= 190 && d <= 250)) << d;
    EXPECT_GE(e.speed, 11);
    EXPECT_LE(e.speed, 16);
    EXPECT_EQ(e.gravity, 0.2);
    EXPECT_LT(e.depth, sh->depth) << "in front of the shield";
  });
  const double x0 = sh->x;
  s.step(5);
  s.world().each("spark", [&](Entity& e) {
    EXPECT_LT(e.alpha, 1);
    EXPECT_LT(e.x, x0) << "thrown back toward the shooter";
  });
  EXPECT_GT(s.stepUntil([&] { return s.count("spark") == 0; }, 240), 0);
}

TEST(ShieldEffects, PartsLeaveOnAnySide) {
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  setFieldNumber(s.at(b.shield), "life", 0);
  s.step();
  ASSERT_EQ(s.count("shield_part"), 7);
  s.step();
  s.world().each("shield_part", [&](Entity& e) {
    EXPECT_GE(e.speed, 10);
    EXPECT_LE(e.speed, 12);
    EXPECT_GE(e.xscale, 0.8);
    EXPECT_LE(e.xscale, 1.2);
  });
  // Fading lasts far longer than the flight: they are gone once off screen.
  s.stepUntil([&] { return s.count("shield_part") == 0; }, 100);
}

TEST(ShieldBite, BitesTenEveryTenFramesAndNeverWhilePaused) {
  StreetWorld s;
  s.make("player_main", 100, 300);
  s.gs().hp = s.gs().max_hp = 200;
  const Bearer b = bearer(s, "zombie_head_3", 2, 170, 262);
  ASSERT_NE(s.at(b.shield), nullptr);
  // Kept where its shield touches the player and its body does not.
  auto pin = [&] {
    s.at(b.head)->x = 170;
    s.step();
  };
  std::vector<int> bites;
  for (int f = 0; f < 40; ++f) {
    const double before = s.gs().hp;
    pin();
    if (s.gs().hp < before) {
      EXPECT_DOUBLE_EQ(before - s.gs().hp, 10) << "a flat 10, not a share of max_hp";
      bites.push_back(f);
      EXPECT_EQ(fieldNumber(s.world().first("player"), "hit"), 1);
      EXPECT_DOUBLE_EQ(fieldNumber(s.at(b.head), "pushx"), s.at(b.head)->x + 100);
    }
  }
  ASSERT_GE(bites.size(), 3u);
  for (std::size_t i = 1; i < bites.size(); ++i) EXPECT_EQ(bites[i] - bites[i - 1], 10);

  s.gs().paused = 1;
  const double hp = s.gs().hp;
  for (int f = 0; f < 30; ++f) pin();
  EXPECT_EQ(s.gs().hp, hp) << "a paused game never hurts the player";
  s.gs().paused = 0;
  pin();
  EXPECT_EQ(s.gs().hp, hp - 10);
}

// Shots fired from the left at a walking shield bearer, at a height
// relative to its head.
struct GuardCase {
  const char* what;
  double dy;     // from the head's y
  double speed;  // the bullet's, per frame
  bool shield;   // the shield takes it, else the zombie
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

class ShieldGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(ShieldGuard, TakesLevelShotsAtTheBodyAndLetsHigherOnesReachTheHead) {
  const GuardCase c = GetParam();
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  const Entity* sh = s.at(b.shield);
  // Far enough left that it touches nothing where it starts.
  Entity* bullet = s.shot("642", sh->x - 80, s.at(b.head)->y + c.dy);
  bullet->direction = 0;
  bullet->speed = c.speed;
  const Handle p = bullet->handle();
  s.stepUntil([&] { return s.gone(p); }, 30);
  const bool shieldHit = fieldNumber(s.at(b.shield), "life") < 220;
  const bool zombieHit = fieldNumber(s.at(b.head), "life") < 370;
  EXPECT_EQ(shieldHit, c.shield);
  EXPECT_EQ(zombieHit, !c.shield);
}

INSTANTIATE_TEST_SUITE_P(ByHeight, ShieldGuard,
                         ::testing::Values(GuardCase{"at the head's middle", 0, 52, false},
                                           GuardCase{"at the top of the head", -15, 52, false},
                                           GuardCase{"at the chest", 45, 52, true},
                                           GuardCase{"at the belly", 80, 52, true},
                                           GuardCase{"at the shield's top edge", 20, 52, true},
                                           // Its one-frame path crosses the shield and the body:
                                           // the shield, met first, takes it.
                                           GuardCase{"at the chest, crossing both in one frame", 45, 160, true},
                                           GuardCase{"at the head, crossing past the shield's top", -5, 160, false}));

TEST(ShieldGuard, StopsTheRocket) {
  StreetWorld s;
  const Bearer b = bearer(s, "zombie_head_3", 2);
  const Entity* sh = s.at(b.shield);
  const Handle r = s.make("RPG_bullet", sh->x - 20, sh->y + 40)->handle();  // clear of the zombie
  s.step();
  EXPECT_TRUE(s.gone(r));
  EXPECT_EQ(s.count("explosion"), 1);
}

}  // namespace
}  // namespace mv::test
