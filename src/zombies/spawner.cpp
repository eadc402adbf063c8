#include "game/register.hpp"

namespace mv {

void registerSpawner(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
