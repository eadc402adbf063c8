// The kill-chain controller: it runs the three one-second windows (kills,
// mine blasts, headshots). Killers add to the counts while a window's timer
// is above 0; the window opens with the first kill and does not stretch.
#include "game/kind.hpp"
#include "progress/kinds.hpp"

namespace mv {

namespace {

// One window: its count, frames left and length, as fields of the state.
struct Window {
  double GameState::*count;
  double GameState::*timer;
  double GameState::*reset;
};
constexpr Window kWindows[] = {
    {&GameState::chain, &GameState::chain_timer, &GameState::chain_reset},
    {&GameState::headshot_chain, &GameState::headshot_timer, &GameState::headshot_reset},
    {&GameState::exp_chain, &GameState::exp_timer, &GameState::exp_reset},
};

class ChainCtrl final : public Kind {
 public:
  // 1 while the banner of that count is on screen (the banners come later).
  int chain_2 = 0, chain_3 = 0, chain_4 = 0, chain_5 = 0;
  int exp_chain_2 = 0, exp_chain_3 = 0, exp_chain_4 = 0, exp_chain_5 = 0;

  static void describe(FieldsOf<ChainCtrl, Entity>& f) {
    f.integer(MV_MEMBER(ChainCtrl, chain_2)).integer(MV_MEMBER(ChainCtrl, chain_3));
    f.integer(MV_MEMBER(ChainCtrl, chain_4)).integer(MV_MEMBER(ChainCtrl, chain_5));
    f.integer(MV_MEMBER(ChainCtrl, exp_chain_2)).integer(MV_MEMBER(ChainCtrl, exp_chain_3));
    f.integer(MV_MEMBER(ChainCtrl, exp_chain_4)).integer(MV_MEMBER(ChainCtrl, exp_chain_5));
  }

  void onCreate() override {
    GameState& g = gs();
    for (const Window& w : kWindows) {
      g.*w.count = 0;
      g.*w.reset = kFrameRate;
      g.*w.timer = g.*w.reset;
    }
  }

  void onStep() override {
    GameState& g = gs();
    for (const Window& w : kWindows)
      if (g.*w.count > 0 && g.*w.timer > 0) g.*w.timer -= 1;
    for (const Window& w : kWindows) {
      if (g.*w.count >= 0 && g.*w.timer <= 0) {
        g.*w.count = 0;
        g.*w.timer = g.*w.reset;
      }
    }
  }
};

}  // namespace

KindDef chainCtrl() { return kindDef<ChainCtrl>(); }

}  // namespace mv
