#include "game/register.hpp"

namespace mv {

void registerPlayerForms(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
