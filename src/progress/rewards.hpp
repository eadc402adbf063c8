#pragma once
// In-run rewards: a `star` that pops up, rides the street and flies into the
// star counter (paying its stars as it starts to fly), the XP popups
// `xp_5`, `xp_10`, `xp_15` (paying at creation) and the `headshot` banner.
// A rewarding entity makes them at its own position.
#include "engine/kinds.hpp"
#include "engine/world.hpp"

namespace mv {

// A star worth `add` stars.
Entity* giveStar(World& w, double x, double y, double add);
// The XP popup for 5, 10 or 15 points (xp_5, xp_10, xp_15); any other
// amount makes nothing and returns null.
Entity* giveXp(World& w, double x, double y, int amount);
// The headshot banner, only when none is showing (one at a time, and with
// it one banner reward). Returns the new banner or null.
Entity* showHeadshot(World& w);

}  // namespace mv
