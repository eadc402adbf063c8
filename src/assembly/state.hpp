#pragma once
// The whole game state: the record every kind sees (the session's fields)
// and every subsystem's part. Each subsystem declares its own fields in its
// folder; the record is their union, so every field keeps its name
// everywhere, and the field table lists them all. Only the assembly and
// what reads every part (the driver, tests) include this; a kind reaches its
// subsystem's part through GameRecord::part.
#include "game/record.hpp"
#include "menus/state.hpp"
#include "player/state.hpp"
#include "powerups/state.hpp"
#include "progress/state.hpp"
#include "run/state.hpp"
#include "street/state.hpp"
#include "zombies/state.hpp"

namespace mv {

// The record and its parts, listed once: the parts' offsets and the field
// table (the session's fields, then each part's) follow the list.
template <class... Parts>
struct StateOf : GameRecord, Parts... {
  StateOf() {
    // The offsets are the type's, the same for every record: set by the first.
    static const bool placed = [this] {
      const char* record = reinterpret_cast<const char*>(static_cast<GameRecord*>(this));
      ((GameRecord::partOffset<Parts> = reinterpret_cast<const char*>(static_cast<Parts*>(this)) - record), ...);
      return true;
    }();
    (void)placed;
  }
  template <class F>
  static void describeAll(F& f) {
    SessionState::describe(f);
    (Parts::describe(f), ...);
  }
};

struct GameState final
    : StateOf<RunState, PlayerState, ZombieState, StreetState, ProgressState, PowerupState, MenuState> {
  const FieldTable<StateRecord>& fields() const override;
  static const FieldTable<StateRecord>& table();
};

using StateFields = FieldsOf<GameState, StateRecord>;

}  // namespace mv
