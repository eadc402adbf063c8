// Menu buttons: pop-in, guards, fixed on the display, and the store title.
#include <gtest/gtest.h>

#include "support/harness.hpp"

namespace mv::test {
namespace {

// A quiet menu screen with one button of the kind under test in the middle.
struct Buttons : ::testing::Test {
  GameHarness h;
  void SetUp() override { h.start("Options"); }
  Entity* button(const char* kind) { return touchable(h.world().create(kind, 480, 320)); }
};

TEST_F(Buttons, ATouchBeforeThePopInDoesNothing) {
  Entity* b = button("btn_mavrok");
  EXPECT_EQ(b->xscale, 0);
  h.tap(480, 320);
  EXPECT_EQ(h.world().screen(), "Options");
  EXPECT_EQ(countSound(h.plat.audio.started(), "snd_menu"), 0);
  h.step(25);
  h.tap(480, 320);
  EXPECT_EQ(h.world().screen(), "Mavrok");
  EXPECT_EQ(countSound(h.plat.audio.started(), "snd_menu"), 1);
}

TEST_F(Buttons, PopInThenPulseBetweenOneAndATenth) {
  Entity* b = button("play");
  h.step(25);
  double peak = 0;
  for (int i = 0; i < 40; ++i) {
    h.step();
    peak = std::max(peak, b->xscale);
    EXPECT_EQ(b->yscale, b->xscale);
  }
  EXPECT_GT(peak, 1.45);
  double lo = 9, hi = 0;
  for (int i = 0; i < 200; ++i) {
    h.step();
    lo = std::min(lo, b->xscale);
    hi = std::max(hi, b->xscale);
  }
  EXPECT_GE(lo, 0.99);
  EXPECT_LE(hi, 1.1);
  EXPECT_GT(hi, 1.08);
}

// The pop and pulse as the rule reads, tests in order: in the frame the
// rise reaches its peak the settle runs too, and in the frame the settle
// ends the next pulse waits for the next frame.
TEST_F(Buttons, PlayScaleFollowsThePopAndPulseRuleFrameByFrame) {
  Entity* b = button("play");
  const int wait = b->timerLeft(0);
  ASSERT_GE(wait, 10);
  h.step(wait - 1);
  ASSERT_EQ(b->xscale, 0);
  double scale = 0, size = 1.5;
  int grow = 1;  // set by the timer, in the frame of the first ease
  int peaks = 0, settles = 0;
  for (int i = 0; i < 300; ++i) {
    if (grow == 1) {
      scale = scale + (size - scale) * 0.24;
      if (scale + 1e-5 > 0.99 * size) {
        grow = 2;
        size = 1;
        ++peaks;
      }
    }
    if (grow == 2) {
      scale = scale + (size - scale) * 0.12;
      if (scale < 1.01 * size + 1e-5) {
        grow = 1;
        size = 1.1;
        ++settles;
      }
    }
    h.step();
    ASSERT_EQ(b->xscale, scale) << i << " frames after the timer's";
    ASSERT_EQ(b->yscale, scale);
    ASSERT_EQ(fieldNumber(b, "grow"), grow) << i;
    ASSERT_EQ(fieldNumber(b, "size"), size) << i;
  }
  EXPECT_GE(peaks, 3);
  EXPECT_GE(settles, 3);
}

struct GuardRow {
  const char* kind;
  double clickable;
  bool dark;  // a dark overlay on the screen
  bool acts;
};

TEST_F(Buttons, GuardsDecideWhetherATouchCounts) {
  const GuardRow rows[] = {
      {"play", 0, false, false},  {"store", 0, false, false},     {"options", 0, false, false},
      {"close", 0, false, false}, {"weapons", 1, true, false},    {"weapons", 0, false, true},
      {"back", 0, true, true},    {"btn_credits", 0, true, true}, {"btn_mavrok", 0, true, true},
  };
  for (const GuardRow& r : rows) {
    GameHarness g;
    g.start("Options");
    if (r.dark) g.world().create("dark", 0, 0);
    touchable(g.world().create(r.kind, 480, 320));
    g.gs().clickable = r.clickable;
    g.step(30);
    g.plat.audio.takeStarted();
    g.tap(480, 320);
    const bool acted = g.world().screen() != "Options" || g.plat.system.quitRequested;
    EXPECT_EQ(acted, r.acts) << r.kind;
    EXPECT_EQ(countSound(g.plat.audio.takeStarted(), "snd_menu"), r.acts ? 1 : 0) << r.kind;
  }
}

TEST_F(Buttons, StayFixedOnTheDisplayWhileTheScreenScrolls) {
  Entity* b = button("btn_mavrok");
  h.step(30);
  h.world().camera().x = 300;
  h.world().camera().y = 200;
  h.step();
  EXPECT_EQ(b->x, 780);
  EXPECT_EQ(b->y, 520);
  h.tap(480, 320);  // the same spot on the display
  EXPECT_EQ(h.world().screen(), "Mavrok");
}

TEST_F(Buttons, CloseAsksOnceThenWaitsForTheAnswer) {
  button("close");
  h.step(30);
  h.tap(480, 320);
  EXPECT_FALSE(h.plat.system.quitRequested);
  EXPECT_EQ(h.world().count("sure_msg"), 1);
  EXPECT_EQ(h.world().count("dark"), 1);
  EXPECT_EQ(h.gs().clickable, 0);
  EXPECT_EQ(fieldNumber(h.world().first("close"), "click"), 0);
  h.gs().clickable = 1;  // the confirmation is not answered yet: click stays 0
  h.tap(480, 320);
  EXPECT_EQ(h.world().count("sure_msg"), 1);
}

TEST_F(Buttons, PlaySavesThePlayTimeAndAlwaysStartsTheRunMusic) {
  h.gs().total_time = 777;
  button("play");
  EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "total_time", -1), 777);
  h.plat.audio.stopMusic();  // music switched off in the options
  h.step(30);
  h.tap(480, 320);
  ASSERT_EQ(h.world().screen(), "Loading");
  EXPECT_EQ(h.plat.audio.track(), "music_run");
  EXPECT_TRUE(h.plat.audio.musicPlaying());
  EXPECT_TRUE(h.plat.audio.musicLooping());
}

