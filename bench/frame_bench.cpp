// One frame of the world (every phase but drawing) with N entities that
// move, ease, run timers and overlap: walkers that chase a point and
// bullets that fly into them, as a busy run does.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/helpers.hpp"
#include "engine/world.hpp"
#include "platform/common/ini.hpp"
#include "platform/headless/bundle.hpp"

namespace mv {
namespace {

struct BenchState final : StateRecord {
  const FieldTable<StateRecord>& fields() const override {
    static const FieldTable<StateRecord> t;
    return t;
  }
};

class Walker : public Entity {
 public:
  double size = 1;
  double laneY = 0;
  int hits = 0;
  static void contacts(ContactsOf<Walker>& c) { c.on("shot", &Walker::hitBy); }
  void onCreate() override {
    setTimer(0, world().rng().irange(10, 60));
    laneY = y;
  }
  void onStep() override {
    // Each walker chases a point on its own lane, so the crowd spreads over
    // the street as zombies do instead of piling onto one pixel.
    potentialStep(*this, 120, laneY, 1.2);
    easeTo(size, hits % 2 ? 1.3 : 1.0, 0.2);
    xscale = yscale = size;
    if (x < 130) x = world().rng().real(130, world().screenW());
  }
  void onTimer(int) override { setTimer(0, world().rng().irange(10, 60)); }
  void hitBy(Entity&) { ++hits; }
};

// Smoke, stars, debris: eased, timed, moving, never in a contact.
class Particle : public Entity {
 public:
  double target = 1;
  void onCreate() override {
    speed = world().rng().real(0.5, 3);
    direction = world().rng().real(0, 360);
    setTimer(1, world().rng().irange(20, 90));
  }
  void onStep() override {
    if (easeTo(xscale, target, 0.1)) target = target > 1 ? 0.6 : 1.4;
    yscale = xscale;
    alpha = 0.5 + 0.5 * (xscale - 0.6) / 0.8;
  }
  void onTimer(int) override {
    direction = world().rng().real(0, 360);
    setTimer(1, world().rng().irange(20, 90));
    if (x < 0 || x > world().screenW() || y < 0 || y > 640) {
      x = world().rng().real(0, world().screenW());
      y = world().rng().real(100, 600);
    }
  }
};

class Shot : public Entity {
 public:
  void onCreate() override {
    speed = 30;
    direction = world().rng().real(-20, 20);
  }
  void onStep() override {
    if (x > world().screenW()) {
      x = 130;
      y = world().rng().real(100, 600);
    }
  }
};

struct Bench {
  // `crowd`: every walker on one screen, as a horde of zombies would be,
  // with a shot for every twenty of them.
  explicit Bench(int n, bool crowd = false) : plat("/tmp") {
    kinds.add<Walker>("walker");
    kinds.add<Shot>("shot");
    kinds.add<Particle>("particle");
    kinds.resolve();
    for (const char* name : {"walker", "shot", "particle"}) {
      SpriteInfo s;
      s.name = name;
      s.w = name[0] == 'w' ? 50 : name[0] == 's' ? 8 : 16;
      s.h = name[0] == 'w' ? 90 : name[0] == 's' ? 4 : 16;
      s.originX = s.w / 2;
      s.originY = s.h / 2;
      s.outline = rectOutline(-s.w / 2, -s.h / 2, s.w / 2, s.h / 2);
      sprites.add(s);
    }
    // The street grows with the crowd so density stays that of a busy run
    // (400 entities on one screen): the figure then shows how the cost
    // scales with the count alone.
    const double width = crowd ? 960.0 : 960.0 * n / 400.0;
    screens.add({"bench", width, 640, {}});
    world = std::make_unique<World>(kinds, screens, sprites, plat.platform(), std::make_unique<BenchState>(), 7);
    world->start("bench");
    // A busy run: a tenth zombies, a tenth shots in flight, the rest effects.
    for (int i = 0; i < n; ++i) {
      const char* kind = crowd         ? (i % 20 == 0 ? "shot" : "walker")
                         : i % 10 == 0 ? "walker"
                         : i % 10 == 1 ? "shot"
                                       : "particle";
      world->create(kind, world->rng().real(130, width), world->rng().real(100, 600));
    }
  }
  HeadlessPlatform plat;
  KindRegistry kinds;
  ScreenRegistry screens;
  SpriteBank sprites;
  std::unique_ptr<World> world;
};

void BM_Frame(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)));
  TouchInput in;
  for (int i = 0; i < 120; ++i) b.world->step(in);  // settle into a steady state
  for (auto _ : state) b.world->step(in);
  state.counters["entities"] = static_cast<double>(b.world->liveCount());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The contacts' worst case: walkers, which have no contact among
// themselves, packed on one screen.
void BM_Crowd(benchmark::State& state) {
  Bench b(static_cast<int>(state.range(0)), true);
  TouchInput in;
  for (int i = 0; i < 120; ++i) b.world->step(in);
  for (auto _ : state) b.world->step(in);
  state.counters["entities"] = static_cast<double>(b.world->liveCount());
}
BENCHMARK(BM_Crowd)->Arg(110)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mv
