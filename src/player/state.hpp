#pragma once
// Game-state fields owned by the player subsystem.
#include <array>
#include <string>

#include "engine/fields.hpp"

namespace mv {

struct PlayerState {
  // Arsenal: the carried weapon and the seven-weapon table, indexed by
  // weapon number 1..7. num and wephave come from Guns.ini; the rest is
  // filled by WepCtrl from the weapon table in code.
  double num = 1;
  Arr<7> wephave{0, 1, 0, 0, 0, 0, 0, 0};
  Arr<7> wepmaxammo{}, wepammo{}, weprate{}, wepcan{};
  // Weapon names. Not in the field table: it has no text arrays, and no
  // screen shows them.
  std::array<std::string, 8> wep{};

  template <class F>
  static void describe(F& f) {
    f.num(MV_MEMBER(PlayerState, num))
        .nums(MV_MEMBER(PlayerState, wephave))
        .nums(MV_MEMBER(PlayerState, wepmaxammo))
        .nums(MV_MEMBER(PlayerState, wepammo))
        .nums(MV_MEMBER(PlayerState, weprate))
        .nums(MV_MEMBER(PlayerState, wepcan));
  }
};

}  // namespace mv
