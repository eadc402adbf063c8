// The main menu's messages: the daily bonus, the rate request, the quit
// confirmation, their buttons and the continue button of explanations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/sprites.hpp"
#include "game/settings.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

// Runs the main menu on a test harness, opens its messages, taps their buttons, and checks the
// game state, the entity fields and the stored profile against each other. One fixture replays a
// launch from a given profile text, while the other starts on a running menu and opens a message
// by a tap or by setting the state that makes it due. A panel's "move" reads 2 once it has arrived
// and 3 while it leaves, and gs().clickable stays 0 until it has gone. Entities that may vanish
// during a step are held by Handle and looked up again each time.
double stored(GameHarness& h, const char* key) { return h.plat.storage.read("init.ini", "Main", key, -1); }

// The main menu of a game whose profile is `ini` (none: a first launch),
// from the logo on, as a launch goes.
struct Launch {
  GameHarness h;
  Launch(const std::string& ini, int day, std::uint64_t seed = 1) : h(seed, day) {
    // Written before start() so that the launch reads this profile.
    if (!ini.empty()) h.dir.write("init.ini", ini);
    h.start();
    h.step(seconds(5) + 1);
    // A first launch may lead into the tutorial; the menu is what is tested.
    if (h.world().screen() != "Main_Room") h.world().gotoScreen("Main_Room");
    // Gives the menu a frame to run before the constructor returns, because the daily bonus test
    // looks for its panel straight away.
    h.step();
  }
  // The profile as it stands on disk; handing it to another Launch plays a relaunch.
  std::string ini() { return h.dir.read("init.ini"); }
};

// A menu with the menu's buttons popped in, on a game already running.
struct Menu : ::testing::Test {
  GameHarness h;
  void SetUp() override {
    h.start("Main_Room");
    h.gs().review = 2;  // no rate request unless a test asks for one
    // Long enough for the menu's buttons to pop in, since a touch on a button that has not grown
    // yet does nothing.
    h.step(45);
  }
  // Marks a bonus as owed (1) and lets the menu open the panel itself. It returns in the frame of
  // arrival, so the count-up and its timer are still at their start.
  void openDaily() {
    h.gs().is_daily = 1;
    h.stepUntil([&] { return arrived("daily_msg"); }, 200);
  }
  // Waits for the buttons as well as the panel, because they grow on their own timers. A failed
  // ASSERT_TRUE leaves only this helper; the calling test goes on.
  void openQuit() {
    ASSERT_TRUE(tapKind(h, "close"));
    h.stepUntil([&] { return arrived("sure_msg") && grown("yes_close") && grown("no_close"); }, 200);
  }
  // Undoes the "answered" state that SetUp sets. With review_time at 0 the play time needed is
  // already reached.
  void openRate() {
    h.gs().review = 0;
    h.gs().review_time = 0;
    h.stepUntil([&] { return arrived("rate_msg") && grown("yes_rate") && grown("btn_later"); }, 200);
  }
  bool arrived(const char* panel) {
    Entity* p = h.world().first(panel);
    return p && fieldNumber(p, "move") == 2;
  }
  // A "grow" of 0 means the button is still waiting for its timer. The limit of 0.65 lies below
  // the 0.7 that message buttons settle at, so the pulse does not make a grown button fail this
  // check.
  bool grown(const char* button) {
    Entity* b = h.world().first(button);
    return b && fieldNumber(b, "grow") != 0 && b->xscale > 0.65;
  }
};

// --- the daily bonus ----------------------------------------------------------

