#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mv {

// Broad phase: a uniform grid rebuilt each contact phase, so the cost of
// the overlap tests grows with the entity count, not its square.
struct World::Grid {
  static constexpr double kCell = 128;
  std::unordered_map<std::int64_t, std::vector<Entity*>> cells;
  static std::int64_t key(int cx, int cy) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
  }
  template <class F>
  static void cover(const Box& b, F&& f) {
    const int cx0 = static_cast<int>(std::floor(b.x0 / kCell)), cx1 = static_cast<int>(std::floor(b.x1 / kCell));
    const int cy0 = static_cast<int>(std::floor(b.y0 / kCell)), cy1 = static_cast<int>(std::floor(b.y1 / kCell));
    // A shape far larger than the grid (a full-screen panel) is rare; cap the
    // walk so a stray huge scale cannot stall a frame.
    if (static_cast<std::int64_t>(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 4096) return;
    for (int cx = cx0; cx <= cx1; ++cx)
      for (int cy = cy0; cy <= cy1; ++cy) f(key(cx, cy));
  }
};

World::World(const KindRegistry& kinds, const ScreenRegistry& screens, const SpriteBank& sprites,
             Platform platform, std::unique_ptr<StateRecord> state, std::uint64_t seed)
    : kinds_(kinds), screens_(screens), sprites_(sprites), platform_(platform), state_(std::move(state)),
      rng_(seed), grid_(std::make_unique<Grid>()) {
  if (!kinds_.resolved()) throw std::logic_error("kind registry not resolved");
  byKind_.resize(kinds_.size());
}

World::~World() = default;

const KindInfo& World::kindOf(std::string_view name) const {
  const KindInfo* k = kinds_.find(name);
  if (!k) throw std::invalid_argument("unknown kind: " + std::string(name));
  return *k;
}

void World::start(std::string_view screen) { changeScreen(screen); }

double World::screenW() const { return screenInfo_ ? screenInfo_->w : kScreenW; }
double World::screenH() const { return screenInfo_ ? screenInfo_->h : kScreenH; }

Entity* World::create(std::string_view kindName, double x, double y) {
  const KindInfo& k = kindOf(kindName);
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
  for (int idx : k.lineage) byKind_[idx].push_back(e);
  e->onCreate();
  return e;
}

void World::remove(Entity& e) {
  if (!e.alive_) return;
  e.alive_ = false;
  dirty_ = true;
  byId_.erase(e.id_);
  e.onRemove();
}

Entity* World::get(Handle h) const {
  if (!h.id) return nullptr;
  auto it = byId_.find(h.id);
  return it == byId_.end() ? nullptr : it->second;
}

std::vector<Entity*> World::all(std::string_view name) const {
  const KindInfo* k = kinds_.find(name);
  std::vector<Entity*> out;
  if (!k) return out;
  for (Entity* e : byKind_[k->index])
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
  const KindInfo* k = kinds_.find(name);
  if (!k) return 0;
  int n = 0;
  for (Entity* e : byKind_[k->index]) n += e->alive_;
  return n;
}

Entity* World::first(std::string_view name) const {
  const KindInfo* k = kinds_.find(name);
  if (!k) return nullptr;
  for (Entity* e : byKind_[k->index])
    if (e->alive_) return e;
  return nullptr;
}

int World::setField(std::string_view name, std::string_view field, const Value& v) {
  int n = 0;
  for (Entity* e : all(name))
    if (writeField(*e, field, v)) ++n;
  return n;
}

Entity* World::nearest(std::string_view name, double x, double y) const {
  Entity* best = nullptr;
  double bestD = 0;
  for (Entity* e : all(name)) {
    const double d = (e->x - x) * (e->x - x) + (e->y - y) * (e->y - y);
    if (!best || d < bestD) {
      best = e;
      bestD = d;
    }
  }
  return best;
}

namespace {
std::vector<Vec2> placed(const Entity& e) {
  if (!e.sprite) return {};
  return placeOutline(e.sprite->outline, e.x, e.y, e.xscale, e.yscale, e.angle);
}
}  // namespace

bool World::overlaps(const Entity& a, const Entity& b) const {
  return polygonsOverlap(placed(a), placed(b));
}

bool World::contains(const Entity& e, double x, double y) const {
  if (e.xscale == 0 || e.yscale == 0) return false;
  return polygonContains(placed(e), {x, y});
}

// The shape used in the contact phase: the outline where the entity is now,
// widened to cover its whole motion step of this frame, so a bullet moving
// 57 pixels a frame cannot pass through a head between two frames.
const std::vector<Vec2>& World::shapeOf(const Entity& e) const {
  Placed& p = shapes_[e.id_];
  if (p.stamp == frame_) return p.poly;
  p.stamp = frame_;
  p.poly = placed(e);
  if (e.movedByMotion_ && !p.poly.empty()) {
    const double dx = e.motionFromX_ - e.x, dy = e.motionFromY_ - e.y;
    std::vector<Vec2> pts = p.poly;
    for (const Vec2& v : p.poly) pts.push_back({v.x + dx, v.y + dy});
    p.poly = convexHull(std::move(pts));
  }
  p.box = p.poly.empty() ? Box{} : bounds(p.poly);
  return p.poly;
}

