#include "engine/helpers.hpp"

#include <cmath>

#include "engine/entity.hpp"
#include "engine/geometry.hpp"

namespace mv {

bool risingReached(double v, double t) { return t >= 0 ? fge(v, 0.99 * t) : fge(v, 1.01 * t); }
bool fallingReached(double v, double t) { return t > 0 ? fle(v, 1.01 * t) : fle(v, 0.99 * t); }

bool easeTo(double& v, double t, double k) {
  const bool rising = v < t;
  v = easeValue(v, t, k);
  return rising ? risingReached(v, t) : fallingReached(v, t);
}

PopEvent popStep(double& scale, int& grow, double size, double settle, double kUp, double kDown) {
  if (grow == 1) {
    scale = easeValue(scale, size, kUp);
    if (risingReached(scale, size)) {
      grow = 2;
      return PopEvent::Peaked;
    }
  } else if (grow == 2) {
    scale = easeValue(scale, settle, kDown);
    if (fallingReached(scale, settle)) {
      grow = 0;
      return PopEvent::Settled;
    }
  }
  return PopEvent::None;
}

void hitFlashStep(int& hit, int& hitTimer) {
  if (hit != 1) return;
  if (--hitTimer <= 0) {
    hit = 0;
    hitTimer = 0;
  }
}

bool dieShrinkStep(double& scale, double k, double sizeDie) {
  scale = easeValue(scale, sizeDie, k);
  return fle(scale, 0.0101);
}

void knockBackStep(double& x, int& push, double& pushx, bool paused) {
  if (push != 1 || paused) return;
  x = easeValue(x, pushx, 0.1);
  const bool done = pushx >= 0 ? fge(x, 0.99 * pushx) : fle(x, 0.99 * pushx);
  if (done) {
    push = 0;
    pushx = 0;
  }
}

void potentialStep(Entity& e, double tx, double ty, double step,
                   const std::function<bool(double, double)>& blocked) {
  const double dist = pointDistance(e.x, e.y, tx, ty);
  if (dist <= 0) return;
  const double len = dist < step ? dist : step;
  const double dir = pointDirection(e.x, e.y, tx, ty);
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