TEST(DailyBonus, OncePerDayNeverOnASameDayRelaunchAndSavedTheMomentItIsGiven) {
  struct Day {
    int day;
    bool bonus;
  };
  // A first launch, the same day again, the next day, that day again, and
  // the day after.
  const Day days[] = {{15, false}, {15, false}, {16, true}, {16, false}, {17, true}};
  // Carried from one pass to the next, so each launch starts on the profile the previous one left.
  std::string ini;
  double banked = 0;
  for (const Day& d : days) {
    Launch l(ini, d.day);
    GameHarness& h = l.h;
    Entity* panel = h.world().first("daily_msg");
    ASSERT_EQ(panel != nullptr, d.bonus) << "day " << d.day;
    if (panel) {
      const Handle ph = panel->handle();
      const double add = fieldNumber(panel, "add");
      // 2 means the panel has been made for the bonus that was owed; the stars themselves come
      // later.
      EXPECT_EQ(h.gs().is_daily, 2);
      // Stops in the very frame the stars change. No step runs between here and the check of the
      // stored value, so a save that came even one frame later would fail.
      h.stepUntil([&] { return h.gs().stars != banked; }, 400);
      EXPECT_EQ(h.gs().stars, banked + add);
      EXPECT_EQ(stored(h, "stars"), banked + add) << "written in the frame it is given";
      banked += add;
      h.stepUntil([&] { return h.gone(ph); }, 300);
      EXPECT_EQ(h.gs().clickable, 1);
    }
    // Runs on for a while to catch a second panel in the same launch.
    h.step(60);
    EXPECT_EQ(h.count("daily_msg"), 0);
    ini = l.ini();
  }
  // A second launch on day 17 must load the sum of the two bonuses and add nothing.
  EXPECT_EQ(Launch(ini, 17).h.gs().stars, banked);
}

TEST(DailyBonus, AmountIsFiveHundredToAThousand) {
  double lo = 1e9, hi = 0;
  GameHarness h;
  h.start("Options");
  for (int i = 0; i < 300; ++i) {
    Entity* p = h.make("daily_msg", -1400, 320);
    const double add = fieldNumber(p, "add");
    // Removed before any step runs, so no panel gets as far as counting up.
    p->remove();
    EXPECT_EQ(add, std::floor(add));
    lo = std::min(lo, add);
    hi = std::max(hi, add);
  }
  EXPECT_GE(lo, 500);
  EXPECT_LE(hi, 1000);
  // Shows that the draws reach near both ends. If the 501 whole amounts are equally likely, 300
  // draws miss all of 500 to 529 with a chance of (471/501)^300, about one in a hundred million.
  EXPECT_LT(lo, 530);
  EXPECT_GT(hi, 970);
}

TEST_F(Menu, DailyAmountIsCountedUpOnThePanelBeforeItIsGiven) {
  const double before = h.gs().stars;
  openDaily();
  Entity* p = h.world().first("daily_msg");
  const Handle ph = p->handle();
  const double add = fieldNumber(p, "add");
  EXPECT_EQ(fieldNumber(p, "start"), 1);
  EXPECT_EQ(p->timerLeft(0), seconds(3));
  // Starts below 0 so that a first shown amount of 0 passes.
  double last = -1;
  // Stops one frame short of the timer: the full amount must be on the panel by then with the
  // stars still unchanged. The single step after the loop is the one that pays and sends the panel
  // out.
  for (int i = 0; i < seconds(3) - 1; ++i) {
    h.step();
    const double show = fieldNumber(h.at(ph), "show");
    EXPECT_GE(show, last);
    EXPECT_EQ(show, std::floor(show));
    last = show;
  }
  EXPECT_EQ(last, add);
  EXPECT_EQ(h.gs().stars, before);
  h.step();
  EXPECT_EQ(h.gs().stars, before + add);
  EXPECT_EQ(fieldNumber(h.at(ph), "move"), 3);
}

// --- taps while a message is open ----------------------------------------------

struct OpenRow {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from row to row.
  const char* name;
  void (Menu::*open)();
};

// Lets a failure show the row's name instead of its raw bytes. GoogleTest finds it by argument
// type, so it has to stay in the namespace of the row.
void PrintTo(const OpenRow& r, std::ostream* os) { *os << r.name; }

// Menu is already a ::testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class UnderAMessage : public Menu, public ::testing::WithParamInterface<OpenRow> {};

