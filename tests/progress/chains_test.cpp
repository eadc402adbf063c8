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
  // Short of the first zombie's body, which would take the shot.
  s.shot("shotgun", mine->x - 10, mine->y);
  s.step(5);
  EXPECT_EQ(s.gs().exp_chain, 1);
  EXPECT_EQ(s.gs().chain, 2);
}

// Chains made by zombie heads dying and mines going off, as in play.
struct ChainPlay : ::testing::Test {
  StreetWorld s;
  Handle ctrl;
  void SetUp() override { ctrl = s.make("ChainCtrl", 0, 0)->handle(); }
  // A head whose life ran out: it dies in the next frame, as a killed one does.
  void killZombie(double x = 600) { setFieldNumber(s.make("zombie_head", x, 300), "life", 0); }
  int banners(const char* kind) { return s.count(kind); }
  double flag(const char* name) { return fieldNumber(s.at(ctrl), name); }
};

struct GapCase {
  int frames;
  double chain;
};

TEST_F(ChainPlay, KillsChainOnlyInsideTheSecondFromTheFirst) {
  for (GapCase c : {GapCase{57, 2}, GapCase{62, 1}}) {
    StreetWorld w;
    w.make("ChainCtrl", 0, 0);
    setFieldNumber(w.make("zombie_head", 600, 300), "life", 0);
    w.step();
    ASSERT_EQ(w.gs().chain, 1);
    w.step(c.frames - 1);
    setFieldNumber(w.make("zombie_head", 640, 300), "life", 0);
    w.step();  // the second death, c.frames after the first
    EXPECT_EQ(w.gs().chain, c.chain) << c.frames << " frames apart";
    w.step();  // the controller, made first, raises banners in the next frame
    EXPECT_EQ(w.count("chain_2"), c.chain == 2 ? 1 : 0) << c.frames << " frames apart";
  }
}

TEST_F(ChainPlay, AJumpFromNoneToThreeRaisesBothBannersAndASixthKillNothingMore) {
  for (int i = 0; i < 3; ++i) killZombie(560 + 40 * i);
  s.step();
  EXPECT_EQ(s.gs().chain, 3);
  s.step();
  EXPECT_EQ(banners("chain_2"), 1);
  EXPECT_EQ(banners("chain_3"), 1);
  EXPECT_EQ(banners("chain_4"), 0);
  killZombie();
  killZombie(700);
  s.step();
  killZombie(740);
  s.step(2);
  EXPECT_EQ(s.gs().chain, 6);
  for (const char* b : {"chain_2", "chain_3", "chain_4", "chain_5"}) {
    EXPECT_EQ(banners(b), 1) << b;
    EXPECT_EQ(flag(b), 1) << b;
  }
  EXPECT_EQ(s.world().count("chain_banner"), 4);
}

TEST_F(ChainPlay, MinesBlownByDamageRaiseTheExplosionBanners) {
  for (double x : {400, 560, 720}) {
    Entity* mine = s.make("mine", x, 500);
    setFieldNumber(mine, "life", 0);
  }
  s.stepUntil([&] { return s.gs().exp_chain >= 2; }, 10);
  s.step();
  EXPECT_EQ(banners("exp_chain_2"), 1);
  EXPECT_EQ(banners("chain_2"), 0);
  const Entity* b = s.world().first("exp_chain_2");
  EXPECT_EQ(fieldNumber(b, "starty"), 500);
}

// Each banner slides in, stands 3 s, pays its popup and slides out, clearing
// its flag: then the same chain can raise it again.
struct BannerCase {
  const char* kind;
  int frame;
  double xp;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.kind; }

class BannerPay : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerPay, SlidesInPaysOnceAndLeavesClearingItsFlag) {
  const BannerCase c = GetParam();
  StreetWorld s;
  Entity* ctrl = s.make("ChainCtrl", 0, 0);
  setFieldNumber(ctrl, c.kind, 1);  // as the controller does when it raises it
  const Handle b = s.make(c.kind, 140, 140)->handle();
  EXPECT_EQ(s.at(b)->x, -1400);
  EXPECT_EQ(s.at(b)->frame, c.frame);
  s.step();
  EXPECT_EQ(s.at(b)->depth, s.gs().hud_depth - c.frame);
  s.stepUntil([&] { return fieldNumber(s.at(b), "move") == 2; }, 100);
  const double xp = s.gs().xp_lvl;
  s.step(seconds(3) - 1);
  EXPECT_EQ(s.gs().xp_lvl, xp) << "it stands 3 s before paying";
  s.step();
  EXPECT_EQ(s.gs().xp_lvl, xp + c.xp);
  EXPECT_EQ(fieldNumber(s.at(b), "move"), 3);
  EXPECT_EQ(s.started("snd_chain"), 1);
  s.stepUntil([&] { return s.gone(b); }, 200);
  EXPECT_EQ(s.gs().xp_lvl, xp + c.xp) << "paid once";
  EXPECT_EQ(fieldNumber(ctrl, c.kind), 0);
}

INSTANTIATE_TEST_SUITE_P(Banners, BannerPay,
                         ::testing::Values(BannerCase{"chain_2", 0, 5}, BannerCase{"chain_3", 1, 10},
                                           BannerCase{"chain_4", 2, 10}, BannerCase{"chain_5", 3, 15},
                                           BannerCase{"exp_chain_2", 0, 5}, BannerCase{"exp_chain_3", 1, 5},
                                           BannerCase{"exp_chain_4", 2, 10}, BannerCase{"exp_chain_5", 3, 15}));

TEST_F(ChainPlay, ANewChainWhileItsBannerShowsRaisesNoSecond) {
  killZombie();
  killZombie(640);
  s.step(2);
  ASSERT_EQ(banners("chain_2"), 1);
  s.step(61);
  ASSERT_EQ(s.gs().chain, 0);
  killZombie();
  killZombie(640);
  s.step(2);
  EXPECT_EQ(s.gs().chain, 2);
  EXPECT_EQ(banners("chain_2"), 1);
}

}  // namespace
}  // namespace mv::test
