// The health bar: a back frame, a fill coloured by how much health is left,
// and a front frame over it. It also brings the pause button.
#include "game/kind.hpp"
#include "run/hud.hpp"

namespace mv {

Color healthColor(double hp, double maxHp) {
  for (const HealthBand& b : kHealthBands)
    if (fge(hp, b.atLeast * maxHp)) return b.color;
  return kHealthLow;
}

namespace {

constexpr int kFrontFrame = 0, kBackFrame = 1;

class HealthHud : public Kind {
 public:
  int grow = 0;
  int delay = 0;
  double size = 1.5, size_origin = 1;
  int start = 0;

  static void describe(FieldsOf<HealthHud, Entity>& f) {
    f.integer("grow", &HealthHud::grow).integer("delay", &HealthHud::delay)
        .num("size", &HealthHud::size).num("size_origin", &HealthHud::size_origin)
        .integer("start", &HealthHud::start);
  }

  void onCreate() override {
    x += 80;
    delay = rng().irange(20, 35);
    xscale = yscale = 0;
    depth = gs().hud_depth;
    setTimer(0, delay);
    // The pause button comes with the countdown's work; until its kind is
    // registered the bar stands alone.
    if (world().kinds().find("pause_HUD")) world().create("pause_HUD", 40, 44);
  }

  void onTimer(int n) override {
    if (n == 0) grow = 1;
  }

  void onStep() override {
    yscale = xscale;
    // size is not reset after a pop: whoever pops the bar again sets it.
    switch (popStep(xscale, grow, size, size_origin, 0.24, 0.12)) {
      case PopEvent::Peaked:
        size = size_origin;
        break;
      case PopEvent::Settled:
        start = 1;
        break;
      case PopEvent::None:
        break;
    }
    yscale = xscale;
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

void registerHealthHud(KindRegistry& k) { k.add<HealthHud>("health_HUD"); }

}  // namespace mv
