#include "game/register.hpp"

namespace mv {

void registerAds(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
