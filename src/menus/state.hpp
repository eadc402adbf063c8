#pragma once
// Game-state fields owned by the menus subsystem.
#include "engine/fields.hpp"

namespace mv {

struct MenuState {
  template <class F>
  static void describe(F& /*f*/) {}
};

}  // namespace mv
