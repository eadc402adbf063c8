/*
 * Tells whether a player may take a rider; an entity that isn't a PlayerForm skips the dying test.
 */
#include "powerups/street_pickup.hpp"

#include "player/form.hpp"

namespace mv {

bool StreetRider::takeableBy(const Entity& player) const {
  if (!shown() || die != 0 || paused()) return false;
  const auto* form = dynamic_cast<const PlayerForm*>(&player);
  return !form || !form->dying();
}

}  // namespace mv
