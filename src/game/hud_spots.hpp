#pragma once
// Where the run's HUD pieces stand, for what flies to them from other
// folders (stars, health packs).
#include <string_view>

#include "engine/world.hpp"

namespace mv {

// Where a star counter stands in a run; stars fly toward it even when a
// screen has none, so no star is ever lost.
inline constexpr double kStarHudX = 828, kStarHudY = 75;
// Where the health bar rests in a run: made kHealthHudStep to the left at
// the end of the countdown, it steps there itself. A health pack collected
// with no bar on the screen flies toward that rest.
inline constexpr double kHealthHudStep = 80;
inline constexpr double kHealthHudX = 63 + kHealthHudStep, kHealthHudY = 63;

// Where the HUD piece `kind` stands now, or `rest` when the screen has
// none: what flies to a HUD piece reads this every frame.
inline Vec2 hudSpot(const World& w, std::string_view kind, Vec2 rest) {
  if (const Entity* hud = w.first(kind)) return {hud->x, hud->y};
  return rest;
}

}  // namespace mv
