// Screen changes, start-up, the loading screen and the run reset.
#include <gtest/gtest.h>

#include <ostream>

#include "session/flow.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

// tapKind comes after this many frames, so a button still popping in cannot make a row fail.
constexpr int kPopIn = 40;  // frames after which every menu button has popped in

// One button tapped on one screen. `clickable` is written to the game state before the tap: at 0,
// play and options do nothing, while btn_mavrok, btn_credits, back and back_options still work, so
// the table holds both kinds of button.
struct ChangeRow {
  const char* from;
  const char* who;
  double clickable;
  const char* to;
  const char* music;  // the track playing afterwards
};
void PrintTo(const ChangeRow& r, std::ostream* os) { *os << r.who << " on " << r.from; }

class ScreenChange : public ::testing::TestWithParam<ChangeRow> {};

TEST_P(ScreenChange, TapLeadsWhereTheTableSays) {
  const ChangeRow& r = GetParam();
  GameHarness h;
  h.start(r.from);
  // Gives every row the same known track. A row that ends on music_menu then shows that the tap
  // left the music alone; only the working play row swaps it for music_run.
  h.plat.audio.playMusic("music_menu", true);
  // A button the screen did not place itself is created here, so a row tests what the kind does
  // when tapped, not the layout of the screen.
  if (!h.world().first(r.who)) h.world().create(r.who, 480, 320);
  h.gs().clickable = r.clickable;
  h.step(kPopIn);
  // Discards what sounded during the pop-in, leaving only the tap's own sounds for the count at
  // the end.
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, r.who));
  EXPECT_EQ(h.world().screen(), r.to);
  EXPECT_EQ(h.plat.audio.track(), r.music);
  EXPECT_TRUE(h.plat.audio.musicPlaying());
  // One side has to be a std::string: comparing two const char* would compare addresses, not the
  // screen names.
  const bool moved = std::string(r.to) != r.from;
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), moved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Menus, ScreenChange,
                         ::testing::Values(ChangeRow{"Main_Room", "play", 1, "Loading", "music_run"},
                                           ChangeRow{"Main_Room", "play", 0, "Main_Room", "music_menu"},
                                           ChangeRow{"Main_Room", "weapons", 1, "Weapons", "music_menu"},
                                           ChangeRow{"Main_Room", "btn_mavrok", 0, "Mavrok", "music_menu"},
                                           ChangeRow{"Main_Room", "options", 1, "Options", "music_menu"},
                                           ChangeRow{"Main_Room", "options", 0, "Main_Room", "music_menu"},
                                           ChangeRow{"Main_Room", "btn_credits", 0, "Credits", "music_menu"},
                                           ChangeRow{"Options", "back", 0, "Main_Room", "music_menu"},
                                           ChangeRow{"Credits", "store", 1, "Weapons", "music_menu"},
                                           ChangeRow{"Credits", "back_options", 0, "Options", "music_menu"}),
                         [](const auto& info) {
                           return std::string(info.param.from) + "_" + info.param.who + "_" +
                                  std::to_string(info.index);
                         });

TEST(ScreenFlow, EveryScreenOfTheGameExistsAndHasAWayOn) {
  GameHarness h;
  for (const char* s : {"Logo", "Main_Room", "Loading", "Level_1", "XP_and_Goals", "New_Rank", "Weapons", "Mavrok",
                        "Options", "Credits", "Tutorial"}) {
    ASSERT_NO_THROW(h.world().start(s)) << s;
    h.step(2);
  }
  // The menu screens lead back to the menu.
  for (const char* s : {"Weapons", "Mavrok", "Options", "Credits"}) {
    h.world().start(s);
    EXPECT_EQ(h.world().count("back"), 1) << s;
  }
  h.world().start("New_Rank");
  EXPECT_EQ(h.world().count("continue_2"), 1);
}

TEST(ScreenFlow, LogoWaitsFiveSecondsThenOpensTheMenu) {
  GameHarness h;
  h.start("Logo");
  h.gs().played = 2;  // a returning player
  // Stops one frame short of five seconds, with the logo still up and no music. The single step
  // below makes the change, which pins the wait to an exact frame.
  h.step(seconds(5) - 1);
  EXPECT_EQ(h.world().screen(), "Logo");
  EXPECT_FALSE(h.plat.audio.musicPlaying());
  h.step();
  EXPECT_EQ(h.world().screen(), "Main_Room");
  EXPECT_EQ(h.plat.audio.track(), "music_menu");
  EXPECT_TRUE(h.plat.audio.musicLooping());
}

