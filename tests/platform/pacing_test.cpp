// The window host's pure parts: step pacing, channel stealing, the
// letterbox mapping and the first-touch latch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry.hpp"
#include "platform/common/pacing.hpp"

namespace mv::test {
namespace {

TEST(StepClock, StepsPerDisplayFrame) {
  struct Case {
    const char* name;
    std::vector<double> frames;  // seconds between display frames
    std::vector<int> steps;      // steps run after each
  };
  const double s = StepClock::kStep;
  const Case cases[] = {
      {"60 Hz with jitter runs one step every frame", {s + 0.0002, s - 0.0002, s + 0.0001, s - 0.0002}, {1, 1, 1, 1}},
      {"120 Hz runs a step every other frame", {s / 2, s / 2, s / 2, s / 2}, {0, 1, 0, 1}},
      {"30 Hz runs two steps a frame", {2 * s, 2 * s}, {2, 2}},
      {"a 40 ms frame carries its remainder", {0.040, 0.040, 0.040}, {2, 2, 3}},
      {"a stall catches up a few steps and drops the rest", {1.5, s}, {StepClock::kMaxSteps, 1}},
      {"a clock going backwards counts as no time", {-0.5, s}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepClock clock;
    std::vector<int> got;
    for (double f : c.frames) got.push_back(clock.advance(f));
    EXPECT_EQ(got, c.steps);
  }
}

TEST(StepClock, SixtySnappedFramesAreSixtySteps) {
  StepClock clock;
  int n = 0;
  for (int i = 0; i < 600; ++i) n += clock.advance(1.0 / 60.0 + (i % 2 ? 0.0001 : -0.0001));
  EXPECT_EQ(n, 600);
}

TEST(StepClock, ResetDropsPendingTime) {
  StepClock clock;
  EXPECT_EQ(clock.advance(StepClock::kStep * 0.9), 0);
  clock.reset();
  EXPECT_EQ(clock.advance(StepClock::kStep * 0.5), 0);
}

TEST(ShowAfter, FramesWithoutAStepDrawNoNewScene) {
  struct Case {
    const char* name;
    double hz;
    bool displayKeepsPicture;
    int scenes, again;  // in one second of display frames
  };
  const Case cases[] = {
      {"60 Hz draws every frame", 60, true, 60, 0},
      {"a 120 Hz page draws every other frame and shows nothing between", 120, true, 60, 0},
      {"a 120 Hz window shows the last scene again between", 120, false, 60, 60},
      {"a 90 Hz page draws only the frames that step", 90, true, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepClock clock;
    int scenes = 0, again = 0, steps = 0;
    for (int i = 0; i < static_cast<int>(c.hz); ++i) {
      const int n = clock.advance(1.0 / c.hz);
      steps += n;
      const Show s = showAfter(n, false, c.displayKeepsPicture);
      scenes += s == Show::NewScene;
      again += s == Show::LastScene;
    }
    EXPECT_EQ(scenes, c.scenes);
    EXPECT_EQ(again, c.again);
    EXPECT_EQ(steps, 60);
  }
  // Whatever ran, a stale picture (a new size, lost textures) is drawn anew.
  EXPECT_EQ(showAfter(0, true, true), Show::NewScene);
  EXPECT_EQ(showAfter(0, true, false), Show::NewScene);
}

TEST(PickChannel, FreeFirstThenLowestPriorityOldest) {
  struct Case {
    const char* name;
    std::vector<ChannelSlot> slots;
    int priority;
    int want;
  };
  const Case cases[] = {
      {"a free channel wins over any busy one", {{true, 9, 1}, {false, 0, 0}, {true, 9, 2}}, 13, 1},
      {"else the lowest priority playing", {{true, 14, 1}, {true, 10, 2}, {true, 12, 3}}, 13, 1},
      {"the oldest among equal lowest", {{true, 11, 5}, {true, 11, 2}, {true, 11, 9}}, 11, 1},
      {"an equal priority may be taken", {{true, 13, 4}, {true, 20, 1}}, 13, 0},
      {"never one above the new sound", {{true, 14, 1}, {true, 20, 2}}, 13, -1},
      {"a higher one is skipped for a lower one", {{true, 20, 1}, {true, 9, 7}}, 9, 1},
      {"no channels at all", {}, 20, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pickChannel(c.slots, c.priority), c.want);
  }
}

TEST(Letterbox, FitsAndMapsBack) {
  struct Case {
    int outW, outH;
    Letterbox want;
  };
  const Case cases[] = {
      {960, 640, {0, 0, 960, 640, 1}},
      {1280, 600, {190, 0, 900, 600, 0.9375}},     // bars left and right
      {960, 800, {0, 80, 960, 640, 1}},            // bars above and below
      {2400, 1080, {390, 0, 1620, 1080, 1.6875}},  // a wide phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    const Letterbox b = fitScreen(c.outW, c.outH, 960, 640);
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.w, c.want.w);
    EXPECT_EQ(b.h, c.want.h);
    EXPECT_DOUBLE_EQ(b.scale, c.want.scale);
    // The screen's corners and centre come back where they started.
    EXPECT_NEAR(b.toScreenX(b.x), 0, 1e-9);
    EXPECT_NEAR(b.toScreenX(b.x + b.w), 960, 1e-6);
    EXPECT_NEAR(b.toScreenY(b.y + b.h / 2.0), 320, 1e-6);
  }
  const Letterbox b = fitScreen(1280, 600, 960, 640);
  EXPECT_EQ(b.toScreenX(10), 0);      // in the left bar
  EXPECT_EQ(b.toScreenX(1270), 960);  // in the right bar
}

TEST(TurnedReach, CornersOfTheTurnedScreenLieWithinTheReach) {
  EXPECT_EQ(turnedReach(0, 960, 640).x, 0);
  EXPECT_EQ(turnedReach(180, 960, 640).y, 0);
  for (double a : {0.5, -3.0, 5.0, 8.0}) {
    SCOPED_TRACE(a);
    const Vec2 r = turnedReach(a, 960, 640);
    // Every corner of the screen, turned back about the centre, lands inside
    // the screen grown by the reach, and on its edge for the farthest one.
    double farX = 0, farY = 0;
    for (double cx : {-480.0, 480.0})
      for (double cy : {-320.0, 320.0}) {
        const double c = dcos(a), sn = dsin(a);
        farX = std::max(farX, std::abs(cx * c + cy * sn));
        farY = std::max(farY, std::abs(-cx * sn + cy * c));
      }
    EXPECT_NEAR(farX, 480 + r.x, 1e-9);
    EXPECT_NEAR(farY, 320 + r.y, 1e-9);
  }
  // The reach grows with the angle and is small for a shake.
  EXPECT_LT(turnedReach(3, 960, 640).y, turnedReach(8, 960, 640).y);
  EXPECT_LT(turnedReach(8, 960, 640).y, 70);
}

TEST(TouchLatch, DeliversOneEdgePerStep) {
  TouchLatch t;
  // A click shorter than a frame: press and release arrive before one step.
  t.press(100, 200, 1000, 2000);
  t.release(110, 205, 1100, 2050);
  TouchInput a = t.next();
  EXPECT_TRUE(a.held && a.begun && !a.released);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.rawY, 2000);
  TouchInput b = t.next();
  EXPECT_TRUE(!b.held && !b.begun && b.released);
  EXPECT_EQ(b.x, 110);
  TouchInput c = t.next();
  EXPECT_TRUE(!c.held && !c.begun && !c.released);

  // A drag: held frames follow the latest position.
  t.press(5, 6, 7, 8);
  t.next();
  t.move(50, 60, 70, 80);
  TouchInput d = t.next();
  EXPECT_TRUE(d.held && !d.begun);
  EXPECT_EQ(d.x, 50);
  EXPECT_EQ(d.rawX, 70);
}

TEST(TouchLatch, CancelEndsTheTouchWithoutATap) {
  TouchLatch t;
  t.press(1, 2, 3, 4);
  EXPECT_TRUE(t.next().held);
  t.cancel();
  const TouchInput a = t.next();
  EXPECT_FALSE(a.held || a.released || a.begun);
  // A release that still arrives afterwards is not a tap either.
  t.release(1, 2, 3, 4);
  EXPECT_FALSE(t.next().released);
  // A press queued but not yet seen is dropped with it.
  t.press(1, 2, 3, 4);
  t.cancel();
  EXPECT_FALSE(t.next().begun);
}

TEST(TouchLatch, RepeatedPressesOfOneFingerAreOnePress) {
  TouchLatch t;
  t.press(1, 1, 1, 1);
  t.press(9, 9, 9, 9);
  EXPECT_TRUE(t.next().begun);
  const TouchInput b = t.next();
  EXPECT_TRUE(b.held && !b.begun);
  EXPECT_EQ(b.x, 9);
}

TEST(TouchLatch, TheBackKeyReachesOneStepAlongsideTheTouch) {
  TouchLatch t;
  t.press(1, 2, 3, 4);
  t.back();
  t.back();  // pressed twice before a step: still one press of the key
  const TouchInput a = t.next();
  EXPECT_TRUE(a.back && a.begun);
  EXPECT_FALSE(t.next().back);
  // A press while no step runs waits for the next one.
  t.back();
  t.cancel();
  EXPECT_TRUE(t.next().back);
}

}  // namespace
}  // namespace mv::test
