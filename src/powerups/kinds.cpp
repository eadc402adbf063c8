#include "powerups/kinds.hpp"

namespace mv {

void registerPowerups(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.define("health_pack", healthPack());
  k.define("health_tip", tipMarker());
}

}  // namespace mv
