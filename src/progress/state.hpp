#pragma once
// Game-state fields owned by the progress subsystem.
#include "engine/fields.hpp"

namespace mv {

struct ProgressState {
  // Headshot goal counter: zombie heads add 1 per headshot; the goals file
  // keeps it between runs.
  double goal_headshots = 0;

  template <class F>
  static void describe(F& f) {
    f.num(MV_MEMBER(ProgressState, goal_headshots));
  }
};

}  // namespace mv
