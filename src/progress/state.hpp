#pragma once
// Game-state fields owned by the progress subsystem.
#include "engine/fields.hpp"

namespace mv {

struct ProgressState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
