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

struct GameState final : GameRecord,
                         RunState,
                         PlayerState,
                         ZombieState,
                         StreetState,
                         ProgressState,
                         PowerupState,
                         MenuState {
  GameState();
  const FieldTable<StateRecord>& fields() const override;
  static const FieldTable<StateRecord>& table();
};

using StateFields = FieldsOf<GameState, StateRecord>;

}  // namespace mv
