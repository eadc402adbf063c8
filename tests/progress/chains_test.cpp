#include <gtest/gtest.h>

#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

// The three windows the chain controller runs, as the killers see them.
struct WindowCase {
  const char* name;
  double GameState::*count;
  double GameState::*timer;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class ChainWindows : public ::testing::TestWithParam<WindowCase> {
 protected:
  StreetWorld s;
  void SetUp() override {
    s.gs().*GetParam().count = 3;  // left over from an earlier run
    s.make("ChainCtrl", 0, 0);
  }
  double& count() { return s.gs().*GetParam().count; }
  // A kill as the killers count it: only inside an open window.
  void kill() {
    if (s.gs().*GetParam().timer > 0) count() += 1;
  }
};

TEST_P(ChainWindows, AWindowLastsOneSecondFromItsFirstKill) {
  EXPECT_EQ(count(), 0) << "a new controller starts every window closed";
  kill();
  s.step(30);
  kill();
  EXPECT_EQ(count(), 2);
  s.step(29);
  kill();  // still inside: frame 59 of the window
  EXPECT_EQ(count(), 3);
  s.step(1);
  EXPECT_EQ(count(), 0) << "later kills do not stretch the window";
  kill();
  s.step(1);
  EXPECT_EQ(count(), 1) << "the next kill opens a new window";
}

TEST_P(ChainWindows, KillsMoreThanASecondApartNeverChain) {
  for (int i = 0; i < 4; ++i) {
    kill();
    EXPECT_EQ(count(), 1);
    s.step(61);
  }
}

TEST_P(ChainWindows, TwoKillsInOneFrameChain) {
  kill();
  kill();
  s.step();
  EXPECT_EQ(count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, ChainWindows,
                         ::testing::Values(WindowCase{"chain", &GameState::chain, &GameState::chain_timer},
                                           WindowCase{"exp_chain", &GameState::exp_chain, &GameState::exp_timer},
                                           WindowCase{"headshot_chain", &GameState::headshot_chain,
                                                      &GameState::headshot_timer}));

TEST(ChainKills, ExplodedZombiesAndTheMinesThatWentOffCount) {
  StreetWorld s;
  s.make("ChainCtrl", 0, 0);
  Entity* mine = s.make("mine", 500, 300);
  s.make("zombie_head", 520, 260);
  s.make("zombie_head_2", 560, 330);
  s.hit("shotgun", mine);
  s.step(3);
  EXPECT_EQ(s.gs().exp_chain, 1);
  EXPECT_EQ(s.gs().chain, 2);
}

}  // namespace
}  // namespace mv::test
