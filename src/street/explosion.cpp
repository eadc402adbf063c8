// An explosion swells, settles, lays a crater and fades. It can hurt the
// player once, during the swell and the settle; everything else that it
// touches reacts for its whole life (their own contacts say how).
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/kind.hpp"
#include "street/blast.hpp"
#include "street/depths.hpp"
#include "street/kinds.hpp"

namespace mv {

namespace {

constexpr double kShake = 4;
constexpr int kSoundPriority = 9;

struct ExplosionRow {
  const char* kind;
  const char* sounds[2];  // one of them, equal chance
};
constexpr ExplosionRow kExplosions[] = {
    {"explosion", {"snd_explosion", "snd_explosion_2"}},
    {"explosion_2", {"snd_explosion", "snd_explosion_3"}},
};

class Explosion final : public Kind, public Swell {
 public:
  explicit Explosion(const ExplosionRow& row) : Swell(1.3, 1, 1), row_(row) {}

  int candmg = 1;
  double dmg = 0;
  double size_die = 0.01;
  int fade = 0;
  double fade_to = 0.01;
  int die = 0;

  static void describe(FieldsOf<Explosion, Entity>& f) {
    f.integer(MV_MEMBER(Explosion, candmg)).num(MV_MEMBER(Explosion, dmg));
    describeSwell(f);
    f.num(MV_MEMBER(Explosion, size_die)).integer(MV_MEMBER(Explosion, fade)).num(MV_MEMBER(Explosion, fade_to));
    f.integer(MV_MEMBER(Explosion, die));
  }
  static void contacts(ContactsOf<Explosion>& c) { c.on("player", &Explosion::touchPlayer); }

  void onCreate() override {
    dmg = rng().irange(explosionDamageLow(gs().max_hp), explosionDamageHigh(gs().max_hp));
    xscale = 0;
    yscale = 1;
    angle = rng().real(0, 360);
    alpha = 1;
    frame_speed = 0.3;
    depth = -(y + 20);
    sound(cosmeticRng().oneOf(row_.sounds[0], row_.sounds[1]), kSoundPriority);
    shakeCamera(world(), kShake);
  }

  void onAnimationEnd() override {
    frame = 2;
    frame_speed = 0;
  }

  void onStep() override {
    if (swellStep(xscale, 0.3, 0.24)) {
      fade = 1;
      candmg = 0;
      world().create("crater", x, y);
    }
    if (!paused()) x -= gs().bg_spd;
    if (fade == 1 && easeTo(alpha, fade_to, 0.15)) {
      remove();
      return;
    }
    depth = -(y + 20);
  }

 private:
  void touchPlayer(Entity&) {
    if (candmg != 1) return;
    candmg = 0;
    gs().hp -= dmg;
  }

  const ExplosionRow& row_;
};

class Crater final : public Kind, public Swell {
 public:
  Crater() : Swell(1.2, 1, 1) {}
  double fade_to = 0.8;
  double size_die = 0.01;
  int die = 0;

  static void describe(FieldsOf<Crater, Entity>& f) {
    f.num(MV_MEMBER(Crater, fade_to));
    describeSwell(f).num(MV_MEMBER(Crater, size_die)).integer(MV_MEMBER(Crater, die));
  }

  void onCreate() override {
    frame = cosmeticRng().irange(0, 1);
    alpha = 0;
    xscale = yscale = 0;
    depth = kCraterDepth;
  }

  void onStep() override {
    // The road under it moves on while the game is paused, so does the crater.
    x -= gs().bg_spd;
    if (x <= -50) {
      remove();
      return;
    }
    easeTo(alpha, fade_to, 0.1);
    yscale = xscale;
    swellStep(xscale, 0.33, 0.16);
    liftAbovePaper();
  }

 private:
  // Lies above any paper it covers (a depth rule, not a contact).
  void liftAbovePaper() {
    world().each("paper", [this](Entity& paper) {
      if (world().overlaps(*this, paper)) depth = paper.depth - 1;
    });
  }
};

}  // namespace

// Halves round up, as frame periods do; the tolerance keeps 30 % of 105
// (31.4999... in doubles) a half. Health grows with every daily card, so
// the damage stops at the largest int rather than overflow it.
static int nearestWhole(double v) {
  constexpr double kLo = std::numeric_limits<int>::min(), kHi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::floor(v + 0.5 + kTolerance), kLo, kHi));
}
int explosionDamageLow(double maxHp) { return nearestWhole(0.3 * maxHp); }
int explosionDamageHigh(double maxHp) { return nearestWhole(0.5 * maxHp); }

KindDef explosion(std::string_view name) {
  return kindDef<Explosion>(std::cref(rowNamed(kExplosions, &ExplosionRow::kind, name)));
}
KindDef crater() { return kindDef<Crater>(); }

}  // namespace mv
