#include "game/register.hpp"

namespace mv {

void registerArsenal(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
