#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/config.hpp"
#include "street/blast.hpp"
#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

struct MineHitsCase {
  const char* weapon;
  int lifemax;
  int hits;
};
void PrintTo(const MineHitsCase& c, std::ostream* os) { *os << c.weapon << " on a " << c.lifemax << "-life mine"; }

class MineHits : public ::testing::TestWithParam<MineHitsCase> {};

TEST_P(MineHits, HitsToDestroy) {
  const MineHitsCase c = GetParam();
  StreetWorld s;
  Entity* mine = s.make("mine", 600, 300);
  setFieldNumber(mine, "lifemax", c.lifemax);
  setFieldNumber(mine, "life", c.lifemax);
  setFieldNumber(mine, "get_item", 5);
  const Handle id = mine->handle();
  s.hush();
  for (int i = 1; i <= c.hits; ++i) {
    ASSERT_FALSE(s.gone(id)) << "destroyed before hit " << i;
    EXPECT_TRUE(s.gone(s.hit(c.weapon, s.at(id)))) << "hit " << i << " was not taken";
    s.step(30);
  }
  EXPECT_TRUE(s.gone(id));
  EXPECT_EQ(s.started("snd_shield"), c.hits);
  EXPECT_EQ(s.world().count("explosion"), 1);
  EXPECT_EQ(s.started("snd_newstar"), 1);
  EXPECT_EQ(s.gs().xp_lvl, 5);
  EXPECT_EQ(s.gs().exp_chain, 1);
}

INSTANTIATE_TEST_SUITE_P(PerWeapon, MineHits,
                         ::testing::Values(MineHitsCase{"shotgun", 40, 1}, MineHitsCase{"shotgun", 60, 1},
                                           MineHitsCase{"642", 40, 2}, MineHitsCase{"642", 60, 3},
                                           MineHitsCase{"M4", 40, 4}, MineHitsCase{"M4", 60, 6},
                                           MineHitsCase{"M60", 40, 4}, MineHitsCase{"M60", 60, 5},
                                           MineHitsCase{"P90", 40, 4}, MineHitsCase{"P90", 60, 6},
                                           MineHitsCase{"baseball", 40, 3}, MineHitsCase{"baseball", 60, 4}));

TEST(Mines, DriftWithTheStreetAndStandStillWhilePaused) {
  StreetWorld s;
  const Handle id = s.make("mine", 600, 300)->handle();
  s.step(10);
  EXPECT_DOUBLE_EQ(s.at(id)->x, 600 - 15);
  s.hit("642", s.at(id));
  Entity* mine = s.at(id);
  ASSERT_NE(mine, nullptr) << "one revolver hit does not destroy a mine";
  EXPECT_EQ(fieldNumber(mine, "push"), 1);
  EXPECT_GT(mine->x, 585);
  s.gs().paused = 1;
  const double x = mine->x;
  s.step(10);
  ASSERT_FALSE(s.gone(id));
  EXPECT_DOUBLE_EQ(s.at(id)->x, x);
}

// A mine left of the screen pushed right is knocked back as far as one on
// it: the knock-back's end does not depend on the sign of x.
TEST(Mines, KnockBackGoesTheSameWayLeftOfTheScreen) {
  StreetWorld s;
  s.hush();
  double travelled[2];
  // Left of the screen but short of x -100, where a passed mine goes.
  const double starts[2] = {-90, 150};
  for (int i = 0; i < 2; ++i) {
    Entity* mine = s.make("mine", starts[i], 300);
    setFieldNumber(mine, "push", 1);
    setFieldNumber(mine, "pushx", starts[i] + 20);
    const Handle id = mine->handle();  // the mine may go: look it up each frame
    int frames = 0;
    while (!s.gone(id) && fieldNumber(s.at(id), "push") == 1 && frames < 200) {
      s.step();
      ++frames;
    }
    ASSERT_FALSE(s.gone(id)) << starts[i];
    EXPECT_GT(frames, 10) << starts[i];
    travelled[i] = s.at(id)->x - starts[i];
    s.at(id)->remove();
    s.step();
  }
  EXPECT_GT(travelled[0], 18);
  EXPECT_GT(travelled[1], 18);
}

TEST(Mines, ChainOneAfterAnotherEachPayingAndCounting) {
  StreetWorld s;
  Entity* first = s.make("mine", 400, 300);
  s.make("mine", 480, 300);
  s.make("mine", 560, 300);
  s.make("mine", 900, 300);  // out of reach
  s.hush();
  s.hit("shotgun", first);
  s.step(120);
  EXPECT_EQ(s.world().count("mine"), 1);
  EXPECT_EQ(s.gs().exp_chain, 3);
  EXPECT_EQ(s.started("snd_newstar"), 3);
  EXPECT_EQ(s.gs().xp_lvl, 15);
  EXPECT_EQ(s.started("snd_explosion"), 3);
}

TEST(Mines, OneThatTouchesThePlayerExplodesAndPaysNothing) {
  StreetWorld s;
  s.make("player_main", 170, 340);
  s.gs().max_hp = 100;
  s.gs().hp = 100;
  const Handle mine = s.make("mine", 190, 330)->handle();
  s.hush();
  s.step(60);
  EXPECT_TRUE(s.gone(mine));
  EXPECT_EQ(s.started("snd_explosion"), 1);
  EXPECT_EQ(s.started("snd_newstar"), 0);
  EXPECT_EQ(s.gs().xp_lvl, 0);
  EXPECT_EQ(s.gs().exp_chain, 0);
  EXPECT_GE(s.gs().hp, 50) << "the explosion hurts once";
  EXPECT_LE(s.gs().hp, 70);
}

