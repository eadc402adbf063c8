#include "powerups/street_pickup.hpp"

#include <stdexcept>
#include <string>

#include "player/form.hpp"
#include "powerups/locked.hpp"

namespace mv {

bool StreetRider::takeableBy(const Entity& player) const {
  if (!shown() || die != 0 || paused()) return false;
  const auto* form = dynamic_cast<const PlayerForm*>(&player);
  return !form || !form->dying();
}

namespace {
const LockedRow& lockedRow(std::string_view kind) {
  for (const LockedRow& r : kLocked)
    if (kind == r.kind) return r;
  throw std::logic_error("no unlock row for " + std::string(kind));
}
}  // namespace

Unlocked unlockedAs(const GameState& g, std::string_view kind) {
  const LockedRow& row = lockedRow(kind);
  if (g.*row.unlocked == 1) return {true, nullptr};
  for (const char* other : row.instead)
    if (other && g.*lockedRow(other).unlocked == 1) return {false, other};
  return {};
}

}  // namespace mv
