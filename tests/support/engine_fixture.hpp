#pragma once
// A small world of test kinds, independent of the game's own kinds, for
// testing the engine's rules one at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "support/rig.hpp"

namespace mv::test {

struct EmptyState final : StateRecord {
  double score = 0;
  const FieldTable<StateRecord>& fields() const override {
    static const FieldTable<StateRecord> t = [] {
      FieldTable<StateRecord> t;
      FieldsOf<EmptyState, StateRecord>(t).num("score", &EmptyState::score);
      return t;
    }();
    return t;
  }
};

// A kind whose handlers are set per test and which logs what ran.
class Probe : public Entity {
 public:
  static std::vector<std::string>* log;
  std::function<void(Probe&)> create, step, removed, touched, animEnd, left;
  std::function<void(Probe&, int)> timer;
  std::function<void(Probe&, Entity&)> contact;
  double value = 0;
  Handle other;
  static void describe(FieldsOf<Probe, Entity>& f) { f.num("value", &Probe::value).ref("other", &Probe::other); }
  static void contacts(ContactsOf<Probe>& c) { c.on("target_family", &Probe::onContactWith); }
  void note(const std::string& what) const {
    if (log) log->push_back(std::to_string(id()) + ":" + what);
  }
  void onCreate() override;
  void onStep() override {
    note("step");
    if (step) step(*this);
  }
  void onTimer(int n) override {
    note("timer" + std::to_string(n));
    if (timer) timer(*this, n);
  }
  void onRemove() override {
    note("remove");
    if (removed) removed(*this);
  }
  void onTouchReleased() override {
    note("touch");
    if (touched) touched(*this);
  }
  void onAnimationEnd() override {
    note("anim");
    if (animEnd) animEnd(*this);
  }
  void onLeaveScreen() override {
    note("leave");
    if (left) left(*this);
  }
  void onContactWith(Entity& o) {
    note("contact" + std::to_string(o.id()));
    if (contact) contact(*this, o);
  }
  // Set by the next create() (tests configure handlers before creation).
  static std::function<void(Probe&)> nextCreate;
};

class Target : public Entity {};
class Keeper : public Entity {};

struct EngineFixture : HeadlessRig {
  explicit EngineFixture(std::uint64_t seed = 1);
  std::vector<std::string> log;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  World& world() override { return *world_; }
  Probe* probe(double x = 0, double y = 0, const char* kind = "probe");
  Entity* target(double x, double y);

 private:
  std::unique_ptr<World> world_;
};

}  // namespace mv::test
