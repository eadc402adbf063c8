#pragma once
// The world runs one frame at a time, in this order:
//   1. timers that reach zero run their handlers (per entity in creation
//      order; one entity's timers in ascending number);
//   2. touch released: entities whose scaled outline holds the released
//      point run their touch-released handler; then, when the back key went
//      down this frame, the game's back handler runs;
//   3. every entity runs its per-frame handler;
//   4. motion: gravity adds to the downward speed, then speed and direction
//      move the entity; animation frames advance (end-of-animation handler);
//      entities whose outline has wholly left the screen's area run their
//      leaving-the-screen handler once;
//   5. contact handlers run for every overlapping declared pair, in every
//      frame of overlap (by the first entity's creation order, then the
//      other's).
// Drawing (draw()) is separate so the headless build can skip it.
//
// Rules that hold in every phase:
// - An entity created during a phase takes part from the next phase on
//   (its creation handler has already run at once, inside create()).
// - An entity removed during a frame takes no further part in it: its
//   remaining handlers and contacts of that frame do not run.
// - A screen change asked for in a handler takes effect right after that
//   handler returns: every entity except the persistent kinds ends (without
//   removal handlers: they end with their screen, they are not destroyed by
//   play; onScreenEnd runs instead), the camera returns to (0, 0) unrotated
//   and the new layout is created. A screen gate (setScreenGate) may hold a
//   change back until the screen can start; the screen asked for is still
//   pending and starts after the first handler once the gate lets it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/kinds.hpp"
#include "engine/platform.hpp"
#include "engine/random.hpp"
#include "engine/screens.hpp"
#include "engine/sprites.hpp"
#include "engine/state.hpp"
#include "engine/touch.hpp"

namespace mv {

struct Camera {
  double x = 0, y = 0;
  double angle = 0;  // degrees; the whole scene turns by it (shake)
  double w = kScreenW, h = kScreenH;
};

class World {
 public:
  World(const KindRegistry& kinds, const ScreenRegistry& screens, const SpriteBank& sprites, Platform platform,
        std::unique_ptr<StateRecord> state, std::uint64_t seed);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Changes to `screen` at once (used for the first screen and by tools).
  void start(std::string_view screen);
  // One frame, every phase but drawing.
  void step(const TouchInput& input);
  void draw(Canvas& canvas) const;

  // --- entities ----------------------------------------------------------
  // Creates an entity of `kind` at (x, y) on the current screen; its
  // creation handler runs before this returns. Unknown kinds throw
  // std::invalid_argument (a programming error, not a game condition); a
  // stand-in (a kind not built) makes nothing and returns null.
  Entity* create(std::string_view kind, double x, double y);
  template <class T>
  T* create(std::string_view kind, double x, double y) {
    return static_cast<T*>(create(kind, x, y));
  }
  // Runs the removal handler and takes the entity out of play. Removing a
  // removed entity does nothing.
  void remove(Entity& e);
  bool exists(Handle h) const { return get(h) != nullptr; }
  Entity* get(Handle h) const;
  template <class T>
  T* get(Handle h) const {
    return dynamic_cast<T*>(get(h));
  }

  // Live entities of a kind or family, in creation order; an unknown name
  // throws std::invalid_argument, as create() does.
  int count(std::string_view kindOrFamily) const;
  Entity* first(std::string_view kindOrFamily) const;
  template <class T>
  T* first(std::string_view kindOrFamily) const {
    return dynamic_cast<T*>(first(kindOrFamily));
  }
  std::vector<Entity*> all(std::string_view kindOrFamily) const;
  // Calls fn for each live entity of a kind or family in creation order.
  // Entities that fn creates are not visited; ones it removes are skipped.
  template <class T = Entity, class F>
  void each(std::string_view kindOrFamily, F&& fn) const {
    const auto& list = byKind_[kindOf(kindOrFamily).index];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entity* e = list[i];
      if (!e->alive()) continue;
      if (T* t = dynamic_cast<T*>(e)) fn(*t);
    }
  }
  // Every live entity in creation order.
  std::vector<Entity*> everything() const;
  // Sets a field (by name) on every live entity of a kind or family;
  // returns how many were changed. A field no kind of that name has throws
  // std::logic_error, entities or not; a stand-in's name changes nothing.
  int setField(std::string_view kindOrFamily, std::string_view field, const Value& v);
  // The live entity of a kind nearest to (x, y), or null.
  Entity* nearest(std::string_view kindOrFamily, double x, double y) const;
  // Entities of a kind whose outline overlaps the outline of `e`.
  bool overlaps(const Entity& a, const Entity& b) const;
  // True when (x, y) lies inside the entity's scaled outline.
  bool contains(const Entity& e, double x, double y) const;
  // Where along its motion step of this frame the outline of `mover` first
  // touched the outline of `target` (where target stands now): 0 at the
  // step's start, 1 at its end, -1 when it did not. A mover that did not
  // move this frame touches at 0 or not at all. Tells which of two things a
  // fast mover that overlaps both in one frame met first.
  double sweepEntry(const Entity& mover, const Entity& target) const;
  // Runs e's touch-released handler as a touch released on it would: not
  // when it is at scale 0 or has no outline (it could not be touched).
  // True when the handler ran. A screen change it asks for takes effect
  // when it returns.
  bool tap(Entity& e);

