#pragma once
// The feedback pieces kinds share, each a small set of fields with the
// names the kinds use and the step that drives them. A kind derives from
// the pieces it shows, lists their fields in its `describe` (the
// describe* helpers list each piece's fields in its usual order) and calls
// the steps from its per-frame handler; what a finished step leads to stays
// in the kind.
#include "engine/entity.hpp"
#include "engine/fields.hpp"
#include "engine/helpers.hpp"

namespace mv {

// The swell (pop, pulse): `grow` 1 rises toward `size`, `grow` 2 settles
// back to `size_origin`.
class Swell {
 public:
  int grow;
  double size, size_origin;

  Swell(double size0, double sizeOrigin, int grow0 = 0) : grow(grow0), size(size0), size_origin(sizeOrigin) {}

  template <class T>
  static FieldsOf<T, Entity>& describeSwell(FieldsOf<T, Entity>& f) {
    return f.integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size)).num(MV_MEMBER(Swell, size_origin));
  }

  // One frame of the swell on `scale`; true in the frame it settles.
  bool swellStep(double& scale, double kUp, double kDown) {
    return popStep(scale, grow, size, size_origin, kUp, kDown);
  }
};

// The red hit flash: `hit` 1 for `hit_timer` (5) frames.
class HitFlash {
 public:
  int hit = 0, hit_timer = kHitFrames;

  template <class T>
  static FieldsOf<T, Entity>& describeHitFlash(FieldsOf<T, Entity>& f) {
    return f.integer(MV_MEMBER(HitFlash, hit)).integer(MV_MEMBER(HitFlash, hit_timer));
  }

  void flash() { hit = 1; }
  void flashStep() { hitFlashStep(hit, hit_timer); }
  Color flashTint() const { return hitTint(hit); }
};

// What a hit shows: the red flash and a swell of the horizontal scale that,
// once settled, waits at its first `size` for the next hit.
class HitFeedback : public Swell, public HitFlash {
 public:
  explicit HitFeedback(double swellTo = 1.2, double sizeOrigin = 1) : Swell(swellTo, sizeOrigin), swellTo_(swellTo) {}

  void struck() {
    flash();
    grow = 1;
  }
  // The flash runs on; the swell only while `alive` (a dying entity shrinks
  // instead).
  void hitFeedbackStep(double& xscale, bool alive, double kUp, double kDown) {
    flashStep();
    if (alive && swellStep(xscale, kUp, kDown)) size = swellTo_;
  }

 private:
  double swellTo_;
};

// The death shrink of both scales (which may differ, the swell being
// horizontal) toward `sizeDie`; true once small enough to remove.
inline bool shrinkAway(Entity& e, double k, double sizeDie) {
  dieShrinkStep(e.yscale, k, sizeDie);
  return dieShrinkStep(e.xscale, k, sizeDie);
}

// The knock-back: `push` 1 slides x toward `pushx`.
class KnockBack {
 public:
  int push = 0;
  double pushx = 0;

  template <class T>
  static FieldsOf<T, Entity>& describeKnockBack(FieldsOf<T, Entity>& f) {
    return f.integer(MV_MEMBER(KnockBack, push)).num(MV_MEMBER(KnockBack, pushx));
  }

  // Pushed `by` pixels right of x; a new push restarts from where it is.
  void knockBack(double x, double by) {
    push = 1;
    pushx = x + by;
  }
  void knockBackStep(double& x, bool paused) { mv::knockBackStep(x, push, pushx, paused); }
};

// The slide of banners and panels: `move` 1 eases in toward `gohere`, 2
// rests, 3 eases out toward `endhere`. A kind lists the targets it has.
enum class SlideEvent { None, Arrived, Left };
class Slide {
 public:
  int move;
  double gohere, endhere;

  Slide(double goHere, double endHere, int move0 = 1) : move(move0), gohere(goHere), endhere(endHere) {}

  // One frame on `v` (x for most, y for risers): Arrived once, in the frame
  // move 1 reaches gohere (move is 2 then); Left in each frame move 3 has
  // reached endhere (the kind usually removes itself).
  SlideEvent slideStep(double& v, double kIn, double kOut) { return slide(v, move, gohere, endhere, kIn, kOut); }

  static SlideEvent slide(double& v, int& move, double in, double out, double kIn, double kOut) {
    if (move == 1 && easeTo(v, in, kIn)) {
      move = 2;
      return SlideEvent::Arrived;
    }
    if (move == 3 && easeTo(v, out, kOut)) return SlideEvent::Left;
    return SlideEvent::None;
  }
};

}  // namespace mv