TEST(ScreenFlow, LogoFadesInWithItsSoundAndOutAgain) {
  GameHarness h;
  h.start("Logo");
  Entity* logo = h.world().first("logo");
  ASSERT_NE(logo, nullptr);
  h.step(20);
  EXPECT_EQ(countSound(h.plat.audio.started(), "snd_logo"), 1);
  h.step(60);
  EXPECT_GT(logo->alpha, 0.95);
  // It starts fading out 3.5 s after it is fully in, and the screen ends at
  // 5 s whatever stage the fade has reached.
  h.step(295 - 80);
  // Has to hold before `logo` is read again, because the pointer is to an entity of this screen.
  ASSERT_EQ(h.world().screen(), "Logo");
  EXPECT_EQ(fieldNumber(logo, "fade"), 3.0);
  EXPECT_LT(logo->alpha, 0.5);
}

// The first launch and the next one share the storage folder: a new Game
// over the same platform is a new process.
void relaunch(GameHarness& h) {
  // The new Game is built before the assignment destroys the old one. Pointers and references into
  // the old world or state are dead after this call; h.plat and what it has stored carry on.
  h.game = std::make_unique<Game>(h.plat.platform(), 2, sourceAssetsDir() + "/sprites.json");
  h.start("Logo");
}

TEST(ScreenFlow, FirstLaunchGoesToTheTutorialOnceAndForAll) {
  GameHarness h;
  h.start("Logo");
  h.step(seconds(5) - 1);
  EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "tutorial", -1), 1);
  h.step();
  EXPECT_EQ(h.world().screen(), "Tutorial");
  EXPECT_EQ(h.gs().tutorial, 0);
  EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "tutorial", -1), 0);
  // The menu music starts over as the moving lesson comes in.
  EXPECT_EQ(h.plat.audio.track(), "music_menu");
  EXPECT_TRUE(h.plat.audio.musicLooping());
  EXPECT_EQ(h.world().count("player_tutorial"), 1);
  EXPECT_EQ(h.world().count("star_HUD"), 1);
  EXPECT_EQ(h.world().first("star_HUD")->x, 828);
  EXPECT_EQ(h.world().first("star_HUD")->y, 75);
}

// Closing the game during the tutorial (the process ends with it on screen)
// skips it for good, as does every later launch.
TEST(ScreenFlow, NoTutorialOnAnyLaterLaunch) {
  GameHarness h;
  h.start("Logo");
  h.step(seconds(5) + 60);
  ASSERT_EQ(h.world().screen(), "Tutorial");
  for (int launch = 0; launch < 2; ++launch) {
    relaunch(h);
    h.step(seconds(5));
    EXPECT_EQ(h.world().screen(), "Main_Room") << launch;
    EXPECT_EQ(h.plat.audio.track(), "music_menu");
  }
}

// The browser fetches the tutorial's files first or last by what
// tutorialAhead says as the game starts: it must name where the logo leads,
// on a first launch and on the ones after it.
TEST(ScreenFlow, TutorialAheadNamesWhereTheLogoLeads) {
  GameHarness h;
  h.start("Logo");
  for (int launch = 0; launch < 3; ++launch) {
    if (launch > 0) relaunch(h);
    const bool ahead = tutorialAhead(h.world());
    EXPECT_EQ(ahead, launch == 0) << launch;
    h.step(seconds(5) + 1);
    EXPECT_EQ(h.world().screen(), ahead ? "Tutorial" : "Main_Room") << launch;
  }
}

// The launch already counts as played, so the next one is not a first.
TEST(ScreenFlow, FirstLaunchEndedBeforeTheLogoFinishedSkipsTheTutorialNextTime) {
  GameHarness h;
  h.start("Logo");
  // Two seconds is inside the five-second wait, so the first Game is replaced before it has chosen
  // a screen to go to.
  h.step(seconds(2));
  relaunch(h);
  h.step(seconds(5));
  EXPECT_EQ(h.world().screen(), "Main_Room");
  EXPECT_EQ(h.plat.audio.track(), "music_menu");
  EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "tutorial", -1), 1);
}

TEST(ScreenFlow, LogoHoldsTheSessionControllerOnce) {
  GameHarness h;
  h.start("Logo");
  EXPECT_EQ(h.world().count("Ctrl"), 1);
  // The extra frame makes sure the logo has been left, so the start below really enters it a
  // second time. A second Ctrl beside a surviving one would make the count 2.
  h.step(seconds(5) + 1);
  h.world().start("Logo");
  EXPECT_EQ(h.world().count("Ctrl"), 1);
}

TEST(ScreenFlow, LoadingLastsSevenSecondsAndTenFrames) {
  for (OsKind os : {OsKind::Other, OsKind::Android}) {
    GameHarness h;
    h.plat.device.os_ = os;
    h.start("Main_Room");
    h.step(5);
    h.world().start("Loading");
    // The last frame on which the loading screen is still up; one more step opens the level.
    h.step(seconds(7) + 10 - 1);
    EXPECT_EQ(h.world().screen(), "Loading");
    h.step();
    EXPECT_EQ(h.world().screen(), "Level_1");
    EXPECT_EQ(countCalls(h.plat.log, "banner_add"), os == OsKind::Android ? 1 : 0);
    EXPECT_EQ(countCalls(h.plat.log, "banner_move"), os == OsKind::Android ? 1 : 0);
  }
}

