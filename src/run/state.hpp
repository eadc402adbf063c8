#pragma once
// Game-state fields owned by the run subsystem.
#include "engine/fields.hpp"

namespace mv {

struct RunState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
