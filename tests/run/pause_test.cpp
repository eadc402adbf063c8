#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "game/register.hpp"
#include "run/run_world.hpp"
#include "zombies/waves.hpp"

namespace mv::test {
namespace {

struct PauseTest : RunWorld {
  // Runs the countdown out and waits for the pause button to pop in.
  Entity* ready() {
    stepUntil([&] {
      Entity* b = world().first("pause_HUD");
      return b && gs().lvl_start == 0 && fieldNumber(b, "grow") == 0 && b->xscale > 0.99;
    });
    return world().first("pause_HUD");
  }
  Entity* pause() {
    tapOn(world().first("pause_HUD"));
    return world().first("pause_msg");
  }
  // Pauses and waits until the message rests with both buttons shown.
  Entity* pauseAndSettle() {
    Entity* msg = pause();
    stepUntil([&] { return fieldNumber(msg, "move") == 2 && ref(msg, "cont")->xscale > 0.6; });
    return msg;
  }
  // A tap on an entity where it is when the finger leaves, for buttons that move.
  void tapMoving(Entity* e) {
    ASSERT_NE(e, nullptr);
    touch(e->x, e->y);
    step();
    input.x = input.rawX = e->x;
    input.y = input.rawY = e->y;
    release();
    step();
  }
  Handle director(const char* kind) {
    Entity* e = world().first(kind);
    return e ? e->handle() : Handle{};
  }
};

TEST_F(PauseTest, TheButtonStandsAtTheTopLeftOnTheHud) {
  Entity* button = ready();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->x, 40);
  EXPECT_EQ(button->y, 44);
  EXPECT_EQ(button->depth, gs().hud_depth);
}

TEST_F(PauseTest, PauseStopsTheDirectorsAndTheAudioAndDarkensTheScreen) {
  Entity* button = ready();
  const Handle enemies = director("EnemiesCtrl"), enviro = director("EnviroCtrl");
  ASSERT_TRUE(world().exists(enemies));
  ASSERT_TRUE(world().exists(enviro));
  Entity* msg = pause();
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(gs().paused, 1);
  EXPECT_EQ(fieldNumber(button, "click"), 0);
  EXPECT_FALSE(world().exists(enemies));
  EXPECT_FALSE(world().exists(enviro));
  EXPECT_EQ(count("EnemiesCtrl") + count("EnviroCtrl"), 0);
  EXPECT_TRUE(plat.audio.musicPausedFlag());
  EXPECT_TRUE(plat.audio.soundsPaused());
  ASSERT_EQ(count("dark"), 1);
  Entity* dark = world().first("dark");
  EXPECT_EQ(fieldNumber(dark, "fade_to"), 0.98);
  step(150);
  EXPECT_NEAR(dark->alpha, 0.98, 0.01);
}

TEST_F(PauseTest, WhilePausedTheStreetAndPlayerStandButTheOverlayAndAdClockGoOn) {
  ready();
  Entity* fade = world().create("fade", 0, 0);
  pause();
  step();  // the player's last step of the walk that the pause tap began
  Entity* street = world().first("street");
  Entity* player = world().first("player");
  const double streetX = street->x, playerY = player->y, ad = gs().ad_timer, dist = gs().dist_lvl;
  double fadeMin = fade->xscale, fadeMax = fade->xscale;
  touch(50, 500);  // steering while paused does nothing
  for (int i = 0; i < 150; ++i) {
    step();
    fadeMin = std::min(fadeMin, fade->xscale);
    fadeMax = std::max(fadeMax, fade->xscale);
  }
  release();
  step();
  EXPECT_EQ(street->x, streetX);
  EXPECT_EQ(player->y, playerY);
  EXPECT_EQ(gs().dist_lvl, dist);
  EXPECT_GE(gs().ad_timer, ad + 2) << "the ad clock does not look at the pause";
  EXPECT_GT(fadeMax - fadeMin, 0.1) << "the street overlay keeps pulsing";
}

// The message rests in the middle, its buttons under it and in front of it.
TEST_F(PauseTest, TheMessageRestsInTheMiddleWithItsTwoButtonsUnderIt) {
  ready();
  Entity* msg = pauseAndSettle();
  step(60);
  EXPECT_EQ(fieldNumber(msg, "move"), 2);
  EXPECT_GE(msg->x, 0.99 * 480);
  EXPECT_EQ(msg->y, 320);
  EXPECT_EQ(msg->depth, gs().msg_depth);
  Entity* cont = ref(msg, "cont");
  Entity* end = ref(msg, "close");
  ASSERT_NE(cont, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(cont->kind().name, "continue_pause");
  EXPECT_EQ(end->kind().name, "btn_end");
  EXPECT_EQ(ref(cont, "close"), end);
  EXPECT_EQ(ref(end, "cont"), cont);
  EXPECT_EQ(ref(cont, "msg"), msg);
  EXPECT_EQ(ref(end, "msg"), msg);
  EXPECT_EQ(cont->x, msg->x - 88);
  EXPECT_EQ(end->x, msg->x + 130);
  EXPECT_EQ(cont->y, msg->y + 90);
  EXPECT_EQ(end->y, msg->y + 90);
  EXPECT_EQ(cont->depth, msg->depth - 2);
  EXPECT_EQ(end->depth, msg->depth - 2);
}

// The buttons keep breathing between 0.7 and 0.8 once popped in; the
// settle starts in the frame the rise reaches 0.99 x 0.8, so a frame's
// scale tops out a little below that.
TEST_F(PauseTest, TheMessagesButtonsBreatheOncePoppedIn) {
  ready();
  Entity* msg = pauseAndSettle();
  step(60);
  Entity* cont = ref(msg, "cont");
  ASSERT_NE(cont, nullptr);
  double lo = 9, hi = 0;
  for (int i = 0; i < 120; ++i) {
    step();
    lo = std::min(lo, cont->xscale);
    hi = std::max(hi, cont->xscale);
    EXPECT_EQ(cont->yscale, cont->xscale);
  }
  EXPECT_NEAR(lo, 0.7, 0.01);
  EXPECT_GT(hi, 0.77);
  EXPECT_LT(hi, 0.99 * 0.8);
}

TEST_F(PauseTest, APausedRunCannotBePausedAgain) {
  Entity* button = ready();
  pauseAndSettle();
  tapOn(button);
  EXPECT_EQ(count("pause_msg"), 1);
  EXPECT_EQ(count("dark"), 1);
}

TEST_F(PauseTest, ContinueResumesAtOnceAndTheButtonWaitsForTheMessageToLeave) {
  Entity* button = ready();
  const Handle oldEnemies = director("EnemiesCtrl");
  Entity* msg = pauseAndSettle();
  const Handle end = ref(msg, "close")->handle();
  plat.audio.takeStarted();

  step(100);  // a pause long enough that an old timer would show it
  tapOn(ref(msg, "cont"));
  EXPECT_EQ(countSound(plat.audio.takeStarted(), "snd_menu"), 1);
  EXPECT_EQ(gs().paused, 0);
  EXPECT_FALSE(world().exists(end));
  EXPECT_EQ(fieldNumber(msg, "move"), 3);
  EXPECT_TRUE(plat.audio.musicPlaying());
  EXPECT_FALSE(plat.audio.soundsPaused());
  ASSERT_EQ(count("EnemiesCtrl"), 1);
  ASSERT_EQ(count("EnviroCtrl"), 1);
  Entity* enemies = world().first("EnemiesCtrl");
  Entity* enviro = world().first("EnviroCtrl");
  EXPECT_NE(enemies->handle(), oldEnemies);
  EXPECT_EQ(enemies->x, 0);
  EXPECT_EQ(enemies->y, 0);
  EXPECT_EQ(enviro->x, 32);
  EXPECT_EQ(enviro->y, 0);
  // Both start their timers afresh in the tap's frame, after that frame's
  // timers have run: each timer stands at the first wait its director
  // rolled.
  const char* const firstWaits[] = {"zombie1", "zombie2", "zombie3", "zombie4", "zombie5", "mine", "mine2"};
  static_assert(std::size(firstWaits) == std::size(kWaves));
  for (std::size_t i = 0; i < std::size(kWaves); ++i)
    EXPECT_EQ(enemies->timerLeft(kWaves[i].timer), fieldNumber(enemies, firstWaits[i])) << firstWaits[i];
  const char* const propWaits[] = {"cantimer", "holetimer", "papertimer", "bottletimer",
                                   "bintimer", "boxtimer",  "surv_timer"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(enviro->timerLeft(i), fieldNumber(enviro, propWaits[i])) << propWaits[i];

  // Play runs on while the message slides out; the pause button waits.
  Entity* street = world().first("street");
  const double streetX = street->x;
  const Handle leaving = msg->handle();
  while (world().exists(leaving)) {
    EXPECT_EQ(fieldNumber(button, "click"), 0);
    step();
  }
  EXPECT_LT(street->x, streetX);
  EXPECT_EQ(fieldNumber(button, "click"), 1);
  EXPECT_EQ(count("continue_pause"), 0);
  stepUntil([&] { return count("dark") == 0; }, 200);

  pause();
  EXPECT_EQ(gs().paused, 1);
  EXPECT_EQ(count("EnemiesCtrl"), 0);
}

TEST_F(PauseTest, SecondContinueTapWhileTheMessageLeavesBringsASecondPairOfDirectors) {
  ready();
  Entity* msg = pauseAndSettle();
  const Handle cont = ref(msg, "cont")->handle();
  plat.audio.takeStarted();
  tapOn(world().get(cont));
  step(2);
  tapMoving(world().get(cont));  // still there: the message has only begun to leave
  EXPECT_EQ(countSound(plat.audio.takeStarted(), "snd_menu"), 2);
  EXPECT_EQ(gs().paused, 0);
  EXPECT_EQ(count("EnemiesCtrl"), 2);
  EXPECT_EQ(count("EnviroCtrl"), 2);

  stepUntil([&] { return count("pause_msg") == 0; }, 200);
  pause();
  EXPECT_EQ(count("EnemiesCtrl"), 0);
  EXPECT_EQ(count("EnviroCtrl"), 0);
}

TEST_F(PauseTest, EndingFromThePauseDropsTheRun) {
  ready();
  GameState& g = gs();
  g.stars = 1000;
  g.best_dist = 10;
  g.stars_lvl = 120;
  g.xp_lvl = 300;
  g.dist_lvl = 250;
  g.stage = 2;
  g.hp = 40;
  for (int n = 1; n <= 7; ++n) {
    g.wepmaxammo[n] = 10 + n;
    g.wepammo[n] = 0;
  }
  world().first("distance_HUD")->remove();  // its clock would add to ad_timer meanwhile
  plat.audio.setLength("snd_groan", 10000);
  plat.audio.play("snd_groan", 9);
  Entity* msg = pauseAndSettle();
  const double ad = g.ad_timer;
  plat.audio.takeStarted();

  tapOn(ref(msg, "close"));
  EXPECT_EQ(world().screen(), "Main_Room");
  EXPECT_EQ(countSound(plat.audio.takeStarted(), "snd_menu"), 1);
  EXPECT_EQ(g.ad_timer, ad + 4);
  EXPECT_GE(g.street, 0);
  EXPECT_LE(g.street, 3);
  EXPECT_EQ(g.street, static_cast<int>(g.street));
  // The run reset with the refill...
  EXPECT_EQ(g.lvl_start, 1);
  EXPECT_EQ(g.stars_lvl, 0);
  EXPECT_EQ(g.xp_lvl, 0);
  EXPECT_EQ(g.dist_lvl, 0);
  EXPECT_EQ(g.stage, 0);
  EXPECT_EQ(g.paused, 0);
  EXPECT_EQ(g.hp, g.max_hp);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(g.wepammo[n], 10 + n) << "weapon " << n;
  // ...and nothing banked or saved.
  EXPECT_EQ(g.stars, 1000);
  EXPECT_EQ(g.best_dist, 10);
  // The menu's balance counter saves the balance as it is, unbanked.
  EXPECT_EQ(plat.storage.read("init.ini", "Main", "stars", -1), 1000);
  EXPECT_FALSE(plat.storage.has("init.ini", "Main", "best_dist"));
  EXPECT_FALSE(plat.storage.exists("goals.ini"));
  EXPECT_FALSE(plat.audio.playing("snd_groan"));
  EXPECT_EQ(plat.audio.track(), "music_menu");
  EXPECT_TRUE(plat.audio.musicLooping());
  EXPECT_TRUE(plat.audio.musicPlaying());
}

// Once the results show, the run is over: the pause button takes no tap, so
// no pause message lies over the results and their continue button.
TEST_F(PauseTest, ThePauseButtonTakesNoTapOnceTheResultsShow) {
  Entity* button = ready();
  gs().hp = 0;
  step();
  ASSERT_EQ(count("die_msg"), 1) << "the results come in the frame of death";
  const Handle enemies = director("EnemiesCtrl"), enviro = director("EnviroCtrl");
  tapOn(button);
  EXPECT_EQ(count("pause_msg"), 0);
  EXPECT_EQ(count("continue_pause") + count("btn_end"), 0);
  EXPECT_EQ(gs().paused, 0);
  EXPECT_EQ(count("dark"), 1) << "only the death's own overlay";
  EXPECT_TRUE(world().exists(enemies));
  EXPECT_TRUE(world().exists(enviro));
  EXPECT_FALSE(plat.audio.musicPausedFlag());
  EXPECT_FALSE(plat.audio.soundsPaused());

  // Still nothing once the results offer their continue, which leads on.
  stepUntil([&] { return count("continue") == 1 && world().first("continue")->xscale > 0.6; }, 400);
  tapOn(button);
  EXPECT_EQ(count("pause_msg"), 0);
  EXPECT_EQ(gs().paused, 0);
  tapOn(world().first("continue"));
  EXPECT_EQ(world().screen(), "XP_and_Goals");
}

// The app leaving the foreground: a pause exactly where a tap on the pause
// button would pause, nothing anywhere else (the host stops stepping and
// suspends the audio on its own).
struct BackgroundCase {
  const char* name;
  std::function<void(PauseTest&)> setup;
  bool pauses;
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

struct BackgroundTest : PauseTest, ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, PausesOnlyWhereThePauseButtonWould) {
  GetParam().setup(*this);
  const int msgs = count("pause_msg"), darks = count("dark");
  const double pausedBefore = gs().paused;
  onAppBackground(world());
  if (GetParam().pauses) {
    EXPECT_EQ(gs().paused, 1);
    EXPECT_EQ(count("pause_msg"), msgs + 1);
    EXPECT_EQ(count("dark"), darks + 1);
    EXPECT_EQ(count("EnemiesCtrl") + count("EnviroCtrl"), 0);
    EXPECT_EQ(fieldNumber(world().first("pause_HUD"), "click"), 0);
    EXPECT_TRUE(plat.audio.musicPausedFlag());
    EXPECT_TRUE(plat.audio.soundsPaused());
    // The message then behaves as after a tap: continue resumes the run.
    Entity* msg = world().first("pause_msg");
    stepUntil([&] { return fieldNumber(msg, "move") == 2 && ref(msg, "cont")->xscale > 0.6; });
    tapOn(ref(msg, "cont"));
    EXPECT_EQ(gs().paused, 0);
    EXPECT_EQ(count("EnemiesCtrl"), 1);
  } else {
    EXPECT_EQ(gs().paused, pausedBefore);
    EXPECT_EQ(count("pause_msg"), msgs);
    EXPECT_EQ(count("dark"), darks);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundTest,
                         ::testing::Values(BackgroundCase{"DuringTheCountdown", [](PauseTest& t) { t.step(200); },
                                                          false},
                                           BackgroundCase{"Running", [](PauseTest& t) { t.ready(); }, true},
                                           BackgroundCase{"OnceTheResultsShow",
                                                          [](PauseTest& t) {
                                                            t.ready();
                                                            t.gs().hp = 0;
                                                            t.step();
                                                          },
                                                          false},
                                           BackgroundCase{"WhileTheResultsOfferContinue",
                                                          [](PauseTest& t) {
                                                            t.ready();
                                                            t.gs().hp = 0;
                                                            t.step(200);
                                                          },
                                                          false},
                                           BackgroundCase{"AlreadyPaused",
                                                          [](PauseTest& t) {
                                                            t.ready();
                                                            t.pause();
                                                          },
                                                          false},
                                           BackgroundCase{"WhileTheMessageLeaves",
                                                          [](PauseTest& t) {
                                                            t.ready();
                                                            Entity* msg = t.pauseAndSettle();
                                                            t.tapOn(t.ref(msg, "cont"));
                                                            t.step(3);
                                                          },
                                                          false},
                                           BackgroundCase{"PausedByOthers",
                                                          [](PauseTest& t) {
                                                            t.ready();
                                                            t.gs().paused = 1;
                                                          },
                                                          false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mv::test
