#pragma once
// The game state as a kind sees it: the session's fields, which every
// subsystem reads (gs().hp), and each subsystem's own part reached by its
// type (part<PlayerState>().wepammo[3]), without the whole record in view.
// The whole record, GameRecord, is the assembly's (assembly/state.hpp): a
// subsystem's state header is then seen only by the files that read it.
#include <cstddef>

#include "engine/state.hpp"
#include "engine/world.hpp"
#include "game/session_state.hpp"

namespace mv {

class GameRecord : public StateRecord, public SessionState {
 public:
  template <class Part>
  Part& part() {
    return *reinterpret_cast<Part*>(reinterpret_cast<char*>(this) + partOffset<Part>);
  }
  template <class Part>
  const Part& part() const {
    return *reinterpret_cast<const Part*>(reinterpret_cast<const char*>(this) + partOffset<Part>);
  }

  // Where each part lies from the record's start: a property of the
  // assembly's GameRecord type, set once before the first one is used, so a
  // part costs one load and an add, as a member would.
  template <class Part>
  static inline std::ptrdiff_t partOffset = 0;
};

// The record of the world `w` plays (its state is always a game record).
inline GameRecord& recordOf(World& w) { return static_cast<GameRecord&>(w.state()); }
inline const GameRecord& recordOf(const World& w) { return static_cast<const GameRecord&>(w.state()); }

}  // namespace mv
