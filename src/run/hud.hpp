#pragma once
// The run's HUD: the distance display (which also keeps the run's distance,
// stage and ad pacing clocks), the star counter and the health bar.
#include <string_view>

#include "engine/canvas.hpp"
#include "engine/kinds.hpp"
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

// The health bar's fill: 162 pixels at full health, colour by how much is left.
inline constexpr double kHealthFillX = 31, kHealthFillTop = -14, kHealthFillBottom = 7, kHealthFillW = 162;
struct HealthBand {
  double atLeast;  // fraction of max_hp
  Color color;
};
inline constexpr HealthBand kHealthBands[] = {
    {0.8, {63, 209, 80}},
    {0.5, {247, 241, 57}},
    {0.2, {222, 84, 29}},
};
inline constexpr Color kHealthLow{173, 14, 14};
Color healthColor(double hp, double maxHp);

}  // namespace mv
