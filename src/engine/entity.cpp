/*
 * Gives entities their timers, picture lookup and default drawing, using the clock, kinds and
 * sprites of the world they belong to.
 */
#include "engine/entity.hpp"

#include <cmath>

#include "engine/kinds.hpp"
#include "engine/sprites.hpp"
#include "engine/world.hpp"

namespace mv {

void Entity::onDraw(Canvas& c) { drawSelf(c); }

bool Entity::is(const char* kindOrFamily) const { return kind_->isA(world_->kinds().get(kindOrFamily).index); }

void Entity::remove() { world_->remove(*this); }

void Entity::setTimer(int n, int frames) {
  if (n < 0 || n >= kTimers) return;
  // Kept as an absolute frame: 5 frames set at frame 100 store 105, and timerLeft at frame 103
  // answers 2.
  timerAt_[n] = frames > 0 ? world_->frame() + frames : -1;
}

int Entity::timerLeft(int n) const {
  if (n < 0 || n >= kTimers || timerAt_[n] < 0) return -1;
  return static_cast<int>(timerAt_[n] - world_->frame());
}

void Entity::setSprite(const char* name) { sprite = world_->sprites().find(name); }

int Entity::frameCount() const { return sprite ? sprite->frames : 1; }

void Entity::drawSelf(Canvas& c) const { drawSelf(c, tint); }

void Entity::drawSelf(Canvas& c, Color t) const {
  if (!visible || !sprite) return;
  int f = static_cast<int>(std::floor(frame));
  // The second modulo lifts negative frames into range: with 4 pictures, -1 stays -1, then becomes
  // 3.
  f = ((f % sprite->frames) + sprite->frames) % sprite->frames;
  c.sprite(*sprite, f, x, y, xscale, yscale, angle, t, alpha);
}

}  // namespace mv
