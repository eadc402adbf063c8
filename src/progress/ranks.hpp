#pragma once
// The rank rules: each rank's threshold is 1.9 times the last one, rounded
// up to a whole number; a rank-up starts the new rank at 1 XP and queues one
// red star, at most three waiting at a time. Ranks have no top.
#include <string_view>

#include "engine/world.hpp"
#include "game/record.hpp"

namespace mv {

inline constexpr double kFirstThreshold = 800;
inline constexpr double kMaxStarsQueued = 3;
// Red stars earned but not yet added to "stars_red" on disk.
inline constexpr const char* kStarsOwedKey = "stars_owed";

// The threshold after `nextXp`, exact for every whole threshold below 2^49.
double nextThreshold(double nextXp);
// Raises the rank once (the fields only).
void rankUp(GameRecord& g);
// The XP left to the next rank, rounded up, as the bar shows it.
double xpToNextRank(const GameRecord& g);
// Writes "xp" and "rank" to the profile, with "next_xp" after a rank-up, in
// one write: the three always agree on disk. A rank-up also writes the red
// stars it queued ("stars_owed"), so an app ended before the rank screen
// pays them still has them at the next launch.
void saveRank(World& w, const GameRecord& g, bool withThreshold);
// The font of the rank number: smaller as it grows, so three digits and
// more still fit the badge.
std::string_view rankFont(double rank);

}  // namespace mv
