#include "game/register.hpp"

namespace mv {

void registerMenuButtons(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