// Every button the menu has, and every spot of the panel and the screen
// around it, is tapped: nothing leaves the screen, nothing opens, and the
// guarded buttons stay silent.
TEST_P(UnderAMessage, TheMenuIgnoresTaps) {
  (this->*GetParam().open)();
  const int darks = h.count("dark");
  // Tells whether a tap at this point could answer the message. The box reaches 0.6 of the
  // sprite's size to each side, a little more than the 0.55 a centred sprite covers at scale 1.1,
  // the height of the pop-in.
  auto onAnswer = [&](double x, double y) {
    for (const char* b : {"yes_rate", "btn_later", "yes_close", "no_close"})
      if (Entity* e = h.world().first(b);
          e && e->sprite && std::fabs(x - e->x) <= e->sprite->w * 0.6 && std::fabs(y - e->y) <= e->sprite->h * 0.6)
        return true;  // within the button at its largest pulse
    return false;
  };
  for (const char* b : {"play", "options", "close", "weapons", "sign_in", "achievements", "leaderboard"}) {
    const Entity* e = h.world().first(b);
    ASSERT_NE(e, nullptr) << b;
    if (onAnswer(e->x, e->y)) continue;  // a tap there answers the message
    // Empties the list of started sounds so that the count below belongs to this tap alone.
    h.plat.audio.takeStarted();
    ASSERT_TRUE(tapKind(h, b)) << b;
    EXPECT_EQ(h.world().screen(), "Main_Room") << b;
    EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 0) << b;
    EXPECT_EQ(h.count("dark"), darks) << b;
  }
  for (double x = 200; x <= 780; x += 40)
    for (double y = 180; y <= 500; y += 40) {
      // Frames pass during the sweep, so the daily panel can finish and leave the menu live again.
      // The break ends only this column, but the same check stops each later column before its
      // first tap.
      if (h.gs().clickable == 1) break;  // the daily bonus has left by itself
      if (onAnswer(x, y)) continue;
      h.tap(x, y);
      ASSERT_EQ(h.world().screen(), "Main_Room") << x << "," << y;
    }
  EXPECT_FALSE(h.plat.system.quitRequested);
  EXPECT_EQ(countCalls(h.plat.log, "open_url"), 0);
  // Exactly one means the message was neither closed nor opened twice. The comparison goes through
  // std::string because two const char* would be compared by address.
  EXPECT_EQ(h.count("sure_msg") + h.count("rate_msg"), GetParam().name == std::string("daily") ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Messages, UnderAMessage,
                         ::testing::Values(OpenRow{"daily", &Menu::openDaily}, OpenRow{"quit", &Menu::openQuit},
                                           OpenRow{"rate", &Menu::openRate}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the rate request -------------------------------------------------------------

struct RateRow {
  const char* name;
  double played, review, review_time, total_time, session_time;
  bool quitOpen;  // the quit confirmation is open
  bool opens;
};
void PrintTo(const RateRow& r, std::ostream* os) { *os << r.name; }

class RateRequest : public ::testing::TestWithParam<RateRow> {};

TEST_P(RateRequest, OpensOnlyWhenDueAndTheMenuIsFree) {
  const RateRow& r = GetParam();
  GameHarness h;
  h.start("Main_Room");
  h.step(40);
  if (r.quitOpen) {
    ASSERT_TRUE(tapKind(h, "close"));
  }
  GameState& g = h.gs();
  g.played = r.played;
  g.review = r.review;
  g.review_time = r.review_time;
  g.total_time = r.total_time;
  g.session_time = r.session_time;
  // Kept to two frames so that passing time does not carry a row that is one short, such as 479 of
  // 480, over its limit.
  h.step(2);
  EXPECT_EQ(h.count("rate_msg"), r.opens ? 1 : 0);
  // Opening turns review to 1, which blocks another request in this process; a request that stays
  // closed must leave the value alone.
  EXPECT_EQ(g.review, r.opens ? 1 : r.review);
  if (r.opens) {
    EXPECT_EQ(g.clickable, 0);
  }
}

// With played at 0 only the session counts: 480 of 480 opens, 479 does not, and 5000 in total with
// a session of 100 does not either. With played above 0 the total must reach review_time and the
// session must reach 90, so 600 and 90 open while 599 or 89 do not. A review of 1 or 2, or an open
// quit confirmation, blocks the request whatever the times.
INSTANTIATE_TEST_SUITE_P(Launches, RateRequest,
                         ::testing::Values(RateRow{"FirstLaunchBeforeItsTime", 0, 0, 480, 0, 479, false, false},
                                           RateRow{"FirstLaunchOnTime", 0, 0, 480, 0, 480, false, true},
                                           RateRow{"FirstLaunchCountsThisSessionOnly", 0, 0, 480, 5000, 100, false,
                                                   false},
                                           RateRow{"LaterLaunchDue", 3, 0, 600, 600, 90, false, true},
                                           RateRow{"LaterLaunchTooSoonInTheSession", 3, 0, 600, 600, 89, false, false},
                                           RateRow{"LaterLaunchTooLittlePlay", 3, 0, 600, 599, 400, false, false},
                                           RateRow{"AskedThisProcess", 3, 1, 0, 9999, 999, false, false},
                                           RateRow{"Answered", 3, 2, 0, 9999, 999, false, false},
                                           RateRow{"NeverOverTheQuitConfirmation", 3, 0, 0, 9999, 999, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, DailyBonusFirstThenTheRateRequestOnceItHasLeft) {
  h.gs().review = 0;
  h.gs().review_time = 0;
  h.gs().played = 3;
  // Above the 90 a later launch needs, so both messages are due at once and only their order is
  // tested.
  h.gs().session_time = 200;
  h.gs().is_daily = 1;
  h.step();
  ASSERT_EQ(h.count("daily_msg"), 1);
  const Handle daily = h.world().first("daily_msg")->handle();
  // Also stops if the request appears early, in which case the daily panel is still there and the
  // next check fails.
  h.stepUntil([&] { return h.gone(daily) || h.count("rate_msg") > 0; }, 600);
  EXPECT_TRUE(h.gone(daily));
  // The request is not open yet in the frame the bonus leaves; it follows in the next one.
  EXPECT_EQ(h.count("rate_msg"), 0);
  h.step();
  EXPECT_EQ(h.count("rate_msg"), 1);
}

struct OpenRowOs {
  OsKind os;
  const char* url;
};

void PrintTo(const OpenRowOs& r, std::ostream* os) { *os << r.url; }

class RateYes : public ::testing::TestWithParam<OpenRowOs> {};

TEST_P(RateYes, OpensTheStorePageOfThePlatformAndSavesTheAnswer) {
  GameHarness h;
  // Set before start() so that the whole run sees the same platform.
  h.plat.device.os_ = GetParam().os;
  h.start("Main_Room");
  h.gs().review = 0;
  h.gs().review_time = 0;
  h.step(60);
  ASSERT_TRUE(tapKind(h, "yes_rate"));
  // Asserted before log.back() is read, so that the log is known to hold an entry.
  ASSERT_EQ(countCalls(h.plat.log, "open_url"), 1);
  EXPECT_EQ(h.plat.log.back().id, GetParam().url);
  EXPECT_EQ(h.gs().review, 2);
  EXPECT_EQ(stored(h, "review"), 2);
  h.step(120);
  EXPECT_EQ(h.count("rate_msg"), 1) << "the request stays open";
}

INSTANTIATE_TEST_SUITE_P(Platforms, RateYes,
                         ::testing::Values(OpenRowOs{OsKind::Android, settings::kStorePageAndroid},
                                           OpenRowOs{OsKind::iOS, settings::kStorePageIos},
                                           OpenRowOs{OsKind::Other, settings::kStorePageOther}));

TEST(RateRequest, AFailedOpenLeavesTheRequestForALaterLaunch) {
  std::string ini;
  {
    // The last day played equals today, so no daily bonus comes ahead of the request. A total of
    // 50 against a review_time of 0 leaves only the session time to be met, which is set below.
    Launch l("[Main]\nplayed=4\nlast=15\nreview_time=0\ntotal_time=50\ntutorial=0\n", 15);
    GameHarness& h = l.h;
    h.plat.system.openUrlWorks = false;
    h.gs().session_time = 90;
    h.step(60);
    ASSERT_TRUE(tapKind(h, "yes_rate"));
    EXPECT_EQ(countCalls(h.plat.log, "open_url"), 1);
    // Asked in this process but not stored as answered, which is what lets the relaunch below ask
    // again.
    EXPECT_EQ(h.gs().review, 1);
    EXPECT_NE(stored(h, "review"), 2);
    ini = l.ini();
  }
  Launch again(ini, 15);
  again.h.gs().session_time = 90;
  again.h.step();
  EXPECT_EQ(again.h.count("rate_msg"), 1);
}

TEST_F(Menu, LaterDismissesTheRequestAsNoDismissesTheQuitConfirmation) {
  openRate();
  const Handle yes = h.world().first("yes_rate")->handle();
  const Handle later = h.world().first("btn_later")->handle();
  const Handle msg = h.world().first("rate_msg")->handle();
  // The two buttons know each other and the later button knows its panel; through these links one
  // tap can remove the other button and send the panel out.
  EXPECT_EQ(fieldHandle(h.at(yes), "no"), later);
  EXPECT_EQ(fieldHandle(h.at(later), "yes"), yes);
  EXPECT_EQ(fieldHandle(h.at(later), "msg"), msg);
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, "btn_later"));
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 1);
  EXPECT_TRUE(h.gone(yes));
  EXPECT_EQ(fieldNumber(h.at(msg), "move"), 3);
  // The menu stays blocked while the panel slides out, and the tapped button remains until the
  // panel has gone.
  EXPECT_EQ(h.gs().clickable, 0);
  h.stepUntil([&] { return h.gone(msg); }, 300);
  EXPECT_TRUE(h.gone(later));
  EXPECT_EQ(h.gs().clickable, 1);
  EXPECT_EQ(fieldNumber(h.world().first("MessageCtrl"), "can"), 1);
  EXPECT_EQ(fieldNumber(h.world().first("dark"), "die"), 1);
  // Memory says "asked" while the disk still says 0, so this process stays quiet and a later
  // launch may ask again.
  EXPECT_EQ(h.gs().review, 1);
  EXPECT_EQ(stored(h, "review"), 0);
  h.step(120);
  EXPECT_EQ(h.count("rate_msg"), 0) << "asked once per process";
  ASSERT_TRUE(tapKind(h, "play"));
  EXPECT_EQ(h.world().screen(), "Loading");
}

// Each message button pops in to 1.1, settles at 0.7 and pulses up to 0.8.
TEST_F(Menu, MessageButtonsPopInThenPulse) {
  h.gs().review = 0;
  h.gs().review_time = 0;
  h.step();
  std::vector<Handle> buttons;
  for (const char* kind : {"yes_rate", "btn_later"}) {
    Entity* b = h.world().first(kind);
    ASSERT_NE(b, nullptr) << kind;
    EXPECT_EQ(b->xscale, 0);
    buttons.push_back(b->handle());
  }
  // The first 100 frames are measured apart from the other 200, because the pop-in to 1.1 would
  // break the pulse's upper bound of 0.8.
  std::vector<double> peak(2, 0), lo(2, 9), hi(2, 0);
  for (int i = 0; i < 300; ++i) {
    h.step();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
      const Entity* b = h.at(buttons[k]);
      EXPECT_EQ(b->yscale, b->xscale);
      if (i < 100) {
        peak[k] = std::max(peak[k], b->xscale);
      } else {
        lo[k] = std::min(lo[k], b->xscale);
        hi[k] = std::max(hi[k], b->xscale);
      }
    }
  }
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    EXPECT_GT(peak[k], 1.08) << k;
    EXPECT_GE(lo[k], 0.69) << k;
    EXPECT_LE(hi[k], 0.8) << k;
    EXPECT_GT(hi[k], 0.78) << k;
  }
}

