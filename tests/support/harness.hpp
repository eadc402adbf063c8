#pragma once
// The whole game over the headless platform, with the shared finger and
// frame loop (support/rig.hpp).
#include <memory>
#include <string>

#include "assembly/game.hpp"
#include "support/rig.hpp"

namespace mv::test {

// Nothing runs until start().
struct GameHarness : HeadlessRig {
  // `extra`: test kinds registered after the game's (taking stand-ins' places).
  explicit GameHarness(std::uint64_t seed = 1, int day = 15, Registration extra = nullptr);
  std::unique_ptr<Game> game;

  void start(const std::string& screen = kFirstScreen) { game->start(screen); }
  World& world() override { return game->world(); }
  GameState& gs() { return game->state(); }
};

}  // namespace mv::test
