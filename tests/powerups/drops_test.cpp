// What a dropped pickup becomes: by the unlocks, with at most one of each
// heavy weapon, none during a rescue or before the run has started, and
// never two stored power-up buttons at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "powerups/power_world.hpp"
#include "street/drops.hpp"

namespace mv::test {
namespace {

struct DropCase {
  const char* dropped;
  double m60, rpg, air;
  const char* shows;  // the pickup on the street after its decision; "" for none
};
void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.dropped << " with m60 " << c.m60 << " rpg " << c.rpg << " air " << c.air;
}

class Unlocks : public testing::TestWithParam<DropCase> {};

TEST_P(Unlocks, ADropShowsItselfOrTheFirstUnlockedInsteadOrNothing) {
  const DropCase& c = GetParam();
  PowerWorld w;
  w.unlock(c.m60, c.rpg, c.air);
  w.make(c.dropped, 800, 300);
  w.step(40);  // a replacement decides in its own first frames
  int pickups = 0;
  for (const char* k : {"M60_pickup", "RPG_pickup", "airstrike"}) pickups += w.count(k);
  if (std::string(c.shows).empty()) {
    EXPECT_EQ(pickups, 0);
    for (const char* tip : {"mavrok_tip", "airstrike_tip"}) EXPECT_EQ(w.count(tip), 0);
    return;
  }
  EXPECT_EQ(pickups, 1);
  EXPECT_TRUE(w.shown(c.shows));
  EXPECT_EQ(w.count(std::string(c.shows) == "airstrike" ? "airstrike_tip" : "mavrok_tip"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unlocks,
    testing::Values(DropCase{"M60_pickup", 1, 0, 0, "M60_pickup"}, DropCase{"M60_pickup", 0, 1, 0, "RPG_pickup"},
                    DropCase{"M60_pickup", 0, 0, 1, ""}, DropCase{"RPG_pickup", 0, 1, 0, "RPG_pickup"},
                    DropCase{"RPG_pickup", 1, 0, 0, "M60_pickup"}, DropCase{"RPG_pickup", 0, 0, 0, ""},
                    DropCase{"airstrike", 0, 0, 1, "airstrike"}, DropCase{"airstrike", 1, 1, 0, "RPG_pickup"},
                    DropCase{"airstrike", 1, 0, 0, "M60_pickup"}, DropCase{"airstrike", 0, 0, 0, ""}));

// The browser fetches the frenzy's music before a run only when
// heavyPickupsShow says a heavy pickup can show: it must agree with play for
// every set of unlocks.
TEST(Unlocks, HeavyPickupsShowExactlyWhenSomeDropEndsAsOne) {
  for (int bits = 0; bits < 8; ++bits) {
    bool seen = false;
    for (const char* dropped : {"M60_pickup", "RPG_pickup", "airstrike"}) {
      PowerWorld w;
      w.unlock(bits & 1, (bits >> 1) & 1, (bits >> 2) & 1);
      w.make(dropped, 800, 300);
      w.step(40);
      seen = seen || w.count("M60_pickup") + w.count("RPG_pickup") > 0;
    }
    PowerWorld w;
    w.unlock(bits & 1, (bits >> 1) & 1, (bits >> 2) & 1);
    EXPECT_EQ(heavyPickupsShow(w.gs()), seen)
        << "unlocks m60 " << (bits & 1) << " rpg " << ((bits >> 1) & 1) << " air " << ((bits >> 2) & 1);
  }
}

TEST(AtMostOne, ASecondOfAHeavyKindVanishesButAnM60AndAnRPGShowTogether) {
  PowerWorld w;
  w.unlock(1, 1, 0);
  w.dropAway("M60_pickup");
  w.dropAway("M60_pickup", 800, 450);
  EXPECT_EQ(w.count("M60_pickup"), 1);
  w.dropAway("RPG_pickup", 800, 200);
  EXPECT_EQ(w.count("RPG_pickup"), 1);
  EXPECT_TRUE(w.shown("RPG_pickup"));
  EXPECT_EQ(w.count("mavrok_tip"), 2);
}

TEST(AtMostOne, AnUnseenPickupLeftBehindIsGoneWithItsMarkerAndBlocksNoOther) {
  PowerWorld w;
  w.unlock(1, 0, 1);
  for (const char* k : {"M60_pickup", "airstrike", "pulse", "survive"}) w.make(k, 0, 150);
  w.step(60);
  EXPECT_EQ(w.count("mavrok_tip") + w.count("airstrike_tip") + w.count("pulse_tip"), 3);
  w.step(40);  // 1.5 a frame: past -100 after 67 frames
  for (const char* k : {"M60_pickup", "airstrike", "pulse", "survive", "mavrok_tip", "airstrike_tip", "pulse_tip"})
    EXPECT_EQ(w.count(k), 0) << k;
  w.dropAway("M60_pickup");
  EXPECT_TRUE(w.shown("M60_pickup"));
}

struct HoldCase {
  const char* dropped;
  bool duringRescue;  // else: before the run has started
  bool stays;         // on the street (shown or hidden)
};
void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.dropped << (c.duringRescue ? " during a rescue" : " before the start");
}
class Held : public testing::TestWithParam<HoldCase> {};

TEST_P(Held, RescuesAndTheCountdownHoldBackHeavyWeaponsAndAirstrikes) {
  const HoldCase& c = GetParam();
  PowerWorld w;
  w.unlock(1, 1, 1);
  if (c.duringRescue) w.make("survive_tick", 0, 0);
  else w.gs().lvl_start = 1;
  w.dropAway(c.dropped);
  EXPECT_EQ(w.count(c.dropped), c.stays ? 1 : 0);
  // What stays before the start stays hidden, with no marker.
  if (!c.duringRescue && c.stays && std::string(c.dropped) != "pulse") {
    EXPECT_FALSE(w.shown(c.dropped));
    EXPECT_EQ(w.count("mavrok_tip"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, Held,
                         testing::Values(HoldCase{"M60_pickup", true, false}, HoldCase{"RPG_pickup", true, false},
                                         HoldCase{"airstrike", true, false}, HoldCase{"pulse", true, true},
                                         HoldCase{"M60_pickup", false, true}, HoldCase{"airstrike", false, false},
                                         HoldCase{"pulse", false, true}));

TEST(Buttons, WhileOneStoredPowerUpsButtonIsUpTheOthersPickupsVanish) {
  for (const char* button : {"airstrike_HUD", "pulse_HUD"}) {
    PowerWorld w;
    w.unlock(0, 0, 1);
    w.gs().lvl_missile = w.gs().lvl_pulse = 1;
    w.make(button, 470, 56);
    const char* other = std::string(button) == "pulse_HUD" ? "airstrike" : "pulse";
    w.make(other, 800, 300);
    w.step();
    EXPECT_EQ(w.count(other), 0) << button;
  }
}

// Both pickups reach the player in the same frame: the first one taken puts
// its button up, the other is removed, not collected.
TEST(Buttons, TwoNeverShowInOneFrame) {
  PowerWorld w;
  w.unlock(0, 0, 1);
  w.gs().pulse_new = 1;
  w.makeMain();
  Entity* a = w.make("airstrike", 170, 340);
  Entity* p = w.make("pulse", 170, 340);
  setFieldNumber(a, "timer[0]", 1);
  setFieldNumber(p, "timer[0]", 1);
  w.step(3);
  EXPECT_EQ(w.count("airstrike_HUD") + w.count("pulse_HUD"), 1);
  EXPECT_EQ(w.gs().lvl_missile + w.gs().lvl_pulse, 1);
}

}  // namespace
}  // namespace mv::test