// --- the quit confirmation ---------------------------------------------------------

TEST_F(Menu, QuitButtonsStandAHundredEitherSideFromTheStart) {
  // Taps directly instead of calling openQuit(), which would return only after the slide this test
  // watches.
  ASSERT_TRUE(tapKind(h, "close"));
  Entity* p = h.world().first("sure_msg");
  ASSERT_NE(p, nullptr);
  const Handle ph = p->handle();
  for (int i = 0; i < 40; ++i) {
    Entity* m = h.at(ph);
    EXPECT_EQ(h.world().first("yes_close")->x, m->x + 100) << i;
    EXPECT_EQ(h.world().first("no_close")->x, m->x - 100) << i;
    EXPECT_EQ(h.world().first("yes_close")->y, m->y + 71);
    h.step();
  }
}

TEST_F(Menu, NoClosesTheConfirmationAndTheMenuAnswersAgain) {
  openQuit();
  const Handle msg = h.world().first("sure_msg")->handle();
  const Handle yes = h.world().first("yes_close")->handle();
  const Handle no = h.world().first("no_close")->handle();
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, "no_close"));
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 1);
  EXPECT_TRUE(h.gone(yes));
  h.stepUntil([&] { return h.gone(msg); }, 300);
  EXPECT_TRUE(h.gone(no));
  EXPECT_EQ(h.gs().clickable, 1);
  // The close button has a guard of its own besides clickable: it drops to 0 when the question is
  // asked and has to return to 1 before the button can ask again.
  EXPECT_EQ(fieldNumber(h.world().first("close"), "click"), 1);
  EXPECT_FALSE(h.plat.system.quitRequested);
  h.step(100);
  EXPECT_EQ(h.count("dark"), 0);
  ASSERT_TRUE(tapKind(h, "close"));
  EXPECT_EQ(h.count("sure_msg"), 1) << "asks again";
}

