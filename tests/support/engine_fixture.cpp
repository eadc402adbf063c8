/*
 * Builds a small world of test kinds, registering kinds, sprites and screens before the World that
 * takes them is made and started on screen A.
 */
#include "support/engine_fixture.hpp"

namespace mv::test {

std::vector<std::string>* Probe::log = nullptr;
std::function<void(Probe&)> Probe::nextCreate;

void Probe::onCreate() {
  // Used once and cleared before it runs, so a probe made inside the handler does not inherit it.
  if (nextCreate) {
    create = nextCreate;
    nextCreate = nullptr;
  }
  note("create");
  if (create) create(*this);
}

EngineFixture::EngineFixture(std::uint64_t seed) {
  // The pointer is static, so probes write to the log of the newest fixture.
  Probe::log = &log;
  kinds.family("target_family");
  kinds.add<Probe>("probe");
  kinds.add<Probe>("probe_2", {.family = "target_family"});
  kinds.add<Target>("target", {.family = "target_family"});
  kinds.add<Keeper>("keeper", {.persistent = true});
  kinds.resolve();
  // 20 x 20 boxes centred on the origin for every kind.
  for (const char* n : {"probe", "probe_2", "target", "keeper"}) {
    SpriteInfo s;
    s.name = n;
    s.w = 20;
    s.h = 20;
    s.frames = 4;
    s.originX = 10;
    s.originY = 10;
    s.outline = rectOutline(-10, -10, 10, 10);
    sprites.add(s);
  }
  screens.add({"A", 960, 640, {}});
  // Unlike A, this screen fills itself, with one target at 500, 500.
  screens.add({"B", 960, 640, [](World& w) { w.create("target", 500, 500); }});
  world_ = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<EmptyState>(), seed);
  world_->start("A");
}

Probe* EngineFixture::probe(double x, double y, const char* kind) { return world_->create<Probe>(kind, x, y); }

Entity* EngineFixture::target(double x, double y) { return make("target", x, y); }

}  // namespace mv::test
