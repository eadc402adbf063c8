#pragma once
// The tip marker of pickups: a small sign that fades in over a pickup,
// rises 70 pixels, follows the pickup's x and shrinks away once the pickup
// is collected or gone. One behaviour for every pickup; each pickup names
// its own marker kind (health_tip, mavrok_tip, airstrike_tip, pulse_tip),
// defined with tipMarker() (powerups/kinds.hpp), whose picture says what
// the pickup is.
//
// A pickup derives from CarriesTip, lists `tip` in its describe and:
//   showTip(*this)        creates its marker (timer 1 of most pickups)
//   tipFollows(*this)     each frame, keeps the marker over it
//   tipAway(world())      when collected: the marker shrinks away
#include "engine/world.hpp"

namespace mv {

class CarriesTip {
 public:
  Handle tip;  // the marker, once made

  explicit CarriesTip(const char* tipKind) : tipKind_(tipKind) {}

  template <class T>
  static FieldsOf<T, Entity>& describeTip(FieldsOf<T, Entity>& f) {
    return f.ref(MV_MEMBER(CarriesTip, tip));
  }

 protected:
  // The marker at the pickup's place, drawn 2 in front of it, pointing
  // back at it (`item_id`).
  void showTip(const Entity& pickup);
  void tipFollows(const Entity& pickup) const;
  void tipAway(World& w) const;
  // Takes the marker out at once, with a pickup that leaves the street.
  void tipRemove(World& w) const;

 private:
  const char* tipKind_;
};

}  // namespace mv
