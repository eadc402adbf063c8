#pragma once
// The pop-in of HUD pieces and buttons: the entity waits a random number of
// frames at scale 0, then (timer 0 sets grow 1) eases up toward `size`,
// turns toward its resting scale and settles there, yscale following
// xscale. Each kind gives its own delay range, ease factors and sizes, and
// decides what a settled pop leads to (stop, pulse again, start counting).
#include "game/kind.hpp"

namespace mv {

class PopIn : public Kind {
 public:
  int grow = 0;   // 0 still, 1 popping up, 2 settling
  int delay = 0;  // the drawn wait; a field only of the kinds that list it
  double size, size_origin;

  PopIn(double size0, double sizeOrigin) : size(size0), size_origin(sizeOrigin) {}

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

  // One frame of the pop (the shared popStep): on peaking the target turns
  // to size_origin, and grow 2 then eases toward `settle`. Returns what
  // happened for the kind to react to.
  PopEvent popFrame(double kUp, double kDown, double settle) {
    const PopEvent e = popStep(xscale, grow, size, settle, kUp, kDown);
    if (e == PopEvent::Peaked) size = size_origin;
    yscale = xscale;
    return e;
  }
  PopEvent popFrame(double kUp, double kDown) { return popFrame(kUp, kDown, size_origin); }
};

}  // namespace mv
