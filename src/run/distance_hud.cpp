#include "game/register.hpp"

namespace mv {

void registerDistanceHud(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
