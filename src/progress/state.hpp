#pragma once
// Game-state fields owned by the progress subsystem.
#include <array>
#include <string>

#include "engine/fields.hpp"

namespace mv {

inline constexpr int kGoalCount = 22;

struct ProgressState {
  // Goal counters: the run adds 1 per headshot, broken mailbox or bin,
  // bottle broken by a shot and (while can_shield is 1) destroyed shield.
  // The goals file keeps them between runs; a met goal resets its counter.
  double goal_headshots = 0, goal_mailbox = 0, goal_bottle = 0, goal_shield = 0;
  // 1 once the first shield goal's card has been made; shields count from then.
  double can_shield = 0;
  // Per goal 1..22: 0 open, 1 met, 2 acknowledged, 3 closed; its target.
  Arr<kGoalCount> goal_done{}, goal_want{};
  // Labels. Not in the field table: it has no text arrays.
  std::array<std::string, kGoalCount + 1> goal{};

  template <class F>
  static void describe(F& f) {
    f.num(MV_MEMBER(ProgressState, goal_headshots))
        .num(MV_MEMBER(ProgressState, goal_mailbox))
        .num(MV_MEMBER(ProgressState, goal_bottle))
        .num(MV_MEMBER(ProgressState, goal_shield))
        .num(MV_MEMBER(ProgressState, can_shield))
        .nums(MV_MEMBER(ProgressState, goal_done))
        .nums(MV_MEMBER(ProgressState, goal_want));
  }
};

}  // namespace mv
