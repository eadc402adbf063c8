#pragma once
// Game-state fields owned by the progress subsystem.
#include "engine/fields.hpp"

namespace mv {

struct ProgressState {
  // Headshot goal counter: zombie heads add 1 per headshot; the goals file
  // keeps it between runs.
  double goal_headshots = 0;
  // Mailbox goal counter: every broken mailbox or bin adds 1. Bottle goal
  // counter: every bottle a projectile breaks adds 1 (not explosions).
  double goal_mailbox = 0, goal_bottle = 0;
  // Shield goal counter: a breaking shield adds 1 while `can_shield` is 1,
  // which the first shield goal's card sets for good.
  double goal_shield = 0, can_shield = 0;

  template <class F>
  static void describe(F& f) {
    f.num(MV_MEMBER(ProgressState, goal_headshots));
    f.num(MV_MEMBER(ProgressState, goal_mailbox)).num(MV_MEMBER(ProgressState, goal_bottle));
    f.num(MV_MEMBER(ProgressState, goal_shield)).num(MV_MEMBER(ProgressState, can_shield));
  }
};

}  // namespace mv
