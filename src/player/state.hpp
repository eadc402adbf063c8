#pragma once
// Game-state fields owned by the player subsystem.
#include "engine/fields.hpp"

namespace mv {

struct PlayerState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
