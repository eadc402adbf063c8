#pragma once

namespace mv {

// The first touch point as the platform saw it this frame.
struct TouchInput {
  bool held = false;          // down during this frame
  bool begun = false;         // went down this frame
  bool released = false;      // went up this frame
  double x = 0, y = 0;        // screen pixels of the 960-wide display
  double rawX = 0, rawY = 0;  // device pixels, before scaling to the display
  // Not a touch, but it reaches the game the same way, once per frame: the
  // back key (a phone's back, Escape on a keyboard) went down this frame.
  bool back = false;
};

// The same, plus the point in world coordinates (screen + camera position).
struct Touch : TouchInput {
  double worldX = 0, worldY = 0;
};

}  // namespace mv
