/*
 * Follows gore from the shot head to the last stain: a head throws chunks, chunks lay pools and
 * brains, and these fade in, lie and fade out unless the director sends them off early. Most cases
 * build a small street, place entities, set their fields by name and step frame by frame, often
 * with the street's speed at 0 so that positions hold still. An entity that may vanish during the
 * steps is followed by its handle, since its pointer is then no longer good. The last case plays a
 * whole level twice to show that gore leaves play alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/config.hpp"
#include "street/depths.hpp"
#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

struct ChunksCase {
  const char* head;
  int chunks;
};
// GoogleTest finds this by argument type and prints the head's name for a case instead of its raw
// bytes.
void PrintTo(const ChunksCase& c, std::ostream* os) { *os << c.head; }

class HeadshotChunks : public ::testing::TestWithParam<ChunksCase> {};

// With gore on or off a headshot throws the variant's chunks; only with
// gore on do they leave blood.
TEST_P(HeadshotChunks, PerVariantWithGoreOnAndOff) {
  const ChunksCase c = GetParam();
  for (int gore : {1, 0}) {
    // A fresh world for each setting, so the headshot count and leftover chunks of one pass cannot
    // reach the other.
    StreetWorld s;
    s.gs().is_gore = gore;
    s.gs().bg_spd = 0;
    Entity* head = s.make(c.head, 600, 300);
    // This alone makes the next step count a headshot; no bullet is needed.
    setFieldNumber(head, "shots", 0);
    s.step();
    ASSERT_EQ(s.gs().headshots, 1);
    EXPECT_EQ(s.world().count("chunks"), c.chunks) << "gore " << gore;
    for (Entity* ch : s.world().all("chunks")) {
      EXPECT_EQ(ch->depth, kChunkDepth);
      // Directions are in degrees, and the cosine is positive within 90 of straight right: 60
      // gives 0.5, 120 gives -0.5.
      EXPECT_GT(std::cos(ch->direction * M_PI / 180), 0) << "flies right";
      // Timer 0 is armed only with gore on, and only then do the chunks leave pools in the steps
      // below.
      EXPECT_EQ(ch->timerSet(0), gore == 1);
    }
    s.step(10);
    if (gore == 1) {
      EXPECT_GT(s.world().count("pool"), 0) << "nine chunks leave at least one pool";
      for (Entity* p : s.world().all("pool")) EXPECT_EQ(p->depth, kChunkDepth + kGoreBelowChunk);
    } else {
      EXPECT_EQ(s.world().count("pool") + s.world().count("brains"), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, HeadshotChunks,
                         ::testing::Values(ChunksCase{"zombie_head", 9}, ChunksCase{"zombie_head_2", 7},
                                           ChunksCase{"zombie_head_3", 9}, ChunksCase{"zombie_head_4", 9},
                                           ChunksCase{"zombie_head_5", 9}));

// The first three are the chunk's dice, the last two what it should lay. As the cases show, 3 for
// make_blood lays nothing whatever the others say; otherwise there is one pool, a second if
// more_blood is 0, and brains if make_brains is 0.
struct LayCase {
  int make_blood, more_blood, make_brains;
  int pools, brains;
};
class ChunkLays : public ::testing::TestWithParam<LayCase> {};

TEST_P(ChunkLays, PoolsAndBrainsByItsDice) {
  const LayCase c = GetParam();
  StreetWorld s;
  s.gs().bg_spd = 0;
  Entity* chunk = s.make("chunks", 500, 300);
  chunk->speed = 0;  // lays where it was thrown
  // Written over whatever the chunk rolled when it was made, so the outcome depends on the case
  // alone.
  setFieldNumber(chunk, "make_blood", c.make_blood);
  setFieldNumber(chunk, "more_blood", c.more_blood);
  setFieldNumber(chunk, "make_brains", c.make_brains);
  s.step(9);
  EXPECT_EQ(s.world().count("pool"), c.pools);
  EXPECT_EQ(s.world().count("brains"), c.brains);
  for (Entity* e : s.world().all("pool")) {
    EXPECT_NEAR(e->x, 500, 10);
    EXPECT_NEAR(e->y, 300, 5);
  }
  for (Entity* e : s.world().all("brains")) {
    EXPECT_NEAR(e->x, 500, 12);
    EXPECT_NEAR(e->y, 300, 9);
  }
  if (c.pools > 0) {
    // The chunk is still there after laying, and the 100 it writes marks its blood as done.
    EXPECT_EQ(fieldNumber(chunk, "make_blood"), 100) << "lays once";
  }
}

INSTANTIATE_TEST_SUITE_P(Dice, ChunkLays,
                         ::testing::Values(LayCase{0, 0, 0, 2, 1}, LayCase{2, 1, 0, 1, 1}, LayCase{1, 0, 1, 2, 0},
                                           LayCase{2, 1, 2, 1, 0}, LayCase{3, 0, 0, 0, 0}));

TEST(Chunks, OneThatLeavesTheAreaFirstLaysNothing) {
  for (double y : {-15.0, 645.0}) {
    StreetWorld s;
    Entity* chunk = s.make("chunks", 900, y);
    // A roll that would lay pools if the chunk stayed, so finding none is due to its leaving.
    setFieldNumber(chunk, "make_blood", 0);
    chunk->speed = 20;
    chunk->direction = y < 0 ? 90 : 270;
    s.step(10);
    EXPECT_EQ(s.world().count("chunks"), 0);
    EXPECT_EQ(s.world().count("pool"), 0);
  }
}

TEST(Chunks, FlyAndFadeWhilePaused) {
  StreetWorld s;
  s.gs().paused = 1;
  Entity* chunk = s.make("chunks", 300, 300);
  chunk->speed = 2;
  chunk->direction = 0;
  const double a = chunk->alpha;
  s.step();
  // Speed 2 at direction 0 moves it from 300 to 302 in one frame, paused or not.
  EXPECT_DOUBLE_EQ(chunk->x, 302);
  EXPECT_LT(chunk->alpha, a);
  const Handle id = chunk->handle();
  s.stepUntil([&] { return s.gone(id); }, 400);
  EXPECT_TRUE(s.gone(id)) << "faded away";
}

// A pool fades in, lies for 6 s, fades out; it rides with the street even
// while paused.
TEST(Pools, FadeInLieAndFadeOutRidingEvenPaused) {
  StreetWorld s;
  s.gs().paused = 1;
  s.gs().bg_spd = 1.5;
  Entity* pool = s.make("pool", 600, 300);
  const Handle id = pool->handle();
  EXPECT_EQ(pool->alpha, 0);
  s.step(10);
  // Ten frames at 1.5 each carry it 15 to the left.
  EXPECT_DOUBLE_EQ(pool->x, 585);
  // In fade, 1 is fading in, 2 lying at full and 3 fading out. stepUntil returns the frames it
  // took, so this count leaves out the ten already stepped.
  const int in = s.stepUntil([&] { return fieldNumber(pool, "fade") == 2; }, 200);
  EXPECT_GE(pool->alpha, 0.99);
  const int full = s.stepUntil([&] { return fieldNumber(pool, "fade") == 3; }, 400);
  EXPECT_NEAR(full, seconds(6), 1);
  s.stepUntil([&] { return s.gone(id); }, 200);
  EXPECT_TRUE(s.gone(id));
  EXPECT_GT(in, 20);
}

// Told to fade, a pool fades out from wherever its alpha is; one still all
// but unseen (below the 0.01 it fades to) is gone at once.
TEST(Pools, AFadeOutFromAnyAlphaIsAFadeOut) {
  struct Case {
    double alpha;
    int frames;  // until it is gone
  };
  // The fall is quick at first and slow near the end: starting from 1 takes only 7 frames more
  // than starting from 0.5. At 0.0101 a single frame is enough to finish.
  for (const Case c : {Case{0, 1}, Case{0.005, 1}, Case{0.0101, 1}, Case{0.5, 80}, Case{1, 87}}) {
    SCOPED_TRACE(c.alpha);
    StreetWorld s;
    s.gs().bg_spd = 0;
    Entity* pool = s.make("pool", 600, 300);
    const Handle id = pool->handle();
    pool->alpha = c.alpha;
    setFieldNumber(pool, "fade", 3);
    EXPECT_EQ(s.stepUntil([&] { return s.gone(id); }, 200), c.frames);
  }
}

TEST(Pools, GoAtXMinus60) {
  StreetWorld s;
  // The street's usual 1.5 a frame takes it to -58.5, where it stays, and then to -60, where it
  // goes.
  const Handle id = s.make("pool", -57, 300)->handle();
  s.step();
  EXPECT_FALSE(s.gone(id));
  s.step();
  EXPECT_TRUE(s.gone(id));
}

TEST(Brains, WaitFadeInLieAndFadeOutAbovePools) {
  StreetWorld s;
  s.gs().bg_spd = 0;
  Entity* pool = s.make("pool", 600, 300);
  pool->depth = 3;
  Entity* brains = s.make("brains", 600, 300);
  brains->depth = 3;
  const Handle id = brains->handle();
  // The delay differs from one brains to the next, so it is read back and the steps are counted
  // from it.
  const int delay = static_cast<int>(fieldNumber(brains, "delay"));
  EXPECT_GE(delay, 10);
  EXPECT_LE(delay, 30);
  s.step(delay - 1);
  EXPECT_EQ(brains->alpha, 0) << "unseen while it waits";
  EXPECT_EQ(brains->depth, 1) << "above the pool it lies on";
  s.step();
  EXPECT_EQ(fieldNumber(brains, "fade"), 1);
  s.stepUntil([&] { return fieldNumber(brains, "fade") == 2; }, 100);
  // Once full, its next target is already set to 0, ready for the fade out.
  EXPECT_EQ(fieldNumber(brains, "fade_to"), 0);
  s.step(seconds(6));
  EXPECT_EQ(fieldNumber(brains, "fade"), 3);
  s.stepUntil([&] { return s.gone(id); }, 300);
  EXPECT_TRUE(s.gone(id));
}

// From the twelfth of a kind on, the director sends all of them to fade:
// a pool fades out, a brains that has not finished fading in vanishes at
// once, a full one fades out. Those already fading count.
TEST(GoreCap, TwelveOfAKindAllFade) {
  StreetWorld s;
  s.gs().bg_spd = 0;
  s.make("EnviroCtrl", 32, 0);
  std::vector<Handle> pools, brains;
  for (int i = 0; i < 11; ++i) pools.push_back(s.make("pool", 200 + 50 * i, 300)->handle());
  Entity* full = s.make("brains", 200, 400);
  const Handle fullId = full->handle();
  // Skips the waiting delay so this one reaches full before the others are made.
  setFieldNumber(full, "fade", 1);
  s.stepUntil([&] { return fieldNumber(full, "fade") == 2; }, 100);
  // With the full one this makes eleven, one short of the limit.
  for (int i = 0; i < 10; ++i) brains.push_back(s.make("brains", 250 + 50 * i, 400)->handle());
  setFieldNumber(s.at(pools[0]), "fade", 3);  // one already fading
  s.step();
  for (Handle p : pools) ASSERT_FALSE(s.gone(p));
  EXPECT_EQ(s.world().count("brains"), 11);
  EXPECT_NE(fieldNumber(s.at(pools[1]), "fade"), 3) << "eleven pools are not too many";

  // The twelfth of each kind, which tips both over the limit on the next step.
  s.make("pool", 800, 500);
  s.make("brains", 800, 400);
  s.step();
  for (Entity* p : s.world().all("pool")) EXPECT_EQ(fieldNumber(p, "fade"), 3);
  // The director's order came in the last step and is acted on here: of twelve pools only the new
  // one, with alpha near 0, is gone at once.
  s.step();
  EXPECT_EQ(s.world().count("pool"), 11) << "pools fade out rather than vanish; the twelfth, still unseen, goes";
  EXPECT_EQ(s.world().count("brains"), 1) << "only the full one fades out";
  EXPECT_FALSE(s.gone(fullId));
  // Longer than the 87 frames a pool needs to fade from full.
  s.step(150);
  EXPECT_EQ(s.world().count("pool") + s.world().count("brains"), 0);
}

// Gore is looks only: the same seed and the same fingers play the same game
// with gore on and off.
struct Played {
  double killed, headshots, xp, stars, dist;
  // Drawn from the world's generator after the last frame. One extra draw anywhere in the run
  // would shift it, even if the scores came out equal.
  std::uint64_t nextDraw;
  int pools;
};
Played playWithGore(int gore) {
  GameHarness h(5);
  h.start();  // the arsenal loads at process start
  h.step(2);
  h.world().gotoScreen("Level_1");
  h.gs().wephave[2] = 1;  // the shotgun blows heads off in one hit
  h.gs().num = 2;
  h.gs().is_gore = gore;
  int pools = 0;
  for (int f = 0; f < seconds(120); ++f) {
    // Refilled each frame so that the player lasts the full 120 seconds.
    h.gs().hp = h.gs().max_hp;
    if (f % 8 == 0) {
      Entity* z = h.world().first("zombie");
      // Presses every eighth frame and lets go four frames later, aiming at the first zombie well
      // inside the screen. The touch depends only on the state of the game, so two runs get the
      // same fingers as long as they play alike.
      if (z && z->x > 140 && z->x < 940 && z->y > 110) h.touch(z->x - 20, z->y - 12);
    } else if (f % 8 == 4) {
      h.release();
    }
    h.step();
    // Keeps the highest count seen, since pools fade and the last frame may have none.
    pools = std::max(pools, h.world().count("pool"));
  }
  const GameState& g = h.gs();
  return {g.killed, g.headshots, g.xp_lvl, g.stars_lvl, g.dist_lvl, h.world().rng().next(), pools};
}

TEST(Gore, TurningItOffLeavesPlayAsItWas) {
  const Played on = playWithGore(1), off = playWithGore(0);
  // Without a headshot there would be no gore to tell the runs apart, and equal results would
  // prove nothing.
  ASSERT_GT(on.headshots, 0);
  EXPECT_GT(on.pools, 0);
  EXPECT_EQ(off.pools, 0);
  EXPECT_EQ(on.killed, off.killed);
  EXPECT_EQ(on.headshots, off.headshots);
  EXPECT_EQ(on.xp, off.xp);
  EXPECT_EQ(on.stars, off.stars);
  EXPECT_EQ(on.dist, off.dist);
  EXPECT_EQ(on.nextDraw, off.nextDraw) << "the play generator drew alike";
}

}  // namespace
}  // namespace mv::test
