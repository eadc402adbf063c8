#include "game/register.hpp"

namespace mv {

void registerCountdown(KindRegistry& /*k*/, ScreenRegistry& /*s*/) {}

}  // namespace mv

namespace mv {

// Nothing to pause until the run has a pause button.
void onAppBackground(World& /*w*/) {}

}  // namespace mv
