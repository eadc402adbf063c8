// The tutorial played as a new player plays it: the locked walk, the two
// markers, the locked revolver, three bottles and on into the first run.
#include <gtest/gtest.h>

#include <cmath>

#include "support/harness.hpp"

namespace mv::test {
namespace {

class Tutorial : public testing::Test {
 protected:
  GameHarness h;

  void SetUp() override {
    h.untilLimit = seconds(20);
    h.start("Logo");  // a fresh profile: the first launch
    h.step(seconds(5));
    ASSERT_EQ(h.world().screen(), "Tutorial");
  }

  Entity* player() { return h.world().first("player_tutorial"); }

  // Holds the strip at y until the player stands there, then lets go.
  void walkTo(double y) {
    h.touch(50, y);
    h.stepUntil([&] { return std::fabs(player()->y - y) < 3; }, seconds(4));
    h.release();
    h.step();
  }

  // The marker on screen that is still to be reached, once it has grown.
  Entity* openMarker() {
    Entity* found = nullptr;
    h.stepUntil([&] {
      found = nullptr;
      h.world().each("move_target", [&](Entity& e) {
        if (fieldNumber(e, "hit") == 0 && e.yscale > 0.9) found = &e;
      });
      return found != nullptr;
    });
    return found;
  }

  void walkBothMarkers() {
    h.stepUntil([&] { return fieldNumber(player(), "canmove") == 1; });
    walkTo(openMarker()->y);
    walkTo(openMarker()->y);
  }

  // Taps bottles as they come, shooting as soon as the revolver is ready,
  // until `n` have broken (counted by the goals' bottle count).
  void breakBottles(int n) {
    const double before = h.gs().goal_bottle;
    h.stepUntil(
        [&] {
          if (h.gs().wepcan[1] == 1 && h.gs().wepammo[1] > 0) {
            if (Entity* b = h.world().first("bottle"); b && b->x < 940) h.tap(b->x, b->y);
          }
          return h.gs().goal_bottle >= before + n;
        },
        seconds(40));
  }
};

TEST_F(Tutorial, TheWalkIsLockedForSixSecondsAndATouchThenIsForgotten) {
  const double y0 = player()->y;
  h.touch(50, 520);
  h.step(seconds(5));
  EXPECT_EQ(player()->y, y0);
  h.release();
  h.step(seconds(1) + 5);
  ASSERT_EQ(fieldNumber(player(), "canmove"), 1);
  h.step(30);
  EXPECT_EQ(player()->y, y0);  // the touch in the lock left nothing to walk to
  // The strip's marker is fading out and goes.
  EXPECT_EQ(fieldNumber(h.world().first("move_area"), "die"), 1);
  h.step(seconds(2));
  EXPECT_EQ(h.count("move_area"), 0);
  walkTo(470);
  EXPECT_NEAR(player()->y, 470, 3);
}

TEST_F(Tutorial, BothMarkersFinishTheMovingTask) {
  h.stepUntil([&] { return fieldNumber(player(), "canmove") == 1; });
  Entity* first = openMarker();
  EXPECT_EQ(first->x, 56);
  EXPECT_EQ(first->y, 470);
  EXPECT_EQ(h.count("pointer"), 1);
  walkTo(470);
  Entity* second = openMarker();
  EXPECT_EQ(second->y, 153);
  EXPECT_EQ(fieldNumber(second, "more"), 0);
  EXPECT_EQ(h.world().first("text_moving")->frame, 0);
  EXPECT_EQ(h.count("642_HUD"), 0);
  h.takeSounds();
  walkTo(153);
  EXPECT_EQ(h.world().first("text_moving")->frame, 1);
  EXPECT_EQ(h.count("642_HUD"), 1);
  const auto sounds = h.takeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd_chain"), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd_health"), 1);
  // The title leaves 2 s later and brings the shooting lesson.
  h.stepUntil([&] { return h.count("tut_shooting") == 1; }, seconds(4));
  EXPECT_EQ(h.count("text_moving"), 0);
  EXPECT_EQ(h.count("text_shooting"), 1);
  EXPECT_EQ(h.count("shoot_area"), 1);
  h.step(seconds(2));
  EXPECT_EQ(h.count("pointer"), 0);
  EXPECT_EQ(h.count("move_target"), 0);
}

TEST_F(Tutorial, TheRevolverIsLockedUntilTheShootingLessonEnds) {
  const double full = h.gs().wepammo[1];
  h.tap(600, 400);
  h.step(seconds(7));
  h.tap(600, 400);
  EXPECT_EQ(h.gs().wepammo[1], full);
  EXPECT_EQ(h.count("bullet"), 0);
  walkBothMarkers();
  h.stepUntil([&] { return h.count("tut_shooting") == 1; }, seconds(4));
  h.step(seconds(6) - 10);
  h.tap(600, 400);
  EXPECT_EQ(h.gs().wepammo[1], full);
  h.stepUntil([&] { return h.gs().wepcan[1] == 1; }, 20);
  EXPECT_EQ(fieldNumber(h.world().first("shoot_area"), "die"), 1);
  h.tap(600, 400);
  EXPECT_EQ(h.gs().wepammo[1], full - 1);
  h.step(seconds(2));
  EXPECT_EQ(h.count("shoot_area"), 0);  // faded out
  EXPECT_EQ(h.count("642_tutorial"), 1);
}

