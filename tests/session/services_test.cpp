// The advertising and game services as the game uses them: the start-up
// calls, interstitials and their retries, banners, sign-in, achievements,
// the leaderboard, and a desktop that calls nothing beyond start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/config.hpp"
#include "game/settings.hpp"
#include "session/services.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

// Also names the StartUp test instances, so the words have to stay plain: gtest takes only
// letters, digits and underscores in a parameterised test name.
const char* osName(OsKind os) { return os == OsKind::Android ? "android" : os == OsKind::iOS ? "ios" : "other"; }

// Reduces a log to its operation names in call order, so one comparison checks which calls were
// made, in what order, and that there was no other.
std::vector<std::string> ops(const ServiceLog& log) {
  std::vector<std::string> out;
  for (const ServiceCall& c : log) out.push_back(c.op);
  return out;
}

// The calls recorded since `from`.
ServiceLog since(const ServiceLog& log, std::size_t from) { return ServiceLog(log.begin() + from, log.end()); }

// Falls back to -1, a value no test here expects, so a key that was never written cannot pass for
// a stored 0.
double stored(GameHarness& h, const char* key) { return h.plat.storage.read("init.ini", "Main", key, -1); }

// Writes a GameState field by its name, which lets a table row choose the field. The ASSERT leaves
// only this helper: with an unknown name the failure is recorded and the calling test runs on.
void setState(GameHarness& h, const char* field, double v) {
  GameState& g = h.gs();
  ASSERT_TRUE(g.fields().write(g, field, v)) << field;
}

// A device of `os`, on or off the network, signed in or out; a sign-in
// asked for never completes.
void onDevice(GameHarness& h, OsKind os, bool online, bool signedIn) {
  // Call this before start: the main menu settles its automatic sign-in within its first frame,
  // from the values set here.
  h.plat.device.os_ = os;
  h.plat.device.online_ = online;
  h.plat.games.signedIn_ = signedIn;
  h.plat.games.signInWorks = false;
}

// Uses EXPECT because gtest's fatal assertions need a function that returns void. A field that
// cannot be read as a number comes back as -1.
double getState(GameHarness& h, const char* field) {
  GameState& g = h.gs();
  Value v;
  EXPECT_TRUE(g.fields().read(g, field, v)) << field;
  return asNumber(v).value_or(-1);
}

// --- Start-up -------------------------------------------------------------

class StartUp : public testing::TestWithParam<OsKind> {};

