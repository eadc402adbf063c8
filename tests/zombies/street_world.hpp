#pragma once
// The whole game on a quiet screen, with shortcuts to place projectiles and
// to count sounds. Shared by the zombie, street and chain tests.
#include <string_view>

#include "support/harness.hpp"

namespace mv::test {

struct StreetWorld : GameHarness {
  // `extra`: test kinds in the places of stand-ins (see GameHarness).
  explicit StreetWorld(Registration extra = nullptr, std::uint64_t seed = 1) : GameHarness(seed, 15, extra) {
    start("Options");    // a screen with nothing on the street
    gs().lvl_start = 0;  // a player form made here starts no countdown
  }

  // A live projectile of `weapon` ("642", "shotgun", "M4", "M60", "P90",
  // "baseball") at (x, y), still.
  Entity* shot(std::string_view weapon, double x, double y) {
    if (weapon == "baseball") return make("baseball", x, y);
    Entity* b = make("bullet", x, y);
    setFieldNumber(b, "mine", 1);
    setFieldNumber(b, "type", weaponType(weapon));
    return b;
  }
  // Fires at an entity where it stands (plus dy), runs the frame whose
  // contacts take the hit and the next, in which the target reacts to it.
  // Returns the projectile's handle: a taken one is gone.
  Handle hit(std::string_view weapon, const Entity* target, double dy = 0) {
    Handle p = shot(weapon, target->x, target->y + dy)->handle();
    step(2);
    return p;
  }
  static int weaponType(std::string_view weapon) {
    if (weapon == "642") return 1;
    if (weapon == "shotgun") return 2;
    if (weapon == "M4") return 3;
    if (weapon == "M60") return 4;
    if (weapon == "P90") return 7;
    return 0;
  }

  // Sounds started since the last hush() whose names start with `prefix`.
  int started(std::string_view prefix) const {
    int n = 0;
    for (const auto& e : plat.audio.started())
      if (std::string_view(e.name).substr(0, prefix.size()) == prefix) ++n;
    return n;
  }
  void hush() { plat.audio.takeStarted(); }
};

}  // namespace mv::test
