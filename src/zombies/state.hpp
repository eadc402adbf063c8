#pragma once
// Game-state fields owned by the zombies subsystem.
#include "engine/fields.hpp"

namespace mv {

struct ZombieState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
