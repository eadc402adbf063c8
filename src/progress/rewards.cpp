#include "game/register.hpp"

namespace mv {

void registerRewards(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