TEST_F(Tutorial, ThreeBottlesLeadIntoTheFirstRunWithTheirStars) {
  walkBothMarkers();
  h.stepUntil([&] { return h.gs().wepcan[1] == 1; }, seconds(12));
  breakBottles(3);
  Entity* msg = h.world().first("bottle_msg");
  ASSERT_NE(msg, nullptr);
  EXPECT_GE(fieldNumber(msg, "bottle"), 3);
  h.stepUntil([&] { return h.count("tut_finish") == 1; }, seconds(5));
  EXPECT_EQ(h.count("bottle_msg"), 0);
  EXPECT_EQ(h.count("bottleCtrl"), 0);
  EXPECT_EQ(h.count("642_HUD"), 0);
  const double bottles = h.gs().goal_bottle;
  h.gs().wepammo[1] = 2;
  h.stepUntil([&] { return h.world().screen() == "Level_1"; }, seconds(10));
  EXPECT_EQ(h.gs().goal_bottle, bottles);
  EXPECT_EQ(h.gs().stars_lvl, 10 + 5 * bottles);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(h.gs().wepammo[n], h.gs().wepmaxammo[n]) << n;
  EXPECT_EQ(h.plat.audio.track(), "music_run");
  EXPECT_TRUE(h.plat.audio.musicLooping());
  EXPECT_EQ(h.gs().lvl_start, 1);  // the run opens with its countdown
  h.step(seconds(2));
  EXPECT_EQ(h.count("dark_start"), 1);
}

// A lesson card's moves are read in order: in the frame it reaches the
// point 40 pixels past its place it already heads back.
TEST_F(Tutorial, ALessonCardTurnsBackInTheFrameItOvershoots) {
  Entity* card = h.world().first("tut_moving");
  ASSERT_NE(card, nullptr);
  double before = card->x;
  h.stepUntil(
      [&] {
        if (fieldNumber(card, "move") == 1) before = card->x;
        return fieldNumber(card, "move") != 1;
      },
      200);
  EXPECT_EQ(fieldNumber(card, "move"), 2);
  EXPECT_GT(card->x, before) << "moved back toward its place in the same frame";
}

// The steps leave with the game's default shake (2 to 4 degrees, less the
// half a degree of its first frame).
TEST_F(Tutorial, TheStepsLeaveWithTheDefaultShake) {
  struct Step {
    const char* kind;
    double x, y;
    int leaving;  // its `move` as it leaves
    bool counts;  // told its three bottles are broken once it rests
  };
  for (const Step& c : {Step{"tut_moving", 0, 0, 3, false}, Step{"bottle_msg", 480, 596, 4, true},
                        Step{"tut_finish", 480, -1400, 4, false}}) {
    SCOPED_TRACE(c.kind);
    Entity* e = c.x == 0 ? h.world().first(c.kind) : h.make(c.kind, c.x, c.y);
    ASSERT_NE(e, nullptr);
    const Handle id = e->handle();
    h.stepUntil(
        [&] {
          if (c.counts && fieldNumber(h.at(id), "move") == 2) setFieldNumber(h.at(id), "bottle", 3);
          return fieldNumber(h.at(id), "move") == c.leaving;
        },
        seconds(10));
    ASSERT_EQ(h.count("ShakeCtrl"), 1);
    const double amt = fieldNumber(h.world().first("ShakeCtrl"), "amt");
    EXPECT_GE(amt, 1.5);
    EXPECT_LE(amt, 3.5);
    h.step(seconds(1));
  }
}

TEST_F(Tutorial, BottlesBrokenBeforeTheCountArrivesStillCount) {
  walkBothMarkers();
  h.stepUntil([&] { return h.count("bottle_msg") == 1; }, seconds(12));
  Entity* msg = h.world().first("bottle_msg");
  ASSERT_EQ(fieldNumber(msg, "move"), 0);
  // Two bottles in range, broken by the player's shots before the card moves.
  h.tapOn(h.make("bottle", 600, 300));
  Handle second = h.make("bottle", 700, 450)->handle();
  h.stepUntil([&] { return h.gs().wepcan[1] == 1; }, 40);
  h.tapOn(h.at(second));
  h.step(15);  // the bullet's flight
  EXPECT_EQ(fieldNumber(msg, "bottle"), 2);
  EXPECT_EQ(fieldNumber(msg, "start"), 0);
  h.stepUntil([&] { return fieldNumber(msg, "start") == 1; }, seconds(3));
  EXPECT_EQ(fieldNumber(msg, "bottle"), 2);
}

}  // namespace
}  // namespace mv::test
