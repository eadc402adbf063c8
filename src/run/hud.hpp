#pragma once
// The run's HUD: the distance display (which also keeps the run's distance,
// stage and ad pacing clocks), the star counter and the health bar. Where
// its pieces stand is the base's (game/hud_spots.hpp): stars and health
// packs of other folders fly to them.
#include <string_view>

#include "engine/canvas.hpp"
#include "engine/kinds.hpp"
#include "engine/world.hpp"
#include "game/hud_spots.hpp"

namespace mv {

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
