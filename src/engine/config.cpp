/*
 * Rounds fractional frame periods; 6.67 becomes 7, 0.2 becomes 1.
 */
#include "engine/config.hpp"

#include <cmath>

namespace mv {

int periodFrames(double frames) {
  const int f = static_cast<int>(std::floor(frames + 0.5));
  return f < 1 ? 1 : f;
}

}  // namespace mv
