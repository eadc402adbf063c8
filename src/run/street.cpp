// The scrolling street (two tiles side by side) and the pulsing street
// overlay of normal play.
#include "game/kind.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

class Street : public Kind {
 public:
  double myspd = 1.5;
  static void describe(FieldsOf<Street, Entity>& f) { f.num(MV_MEMBER(Street, myspd)); }
  void onCreate() override {
    frame = gs().street;
    depth = gs().bg_depth;
    setTimer(0, 10);
  }
  void onTimer(int n) override {
    if (n == 0 && world().count("Ctrl") > 0) myspd = gs().bg_spd;
  }
  void onStep() override {
    depth = gs().bg_depth;
    // The street goes on after the player's death; only the pause stops it.
    if (!paused()) x -= myspd;
    // 1.5 divides 1920, so the pair stays exactly 960 apart.
    if (x <= -960) x = 960;
    frame = gs().street;
  }
};

// The overlay breathes horizontally between 1 and 1.2; its alpha falls from
// 1 to `fade_origin` first, then swings between that and 0.8.
class Fade : public Kind {
 public:
  Fade(double fadeIn, double fadeOrigin) : fade_in(fadeIn), fade_origin(fadeOrigin) {}
  int grow = 1;
  double size = 1.2, size_origin = 1;
  int fade = 1;
  double fade_in, fade_origin;
  static void describe(FieldsOf<Fade, Entity>& f) {
    f.integer(MV_MEMBER(Fade, grow)).num(MV_MEMBER(Fade, size)).num(MV_MEMBER(Fade, size_origin));
    f.integer(MV_MEMBER(Fade, fade)).num(MV_MEMBER(Fade, fade_in)).num(MV_MEMBER(Fade, fade_origin));
  }
  void onCreate() override { depth = gs().fade_depth; }
  void onStep() override {
    depth = gs().fade_depth;
    // Two cycles; alpha starts at 1, above the first target, so its first
    // rise counts as reached at once and it turns in its first frame.
    cycleStep(xscale, grow, size, size_origin, 1.2, 0.07, 0.07);
    cycleStep(alpha, fade, fade_in, fade_origin, 0.8, 0.1, 0.1);
  }
};

}  // namespace

KindDef street() { return kindDef<Street>(); }
KindDef fade() { return streetOverlay(0.8, 0.7); }
KindDef streetOverlay(double fadeIn, double fadeOrigin) { return kindDef<Fade>(fadeIn, fadeOrigin); }

}  // namespace mv
