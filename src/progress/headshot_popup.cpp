// The headshot banner slides to mid-screen, waits, and on its way out pays
// its own star and XP.
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/rewards.hpp"

namespace mv {

namespace {

class HeadshotPopup : public Kind {
 public:
  double gohere = 0, endhere = 2000;
  int move = 1, fade = 0;
  double fade_out = 0.01;

  static void describe(FieldsOf<HeadshotPopup, Entity>& f) {
    f.num(MV_MEMBER(HeadshotPopup, gohere)).num(MV_MEMBER(HeadshotPopup, endhere))
        .integer(MV_MEMBER(HeadshotPopup, move)).integer(MV_MEMBER(HeadshotPopup, fade))
        .num(MV_MEMBER(HeadshotPopup, fade_out));
  }

  void onCreate() override {
    gohere = world().screenW() / 2;
    x = -2000;
    y = 127;
    alpha = 1;
    depth = gs().hud_depth;
  }

  void onTimer(int n) override {
    if (n != 0) return;
    move = 3;
    fade = 1;
    if (Entity* xp = giveXp(world(), x, y, 5)) xp->depth = depth - 2;
    giveStar(world(), x, y, 5);
  }

  void onStep() override {
    if (move == 1 && easeTo(x, gohere, 0.1)) {
      move = 2;
      setTimer(0, seconds(3));
    }
    if (fade == 1) easeTo(alpha, fade_out, 0.05);
    if (move == 3 && easeTo(x, endhere, 0.12)) {
      remove();
      return;
    }
    depth = gs().hud_depth;
  }
};

}  // namespace

KindDef headshotPopup() { return kindDef<HeadshotPopup>(); }

}  // namespace mv
