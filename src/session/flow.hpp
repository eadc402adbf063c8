#pragma once
// Rules shared by the entities that move the player between screens: the
// run reset, the ammunition refill, the music switch and the few service
// calls that only happen on a phone.
#include <string_view>

#include "engine/world.hpp"
#include "game/state.hpp"

namespace mv {

// The run's fields back to their start values. Pulses held (lvl_pulse), the
// street look, the ad pacing, the red stars waiting and the chain counters
// are left alone: they outlive a run.
void runReset(GameState& gs);

// Every magazine of the seven weapons full again.
void refillAmmunition(GameState& gs);

// Stops whatever music plays and starts `track` looping.
void musicTo(World& w, std::string_view track);

// Whether the logo leads into the first-run tutorial (a profile that has
// neither played nor seen it) rather than to the main menu.
bool tutorialAhead(const World& w);

// Interstitials, the banner and the automatic sign-in exist only on phones.
bool onMobile(World& w);

// Adds the day's bonus to the stars; the stars and the end of the debt
// are saved in one write, so the bonus is neither lost nor paid twice.
void payDailyBonus(World& w, double add);

// A camera shake of `amount` degrees.
void shakeCamera(World& w, double amount);
// A camera shake of the default strength (its own draw, 2 to 4 degrees).
void shakeCamera(World& w);

// The one automatic sign-in attempt of a process (main menu title).
void autoSignIn(World& w);

// On phones, a sign-in when signed out and online (the automatic attempt,
// the sign-in button).
void signInIfOnline(World& w);

// On phones, takes the banner away (the run's start overlay, the XP bar).
void removeBanner(World& w);

}  // namespace mv