// Runs through the whole logo and 30 frames of the next screen, so an initialisation or load
// repeated by a screen change would show in the counts.
TEST_P(StartUp, InitialisesWithTheInterstitialUnitAndLoadsOnce) {
  GameHarness h;
  h.plat.device.os_ = GetParam();
  h.start("Logo");
  h.step(seconds(5) + 30);  // on to the tutorial
  // Stops here if the log is too short, since the next lines index its first two entries.
  ASSERT_GE(h.plat.log.size(), 2u);
  EXPECT_EQ(h.plat.log[0].op, "ad_init");
  EXPECT_EQ(h.plat.log[0].id, settings::kInterstitialUnit);
  EXPECT_EQ(h.plat.log[1].op, "ad_load");
  EXPECT_EQ(countCalls(h.plat.log, "ad_init"), 1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 1);
  // Nothing in this test makes the ad ready, so the start-up load is still pending.
  EXPECT_EQ(h.gs().is_loading, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryPlatform, StartUp, testing::Values(OsKind::Android, OsKind::iOS, OsKind::Other),
                         [](const auto& i) { return std::string(osName(i.param)); });

// --- Interstitial ---------------------------------------------------------

struct TriggerCase {
  const char* name;
  // An ad is due once ad_timer has reached max_ad_timer: 119 of 120 is not enough, 120 of 120 is,
  // and so is 200 of 180.
  double ad_timer, max_ad_timer;
  int readyAt;  // frame after the death from which one is ready; 0 at once, -1 never
  int leaveAt;  // frame the run screen is left; -1 never
  int shownAt;  // frame of the show; -1 none
  // The timer right after the death: 0 if an ad was due, otherwise what it was before.
  double timerAfter;
};
// gtest finds this by argument-dependent lookup and prints the row's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class Trigger : public testing::TestWithParam<TriggerCase> {};

// Creating die_msg stands for the death. Each pass of the loop then changes readiness or the
// screen first and steps one frame after, so frame f already runs with what was set for f.
TEST_P(Trigger, ShowsOnceWhenDueAndReadyThenAsksForOneLoad) {
  const TriggerCase& c = GetParam();
  GameHarness h;
  h.plat.device.os_ = OsKind::Android;
  h.start("Credits");
  h.gs().ad_timer = c.ad_timer;
  h.gs().max_ad_timer = c.max_ad_timer;
  // Start-up has logged its own ad_load by now. Counting from this mark leaves only the loads that
  // follow the death.
  const std::size_t from = h.plat.log.size();
  // The loop starts at frame 1, so an ad that is ready at once has to be set before the death.
  if (c.readyAt == 0) h.plat.ads.setReady();
  h.world().create("die_msg", 480, 260);
  // The timer is settled while die_msg is being created, before any frame is stepped.
  EXPECT_EQ(h.gs().ad_timer, c.timerAfter);
  EXPECT_EQ(h.count("InterstitialCtrl"), c.ad_timer >= c.max_ad_timer ? 1 : 0);
  int shownAt = -1;
  // The latest show expected is on frame 25. The frames up to 120 leave time for a second show or
  // an extra load to appear.
  for (int f = 1; f <= 120; ++f) {
    if (f == c.readyAt) h.plat.ads.setReady();
    // Leaving on frame 12 falls between the try on frame 10, which finds no ad, and readiness on
    // frame 23. The later tries must have gone with the screen, since an ad is ready from then on
    // and is still not shown.
    if (f == c.leaveAt) h.world().start("Options");
    h.step();
    if (shownAt < 0 && countCalls(h.plat.log, "ad_show") > 0) shownAt = f;
  }
  const ServiceLog after = since(h.plat.log, from);
  EXPECT_EQ(shownAt, c.shownAt);
  EXPECT_EQ(countCalls(after, "ad_show"), c.shownAt > 0 ? 1 : 0);
  // After a show exactly one load asks for the next one.
  EXPECT_EQ(countCalls(after, "ad_load"), c.shownAt > 0 ? 1 : 0);
  // The flag is 1 in every row, even in one_short, where an ad is ready and unused. It therefore
  // does not tell a ready ad from one still loading.
  EXPECT_EQ(h.gs().is_loading, 1);
}

// The death spends the timer, not the show: due_never_ready and screen_left_before_ready both end
// at 0 without an ad, so that turn is lost and the count starts over.
INSTANTIATE_TEST_SUITE_P(Deaths, Trigger,
                         testing::Values(TriggerCase{"one_short", 119, 120, 0, -1, -1, 119},
                                         TriggerCase{"due_and_ready", 120, 120, 0, -1, 10, 0},
                                         TriggerCase{"past_due_and_ready", 200, 180, 0, -1, 10, 0},
                                         // Retried every 5 frames from frame 10: ready at 23, shown at 25.
                                         TriggerCase{"due_not_ready_then_ready", 150, 150, 23, -1, 25, 0},
                                         TriggerCase{"due_never_ready", 150, 150, -1, -1, -1, 0},
                                         TriggerCase{"screen_left_before_ready", 180, 180, 23, 12, -1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// An ad is ready and the timer is far past due, so only the platform can hold the ad back. The
// timer must also keep its 500, as no turn was taken.
TEST(Interstitial, NeverTriggeredOffPhones) {
  GameHarness h;
  h.start("Credits");
  h.gs().ad_timer = 500;
  h.plat.ads.setReady();
  h.world().create("die_msg", 480, 260);
  h.step(60);
  EXPECT_EQ(h.count("InterstitialCtrl"), 0);
  EXPECT_EQ(h.gs().ad_timer, 500);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 0);
}

// A failed load is asked for again after a while, as often as it fails, and
// the next interstitial still shows once one loads.
TEST(Interstitial, AFailedStartUpLoadIsRetriedAndInterstitialsGoOn) {
  GameHarness h;
  h.plat.device.os_ = OsKind::Android;
  h.start("Credits");
  h.plat.ads.failAll();  // the start-up load failed; so does every load for now
  // The first retry comes retry + 1 frames after the failure is set. The second load fails too,
  // and the third follows exactly retry frames after it, which the steps below pin to the frame.
  const int retry = seconds(kAdRetrySeconds);
  h.step(retry);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 1);
  h.step();
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 2);
  h.step(retry - 1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 2);
  h.step();
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 3);  // it failed again
  h.plat.ads.setNotReady();                         // loads go through from now on
  // Longer than one full wait, so a pending load mistaken for a failed one would be asked for a
  // fourth time here.
  h.step(retry + 5);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 3);  // a load still going is left alone
  EXPECT_EQ(h.gs().is_loading, 1);

  h.plat.ads.setReady();
  // Puts the next death exactly at the limit, so after all the failures the ad shows on frame 10,
  // just as in the due_and_ready row.
  h.gs().ad_timer = h.gs().max_ad_timer;
  h.world().create("die_msg", 480, 260);
  h.step(10);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 1);
}

