#include "game/menu.hpp"

#include <cmath>

#include "engine/sprites.hpp"

namespace mv {

void placeMenuBackdrop(World& w) {
  w.create("menu_bg", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("shapes", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("white_shapes", 0, 0);
}

void MenuButton::onCreate() {
  valx = x;
  valy = y;
  size = 1.5;
  depth = gs().hud_depth;
  popAfter(10, 25);
}

void MenuButton::popAndPulse() { pulseFrame(0.24, 0.12, 1.1); }

void MenuButton::anchor() {
  x = world().camera().x + valx;
  y = world().camera().y + valy;
}

void MenuButton::onStep() {
  popAndPulse();
  anchor();
}

void MenuButton::onTouchReleased() {
  if (!allowed()) return;
  sound("snd_menu", 13);
  act();
}

void MenuButton::onDraw(Canvas& c) {
  // Drawn where the camera is now, so a scroll later in the frame cannot
  // leave the button a frame behind.
  if (!visible || !sprite) return;
  const int f = static_cast<int>(std::floor(frame)) % sprite->frames;
  c.sprite(*sprite, f, world().camera().x + valx, world().camera().y + valy, xscale, yscale, angle, tint, alpha);
}

}  // namespace mv
