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
    return f.integer(MV_MEMBER(PopIn, grow))
        .integer(MV_MEMBER(PopIn, delay))
        .num(MV_MEMBER(PopIn, size))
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

// A pop-in whose ease factor is a field, `rate` on the way up and half of it
// on the way down; after the first pop it breathes between the resting
// scale and `breath`, slower. Titles and switches.
class Breathing : public PopIn {
 public:
  double rate;

  Breathing(double size0, double sizeOrigin, double rate0) : PopIn(size0, sizeOrigin), rate(rate0) {}

  void breatheFrame(double breath, double slowerRate) {
    if (popFrame(rate, rate / 2)) {
      grow = 1;
      size = breath;
      rate = slowerRate;
    }
  }
};

// The buttons of message panels: they pop in to 1.1 after 10..25 frames,
// settle at 0.7 and pulse between 0.7 and 0.8 for as long as they are shown.
// `msg` is the panel they belong to.
class PanelButton : public PopIn {
 public:
  Handle msg;

  PanelButton() : PopIn(1.1, 0.7) {}

  template <class T>
  static FieldsOf<T, Entity>& describePanelButton(FieldsOf<T, Entity>& f) {
    return describePop(f).ref(MV_MEMBER(PanelButton, msg));
  }

  void onCreate() override { popAfter(10, 25); }
  void onStep() override { pulseFrame(0.24, 0.12, 0.8); }
};

}  // namespace mv
