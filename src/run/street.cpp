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

class Fade : public Kind {
 public:
  int grow = 1;
  double size = 1.2, size_origin = 1;
  int fade = 1;
  double fade_in = 0.8, fade_origin = 0.7;
  static void describe(FieldsOf<Fade, Entity>& f) {
    f.integer(MV_MEMBER(Fade, grow)).num(MV_MEMBER(Fade, size)).num(MV_MEMBER(Fade, size_origin));
    f.integer(MV_MEMBER(Fade, fade)).num(MV_MEMBER(Fade, fade_in)).num(MV_MEMBER(Fade, fade_origin));
  }
  void onCreate() override { depth = gs().fade_depth; }
  void onStep() override {
    depth = gs().fade_depth;
    // Each test runs in the order written, so a cycle may turn in the same
    // frame it was reached; alpha starts at 1, above the first target.
    if (grow == 1) {
      xscale = easeValue(xscale, size, 0.07);
      if (risingReached(xscale, size)) {
        grow = 2;
        size = size_origin;
      }
    }
    if (grow == 2) {
      xscale = easeValue(xscale, size, 0.07);
      if (fallingReached(xscale, size)) {
        grow = 1;
        size = 1.2;
      }
    }
    if (fade == 1) {
      alpha = easeValue(alpha, fade_in, 0.1);
      if (risingReached(alpha, fade_in)) {
        fade = 2;
        fade_in = fade_origin;
      }
    }
    if (fade == 2) {
      alpha = easeValue(alpha, fade_in, 0.1);
      if (fallingReached(alpha, fade_in)) {
        fade = 1;
        fade_in = 0.8;
      }
    }
  }
};

}  // namespace

KindDef street() { return kindDef<Street>(); }
KindDef fade() { return kindDef<Fade>(); }

}  // namespace mv
