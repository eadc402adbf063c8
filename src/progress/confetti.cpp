// Confetti: one paper bit flung in a random direction that falls, turns and
// fades out over everything on the screen. Looks only.
#include "game/kind.hpp"
#include "progress/kinds.hpp"

namespace mv {

namespace {

class Confetti final : public Kind {
 public:
  double spin = 0, fade_to = 0;

  static void describe(FieldsOf<Confetti, Entity>& f) {
    f.num(MV_MEMBER(Confetti, spin)).num(MV_MEMBER(Confetti, fade_to));
  }

  void onCreate() override {
    Rng& r = cosmeticRng();
    xscale = yscale = r.real(0.5, 1.2);
    alpha = r.real(0.8, 1);
    direction = r.real(0, 360);
    speed = r.irange(10, 15);
    spin = r.irange(-5, 5);
    gravity = 0.2;
    frame = r.irange(0, 3);
    frame_speed = 0;
    depth = gs().hud_depth;
  }

  void onStep() override {
    angle += spin;
    easeTo(alpha, fade_to, 0.06);
    depth = gs().hud_depth;
    if (feq(alpha, fade_to)) remove();
  }
};

}  // namespace

KindDef confetti() { return kindDef<Confetti>(); }

void burstConfetti(World& w, double x, double y, int n) {
  for (int i = 0; i < n; ++i) w.create("effect", x, y);
}

}  // namespace mv
