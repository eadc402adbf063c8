#pragma once
// What a dropped pickup that needs an unlock becomes: itself when its
// unlock is bought in the red-star store, else the first unlocked kind of
// its list, else nothing. The one table of this order; the M60, RPG and
// airstrike pickups read it when they decide whether to show.
#include <array>
#include <string_view>

#include "game/state.hpp"

namespace mv {

struct LockedRow {
  const char* kind;
  double SessionState::*unlocked;
  std::array<const char*, 2> instead;  // tried in order; null ends the list
};

inline constexpr LockedRow kLocked[] = {
    {"M60_pickup", &SessionState::got_m60, {"RPG_pickup", nullptr}},
    {"RPG_pickup", &SessionState::got_rpg, {"M60_pickup", nullptr}},
    {"airstrike", &SessionState::got_air, {"RPG_pickup", "M60_pickup"}},
};

struct Unlocked {
  bool show = false;             // the pickup itself shows
  const char* instead = nullptr;  // else this kind takes its place; null: nothing
};

// Throws for a kind the table does not hold.
Unlocked unlockedAs(const GameState& g, std::string_view kind);

}  // namespace mv
