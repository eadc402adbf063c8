#pragma once
// Numbers that count on screen: the climb (or fall) of a shown number to a
// balance, whole-number text and the outlined text the counters draw.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/canvas.hpp"
#include "engine/helpers.hpp"

namespace mv {

// One frame of a shown number moving a tenth of the way to `target` in whole
// steps: at least 1 a frame, ending exactly on the target from either side.
// The tolerance keeps a last-bit rounding error from adding one.
inline double countStep(double shown, double target) {
  if (shown < target) return std::fmin(target, std::ceil(shown + (target - shown) * 0.1 - kTolerance));
  if (shown > target) return std::fmax(target, std::floor(shown + (target - shown) * 0.1 + kTolerance));
  return shown;
}

// A whole number as text, however large ("12", "10428", "1520000000000").
inline std::string wholeText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// Text centred on (x, y): four times in black a pixel left, right, above and
// below, then in `c` on top.
inline void outlinedText(Canvas& canvas, std::string_view font, std::string_view s, double x, double y, Color c,
                         double alpha) {
  constexpr int kOutline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& o : kOutline) canvas.text(font, s, x + o[0], y + o[1], kBlack, alpha, Align::Center);
  canvas.text(font, s, x, y, c, alpha, Align::Center);
}

}  // namespace mv
