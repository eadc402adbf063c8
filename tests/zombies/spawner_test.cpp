#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zombies/street_world.hpp"
#include "zombies/waves.hpp"

namespace mv::test {
namespace {

struct Director : StreetWorld {
  // A plain pointer, so a test that removes the controller must store the new one here before it
  // touches the timers again.
  Entity* ctrl = make("EnemiesCtrl", 0, 0);

  // Sets the wave's die and lets its timer run out in the next frame;
  // returns what the wave created, in order.
  std::vector<Entity*> wave(int timer, const char* die, int value) {
    // The die has to be written before the timer fires, because the wave rolls a new one as it
    // runs.
    setFieldNumber(ctrl, die, value);
    ctrl->setTimer(timer, 1);
    // By id: an entity freed in this frame may leave its address to a new one.
    std::set<EntityId> old;
    for (const Entity* e : world().everything()) old.insert(e->handle().id);
    step();
    std::vector<Entity*> made;
    for (Entity* e : world().everything())
      if (!old.count(e->handle().id) && (e->is("zombie") || e->is("mine"))) made.push_back(e);
    return made;
  }
};

struct WaveCase {
  int stage;
  int timer;
  // Names a field of the controller and has to be the one that belongs to the timer, such as more1
  // for timer 0 or more5 for timer 5.
  const char* die;
  int value;
  double num;  // the carried weapon
  // Compared with what was made, so it is only a label in rows with count 0.
  const char* kind;
  int count;
};
void PrintTo(const WaveCase& c, std::ostream* os) {
  *os << "timer " << c.timer << " at stage " << c.stage << ", " << c.die << " " << c.value << ", num " << c.num;
}

class Waves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waves, GroupByStageAndDie) {
  const WaveCase c = GetParam();
  Director d;
  d.gs().stage = c.stage;
  d.gs().num = c.num;
  const auto made = d.wave(c.timer, c.die, c.value);
  ASSERT_EQ(static_cast<int>(made.size()), c.count);
  for (Entity* e : made) EXPECT_STREQ(e->kind().name.c_str(), c.kind);
}

// Many rows sit on either side of a threshold. At stage 1 with num 1, more5 at 16 brings one
// zombie, 17 brings two and 20 one again.
INSTANTIATE_TEST_SUITE_P(
    GatesAndGroups, Waves,
    ::testing::Values(
        // Stage 0: variants 1 and 2 and the first mine wave only.
        WaveCase{0, 0, "more1", 0, 1, "zombie_head_2", 2}, WaveCase{0, 0, "more1", 8, 1, "zombie_head_2", 1},
        WaveCase{0, 1, "more2", 7, 1, "zombie_head", 2}, WaveCase{0, 2, "more3", 8, 1, "zombie_head_3", 0},
        WaveCase{0, 3, "more4", 9, 1, "zombie_head_4", 0}, WaveCase{0, 5, "more5", 0, 2, "zombie_head_5", 0},
        WaveCase{0, 4, "moremine", 0, 1, "mine", 5}, WaveCase{0, 6, "moremine2", 0, 1, "mine", 0},
        // Variants 3 and 5 at stage 1, the second mine wave at 2, variant 4 at 3.
        WaveCase{1, 2, "more3", 8, 1, "zombie_head_3", 2}, WaveCase{1, 2, "more3", 7, 1, "zombie_head_3", 1},
        WaveCase{1, 6, "moremine2", 0, 1, "mine", 0}, WaveCase{2, 6, "moremine2", 0, 1, "mine", 4},
        WaveCase{2, 3, "more4", 9, 1, "zombie_head_4", 0}, WaveCase{3, 3, "more4", 9, 1, "zombie_head_4", 2},
        WaveCase{3, 3, "more4", 8, 1, "zombie_head_4", 1}, WaveCase{2, 4, "moremine", 1, 1, "mine", 3},
        WaveCase{2, 4, "moremine", 9, 1, "mine", 2}, WaveCase{2, 6, "moremine2", 10, 1, "mine", 1},
        // Variant 5 with the revolver, and with any other weapon.
        WaveCase{1, 5, "more5", 0, 1, "zombie_head_5", 1}, WaveCase{1, 5, "more5", 16, 1, "zombie_head_5", 1},
        WaveCase{1, 5, "more5", 17, 1, "zombie_head_5", 2}, WaveCase{1, 5, "more5", 20, 1, "zombie_head_5", 1},
        WaveCase{1, 5, "more5", 0, 2, "zombie_head_5", 2}, WaveCase{1, 5, "more5", 19, 4, "zombie_head_5", 3},
        WaveCase{1, 5, "more5", 20, 6, "zombie_head_5", 1}));

TEST(Waves, MembersArriveInTheirWindows) {
  Director d;
  d.gs().num = 2;  // three at this die with the shotgun
  d.gs().stage = 1;
  const auto group = d.wave(5, "more5", 18);
  ASSERT_EQ(group.size(), 3u);
  // The windows do not overlap, so the members arrive spread out. Comparing by index relies on the
  // order of creation.
  const double lo[] = {990, 1270, 1370}, hi[] = {1100, 1300, 1400};
  for (int i = 0; i < 3; ++i) {
    // One frame of walking since they came.
    EXPECT_GE(group[i]->x, lo[i] - 5);
    EXPECT_LE(group[i]->x, hi[i]);
    EXPECT_GE(group[i]->y, 106 - 5);
    EXPECT_LE(group[i]->y, 480 + 5);
  }
  const auto mines = d.wave(4, "moremine", 0);
  ASSERT_EQ(mines.size(), 5u);
  const double mlo[] = {990, 1190, 1320, 1420, 1540}, mhi[] = {1100, 1250, 1390, 1500, 1560};
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(mines[i]->x, mlo[i] - 2);
    EXPECT_LE(mines[i]->x, mhi[i]);
  }
}

