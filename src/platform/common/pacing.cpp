/*
 * Holds the timing, layout, channel and touch rules as small calculations, of which only the clock
 * and the touch latch keep state between calls. The step count from advance feeds showAfter. The
 * letterbox from fitScreen maps window points back to the screen. Touch events queue edges that
 * next hands out later.
 */
#include "platform/common/pacing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/geometry.hpp"

namespace mv {

int StepClock::advance(double seconds) {
  double dt = std::clamp(seconds, 0.0, kMaxDelta);
  const double half = kStep / 2;
  const double snapped = std::round(dt / half) * half;
  if (std::abs(dt - snapped) < kSnap) dt = snapped;
  acc_ += dt;
  // The small allowance keeps 60 snapped frames from losing a step to
  // rounding in the sum.
  int n = static_cast<int>(std::floor(acc_ / kStep + 1e-6));
  // A 0.25 s gap makes 15 steps: 5 are returned and the remainder is cleared, so it cannot spill
  // into later frames.
  if (n > kMaxSteps) {
    acc_ = 0;
    return kMaxSteps;
  }
  // The allowance above can count a step slightly early, which would leave a tiny negative
  // remainder.
  acc_ = std::max(0.0, acc_ - n * kStep);
  return n;
}

Show showAfter(int steps, bool stale, bool displayKeepsPicture) {
  if (steps > 0 || stale) return Show::NewScene;
  return displayKeepsPicture ? Show::Nothing : Show::LastScene;
}

int pickChannel(std::span<const ChannelSlot> slots, int priority) {
  int best = -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ChannelSlot& s = slots[i];
    if (!s.busy) return static_cast<int>(i);
    if (s.priority > priority) continue;
    if (best < 0 || s.priority < slots[best].priority ||
        (s.priority == slots[best].priority && s.started < slots[best].started))
      best = static_cast<int>(i);
  }
  return best;
}

Letterbox fitScreen(int outW, int outH, double screenW, double screenH) {
  Letterbox b;
  if (outW <= 0 || outH <= 0) return b;
  // The tighter axis decides: 960 x 640 in 1920 x 1080 gives min(2, 1.6875), so a 1620 x 1080 box
  // at x = 150.
  b.scale = std::min(outW / screenW, outH / screenH);
  b.w = std::max(1, static_cast<int>(std::lround(screenW * b.scale)));
  b.h = std::max(1, static_cast<int>(std::lround(screenH * b.scale)));
  b.x = (outW - b.w) / 2;
  b.y = (outH - b.h) / 2;
  return b;
}

double Letterbox::toScreenX(double px) const {
  const double s = w / scale;
  return std::clamp((px - x) / scale, 0.0, s);
}

double Letterbox::toScreenY(double py) const {
  const double s = h / scale;
  return std::clamp((py - y) / scale, 0.0, s);
}

Vec2 turnedReach(double angle, double w, double h) {
  // Folds the angle into 0 to 90, as a rectangle looks the same after a half turn: 190 becomes 10.
  const double a = std::abs(std::remainder(angle, 180.0));
  if (a == 0 || w <= 0 || h <= 0) return {0, 0};
  const double c = std::abs(dcos(a)), s = std::abs(dsin(a));
  return {std::max(0.0, (w * c + h * s - w) / 2), std::max(0.0, (w * s + h * c - h) / 2)};
}

void TouchLatch::press(double x, double y, double rawX, double rawY) {
  x_ = x, y_ = y, rawX_ = rawX, rawY_ = rawY;
  if (down_) return;
  down_ = true;
  // Checked only for presses, so a queued press can still queue its release and the game's hold
  // ends.
  if (edges_.size() >= kMaxEdges) {
    skipRelease_ = true;  // a backlog this long is stale: drop the whole tap
    return;
  }
  edges_.push_back({true, x, y, rawX, rawY});
}

void TouchLatch::move(double x, double y, double rawX, double rawY) { x_ = x, y_ = y, rawX_ = rawX, rawY_ = rawY; }

void TouchLatch::release(double x, double y, double rawX, double rawY) {
  x_ = x, y_ = y, rawX_ = rawX, rawY_ = rawY;
  if (!down_) return;
  down_ = false;
  if (skipRelease_) {
    skipRelease_ = false;
    return;
  }
  edges_.push_back({false, x, y, rawX, rawY});
}

// Clearing held_ as well ends the hold without reporting a release; a pending back key survives.
void TouchLatch::cancel() {
  edges_.clear();
  down_ = held_ = skipRelease_ = false;
}

TouchInput TouchLatch::next() {
  TouchInput in;
  in.back = back_;
  back_ = false;
  if (!edges_.empty()) {
    const Edge e = edges_.front();
    edges_.pop_front();
    held_ = e.press;
    in.begun = e.press;
    in.released = !e.press;
    in.held = held_;
    // The edge's own position, since the finger may have moved on since.
    in.x = e.x, in.y = e.y, in.rawX = e.rawX, in.rawY = e.rawY;
    return in;
  }
  in.held = held_;
  in.x = x_, in.y = y_, in.rawX = rawX_, in.rawY = rawY_;
  return in;
}

}  // namespace mv
