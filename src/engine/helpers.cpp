/*
 * Advances positions, scales and flash counters by one frame per call. The state lives in the
 * caller's references, so a step goes on from what the last call left there. The pop and the
 * endless cycle share one two-state routine and differ only in what follows the fall.
 */
#include "engine/helpers.hpp"

#include <cmath>
#include <optional>

#include "engine/entity.hpp"
#include "engine/geometry.hpp"

namespace mv {

bool risingReached(double v, double t) { return t >= 0 ? fge(v, 0.99 * t) : fge(v, 1.01 * t); }
bool fallingReached(double v, double t) { return t > 0 ? fle(v, 1.01 * t) : fle(v, 0.99 * t); }

bool easeTo(double& v, double t, double k) {
  // Read before v moves, because a k above 1 can carry v past t. When v already equals t, the
  // falling rule applies and is met at once.
  const bool rising = v < t;
  v = easeValue(v, t, k);
  return rising ? risingReached(v, t) : fallingReached(v, t);
}

namespace {

// State 1 eases v toward `to` (k1) until reached rising, then state 2 and
// `to` <- back; state 2 runs in the same frame too: it eases
// toward `to` (k2) until reached falling, then, with `again`, state 1 and
// `to` <- again, without, state 0. True when state 2 ends.
bool riseThenFall(double& v, int& state, double& to, double back, std::optional<double> again, double k1, double k2) {
  if (state == 1) {
    v = easeValue(v, to, k1);
    // Toward 1 with k1 0.5, a v of 0.98 becomes 0.99 and turns here without landing on 1.
    if (risingReached(v, to)) {
      state = 2;
      to = back;
    }
  }
  if (state == 2) {
    v = easeValue(v, to, k2);
    if (fallingReached(v, to)) {
      state = again ? 1 : 0;
      if (again) to = *again;
      return true;
    }
  }
  return false;
}

}  // namespace

bool popStep(double& scale, int& grow, double& size, double origin, double kUp, double kDown) {
  return riseThenFall(scale, grow, size, origin, std::nullopt, kUp, kDown);
}

void cycleStep(double& v, int& state, double& to, double back, double again, double k1, double k2) {
  riseThenFall(v, state, to, back, again, k1, k2);
}

void hitFlashStep(int& hit, int& hitTimer) {
  if (hit == 1 && --hitTimer <= 0) hit = 0;
  if (hit != 1) hitTimer = kHitFrames;
}

bool dieShrinkStep(double& scale, double k, double sizeDie) {
  scale = easeValue(scale, sizeDie, k);
  return fle(scale, 0.0101);
}

void knockBackStep(double& x, int& push, double& pushx, bool paused) {
  if (push != 1 || paused) return;
  if (easeTo(x, pushx, 0.1)) {
    push = 0;
    pushx = 0;
  }
}

void potentialStep(Entity& e, double tx, double ty, double step, const std::function<bool(double, double)>& blocked) {
  const double dist = pointDistance(e.x, e.y, tx, ty);
  if (dist <= 0) return;
  // Capped at the distance left, so the last step lands on the target instead of passing it.
  const double len = dist < step ? dist : step;
  const double dir = pointDirection(e.x, e.y, tx, ty);
  // Tries dir, then dir + 10, dir - 10, dir + 20 and so on; when all 19 directions are blocked, e
  // stays where it is.
  for (int turn = 0; turn <= 90; turn += 10) {
    for (int side : {1, -1}) {
      const double d = dir + side * turn;
      const double nx = e.x + lengthdirX(len, d), ny = e.y + lengthdirY(len, d);
      if (!blocked || !blocked(nx, ny)) {
        e.x = nx;
        e.y = ny;
        return;
      }
      if (turn == 0) break;
    }
  }
}

}  // namespace mv
