/*
 * Checks the goal cards of the results screen against the goals file, from loading to saving.
 * Tests write the file first and then start the game, because the saved states are read at that
 * start; entering XP_and_Goals afterwards brings in the cards. A goal moves from 0, open, to 1
 * when met, 2 when ticked and 3 when its card has gone, and the tests compare that state in memory
 * with the stored one. The remaining tests cover bad stored values, headshots counted in a run and
 * the drift of resting cards.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/recording_canvas.hpp"

namespace mv::test {
namespace {

// The order matters: the fresh-file test searches for the keys one after another, each from where
// the last was found. Goals 16 and 17 stand after 5, not after 15.
const std::vector<std::string> kGoalKeys = {
    "goal_headshots", "goal_mailbox",  "goal_bottle",   "goal_shield",   "can_shield",    "goal_done[1]",
    "goal_done[2]",   "goal_done[3]",  "goal_done[4]",  "goal_done[5]",  "goal_done[16]", "goal_done[17]",
    "goal_done[6]",   "goal_done[7]",  "goal_done[8]",  "goal_done[9]",  "goal_done[10]", "goal_done[11]",
    "goal_done[12]",  "goal_done[13]", "goal_done[14]", "goal_done[15]", "goal_done[18]", "goal_done[19]",
    "goal_done[20]",  "goal_done[21]", "goal_done[22]"};

// The results screen over a goals file written beforehand.
struct GoalsTest : ::testing::Test {
  GameHarness h;
  // Call this before arrive(): values written after the game has started would come too late to be
  // loaded.
  void saved(const std::vector<std::pair<std::string, double>>& keys) {
    h.plat.storage.write("goals.ini", "Goals", keys);
  }
  void arrive() {
    h.start("Options");
    h.world().start("XP_and_Goals");
  }
  // The fallback of -1 tells a missing key from one stored as 0.
  double stored(const std::string& key) { return h.plat.storage.read("goals.ini", "Goals", key, -1); }
  // What a card says once it has arrived.
  std::string says(const Entity* card) {
    // The card is drawn onto a recording canvas and its last text is taken as the message. A card
    // that draws no text gives an empty string.
    RecordingCanvas rc;
    const_cast<Entity*>(card)->onDraw(rc);
    const auto t = rc.texts();
    return t.empty() ? "" : t.back();
  }
  // Waits up to 400 frames for a card of this kind whose start has reached 1. If none comes, the
  // result may be null or a card still on its way.
  Entity* arrived(const char* kind) {
    h.stepUntil(
        [&] {
          const Entity* c = h.world().first(kind);
          return c && fieldNumber(c, "start") >= 1;
        },
        400);
    return h.world().first(kind);
  }
};

TEST_F(GoalsTest, AFreshFileHoldsAllTwentySevenKeysAtZeroInOrder) {
  arrive();
  const std::string text = h.dir.read("goals.ini");
  std::size_t at = 0;
  for (const std::string& key : kGoalKeys) {
    // Starting at the end of the previous match makes a key that stands too early count as
    // missing.
    const std::size_t found = text.find(key + "=", at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
    at = found + key.size();
    EXPECT_EQ(stored(key), 0) << key;
  }
  // Goal numbers run from 1 to 22, so index 0 is left out.
  for (int i = 1; i <= 22; ++i) EXPECT_GT(h.gs().goal_want[i], 0) << i;
  EXPECT_EQ(h.gs().goal[16], "1000 headshots");
  EXPECT_EQ(says(arrived("headshot_20")), "20 more to go!");
  EXPECT_EQ(says(arrived("mail_10")), "10 more to go!");
  EXPECT_EQ(says(arrived("bottle_15")), "15 more to go!");
}

TEST_F(GoalsTest, AGoalMetOnArrivalIsTickedClosedAndOpensTheNextFromZero) {
  // The first headshot goal wants 20, so 35 meets it with 15 to spare.
  saved({{"goal_headshots", 35}});
  arrive();
  Entity* card = arrived("headshot_20");
  EXPECT_EQ(says(card), "Done!");
  const Handle c = card->handle();
  h.step();
  EXPECT_EQ(h.gs().goal_done[1], 1);
  EXPECT_EQ(h.gs().goal_headshots, 0) << "the 15 extra are not carried over";
  EXPECT_EQ(stored("goal_done[1]"), 1);
  EXPECT_EQ(stored("goal_headshots"), 0);
  h.takeSounds();
  h.stepUntil([&] { return h.count("tick") == 1; }, 100);
  int confetti = 0;
  // The condition also samples the effects on each poll and keeps the highest count, since their
  // number can fall again before state 2 is reached.
  h.stepUntil(
      [&] {
        confetti = std::max(confetti, h.count("effect"));
        return h.gs().goal_done[1] == 2;
      },
      300);
  EXPECT_GE(confetti, 10);
  EXPECT_EQ(countSound(h.plat.audio.started(), "snd_goalmet"), 1);
  EXPECT_EQ(stored("goal_done[1]"), 2);
  h.stepUntil([&] { return h.gone(c); }, 200);
  // State 3 is stored by the time the card is gone; while the card was still there the file held
  // 2.
  EXPECT_EQ(stored("goal_done[1]"), 3);
  EXPECT_EQ(h.count("tick"), 0) << "the tick leaves with its card";
  EXPECT_EQ(says(arrived("headshot_50")), "50 more to go!");
  h.step(300);
  EXPECT_EQ(h.gs().goal_done[2], 0) << "at most one goal a row a visit";
}

TEST_F(GoalsTest, ClosedGoalsArePassedOverUnseenAndAClosedRowStaysEmpty) {
  std::vector<std::pair<std::string, double>> keys;
  // Three headshot goals and all five mailbox goals are closed, so one row has to skip ahead and
  // another has nothing left to show.
  for (const char* k : {"goal_done[1]", "goal_done[2]", "goal_done[3]"}) keys.emplace_back(k, 3);
  for (int i = 6; i <= 10; ++i) keys.emplace_back("goal_done[" + std::to_string(i) + "]", 3);
  saved(keys);
  arrive();
  const Handle first = h.world().first("headshot_20")->handle();
  h.step();
  EXPECT_FALSE(h.at(first)->visible);
  EXPECT_EQ(fieldNumber(h.at(first), "move"), 5);
  // The handle is needed here because the card is removed at the end of the slide.
  EXPECT_EQ(h.stepUntil([&] { return h.gone(first); }, 100), 51) << "the unseen slide out";
  // Each closed card: a frame to hide, 51 to slide out.
  const int frames = h.stepUntil([&] { return h.count("headshot_300") == 1; }, 400);
  // The first closed card is already gone. The two left take 1 + 51 = 52 frames each, so
  // headshot_300 appears after 104.
  EXPECT_EQ(frames, 2 * 52);
  EXPECT_TRUE(h.world().first("headshot_300")->visible);
  EXPECT_EQ(says(arrived("headshot_300")), "300 more to go!");
  h.step(400);
  EXPECT_EQ(h.world().count("goal_card"), 2) << "headshot_300 and bottle_15; the mailbox row is empty";
  EXPECT_EQ(h.count("headshot_300"), 1);
  EXPECT_EQ(h.count("bottle_15"), 1);
}

TEST_F(GoalsTest, TheFirstShieldCardOpensTheCountingOfShields) {
  std::vector<std::pair<std::string, double>> keys;
  // Goals 11 to 15 are the bottle goals. With all of them closed the row moves on to shield_30,
  // and that card's appearance sets can_shield.
  for (int i = 11; i <= 15; ++i) keys.emplace_back("goal_done[" + std::to_string(i) + "]", 3);
  saved(keys);
  arrive();
  EXPECT_EQ(h.gs().can_shield, 0);
  h.stepUntil([&] { return h.count("shield_30") == 1; }, 400);
  EXPECT_EQ(h.gs().can_shield, 1);
  EXPECT_EQ(stored("can_shield"), 1);
  EXPECT_EQ(says(arrived("shield_30")), "30 more to go!");
}

TEST_F(GoalsTest, AGoalMetOnAVisitLeftEarlyIsStillDoneNextTime) {
  saved({{"goal_headshots", 25}});
  arrive();
  arrived("headshot_20");
  h.step();
  ASSERT_EQ(h.gs().goal_done[1], 1);
  // The goal is left in state 1: met and reset, but not yet ticked. The second visit must finish
  // it without clearing the count again, so the new 7 headshots survive and the next card asks for
  // 50 - 7 = 43.
  h.world().start("Main_Room");  // the tap came before the tick
  h.gs().goal_headshots = 7;     // the next run's headshots
  h.world().start("XP_and_Goals");
  Entity* card = arrived("headshot_20");
  EXPECT_EQ(says(card), "Done!");
  const Handle c = card->handle();
  h.stepUntil([&] { return h.gone(c); }, 400);
  EXPECT_EQ(h.gs().goal_done[1], 3);
  EXPECT_EQ(stored("goal_done[1]"), 3);
  EXPECT_EQ(h.gs().goal_headshots, 7) << "not reset a second time";
  EXPECT_EQ(says(arrived("headshot_50")), "43 more to go!");
}

struct BadValue {
  double stored;
  double reads;
};

TEST(GoalsFile, GoalStatesOutsideZeroToThreeReadAsOpen) {
  // 1.5 lies between 0 and 3 but is no whole state, so it reads as open just like -1 and 4.
  for (BadValue v : {BadValue{-1, 0}, BadValue{4, 0}, BadValue{1.5, 0}, BadValue{1e9, 0}, BadValue{0, 0},
                     BadValue{1, 1}, BadValue{2, 2}, BadValue{3, 3}}) {
    GameHarness h;
    h.plat.storage.write("goals.ini", "Goals", {{"goal_done[17]", v.stored}, {"goal_done[22]", v.stored}});
    h.start("Options");
    EXPECT_EQ(h.gs().goal_done[17], v.reads) << v.stored;
    EXPECT_EQ(h.gs().goal_done[22], v.reads) << v.stored;
  }
}

TEST(GoalsFile, AGoalNumberWrittenFromOutsideNeverReachesPastTheTable) {
  GameHarness h;
  h.start("XP_and_Goals");
  Entity* card = h.world().first("headshot_20");
  setFieldNumber(card, "val", 99);  // the driver may write anything
  h.step(300);
  // Reading back the fallback of -1 proves that no key was written for goal 99.
  EXPECT_EQ(h.plat.storage.read("goals.ini", "Goals", "goal_done[99]", -1), -1);
}

TEST(GoalsFile, HeadshotsOfARunAddToTheSavedCount) {
  // The saved 15 and the two heads shot below make 17.
  GameHarness h;
  h.plat.storage.write("goals.ini", "Goals", "goal_headshots", 15);
  h.start("Options");
  h.gs().lvl_start = 0;
  for (double x : {500.0, 700.0}) {
    h.make("zombie_head", x, 300);
    Entity* b = h.make("bullet", x, 300);
    setFieldNumber(b, "mine", 1);
    setFieldNumber(b, "type", 2);  // a shotgun shot takes a head off
    h.step(2);
  }
  ASSERT_EQ(h.gs().goal_headshots, 17);
  h.make("die_msg", 0, 0);
  // No step follows the making of die_msg, so the count has to be saved as soon as that message is
  // made.
  EXPECT_EQ(h.plat.storage.read("goals.ini", "Goals", "goal_headshots", -1), 17);
}

struct DriftCase {
  OsKind os;
  double tilt;
  bool drifts;
};

TEST(GoalCards, RestingCardsDriftWithTheTiltOnPhonesOnly) {
  // The cases separate the two conditions: a tilt of 1 moves nothing on another system, and
  // Android without tilt stays still too.
  for (DriftCase c : {DriftCase{OsKind::Other, 1, false}, DriftCase{OsKind::Android, 1, true},
                      DriftCase{OsKind::iOS, -0.3, true}, DriftCase{OsKind::Android, 0, false}}) {
    GameHarness h;
    h.plat.device.os_ = c.os;
    h.plat.device.tilt_ = c.tilt;
    h.start("XP_and_Goals");
    Entity* card = h.world().first("mail_10");
    // The position is taken only after the card has come to rest, or its slide in would count as
    // drift.
    h.stepUntil([&] { return fieldNumber(card, "move") == 2; }, 300);
    const double x = card->x;
    h.step(400);
    if (!c.drifts) {
      EXPECT_EQ(card->x, x);
    } else {
      EXPECT_NE(card->x, x);
      // Both edges are accepted because the cases tilt in opposite directions.
      EXPECT_TRUE(card->x == 448 || card->x == 556) << card->x << ": 400 frames reach an edge and stop there";
    }
  }
}

}  // namespace
}  // namespace mv::test
