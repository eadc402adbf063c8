#pragma once
// The game state: one record of named fields shared by all entities. Each
// subsystem declares its own fields in its folder; the record is their
// union, so every field keeps its name everywhere (gs().hp, gs().wepammo[3]).
#include "engine/state.hpp"
#include "menus/state.hpp"
#include "player/state.hpp"
#include "powerups/state.hpp"
#include "progress/state.hpp"
#include "run/state.hpp"
#include "session/state.hpp"
#include "street/state.hpp"
#include "zombies/state.hpp"

namespace mv {

struct GameState final : StateRecord,
                         SessionState,
                         RunState,
                         PlayerState,
                         ZombieState,
                         StreetState,
                         ProgressState,
                         PowerupState,
                         MenuState {
  const FieldTable<StateRecord>& fields() const override;
  static const FieldTable<StateRecord>& table();
};

using StateFields = FieldsOf<GameState, StateRecord>;

}  // namespace mv
