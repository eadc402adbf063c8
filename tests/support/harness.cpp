#include "support/harness.hpp"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mv::test {

GameHarness::GameHarness(std::uint64_t seed, int day) : plat(dir.path()) {
  plat.device.day_ = day;
  game = std::make_unique<Game>(plat.platform(), seed, sourceAssetsDir() + "/sprites.json");
}

void GameHarness::step(int n) {
  for (int i = 0; i < n; ++i) {
    input.held = held;
    game->step(input);
    plat.tick();
    input.begun = false;
    input.released = false;
  }
}

void GameHarness::touch(double x, double y) {
  if (!held) input.begun = true;
  held = true;
  input.x = input.rawX = x;
  input.y = input.rawY = y;
}

void GameHarness::release() {
  if (held) input.released = true;
  held = false;
}

void GameHarness::tap(double x, double y) {
  touch(x, y);
  step();
  release();
  step();
}

}  // namespace mv::test
