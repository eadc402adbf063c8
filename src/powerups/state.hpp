#pragma once
// Game-state fields owned by the powerups subsystem.
#include "engine/fields.hpp"

namespace mv {

struct PowerupState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
