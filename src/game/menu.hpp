#pragma once
// What every menu screen shares, whichever folder owns the screen: the
// backdrop it starts with, and the button behaviour.
//
// The behaviour every menu button shares: it waits a few frames at scale 0,
// pops in to 1.5, settles at 1 and pulses between 1 and 1.1 for ever, fixed
// on the display (camera corner + its placed offset) so a scrolled screen
// does not carry it away. A touch released on it plays the menu sound and
// runs the button's action, when its guard allows.
#include "game/pop_in.hpp"

namespace mv {

// The backdrop every menu screen starts with.
void placeMenuBackdrop(World& w);

// A re-arm level that rises by 0.1 a frame and stops at 1, so a button or
// switch that zeroes it on a touch takes the next touch 10 frames later.
inline void rearmStep(double& level) {
  if (level >= 1) return;
  level += 0.1;
  if (fge(level, 1)) level = 1;
}

// No delay or size_origin field: the wait is not kept and the rest is 1.
class MenuButton : public PopIn {
 public:
  double valx = 0, valy = 0;

  MenuButton() : PopIn(1.5, 1) {}

  template <class T>
  static void describe(FieldsOf<T, Entity>& f) {
    f.num(MV_MEMBER(MenuButton, valx))
        .num(MV_MEMBER(MenuButton, valy))
        .num(MV_MEMBER(MenuButton, size))
        .integer(MV_MEMBER(MenuButton, grow));
  }

  void onCreate() override;
  void onStep() override;
  void onTouchReleased() override;
  void onDraw(Canvas& c) override;

 protected:
  virtual bool allowed() { return true; }
  virtual void act() {}
  // The pop-in and pulse, for buttons that add to the per-frame handler.
  void popAndPulse();
  // Keeps the button at the camera corner + (valx, valy).
  void anchor();
  bool clickable() const { return gs().clickable == 1; }
};

}  // namespace mv
