#include "game/register.hpp"

namespace mv {

void registerChains(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
