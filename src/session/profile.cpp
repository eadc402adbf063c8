#include "game/register.hpp"

namespace mv {

void registerProfile(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
