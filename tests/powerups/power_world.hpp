#pragma once
// A running street for the power-ups: the run, the player forms, zombies,
// explosions, the power-ups themselves and the menus' continue button, with the countdown over. A test
// counts what explosion_2 does through its own stand-in, which only counts.
#include <string>

#include "game/register.hpp"
#include "player/form.hpp"
#include "support/part_world.hpp"

namespace mv::test {

struct Blast : Kind {
  static inline int made = 0;
  void onCreate() override {
    ++made;
    remove();
  }
};

inline void registerBlast(KindRegistry& k, ScreenRegistry&) { k.add<Blast>("explosion_2"); }

struct PowerWorld : PartWorld {
  explicit PowerWorld(bool countBlasts = false)
      : PartWorld({countBlasts ? Part(registerBlast) : Part([](KindRegistry&, ScreenRegistry&) {}), registerRun,
                   registerPlayer, registerZombies, registerStreet, registerPowerups, registerMenus}) {
    Blast::made = 0;
    gs().lvl_start = 0;
    gs().num = 3;
  }
  PlayerMain* makeMain(double y = 340) { return world().create<PlayerMain>("player_main", 170, y); }
  template <class T = PlayerForm>
  T* form(const char* kind = "player") {
    return world().first<T>(kind);
  }
  void unlock(double m60, double rpg, double air) {
    gs().got_m60 = m60;
    gs().got_rpg = rpg;
    gs().got_air = air;
  }
  // A pickup far from the player, left until it has decided (timer 0 runs
  // 5 to 10 frames in) and its marker has come.
  Entity* dropAway(const char* kind, double x = 800, double y = 300) {
    Entity* e = make(kind, x, y);
    step(20);
    return e;
  }
  bool shown(std::string_view kind) {
    const Entity* e = world().first(kind);
    return e && fieldNumber(e, "grow") != 0;
  }
};

}  // namespace mv::test
