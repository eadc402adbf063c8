// The day's bonus is paid once, whatever happens while its panel shows:
// a button that leads away under it, or the app ending at any moment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/harness.hpp"

namespace mv::test {
namespace {

constexpr double kBanked = 320;
// A player who has played before, last on the 14th; today is the 15th.
const std::string kYesterday = "[Main]\nstars=320\nplayed=3\nlast=14\ntutorial=0\n";

double stored(GameHarness& h, const char* key) { return h.plat.storage.read("init.ini", "Main", key, -1); }

// A launch from the logo on, over the profile `ini`.
struct Launch {
  GameHarness h;
  explicit Launch(const std::string& ini, int day = 15) : h(1, day) {
    h.dir.write("init.ini", ini);
    h.start();
  }
  Entity* panel() { return h.world().screen() == "Main_Room" ? h.world().first("daily_msg") : nullptr; }
  // Steps until the panel is on the menu and `ready` holds for it.
  Entity* panelWhen(const std::function<bool(Entity&)>& ready) {
    h.stepUntil([&] { return panel() && ready(*panel()); }, 600);
    return panel();
  }
};

struct LeaveCase {
  const char* way;
  const char* screen;  // where it leads
  bool counting;       // left while the amount counts up, else while the panel slides in
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.way << (c.counting ? " counting" : " sliding in"); }

class DailyBonusLeft : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(DailyBonusLeft, PaysTheBonusOnceWhenTheScreenEndsUnderThePanel) {
  const LeaveCase& c = GetParam();
  Launch l(kYesterday);
  const bool tap = std::string(c.way) != "screen change";
  auto tappable = [&] {
    const Entity* b = tap ? l.h.world().first(c.way) : nullptr;
    return !tap || (b && b->xscale > 0.65);
  };
  Entity* p = l.panelWhen([&](Entity& e) {
    return tappable() && (c.counting ? fieldNumber(e, "start") == 1 : fieldNumber(e, "move") == 1);
  });
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(l.h.gs().stars, kBanked) << "not yet paid";
  const double add = fieldNumber(p, "add");
  if (tap) ASSERT_TRUE(tapKind(l.h, c.way));
  else l.h.world().gotoScreen(c.screen);
  l.h.step();
  ASSERT_EQ(l.h.world().screen(), c.screen);
  EXPECT_EQ(l.h.gs().stars, kBanked + add);
  EXPECT_EQ(stored(l.h, "stars"), kBanked + add);
  EXPECT_EQ(stored(l.h, "daily_due"), 0);

  l.h.world().gotoScreen("Main_Room");
  l.h.step(seconds(8));
  EXPECT_EQ(l.h.count("daily_msg"), 0) << "once a day";
  EXPECT_EQ(l.h.gs().stars, kBanked + add);
  EXPECT_EQ(Launch(l.h.dir.read("init.ini")).h.gs().is_daily, 0) << "nor again at a later launch that day";
}

INSTANTIATE_TEST_SUITE_P(Ways, DailyBonusLeft,
                         ::testing::Values(LeaveCase{"btn_mavrok", "Mavrok", false},
                                           LeaveCase{"btn_mavrok", "Mavrok", true},
                                           LeaveCase{"btn_credits", "Credits", false},
                                           LeaveCase{"btn_credits", "Credits", true},
                                           LeaveCase{"screen change", "Level_1", true}));

// However early the app ends on a new day, the bonus is either paid on
// disk or still owed at the next launch, never both and never neither.
TEST(DailyBonus, AnAppEndedAtAnyMomentKeepsItOnce) {
  Launch full(kYesterday);
  const Entity* p = full.panelWhen([](Entity&) { return true; });
  ASSERT_NE(p, nullptr);
  const Handle ph = p->handle();
  full.h.stepUntil([&] { return full.h.gone(ph); }, 600);
  const int end = static_cast<int>(full.h.world().frame()) + 10;

  for (int f = 0; f <= end; f += 7) {
    SCOPED_TRACE("ended after " + std::to_string(f) + " frames");
    Launch l(kYesterday);
    l.h.step(f);
    const bool paid = stored(l.h, "stars") > kBanked;
    Launch next(l.h.dir.read("init.ini"));
    EXPECT_EQ(next.h.gs().is_daily, paid ? 0 : 1);
    if (!paid) {
      Entity* again = next.panelWhen([](Entity&) { return true; });
      ASSERT_NE(again, nullptr);
      const double add = fieldNumber(again, "add");
      const Handle ah = again->handle();
      next.h.stepUntil([&] { return next.h.gone(ah); }, 600);
      EXPECT_EQ(stored(next.h, "stars"), kBanked + add);
    }
  }
}

}  // namespace
}  // namespace mv::test