TEST_F(Buttons, StoreTitleSlidesInThenEnablesScrollingAndStaysOnTheDisplay) {
  h.world().start("Weapons");
  Entity* t = h.world().first("txt_store");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, -1500);
  h.step(30);
  EXPECT_EQ(fieldNumber(t, "start"), 0);
  EXPECT_EQ(h.world().count("ScrollCtrl"), 0);
  h.step(60);
  EXPECT_EQ(fieldNumber(t, "start"), 1);
  EXPECT_EQ(h.world().count("ScrollCtrl"), 1);
  EXPECT_EQ(t->frame, 0);  // the gun store, not the red-star one
  h.world().camera().y = 150;
  h.step();
  EXPECT_EQ(t->x, 480);
  EXPECT_EQ(t->y, 70 + 150);
}

// Looks draw from the cosmetic generator: making background shapes or a
// camera shake, or shaking for a frame, leaves the play generator where it
// was, so an effect added or dropped cannot change the play of a seed.
TEST_F(Buttons, ShapesAndShakesLeaveThePlayGeneratorAlone) {
  World& w = h.world();
  const std::uint64_t play = w.rng().fingerprint();
  const std::uint64_t looks = w.cosmeticRng().fingerprint();
  for (const char* kind : {"shapes", "white_shapes", "ShakeCtrl"}) w.create(kind, 0, 0);
  EXPECT_EQ(w.rng().fingerprint(), play);
  EXPECT_NE(w.cosmeticRng().fingerprint(), looks);
  Entity* shake = w.first("ShakeCtrl");
  ASSERT_NE(shake, nullptr);
  shake->onStep();
  EXPECT_NE(w.camera().angle, 0);
  EXPECT_EQ(w.rng().fingerprint(), play);
}

TEST_F(Buttons, BackgroundShapesDriftFaintlyAndWrapAround) {
  for (const char* kind : {"shapes", "white_shapes"}) {
    Entity* s = h.world().create(kind, 0, 0);
    const bool faint = std::string(kind) == "white_shapes";
    EXPECT_GE(s->alpha, faint ? 0.01 : 0.2);
    EXPECT_LT(s->alpha, faint ? 0.02 : 0.3);
    EXPECT_GE(s->speed, 0.5);
    s->x = -400;
    s->y = 1200;
    h.step();
    EXPECT_GT(s->x, 0);
    EXPECT_LT(s->y, 640);
    EXPECT_EQ(s->depth, 100);
  }
}

}  // namespace
}  // namespace mv::test
