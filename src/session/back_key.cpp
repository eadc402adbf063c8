// The back key (a phone's back, Escape on a keyboard), as phone players
// expect it: it closes what lies on top, or takes the screen's way back.
// It only ever presses a button the player could press, as a tap on it
// would (guards, sounds and all), so it never does what a tap could not,
// and it never presses anything that ends the game or spends: quitting
// still takes the confirmation's yes.
#include <string_view>

#include "engine/world.hpp"
#include "game/record.hpp"
#include "game/register.hpp"

namespace mv {

namespace {

bool always(World&) { return true; }
// After continue the pause message slides out with its button still on it;
// a second press then must not resume a second time.
bool whilePaused(World& w) { return recordOf(w).paused == 1; }

struct OpenMessage {
  const char* panel;
  const char* dismiss;  // nullptr: it cannot be dismissed, it goes by itself
  bool (*when)(World&);
};

// While one of these is open the key answers only to it: what lies under a
// message waits, as it does for taps.
constexpr OpenMessage kMessages[] = {
    {"pause_msg", "continue_pause", whilePaused},  // the pause, over anything else in a run
    {"sure_msg", "no_close", always},              // the quit confirmation: no
    {"rate_msg", "btn_later", always},             // the rate request: later
    {"daily_msg", nullptr, always},                // the daily bonus pays and leaves by itself
    {"mavrok_msg", "continue_3", always},          // the explanations
    {"pulse_msg", "continue_3", always},
    {"die_msg", "continue", always},  // the results: on to ranks and goals
};

// With no message open: the screen's own button, the first that exists.
// Screens with none of these (the logo, loading, the bonus cards, the
// countdown, the tutorial) ignore the key: there is nothing to go back to,
// and the tutorial is the way into the game.
constexpr const char* kScreenButtons[] = {
    "pause_HUD",   // a run
    "close",       // the main menu: the quit confirmation
    "back",        // the stores, options and credits
    "tap",         // ranks and goals: on to the menu
    "continue_2",  // a new rank
};

// Taps the first entity of `kind` that can be tapped; true when one was.
bool tapFirst(World& w, std::string_view kind) {
  for (Entity* e : w.all(kind))
    if (w.tap(*e)) return true;
  return false;
}

}  // namespace

void onBackKey(World& w) {
  for (const OpenMessage& m : kMessages) {
    if (w.count(m.panel) == 0) continue;
    if (m.dismiss && m.when(w)) tapFirst(w, m.dismiss);
    return;
  }
  for (const char* b : kScreenButtons)
    if (w.count(b) > 0) {
      tapFirst(w, b);
      return;
    }
}

}  // namespace mv
