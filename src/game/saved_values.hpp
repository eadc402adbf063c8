#pragma once
// Values read back from the save files, which anyone can edit: each is
// brought into the range play can reach as it is read, so no later rule,
// conversion or drawing meets a value it was not written for.
#include <algorithm>
#include <cmath>

namespace mv {

// Counts and balances stay whole and far below 2^53, where every whole
// number is exact and converts to a 64-bit integer safely.
inline constexpr double kMaxSavedCount = 1e15;
// Health (and armour) grow by a tenth with each daily card: a billion is
// beyond years of play, and half of it still fits an int.
inline constexpr double kMaxSavedHealth = 1e9;
// A billion metres: days of running without a stop.
inline constexpr double kMaxSavedDistance = 1e9;

inline double savedCount(double v) { return std::clamp(std::floor(v), 0.0, kMaxSavedCount); }
inline double savedWhole(double v, double lo, double hi) { return std::clamp(std::floor(v), lo, hi); }
// A flag is 0 or 1; anything else is the key's default.
inline double savedFlag(double v, double fallback) { return v == 0 || v == 1 ? v : fallback; }

}  // namespace mv