TEST(Interstitial, ALoadThatFailsAfterAShowIsRetriedOnAnyScreen) {
  GameHarness h;
  h.plat.device.os_ = OsKind::Android;
  h.start("Credits");
  h.plat.ads.setReady();
  h.gs().ad_timer = h.gs().max_ad_timer;
  h.world().create("die_msg", 480, 260);
  // Stops one frame before the show on frame 10. The show and the load after it share that frame,
  // so failures have to be switched on in between.
  h.step(9);
  h.plat.ads.failLoads = true;  // the load after the show fails
  h.step();
  ASSERT_EQ(countCalls(h.plat.log, "ad_show"), 1);
  // One load from start-up and one asked for by the show.
  ASSERT_EQ(countCalls(h.plat.log, "ad_load"), 2);
  EXPECT_EQ(h.plat.ads.interstitialStatus(), kAdFailed);
  h.world().start("Options");  // the run screen and its InterstitialCtrl are gone
  // The retry still comes after retry + 1 frames, so it cannot depend on InterstitialCtrl being
  // alive.
  h.step(seconds(kAdRetrySeconds) + 1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), 3);
}

// --- Banners --------------------------------------------------------------

struct BannerCase {
  OsKind os;
  bool run;  // the run's start overlay, else the loading screen
  // The exact calls in order; an empty list means that no service is called at all.
  std::vector<std::string> ops;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << osName(c.os) << (c.run ? " dark_start" : " Loading"); }

class Banner : public testing::TestWithParam<BannerCase> {};

// Only calls after the mark are compared, which leaves out the initialisation and load made at
// start-up.
TEST_P(Banner, ComesWithLoadingAndGoesWithTheStartOverlayOnPhones) {
  const BannerCase& c = GetParam();
  GameHarness h;
  h.plat.device.os_ = c.os;
  h.start("Credits");
  const std::size_t from = h.plat.log.size();
  // The overlay is made on the Credits screen, where no banner was ever added. Its removal call is
  // therefore made without checking for one.
  if (c.run) h.make("dark_start");
  else h.world().start("Loading");
  h.step();
  const ServiceLog after = since(h.plat.log, from);
  EXPECT_EQ(ops(after), c.ops);
  // Off phones the log is empty here and has no entries to look at.
  if (!c.run && !after.empty()) {
    EXPECT_EQ(after[0].id, settings::kBannerUnit);
    EXPECT_EQ(after[0].number, 1);  // banner type
    EXPECT_EQ(after[1].number, 0);  // at the left edge
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Banner,
                         testing::Values(BannerCase{OsKind::Android, false, {"banner_add", "banner_move"}},
                                         BannerCase{OsKind::iOS, false, {"banner_add", "banner_move"}},
                                         BannerCase{OsKind::Other, false, {}},
                                         BannerCase{OsKind::Android, true, {"banner_remove"}},
                                         BannerCase{OsKind::iOS, true, {"banner_remove"}},
                                         BannerCase{OsKind::Other, true, {}}));

// --- Sign-in --------------------------------------------------------------

struct AutoSignInCase {
  OsKind os;
  bool signedIn, online;
  int signIns;
  // try_ ends at 3 in every phone row, even when signed in or offline and no sign-in was asked
  // for: the first visit to the menu uses up the try either way. Off phones it ends at 4.
  double tryAfter;
};
void PrintTo(const AutoSignInCase& c, std::ostream* os) {
  *os << osName(c.os) << (c.signedIn ? " signed in" : " signed out") << (c.online ? " online" : " offline");
}

class AutoSignIn : public testing::TestWithParam<AutoSignInCase> {};

TEST_P(AutoSignIn, OnlySignedOutAndOnlineAndOnceAProcess) {
  const AutoSignInCase& c = GetParam();
  GameHarness h;
  // For the offline row this matters twice: the try is spent while the network is away, and the
  // network coming back below does not give it back.
  onDevice(h, c.os, c.online, c.signedIn);
  h.start("Main_Room");
  h.step();
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), c.signIns);
  EXPECT_EQ(h.gs().try_, c.tryAfter);
  // Back on the menu later, even signed out and online now: no second try.
  h.plat.device.online_ = true;
  h.plat.games.signedIn_ = false;
  h.world().start("Options");
  h.world().start("Main_Room");
  h.step();
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), c.signIns);
  EXPECT_EQ(h.gs().try_, c.tryAfter);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AutoSignIn,
                         testing::Values(AutoSignInCase{OsKind::Android, false, true, 1, 3},
                                         AutoSignInCase{OsKind::iOS, false, true, 1, 3},
                                         AutoSignInCase{OsKind::Android, true, true, 0, 3},
                                         AutoSignInCase{OsKind::Android, false, false, 0, 3},
                                         AutoSignInCase{OsKind::Other, false, true, 0, 4}));

