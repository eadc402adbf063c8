#pragma once
// What the pickups and survivors that ride in with the street share: they
// wait hidden (scale 0) for a few frames, then swell once and pulse while
// they ride left; a taken one shrinks away. Each kind gives its own sizes,
// ease factors and what taking it does.
//
// Decided for all of them: only a shown one can be taken (a hidden one at
// scale 0 still has a point of outline); nothing is taken while the game is
// paused or by a dying player form (the run is over: no new form, no panel
// under the results); and one left well behind the left edge is removed with
// its marker, so an unseen M60 pickup never counts as "the one of its kind".
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "powerups/tip.hpp"

namespace mv {

// x at or left of which an untaken rider is gone for good.
inline constexpr double kLeftBehindX = -100;

class StreetRider : public Kind, public Swell {
 public:
  int delay = 0;
  double size_die = 0.01;
  int die = 0;

  explicit StreetRider(double size0) : Swell(size0, 1) {}

  template <class T>
  static FieldsOf<T, Entity>& describeRider(FieldsOf<T, Entity>& f) {
    return describeSwell(f)
        .num(MV_MEMBER(StreetRider, size_die))
        .integer(MV_MEMBER(StreetRider, die))
        .integer(MV_MEMBER(StreetRider, delay));
  }

  bool shown() const { return grow != 0; }

 protected:
  // Scale 0 for `delay` frames (lo..hi): timer 0 then decides.
  void hideFor(int lo, int hi) {
    xscale = yscale = 0;
    delay = rng().irange(lo, hi);
    setTimer(0, delay);
  }
  // The swell to its first size once, then the pulse between 1 and `again`,
  // while it is not taken; yscale follows xscale.
  void pulse(double kUp, double kDown, double again) {
    yscale = xscale;
    if (die == 0) cycleStep(xscale, grow, size, size_origin, again, kUp, kDown);
  }
  void ride() {
    if (!paused()) x -= gs().bg_spd;
  }
  bool leftBehind() const { return die == 0 && x <= kLeftBehindX; }
  // Whether the player form `player` may take it now (see above).
  bool takeableBy(const Entity& player) const;
};

// A pickup: a rider with a tip marker.
class StreetPickup : public StreetRider, public CarriesTip {
 public:
  StreetPickup(double size0, const char* tipKind) : StreetRider(size0), CarriesTip(tipKind) {}

 protected:
  // The marker comes only over a pickup that shows.
  void markIfShown() {
    if (shown() && die == 0) showTip(*this);
  }
  // Removes it with its marker once left behind; true when it went.
  bool goneLeft() {
    if (!leftBehind()) return false;
    tipRemove(world());
    remove();
    return true;
  }
};

}  // namespace mv