TEST_F(Menu, YesSavesThePlayTimeThenEndsTheProcess) {
  openQuit();
  // Set after the message has opened, so the stored 4321 shows a save made since then.
  h.gs().total_time = 4321;  // played since the last periodic save
  h.plat.audio.takeStarted();
  ASSERT_TRUE(tapKind(h, "yes_close"));
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 1);
  EXPECT_EQ(stored(h, "total_time"), 4321);
  EXPECT_TRUE(h.plat.system.quitRequested);
  ASSERT_FALSE(h.plat.log.empty());
  // Quitting must be the last call logged, after everything else the tap sets off.
  EXPECT_EQ(h.plat.log.back().op, "quit");
}

// --- leaving ------------------------------------------------------------------------

struct LeaveRow {
  const char* panel;
  void (Menu::*open)();
  const char* dismiss;  // nullptr: leaves by itself
  std::vector<const char*> buttons;
};

void PrintTo(const LeaveRow& r, std::ostream* os) { *os << r.panel; }

class PanelLeaves : public Menu, public ::testing::WithParamInterface<LeaveRow> {};

// Until its last frame every panel, and every button it made, is drawn
// wholly outside the display at least once it is gone; none of its buttons
// outlives it.
TEST_P(PanelLeaves, WhollyOffTheDisplayThenGoneWithItsButtons) {
  const LeaveRow& r = GetParam();
  (this->*r.open)();
  if (r.dismiss) {
    ASSERT_TRUE(tapKind(h, r.dismiss));
  }
  const Handle ph = h.world().first(r.panel)->handle();
  // Works out the drawn left and right edges from the sprite's origin, taking the scale without
  // its sign so that a mirrored sprite has the same width. For a sprite 100 wide with origin 50 at
  // scale 0.7 and x -35, the edges are -70 and 0, which counts as off the display.
  auto offDisplay = [&](const Entity* e) {
    const SpriteInfo* s = e->sprite;
    const double left = e->x - s->originX * std::fabs(e->xscale), right = left + s->w * std::fabs(e->xscale);
    return right <= 0 || left >= kScreenW;
  };
  bool lastOff = false;
  std::vector<Handle> buttons;
  // Collected after the dismissing tap, so a button which that tap has already removed is left
  // out.
  for (const char* b : r.buttons)
    if (Entity* e = h.world().first(b)) buttons.push_back(e->handle());
  for (int i = 0; i < 400 && !h.gone(ph); ++i) {
    // Overwritten before each step, so after the loop it holds the verdict on the last frame in
    // which the panel existed.
    lastOff = offDisplay(h.at(ph));
    for (Handle b : buttons)
      if (Entity* e = h.at(b)) lastOff = lastOff && offDisplay(e);
    h.step();
  }
  ASSERT_TRUE(h.gone(ph));
  EXPECT_TRUE(lastOff) << "still showing in its last frame";
  for (const char* b : r.buttons) EXPECT_EQ(h.count(b), 0) << b;
  EXPECT_EQ(h.gs().clickable, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PanelLeaves,
    ::testing::Values(LeaveRow{"daily_msg", &Menu::openDaily, nullptr, {}},
                      LeaveRow{"rate_msg", &Menu::openRate, "btn_later", {"yes_rate", "btn_later"}},
                      LeaveRow{"sure_msg", &Menu::openQuit, "no_close", {"yes_close", "no_close"}}),
    [](const auto& info) { return std::string(info.param.panel); });

TEST(Messages, ANewMainMenuTakesTapsWhateverTheLastOneLeftOpen) {
  GameHarness h;
  h.start("Main_Room");
  h.gs().is_daily = 1;
  h.step(30);
  ASSERT_EQ(h.gs().clickable, 0);
  h.world().gotoScreen("Mavrok");  // an unguarded way out under the panel
  h.step();
  h.world().gotoScreen("Main_Room");
  h.step(40);
  // clickable belongs to the game state and outlives the screen, so a new menu has to set it back
  // to 1 itself.
  EXPECT_EQ(h.gs().clickable, 1);
  ASSERT_TRUE(tapKind(h, "play"));
  EXPECT_EQ(h.world().screen(), "Loading");
}

// --- the continue button of explanations ---------------------------------------------

TEST(ContinueButton, PopsInWithAShakeThenSendsItsPanelOutOnce) {
  GameHarness h;
  h.start("Options");
  // Any panel with a "move" field would serve; the daily one stands in for an explanation here.
  Entity* panel = h.make("daily_msg", 480, 320);
  const Handle ph = panel->handle();
  Entity* c = h.make("continue_3", 480, 420);
  const Handle ch = c->handle();
  // The button refers to its panel by entity id, stored as a number.
  ASSERT_TRUE(tryWriteField(*c, "msg", Value{static_cast<double>(panel->id())}));
  const int wait = c->timerLeft(0);
  EXPECT_GE(wait, 10);
  EXPECT_LE(wait, 25);
  // Stops one frame before the timer runs out: no size and no shake yet. The next step starts
  // both.
  h.step(wait - 1);
  EXPECT_EQ(h.at(ch)->xscale, 0);
  EXPECT_EQ(h.count("ShakeCtrl"), 0);
  h.step();
  EXPECT_EQ(h.count("ShakeCtrl"), 1);
  h.step(60);
  h.plat.audio.takeStarted();
  // Puts the panel at rest, so that the 3 read after the tap is a change made since.
  writeField(*h.at(ph), "move", 2.0);
  ASSERT_TRUE(tapKind(h, "continue_3"));
  EXPECT_EQ(fieldNumber(h.at(ph), "move"), 3);
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 1);
  // Back to 2 once more; a second tap that still worked would turn it to 3 again.
  writeField(*h.at(ph), "move", 2.0);
  ASSERT_TRUE(tapKind(h, "continue_3"));
  EXPECT_EQ(fieldNumber(h.at(ph), "move"), 2) << "later taps do nothing";
  EXPECT_EQ(countSound(h.plat.audio.takeStarted(), "snd_menu"), 0);
}

}  // namespace
}  // namespace mv::test
