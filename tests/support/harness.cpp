/*
 * Sets the device's day before constructing the game, so construction already sees it.
 */
#include "support/harness.hpp"

namespace mv::test {

GameHarness::GameHarness(std::uint64_t seed, int day, Registration extra) {
  plat.device.day_ = day;
  game = std::make_unique<Game>(plat.platform(), seed, sourceAssetsDir() + "/sprites.json", extra);
}

}  // namespace mv::test
