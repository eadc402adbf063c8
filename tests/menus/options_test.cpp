// The options' switches and the credits screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "support/harness.hpp"

namespace mv::test {
namespace {

// The scales an entity shows over `frames` frames: the peak of the first
// `popFrames`, then the range it breathes in from `settledAfter` on.
struct ScaleRange {
  // lo starts above the scales watched here and hi below them, so the first settled sample
  // replaces both. If the run ends before settledAfter they stay 9 and 0, and a check on hi then
  // fails.
  double peak = 0, lo = 9, hi = 0;
};
// A frame is stepped before the scale is read, so i = 0 is the scale one frame after the call. The
// entity must live through the whole run, because the pointer is not looked up again.
ScaleRange watchScale(GameHarness& h, const Entity* e, int frames, int popFrames, int settledAfter) {
  ScaleRange r;
  for (int i = 0; i < frames; ++i) {
    h.step();
    EXPECT_EQ(e->yscale, e->xscale);
    if (i < popFrames) r.peak = std::max(r.peak, e->xscale);
    if (i >= settledAfter) {
      r.lo = std::min(r.lo, e->xscale);
      r.hi = std::max(r.hi, e->xscale);
    }
  }
  return r;
}

// The options screen entered from a menu with its music playing, the
// switches popped in.
struct Options : ::testing::Test {
  GameHarness h;
  // The music has to play before the screen changes, since the music switch takes its state on
  // entry. The 90 frames cover the longest wait of 45 and leave at least 45 for the pop.
  void SetUp() override {
    h.start("Main_Room");
    h.world().audio().playMusic("music_menu", true);
    h.world().gotoScreen("Options");
    h.step(90);
  }
  Entity* sw(const char* kind) { return h.world().first(kind); }
};

// What "on" means for each switch.
struct SwitchRow {
  const char* kind;
  std::function<bool(GameHarness&)> on;
};
// GoogleTest finds this by argument type and prints the kind when a row fails, instead of the raw
// bytes of the struct.
void PrintTo(const SwitchRow& r, std::ostream* os) { *os << r.kind; }

const SwitchRow kSwitches[] = {
    {"gore", [](GameHarness& h) { return h.gs().is_gore == 1; }},
    {"music", [](GameHarness& h) { return h.plat.audio.musicPlaying(); }},
};

// Options already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Switches : public Options, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(Switches, TwoTouchesLessThanTenFramesApartFlipOnce) {
  const SwitchRow& r = GetParam();
  ASSERT_TRUE(r.on(h));
  EXPECT_EQ(sw(r.kind)->frame, 0);
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, r.kind));  // touch, step, release, step
  h.step(2);
  ASSERT_TRUE(tapKind(h, r.kind));  // released 4 frames after the first
  // A second flip would have switched it on again. Off, frame 1, one sound and one ShakeCtrl
  // together show that the second touch did nothing.
  EXPECT_FALSE(r.on(h));
  EXPECT_EQ(sw(r.kind)->frame, 1);
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu_2"), 1);
  EXPECT_EQ(h.count("ShakeCtrl"), 1);
  // The third release comes 12 frames after the second and 16 after the first, so it counts
  // whichever of the two the wait is measured from.
  h.step(10);
  ASSERT_TRUE(tapKind(h, r.kind));
  EXPECT_TRUE(r.on(h));
  EXPECT_EQ(sw(r.kind)->frame, 0);
}

TEST_P(Switches, PopInThenBreatheAndBounceOnATouch) {
  // A harness of its own is needed because the fixture's h has already run past the pop-in.
  GameHarness g;
  g.start("Options");
  Entity* s = g.world().first(GetParam().kind);
  EXPECT_EQ(s->x, 480);
  const int wait = s->timerLeft(0);
  EXPECT_GE(wait, 15);
  EXPECT_LE(wait, 45);
  g.step(wait - 1);
  EXPECT_EQ(s->xscale, 0);
  // The first step in here runs timer 0 out. Steps 1 to 60 must catch the overshoot, steps 61 to
  // 300 the breathing between about 1 and 1.2.
  const ScaleRange r = watchScale(g, s, 300, 60, 60);
  EXPECT_GT(r.peak, 1.45);
  EXPECT_GE(r.lo, 0.99);
  EXPECT_LE(r.hi, 1.2);
  EXPECT_GT(r.hi, 1.18);
  ASSERT_TRUE(tapKind(g, GetParam().kind));
  EXPECT_EQ(fieldNumber(s, "size"), 1.6);
  EXPECT_EQ(fieldNumber(s, "grow"), 1);
}

INSTANTIATE_TEST_SUITE_P(Options, Switches, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(GoreSwitch, SavedAtEveryTouchAndKeptAfterARestart) {
  // Declared outside the block so that the saved text outlives the first harness and can be handed
  // to the second.
  std::string ini;
  {
    GameHarness h;
    h.start("Options");
    h.step(60);
    ASSERT_TRUE(tapKind(h, "gore"));
    EXPECT_EQ(h.gs().is_gore, 0);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "is_gore", -1), 0);
    ini = h.dir.read("init.ini");
  }
  GameHarness again;
  again.dir.write("init.ini", ini);
  again.start("Options");
  EXPECT_EQ(again.gs().is_gore, 0);
  again.step(60);
  EXPECT_EQ(again.world().first("gore")->frame, 1);
}

