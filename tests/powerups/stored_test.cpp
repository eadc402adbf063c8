// The airstrike and the pulse: stocks, buttons, the strike, the wave and
// the panel that explains the first pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "powerups/power_world.hpp"
#include "support/recording_canvas.hpp"

namespace mv::test {
namespace {

// Follows the two stored power-ups, airstrike and pulse, from pickup to use. A taken pickup raises
// a counter in the game state; the first also puts up a button, later ones fly to it. A tap on the
// button spends one and starts the strike or the wave, and the button goes with the last.
// StoredWorld holds the shared steps: take() collects, settledButton() waits until a tap will
// count, tapButton() taps. Tests of a missile or a wave alone make it by name in a plain
// PowerWorld.
struct StoredCase {
  const char* pickup;
  const char* button;
  // A pointer to the counter's member, so one test body can read either stock as gs().*stock.
  double GameState::*stock;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.pickup; }

// The airstrike is unlocked so that its drop stays what it is, and pulse_new is set so that a
// pulse does not stop the run with its panel; the panel's tests set it back to 0.
struct StoredWorld : PowerWorld {
  explicit StoredWorld(bool countBlasts = false) : PowerWorld(countBlasts) {
    unlock(0, 0, 1);
    gs().pulse_new = 1;
    makeMain();
  }
  // A pickup at the player, taken in the frame it shows.
  void take(const char* pickup) {
    make(pickup, 170, 340);
    // A pickup decides 5 to 10 frames in, so 12 cover the latest decision and the pickup itself.
    step(12);
  }
  // Waits until the button has arrived and canclick has reached 1, since a tap before that is
  // lost. Call it before each tap. After 200 frames it returns whatever is there, which is null if
  // no button stands.
  Entity* settledButton(const char* button) {
    stepUntil(
        [&] {
          Entity* b = world().first(button);
          return b && fieldNumber(b, "start") == 1 && fieldNumber(b, "canclick") >= 1;
        },
        200);
    return world().first(button);
  }
  // Press and release each get a step of their own, so the game sees them in separate frames.
  void tapButton(Entity* b) {
    touch(b->x, b->y);
    step();
    release();
    step();
  }
};

class Stock : public testing::TestWithParam<StoredCase> {};

TEST_P(Stock, TheFirstPutsTheButtonUpTheSecondFliesToItAndTheLastTapTakesItDown) {
  const StoredCase& c = GetParam();
  StoredWorld w;
  w.take(c.pickup);
  EXPECT_EQ(w.gs().*c.stock, 1);
  ASSERT_EQ(w.count(c.button), 1);
  EXPECT_EQ(w.world().first(c.button)->x, 470);
  EXPECT_EQ(w.world().first(c.button)->y, 56);
  EXPECT_EQ(countSound(w.plat.audio.started(), "snd_getmissile"), 1);
  Entity* b = w.settledButton(c.button);
  Entity* second = w.make(c.pickup, 170, 340);
  const Handle h = second->handle();
  w.step(12);
  EXPECT_EQ(w.gs().*c.stock, 2);
  EXPECT_EQ(fieldNumber(second, "fly"), 1);
  EXPECT_EQ(w.count(c.button), 1);
  // It flies up toward the button, shrinking.
  double top = 340;
  w.stepUntil(
      [&] {
        // Looked up by handle each frame, because the pickup removes itself at the end of its
        // flight.
        if (Entity* e = w.at(h)) top = std::min(top, e->y);
        return w.gone(h);
      },
      200);
  EXPECT_LT(top, 0);
  for (int i = 0; i < 2; ++i) {
    b = w.settledButton(c.button);
    // Only one strike runs at a time, so the second tap would spend nothing until the first strike
    // is over. In the pulse case the flag is 0 already.
    w.stepUntil([&] { return w.gs().is_airstrike == 0; }, 600);
    w.tapButton(b);
  }
  EXPECT_EQ(w.gs().*c.stock, 0);
  w.step(40);
  EXPECT_EQ(w.count(c.button), 0);
}

// The count shows while there is one to spend and goes with the last: it
// is not left drawn at full size over the shrinking button.
TEST_P(Stock, TheCountGoesWithTheLastOne) {
  const StoredCase& c = GetParam();
  StoredWorld w;
  w.take(c.pickup);
  Entity* b = w.settledButton(c.button);
  const Handle h = b->handle();
  // Draws the button alone on a fresh recorder, so what comes back is the text of one draw. The
  // count is written five times in each, hence five equal strings.
  auto drawn = [&] {
    RecordingCanvas rc;
    w.at(h)->onDraw(rc);
    return rc.texts();
  };
  EXPECT_EQ(drawn(), std::vector<std::string>(5, "1"));
  w.tapButton(b);
  // If the button were gone already, the loop below would check nothing and the test would still
  // pass.
  ASSERT_FALSE(w.gone(h));
  for (int f = 0; !w.gone(h) && f < 60; ++f) {
    EXPECT_TRUE(drawn().empty()) << f << " frames after the last was spent";
    w.step();
  }
  EXPECT_TRUE(w.gone(h));
}

INSTANTIATE_TEST_SUITE_P(PowerUps, Stock,
                         testing::Values(StoredCase{"airstrike", "airstrike_HUD", &GameState::lvl_missile},
                                         StoredCase{"pulse", "pulse_HUD", &GameState::lvl_pulse}));

// Taken while the button was already shrinking away: counted, and once the
// button has gone it shrinks away where it is.
TEST(Airstrike, AFlyingPickupWhoseButtonWentShrinksWhereItIs) {
  StoredWorld w;
  w.take("airstrike");
  w.settledButton("airstrike_HUD");
  const Handle button = w.world().first("airstrike_HUD")->handle();
  // Set directly instead of by a tap, so no strike starts. The button begins to shrink but is
  // still there when the late pickup is taken, so that one flies instead of putting up a new
  // button.
  w.gs().lvl_missile = 0;  // spent: the button starts to go
  w.step();
  Entity* late = w.make("airstrike", 170, 340);
  const Handle h = late->handle();
  w.stepUntil([&] { return fieldNumber(late, "die") == 1; }, 20);
  EXPECT_EQ(fieldNumber(late, "fly"), 1);
  EXPECT_EQ(w.gs().lvl_missile, 1);
  w.stepUntil([&] { return w.gone(button); }, 60);
  ASSERT_FALSE(w.gone(h));  // a flight shrinks slowly, the button fast
  // From here the pickup has no button to head for: its height must not change again until it has
  // shrunk away.
  const double y = late->y;
  w.stepUntil(
      [&] {
        if (Entity* e = w.at(h)) {
          EXPECT_EQ(e->y, y);
        }
        return w.gone(h);
      },
      60);
  EXPECT_EQ(w.count("airstrike_HUD"), 0);
  EXPECT_EQ(w.gs().lvl_missile, 1);
}

TEST(Airstrike, OneStrikeAtATimeForSevenSecondsEachMissileOneBlast) {
  StoredWorld w(true);
  // One in stock plus the one taken makes 2, so a tap leaves 1. That second one is needed to show
  // that a tap during the strike spends nothing.
  w.gs().lvl_missile = 1;
  w.take("airstrike");
  Entity* b = w.settledButton("airstrike_HUD");
  w.tapButton(b);
  ASSERT_EQ(w.count("AirstrikeCtrl"), 1);
  EXPECT_EQ(w.gs().is_airstrike, 1);
  EXPECT_EQ(w.gs().lvl_missile, 1);
  EXPECT_EQ(countSound(w.plat.audio.started(), "snd_siren"), 1);
  const int first = w.count("missile");
  EXPECT_GE(first, 2);
  EXPECT_LE(first, 4);
  b = w.settledButton("airstrike_HUD");
  w.tapButton(b);  // while the strike runs: nothing
  EXPECT_EQ(w.gs().lvl_missile, 1);
  EXPECT_EQ(w.count("AirstrikeCtrl"), 1);
  // The limit of 480 frames leaves a second to spare over the seven of the strike.
  w.stepUntil([&] { return w.count("AirstrikeCtrl") == 0; }, 8 * 60);
  EXPECT_EQ(w.gs().is_airstrike, 0);
  // Missiles still in the air outlive AirstrikeCtrl, so the blasts are counted only after the last
  // has landed.
  w.stepUntil([&] { return w.count("missile") == 0; }, 120);
  EXPECT_GE(Blast::made, 9);
  EXPECT_LE(Blast::made, 18);
  // The next tap starts a new strike.
  w.tapButton(w.settledButton("airstrike_HUD"));
  EXPECT_EQ(w.count("AirstrikeCtrl"), 1);
  EXPECT_EQ(w.gs().lvl_missile, 0);
}

// The missile sets its own height at -1000 and aims at least 640 to the right of where it was
// made, so it comes down at a slant, turned along its path.
TEST(Airstrike, AMissileFallsFromAboveTheCornerOntoItsAimAndExplodesOnce) {
  PowerWorld w(true);
  Entity* m = w.make("missile", 50, 0);
  EXPECT_EQ(m->y, -1000);
  EXPECT_GE(fieldNumber(m, "gox"), 690);
  EXPECT_LE(fieldNumber(m, "goy"), 600);
  EXPECT_EQ(m->angle, fieldNumber(m, "dir"));
  const Handle h = m->handle();
  const int frames = w.stepUntil([&] { return w.gone(h); }, 120);
  EXPECT_GT(frames, 3);
  EXPECT_EQ(Blast::made, 1);
}

TEST(Buttons, NothingIsSpentWhileTheGameIsPaused) {
  StoredWorld w;
  w.gs().lvl_pulse = 0;
  w.take("pulse");
  Entity* b = w.settledButton("pulse_HUD");
  w.gs().paused = 1;
  w.tapButton(b);
  // The stock was 0 before the pickup, so 1 is what was taken and the tap has cost nothing.
  EXPECT_EQ(w.gs().lvl_pulse, 1);
  EXPECT_EQ(w.count("pulse_force"), 0);
}

TEST(Pulse, TheButtonTakesATapOnlyEveryTwentyFrames) {
  StoredWorld w;
  // Four plus the one taken make 5; the first tap leaves 4, and taps that come too early must keep
  // it there.
  w.gs().lvl_pulse = 4;
  w.take("pulse");
  Entity* b = w.settledButton("pulse_HUD");
  w.tapButton(b);
  EXPECT_EQ(w.gs().lvl_pulse, 4);
  EXPECT_EQ(w.count("pulse_force"), 1);
  // canclick climbs 0.05 a frame from the frame after the tap.
  for (int f = 0; f < 18; ++f) {
    // A whole tap in every frame. Twenty climbs of 0.05 are needed to reach 1, so none of these 18
    // may count.
    w.touch(b->x, b->y);
    w.release();
    w.step();
  }
  EXPECT_EQ(w.gs().lvl_pulse, 4);
  w.stepUntil([&] { return fieldNumber(b, "canclick") >= 1; }, 10);
  w.tapButton(b);
  EXPECT_EQ(w.gs().lvl_pulse, 3);
}

TEST(Pulse, TheWaveRunsEightPixelsAFrameAndGoesAfterElevenFrames) {
  PowerWorld w;
  Entity* f = w.make("pulse_force", 200, 300);
  const Handle h = f->handle();
  w.step(10);
  // Ten frames at 8 make 80, from 200 to 280. The eleventh runs while paused and must still end
  // the wave.
  EXPECT_EQ(f->x, 280);
  EXPECT_GT(f->xscale, 1.85);
  w.gs().paused = 1;  // paused or not
  w.step();
  EXPECT_TRUE(w.gone(h));
}

struct PushCase {
  const char* head;
  // Distance to the right of where the head stood: zombie_head at 500 gets the target 675.
  double push;
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.head; }
class Push : public testing::TestWithParam<PushCase> {};

TEST_P(Push, TheWaveShovesEachVariantByItsOwnDistanceAndDrainsHalfALifeAFrame) {
  PowerWorld w;
  w.gs().paused = 1;  // heads stand still, knock-back waits: the push target is what shows
  Entity* z = w.make(GetParam().head, 500, 300);
  // Read from the head before the hit, so the table needs no life for each variant.
  const double life = fieldNumber(z, "life");
  w.make("pulse_force", 500, 300);
  w.step();
  EXPECT_EQ(fieldNumber(z, "push"), 1);
  EXPECT_EQ(fieldNumber(z, "pushx"), 500 + GetParam().push);
  EXPECT_EQ(fieldNumber(z, "life"), life - 0.5);
}

INSTANTIATE_TEST_SUITE_P(Variants, Push,
                         testing::Values(PushCase{"zombie_head", 175}, PushCase{"zombie_head_2", 180},
                                         PushCase{"zombie_head_3", 190}, PushCase{"zombie_head_4", 200},
                                         PushCase{"zombie_head_5", 200}));

// The first pulse stops everything: the run, the music, the sounds and EnemiesCtrl. The panel's
// continue button must bring all of it back, and a second pulse must pass without a panel.
TEST(Pulse, TheFirstEverPausesTheRunOnceAndSavesThatAtOnce) {
  StoredWorld w;
  w.gs().pulse_new = 0;
  // Put on the street so that its removal with the panel and its return after it can be seen.
  w.make("EnemiesCtrl", 0, 0);
  w.plat.audio.playMusic("music_run", true);
  w.take("pulse");
  EXPECT_EQ(w.gs().paused, 1);
  EXPECT_EQ(w.gs().pulse_new, 1);
  // The default is 0, so reading 1 proves the value was written while the panel is still up, not
  // at the end of the run.
  EXPECT_EQ(w.plat.storage.read("init.ini", "Main", "pulse_new", 0), 1);
  ASSERT_EQ(w.count("pulse_msg"), 1);
  EXPECT_EQ(w.count("dark"), 1);
  EXPECT_EQ(w.count("EnemiesCtrl"), 0);
  EXPECT_TRUE(w.plat.audio.musicPausedFlag());
  EXPECT_TRUE(w.plat.audio.soundsPaused());
  Entity* msg = w.world().first("pulse_msg");
  const Handle h = msg->handle();
  w.stepUntil([&] { return fieldNumber(msg, "move") == 2; }, 200);
  EXPECT_NEAR(msg->x, 480, 5);
  EXPECT_EQ(msg->y, 320);
  // 179 frames after the panel has come to rest there is no button yet; the next step, the 180th,
  // brings it.
  w.step(3 * 60 - 1);
  EXPECT_EQ(w.count("continue_3"), 0);
  w.step();
  Entity* cont = w.world().first("continue_3");
  ASSERT_NE(cont, nullptr);
  EXPECT_EQ(cont->y, msg->y + 100);
  // The continue button grows in, so the tap waits until it is nearly full size.
  w.stepUntil([&] { return cont->xscale > 0.9; }, 120);
  w.tapOn(cont);
  const Handle ch = cont->handle();
  w.stepUntil([&] { return w.gone(h); }, 200);
  EXPECT_TRUE(w.gone(ch));
  EXPECT_EQ(w.gs().paused, 0);
  EXPECT_EQ(w.count("EnemiesCtrl"), 1);
  EXPECT_FALSE(w.plat.audio.musicPausedFlag());
  EXPECT_FALSE(w.plat.audio.soundsPaused());
  // The next first-pulse never comes.
  w.take("pulse");
  EXPECT_EQ(w.count("pulse_msg"), 0);
  EXPECT_EQ(w.gs().paused, 0);
}

TEST(Pulse, ThePauseButtonTakesNoTapWhileThePanelShows) {
  StoredWorld w;
  w.gs().pulse_new = 0;
  Entity* pause = touchable(w.make("pause_HUD", 40, 44));
  // Gives the pause button time to settle, so that a tap without effect is due to the panel and
  // not to a button that was not ready.
  w.step(40);
  w.take("pulse");
  ASSERT_EQ(w.count("pulse_msg"), 1);
  w.tapOn(pause);
  EXPECT_EQ(w.count("pause_msg"), 0);
}

}  // namespace
}  // namespace mv::test
