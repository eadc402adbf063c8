#include "game/register.hpp"

namespace mv {

void registerMines(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
