#pragma once
// An entity is one live object of a screen. Kinds are C++ classes derived
// from Entity that override the handlers they need; their fields are typed
// members listed once in a static `describe` (see kinds.hpp).
#include <array>
#include <cstdint>

#include <vector>
#include "engine/canvas.hpp"
#include "engine/fields.hpp"
#include "engine/geometry.hpp"

namespace mv {

class World;
struct KindInfo;
struct SpriteInfo;

inline constexpr int kTimers = 7;

class Entity {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  // Built-in fields, readable and writable by name.
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  double angle = 0;  // degrees counterclockwise, about the picture's origin
  double alpha = 1;
  double depth = 0;        // lower depth is drawn on top
  double frame = 0;        // animation frame; drawn at its whole part
  double frame_speed = 0;  // frames advanced per frame; 0 = still picture
  double speed = 0, direction = 0, gravity = 0;
  bool visible = true;
  Color tint = kWhite;
  const SpriteInfo* sprite = nullptr;  // the kind's picture of the same name, when there is one

  // --- handlers -----------------------------------------------------------
  virtual void onCreate() {}
  virtual void onStep() {}
  virtual void onTimer(int /*n*/) {}
  virtual void onTouchReleased() {}
  virtual void onAnimationEnd() {}
  virtual void onLeaveScreen() {}
  virtual void onRemove() {}
  // Ending with its screen (no removal handler runs then): a kind that has
  // changed shared state for as long as it lives puts it back here. It may
  // not create or remove entities.
  virtual void onScreenEnd() {}
  // Default: the picture at its frame, position, scale, angle, tint and alpha.
  virtual void onDraw(Canvas& c);

  // --- services -----------------------------------------------------------
  World& world() const { return *world_; }
  EntityId id() const { return id_; }
  Handle handle() const { return Handle{id_}; }
  const KindInfo& kind() const { return *kind_; }
  bool alive() const { return alive_; }
  // True when this entity's kind is `kindOrFamily` or belongs to it.
  bool is(const char* kindOrFamily) const;
  void remove();

  // Timer n runs its handler in the timer phase `frames` frames from now
  // (frames <= 0 disarms it). A handler may re-arm its own timer.
  void setTimer(int n, int frames);
  // Frames left, or -1 when not set.
  int timerLeft(int n) const;
  bool timerSet(int n) const { return timerLeft(n) >= 0; }

  // Set the picture by name; unknown names leave no picture.
  void setSprite(const char* name);
  int frameCount() const;
  // Draws the picture as onDraw's default does, with an optional tint.
  void drawSelf(Canvas& c) const;
  void drawSelf(Canvas& c, Color t) const;

 private:
  friend class World;
  World* world_ = nullptr;
  const KindInfo* kind_ = nullptr;
  EntityId id_ = 0;
  bool alive_ = true;
  bool outside_ = false;  // was outside the screen's area last frame
  std::int64_t timerAt_[kTimers] = {-1, -1, -1, -1, -1, -1, -1};
  double motionFromX_ = 0, motionFromY_ = 0;  // position before this frame's motion step
  bool movedByMotion_ = false;
  // Contact-phase shape, placed once per frame.
  std::vector<Vec2> shape_;
  Box box_;
  std::int64_t shapeStamp_ = -1;
  // The outline where the entity stands, for overlaps outside the contact
  // phase; placed again only once the entity moves, turns, scales or
  // changes picture.
  mutable std::vector<Vec2> placed_;
  mutable Box placedBox_;
  mutable const SpriteInfo* placedSprite_ = nullptr;
  mutable double placedAt_[5] = {};
  mutable bool placedSet_ = false;
};

}  // namespace mv