TEST(Waves, AWaveRollsItsNextPeriodAndDieWhateverItSent) {
  Director d;
  for (int round = 0; round < 20; ++round) {
    d.wave(3, "more4", 9);  // gated at stage 0
    // Read in the frame of the roll, so it still equals the period kept in zombie4.
    const int left = d.ctrl->timerLeft(3);
    EXPECT_GE(left, 30 * 60);
    EXPECT_LE(left, 35 * 60);
    EXPECT_EQ(fieldNumber(d.ctrl, "zombie4"), left);
    EXPECT_GE(fieldNumber(d.ctrl, "more4"), 0);
    EXPECT_LE(fieldNumber(d.ctrl, "more4"), 10);
  }
}

// Every row of the wave table, once its stage is reached: it sends its own
// kind, and what a zombie row sends is of the zombie family and a mine row
// sends none, whatever the kind is called.
TEST(Waves, EveryRowSendsItsKindAsTheZombieOrMineItSays) {
  for (const WaveRow& w : kWaves) {
    SCOPED_TRACE(w.kind);
    Director d;
    d.gs().stage = w.gate;
    const std::vector<Entity*> made = d.wave(w.timer, w.dieField, w.bands[0].lo);
    ASSERT_EQ(made.size(), static_cast<std::size_t>(w.bands[0].count));
    for (const Entity* e : made) {
      EXPECT_TRUE(e->is(w.kind));
      EXPECT_EQ(e->is("zombie"), w.sends == Sends::Zombies);
    }
  }
}

TEST(Limits, NoZombieWaveAtFiveAndAWholeOneJustBelow) {
  Director d;
  for (int i = 0; i < 4; ++i) d.make("zombie_head", 900, 150 + 80 * i);
  // The limit is tested before the wave and not again for its members, so four alive plus a pair
  // makes six.
  EXPECT_EQ(d.wave(0, "more1", 0).size(), 2u) << "four alive: the whole pair comes";
  EXPECT_EQ(d.world().count("zombie"), 6);
  EXPECT_EQ(d.wave(0, "more1", 0).size(), 0u);
  d.world().first("zombie")->remove();
  d.world().first("zombie")->remove();
  d.step();
  EXPECT_EQ(d.world().count("zombie"), 4);
  d.make("zombie_head", 900, 150);
  EXPECT_EQ(d.wave(1, "more2", 9).size(), 0u) << "five alive";
}

TEST(Limits, NoMinesOnceTenExistEvenPastThePlayer) {
  Director d;
  // Past the player but not yet gone off the left edge (x -100).
  for (int i = 0; i < 9; ++i) d.make("mine", 60 - 15 * i, 300);
  // The nine stand from x 60 down to -60 and still count. Nine is below ten, so a full wave of
  // three makes twelve, and the next wave is refused.
  EXPECT_EQ(d.wave(4, "moremine", 1).size(), 3u);
  EXPECT_EQ(d.wave(4, "moremine", 0).size(), 0u);
}

