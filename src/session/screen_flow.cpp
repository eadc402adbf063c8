#include "game/register.hpp"

namespace mv {

void registerScreenFlow(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
