/*
 * Checks how the street's props ride and leave, how the director sends them, and what shots and
 * blasts do to them. A typical test makes a kind by name in a StreetWorld, steps it, then reads
 * the result through a handle, the world's counts or the shared state in gs(). Handles outlive
 * their entities, so they are what gets asked once a prop may have been removed. The director
 * tests load its dice and timers through named fields to force one outcome at a time, while tables
 * of cases hold the expected kinds, ranges and odds. The last test runs a whole level in
 * GameHarness instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/config.hpp"
#include "street/drops.hpp"
#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

// --- riding, depths, exits ---------------------------------------------------

struct RideCase {
  const char* kind;
  double depthAt300;  // its depth standing at y 300
  double goneX;       // where it leaves unbroken
};
void PrintTo(const RideCase& c, std::ostream* os) { *os << c.kind; }

class PropRide : public ::testing::TestWithParam<RideCase> {};

// Ten frames at 2.5 carry the prop exactly 25 to the left, and ten more while paused must add
// nothing. A prop that leaves by itself must also pay nothing: no xp, star, shards or goal points.
TEST_P(PropRide, RidesWithTheStreetStandsStillPausedAndLeavesUnpaid) {
  const RideCase c = GetParam();
  StreetWorld s;
  s.gs().bg_spd = 2.5;
  const Handle id = s.make(c.kind, 600, 300)->handle();
  s.step(10);
  ASSERT_FALSE(s.gone(id));
  EXPECT_DOUBLE_EQ(s.at(id)->x, 600 - 25);
  EXPECT_DOUBLE_EQ(s.at(id)->depth, c.depthAt300);

  s.gs().paused = 1;
  s.step(10);
  EXPECT_DOUBLE_EQ(s.at(id)->x, 600 - 25);
  s.gs().paused = 0;

  // For paper, with its exit at -40, this puts x at -36.5. The first step brings it to -39, still
  // on the street, and the second to -41.5, past the exit.
  s.at(id)->x = c.goneX + 2.5 + 1;  // one frame short of the exit
  s.step();
  ASSERT_FALSE(s.gone(id)) << "left early";
  s.step();
  EXPECT_TRUE(s.gone(id));
  EXPECT_EQ(s.gs().xp_lvl, 0);
  EXPECT_EQ(s.world().count("star"), 0);
  EXPECT_EQ(s.world().count("bottle_shard"), 0);
  EXPECT_EQ(s.gs().goal_mailbox + s.gs().goal_bottle, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryProp, PropRide,
                         ::testing::Values(RideCase{"paper", 6, -40}, RideCase{"manhole", 5, -40},
                                           RideCase{"cans", 0, -40}, RideCase{"mailbox", -300, -100},
                                           RideCase{"bin", -300, -100}, RideCase{"bottle", -288, -100}));

// The street changes while the manhole already stands there, so this covers removal by the next
// step. NoManholesOnStreetOne covers the director's side, where no new ones may be sent.
TEST(Manholes, NoneRemainsOnStreetOne) {
  StreetWorld s;
  const Handle id = s.make("manhole", 600, 300)->handle();
  s.step(5);
  ASSERT_FALSE(s.gone(id));
  s.gs().street = 1;
  s.step();
  EXPECT_TRUE(s.gone(id));
}

// --- the director ------------------------------------------------------------

struct Range {
  // Both ends are allowed values. Waits are given in seconds and turned into frames with seconds()
  // before they are compared.
  int lo, hi;
};
// One of the director's timers, with the names of the director's fields that hold its current wait
// and dice. The roll indexes `groups`, so that list needs diceHi + 1 entries: 11 for a diceHi of
// 10, 14 for the mailboxes' 13. `xs` needs one range for each prop of the largest group.
struct PropTimerCase {
  int timer;
  const char* kind;
  const char* delay;
  Range delaySeconds;
  const char* dice;
  int diceHi;
  // dice -> group size, for every dice value 0..diceHi
  std::vector<int> groups;
  std::vector<Range> xs;  // the n-th prop's x, for the largest group
  Range ys;
};
void PrintTo(const PropTimerCase& c, std::ostream* os) { *os << c.kind; }

// Low rolls send the larger groups. For cans, rolls 0 to 2 send three, 3 to 8 send two, and 9 and
// 10 send one.
const PropTimerCase kPropTimers[] = {
    {0,
     "cans",
     "cantimer",
     {18, 24},
     "cans",
     10,
     {3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1},
     {{980, 1100}, {1170, 1200}, {1250, 1300}},
     {40, 172}},
    {1,
     "manhole",
     "holetimer",
     {28, 38},
     "holes",
     10,
     {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
     {{980, 1100}, {1170, 1200}},
     {160, 600}},
    {2,
     "paper",
     "papertimer",
     {10, 15},
     "papers",
     10,
     {3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1},
     {{980, 1100}, {1170, 1200}, {1250, 1300}},
     {180, 600}},
    {3,
     "bottle",
     "bottletimer",
     {30, 60},
     "bottles",
     10,
     {3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 1},
     {{1000, 1100}, {980, 1200}, {1400, 1430}},
     {140, 580}},
    {4,
     "bin",
     "bintimer",
     {50, 80},
     "bins",
     10,
     {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
     {{980, 1100}, {1190, 1270}},
     {155, 570}},
    {5,
     "mailbox",
     "boxtimer",
     {60, 80},
     "boxes",
     13,
     {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {{980, 1100}, {1190, 1270}},
     {127, 540}},
};

class DirectorTimers : public ::testing::TestWithParam<PropTimerCase> {};

// The props it sends for every dice value, where they stand, and the new
// wait and dice it draws each time.
TEST_P(DirectorTimers, GroupsLanesAndNewWaits) {
  const PropTimerCase c = GetParam();
  StreetWorld s;
  s.gs().bg_spd = 0;  // props stand where they were placed
  Entity* d = s.make("EnviroCtrl", 32, 0);
  // The director comes with its timer already running, set to the wait kept in its field. The
  // field is in frames, like the timer.
  ASSERT_EQ(d->timerLeft(c.timer), fieldNumber(d, c.delay));
  std::set<int> waits, dice;
  for (int roll = 0; roll <= c.diceHi; ++roll) {
    // Four firings per roll sample the random positions and waits more widely: 44 firings for a
    // diceHi of 10, 56 for 13.
    for (int again = 0; again < 4; ++again) {
      // Clears the previous group, so that the count after the firing is the size of the new group
      // alone.
      s.world().each(c.kind, [](Entity& e) { e.remove(); });
      s.step();
      // Dice and timer must both be set before the step. The firing picks the group from the dice
      // already in the field and only then draws new ones, so the roll chosen here decides what is
      // sent. A timer of 1 runs out in the very next step.
      setFieldNumber(d, c.dice, roll);
      d->setTimer(c.timer, 1);
      s.step();
      std::vector<Entity*> sent = s.world().all(c.kind);
      const int n = c.groups[static_cast<std::size_t>(roll)];
      // Has to stop the test on a mismatch, because the loop below indexes `sent` up to n.
      ASSERT_EQ(static_cast<int>(sent.size()), n) << "dice " << roll;
      for (int i = 0; i < n; ++i) {
        // A bottle pair stands in the lanes of the other props' pairs.
        const bool bottlePair = std::string(c.kind) == "bottle" && n < 3;
        // The test n < 3 takes in a single bottle too, which is then held to 980 to 1100 and not
        // to the trio's 1000 to 1100. The positions are matched by index, so all() has to give the
        // props in the order they were sent.
        const Range x =
            bottlePair ? (i == 0 ? Range{980, 1100} : Range{1170, 1200}) : c.xs[static_cast<std::size_t>(i)];
        EXPECT_GE(sent[i]->x, x.lo) << c.kind << " " << i;
        EXPECT_LE(sent[i]->x, x.hi) << c.kind << " " << i;
        EXPECT_GE(sent[i]->y, c.ys.lo);
        EXPECT_LE(sent[i]->y, c.ys.hi);
      }
      const int wait = static_cast<int>(fieldNumber(d, c.delay));
      // Nothing has run off the new wait yet, since the timer was set again in the frame just
      // stepped.
      EXPECT_EQ(d->timerLeft(c.timer), wait);
      EXPECT_EQ(wait % kFrameRate, 0);
      EXPECT_GE(wait, seconds(c.delaySeconds.lo));
      EXPECT_LE(wait, seconds(c.delaySeconds.hi));
      waits.insert(wait);
      dice.insert(static_cast<int>(fieldNumber(d, c.dice)));
    }
  }
  // Waits are whole seconds, so even the narrowest range, 10 to 15 for paper, has six values to
  // draw from. Four different ones among 44 firings is a low bar that a fixed wait would still
  // miss.
  EXPECT_GT(waits.size(), 3u) << "the wait is drawn afresh";
  EXPECT_GT(dice.size(), 3u) << "the dice are drawn afresh";
  for (int v : dice) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, c.diceHi);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPropTimer, DirectorTimers, ::testing::ValuesIn(kPropTimers));

// Reads the director before any step, so each seed gives one sample of its first draws. Forty
// seeds must then show at least three different values for each collected field.
TEST(Director, FirstWaitsAndDiceAcrossSeeds) {
  std::map<std::string, std::set<int>> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    StreetWorld s(nullptr, seed);
    Entity* d = s.make("EnviroCtrl", 32, 0);
    for (const PropTimerCase& c : kPropTimers) {
      const int wait = static_cast<int>(fieldNumber(d, c.delay));
      EXPECT_GE(wait, seconds(c.delaySeconds.lo)) << c.delay;
      EXPECT_LE(wait, seconds(c.delaySeconds.hi)) << c.delay;
      EXPECT_EQ(d->timerLeft(c.timer), wait);
      seen[c.delay].insert(wait);
    }
    // Timer 6 has no row in kPropTimers because it follows other rules: it sends only under
    // conditions and uses up `surv_num`. Its first wait may reach 110 seconds, later ones only
    // 100.
    const int surv = static_cast<int>(fieldNumber(d, "surv_timer"));
    EXPECT_GE(surv, seconds(90));
    EXPECT_LE(surv, seconds(110));
    EXPECT_EQ(d->timerLeft(6), surv);
    const int num = static_cast<int>(fieldNumber(d, "surv_num"));
    EXPECT_GE(num, 7);
    EXPECT_LE(num, 10);
    seen["surv_num"].insert(num);
  }
  for (const auto& [field, values] : seen) EXPECT_GT(values.size(), 2u) << field << " is always the same";
}

TEST(Director, NoManholesOnStreetOne) {
  StreetWorld s;
  s.gs().street = 1;
  Entity* d = s.make("EnviroCtrl", 32, 0);
  for (int i = 0; i < 10; ++i) {
    // A roll of 0 sends two manholes on the default street, so finding none after ten such firings
    // is due to the street and not to the dice.
    setFieldNumber(d, "holes", 0);
    d->setTimer(1, 1);
    s.step();
  }
  EXPECT_EQ(s.world().count("manhole"), 0);
  // 28 seconds is the shortest wait for manholes, so this holds only if the last firing set the
  // timer again although it sent nothing.
  EXPECT_GE(d->timerLeft(1), seconds(28)) << "the timer still runs";
}

// `stage` and `num` go into the game state, `survNum` into the director's own field.
struct SurvivorCase {
  double stage, num;
  int survNum;
  bool sends;
};
class DirectorSurvivors : public ::testing::TestWithParam<SurvivorCase> {};

// The survivor kind is counted by the director's own `surv_num`.
TEST_P(DirectorSurvivors, OnlyFromStageThreeAndNotWithWeaponOne) {
  const SurvivorCase c = GetParam();
  StreetWorld s;
  s.gs().stage = c.stage;
  s.gs().num = c.num;
  Entity* d = s.make("EnviroCtrl", 32, 0);
  setFieldNumber(d, "surv_num", c.survNum);
  d->setTimer(6, 1);
  s.step();
  // A survivor is paid for out of `surv_num`, so a firing that is held back must leave the number
  // as it was.
  EXPECT_EQ(fieldNumber(d, "surv_num"), c.sends ? c.survNum - 1 : c.survNum);
  EXPECT_EQ(s.count("survive"), c.sends ? 1 : 0);
  // The wait is drawn again whether or not a survivor went out, so a firing that is held back only
  // puts off the next try.
  const int wait = static_cast<int>(fieldNumber(d, "surv_timer"));
  EXPECT_EQ(d->timerLeft(6), wait);
  EXPECT_GE(wait, seconds(90));
  EXPECT_LE(wait, seconds(100)) << "later waits are shorter than the first";
}

// Each row that sends nothing fails one condition alone: stage below 3, `num` at 1, or `surv_num`
// already at 0. The second row sends the last survivor, taking `surv_num` from 1 to 0.
INSTANTIATE_TEST_SUITE_P(Conditions, DirectorSurvivors,
                         ::testing::Values(SurvivorCase{3, 2, 7, true}, SurvivorCase{5, 7, 1, true},
                                           SurvivorCase{2, 2, 7, false}, SurvivorCase{3, 1, 7, false},
                                           SurvivorCase{4, 3, 0, false}));

// --- mailboxes and bins ------------------------------------------------------

struct BreakCase {
  const char* kind;
  const char* weapon;
  int hits;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.kind << " by " << c.weapon; }

class BreakableHits : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakableHits, HitsToBreakRewardAndGoal) {
  const BreakCase c = GetParam();
  StreetWorld s;
  Entity* prop = s.make(c.kind, 600, 300);
  setFieldNumber(prop, "get_item", 1);
  const Handle id = prop->handle();
  for (int i = 1; i <= c.hits; ++i) {
    ASSERT_FALSE(s.gone(id)) << "gone before hit " << i;
    ASSERT_EQ(fieldNumber(s.at(id), "die"), 0) << "broken before hit " << i;
    // Read before the hit, because the push aims 30 to the right of where the prop stands after
    // one more frame of riding. From 600 with a bg_spd of 2.5 that is 627.5.
    const double x = s.at(id)->x;
    // hit() gives back the projectile's handle, so gone here means that the prop used the
    // projectile up.
    EXPECT_TRUE(s.gone(s.hit(c.weapon, s.at(id)))) << "hit " << i << " was not taken";
    if (i < c.hits) {
      EXPECT_EQ(fieldNumber(s.at(id), "push"), 1);
      EXPECT_DOUBLE_EQ(fieldNumber(s.at(id), "pushx"), x - s.gs().bg_spd + 30);
      EXPECT_EQ(fieldNumber(s.at(id), "hit"), 1);
    }
    // After the last hit these 40 frames are also the time the broken prop has to shrink away,
    // which the check after the loop relies on.
    s.step(40);
  }
  EXPECT_TRUE(s.gone(id)) << "broken and shrunk away";
  // A break pays 5 xp and one goal point whether it took one hit or three.
  EXPECT_EQ(s.gs().xp_lvl, 5);
  EXPECT_EQ(s.gs().goal_mailbox, 1) << "bins count toward the mailbox goal too";
  EXPECT_EQ(s.world().count("star"), 0);
}

INSTANTIATE_TEST_SUITE_P(PerWeapon, BreakableHits,
                         ::testing::Values(BreakCase{"mailbox", "shotgun", 1}, BreakCase{"bin", "shotgun", 1},
                                           BreakCase{"mailbox", "642", 3}, BreakCase{"bin", "M4", 3},
                                           BreakCase{"mailbox", "M60", 3}, BreakCase{"bin", "P90", 3},
                                           BreakCase{"mailbox", "P90", 3}, BreakCase{"mailbox", "baseball", 3},
                                           BreakCase{"bin", "baseball", 3}));

// At 22 a hit, a life of 60 goes to 38, then 16, then below zero, which agrees with the three P90
// hits in the PerWeapon rows.
TEST(Breakables, P90HitsOfTwentyTwo) {
  StreetWorld s;
  Entity* box = s.make("mailbox", 600, 300);
  s.hit("P90", box);
  EXPECT_EQ(fieldNumber(box, "life"), 60 - 22);
}

struct SwellCase {
  const char* kind;
  double size;
};
class BreakableSwell : public ::testing::TestWithParam<SwellCase> {};

// A hit swells the picture's width toward the kind's target and back;
// the height stays.
TEST_P(BreakableSwell, EveryHitSwellsTheWidthToItsTarget) {
  const SwellCase c = GetParam();
  StreetWorld s;
  Entity* prop = s.make(c.kind, 600, 300);
  EXPECT_DOUBLE_EQ(fieldNumber(prop, "size"), c.size);
  // The second round shows that the first left nothing behind: the swell must start and end the
  // same way again.
  for (int round = 0; round < 2; ++round) {
    s.hit("642", prop);
    double peak = 0;
    for (int f = 0; f < 80; ++f) {
      // Sampled before each step, so the width right after the hit is included in the peak.
      peak = std::max(peak, prop->xscale);
      EXPECT_DOUBLE_EQ(prop->yscale, 1);
      s.step();
    }
    // For the mailbox the peak must lie above 1.27 and at most at 1.3, for the bin above 1.18 and
    // at most at 1.2.
    EXPECT_GT(peak, 1 + 0.9 * (c.size - 1));  // it turns back in the frame it nears the target
    EXPECT_LE(peak, c.size + 1e-9);
    EXPECT_NEAR(prop->xscale, 1, 0.011);
    EXPECT_EQ(fieldNumber(prop, "grow"), 0);
    EXPECT_DOUBLE_EQ(fieldNumber(prop, "size"), c.size) << "ready for the next hit";
    EXPECT_EQ(fieldNumber(prop, "hit"), 0) << "the tint is over";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BreakableSwell, ::testing::Values(SwellCase{"mailbox", 1.3}, SwellCase{"bin", 1.2}));

// The shotgun breaks the bin at once, and it is tested while `die` is 1 but the bin still stands.
// The bullet must be used up, while the baseball must still exist after two frames with `candmg`
// at 1, so it can still do harm elsewhere. Neither may count as a second break.
TEST(Breakables, ADyingOneStillUsesUpBulletsButLetsBaseballsBy) {
  StreetWorld s;
  Entity* bin = s.make("bin", 600, 300);
  setFieldNumber(bin, "get_item", 1);
  s.hit("shotgun", bin);
  ASSERT_EQ(fieldNumber(bin, "die"), 1);
  EXPECT_TRUE(s.gone(s.hit("642", bin)));
  const Handle ball = s.shot("baseball", bin->x, bin->y)->handle();
  s.step(2);
  EXPECT_FALSE(s.gone(ball));
  EXPECT_EQ(fieldNumber(s.at(ball), "candmg"), 1);
  EXPECT_EQ(s.gs().goal_mailbox, 1) << "broken once";
}

TEST(Breakables, AnExplosionBreaksThemAtOnce) {
  StreetWorld s;
  s.hush();
  const Handle box = s.make("mailbox", 600, 300)->handle();
  const Handle bin = s.make("bin", 640, 320)->handle();
  // The blast stands midway between the two props, 20 across and 10 down from the mailbox and as
  // far from the bin, so both are struck alike.
  s.make("explosion", 620, 310);
  s.step(2);
  // After two frames both are dying but still there to be read; the longer wait below lets them
  // shrink away.
  EXPECT_EQ(fieldNumber(s.at(box), "die"), 1);
  EXPECT_EQ(fieldNumber(s.at(bin), "die"), 1);
  s.step(60);
  EXPECT_TRUE(s.gone(box));
  EXPECT_TRUE(s.gone(bin));
  EXPECT_EQ(s.gs().goal_mailbox, 2);
  EXPECT_EQ(s.gs().xp_lvl, 10);
}

// The rocket bursts at bins and mailboxes as at heads and mines, and its
// blast breaks them.
TEST(Breakables, TheRocketStopsAtThem) {
  for (const char* kind : {"mailbox", "bin"}) {
    StreetWorld s;
    s.hush();
    const Handle prop = s.make(kind, 600, 300)->handle();
    Entity* rocket = s.make("RPG_bullet", 400, 300);
    rocket->speed = 20;
    rocket->direction = 0;
    const Handle rid = rocket->handle();
    // At 20 a frame the rocket covers the 200 to the prop in about ten frames, so 30 is a generous
    // limit. Stepping ends as soon as the rocket is gone, while its explosion can still be found
    // and its place checked.
    s.stepUntil([&] { return s.gone(rid); }, 30);
    ASSERT_TRUE(s.gone(rid)) << kind;
    EXPECT_EQ(s.world().count("explosion"), 1) << kind;
    EXPECT_LT(s.world().first("explosion")->x, 620) << kind;
    s.step(2);
    EXPECT_EQ(fieldNumber(s.at(prop), "die"), 1) << kind;
  }
}

// --- drops -------------------------------------------------------------------

// The drops' odds in twelfths, as the game's design gives them.
struct DropOdds {
  int type;
  const char* kind;
  int inTwelve;
};
// Kept apart from kDrops, so that a changed type, kind or order there fails a test and does not
// move the expectation with it. The weights 4, 3, 2, 1 and 2 add up to 12.
constexpr DropOdds kDropOdds[] = {
    {0, "health_pack", 4}, {1, "M60_pickup", 3}, {2, "RPG_pickup", 2}, {3, "airstrike", 1}, {4, "pulse", 2},
};

// The 120000 rolls are spread over 200 seeds, 600 each, so the result does not hang on one
// sequence. The tolerance keeps neighbouring weights apart: an airstrike's 1 in 12 must come out
// between about 0.073 and 0.093.
TEST(Drops, TheTableWeighsTwelve) {
  std::map<int, int> counts;
  const int n = 120000;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Rng r(seed);
    for (int i = 0; i < n / 200; ++i) ++counts[rollDropType(r)];
  }
  for (const DropOdds& o : kDropOdds) {
    const double share = counts[o.type] / static_cast<double>(n);
    EXPECT_NEAR(share, o.inTwelve / 12.0, 0.01) << o.kind;
  }
  // Looking a type up in the loop above adds it to the map even if it was never rolled. The size
  // can therefore differ only when rollDropType gave a type outside the table.
  EXPECT_EQ(counts.size(), std::size(kDropOdds)) << "only the drops' types";
  ASSERT_EQ(std::size(kDrops), std::size(kDropOdds));
  for (std::size_t i = 0; i < std::size(kDrops); ++i) {
    EXPECT_EQ(kDrops[i].type, kDropOdds[i].type);
    EXPECT_STREQ(kDrops[i].kind, kDropOdds[i].kind);
  }
}

TEST(Drops, EachTypeMakesItsPickupAndAnUnknownOneNothing) {
  StreetWorld s;
  for (const DropRow& row : kDrops) {
    Entity* e = createDrop(s.world(), 400, 300, row.type);
    ASSERT_NE(e, nullptr) << row.kind;
    EXPECT_TRUE(e->is(row.kind));
    EXPECT_EQ(e->x, 400);
  }
  // The table's types run from 0 to 4, so 7 matches no row. Callers have to expect a null pointer
  // for such a type.
  EXPECT_EQ(createDrop(s.world(), 400, 300, 7), nullptr);
}

int dropsLeft(StreetWorld& s) {
  int n = 0;
  for (const DropRow& row : kDrops) n += s.world().count(row.kind);
  return n;
}

// Over many breakables, each drops with its own chance (1 in 2 for
// mailboxes and bins, 1 in 10 for mines), the type by the drops' odds.
TEST(Drops, BreakablesRollTheirDropsOverManySeeds) {
  struct Breaker {
    const char* kind;
    double dropChance;
  };
  // Each round puts a breakable and an explosion on the same spot, steps three frames and counts
  // the pickups. 2400 rounds should give about 1200 drops for a mailbox or bin and about 240 for a
  // mine.
  for (const Breaker b : {Breaker{"mailbox", 0.5}, Breaker{"bin", 0.5}, Breaker{"mine", 0.1}}) {
    StreetWorld s;
    s.hush();
    std::map<std::string, int> made;
    int broken = 0;
    for (int i = 0; i < 2400; ++i) {
      s.make(b.kind, 500, 300);
      s.make("explosion", 500, 300);
      s.step(3);
      ++broken;
      for (const DropRow& row : kDrops) made[row.kind] += s.world().count(row.kind);
      // Whatever a round may leave has to go before the next one. A pickup left lying would be
      // counted again, and a lingering explosion could strike the next breakable.
      for (const char* left : {"explosion", "crater", "star", "xp_5", b.kind, "health_pack", "M60_pickup", "RPG_pickup",
                               "airstrike", "pulse"})
        s.world().each(left, [](Entity& e) { e.remove(); });
      s.step();
    }
    int drops = 0;
    for (const auto& [kind, n] : made) drops += n;
    EXPECT_NEAR(drops / static_cast<double>(broken), b.dropChance, 0.03) << b.kind;
    // The types by the drops' odds (a mine's fewer drops only show each type comes).
    for (const DropOdds& o : kDropOdds) {
      EXPECT_GT(made[o.kind], 0) << b.kind << " never dropped " << o.kind;
      // Among a mine's roughly 240 drops, chance alone can easily move a share by more than 0.05,
      // so the shares are compared only for mailboxes and bins.
      if (b.dropChance > 0.2) {
        EXPECT_NEAR(made[o.kind] / static_cast<double>(drops), o.inTwelve / 12.0, 0.05) << b.kind << " " << o.kind;
      }
    }
    EXPECT_EQ(dropsLeft(s), 0);
  }
}

// --- cans --------------------------------------------------------------------

struct CanCase {
  const char* hitBy;  // "bullet", "baseball" or "explosion"
  // Tells whether the projectile is gone afterwards; it is not looked at for the explosion.
  bool usedUp;
};
class CanHits : public ::testing::TestWithParam<CanCase> {};

TEST_P(CanHits, FlyOffSpinningAndShrinking) {
  const CanCase c = GetParam();
  StreetWorld s;
  s.hush();
  Entity* can = s.make("cans", 600, 300);
  const Handle id = can->handle();
  Handle by;
  if (std::string(c.hitBy) == "explosion") {
    by = s.make("explosion", 600, 300)->handle();
  } else {
    Entity* p = s.shot(c.hitBy == std::string("bullet") ? "642" : "baseball", 600, 300);
    p->speed = 30;
    p->direction = 10;
    by = p->handle();
  }
  s.step(3);
  ASSERT_FALSE(s.gone(id));
  EXPECT_EQ(fieldNumber(can, "hit"), 1);
  if (std::string(c.hitBy) == "explosion") {
    // A blast gives the can a speed within a range, so there is no exact value to compare as there
    // is after a projectile.
    EXPECT_GE(can->speed, 10);
    EXPECT_LE(can->speed, 20);
  } else {
    // The can takes over the projectile's direction and goes one faster than its 30.
    EXPECT_EQ(can->speed, 31);
    EXPECT_EQ(can->direction, 10);
    EXPECT_EQ(s.gone(by), c.usedUp);
    if (!c.usedUp) {
      EXPECT_EQ(fieldNumber(s.at(by), "candmg"), 0) << "spent, it flies on";
    }
  }
  // Paused, the can flies on and shrinks away.
  s.gs().paused = 1;
  const double x = can->x, y = can->y, a = can->angle;
  s.step();
  EXPECT_TRUE(can->x != x || can->y != y);
  EXPECT_NE(can->angle, a);
  EXPECT_LT(can->xscale, 1);
  s.stepUntil([&] { return s.gone(id); }, 120);
  EXPECT_TRUE(s.gone(id));
  EXPECT_EQ(s.gs().xp_lvl, 0);
}

INSTANTIATE_TEST_SUITE_P(By, CanHits,
                         ::testing::Values(CanCase{"bullet", false}, CanCase{"baseball", true},
                                           CanCase{"explosion", false}));

// A bullet that knocked a can away harms no mailbox after it, but still
// breaks a bottle.
TEST(Cans, ASpentBulletStillBreaksBottlesButNothingElse) {
  StreetWorld s;
  s.hush();
  // With the street still, the bullet at 460 meets the can at 500, the mailbox at 650 and the
  // bottle at 800 in that order. At 20 a frame it needs about 17 frames to reach the bottle.
  s.gs().bg_spd = 0;
  s.make("cans", 500, 300);
  const Handle box = s.make("mailbox", 650, 300)->handle();
  const Handle bottle = s.make("bottle", 800, 300)->handle();
  Entity* b = s.shot("642", 460, 300);
  b->speed = 20;
  b->direction = 0;
  const Handle bullet = b->handle();
  s.stepUntil([&] { return s.gone(bottle); }, 40);
  EXPECT_TRUE(s.gone(bottle));
  EXPECT_FALSE(s.gone(bullet)) << "the bullet flies on";
  // A full life shows that the bullet went through the mailbox without hurting it, since `candmg`
  // was already spent on the can.
  EXPECT_EQ(fieldNumber(s.at(box), "life"), 60);
  EXPECT_EQ(s.gs().goal_bottle, 1);
}

// --- bottles -----------------------------------------------------------------

struct BottleCase {
  const char* by;  // a projectile (live or spent) or an explosion
  bool spent;
  int goal;  // toward goal_bottle
};
void PrintTo(const BottleCase& c, std::ostream* os) { *os << (c.spent ? "spent " : "") << c.by; }
class BottleBreaks : public ::testing::TestWithParam<BottleCase> {};

TEST_P(BottleBreaks, ShattersForAStar) {
  const BottleCase c = GetParam();
  StreetWorld s;
  s.hush();
  const Handle bottle = s.make("bottle", 600, 300)->handle();
  // Stays empty for an explosion, so the check of by.id further down skips what applies to
  // projectiles only.
  Handle by;
  if (std::string(c.by) == "explosion") {
    s.make("explosion", 600, 300);
  } else {
    Entity* p = s.shot(c.by, 600, 300);
    if (c.spent) setFieldNumber(p, "candmg", 0);
    by = p->handle();
  }
  s.step(2);
  EXPECT_TRUE(s.gone(bottle));
  EXPECT_EQ(s.started("snd_glass"), 1);
  EXPECT_EQ(s.world().count("bottle_shard"), 12);
  EXPECT_EQ(s.world().count("star"), 1);
  EXPECT_EQ(s.gs().goal_bottle, c.goal);
  if (by.id) {
    ASSERT_FALSE(s.gone(by)) << "the projectile flies on";
    // A bottle does not spend what breaks it: `candmg` stays 1 for a live projectile and 0 for a
    // spent one.
    EXPECT_EQ(fieldNumber(s.at(by), "candmg"), c.spent ? 0 : 1);
  }
  // The shards fly on while paused and fade away.
  s.gs().paused = 1;
  Entity* shard = s.world().first("bottle_shard");
  const double x = shard->x, y = shard->y;
  s.step();
  EXPECT_TRUE(shard->x != x || shard->y != y);
  s.step(90);
  EXPECT_EQ(s.world().count("bottle_shard"), 0);
}

// The blast gives the same shards, sound and star as a shot but no goal point. Spent projectiles
// do earn one.
INSTANTIATE_TEST_SUITE_P(By, BottleBreaks,
                         ::testing::Values(BottleCase{"642", false, 1}, BottleCase{"shotgun", true, 1},
                                           BottleCase{"baseball", false, 1}, BottleCase{"baseball", true, 1},
                                           BottleCase{"explosion", false, 0}));

// Two projectiles and a blast in one frame break it once.
TEST(Bottles, BreakOnce) {
  StreetWorld s;
  s.hush();
  const Handle bottle = s.make("bottle", 600, 300)->handle();
  s.shot("642", 600, 300);
  s.shot("baseball", 600, 300);
  s.make("explosion", 600, 300);
  s.step(2);
  EXPECT_TRUE(s.gone(bottle));
  EXPECT_EQ(s.started("snd_glass"), 1);
  EXPECT_EQ(s.world().count("star"), 1);
  EXPECT_EQ(s.world().count("bottle_shard"), 12);
  // Any of the three may be the one that breaks the bottle. A blast earns no goal point and a
  // projectile earns one, so both 0 and 1 are right here.
  EXPECT_LE(s.gs().goal_bottle, 1);
}

TEST(Bottles, ABulletBreaksEveryBottleInItsPath) {
  StreetWorld s;
  s.gs().bg_spd = 0;
  for (double x : {500.0, 600.0, 700.0}) s.make("bottle", x, 300);
  // From 440 at 25 a frame, twenty frames carry the bullet to 940, well past the last bottle at
  // 700. It reaches all three only because breaking a bottle does not use it up.
  Entity* b = s.shot("M4", 440, 300);
  b->speed = 25;
  b->direction = 0;
  s.step(20);
  EXPECT_EQ(s.world().count("bottle"), 0);
  EXPECT_EQ(s.gs().goal_bottle, 3);
  EXPECT_EQ(s.world().count("star"), 3);
}

}  // namespace
}  // namespace mv::test

namespace mv::test {
namespace {

// A long run in which nothing is shot: every prop the director sends rides
// past and goes, so the street never fills up with props nobody sees.
TEST(Director, ALongRunKeepsNoPropThatHasPassed) {
  GameHarness h;
  h.start("Level_1");
  struct Exit {
    const char* kind;
    double goneX;
  };
  // The same exits as in the PropRide rows, checked here on props that the director sent itself.
  const Exit exits[] = {{"paper", -40},    {"manhole", -40}, {"cans", -40},
                        {"mailbox", -100}, {"bin", -100},    {"bottle", -100}};
  std::map<std::string, int> most;
  std::set<EntityId> seen;
  for (int f = 1; f <= seconds(6 * 60); ++f) {
    // Health is filled up before each frame, so damage taken over six minutes cannot build up and
    // cut the run short.
    h.gs().hp = h.gs().max_hp;
    h.step();
    for (const Exit& e : exits) {
      most[e.kind] = std::max(most[e.kind], h.world().count(e.kind));
      h.world().each(e.kind, [&](Entity& p) {
        // Ids are collected in a set, so a prop that stays for many frames counts once.
        seen.insert(p.id());
        EXPECT_GT(p.x, e.goneX) << e.kind << " rode past its exit";
      });
    }
  }
  for (const Exit& e : exits) {
    EXPECT_GT(most[e.kind], 0) << "no " << e.kind << " came in six minutes";
    // A group has three props at most, so six leaves room for two whole groups of a kind at the
    // same time.
    EXPECT_LE(most[e.kind], 6) << e.kind;
  }
  // Even at the longest waits in kPropTimers, the six timers fire about 62 times in 360 seconds:
  // 24 for paper, 15 for cans, 9 for manholes, 6 for bottles and 4 each for bins and mailboxes.
  EXPECT_GT(seen.size(), 60u);
}

}  // namespace
}  // namespace mv::test