// Holds a harness whose menu is opened by each test through open, because the device and sign-in
// state must be set before the screen starts.
struct MenuFixture : testing::Test {
  GameHarness h;
  void open(OsKind os, bool signedIn, bool online = true) {
    h.plat.device.os_ = os;
    h.plat.games.signedIn_ = signedIn;
    // Keeps signedIn_ at the value given. If the menu's automatic sign-in succeeded, the button
    // would shrink away before a test could tap it.
    h.plat.games.signInWorks = false;
    h.plat.device.online_ = online;
    h.start("Main_Room");
    h.step(60);  // every button has popped in
    // Drops the sounds made while the menu opened, so a test would hear only those that follow.
    h.takeSounds();
  }
};

using SignInButton = MenuFixture;

TEST_F(SignInButton, TakesOneTapASecond) {
  open(OsKind::Android, false);
  // The menu's automatic sign-in is already in the log. It is counted apart so that the checks
  // below measure taps alone.
  const int auto_ = countCalls(h.plat.log, "sign_in");
  ASSERT_TRUE(tapKind(h, "sign_in"));
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), auto_ + 1);
  h.step(seconds(1) - 3);
  // tapKind returns true even when the button ignores the tap, so a refusal can be seen only in
  // the log.
  ASSERT_TRUE(tapKind(h, "sign_in"));  // still within the second
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), auto_ + 1);
  // A refused tap does not start the second over. If it did, the next tap, two frames later, would
  // be refused as well.
  h.step(2);
  ASSERT_TRUE(tapKind(h, "sign_in"));
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), auto_ + 2);

  h.gs().clickable = 0;  // a message is up
  // Waits out the one-second limit first, so that clickable alone is what stops the next tap.
  h.step(seconds(1));
  ASSERT_TRUE(tapKind(h, "sign_in"));
  EXPECT_EQ(countCalls(h.plat.log, "sign_in"), auto_ + 2);
}

TEST_F(SignInButton, OfflineOrOffPhonesTapsAskNothing) {
  // Each pair meets just one of the two conditions, a phone or a network, so neither is enough by
  // itself. Every pair gets its own harness and the fixture's is left unused.
  for (auto [os, online] : {std::pair{OsKind::Android, false}, std::pair{OsKind::Other, true}}) {
    GameHarness g;
    g.plat.device.os_ = os;
    g.plat.device.online_ = online;
    g.start("Main_Room");
    g.step(60);
    ASSERT_TRUE(tapKind(g, "sign_in"));
    // Counts over the whole log, so the menu's automatic sign-in must be absent too, not just the
    // one from the tap.
    EXPECT_EQ(countCalls(g.plat.log, "sign_in"), 0) << osName(os);
  }
}

