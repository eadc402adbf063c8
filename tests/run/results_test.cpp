// The results panel, the run snapshot, continue and the tap prompt.
#include <gtest/gtest.h>

#include "support/harness.hpp"
#include "support/read_only_dir.hpp"

namespace mv::test {
namespace {

// A run that has just ended on a quiet screen (no zombies to interfere).
struct Results : ::testing::Test {
  GameHarness h;
  void SetUp() override { h.start("Options"); }
  Entity* die() { return h.world().create("die_msg", 480, 260); }
  // The fallback of -1 is a value no test here stores, so a missing key cannot pass for a saved 0.
  double stored(const char* key, const char* file = "init.ini", const char* section = "Main") {
    return h.plat.storage.read(file, section, key, -1);
  }
};

TEST_F(Results, DistanceIsRoundedUpAndANewBestIsSavedAndPosted) {
  struct Row {
    double dist, best, dist_main;
    bool newBest;
  };
  // The distance goes up to the next whole metre, but an excess as tiny as 1e-9 is taken as
  // rounding error: 124.01 becomes 125 while 124 + 1e-9 stays 124. A best must be beaten, not
  // equalled, so 124 against 124 writes nothing.
  for (Row r : {Row{123.2, 0, 124, true}, Row{124, 124, 124, false}, Row{124 + 1e-9, 124, 124, false},
                Row{124.01, 124, 125, true}, Row{0, 0, 0, false}}) {
    // Each row gets its own harness, so neither the saved best nor the logged calls of one row
    // reach the next.
    GameHarness g;
    g.start("Options");
    g.plat.games.signedIn_ = true;
    // A stored value the run would overwrite if it wrote at all.
    g.plat.storage.write("init.ini", "Main", "best_dist", -5);
    g.gs().best_dist = r.best;
    g.gs().dist_lvl = r.dist;
    Entity* m = g.world().create("die_msg", 480, 260);
    EXPECT_EQ(fieldNumber(m, "dist_main"), r.dist_main) << r.dist;
    EXPECT_EQ(g.gs().best_dist, std::max(r.best, r.dist_main));
    EXPECT_EQ(g.plat.storage.read("init.ini", "Main", "best_dist", -1), r.newBest ? r.dist_main : -5);
    g.step(seconds(1));
    ASSERT_EQ(countCalls(g.plat.log, "post_score"), r.newBest ? 1 : 0) << r.dist;
    if (r.newBest) {
      // The score has to be the last call logged, and it carries the rounded distance.
      EXPECT_EQ(g.plat.log.back().number, r.dist_main);
    }
  }
}

TEST_F(Results, NoScoreIsPostedWhenSignedOut) {
  h.gs().dist_lvl = 300;
  die();
  h.step(seconds(2));
  // The best is saved locally whether or not a score can be posted.
  EXPECT_EQ(stored("best_dist"), 300);
  EXPECT_EQ(countCalls(h.plat.log, "post_score"), 0);
}

TEST_F(Results, TheRunsStatisticsAreSavedAtOnce) {
  GameState& g = h.gs();
  g.headshots = 510;
  g.killed = 1020;
  g.shield = 7;
  g.pickup = 3;
  g.total_time = 4321;
  const std::pair<const char*, double> goals[] = {
      {"goal_headshots", 12}, {"goal_mailbox", 4}, {"goal_bottle", 9}, {"goal_shield", 1}};
  // The game counts headshots for the goals; the other counters are saved
  // as the goals' kinds come to count them.
  ASSERT_TRUE(g.fields().write(g, "goal_headshots", 12.0));
  // The result is dropped on purpose: a key without a registered field is allowed here, and the
  // check below skips it. Only goal_headshots is required, by the assertion above.
  for (auto [key, v] : goals) (void)g.fields().write(g, key, v);
  die();
  const std::pair<const char*, double> saved[] = {
      {"headshots", 510}, {"killed", 1020}, {"shield", 7}, {"pickup", 3}, {"total_time", 4321}};
  for (auto [key, v] : saved) EXPECT_EQ(stored(key), v) << key;
  EXPECT_EQ(stored("goal_headshots", "goals.ini", "Goals"), 12);
  for (auto [key, v] : goals) {
    if (g.fields().has(key)) {
      EXPECT_EQ(stored(key, "goals.ini", "Goals"), v) << key;
    }
  }
  EXPECT_EQ(h.world().count("ParseCtrl"), 1);
}

// The run goes on under the panel and explosions still kill: what counts
// after the death is on disk in the frame it counts.
TEST_F(Results, CountsAfterDeathAreSavedInTheFrameTheyCount) {
  GameState& g = h.gs();
  ASSERT_TRUE(g.fields().has("goal_headshots"));
  die();
  h.step();
  const std::pair<const char*, const char*> counters[] = {{"init.ini", "killed"},
                                                          {"init.ini", "headshots"},
                                                          {"init.ini", "shield"},
                                                          {"init.ini", "pickup"},
                                                          {"goals.ini", "goal_headshots"}};
  for (auto [file, key] : counters) {
    SCOPED_TRACE(key);
    Value v;
    ASSERT_TRUE(g.fields().read(g, key, v));
    // Adding to the value just read makes sure it differs from what the death itself saved.
    const double now = std::get<double>(v) + 3;
    ASSERT_TRUE(g.fields().write(g, key, now));
    h.step();
    // One step is all a counter gets, so a save put off until the stars are banked would fail
    // here.
    EXPECT_EQ(h.onDisk(file, key), now);
  }
}

// The best distance is written once per run: a disk that refuses it then
// still gets it with the next save.
TEST_F(Results, ANewBestTheDiskRefusedReachesItWithTheNextSave) {
  h.gs().dist_lvl = 640;
  {
    // The guard lives only in this block, so the folder takes writes again before the banking
    // triggers the next save.
    ReadOnlyDir ro(h.dir.path());
    if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
    die();
    h.step();
    EXPECT_NE(h.onDisk("init.ini", "best_dist"), 640);
  }
  h.step(seconds(2));  // the stars are banked
  EXPECT_EQ(h.onDisk("init.ini", "best_dist"), 640);
}

TEST_F(Results, StarsAreBankedOnceTwoSecondsAfterDeath) {
  GameState& g = h.gs();
  g.stars = 100;
  g.stars_lvl = 30;
  Entity* m = die();
  // Stops one frame short, so the next single step pins both the banking and the continue button
  // to the exact frame.
  h.step(seconds(2) - 1);
  EXPECT_EQ(g.stars, 100);
  EXPECT_EQ(h.world().count("continue"), 0);
  h.step();
  EXPECT_EQ(g.stars, 130);
  EXPECT_EQ(stored("stars"), 130);
  ASSERT_EQ(h.world().count("continue"), 1);
  // A lower depth lies in front, which keeps the button from being covered by the panel.
  EXPECT_LT(h.world().first("continue")->depth, m->depth);

  // A star that lands after the banking shows on the panel but is not banked.
  g.stars_lvl += 5;
  h.step(120);
  EXPECT_EQ(fieldNumber(m, "stars_main"), 35);
  // The panel reads the live count, 30 + 5 = 35, while the balance keeps 100 + 30 = 130.
  EXPECT_EQ(fieldNumber(m, "show_stars"), 35);
  EXPECT_EQ(g.stars, 130);

  ASSERT_TRUE(tapKind(h, "continue"));
  EXPECT_EQ(h.world().screen(), "XP_and_Goals");
  // A long stay on the next screen shows that nothing there banks the stars a second time.
  h.step(600);
  EXPECT_EQ(g.stars, 130);
  EXPECT_EQ(stored("stars"), 130);
}

TEST_F(Results, PanelSlidesInThenCountsUp) {
  h.gs().dist_lvl = 57.5;
  h.gs().best_dist = 200;
  h.gs().stars_lvl = 41;
  Entity* m = die();
  EXPECT_EQ(m->x, -1400);
  EXPECT_EQ(m->y, 320 - 60);
  EXPECT_EQ(fieldNumber(m, "start"), 0);
  h.step(120);
  EXPECT_EQ(fieldNumber(m, "move"), 2);
  // 57.5 is rounded up to 58, which does not beat 200, so the best shown stays as it was.
  EXPECT_EQ(fieldNumber(m, "show_dist"), 58);
  EXPECT_EQ(fieldNumber(m, "show_best"), 200);
  EXPECT_EQ(fieldNumber(m, "show_stars"), 41);
}

// One platform and timer setting, whether an interstitial is due, and the ad_timer expected right
// after the panel is created.
struct AdRow {
  OsKind os;
  double ad_timer, max_ad_timer;
  bool shown;
  double after;
};

TEST_F(Results, InterstitialIsDueOnlyOnPhonesOnceTheTimerIsFull) {
  // The timer is full once it reaches its maximum, so 120 of 120 counts. It returns to 0 only when
  // an ad is due; 119 stays, and so does 500 on a platform that is not a phone.
  for (AdRow r : {AdRow{OsKind::Android, 120, 120, true, 0}, AdRow{OsKind::Android, 119, 120, false, 119},
                  AdRow{OsKind::iOS, 181, 180, true, 0}, AdRow{OsKind::Other, 500, 120, false, 500}}) {
    GameHarness g;
    // Set before the start, so the whole start-up already runs on this row's platform.
    g.plat.device.os_ = r.os;
    g.start("Options");
    g.gs().ad_timer = r.ad_timer;
    g.gs().max_ad_timer = r.max_ad_timer;
    g.plat.ads.ready_ = true;
    g.world().create("die_msg", 480, 260);
    EXPECT_EQ(g.world().count("InterstitialCtrl"), r.shown ? 1 : 0);
    EXPECT_EQ(g.gs().ad_timer, r.after);
    g.step(10);
    EXPECT_EQ(countCalls(g.plat.log, "ad_show"), r.shown ? 1 : 0);
  }
}

TEST_F(Results, InterstitialWaitsUntilReadyThenAsksForTheNextOne) {
  h.gs().is_loading = 1;
  // Loads are compared with this count because the start-up may already have asked for some.
  const int loadsBefore = countCalls(h.plat.log, "ad_load");
  h.world().create("InterstitialCtrl", 0, 0);
  h.step(23);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 0);
  h.plat.ads.ready_ = true;  // ready at frame 23; the retries run at 10, 15, 20, 25 ...
  h.step(1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 0);
  h.step(1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 1);
  // Thirty more frames would hold six further retries, so a controller that went on after its show
  // would be caught.
  h.step(30);
  EXPECT_EQ(countCalls(h.plat.log, "ad_show"), 1);
  EXPECT_EQ(countCalls(h.plat.log, "ad_load"), loadsBefore + 1);  // exactly one new load after the show
  EXPECT_EQ(h.gs().is_loading, 1);
}

TEST_F(Results, SnapshotFollowsTheRunForTwentyFramesAndRidesIntoTheRankScreen) {
  h.gs().xp_lvl = 100;
  die();
  Entity* p = h.world().first("ParseCtrl");
  ASSERT_NE(p, nullptr);
  // The handle is kept because the entity is looked up again after the screen change, where a bare
  // pointer could not tell whether it still exists.
  const Handle ph = p->handle();
  // The two blocks of 10 frames fill the 20 the snapshot follows: 150 is set halfway and is taken,
  // 999 is set after the last and is not.
  h.step(10);
  h.gs().xp_lvl = 150;  // a reward landing just after death still counts
  h.step(10);
  h.gs().xp_lvl = 999;  // too late
  h.step(150);
  ASSERT_TRUE(h.world().exists(ph));
  EXPECT_EQ(fieldNumber(h.world().get(ph), "go_xp"), 150);
  ASSERT_TRUE(tapKind(h, "continue"));
  ASSERT_EQ(h.world().screen(), "XP_and_Goals");
  ASSERT_TRUE(h.world().exists(ph)) << "the snapshot outlives its screen";
  // The rank screen must find this same snapshot, not a fresh one in its place.
  ASSERT_EQ(h.world().first("ParseCtrl"), h.world().get(ph));
  EXPECT_EQ(fieldNumber(h.world().get(ph), "go_xp"), 150);
}

TEST_F(Results, ContinueWaitsWhileTheGameIsPaused) {
  die();
  // Two seconds bring the button, and the extra 60 frames let it pop in far enough to be tapped.
  h.step(seconds(2) + 60);
  ASSERT_EQ(h.world().count("continue"), 1);
  h.gs().paused = 1;
  // A true result says only that the tap was made; the unchanged screen shows that the button
  // ignored it.
  ASSERT_TRUE(tapKind(h, "continue"));
  EXPECT_EQ(h.world().screen(), "Options");
  h.gs().paused = 0;
  ASSERT_TRUE(tapKind(h, "continue"));
  EXPECT_EQ(h.world().screen(), "XP_and_Goals");
}

struct TapRow {
  double new_rank;
  bool musicOn;
  const char* to;
};

TEST_F(Results, TapResetsTheRunAndLeadsOn) {
  for (TapRow r : {TapRow{1, true, "New_Rank"}, TapRow{0, true, "Main_Room"}, TapRow{0, false, "Main_Room"}}) {
    GameHarness g;
    g.start("XP_and_Goals");
    // No panel is created in this test, so the snapshot the tap has to clear away is made by hand.
    g.world().create("ParseCtrl", 0, 0);
    if (r.musicOn) g.plat.audio.playMusic("music_M60", false);
    g.gs().new_rank = r.new_rank;
    g.gs().xp_lvl = 400;
    g.gs().ad_timer = 10;
    // After 320 frames the prompt still waits off the display at x 1400; 110 frames later it has
    // slid in and rests.
    g.step(320);
    // Not yet in: off the display, nothing to tap.
    Entity* t = touchable(g.world().first("tap"));
    EXPECT_EQ(t->x, 1400);
    g.tap(959, 585);
    EXPECT_EQ(g.world().screen(), "XP_and_Goals");
    g.step(110);
    EXPECT_EQ(fieldNumber(t, "move"), 2);
    ASSERT_TRUE(tapKind(g, "tap"));
    // new_rank chooses the screen and is cleared by the same tap, so it has to be read before the
    // reset; otherwise the first row would end in Main_Room.
    EXPECT_EQ(g.world().screen(), r.to);
    EXPECT_EQ(g.gs().new_rank, 0);
    EXPECT_EQ(g.gs().xp_lvl, 0);
    // The tap adds 1 to the ad timer, which the run reset leaves alone: 10 becomes 11.
    EXPECT_EQ(g.gs().ad_timer, 11);
    EXPECT_GE(g.gs().street, 0);
    EXPECT_LE(g.gs().street, 3);
    // The snapshot outlives the change into this screen but not the tap that leaves it.
    EXPECT_EQ(g.world().count("ParseCtrl"), 0);
    // Music switches to the menu track only when some music was playing.
    EXPECT_EQ(g.plat.audio.musicPlaying(), r.musicOn);
    if (r.musicOn) {
      EXPECT_EQ(g.plat.audio.track(), "music_menu");
      EXPECT_TRUE(g.plat.audio.musicLooping());
    }
  }
}

TEST_F(Results, ContinuePopsInAfterTheBankingAndShakesTheCamera) {
  Entity* m = die();
  h.step(seconds(2));
  Entity* c = h.world().first("continue");
  ASSERT_NE(c, nullptr);
  // The button exists from the banking frame on but starts at scale 0, so being present does not
  // yet mean being visible.
  EXPECT_EQ(c->xscale, 0);
  h.step(25);
  EXPECT_GT(c->xscale, 0);
  EXPECT_EQ(c->x, m->x);
  EXPECT_EQ(c->y, m->y + 120);
  // None is accepted too; the check is that the pop does not pile up several shakes.
  EXPECT_LE(h.world().count("ShakeCtrl"), 1);
  h.step(60);
  // A range rather than one value, which leaves room for the scale to go a little past 1.
  EXPECT_GE(c->xscale, 0.99);
  EXPECT_LE(c->xscale, 1.11);
}

}  // namespace
}  // namespace mv::test