TEST(Resume, EveryNewDirectorHalvesItsFirstDelaysAndKeepsOneChainAndSoundCtrl) {
  Director d;
  struct First {
    int timer, lo, hi;
  };
  // Full periods in seconds. A first delay is half of one, so at 60 frames a second it is the
  // number times 30: timer 3 waits 900 to 1050 frames here, against 1800 to 2100 after a wave.
  const First firsts[] = {{0, 8, 10}, {1, 13, 17}, {2, 20, 25}, {3, 30, 35}, {5, 17, 33}, {4, 15, 20}, {6, 30, 35}};
  d.step();  // every director is read one frame after its creation
  for (int pause = 0; pause < 3; ++pause) {
    for (const First& f : firsts) {
      const int left = d.ctrl->timerLeft(f.timer) + 1;  // the creation frame has already passed
      EXPECT_GE(left, f.lo * 30) << "timer " << f.timer;
      EXPECT_LE(left, f.hi * 30) << "timer " << f.timer;
    }
    EXPECT_EQ(d.world().count("ChainCtrl"), 1);
    EXPECT_EQ(d.world().count("SoundCtrl"), 1);
    // Fewer frames than the shortest first delay, 8 * 30 = 240, so no wave runs before the
    // controller is replaced.
    d.step(100);
    d.ctrl->remove();
    d.step();
    d.ctrl = d.make("EnemiesCtrl", 0, 0);
    d.step();
  }
}

TEST(Resume, ADirectorRunsItsWavesOnItsOwn) {
  Director d;
  d.gs().stage = 3;
  // No timer is forced here. 3600 frames exceed the longest first delay of 1050, so the timers
  // have had time to fire by themselves.
  d.step(60 * 60);
  EXPECT_GT(d.world().count("zombie"), 0);
  EXPECT_GT(d.world().count("mine"), 0);
}

struct Groans : StreetWorld {
  Entity* ctrl = make("SoundCtrl", 0, 0);
  Groans() {
    // So long that a groan does not run out during the test; silence at the end then means it was
    // stopped.
    for (const char* s : {"snd_zombie", "snd_zombie_2", "snd_zombie_3"}) plat.audio.setLength(s, 100000);
  }
  void zombies(int n) {
    for (int i = 0; i < n; ++i) make("zombie_head", 2000 + 100 * i, 300);
  }
  void fire(int timer) {
    ctrl->setTimer(timer, 1);
    step();
  }
};

TEST(Groans, OnlyWithTwoOrThreeZombiesAndSilenceWhenTheLastGoes) {
  Groans g;
  g.zombies(1);
  g.hush();
  g.fire(0);
  EXPECT_EQ(g.started("snd_zombie"), 0) << "one zombie does not groan";
  g.zombies(1);
  g.fire(0);
  g.fire(1);
  g.fire(2);
  EXPECT_EQ(g.started("snd_zombie"), 1);
  EXPECT_TRUE(g.plat.audio.playing("snd_zombie"));
  EXPECT_FALSE(g.plat.audio.playing("snd_zombie_2")) << "the other two need three";
  g.zombies(1);
  // Timers 1 and 2 were waiting for the third zombie. Timer 0 fires once more while snd_zombie
  // still plays, to check that it is not started again.
  g.fire(1);
  g.fire(2);
  g.fire(0);
  EXPECT_TRUE(g.plat.audio.playing("snd_zombie_2"));
  EXPECT_TRUE(g.plat.audio.playing("snd_zombie_3"));
  EXPECT_EQ(g.started("snd_zombie"), 3) << "no second start while one plays";

  g.world().setField("zombie", "life", 0.0);
  g.step(40);
  ASSERT_EQ(g.world().count("zombie"), 0);
  EXPECT_FALSE(g.plat.audio.playing("snd_zombie"));
  EXPECT_FALSE(g.plat.audio.playing("snd_zombie_2"));
  EXPECT_FALSE(g.plat.audio.playing("snd_zombie_3"));
}

}  // namespace
}  // namespace mv::test