// A player who never shoots a mine lets every one pass or walk into him.
// Those let pass leave once well off the left edge, so the director's limit
// of ten never fills up with mines nobody sees.
TEST(Mines, ARunThatShootsNoMineStillMeetsNewMinesAfterFiveMinutes) {
  GameHarness h;
  h.start("Level_1");
  std::set<EntityId> seen;
  int newLate = 0;
  double leftmost = 0;
  const int fiveMinutes = seconds(5 * 60), oneMore = seconds(60);
  for (int f = 1; f <= fiveMinutes + oneMore; ++f) {
    h.gs().hp = h.gs().max_hp;  // the player outlives the zombies; no finger touches the play field
    h.step();
    h.world().each("mine", [&](Entity& m) {
      leftmost = std::min(leftmost, m.x);
      if (seen.insert(m.handle().id).second && f > fiveMinutes) ++newLate;
    });
  }
  EXPECT_GT(newLate, 0) << "no mine came in the sixth minute; " << seen.size() << " came in all";
  EXPECT_GT(leftmost, -100) << "a mine rode past x -100";
}

// Removed with no reward and no explosion.
TEST(Mines, OneLetPassGoesQuietlyAtXMinus100) {
  StreetWorld s;
  const Handle id = s.make("mine", -90, 300)->handle();
  s.hush();
  s.step(6);
  ASSERT_FALSE(s.gone(id));
  EXPECT_DOUBLE_EQ(s.at(id)->x, -99);
  s.step();
  EXPECT_TRUE(s.gone(id));
  s.step(30);
  EXPECT_EQ(s.world().count("explosion"), 0);
  EXPECT_EQ(s.started("snd_"), 0);
  EXPECT_EQ(s.gs().xp_lvl, 0);
  EXPECT_EQ(s.gs().stars_lvl, 0);
  EXPECT_EQ(s.world().count("star"), 0);
}

TEST(Explosions, HurtThePlayerOnceDuringTheSwellAndKillForTheirWholeLife) {
  StreetWorld s;
  s.make("player_main", 170, 340);
  s.gs().max_hp = 100;
  s.gs().hp = 100;
  Entity* boom = s.make("explosion", 180, 340);
  const double dmg = fieldNumber(boom, "dmg");
  EXPECT_GE(dmg, 30);
  EXPECT_LE(dmg, 50);
  s.step(10);
  EXPECT_DOUBLE_EQ(s.gs().hp, 100 - dmg);

  // A second one, swollen and settled away from the player, then moved on
  // to him, hurts no more; it still kills a zombie that walks into it.
  s.gs().hp = 100;
  const Handle lateId = s.make("explosion", 700, 300)->handle();
  int frames = 0;
  // A gone explosion reads as NaN: the wait ends and the next check fails.
  while (fieldNumber(s.at(lateId), "fade") == 0 && frames < 200) {
    s.step();
    ++frames;
  }
  ASSERT_FALSE(s.gone(lateId));
  Entity* late = s.at(lateId);
  ASSERT_EQ(fieldNumber(late, "candmg"), 0);
  EXPECT_EQ(s.world().count("crater"), 2) << "each laid its crater as it settled";
  late->x = 180;
  late->y = 340;
  s.step(2);
  EXPECT_DOUBLE_EQ(s.gs().hp, 100);
  late = s.at(lateId);
  ASSERT_NE(late, nullptr);
  late->x = 600;
  late->y = 300;
  const Handle head = s.make("zombie_head", 640, 280)->handle();
  s.step(2);
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 1);
  s.step(200);
  EXPECT_TRUE(s.gone(lateId)) << "faded away";
}

TEST(Explosions, AnRpgRocketOnAMineLeavesAnExplosion) {
  StreetWorld s;
  Entity* mine = s.make("mine", 600, 300);
  const Handle rocket = s.make("RPG_bullet", mine->x, mine->y)->handle();
  s.step(3);
  EXPECT_TRUE(s.gone(rocket));
  EXPECT_GE(s.world().count("explosion"), 1);
}

TEST(Explosions, DamageBoundsRoundToTheNearestWholeNumber) {
  struct Case {
    double maxHp;
    int lo, hi;
  };
  // Health past the int range (years of daily cards) stops at the largest.
  constexpr int kTop = std::numeric_limits<int>::max();
  for (const Case c : {Case{100, 30, 50}, Case{105, 32, 53}, Case{101, 30, 51}, Case{110, 33, 55}, Case{104, 31, 52},
                       Case{8e9, kTop, kTop}, Case{1e300, kTop, kTop}}) {
    EXPECT_EQ(explosionDamageLow(c.maxHp), c.lo) << c.maxHp;
    EXPECT_EQ(explosionDamageHigh(c.maxHp), c.hi) << c.maxHp;
  }
}

TEST(Craters, MoveWhilePausedWhenMinesAndExplosionsStandStill) {
  StreetWorld s;
  Entity* crater = s.make("crater", 500, 300);
  Entity* boom = s.make("explosion", 300, 300);
  Entity* mine = s.make("mine", 800, 300);
  s.gs().paused = 1;
  s.step(10);
  EXPECT_DOUBLE_EQ(crater->x, 500 - 15);
  EXPECT_DOUBLE_EQ(boom->x, 300);
  EXPECT_DOUBLE_EQ(mine->x, 800);
  s.step(60);
  EXPECT_NEAR(crater->alpha, 0.8, 0.01);
  EXPECT_NEAR(crater->xscale, 1, 0.02);
  EXPECT_DOUBLE_EQ(crater->yscale, crater->xscale);
  const Handle id = crater->handle();
  s.step(400);
  EXPECT_TRUE(s.gone(id)) << "gone past x -50";
}

}  // namespace
}  // namespace mv::test