TEST(ScreenFlow, LoadingLabelAndHintSlideInAndOutBeforeTheRun) {
  GameHarness h;
  h.start("Loading");
  Entity* label = h.world().first("loading");
  Entity* hint = h.world().first("hints");
  ASSERT_TRUE(label && hint);
  // The two start off opposite sides, the label at 1600 and the hint at -1400, and both settle
  // near 480.
  EXPECT_EQ(label->x, 1600);
  EXPECT_EQ(hint->x, -1400);
  // Kept because the label may be destroyed during the long step below. A handle can be asked
  // whether its entity still exists; a plain pointer cannot.
  const Handle labelId = label->handle();
  h.step(120);
  EXPECT_NEAR(label->x, 480, 10);
  EXPECT_NEAR(hint->x, 480, 10);
  // 120 frames have run, so taking off 121 stops one frame before the level opens.
  h.step(seconds(7) + 10 - 121);
  ASSERT_EQ(h.world().screen(), "Loading");
  EXPECT_FALSE(h.world().first("hints"));  // out by 5 s + its slide
  ASSERT_TRUE(h.world().exists(labelId));
  EXPECT_GT(h.world().get(labelId)->x, 1000);  // on its way out
}

TEST(ScreenFlow, TitleSignsInOnceAProcessOnPhones) {
  GameHarness h;
  h.plat.device.os_ = OsKind::Android;
  // The player stays signed out, so a second visit to the menu would ask again if the first
  // attempt were not remembered.
  h.plat.games.signInWorks = false;
  h.start("Main_Room");
  h.world().start("Options");
  h.world().start("Main_Room");
  h.step();
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), 1);
  EXPECT_EQ(h.gs().try_, 3);
  EXPECT_EQ(h.gs().has_tried, 1);

  GameHarness desk;
  desk.start("Main_Room");
  EXPECT_EQ(countCalls(desk.plat.log, "sign_in"), 0);
}

TEST(RunReset, ClearsTheRunAndKeepsWhatOutlivesIt) {
  GameHarness h;
  GameState& g = h.gs();
  struct Row {
    const char* field;
    double before, after;
  };
  const Row rows[] = {
      {"max_hp", 130, 130},
      {"hp", 12, 130},
      {"lvl_start", 0, 1},
      {"lvl_missile", 2, 0},
      {"stars_lvl", 77, 0},
      {"stage", 5, 0},
      {"new_rank", 1, 0},
      {"xp_lvl", 900, 0},
      {"dist_lvl", 412.5, 0},
      {"paused", 1, 0},
      {"is_airstrike", 1, 0},
      // Not part of the reset: pulses held, the street look, ad pacing,
      // red stars waiting and the chain counters.
      {"lvl_pulse", 2, 2},
      {"street", 3, 3},
      {"ad_timer", 44, 44},
      {"stars_to_get", 2, 2},
      {"chain", 3, 3},
      {"exp_chain", 1, 1},
      {"headshot_chain", 2, 2},
  };
  for (const Row& r : rows) ASSERT_TRUE(g.fields().write(g, r.field, r.before)) << r.field;
  runReset(g);
  for (const Row& r : rows) {
    Value v;
    g.fields().read(g, r.field, v);
    EXPECT_EQ(asNumber(v).value_or(-1), r.after) << r.field;
  }
}

TEST(RunReset, PlayRefillsEveryMagazineAndTheResultsPromptDoesNot) {
  GameHarness h;
  GameState& g = h.gs();
  for (int n = 1; n <= 7; ++n) {
    // Each magazine gets its own size, 10 up to 70, so a refill that mixed up two weapons would
    // show.
    g.wepmaxammo[n] = 10 * n;
    g.wepammo[n] = 0;
  }
  refillAmmunition(g);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(g.wepammo[n], 10 * n) << n;

  h.start("XP_and_Goals");
  g.wepmaxammo[2] = 20;
  g.wepammo[2] = 1;
  h.step(420);
  ASSERT_TRUE(tapKind(h, "tap"));
  EXPECT_EQ(h.world().screen(), "Main_Room");
  // Still the single round set above: leaving the results does not refill. The play tap below
  // raises it to 20.
  EXPECT_EQ(g.wepammo[2], 1);
  h.step(kPopIn);
  ASSERT_TRUE(tapKind(h, "play"));
  EXPECT_EQ(h.world().screen(), "Loading");
  EXPECT_EQ(g.wepammo[2], 20);
}

}  // namespace
}  // namespace mv::test