  // What the back key does is the game's: the handler runs in the touch
  // phase of a frame whose input has `back`.
  using BackHandler = void (*)(World&);
  void setBackHandler(BackHandler h) { backHandler_ = h; }

  // --- screens -----------------------------------------------------------
  void gotoScreen(std::string_view screen);
  const std::string& screen() const { return screen_; }
  // Asked before a screen change takes effect: false holds it back (the
  // browser build, until the screen's pictures and sounds have arrived).
  // Asked at most once a frame while it holds. None: every change goes.
  void setScreenGate(std::function<bool(std::string_view)> gate) { gate_ = std::move(gate); }
  // The screen a gate holds back, or empty.
  const std::string& heldScreen() const { return held_ ? pendingScreen_ : kNone; }
  const ScreenInfo* screenInfo() const { return screenInfo_; }
  double screenW() const;
  double screenH() const;

  // --- shared services -----------------------------------------------------
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  // Play draws from rng(); looks that never change play (shapes, shakes,
  // gore, picture and sound variants) draw from cosmeticRng(), seeded from
  // the same seed, so adding or dropping an effect leaves a seed's play as
  // it was.
  Rng& rng() { return rng_; }
  const Rng& rng() const { return rng_; }
  Rng& cosmeticRng() { return cosmetic_; }
  const Rng& cosmeticRng() const { return cosmetic_; }
  const Touch& touch() const { return touch_; }
  StateRecord& state() { return *state_; }
  const StateRecord& state() const { return *state_; }
  const KindRegistry& kinds() const { return kinds_; }
  const ScreenRegistry& screens() const { return screens_; }
  const SpriteBank& sprites() const { return sprites_; }
  Platform& platform() { return platform_; }
  Audio& audio() { return platform_.audio; }
  Storage& storage() { return platform_.storage; }
  Device& device() { return platform_.device; }
  Ads& ads() { return platform_.ads; }
  GameService& games() { return platform_.games; }
  System& system() { return platform_.system; }
  // Frames run since start; during a frame, the number of that frame.
  std::int64_t frame() const { return frame_; }
  // Live entity count (for tools and leak checks).
  int liveCount() const;

 private:
  friend class Entity;
  const KindInfo& kindOf(std::string_view name) const;
  void afterHandler();
  void changeScreen(std::string_view name);
  void runTimers();
  void runTouch();
  void runSteps();
  void runMotion();
  void runContacts();
  void compact();
  const std::vector<Vec2>& shapeOf(Entity& e);
  static const std::vector<Vec2>& placed(const Entity& e);

  const KindRegistry& kinds_;
  const ScreenRegistry& screens_;
  const SpriteBank& sprites_;
  Platform platform_;
  std::unique_ptr<StateRecord> state_;
  Rng rng_;
  Rng cosmetic_;
  Camera camera_;
  Touch touch_;
  std::string screen_;
  const ScreenInfo* screenInfo_ = nullptr;
  std::string pendingScreen_;
  bool screenPending_ = false;
  std::function<bool(std::string_view)> gate_;
  bool held_ = false;
  std::int64_t heldAt_ = -1;  // the frame the gate last held the change
  static inline const std::string kNone;
  std::int64_t frame_ = 0;
  EntityId nextId_ = 1;
  BackHandler backHandler_ = nullptr;

  std::vector<std::unique_ptr<Entity>> ents_;  // creation order, dead ones until compaction
  std::unordered_map<EntityId, Entity*> byId_;
  std::vector<std::vector<Entity*>> byKind_;                          // per kind index, incl. families
  std::unordered_map<std::string_view, const KindInfo*> kindByName_;  // names owned by the registry
  bool dirty_ = false;

  // Contact phase scratch, kept between frames to avoid allocations.
  struct Candidate {
    Entity* e;
    double x0, x1, y0, y1;
  };
  struct Pair {
    EntityId a;
    int decl;
    EntityId b;
    Entity* ea;
    Entity* eb;
  };
  std::vector<Candidate> candidates_;
  std::vector<Pair> pairs_;
  std::vector<char> canContact_;                 // kinds x kinds: a has a contact with b's kind or family
  std::vector<int> contactClass_;                // per kind: its contact class, -1 in none
  std::vector<std::vector<int>> classPartners_;  // per class: the classes from it on it has contacts with
  std::vector<std::vector<Candidate>> byClass_;  // this frame's candidates by class, along x
  std::vector<int> activeClasses_;               // classes with candidates this frame
  bool canContact(const Entity& a, const Entity& b) const {
    return canContact_[static_cast<std::size_t>(a.kind_->index) * kinds_.size() + b.kind_->index] != 0;
  }
};

}  // namespace mv
