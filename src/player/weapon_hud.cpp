#include "game/register.hpp"

namespace mv {

void registerWeaponHud(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