TEST_F(SignInButton, ShrinksAwayOnceSignedInAndStaysInert) {
  open(OsKind::Android, false);
  // The state changes without any tap, so the button has to watch the sign-in state itself rather
  // than the outcome of its own request.
  h.plat.games.signedIn_ = true;
  h.step(60);
  Entity* b = h.world().first("sign_in");
  // The button is hidden but not destroyed, so it can still be found and its fields read after it
  // has shrunk away.
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(fieldNumber(b, "die"), 1);
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(fieldNumber(b, "click"), 0);
  h.plat.games.signedIn_ = false;  // signed out again: it stays gone
  h.step(60);
  EXPECT_FALSE(b->visible);
}

struct ServiceButtonCase {
  const char* kind;
  OsKind os;
  bool signedIn, online;
  // What the tap alone adds to the log, in order; empty when it reaches no service.
  std::vector<std::string> ops;
};
void PrintTo(const ServiceButtonCase& c, std::ostream* os) {
  *os << c.kind << " " << osName(c.os) << (c.signedIn ? " signed in" : " signed out")
      << (c.online ? " online" : " offline");
}

class ServiceButton : public testing::TestWithParam<ServiceButtonCase> {};

TEST_P(ServiceButton, ShowsTheServiceScreenOrSignsIn) {
  const ServiceButtonCase& c = GetParam();
  GameHarness h;
  onDevice(h, c.os, c.online, c.signedIn);
  h.start("Main_Room");
  h.step(60);
  h.takeSounds();
  // Taken after the menu has opened. On a phone that is signed out and online, the automatic
  // sign-in would otherwise be counted along with the one from the tap.
  const std::size_t from = h.plat.log.size();
  ASSERT_TRUE(tapKind(h, c.kind));
  EXPECT_EQ(ops(since(h.plat.log, from)), c.ops);
  const auto sounds = h.takeSounds();
  // The click sounds once in every row, including those where no service is called.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "snd_menu"), 1);
}

// The network matters only for signing in: a signed-in phone that is offline still asks for the
// leaderboard, while a signed-out one that is offline asks for nothing. Off phones, being signed
// in changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Taps, ServiceButton,
    testing::Values(ServiceButtonCase{"achievements", OsKind::Android, true, true, {"show_achievements"}},
                    ServiceButtonCase{"leaderboard", OsKind::iOS, true, true, {"show_leaderboard"}},
                    ServiceButtonCase{"achievements", OsKind::iOS, false, true, {"sign_in"}},
                    ServiceButtonCase{"leaderboard", OsKind::Android, false, true, {"sign_in"}},
                    ServiceButtonCase{"leaderboard", OsKind::Android, true, false, {"show_leaderboard"}},
                    ServiceButtonCase{"achievements", OsKind::Android, false, false, {}},
                    ServiceButtonCase{"achievements", OsKind::Other, true, true, {}},
                    ServiceButtonCase{"leaderboard", OsKind::Other, false, true, {}}));

TEST(ServiceButtons, CreationSavesThePlayTime) {
  GameHarness h;
  h.start("Credits");
  h.gs().total_time = 777;
  h.make("leaderboard", 895, 580);
  EXPECT_EQ(stored(h, "total_time"), 777);
  // A different value from the first, so the stored 778 can only come from the second button's own
  // save.
  h.gs().total_time = 778;
  h.make("achievements", 895, 470);
  EXPECT_EQ(stored(h, "total_time"), 778);
}

// --- Achievements ---------------------------------------------------------

struct AchievementCase {
  // The name serves twice, as the GameState field and as the key in init.ini. The same goes for
  // counter.
  const char* flag;
  const char* counter;
  // Reaching it is enough: 499 headshots post nothing, 500 do.
  double threshold;
  const char* id;
};
void PrintTo(const AchievementCase& c, std::ostream* os) { *os << c.flag; }

class Achievement : public testing::TestWithParam<AchievementCase> {};

