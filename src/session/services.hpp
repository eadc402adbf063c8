#pragma once
// The game's side of the advertising and game services that outlives every
// screen: the achievements and the retry of a failed interstitial load.
// Both run in the session controller.
#include <array>

#include "engine/world.hpp"
#include "game/record.hpp"

namespace mv {

// An achievement earned by a counter over all runs: posted once, the first
// frame signed in with the counter at its threshold, its profile flag saved
// at that moment.
struct CountedAchievement {
  const char* flag;  // profile key, equal to the field
  double SessionState::*posted;
  double SessionState::*counter;
  double threshold;
  const char* id;  // build setting
};

extern const std::array<CountedAchievement, 4> kCountedAchievements;

// Every frame, on every platform: posts what is earned while signed in.
void checkAchievements(World& w);

// The airstrike purchase's achievement: posted and saved only when signed in
// at the purchase and not posted before. A purchase made signed out never
// earns it later.
void postBombsAway(World& w);

// How long the session waits after a failed interstitial load before asking
// for another, so one failure does not end interstitials for the process.
inline constexpr double kAdRetrySeconds = 30;

}  // namespace mv
