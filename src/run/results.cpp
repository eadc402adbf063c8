#include "game/register.hpp"

namespace mv {

void registerResults(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv
