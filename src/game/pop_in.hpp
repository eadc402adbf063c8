#pragma once
// The pop-in of HUD pieces and buttons: the entity waits a random number of
// frames at scale 0, then (timer 0 sets grow 1) swells up toward `size`,
// turns toward its resting scale and settles there, yscale following
// xscale. Each kind gives its own delay range, ease factors and sizes, and
// decides what a settled pop leads to (stop, pulse again, start counting).
#include "game/feedback.hpp"
#include "game/kind.hpp"

namespace mv {

class PopIn : public Kind, public Swell {
 public:
  int delay = 0;  // the drawn wait; a field only of the kinds that list it

  PopIn(double size0, double sizeOrigin) : Swell(size0, sizeOrigin) {}

  // grow, delay, size, size_origin, in that order: the fields of the kinds
  // that keep all four. Others list theirs themselves.
  template <class T>
  static FieldsOf<T, Entity>& describePop(FieldsOf<T, Entity>& f) {
    return f.integer(MV_MEMBER(PopIn, grow)).integer(MV_MEMBER(PopIn, delay)).num(MV_MEMBER(PopIn, size))
        .num(MV_MEMBER(PopIn, size_origin));
  }

  void onTimer(int n) override {
    if (n == 0) grow = 1;
  }

 protected:
  // Scale 0 until timer 0 runs, a uniform lo..hi frames from now.
  void popAfter(int lo, int hi) {
    xscale = yscale = 0;
    delay = rng().irange(lo, hi);
    setTimer(0, delay);
  }

  // One frame of the swell on both scales; true in the frame it settles.
  bool popFrame(double kUp, double kDown) {
    const bool settled = swellStep(xscale, kUp, kDown);
    yscale = xscale;
    return settled;
  }

  // The pop, then a pulse toward `pulseTo` and back for ever; true at each
  // settle.
  bool pulseFrame(double kUp, double kDown, double pulseTo) {
    if (!popFrame(kUp, kDown)) return false;
    grow = 1;
    size = pulseTo;
    return true;
  }
};

}  // namespace mv