TEST_P(Achievement, PostedOnceAtItsThresholdWhileSignedInAndSavedAtOnce) {
  const AchievementCase& c = GetParam();
  GameHarness h;
  h.start("Credits");
  // No phone is set up here, because posting depends on being signed in and not on the platform.
  h.plat.games.signedIn_ = true;
  // Signed in but one short, so only the counter holds the post back. The next step turns this
  // round: the counter is reached and only the sign-in is lacking.
  setState(h, c.counter, c.threshold - 1);
  h.step(5);
  EXPECT_EQ(countCalls(h.plat.log, "post_achievement"), 0);
  EXPECT_EQ(getState(h, c.flag), 0);

  // Reached while signed out: nothing yet.
  h.plat.games.signedIn_ = false;
  setState(h, c.counter, c.threshold);
  h.step(30);
  EXPECT_EQ(countCalls(h.plat.log, "post_achievement"), 0);
  // Expects a stored 0, not the -1 of an absent key, so the flag is already in the file before it
  // is earned.
  EXPECT_EQ(stored(h, c.flag), 0);

  // The first frame signed in posts it, with its own identifier, and saves the flag.
  h.plat.games.signedIn_ = true;
  h.step();
  ASSERT_EQ(countCalls(h.plat.log, "post_achievement"), 1);
  EXPECT_EQ(h.plat.log.back().id, c.id);
  EXPECT_EQ(h.plat.log.back().number, 100);
  EXPECT_EQ(getState(h, c.flag), 1);
  EXPECT_EQ(stored(h, c.flag), 1);
  // The counter stays past the threshold for another 60 frames, so the flag alone has to prevent a
  // second post.
  setState(h, c.counter, c.threshold + 50);
  h.step(60);
  EXPECT_EQ(countCalls(h.plat.log, "post_achievement"), 1);

  // Never again on a later launch.
  GameHarness again;
  // The save is put in place before start, so that the new game loads the flag from it.
  again.dir.write("init.ini", h.dir.read("init.ini"));
  // setState changed the counter in memory only. Writing it to the file makes sure the next launch
  // is past the threshold and that nothing but the saved flag stops the post.
  again.plat.storage.write("init.ini", "Main", c.counter, c.threshold + 50);
  again.plat.games.signedIn_ = true;
  again.start("Credits");
  again.step(60);
  EXPECT_EQ(countCalls(again.plat.log, "post_achievement"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counted, Achievement,
    testing::Values(AchievementCase{"what_a_headache", "headshots", 500, settings::kAchWhatAHeadache},
                    AchievementCase{"total_mavrok", "killed", 1000, settings::kAchTotalMavrok},
                    AchievementCase{"spartan_shields", "shield", 250, settings::kAchSpartanShields},
                    AchievementCase{"to_the_rescue", "pickup", 100, settings::kAchToTheRescue}),
    [](const auto& i) { return std::string(i.param.flag); });

TEST(Achievements, EarnedOverSeveralLaunchesArePostedOnTheFirstFrameSignedIn) {
  GameHarness h;
  // Both counters qualify, one exactly at its threshold and one 100 past it. The single step below
  // has to post both, so posts are not spread over frames.
  h.plat.storage.write("init.ini", "Main", {{"played", 3}, {"killed", 1000}, {"headshots", 600}});
  h.plat.games.signedIn_ = true;
  h.start("Credits");
  h.step();
  ASSERT_EQ(countCalls(h.plat.log, "post_achievement"), 2);
  // In the table's order.
  std::vector<std::string> ids;
  for (const ServiceCall& c : h.plat.log)
    if (c.op == "post_achievement") ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::string>{settings::kAchWhatAHeadache, settings::kAchTotalMavrok}));
}

