#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace mv {

namespace {
// Turns the game seed into the cosmetic generator's own stream.
constexpr std::uint64_t kCosmeticStream = 0xC05E71C0FFEE5EEDULL;
}  // namespace

World::World(const KindRegistry& kinds, const ScreenRegistry& screens, const SpriteBank& sprites, Platform platform,
             std::unique_ptr<StateRecord> state, std::uint64_t seed)
    : kinds_(kinds),
      screens_(screens),
      sprites_(sprites),
      platform_(platform),
      state_(std::move(state)),
      rng_(seed),
      cosmetic_(seed ^ kCosmeticStream) {
  if (!kinds_.resolved()) throw std::logic_error("kind registry not resolved");
  byKind_.resize(kinds_.size());
  for (int k = 0; k < kinds_.size(); ++k) kindByName_.emplace(kinds_.at(k).name, &kinds_.at(k));
  const std::size_t nk = static_cast<std::size_t>(kinds_.size());
  canContact_.assign(nk * nk, 0);
  for (std::size_t a = 0; a < nk; ++a)
    for (const auto& c : kinds_.at(static_cast<int>(a)).contacts)
      for (std::size_t b = 0; b < nk; ++b)
        if (kinds_.at(static_cast<int>(b)).isA(c.targetIndex)) canContact_[a * nk + b] = 1;
  // Kinds that have contacts with the same kinds, and are met by the same,
  // sweep as one class (the five zombie heads, the two explosions).
  std::map<std::vector<char>, int> classes;
  contactClass_.assign(nk, -1);
  std::vector<std::size_t> firstOfClass;
  for (std::size_t a = 0; a < nk; ++a) {
    std::vector<char> meets(2 * nk);
    bool any = false;
    for (std::size_t b = 0; b < nk; ++b) {
      meets[b] = canContact_[a * nk + b];
      meets[nk + b] = canContact_[b * nk + a];
      any |= meets[b] || meets[nk + b];
    }
    if (!any) continue;
    const auto [it, added] = classes.emplace(std::move(meets), static_cast<int>(firstOfClass.size()));
    if (added) firstOfClass.push_back(a);
    contactClass_[a] = it->second;
  }
  const std::size_t nc = firstOfClass.size();
  classPartners_.assign(nc, {});
  for (std::size_t c = 0; c < nc; ++c)
    for (std::size_t d = c; d < nc; ++d) {
      const std::size_t a = firstOfClass[c], b = firstOfClass[d];
      if (canContact_[a * nk + b] || canContact_[b * nk + a]) classPartners_[c].push_back(static_cast<int>(d));
    }
  byClass_.assign(nc, {});
}

World::~World() = default;

// Kinds are looked up by name many times a frame (count, first, each).
const KindInfo& World::kindOf(std::string_view name) const {
  const auto it = kindByName_.find(name);
  if (it == kindByName_.end()) throw std::invalid_argument("unknown kind: " + std::string(name));
  return *it->second;
}

void World::start(std::string_view screen) { changeScreen(screen); }

double World::screenW() const { return screenInfo_ ? screenInfo_->w : kScreenW; }
double World::screenH() const { return screenInfo_ ? screenInfo_->h : kScreenH; }

Entity* World::create(std::string_view kindName, double x, double y) {
  const KindInfo& k = kindOf(kindName);
  if (k.standIn) return nullptr;
  if (!k.make) throw std::invalid_argument("kind is a family and has no entities: " + k.name);
  std::unique_ptr<Entity> up = k.make();
  Entity* e = up.get();
  e->world_ = this;
  e->kind_ = &k;
  e->id_ = nextId_++;
  e->x = x;
  e->y = y;
  e->motionFromX_ = x;
  e->motionFromY_ = y;
  e->sprite = sprites_.find(k.name);
  ents_.push_back(std::move(up));
  byId_.emplace(e->id_, e);
  // The lineage holds the kind and its families, so a query by family name finds the entity too.
  for (int idx : k.lineage) byKind_[idx].push_back(e);
  e->onCreate();
  return e;
}

// The flag drops before onRemove runs, so a second or nested call returns early and the handler
// runs once. The byKind_ lists keep the dead pointer until compact, which is why the queries test
// alive_.
void World::remove(Entity& e) {
  if (!e.alive_) return;
  e.alive_ = false;
  dirty_ = true;
  byId_.erase(e.id_);
  e.onRemove();
}

