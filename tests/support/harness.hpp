#pragma once
// Headless fixtures: a temporary folder, the recording platform and the
// whole game over them, with helpers to touch and step.
#include <filesystem>
#include <memory>
#include <string>

#include "game/game.hpp"
#include "platform/headless/bundle.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {

// The game over the headless platform. Nothing runs until start().
struct GameHarness {
  explicit GameHarness(std::uint64_t seed = 1, int day = 15);
  TempDir dir;
  HeadlessPlatform plat;
  std::unique_ptr<Game> game;
  TouchInput input;   // what the next frame sees; begun/released clear after each frame
  bool held = false;

  void start(const std::string& screen = kFirstScreen) { game->start(screen); }
  World& world() { return game->world(); }
  GameState& gs() { return game->state(); }
  void step(int n = 1);
  void touch(double x, double y);   // held from the next frame on
  void release();                   // released in the next frame
  void tap(double x, double y);     // touch, step, release, step
};

}  // namespace mv::test
