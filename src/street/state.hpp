#pragma once
// Game-state fields owned by the street subsystem.
#include "engine/fields.hpp"

namespace mv {

struct StreetState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
