#pragma once
// Game-state fields owned by the player subsystem.
#include <array>
#include <string>

#include "engine/fields.hpp"
#include "game/weapon_numbers.hpp"

namespace mv {

struct PlayerState {
  // Arsenal: the carried weapon and the arrays by weapon number
  // 1..kWeapons. num and wephave come from Guns.ini; the rest is filled by
  // WepCtrl from the weapon table in code.
  double num = kRevolver;
  Arr<kWeapons> wephave = [] {
    Arr<kWeapons> a{};
    a[kRevolver] = 1;  // always owned
    return a;
  }();
  Arr<kWeapons> wepmaxammo{}, wepammo{}, weprate{}, wepcan{};
  // Weapon names. Not in the field table: it has no text arrays, and no
  // screen shows them.
  std::array<std::string, kWeapons + 1> wep{};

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
