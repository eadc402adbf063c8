// The pre-run bonus cards: one choice, one bonus, then the run.
#include <gtest/gtest.h>

#include <cmath>

#include "support/harness.hpp"

namespace mv::test {
namespace {

// Member pointers let one test body serve both cards: raised is the number the chosen card lifts,
// untouched the one that must stay, key the name raised is saved under.
struct CardRow {
  const char* chosen;
  const char* other;
  double GameState::*raised;
  double GameState::*untouched;
  const char* key;
};

TEST(BonusCards, ATouchOnEitherCardEndsTheChoiceForBothAndLeadsIntoTheRun) {
  const CardRow rows[] = {{"choose_pack", "choose_armor", &GameState::max_hp, &GameState::max_armor, "max_hp"},
                          {"choose_armor", "choose_pack", &GameState::max_armor, &GameState::max_hp, "max_armor"}};
  for (const CardRow& r : rows) {
    SCOPED_TRACE(r.chosen);
    GameHarness h;
    h.start();
    h.world().start("Options");
    h.make("title_choose_up", 480, 80);
    h.make("choose_text", 480, 160);
    h.make("choose_pack", 300, 330);
    h.make("choose_armor", 660, 330);
    h.make("pack_info", 300, 540);
    h.make("armor_info", 660, 540);
    // Long enough for the four titles and texts to finish sliding in, which move == 2 confirms
    // below.
    h.step(150);
    for (const char* k : {"title_choose_up", "choose_text", "pack_info", "armor_info"}) {
      EXPECT_EQ(fieldNumber(h.world().first(k), "move"), 2) << k << " has slid in";
      const double to = fieldNumber(h.world().first(k), "gohere");
      // The allowance scales with the target, so it needs a positive gohere: 480 would allow 4.848
      // pixels.
      EXPECT_NEAR(h.world().first(k)->x, to, 0.0101 * to) << k;  // within the reached rule's 1 %
    }

    h.tapOn(h.world().first(r.chosen));
    // Frame of the choice, from which the wait for the run is measured below.
    const int touched = static_cast<int>(h.world().frame());
    EXPECT_EQ(h.gs().*r.raised, 110);
    // NAN equals nothing, itself included, so getting it back for an absent key fails the check.
    EXPECT_EQ(h.plat.storage.read("init.ini", "Main", r.key, NAN), 110);
    EXPECT_EQ(fieldNumber(h.world().first(r.other), "move"), 1) << "the other card slides out";
    EXPECT_EQ(fieldNumber(h.world().first("pack_info"), "move"), 3);
    EXPECT_EQ(fieldNumber(h.world().first("choose_text"), "move"), 3);

    // The other card, still on the display as it slides out, takes no touch.
    h.step(3);
    h.tapOn(h.world().first(r.other));
    h.step(12);
    // A second tap on the chosen card must not count either: the value stays 110 rather than
    // reaching 120.
    h.tapOn(h.world().first(r.chosen));
    EXPECT_EQ(h.gs().*r.raised, 110);
    EXPECT_EQ(h.gs().*r.untouched, 100);

    h.stepUntil([&] { return h.world().screen() == "Level_1"; }, 300);
    // The frames stepped for the later taps are part of this count, so those taps must neither
    // restart nor shorten the wait of about 120 frames.
    const int after = static_cast<int>(h.world().frame()) - touched;
    EXPECT_GE(after, 120);
    EXPECT_LE(after, 125);
    EXPECT_EQ(h.gs().lvl_start, 1) << "no run reset: the run starts as the cards left it";
  }
}

TEST(BonusCards, NoScreenOffersThem) {
  GameHarness h;
  h.start();
  for (const char* screen : {"Logo", "Main_Room", "Loading", "Level_1", "XP_and_Goals", "New_Rank", "Weapons", "Mavrok",
                             "Options", "Credits", "Tutorial"}) {
    // A screen that is not registered is passed over, since it cannot be started.
    if (!h.world().screens().find(screen)) continue;
    h.world().start(screen);
    EXPECT_EQ(h.count("choose_pack") + h.count("choose_armor"), 0) << screen;
  }
}

}  // namespace
}  // namespace mv::test
