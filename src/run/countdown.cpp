// The run's opening countdown and its pause.
#include "game/register.hpp"
#include "run/pause.hpp"

namespace mv {

void registerCountdown(KindRegistry& k, ScreenRegistry& /*s*/) {
  registerCountdownDigits(k);
  registerPause(k);
}

// Leaving the app mid-run pauses it just as the pause button would. While
// the button does not take a tap (the countdown, the pause message still on
// screen or sliding out, the results shown) nothing happens, as a tap would
// do nothing.
void onAppBackground(World& w) { pauseRun(w); }

}  // namespace mv
