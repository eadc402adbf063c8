// The health bar: a back frame, a fill coloured by how much health is left,
// and a front frame over it. It also brings the pause button.
#include "game/pop_in.hpp"
#include "run/hud.hpp"
#include "run/kinds.hpp"

namespace mv {

Color healthColor(double hp, double maxHp) {
  for (const HealthBand& b : kHealthBands)
    if (fge(hp, b.atLeast * maxHp)) return b.color;
  return kHealthLow;
}

namespace {

constexpr int kFrontFrame = 0, kBackFrame = 1;

class HealthHud : public PopIn {
 public:
  int start = 0;

  HealthHud() : PopIn(1.5, 1) {}

  static void describe(FieldsOf<HealthHud, Entity>& f) { describePop(f).integer(MV_MEMBER(HealthHud, start)); }

  void onCreate() override {
    x += kHealthHudStep;
    popAfter(20, 35);
    depth = gs().hud_depth;
    // The pause button comes with the countdown's work; until its kind is
    // registered the bar stands alone.
    world().create("pause_HUD", 40, 44);
  }

  void onStep() override {
    // size is not reset after a pop: whoever pops the bar again sets it.
    if (popFrame(0.24, 0.12)) start = 1;
    depth = gs().hud_depth;
  }

  void drawFrame(Canvas& c, int f) const {
    if (visible && sprite && f < sprite->frames) c.sprite(*sprite, f, x, y, xscale, yscale, angle, tint, alpha);
  }

  void onDraw(Canvas& c) override {
    drawFrame(c, kBackFrame);
    if (start == 1 && gs().max_hp > 0) {
      // Not scaled by the pop. Health below zero (a dying player) draws no
      // fill rather than a bar running left out of the frame.
      double w = kHealthFillW * gs().hp / gs().max_hp;
      if (w < 0) w = 0;
      c.rect(x + kHealthFillX, y + kHealthFillTop, x + kHealthFillX + w, y + kHealthFillBottom,
             healthColor(gs().hp, gs().max_hp), alpha);
    }
    drawFrame(c, kFrontFrame);
  }
};

}  // namespace

KindDef healthHud() { return kindDef<HealthHud>(); }

}  // namespace mv
