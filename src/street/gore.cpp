// Headshot gore: the chunks a burst head throws and, with gore on, the
// blood pools and brains they leave on the street. All of it is looks only
// (cosmeticRng), so turning gore off leaves a seed's play as it was. The
// props director caps pools and brains (see EnviroCtrl).
#include "street/gore.hpp"

#include "game/kind.hpp"
#include "street/depths.hpp"
#include "street/kinds.hpp"

namespace mv {

namespace {

class Chunk final : public Kind {
 public:
  int dir = 0, spin = 0, make_blood = 0, more_blood = 0, make_brains = 0;
  double fade_out = 0.01;

  static void describe(FieldsOf<Chunk, Entity>& f) {
    f.integer(MV_MEMBER(Chunk, dir)).integer(MV_MEMBER(Chunk, spin)).num(MV_MEMBER(Chunk, fade_out));
    f.integer(MV_MEMBER(Chunk, make_blood)).integer(MV_MEMBER(Chunk, more_blood));
    f.integer(MV_MEMBER(Chunk, make_brains));
  }

  void onCreate() override {
    Rng& r = cosmeticRng();
    frame = r.irange(0, 2);
    xscale = yscale = r.real(0.7, 1.5);
    angle = r.real(0, 360);
    alpha = 1;
    dir = r.irange(0, 1);
    direction = dir == 0 ? r.irange(4, 49) : r.irange(315, 355);  // right and up, or right and down
    speed = r.irange(14, 19);
    spin = r.irange(-5, 5);
    make_blood = r.irange(0, 3);
    more_blood = r.irange(0, 1);
    make_brains = r.irange(0, 2);
    depth = kChunkDepth;
    if (gs().is_gore == 1) setTimer(0, r.irange(5, 8));
  }

  // Flies by its own speed, paused or not.
  void onStep() override {
    angle += spin;
    if (easeTo(alpha, fade_out, 0.04) || x >= 960 || x <= -20 || y >= 650 || y <= -20) remove();
  }

  // Where it is a few frames after the burst it leaves blood (3 in 4), maybe
  // a second pool and maybe brains.
  void onTimer(int) override {
    if (make_blood > 2) return;
    make_blood = 100;
    Rng& r = cosmeticRng();
    const double d = depth + kGoreBelowChunk;
    lay("pool", x, y, d);
    if (more_blood == 0) lay("pool", x + r.irange(-10, 10), y + r.irange(-5, 5), d);
    if (make_brains == 0) lay("brains", x + r.irange(-12, 12), y + r.irange(-9, 9), d);
  }

 private:
  void lay(const char* kind, double px, double py, double d) { world().create(kind, px, py)->depth = d; }
};

// fade 1 in, 2 full for 6 s, 3 out. Rides with the street even while
// paused: it lies on the road, which keeps scrolling under the pause.
class Pool final : public Kind {
 public:
  double fade_to = 1, fade_out = 0.01;
  int fade = 1;

  static void describe(FieldsOf<Pool, Entity>& f) {
    f.num(MV_MEMBER(Pool, fade_to)).integer(MV_MEMBER(Pool, fade)).num(MV_MEMBER(Pool, fade_out));
  }

  void onCreate() override {
    Rng& r = cosmeticRng();
    frame = r.irange(0, 5);
    alpha = 0;
    xscale = yscale = r.real(0.6, 1.2);
  }

  void onStep() override {
    if (fade == 1 && easeTo(alpha, fade_to, 0.09)) {
      fade = 2;
      setTimer(0, seconds(6));
    }
    // Always a fade out, even from below its floor (one sent to fade while
    // still all but unseen): then it is over at once.
    if (fade == 3) {
      alpha = easeValue(alpha, fade_out, 0.1);
      if (fallingReached(alpha, fade_out)) {
        remove();
        return;
      }
    }
    x -= gs().bg_spd;
    if (x <= -60) remove();
  }
  void onTimer(int) override { fade = 3; }
};

// fade 0 waits `delay` frames unseen, 1 fades in, 2 full for 6 s, 3 out.
// The out-fade ends once alpha is within 1 % of fade_to: before the fade-in
// has finished fade_to is still 1, so one sent to fade early (the gore cap)
// vanishes at once.
class Brains final : public Kind {
 public:
  double fade_to = 1, fade_origin = 0;
  int fade = 0, delay = 0;

  static void describe(FieldsOf<Brains, Entity>& f) {
    f.num(MV_MEMBER(Brains, fade_to)).num(MV_MEMBER(Brains, fade_origin));
    f.integer(MV_MEMBER(Brains, fade)).integer(MV_MEMBER(Brains, delay));
  }

  void onCreate() override {
    Rng& r = cosmeticRng();
    frame = r.irange(0, 3);
    alpha = 0;
    xscale = yscale = r.real(0.7, 1.4);
    delay = r.irange(10, 30);
    setTimer(0, delay);
    setTimer(1, seconds(10));
  }

  void onStep() override {
    x -= gs().bg_spd;
    if (fade == 1 && easeTo(alpha, fade_to, 0.14)) {
      fade = 2;
      fade_to = fade_origin;
      setTimer(1, seconds(6));
    }
    if (fade == 3) {
      alpha = easeValue(alpha, fade_to, 0.1);
      if (fle(alpha, 1.01 * fade_to)) {
        remove();
        return;
      }
    }
    if (x <= -40) {
      remove();
      return;
    }
    liftAbovePools();
  }
  void onTimer(int n) override { fade = n == 0 ? 1 : 3; }

 private:
  // Lies above any pool it covers (a depth rule, not a contact).
  void liftAbovePools() {
    world().each("pool", [this](Entity& pool) {
      if (world().overlaps(*this, pool)) depth = pool.depth - 2;
    });
  }
};

}  // namespace

void throwChunks(World& w, double x, double y, int count) {
  for (int i = 0; i < count; ++i) w.create("chunks", x, y);
}

KindDef chunks() { return kindDef<Chunk>(); }
KindDef pool() { return kindDef<Pool>(); }
KindDef brains() { return kindDef<Brains>(); }

}  // namespace mv
