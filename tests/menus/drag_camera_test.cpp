// The drag-to-scroll camera of screens larger than the display.
#include <gtest/gtest.h>

#include "run/view_world.hpp"

namespace mv::test {
namespace {

// A screen twice the display's height and width.
struct Scroll : testing::Test {
  ViewWorld v{1920, 1280};
  Entity* ctrl = v.make("ScrollCtrl");
  Camera& cam() { return v.world().camera(); }
  // Finger down at (x, y), then moved by (dx, dy) in one frame.
  void drag(double x, double y, double dx, double dy, double rawScale = 1) {
    v.touch(x, y, rawScale);
    v.step();
    v.touch(x + dx, y + dy, rawScale);
    v.step();
  }
};

TEST_F(Scroll, FollowsTheFingerOneToOneWhateverTheDeviceResolution) {
  for (double rawScale : {1.0, 2.5}) {
    cam().x = 500;
    cam().y = 300;
    drag(400, 300, -40, -30, rawScale);
    EXPECT_EQ(cam().x, 540) << rawScale;
    EXPECT_EQ(cam().y, 330) << rawScale;
    EXPECT_EQ(fieldNumber(*ctrl, "prevx"), 360 * rawScale);  // the raw position
    EXPECT_EQ(fieldNumber(*ctrl, "momentum"), 20);
    EXPECT_EQ(fieldNumber(*ctrl, "momentum2"), 15);
    EXPECT_EQ(fieldNumber(*ctrl, "scrolldir"), 1);
    v.release();
    v.step();
    EXPECT_EQ(fieldNumber(*ctrl, "scroll"), 0);
    EXPECT_EQ(fieldNumber(*ctrl, "prevx"), 0);
    setFieldNumber(ctrl, "momentum", 0.0);
    setFieldNumber(ctrl, "momentum2", 0.0);
  }
}

TEST_F(Scroll, ADragPastAnEdgeStopsAtTheEdge) {
  cam().x = 30;
  cam().y = 300;
  drag(400, 300, 100, -2000);
  EXPECT_EQ(cam().x, 0);
  EXPECT_EQ(cam().y, 1280 - 640);
}

TEST_F(Scroll, CoastsAtHalfTheLastMovementSlowingByOnePixelAFrame) {
  cam().x = 200;
  drag(400, 300, -20, 0);
  EXPECT_EQ(cam().x, 220);
  v.release();
  v.step();  // the release frame itself does not coast
  EXPECT_EQ(cam().x, 220);
  double expected = 220;
  for (int m = 10; m > 0; --m) {
    v.step();
    expected += m;
    EXPECT_EQ(cam().x, expected);
  }
  v.step(5);
  EXPECT_EQ(cam().x, 220 + 55);
}

TEST_F(Scroll, CoastingStopsAtOnceAtTheEdgeWithItsMomentumCleared) {
  drag(400, 300, 24, 0);  // finger to the right: momentum 12 toward x 0
  ASSERT_EQ(fieldNumber(*ctrl, "momentum"), 12);
  cam().x = 15;
  v.release();
  v.step();
  v.step();  // coasts left by 12 to 3
  EXPECT_EQ(cam().x, 3);
  v.step();  // 11 more would pass 0
  EXPECT_EQ(cam().x, 0);
  EXPECT_EQ(fieldNumber(*ctrl, "momentum"), 0);
}

TEST_F(Scroll, APressWhileCoastingCoastsThatFrameAndDragsFromTheNext) {
  cam().x = 200;
  drag(400, 300, -20, 0);
  v.release();
  v.step(2);  // release, then one coasting frame: 230
  ASSERT_EQ(cam().x, 230);
  v.touch(600, 300);
  v.step();
  EXPECT_EQ(cam().x, 239);  // the coast goes on in the frame of the press
  EXPECT_EQ(fieldNumber(*ctrl, "scroll"), 1);
  v.touch(590, 300);
  v.step();
  EXPECT_EQ(cam().x, 249);  // now the finger drives
}

TEST_F(Scroll, WithoutMomentumTheCameraStopsWithTheFinger) {
  setFieldNumber(ctrl, "usemomentum", 0.0);
  cam().x = 200;
  drag(400, 300, -20, 0);
  v.release();
  v.step(5);
  EXPECT_EQ(cam().x, 220);
}

TEST(ScrollCtrl, SavesThePlayTimeWhenCreated) {
  ViewWorld v(1920, 1280);
  v.gs().total_time = 4321;
  v.make("ScrollCtrl");
  EXPECT_EQ(v.plat.storage.read("init.ini", "Main", "total_time", -1), 4321);
}

}  // namespace
}  // namespace mv::test
