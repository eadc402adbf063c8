#include "assembly/state.hpp"

namespace mv {

namespace {

template <class... Parts>
void placeParts(GameState& g) {
  const char* record = reinterpret_cast<const char*>(static_cast<GameRecord*>(&g));
  ((GameRecord::partOffset<Parts> = reinterpret_cast<const char*>(static_cast<Parts*>(&g)) - record), ...);
}

}  // namespace

GameState::GameState() {
  // The offsets are the type's, the same for every record: set by the first.
  static const bool placed = (placeParts<RunState, PlayerState, ZombieState, StreetState, ProgressState,
                                         PowerupState, MenuState>(*this),
                              true);
  (void)placed;
}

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