// The id leaves byId_ at removal, so a handle to a dead entity gives null even before its memory
// is freed.
Entity* World::get(Handle h) const {
  if (!h.id) return nullptr;
  auto it = byId_.find(h.id);
  return it == byId_.end() ? nullptr : it->second;
}

// The result is a separate list, so a caller may create or remove entities while walking it.
std::vector<Entity*> World::all(std::string_view name) const {
  const KindInfo& k = kindOf(name);
  std::vector<Entity*> out;
  for (Entity* e : byKind_[k.index])
    if (e->alive_) out.push_back(e);
  return out;
}

std::vector<Entity*> World::everything() const {
  std::vector<Entity*> out;
  for (const auto& e : ents_)
    if (e->alive_) out.push_back(e.get());
  return out;
}

int World::liveCount() const { return static_cast<int>(byId_.size()); }

int World::count(std::string_view name) const {
  const KindInfo& k = kindOf(name);
  int n = 0;
  for (Entity* e : byKind_[k.index]) n += e->alive_;
  return n;
}

// The lists keep creation order, so this is the oldest living one.
Entity* World::first(std::string_view name) const {
  const KindInfo& k = kindOf(name);
  for (Entity* e : byKind_[k.index])
    if (e->alive_) return e;
  return nullptr;
}

int World::setField(std::string_view name, std::string_view field, const Value& v) {
  const KindInfo& k = kindOf(name);
  if (k.standIn) return 0;
  // The name must be a field of the kind (or of a member of the family)
  // even when none is on screen, so a misspelling fails the first time.
  bool known = false;
  for (int i = 0; i < kinds_.size() && !known; ++i) {
    const KindInfo& m = kinds_.at(i);
    // Pure families have no make function and are passed over; one member with the field is
    // enough.
    known = m.make && m.isA(k.index) && hasField(m, field);
  }
  if (!known) throw std::logic_error("no kind named by " + k.name + " has the field " + std::string(field));
  int n = 0;
  for (Entity* e : all(name)) {
    writeField(*e, field, v);
    ++n;
  }
  return n;
}

Entity* World::nearest(std::string_view name, double x, double y) const {
  Entity* best = nullptr;
  double bestD = 0;
  for (Entity* e : all(name)) {
    // Squared distances rank the same as real ones and need no root; on a tie the older entity
    // stays.
    const double d = (e->x - x) * (e->x - x) + (e->y - y) * (e->y - y);
    if (!best || d < bestD) {
      best = e;
      bestD = d;
    }
  }
  return best;
}

// Kinds that test overlaps every frame (brains over every pool) would
// otherwise place and allocate both outlines for each pair.
const std::vector<Vec2>& World::placed(const Entity& e) {
  const double at[5] = {e.x, e.y, e.xscale, e.yscale, e.angle};
  if (e.placedSet_ && e.placedSprite_ == e.sprite && std::equal(at, at + 5, e.placedAt_)) return e.placed_;
  e.placedSet_ = true;
  e.placedSprite_ = e.sprite;
  std::copy(at, at + 5, e.placedAt_);
  if (e.sprite) placeOutline(e.sprite->outline, e.x, e.y, e.xscale, e.yscale, e.angle, e.placed_);
  else e.placed_.clear();
  e.placedBox_ = e.placed_.empty() ? Box{} : bounds(e.placed_);
  return e.placed_;
}

bool World::overlaps(const Entity& a, const Entity& b) const {
  const std::vector<Vec2>& pa = placed(a);
  const std::vector<Vec2>& pb = placed(b);
  // Apart boxes settle it only for true polygons: an outline at scale 0
  // collapses to a point or a line, which the full test treats its own way.
  const auto solid = [](const Entity& e, const std::vector<Vec2>& p) {
    return p.size() >= 3 && e.xscale != 0 && e.yscale != 0;
  };
  if (solid(a, pa) && solid(b, pb) && !a.placedBox_.overlaps(b.placedBox_)) return false;
  return polygonsOverlap(pa, pb);
}

