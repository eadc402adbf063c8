#pragma once
#include "engine/fields.hpp"

namespace mv {

// The shared game state is one record of named, typed fields. The game
// defines its fields; the engine only needs to reach them by name.
class StateRecord {
 public:
  virtual ~StateRecord() = default;
  virtual const FieldTable<StateRecord>& fields() const = 0;
};

}  // namespace mv
