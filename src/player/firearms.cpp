#include "game/register.hpp"

namespace mv {

void registerFirearms(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
