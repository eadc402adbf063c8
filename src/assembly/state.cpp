/*
 * Builds the by-name field table once, on first use, and hands that same table to every GameState.
 */
#include "assembly/state.hpp"

namespace mv {

const FieldTable<StateRecord>& GameState::table() {
  static const FieldTable<StateRecord> t = [] {
    FieldTable<StateRecord> t;
    StateFields f(t);
    describeAll(f);
    return t;
  }();
  return t;
}

const FieldTable<StateRecord>& GameState::fields() const { return table(); }

}  // namespace mv
