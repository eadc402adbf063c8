#include "assembly/state.hpp"

namespace mv {

const FieldTable<StateRecord>& GameState::table() {
  static const FieldTable<StateRecord> t = [] {
    FieldTable<StateRecord> t;
    StateFields f(t);
    SessionState::describe(f);
    RunState::describe(f);
    PlayerState::describe(f);
    ZombieState::describe(f);
    StreetState::describe(f);
    ProgressState::describe(f);
    PowerupState::describe(f);
    MenuState::describe(f);
    return t;
  }();
  return t;
}

const FieldTable<StateRecord>& GameState::fields() const { return table(); }

}  // namespace mv