TEST_F(Options, MusicSwitchStopsAndRestartsTheMenuMusic) {
  Entity* m = sw("music");
  EXPECT_EQ(fieldNumber(m, "is_play"), 1);
  ASSERT_TRUE(tapKind(h, "music"));
  EXPECT_FALSE(h.plat.audio.musicActive());
  EXPECT_EQ(fieldNumber(m, "is_play"), 0);
  h.plat.audio.playMusic("music_run", false);  // any track: the switch stops what plays
  h.step(12);
  ASSERT_TRUE(tapKind(h, "music"));
  EXPECT_FALSE(h.plat.audio.musicActive()) << "music was playing, so the touch stops it";
  h.step(12);
  ASSERT_TRUE(tapKind(h, "music"));
  // The last track played was music_run, without looping. The switch does not resume it but starts
  // music_menu in a loop.
  EXPECT_EQ(h.plat.audio.track(), "music_menu");
  EXPECT_TRUE(h.plat.audio.musicPlaying());
  EXPECT_TRUE(h.plat.audio.musicLooping());
  EXPECT_EQ(fieldNumber(m, "is_play"), 1);
  // Unlike is_gore, the state of this switch is not written to the profile.
  EXPECT_FALSE(h.plat.storage.has("init.ini", "Main", "is_play"));
}

TEST(MusicSwitch, ShowsOnEntryWhetherMusicPlays) {
  for (bool playing : {true, false}) {
    GameHarness h;
    h.start("Main_Room");
    if (playing) h.world().audio().playMusic("music_menu", true);
    else h.world().audio().stopMusic();
    h.world().gotoScreen("Options");
    // One frame is enough: is_play and the frame must already be right while the switch still
    // waits to pop in.
    h.step();
    Entity* m = h.world().first("music");
    EXPECT_EQ(fieldNumber(m, "is_play"), playing ? 1 : 0);
    EXPECT_EQ(m->frame, playing ? 0 : 1);
  }
}

// --- credits --------------------------------------------------------------------

TEST(Credits, TitlePopsInThenScrollingStarts) {
  GameHarness h;
  h.start("Credits");
  Entity* t = h.world().first("txt_credits");
  const int wait = t->timerLeft(0);
  EXPECT_GE(wait, 20);
  EXPECT_LE(wait, 30);
  h.step(wait - 1);
  EXPECT_EQ(t->xscale, 0);
  EXPECT_EQ(h.count("ScrollCtrl"), 0);
  h.step();
  EXPECT_EQ(h.count("ScrollCtrl"), 1);
  // Steps 1 to 40 give the peak and 82 to 400 the settled range; those between belong to neither,
  // as the title is still calming down.
  const ScaleRange r = watchScale(h, t, 400, 40, 81);
  EXPECT_GT(r.peak, 1.78);
  EXPECT_GE(r.lo, 0.99);
  EXPECT_LE(r.hi, 1.16);
  EXPECT_GT(r.hi, 1.14);
  // A drag scrolls the tall screen; the way back stays on the display.
  h.touch(480, 500);
  h.step();
  h.touch(480, 200);
  h.step();
  h.release();
  h.step();
  EXPECT_GT(h.world().camera().y, 250);
  h.step(60);  // the coast ends
  ASSERT_TRUE(tapKind(h, "back_options"));
  EXPECT_EQ(h.world().screen(), "Options");
}

struct CardRow {
  const char* kind;
  int frame;
  double from;  // 0: either side
};
void PrintTo(const CardRow& r, std::ostream* os) { *os << r.kind; }

class Cards : public ::testing::TestWithParam<CardRow> {};

TEST_P(Cards, WaitOffScreenThenEaseToTheMiddle) {
  const CardRow& r = GetParam();
  bool left = false, right = false;
  // Seeds 1 to 12 are fixed, so the draws repeat from run to run, and left and right collect the
  // sides seen over all of them.
  const std::uint64_t seeds = r.from == 0 ? 12 : 1;  // either side: several draws
  for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
    GameHarness h(seed);
    h.start("Credits");
    Entity* c = h.world().first(r.kind);
    EXPECT_EQ(c->frame, r.frame);
    const double x0 = c->x;
    if (r.from != 0) {
      EXPECT_EQ(x0, r.from);
    }
    EXPECT_EQ(std::fabs(x0), 1400);
    (x0 < 0 ? left : right) = true;
    const int wait = c->timerLeft(0);
    EXPECT_GE(wait, 50);
    EXPECT_LE(wait, 60);
    h.step(wait - 1);
    EXPECT_EQ(c->x, x0);
    h.step();
    // A tenth of the distance goes in one frame: from -1400 to -1212, or from 1400 to 1308.
    EXPECT_EQ(c->x, x0 + (480 - x0) * 0.1);
    h.step(120);
    // At a tenth per frame, 121 frames leave 1880 * 0.9^121, about 0.0055, which is inside the
    // tolerance.
    EXPECT_NEAR(c->x, 480, 0.01);
  }
  if (r.from == 0) {
    EXPECT_TRUE(left && right) << "either side";
  }
}

INSTANTIATE_TEST_SUITE_P(Credits, Cards,
                         ::testing::Values(CardRow{"txt_graphics", 0, -1400}, CardRow{"txt_sound", 1, -1400},
                                           CardRow{"txt_music", 2, 1400}, CardRow{"txt_code", 3, 1400},
                                           CardRow{"txt_name", 1, 0}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(Credits, BackOptionsHasNoGuard) {
  GameHarness h;
  h.start("Credits");
  h.step(40);
  // Set after the 40 frames, so that it is 0 when the tap lands; the button must still leave the
  // screen and play its sound.
  h.gs().clickable = 0;
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, "back_options"));
  EXPECT_EQ(h.world().screen(), "Options");
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 1);
}

}  // namespace
}  // namespace mv::test