TEST(Achievements, TheAirstrikeOneIsPostedOnlyByAPurchaseWhileSignedIn) {
  GameHarness h;
  h.start("Credits");
  h.plat.games.signedIn_ = true;
  // Posts and saves within the call itself; no frame is stepped before the checks.
  postBombsAway(h.world());
  ASSERT_EQ(countCalls(h.plat.log, "post_achievement"), 1);
  EXPECT_EQ(h.plat.log.back().id, settings::kAchBombsAway);
  EXPECT_EQ(h.plat.log.back().number, 100);
  EXPECT_EQ(h.gs().bombs_away, 1);
  EXPECT_EQ(stored(h, "bombs_away"), 1);
  // The flag set by the first call turns the second into a call that posts nothing.
  postBombsAway(h.world());
  EXPECT_EQ(countCalls(h.plat.log, "post_achievement"), 1);

  // Bought signed out: never posted, not even after signing in.
  GameHarness out;
  out.start("Credits");
  postBombsAway(out.world());
  out.step();
  out.plat.games.signedIn_ = true;
  out.step(60);
  EXPECT_EQ(countCalls(out.plat.log, "post_achievement"), 0);
  // The flag stays 0, yet nothing catches up later. The counted achievements differ: they are
  // looked at again each frame and wait for a sign-in.
  EXPECT_EQ(out.gs().bombs_away, 0);
  EXPECT_EQ(stored(out, "bombs_away"), 0);
}

// --- Leaderboard ----------------------------------------------------------

TEST(Leaderboard, ANewBestIsPostedOnceAndAnEqualRunPostsNothing) {
  struct Row {
    double best, dist;
    int posts;
  };
  // 301 beats 300, an equal 300 does not, and on a fresh profile with a best of 0 even half a unit
  // counts as a new best.
  for (Row r : {Row{300, 301, 1}, Row{300, 300, 0}, Row{0, 0.5, 1}}) {
    GameHarness h;
    h.start("Credits");
    h.plat.games.signedIn_ = true;
    h.gs().best_dist = r.best;
    h.gs().dist_lvl = r.dist;
    h.world().create("die_msg", 480, 260);
    // One frame short of a second after the death nothing may be posted yet. The five seconds that
    // follow leave room for a repeated post to show.
    h.step(seconds(1) - 1);
    EXPECT_EQ(countCalls(h.plat.log, "post_score"), 0);
    h.step(seconds(5));
    ASSERT_EQ(countCalls(h.plat.log, "post_score"), r.posts) << r.dist;
    if (r.posts) {
      EXPECT_EQ(h.plat.log.back().op, "post_score");
      EXPECT_EQ(h.plat.log.back().id, settings::kLeaderboardBestDist);
      // Compared with best_dist as it stands after the run, so the posted score and the kept
      // record have to agree.
      EXPECT_EQ(h.plat.log.back().number, h.gs().best_dist);
    }
  }
}

// --- A desktop ------------------------------------------------------------

// Everything that would reach a service on a phone, on a platform that is
// neither: only the start-up calls are made.
TEST(Desktop, CallsNothingBeyondStartUp) {
  GameHarness h;
  // An ad is ready from the start, so a lack of one cannot explain why none is shown.
  h.plat.ads.setReady();
  h.start("Logo");
  // Sends the logo to the main menu instead of the tutorial, where there would be no service
  // buttons to tap.
  h.gs().tutorial = 0;
  h.gs().headshots = 600;
  h.gs().killed = 1200;
  // The logo takes five seconds; the 60 frames after it let the menu buttons pop in before they
  // are tapped.
  h.step(seconds(5) + 60);
  ASSERT_EQ(h.world().screen(), "Main_Room");
  for (const char* b : {"sign_in", "achievements", "leaderboard"}) {
    ASSERT_TRUE(tapKind(h, b)) << b;
    // Keeps the taps a second apart, so the limit on repeated sign-in taps is not what silences
    // them.
    h.step(seconds(1));
  }
  h.world().start("Loading");
  // The exact length of the loading screen, which ends in the run.
  h.step(seconds(7) + 10);
  ASSERT_EQ(h.world().screen(), "Level_1");
  h.step(seconds(6));  // the start overlay has come and gone
  // Sets up all that a death can trigger on a phone: an overdue ad and, on the next line, a new
  // best distance.
  h.gs().ad_timer = 1000;
  h.gs().dist_lvl = h.gs().best_dist + 50;
  h.world().create("die_msg", 480, 260);
  postBombsAway(h.world());
  // Long enough for both delayed effects of a death, the ad on frame 10 and the score after about
  // a second.
  h.step(seconds(3));
  // Compares the whole log, so a single extra call of any kind at any point above fails the test.
  EXPECT_EQ(ops(h.plat.log), (std::vector<std::string>{"ad_init", "ad_load"}));
}

}  // namespace
}  // namespace mv::test
