/*
 * Ties each power-up name to the definition the world creates it from. Entries written as calls
 * pass a finished definition; bare function names such as heavyPickup are given the name and look
 * up their row, so those names must match the tables in heavy.cpp and stored.cpp.
 */
#include "powerups/kinds.hpp"

#include "run/kinds.hpp"

namespace mv {

void registerPowerups(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.define("health_pack", healthPack());
  k.define("health_tip", tipMarker());
  k.define("M60_pickup", heavyPickup);
  k.define("RPG_pickup", heavyPickup);
  // Shared by the M60 and RPG pickups.
  k.define("mavrok_tip", tipMarker());
  k.define("RageCtrl", rageCtrl());
  k.define("mavrok_title", mavrokTitle);
  k.define("mavrok_title_2", mavrokTitle);
  k.define("mavrok_fade", streetOverlay(0.4, 0.3));  // the street overlay, deeper and darker
  k.define("airstrike", storedPickup);
  k.define("airstrike_tip", tipMarker());
  k.define("airstrike_HUD", stockButton);
  k.define("AirstrikeCtrl", airstrikeCtrl());
  k.define("missile", missile());
  k.define("pulse", storedPickup);
  k.define("pulse_tip", tipMarker());
  k.define("pulse_HUD", stockButton);
  k.define("pulse_force", pulseForce());
  k.define("pulse_msg", pulseMsg());
  k.define("survive", survivor());
  k.define("survive_text", surviveText());
  k.define("survive_tick", surviveTick());
  k.define("SurviveCtrl", surviveCtrl());
}

}  // namespace mv
