#pragma once
// The run's start countdown and its pause: the three countdown digits, the
// pause button, the pause message and its two buttons.
#include "engine/kinds.hpp"
#include "engine/world.hpp"

namespace mv {

// The two directors that feed a run: zombies and mines, props and
// survivors. Whatever stops play removes both; resuming brings new ones,
// which start all their timers afresh.
void removeDirectors(World& w);
void createDirectors(World& w);

// Pauses the run as a tap on a ready pause button does. False (and nothing
// happens) when the run is already paused, has ended (the results show) or
// no pause button takes a tap.
bool pauseRun(World& w);

}  // namespace mv