double World::sweepEntry(const Entity& mover, const Entity& target) const {
  if (!mover.sprite || !target.sprite) return -1;
  // Placed where the step began, moved along it.
  const Vec2 d = mover.movedByMotion_ ? Vec2{mover.x - mover.motionFromX_, mover.y - mover.motionFromY_} : Vec2{};
  const std::vector<Vec2> from =
      placeOutline(mover.sprite->outline, mover.x - d.x, mover.y - d.y, mover.xscale, mover.yscale, mover.angle);
  return mv::sweepEntry(from, d, placed(target));
}

bool World::contains(const Entity& e, double x, double y) const {
  // A zero scale flattens the outline to a line or a point, which counts as untouchable.
  if (e.xscale == 0 || e.yscale == 0) return false;
  return polygonContains(placed(e), {x, y});
}

// The shape used in the contact phase: the outline where the entity is now,
// widened to cover its whole motion step of this frame, so a bullet moving
// 57 pixels a frame cannot pass through a head between two frames.
const std::vector<Vec2>& World::shapeOf(Entity& e) {
  if (e.shapeStamp_ == frame_) return e.shape_;
  e.shapeStamp_ = frame_;
  if (e.sprite) placeOutline(e.sprite->outline, e.x, e.y, e.xscale, e.yscale, e.angle, e.shape_);
  else e.shape_.clear();
  if (e.movedByMotion_ && !e.shape_.empty()) {
    const double dx = e.motionFromX_ - e.x, dy = e.motionFromY_ - e.y;
    const std::size_t n = e.shape_.size();
    for (std::size_t i = 0; i < n; ++i) e.shape_.push_back({e.shape_[i].x + dx, e.shape_[i].y + dy});
    e.shape_ = convexHull(std::move(e.shape_));
  }
  e.box_ = e.shape_.empty() ? Box{} : bounds(e.shape_);
  return e.shape_;
}

// Only records the wish; a later request before the change replaces an earlier one.
void World::gotoScreen(std::string_view screen) {
  pendingScreen_ = std::string(screen);
  screenPending_ = true;
}

void World::afterHandler() {
  if (screenPending_) {
    if (gate_) {
      if (held_ && heldAt_ == frame_) return;
      held_ = !gate_(pendingScreen_);
      if (held_) {
        heldAt_ = frame_;
        return;
      }
    }
    screenPending_ = false;
    changeScreen(pendingScreen_);
  }
}

// An unknown name throws before anything is touched. The first pass lets the leaving entities run
// onScreenEnd before the second marks them dead; onRemove is not called here. Persistent entities
// carry over.
void World::changeScreen(std::string_view name) {
  const ScreenInfo* s = screens_.find(name);
  if (!s) throw std::invalid_argument("unknown screen: " + std::string(name));
  for (auto& e : ents_)
    if (e->alive_ && !e->kind_->persistent) e->onScreenEnd();
  for (auto& e : ents_) {
    if (e->alive_ && !e->kind_->persistent) {
      e->alive_ = false;
      byId_.erase(e->id_);
      dirty_ = true;
    }
  }
  // name may be a view of pendingScreen_, which a handler or the layout can overwrite, so from
  // here on the code goes by s.
  screen_ = s->name;
  screenInfo_ = s;
  camera_.x = 0;
  camera_.y = 0;
  camera_.angle = 0;  // a shake ends with its screen, without its removal handler
  if (s->layout) s->layout(*this);
  afterHandler();  // a layout may itself ask for another screen
}

// The frame number rises first because timers and cached shapes are compared with it. Contacts
// follow motion so that they see this frame's movement, and compact comes last, when no phase
// holds pointers any more.
void World::step(const TouchInput& input) {
  ++frame_;
  static_cast<TouchInput&>(touch_) = input;
  touch_.worldX = input.x + camera_.x;
  touch_.worldY = input.y + camera_.y;
  runTimers();
  runTouch();
  runSteps();
  runMotion();
  runContacts();
  compact();
}

void World::runTimers() {
  const std::size_t n = ents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = ents_[i].get();
    for (int t = 0; t < kTimers && e->alive_; ++t) {
      if (e->timerAt_[t] != frame_) continue;
      // Cleared before the handler runs, so onTimer can set the same timer again without losing
      // it.
      e->timerAt_[t] = -1;
      e->onTimer(t);
      afterHandler();
    }
  }
}

