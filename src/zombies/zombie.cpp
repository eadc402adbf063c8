#include "game/register.hpp"

namespace mv {

void registerZombies(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
