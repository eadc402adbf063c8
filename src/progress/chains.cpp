// The kill-chain controller and its banners. The controller runs the three
// one-second windows (kills, mine blasts, headshots); killers add to the
// counts while a window's timer is above 0, the window opens with the first
// kill and does not stretch. Each count of 2 to 5 in the kill or blast
// window raises its banner once while that banner is on screen; a banner
// slides in at the left, stands 3 s, pays its XP and slides back out.
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/rewards.hpp"

namespace mv {

namespace {

// One window: its count, frames left and length, as fields of the state.
struct Window {
  double SessionState::*count;
  double SessionState::*timer;
  double SessionState::*reset;
};
constexpr Window kWindows[] = {
    {&SessionState::chain, &SessionState::chain_timer, &SessionState::chain_reset},
    {&SessionState::headshot_chain, &SessionState::headshot_timer, &SessionState::headshot_reset},
    {&SessionState::exp_chain, &SessionState::exp_timer, &SessionState::exp_reset},
};

class ChainCtrl;

// The banners, in the order the controller raises them in a frame.
struct BannerRow {
  const char* kind;
  double SessionState::*count;
  int reach;  // raised when the count is at least this
  int ChainCtrl::*flag;
  double y;
  int frame;  // of its picture; the depth is hud_depth less the frame
  int xp;     // paid through the XP popup of this amount
};

class ChainCtrl final : public Kind {
 public:
  // 1 while the banner of that name is on screen.
  int chain_2 = 0, chain_3 = 0, chain_4 = 0, chain_5 = 0;
  int exp_chain_2 = 0, exp_chain_3 = 0, exp_chain_4 = 0, exp_chain_5 = 0;

  static void describe(FieldsOf<ChainCtrl, Entity>& f) {
    f.integer(MV_MEMBER(ChainCtrl, chain_2)).integer(MV_MEMBER(ChainCtrl, chain_3));
    f.integer(MV_MEMBER(ChainCtrl, chain_4)).integer(MV_MEMBER(ChainCtrl, chain_5));
    f.integer(MV_MEMBER(ChainCtrl, exp_chain_2)).integer(MV_MEMBER(ChainCtrl, exp_chain_3));
    f.integer(MV_MEMBER(ChainCtrl, exp_chain_4)).integer(MV_MEMBER(ChainCtrl, exp_chain_5));
  }

  void onCreate() override;
  void onStep() override;
};

constexpr double kBannerX = 140, kKillY = 140, kBlastY = 500;
constexpr BannerRow kBanners[] = {
    {"chain_2", &SessionState::chain, 2, &ChainCtrl::chain_2, kKillY, 0, 5},
    {"chain_3", &SessionState::chain, 3, &ChainCtrl::chain_3, kKillY, 1, 10},
    {"chain_4", &SessionState::chain, 4, &ChainCtrl::chain_4, kKillY, 2, 10},
    {"chain_5", &SessionState::chain, 5, &ChainCtrl::chain_5, kKillY, 3, 15},
    {"exp_chain_2", &SessionState::exp_chain, 2, &ChainCtrl::exp_chain_2, kBlastY, 0, 5},
    {"exp_chain_3", &SessionState::exp_chain, 3, &ChainCtrl::exp_chain_3, kBlastY, 1, 5},
    {"exp_chain_4", &SessionState::exp_chain, 4, &ChainCtrl::exp_chain_4, kBlastY, 2, 10},
    {"exp_chain_5", &SessionState::exp_chain, 5, &ChainCtrl::exp_chain_5, kBlastY, 3, 15},
};

void ChainCtrl::onCreate() {
  GameRecord& g = gs();
  for (const Window& w : kWindows) {
    g.*w.count = 0;
    g.*w.reset = kFrameRate;
    g.*w.timer = g.*w.reset;
  }
}

void ChainCtrl::onStep() {
  GameRecord& g = gs();
  for (const Window& w : kWindows)
    if (g.*w.count > 0 && g.*w.timer > 0) g.*w.timer -= 1;
  for (const Window& w : kWindows) {
    if (g.*w.count >= 0 && g.*w.timer <= 0) {
      g.*w.count = 0;
      g.*w.timer = g.*w.reset;
    }
  }
  for (const BannerRow& b : kBanners) {
    if (g.*b.count >= b.reach && this->*b.flag == 0) {
      this->*b.flag = 1;
      world().create(b.kind, kBannerX, b.y);
    }
  }
}

class ChainBanner final : public Kind, public Slide {
 public:
  explicit ChainBanner(const BannerRow& r) : Slide(kBannerX, -1400), row_(r) {}
  double starty = 0;

  static void describe(FieldsOf<ChainBanner, Entity>& f) {
    f.integer(MV_MEMBER(Slide, move))
        .num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .num(MV_MEMBER(ChainBanner, starty));
  }

  void onCreate() override {
    frame = row_.frame;
    frame_speed = 0;
    gohere = x;
    starty = y;
    x = endhere;
    depth = gs().hud_depth - row_.frame;
  }

  void onTimer(int n) override {
    if (n != 0) return;
    if (Entity* p = giveXp(world(), x, y, row_.xp)) p->depth = depth - 2;
    move = 3;
    sound(cosmeticRng().oneOf("snd_chain", "snd_chain_2"), 12);
  }

  void onStep() override {
    depth = gs().hud_depth - row_.frame;
    switch (slideStep(x, 0.19, 0.1)) {
      case SlideEvent::Arrived: setTimer(0, seconds(3)); break;
      case SlideEvent::Left:
        if (auto* c = dynamic_cast<ChainCtrl*>(world().first("ChainCtrl"))) c->*row_.flag = 0;
        remove();
        break;
      case SlideEvent::None: break;
    }
  }

 private:
  const BannerRow& row_;
};

}  // namespace

KindDef chainCtrl() { return kindDef<ChainCtrl>(); }
KindDef chainBanner(std::string_view name) {
  return kindDef<ChainBanner>(std::cref(rowNamed(kBanners, &BannerRow::kind, name)));
}

}  // namespace mv