void World::runTouch() {
  if (touch_.released) {
    const std::size_t n = ents_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entity* e = ents_[i].get();
      if (!e->alive_) continue;
      // Entities fixed on the display keep camera + offset as their position,
      // so the world point serves them too.
      if (!contains(*e, touch_.worldX, touch_.worldY)) continue;
      e->onTouchReleased();
      afterHandler();
    }
  }
  if (touch_.back && backHandler_) {
    backHandler_(*this);
    afterHandler();
  }
}

bool World::tap(Entity& e) {
  if (!e.alive_ || e.xscale == 0 || e.yscale == 0 || !e.sprite || e.sprite->outline.points.empty()) return false;
  e.onTouchReleased();
  afterHandler();
  return true;
}

void World::runSteps() {
  const std::size_t n = ents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = ents_[i].get();
    if (!e->alive_) continue;
    e->onStep();
    afterHandler();
  }
}

void World::runMotion() {
  const std::size_t n = ents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = ents_[i].get();
    if (!e->alive_) continue;
    // The start is stored even for an entity at rest. The flag is set only when speed moves it, so
    // a position set by a handler does not widen the contact shape.
    e->motionFromX_ = e->x;
    e->motionFromY_ = e->y;
    e->movedByMotion_ = false;
    // Gravity is added to the vertical part of the velocity each frame: speed 3 sideways with
    // gravity 4 becomes speed 5. At speed 0 the old direction is kept, since a zero vector has
    // none.
    if (e->gravity != 0) {
      const double hs = lengthdirX(e->speed, e->direction);
      const double vs = lengthdirY(e->speed, e->direction) + e->gravity;
      e->speed = std::hypot(hs, vs);
      if (e->speed != 0) e->direction = pointDirection(0, 0, hs, vs);
    }
    if (e->speed != 0) {
      e->x += lengthdirX(e->speed, e->direction);
      e->y += lengthdirY(e->speed, e->direction);
      e->movedByMotion_ = true;
    }
    if (e->sprite && e->frame_speed != 0 && e->sprite->frames > 0) {
      const double frames = e->sprite->frames;
      e->frame += e->frame_speed;
      if (e->frame >= frames || e->frame < 0) {
        // With 4 frames, 4.5 wraps to 0.5 and, playing backwards, -0.5 wraps to 3.5.
        e->frame = e->frame >= frames ? std::fmod(e->frame, frames) : frames + std::fmod(e->frame, frames);
        e->onAnimationEnd();
        afterHandler();
        if (!e->alive_) continue;
      }
    }
    // Leaving the screen's area: once, when the outline (or the point, for
    // entities without a picture) is wholly outside it.
    Box b{e->x, e->y, e->x, e->y};
    if (e->sprite && !e->sprite->outline.points.empty()) {
      // Bounds of the placed outline without building it.
      const double c = dcos(e->angle), sn = dsin(e->angle);
      // Starts inside out, so the first point sets all four sides. The transform must match the
      // one in shapeOf.
      b = Box{1e300, 1e300, -1e300, -1e300};
      for (const Vec2& p : e->sprite->outline.points) {
        const double sx = p.x * e->xscale, sy = p.y * e->yscale;
        const double px = e->x + sx * c + sy * sn, py = e->y - sx * sn + sy * c;
        b.x0 = std::min(b.x0, px);
        b.x1 = std::max(b.x1, px);
        b.y0 = std::min(b.y0, py);
        b.y1 = std::max(b.y1, py);
      }
    }
    // Touching the edge still counts as inside: on a 960-wide area a left side at 960 is in, at
    // 961 out.
    const bool outside = b.x1 < 0 || b.y1 < 0 || b.x0 > screenW() || b.y0 > screenH();
    if (outside && !e->outside_) {
      e->outside_ = true;
      e->onLeaveScreen();
      afterHandler();
    } else if (!outside) {
      // Coming back inside re-arms the handler for the next exit.
      e->outside_ = false;
    }
  }
}

