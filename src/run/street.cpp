#include "game/register.hpp"

namespace mv {

void registerStreetView(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