void World::gotoScreen(std::string_view screen) {
  pendingScreen_ = std::string(screen);
  screenPending_ = true;
}

void World::afterHandler() {
  if (screenPending_) {
    screenPending_ = false;
    changeScreen(pendingScreen_);
  }
}

void World::changeScreen(std::string_view name) {
  const ScreenInfo* s = screens_.find(name);
  if (!s) throw std::invalid_argument("unknown screen: " + std::string(name));
  for (auto& e : ents_) {
    if (e->alive_ && !e->kind_->persistent) {
      e->alive_ = false;
      byId_.erase(e->id_);
      dirty_ = true;
    }
  }
  screen_ = s->name;
  screenInfo_ = s;
  camera_.x = 0;
  camera_.y = 0;
  if (s->layout) s->layout(*this);
  afterHandler();  // a layout may itself ask for another screen
}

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
      e->timerAt_[t] = -1;
      e->onTimer(t);
      afterHandler();
    }
  }
}

void World::runTouch() {
  if (!touch_.released) return;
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
    e->motionFromX_ = e->x;
    e->motionFromY_ = e->y;
    e->movedByMotion_ = false;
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
        e->frame = e->frame >= frames ? std::fmod(e->frame, frames) : frames + std::fmod(e->frame, frames);
        e->onAnimationEnd();
        afterHandler();
        if (!e->alive_) continue;
      }
    }
    // Leaving the screen's area: once, when the outline (or the point, for
    // entities without a picture) is wholly outside it.
    Box b;
    if (e->sprite && !e->sprite->outline.points.empty()) b = bounds(placed(*e));
    else b = Box{e->x, e->y, e->x, e->y};
    const bool outside = b.x1 < 0 || b.y1 < 0 || b.x0 > screenW() || b.y0 > screenH();
    if (outside && !e->outside_) {
      e->outside_ = true;
      e->onLeaveScreen();
      afterHandler();
    } else if (!outside) {
      e->outside_ = false;
    }
  }
}

void World::runContacts() {
  // Which kinds are a contact target at all: only those go into the grid.
  std::vector<char> target(kinds_.size(), 0);
  bool any = false;
  for (int k = 0; k < kinds_.size(); ++k)
    for (const auto& c : kinds_.at(k).contacts) {
      target[c.targetIndex] = 1;
      any = true;
    }
  if (!any) return;
  grid_->cells.clear();
  const std::size_t n = ents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = ents_[i].get();
    if (!e->alive_ || !e->sprite) continue;
    bool isTarget = false;
    for (int idx : e->kind_->lineage) isTarget |= target[idx] != 0;
    if (!isTarget) continue;
    if (shapeOf(*e).empty()) continue;
    Grid::cover(shapes_[e->id_].box, [&](std::int64_t key) { grid_->cells[key].push_back(e); });
  }
  std::vector<Entity*> found;
  std::vector<EntityId> seen;
  for (std::size_t i = 0; i < n; ++i) {
    Entity* a = ents_[i].get();
    if (!a->alive_ || a->kind_->contacts.empty() || !a->sprite) continue;
    const auto& polyA = shapeOf(*a);
    if (polyA.empty()) continue;
    const Box boxA = shapes_[a->id_].box;
    for (const ContactDecl& c : a->kind_->contacts) {
      if (!a->alive_) break;
      found.clear();
      seen.clear();
      Grid::cover(boxA, [&](std::int64_t key) {
        auto it = grid_->cells.find(key);
        if (it == grid_->cells.end()) return;
        for (Entity* b : it->second) {
          if (b == a || !b->alive_ || !b->kind_->isA(c.targetIndex)) continue;
          if (std::find(seen.begin(), seen.end(), b->id_) != seen.end()) continue;
          seen.push_back(b->id_);
          const Placed& pb = shapes_[b->id_];
          if (!pb.box.overlaps(boxA) || !polygonsOverlap(polyA, pb.poly)) continue;
          found.push_back(b);
        }
      });
      std::sort(found.begin(), found.end(), [](Entity* p, Entity* q) { return p->id_ < q->id_; });
      for (Entity* b : found) {
        if (!a->alive_) break;
        if (!b->alive_) continue;
        c.fn(*a, *b);
        afterHandler();
      }
    }
  }
}

void World::compact() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& list : byKind_)
    list.erase(std::remove_if(list.begin(), list.end(), [](Entity* e) { return !e->alive_; }), list.end());
  for (const auto& e : ents_)
    if (!e->alive_) shapes_.erase(e->id_);
  ents_.erase(std::remove_if(ents_.begin(), ents_.end(), [](const std::unique_ptr<Entity>& e) { return !e->alive_; }),
              ents_.end());
}

void World::draw(Canvas& canvas) const {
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
