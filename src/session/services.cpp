/*
 * Posts achievements to the game service and keeps a flag for each in the record and in init.ini.
 * checkAchievements polls a table of counters, while postBombsAway answers a single event. Both
 * set and save the flag before posting, so the flag, not the service's reply, decides whether a
 * post is repeated.
 */
#include "session/services.hpp"

#include "engine/helpers.hpp"
#include "game/settings.hpp"

namespace mv {

namespace {
GameRecord& state(World& w) { return recordOf(w); }
constexpr const char* kProfile = "init.ini";
constexpr const char* kMain = "Main";
}  // namespace

// Checked in this order, every frame.
const std::array<CountedAchievement, 4> kCountedAchievements{{
    {"what_a_headache", &SessionState::what_a_headache, &SessionState::headshots, 500, settings::kAchWhatAHeadache},
    {"total_mavrok", &SessionState::total_mavrok, &SessionState::killed, 1000, settings::kAchTotalMavrok},
    {"spartan_shields", &SessionState::spartan_shields, &SessionState::shield, 250, settings::kAchSpartanShields},
    {"to_the_rescue", &SessionState::to_the_rescue, &SessionState::pickup, 100, settings::kAchToTheRescue},
}};

void checkAchievements(World& w) {
  if (w.games().signInStatus() != 1) return;
  GameRecord& g = state(w);
  for (const CountedAchievement& a : kCountedAchievements) {
    // Counters go on growing past the threshold, so the flag is what stops repeats: at 501
    // headshots the 500 test still holds on each frame.
    if (g.*a.posted != 0 || !fge(g.*a.counter, a.threshold)) continue;
    g.*a.posted = 1;
    w.storage().write(kProfile, kMain, a.flag, 1);
    w.games().postAchievement(a.id, 100);
  }
}

void postBombsAway(World& w) {
  GameRecord& g = state(w);
  if (w.games().signInStatus() != 1 || g.bombs_away != 0) return;
  g.bombs_away = 1;
  w.storage().write(kProfile, kMain, "bombs_away", 1);
  w.games().postAchievement(settings::kAchBombsAway, 100);
}

}  // namespace mv