// Broad phase: sort and sweep along x, so the cost of the overlap tests
// grows with the entity count and the pairs that really are close, not with
// the square of the count. The sweep runs class of kinds against class, and
// only for classes with a handler between them: a crowd of zombies, which
// have none among themselves, costs nothing for each other. Pairs are then
// run in the documented order.
void World::runContacts() {
  candidates_.clear();
  pairs_.clear();
  for (int c : activeClasses_) byClass_[c].clear();
  activeClasses_.clear();
  const std::size_t n = ents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = ents_[i].get();
    if (!e->alive_ || !e->sprite) continue;
    if (contactClass_[e->kind_->index] < 0 || shapeOf(*e).empty()) continue;
    candidates_.push_back({e, e->box_.x0, e->box_.x1, e->box_.y0, e->box_.y1});
  }
  if (candidates_.empty()) return;
  const auto before = [](const Candidate& p, const Candidate& q) {
    return p.x0 < q.x0 || (p.x0 == q.x0 && p.e->id_ < q.e->id_);
  };
  std::sort(candidates_.begin(), candidates_.end(), before);
  for (const Candidate& c : candidates_) {
    const int cls = contactClass_[c.e->kind_->index];
    if (byClass_[cls].empty()) activeClasses_.push_back(cls);
    byClass_[cls].push_back(c);
  }
  auto consider = [&](Entity* a, Entity* b) {
    const auto& decls = a->kind_->contacts;
    for (int d = 0; d < static_cast<int>(decls.size()); ++d)
      if (b->kind_->isA(decls[d].targetIndex)) pairs_.push_back({a->id_, d, b->id_, a, b});
  };
  // A pair is tested once, from whichever of the two comes first along x.
  auto test = [&](const Candidate& ci, const Candidate& cj) {
    if (cj.y0 > ci.y1 || ci.y0 > cj.y1) return;
    const bool ij = canContact(*ci.e, *cj.e), ji = canContact(*cj.e, *ci.e);
    if (!polygonsOverlap(ci.e->shape_, cj.e->shape_)) return;
    if (ij) consider(ci.e, cj.e);
    if (ji) consider(cj.e, ci.e);
  };
  auto sweepWithin = [&](const std::vector<Candidate>& list) {
    const std::size_t m = list.size();
    for (std::size_t i = 0; i < m; ++i)
      for (std::size_t j = i + 1; j < m && list[j].x0 <= list[i].x1; ++j) test(list[i], list[j]);
  };
  // Each of `from` against the later ones of `to` that start within it.
  auto sweepAgainst = [&](const std::vector<Candidate>& from, const std::vector<Candidate>& to) {
    std::size_t start = 0;
    for (const Candidate& c : from) {
      while (start < to.size() && before(to[start], c)) ++start;
      for (std::size_t j = start; j < to.size() && to[j].x0 <= c.x1; ++j) test(c, to[j]);
    }
  };
  for (int a : activeClasses_) {
    for (int b : classPartners_[a]) {
      const auto& la = byClass_[a];
      const auto& lb = byClass_[b];
      if (lb.empty()) continue;
      if (a == b) {
        sweepWithin(la);
      } else {
        sweepAgainst(la, lb);
        sweepAgainst(lb, la);
      }
    }
  }
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& p, const Pair& q) {
    if (p.a != q.a) return p.a < q.a;
    if (p.decl != q.decl) return p.decl < q.decl;
    return p.b < q.b;
  });
  for (const Pair& p : pairs_) {
    if (!p.ea->alive_ || !p.eb->alive_) continue;
    p.ea->kind_->contacts[p.decl].fn(*p.ea, *p.eb);
    afterHandler();
  }
}

void World::compact() {
  if (!dirty_) return;
  dirty_ = false;
  // The lists must be purged before ents_ frees the entities, since the test reads alive_ through
  // their pointers. remove_if keeps the survivors in creation order.
  for (auto& list : byKind_)
    list.erase(std::remove_if(list.begin(), list.end(), [](Entity* e) { return !e->alive_; }), list.end());
  ents_.erase(std::remove_if(ents_.begin(), ents_.end(), [](const std::unique_ptr<Entity>& e) { return !e->alive_; }),
              ents_.end());
}

void World::draw(Canvas& canvas) const {
  // A separate list is sorted, because ents_ has to stay in creation order for the update phases.
  std::vector<Entity*> order;
  order.reserve(ents_.size());
  for (const auto& e : ents_)
    if (e->alive_ && e->visible) order.push_back(e.get());
  // Higher depth first, so lower depth ends on top; ties by creation order
  // (the later entity on top).
  std::stable_sort(order.begin(), order.end(), [](Entity* a, Entity* b) { return a->depth > b->depth; });
  for (Entity* e : order) e->onDraw(canvas);
}

}  // namespace mv
