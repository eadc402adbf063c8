/*
 * Checks the health bar and the star counter, each created by the test on a bare run screen. A
 * test steps until the display's start field turns 1, sets health or stars in the shared state,
 * then reads the display's fields or records one draw call. Recorded operations are picked by
 * index, so the drawing order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "run/hud_fixture.hpp"

namespace mv::test {
namespace {

using HudTest = RunFixture;

TEST_F(HudTest, HealthBarPopsInAtItsRestingPlace) {
  Entity* bar = world().create("health_HUD", 63, 63);
  // The bar moves itself 80 to the right of where it is created: 63 + 80 = 143.
  EXPECT_EQ(bar->x, 143);
  EXPECT_EQ(bar->y, 63);
  EXPECT_EQ(bar->xscale, 0);
  const double delay = fieldNumber(bar, "delay");
  EXPECT_GE(delay, 20);
  EXPECT_LE(delay, 35);
  // The delay differs from bar to bar, so it is read back and the bar is checked one frame before
  // it runs out.
  step(static_cast<int>(delay) - 1);
  EXPECT_EQ(bar->xscale, 0);
  stepUntil([&] { return fieldNumber(bar, "start") == 1; });
  EXPECT_EQ(fieldNumber(bar, "grow"), 0);
  EXPECT_NEAR(bar->xscale, 1, 0.011);
  EXPECT_EQ(bar->yscale, bar->xscale);

  // A health pack pops it again with its own size; the size is not reset.
  setFieldNumber(bar, "grow", 1);
  setFieldNumber(bar, "size", 1.3);
  double peak = 0;
  stepUntil([&] {
    // The predicate also samples the scale, since the peak is over by the time grow returns to 0.
    peak = std::max(peak, bar->xscale);
    return fieldNumber(bar, "grow") == 0;
  });
  EXPECT_NEAR(peak, 1.3, 0.02);
  EXPECT_EQ(fieldNumber(bar, "size"), 1);
}

TEST_F(HudTest, HealthFillColourBandsAndGeometry) {
  Entity* bar = world().create("health_HUD", 63, 63);
  stepUntil([&] { return fieldNumber(bar, "start") == 1; });
  const Color green{63, 209, 80}, yellow{247, 241, 57}, orange{222, 84, 29}, red{173, 14, 14};
  struct Case {
    double maxHp, hp;
    Color color;
  };
  // Bands go by the share of max_hp, and each edge belongs to the better band: 80%, 50% and 20%.
  // With a maximum of 130 the edges are 104, 65 and 26, so 25.9 is already red.
  const Case cases[] = {
      {100, 100, green}, {100, 80, green},  {100, 79.99, yellow}, {100, 50, yellow}, {100, 49.9, orange},
      {100, 20, orange}, {100, 19.9, red},  {100, 0, red},        {150, 120, green}, {150, 75, yellow},
      {150, 30, orange}, {130, 104, green}, {130, 65, yellow},    {130, 26, orange}, {130, 25.9, red},
  };
  for (const Case& c : cases) {
    gs().max_hp = c.maxHp;
    gs().hp = c.hp;
    bar->xscale = bar->yscale = 1.4;  // the fill ignores the pop
    RecordingCanvas rc;
    bar->onDraw(rc);
    ASSERT_EQ(rc.ops.size(), 3u);
    // Frame 1 lies at the back, the fill over it and frame 0 on top.
    EXPECT_EQ(rc.ops[0].what, "sprite");
    EXPECT_EQ(rc.ops[0].frame, 1);
    EXPECT_EQ(rc.ops[2].what, "sprite");
    EXPECT_EQ(rc.ops[2].frame, 0);
    const DrawOp& r = rc.ops[1];
    ASSERT_EQ(r.what, "rect");
    EXPECT_EQ(r.color, c.color) << c.hp << " of " << c.maxHp;
    EXPECT_EQ(r.x, 143 + 31);
    EXPECT_EQ(r.y, 63 - 14);
    // A full bar is 162 wide; 75 of 150 ends at 174 + 81 = 255.
    EXPECT_NEAR(r.x1, 143 + 31 + 162 * c.hp / c.maxHp, 1e-9);
    EXPECT_EQ(r.y1, 63 + 7);
  }

  // Health worn down by many small bites carries rounding error; 80 is 80.
  gs().max_hp = 100;
  gs().hp = 100;
  // 0.2 has no exact binary form, so the result is only close to 80. The band check needs a small
  // tolerance, yet 79.99 above must still be yellow.
  for (int i = 0; i < 100; ++i) gs().hp -= 0.2;
  RecordingCanvas rc;
  bar->onDraw(rc);
  ASSERT_EQ(rc.ops.size(), 3u);
  EXPECT_EQ(rc.ops[1].color, green);
}

TEST_F(HudTest, HealthBarBeforeItsPopAndBelowZero) {
  Entity* bar = world().create("health_HUD", 63, 63);
  RecordingCanvas hidden;
  bar->onDraw(hidden);
  // Until the pop there is no fill, just the two sprites.
  ASSERT_EQ(hidden.ops.size(), 2u);
  EXPECT_EQ(hidden.ops[0].frame, 1);
  EXPECT_EQ(hidden.ops[1].frame, 0);

  // A dying player's negative health draws an empty bar, not one running left.
  stepUntil([&] { return fieldNumber(bar, "start") == 1; });
  gs().hp = -12;
  RecordingCanvas dying;
  bar->onDraw(dying);
  ASSERT_EQ(dying.ops.size(), 3u);
  EXPECT_EQ(dying.ops[1].x1, dying.ops[1].x);
  EXPECT_EQ(dying.ops[1].color, (Color{173, 14, 14}));
}

TEST_F(HudTest, StarCounterCountsInWholeStepsAndLandsOnTheTotal) {
  // A tenth of 5 is less than one whole star, yet the counter must still arrive; a total of 0 must
  // not move it at all.
  for (double total : {30.0, 537.0, 5.0, 0.0}) {
    Entity* hud = world().create("star_HUD", 828, 75);
    // Cleared before the pop-in, or the new counter could start on the previous round's total.
    gs().stars_lvl = 0;
    stepUntil([&] { return fieldNumber(hud, "start") == 1; });
    EXPECT_EQ(fieldNumber(hud, "rate"), 0.2);
    EXPECT_EQ(fieldNumber(hud, "size"), 1.5);
    gs().stars_lvl = total;
    double shown = fieldNumber(hud, "stars_show");
    for (int i = 0; i < 300; ++i) {
      step();
      const double now = fieldNumber(hud, "stars_show");
      EXPECT_EQ(now, std::floor(now));
      EXPECT_GE(now, shown);
      EXPECT_LE(now, total);
      if (i == 0 && total == 30) {
        EXPECT_EQ(now, 3);  // 30 * 0.1, not one more
      }
      shown = now;
    }
    EXPECT_EQ(shown, total);
    hud->remove();
  }
}

TEST_F(HudTest, StarCounterTextHasAnOutline) {
  Entity* hud = world().create("star_HUD", 828, 75);
  RecordingCanvas hidden;
  hud->onDraw(hidden);
  for (const DrawOp& op : hidden.ops) EXPECT_NE(op.what, "text");

  stepUntil([&] { return fieldNumber(hud, "start") == 1; });
  setFieldNumber(hud, "stars_show", 42);
  RecordingCanvas rc;
  hud->onDraw(rc);
  std::vector<DrawOp> texts;
  for (const DrawOp& op : rc.ops)
    if (op.what == "text") texts.push_back(op);
  ASSERT_EQ(texts.size(), 5u);
  // Four black copies, each one pixel off to a side, come first; the white text must come last to
  // lie over them.
  const double offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i].color, kBlack);
    EXPECT_EQ(texts[i].x, 828 + offsets[i][0]);
    EXPECT_EQ(texts[i].y, 75 + offsets[i][1]);
  }
  EXPECT_EQ(texts[4].color, kWhite);
  EXPECT_EQ(texts[4].x, 828);
  EXPECT_EQ(texts[4].y, 75);
  for (const DrawOp& t : texts) {
    EXPECT_EQ(t.name, "hud_big");
    EXPECT_EQ(t.text, "42");
  }
}

}  // namespace
}  // namespace mv::test
