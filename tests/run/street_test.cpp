// The scrolling street and the pulsing street overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "run/view_world.hpp"

namespace mv::test {
namespace {

// One row is a tile's x before a frame, whether the game is paused, and its x after exactly one
// step.
struct WrapCase {
  double x;
  int paused;
  double expected;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << "x " << c.x << (c.paused ? " paused" : ""); }

class StreetTile : public testing::TestWithParam<WrapCase> {};

TEST_P(StreetTile, MovesUnlessPausedAndWrapsAtTheLeftEdge) {
  ViewWorld v;
  v.gs().paused = GetParam().paused;
  Entity* tile = v.make("street", GetParam().x, 0);
  v.step();
  EXPECT_EQ(tile->x, GetParam().expected);
}

// At 1.5 units a frame, -958.5 reaches -960 and wraps to 960, while -957 stops short at -958.5.
// The last row starts on the edge while paused: the wrap still happens, only the move is held
// back.
INSTANTIATE_TEST_SUITE_P(Cases, StreetTile,
                         testing::Values(WrapCase{-958.5, 0, 960}, WrapCase{-957, 0, -958.5}, WrapCase{300, 1, 300},
                                         WrapCase{-960, 1, 960}));

TEST(Street, TheTwoTilesStayExactly960ApartAndShowTheLook) {
  ViewWorld v;
  Entity* a = v.make("street", 0, 0);
  Entity* b = v.make("street", 960, 0);
  for (int f = 0; f < 5000; ++f) {
    v.step();
    // Exact equality works because multiples of 1.5 and 960 have no rounding error in a double.
    // The 5000 frames scroll 7500 units, so the first tile wraps four times and the second three.
    ASSERT_EQ(std::fabs(a->x - b->x), 960) << "frame " << f;
  }
  v.gs().street = 2;
  v.step();
  EXPECT_EQ(a->frame, 2);
  EXPECT_EQ(a->depth, 300);
}

TEST(Street, TakesTheScrollSpeedTenFramesInOnlyWithTheSessionController) {
  for (bool ctrl : {false, true}) {
    ViewWorld v(kScreenW, kScreenH, ctrl);
    Entity* tile = v.make("street", 500, 0);
    v.gs().bg_spd = 2.5;
    v.step(9);
    EXPECT_EQ(tile->x, 500 - 9 * 1.5);
    v.step();  // the timer runs before the tenth frame's move
    // With the controller the tile ends at 484, without it at 485.
    EXPECT_EQ(tile->x, 500 - 9 * 1.5 - (ctrl ? 2.5 : 1.5)) << ctrl;
  }
}

TEST(Fade, PulsesItsWidthAndAlphaEvenWhilePaused) {
  ViewWorld v;
  v.gs().paused = 1;
  Entity* fade = v.make("fade", 0, 0);
  v.step();
  // Alpha starts above the first target: that phase ends at once.
  EXPECT_EQ(fieldNumber(*fade, "fade"), 2);
  // Each frame covers a tenth of the distance left to the target, so 0.98 becomes 0.952.
  EXPECT_DOUBLE_EQ(fade->alpha, 0.98 + (0.7 - 0.98) * 0.1);
  double lo = 1, hi = 0, wmin = 2, wmax = 0;
  for (int f = 0; f < 900; ++f) {
    v.step();
    // Alpha is still falling from 0.98 in the early frames, which would spoil the maximum.
    if (f > 60) {
      lo = std::min(lo, fade->alpha);
      hi = std::max(hi, fade->alpha);
    }
    wmin = std::min(wmin, fade->xscale);
    wmax = std::max(wmax, fade->xscale);
    ASSERT_EQ(fade->yscale, 1);
  }
  EXPECT_GT(lo, 0.70);
  EXPECT_LT(lo, 0.71);
  EXPECT_GT(hi, 0.79);
  EXPECT_LE(hi, 0.80);
  EXPECT_GE(wmin, 1.0);
  EXPECT_LT(wmin, 1.011);
  EXPECT_GT(wmax, 1.18);
  EXPECT_LE(wmax, 1.2);
  EXPECT_EQ(fade->depth, v.gs().fade_depth);
}

}  // namespace
}  // namespace mv::test
