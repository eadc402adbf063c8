#pragma once
// Rules shared by the entities that move the player between screens: the
// run reset, the ammunition refill, the day's bonus and the sign-in. The
// music switch, the phone guard and the camera shake are the base's
// (game/helpers.hpp).
#include "engine/world.hpp"
#include "game/record.hpp"

namespace mv {

// The run's fields back to their start values. Pulses held (lvl_pulse), the
// street look, the ad pacing, the red stars waiting and the chain counters
// are left alone: they outlive a run.
void runReset(GameRecord& gs);

// Every weapon's magazine full again.
void refillAmmunition(GameRecord& gs);

// Whether the logo leads into the first-run tutorial (a profile that has
// neither played nor seen it) rather than to the main menu.
bool tutorialAhead(const World& w);

// Adds the day's bonus to the stars; the stars and the end of the debt
// are saved in one write, so the bonus is neither lost nor paid twice.
void payDailyBonus(World& w, double add);

// The one automatic sign-in attempt of a process (main menu title).
void autoSignIn(World& w);

// On phones, a sign-in when signed out and online (the automatic attempt,
// the sign-in button).
void signInIfOnline(World& w);

}  // namespace mv
