/*
 * Follows a run's XP from the results screen to the rank, the red stars and the saved profile. A
 * ParseCtrl made before the screen change carries the XP across; the bar then counts it frame by
 * frame, raising the rank and queuing stars that the New_Rank screen pays into stars_red. Most
 * checks pair the value in memory with the stored one, because the game may end between any two of
 * these steps. Tests load the profile by starting Options and only then set their own state, so
 * that loading does not overwrite it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "assembly/game.hpp"
#include "platform/headless/bundle.hpp"

#include "progress/ranks.hpp"
#include "support/harness.hpp"
#include "support/recording_canvas.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {
namespace {

// The results screen as a run leaves it: a snapshot holding the run's XP.
struct XpBarTest : ::testing::Test {
  GameHarness h;
  // The profile is loaded here, so a test can change gs() before calling arrive().
  void SetUp() override { h.start("Options"); }
  // The snapshot must exist and hold its XP before the screen changes, since the bar takes its
  // go_xp on arrival.
  Entity* arrive(double runXp) {
    Entity* p = h.make("ParseCtrl", 0, 0);
    setFieldNumber(p, "go_xp", runXp);
    setFieldNumber(p, "get_them", 0);
    h.world().start("XP_and_Goals");
    return h.world().first("xp_bar");
  }
  // Steps until the bar counts; the frame that counts first is the next.
  void untilCounting(Entity* bar) {
    h.stepUntil([&] { return fieldNumber(bar, "start") == 3; }, 200);
  }
  double stored(const char* key) { return h.plat.storage.read("init.ini", "Main", key, -1); }
};

TEST(Thresholds, EachIsTheLastTimesOnePointNineRoundedUp) {
  double t = kFirstThreshold;
  // Each result feeds the next call: 800 * 1.9 = 1520 and 1520 * 1.9 = 2888 are whole, while 2888
  // * 1.9 = 5487.2 goes up to 5488.
  for (double want : {1520.0, 2888.0, 5488.0, 10428.0, 19814.0}) {
    t = nextThreshold(t);
    EXPECT_EQ(t, want);
  }
  EXPECT_EQ(nextThreshold(1234567), 2345678);  // 2345677.3 up
  // This product is already whole. Rounding up must not add one to it, although 1.9 has no exact
  // binary form.
  EXPECT_EQ(nextThreshold(100000000000), 190000000000);
}

TEST_F(XpBarTest, TheRankRisesOnTheSixthCountedFrameAndTheExcessIsLost) {
  h.gs().xp = 700;
  h.gs().next_xp = 800;
  h.gs().rank = 4;
  Entity* bar = arrive(300);
  untilCounting(bar);
  EXPECT_NEAR(h.gs().xp, 700 + 300 * 0.07, 1e-9) << "the first counted frame";
  h.step(4);
  EXPECT_EQ(h.gs().rank, 4) << "five frames counted";
  h.step();
  EXPECT_EQ(h.gs().rank, 5);
  EXPECT_EQ(h.gs().xp, 1);
  EXPECT_EQ(h.gs().next_xp, 1520);
  EXPECT_EQ(h.gs().new_rank, 1);
  EXPECT_EQ(h.gs().stars_to_get, 1);
  // Written together: a process killed now keeps the new rank with its XP.
  EXPECT_EQ(stored("xp"), 1);
  EXPECT_EQ(stored("rank"), 5);
  EXPECT_EQ(stored("next_xp"), 1520);
  EXPECT_GE(h.count("effect"), 12);
  h.step(600);
  // After six frames 300 * 0.93^6, about 194.1, is still uncounted. It goes on top of the 1 the
  // new rank started with.
  EXPECT_NEAR(h.gs().xp, 195.1, 0.1);
  EXPECT_EQ(h.gs().rank, 5);
  EXPECT_EQ(stored("xp"), h.gs().xp);
}

struct RunXpCase {
  double runXp;
  double rankUps;
  double starsQueued;
};

TEST_F(XpBarTest, SeveralRankUpsFromOneRunQueueAtMostThreeStars) {
  // 2500 passes 800 on the sixth frame and leaves about 1617 to count, enough to pass 1520 as
  // well: two rank-ups, two stars. Two million gives eleven rank-ups but still only three stars.
  for (RunXpCase c : {RunXpCase{0, 0, 0}, RunXpCase{2500, 2, 2}, RunXpCase{2000000, 11, 3}}) {
    // A separate game for each case starts rank and stars afresh.
    GameHarness g;
    g.start("Options");
    Entity* p = g.make("ParseCtrl", 0, 0);
    setFieldNumber(p, "go_xp", c.runXp);
    setFieldNumber(p, "get_them", 0);
    g.world().start("XP_and_Goals");
    g.step(700);
    EXPECT_EQ(g.gs().rank, 1 + c.rankUps) << c.runXp;
    EXPECT_EQ(g.gs().stars_to_get, c.starsQueued) << c.runXp;
    EXPECT_EQ(g.plat.storage.read("init.ini", "Main", "rank", -1), 1 + c.rankUps) << c.runXp;
  }
}

TEST_F(XpBarTest, ARunWithNoXpWritesTheRankFromTheFirstFrame) {
  h.gs().xp = 12.5;
  Entity* bar = arrive(0);
  // One step is enough for the stored values to be right, long before the bar would start
  // counting.
  h.step();
  EXPECT_EQ(stored("xp"), 12.5);
  EXPECT_EQ(stored("rank"), 1);
  h.step(200);
  EXPECT_EQ(fieldNumber(bar, "show_xp"), 0);
  EXPECT_EQ(h.gs().xp, 12.5);
}

TEST_F(XpBarTest, ReachedWithoutARunTheBarShowsTheRankAsItIs) {
  h.gs().xp = 0;
  // With no ParseCtrl to read from, go_xp is 0 and the bar has nothing to count.
  h.world().start("XP_and_Goals");  // no snapshot
  Entity* bar = h.world().first("xp_bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(fieldNumber(bar, "go_xp"), 0);
  untilCounting(bar);
  h.step(100);
  EXPECT_EQ(h.gs().xp, 0);
  RecordingCanvas rc;
  bar->onDraw(rc);
  const auto texts = rc.texts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "800 XP to Next Rank");
  EXPECT_EQ(texts[5], "1");
}

TEST_F(XpBarTest, ASevenDigitThresholdIsSavedAndReadBackExactly) {
  h.gs().rank = 123;
  h.gs().next_xp = 1234567;
  // Half a point short: the first counted frame adds 10 * 0.07 = 0.7 and crosses the threshold.
  h.gs().xp = 1234566.5;
  Entity* bar = arrive(10);
  untilCounting(bar);
  h.step();
  EXPECT_EQ(h.gs().rank, 124);
  EXPECT_EQ(stored("next_xp"), 2345678);
  RecordingCanvas rc;
  bar->onDraw(rc);
  EXPECT_EQ(rc.ops.back().text, "124");
  EXPECT_EQ(rc.ops.back().name, "hud_big") << "three digits take the smaller font to fit the badge";

  GameHarness again;
  // 0.1 + 0.2 is not exactly 0.3 in binary, so it comes back equal only if enough digits are read.
  again.plat.storage.write("init.ini", "Main", {{"next_xp", 2345678}, {"xp", 0.1 + 0.2}});
  again.start("Options");
  EXPECT_EQ(again.gs().next_xp, 2345678);
  EXPECT_EQ(again.gs().xp, 0.1 + 0.2);
}

// The red star a rank-up earns is on disk from the rank-up on: an app ended
// before the rank screen pays it finds it at the next launch, and one paid
// on the rank screen is not counted twice.
TEST_F(XpBarTest, TheRedStarOfARankUpIsKeptIfTheAppEndsBeforeItIsPaid) {
  // Both paths must end at 2 red stars. If the app ends first, the next launch adds the owed star
  // to the saved balance; if the rank screen has paid it, nothing may be owed any more.
  for (const bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid on the rank screen" : "app ended first");
    GameHarness run;
    run.start("Options");
    Entity* p = run.make("ParseCtrl", 0, 0);
    // 900 XP passes 800 once and leaves too little for 1520, so exactly one star is earned.
    setFieldNumber(p, "go_xp", 900);
    setFieldNumber(p, "get_them", 0);
    run.world().start("XP_and_Goals");
    run.stepUntil([&] { return run.gs().rank == 2; }, 400);
    EXPECT_EQ(run.gs().stars_to_get, 1);
    EXPECT_EQ(run.gs().stars_red, 1);
    if (paid) {
      run.world().start("New_Rank");
      run.stepUntil([&] { return run.gs().stars_red == 2; }, 400);
    }
    GameHarness next;
    // The saves are copied before the second game starts, because it settles the owed star while
    // loading them.
    run.copySavesTo(next);
    next.start("Options");
    EXPECT_EQ(next.gs().stars_red, 2);
    EXPECT_EQ(next.onDisk("init.ini", "stars_red"), 2);
    EXPECT_EQ(next.onDisk("init.ini", "stars_owed", 0), 0);
  }
}

// The XP bar saves its count every frame; saved as the desktop game saves,
// on the writer thread, those reach the disk a few times a second, never
// once a frame, and the last count is on disk when the game ends.
TEST(XpBarSaving, AVisitReplacesTheProfileAFewTimesNotOnceAFrame) {
  TempDir dir;
  // A changed inode number is taken as a sign that the file was replaced. While there is no file
  // the result is 0.
  auto inode = [&] {
    struct stat st {};
    return ::stat(dir.file("init.ini").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  int replaced = 0;
  double xp = 0, rank = 0;
  {
    // The platform and the game live in an inner scope. The game, declared last, is destroyed
    // first, and both are gone before the disk is read below.
    HeadlessPlatform plat(dir.path(), SaveMode::Background);
    Game game(plat.platform(), 1, sourceAssetsDir() + "/sprites.json");
    game.start("Options");
    // Writes left over from the start are finished first, so they are not counted as replacements
    // made by the visit.
    ASSERT_TRUE(plat.storage.flush());
    Entity* p = game.world().create("ParseCtrl", 0, 0);
    setFieldNumber(p, "go_xp", 6000);  // three rank-ups from a fresh profile
    setFieldNumber(p, "get_them", 0);
    game.world().gotoScreen("XP_and_Goals");
    // The limit is in real seconds, not frames: the writer thread follows the clock, and 600
    // frames may run much faster than they would in play.
    const auto begin = std::chrono::steady_clock::now();
    auto last = inode();
    for (int f = 0; f < 600; ++f) {
      game.step(TouchInput{});
      plat.tick();
      if (inode() != last) ++replaced, last = inode();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(game.state().rank, 4);
    // One replacement for each save gap that fits into the elapsed time, and two more to allow for
    // the ends of the interval.
    EXPECT_LE(replaced, seconds / FileStorage::kSaveGap + 2);
    xp = game.state().xp;
    rank = game.state().rank;
  }
  const FileStorage disk(dir.path());
  EXPECT_EQ(disk.read("init.ini", "Main", "xp", -1), xp);
  EXPECT_EQ(disk.read("init.ini", "Main", "rank", -1), rank);
}

TEST(RankProfile, AThresholdNotAboveZeroReadsAsTheFirst) {
  // Zero would never recover by itself, as 0 * 1.9 is 0 again; -0.001 checks the values just below
  // it.
  for (double bad : {0.0, -5.0, -0.001}) {
    GameHarness h;
    h.plat.storage.write("init.ini", "Main", "next_xp", bad);
    h.start("Options");
    EXPECT_EQ(h.gs().next_xp, 800) << bad;
  }
}

// The rank-up screen pays every queued star, even when left at once.
struct NewRankTest : ::testing::Test {
  GameHarness h;
  // The stars are set between the two starts: after the profile is loaded, and before the rank
  // screen finds them queued. star_first at 1 makes the way out lead to the menu.
  void arrive(double queued) {
    h.start("Options");
    h.gs().stars_to_get = queued;
    h.gs().stars_red = 1;
    h.gs().star_first = 1;
    h.world().start("New_Rank");
  }
  double storedRed() { return h.plat.storage.read("init.ini", "Main", "stars_red", -1); }
};

TEST_F(NewRankTest, StarsFlyTenFramesApartAndEachSavesTheBalanceWhenItLands) {
  arrive(2);
  for (const char* k : {"newrank", "explain_rank", "big_red", "continue_2"}) EXPECT_EQ(h.count(k), 1) << k;
  h.stepUntil([&] { return h.count("stars_1") == 1; }, 200);
  // The wait returns the number of frames it took, which here is the distance between two stars.
  const int gap = h.stepUntil([&] { return h.count("stars_1") == 2; }, 50);
  EXPECT_EQ(gap, 10);
  h.stepUntil([&] { return h.gs().stars_red == 2; }, 200);
  EXPECT_EQ(storedRed(), 2);
  h.stepUntil([&] { return h.gs().stars_red == 3; }, 50);
  EXPECT_EQ(storedRed(), 3);
  EXPECT_EQ(h.gs().stars_to_get, 0);
  h.stepUntil([&] { return fieldNumber(h.world().first("big_red"), "show") == 3; }, 100);
}

TEST_F(NewRankTest, AnEarlyTapPaysTheStarsStillQueuedOrInFlight) {
  arrive(3);
  Entity* cont = h.world().first("continue_2");
  h.stepUntil([&] { return fieldNumber(cont, "grow") == 2; }, 300);
  // 1 star owned and 3 queued make 4. If all had landed by now, the tap would have nothing left to
  // pay.
  ASSERT_LT(h.gs().stars_red, 4) << "stars still to land";
  ASSERT_TRUE(tapKind(h, "continue_2"));
  EXPECT_EQ(h.world().screen(), "Main_Room");
  EXPECT_EQ(h.gs().stars_red, 4);
  EXPECT_EQ(h.gs().stars_to_get, 0);
  EXPECT_EQ(storedRed(), 4);
}

// In a browser the next screen may wait for its files while this one goes
// on: the stars a tap paid still fly and land, and a second tap comes. Each
// star counts once, whichever screen the tap leads to.
TEST(NewRankLeaving, StarsAnEarlyTapPaidCountOnceWhileTheNextScreenWaits) {
  for (const double first : {0.0, 1.0}) {
    SCOPED_TRACE(first == 0 ? "to the red store" : "to the menu");
    GameHarness h;
    h.start("Options");
    h.gs().stars_to_get = 3;
    h.gs().stars_red = 1;
    h.gs().star_first = first;
    bool open = false;
    // The gate holds back the screen change for as long as open is false; the variable is captured
    // by reference, so setting it later lets the change through.
    h.world().setScreenGate([&](std::string_view) { return open; });
    h.world().start("New_Rank");
    Entity* cont = h.world().first("continue_2");
    h.stepUntil([&] { return fieldNumber(cont, "grow") == 2; }, 300);
    ASSERT_GT(h.count("stars_1"), 0) << "stars in flight";
    ASSERT_TRUE(tapKind(h, "continue_2"));
    // The tap has been accepted but the change is held, so New_Rank keeps running with its stars
    // in the air.
    EXPECT_EQ(h.world().screen(), "New_Rank");
    h.step(120);  // the stars in flight land meanwhile
    // The second tap comes while the first change is still waiting. It must not pay the three
    // stars again.
    ASSERT_TRUE(tapKind(h, "continue_2"));
    open = true;
    h.step(2);
    EXPECT_NE(h.world().screen(), "New_Rank");
    // 1 + 3 = 4, however the landings and the two taps overlap.
    EXPECT_EQ(h.gs().stars_red, 4);
    EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "stars_red", -1), 4);
  }
}

TEST_F(NewRankTest, TheFirstLeaveGoesToTheRedStoreAndLaterOnesToTheMenu) {
  arrive(0);
  // Set after arrive(), which put it at 1. The choice of the next screen therefore depends on its
  // value after arrival.
  h.gs().star_first = 0;
  h.stepUntil([&] { return fieldNumber(h.world().first("continue_2"), "grow") == 2; }, 300);
  ASSERT_TRUE(tapKind(h, "continue_2"));
  EXPECT_EQ(h.world().screen(), "Mavrok");
  EXPECT_EQ(h.plat.storage.read("init.ini", "Main", "star_first", -1), 1);
  h.world().start("New_Rank");
  h.stepUntil([&] { return fieldNumber(h.world().first("continue_2"), "grow") == 2; }, 300);
  ASSERT_TRUE(tapKind(h, "continue_2"));
  EXPECT_EQ(h.world().screen(), "Main_Room");
}

// The balance counters count to the balance from either side.
struct CounterCase {
  const char* kind;
  // A pointer to member lets one test body run on either balance, white or red, in any game state.
  double GameState::*balance;
  const char* key;
};

TEST(BalanceCounters, CountUpThenEaseDownToANewBalanceAndSave) {
  for (CounterCase c : {CounterCase{"star_menu_HUD", &GameState::stars, "stars"},
                        CounterCase{"star_menu_HUD_2", &GameState::stars_red, "stars_red"}}) {
    GameHarness h;
    h.start("Options");
    h.gs().*c.balance = 250;
    Entity* hud = h.make(c.kind, 135, 40);
    // Nothing has stepped yet, so the counter has to save the balance when it is made.
    EXPECT_EQ(h.plat.storage.read("init.ini", "Main", c.key, -1), 250) << c.kind;
    h.stepUntil([&] { return fieldNumber(hud, "show_stars") == 250; }, 300);
    h.gs().*c.balance = 37;  // spent
    double last = 250;
    const int frames = h.stepUntil(
        [&] {
          const double shown = fieldNumber(hud, "show_stars");
          // The condition carries the checks, so they run on every polled frame: the shown number
          // must fall each time and stay whole. Reaching 37 ends the wait.
          EXPECT_LT(shown, last) << c.kind << " falls every frame";
          EXPECT_EQ(shown, static_cast<int>(shown));
          last = shown;
          return shown <= 37;
        },
        200);
    EXPECT_GT(frames, 5) << "eases, not jumps";
    EXPECT_EQ(fieldNumber(hud, "show_stars"), 37);
    // Six more seconds show that the counter stops at the balance and does not run on below it.
    h.step(seconds(6));
    EXPECT_EQ(fieldNumber(hud, "show_stars"), 37);
    EXPECT_EQ(h.plat.storage.read("init.ini", "Main", c.key, -1), 37) << c.kind;
  }
}

}  // namespace
}  // namespace mv::test
