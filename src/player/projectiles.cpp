// Bullets, baseballs, the rocket and its smoke trail. Projectiles carry no
// damage of their own: every target reads `candmg` (and a bullet's `mine`
// and `type`) and applies its own table.
#include "player/projectiles.hpp"

#include "engine/geometry.hpp"
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "player/kinds.hpp"

namespace mv {

namespace {

// The test is strict: with a margin of 100, x = -100 stays and x = -101 goes. Right and bottom
// limits differ by kind, so each class checks its own.
bool farOffTopOrLeft(const Entity& e) { return e.x < -kOffscreenMargin || e.y < -kOffscreenMargin; }

class Bullet : public Kind {
 public:
  int type = 0;
  int mine = 0;
  int candmg = 1;

  static void describe(FieldsOf<Bullet, Entity>& f) {
    f.integer(MV_MEMBER(Bullet, type)).integer(MV_MEMBER(Bullet, mine)).integer(MV_MEMBER(Bullet, candmg));
  }

  // Smaller depths draw in front, so things lower on the screen cover those above. The extra 6
  // puts a bullet ahead of anything at the same y whose depth is plain -y.
  void onCreate() override { depth = -(y + 6); }

  void onStep() override {
    if (x >= 960 || y >= 660 || farOffTopOrLeft(*this)) {
      remove();
      return;
    }
    depth = -(y + 6);
  }
};

class Baseball : public Kind, public Swell {
 public:
  Baseball() : Swell(1.2, 1, 1) {}
  int candmg = 1;
  int spin = 0;

  static void describe(FieldsOf<Baseball, Entity>& f) {
    f.integer(MV_MEMBER(Baseball, candmg));
    describeSwell(f).integer(MV_MEMBER(Baseball, spin));
  }

  void onCreate() override {
    xscale = yscale = 0.5;
    // Drawn from rng(), not cosmeticRng(), because turning the ball turns its outline and so what
    // it touches. A spin of 0 is possible; that ball keeps its first angle.
    spin = rng().irange(-14, 14);
    angle = rng().real(0, 360);
    depth = -(y + 8);
  }

  void onStep() override {
    // Copied before swellStep changes xscale, so the height trails the width by one frame.
    yscale = xscale;
    swellStep(xscale, 0.33, 0.22);
    angle += spin;
    if (x >= 980 || y >= 660 || farOffTopOrLeft(*this)) {
      remove();
      return;
    }
    depth = -(y + 8);
  }
};

// What stops the rocket. The bodies are those whose variant row says they
// stop rockets (`bodyStopsRockets`); the zombie tests walk that table and
// fail for a body missing here. Body 5 does not (nor cans, papers and
// bottles); it is named so that it is skipped even if the bodies join the
// zombie family.
constexpr const char* kRocketStoppers[] = {"mine",        "bin",           "mailbox",       "shield",       "zombie",
                                           "zombie_body", "zombie_body_2", "zombie_body_3", "zombie_body_4"};
constexpr const char* kRocketPassesThrough = "zombie_body_5";
constexpr double kExplodeX = 905;

class RpgBullet : public Kind {
 public:
  // Two points behind the rocket where smoke appears, kept as distance and direction from its
  // origin so that puff() can turn them with the rocket.
  double smoke_dist = 0, smoke_dir = 0, smoke_dist2 = 0, smoke_dir2 = 0;

  static void describe(FieldsOf<RpgBullet, Entity>& f) {
    f.num(MV_MEMBER(RpgBullet, smoke_dist))
        .num(MV_MEMBER(RpgBullet, smoke_dir))
        .num(MV_MEMBER(RpgBullet, smoke_dist2))
        .num(MV_MEMBER(RpgBullet, smoke_dir2));
  }
  static void contacts(ContactsOf<RpgBullet>& c) {
    for (const char* target : kRocketStoppers) c.on(target, &RpgBullet::touchStopper);
  }

  static int puffPeriod() { return periodFrames(kFrameRate / 40.0); }

  void onCreate() override {
    // The offset (-30, 2) becomes a distance of about 30.07, and (-66, 2) below about 66.03.
    smoke_dist = pointDistance(0, 0, -30, 2);
    smoke_dir = pointDirection(0, 0, -30, 2);
    smoke_dist2 = pointDistance(0, 0, -66, 2);
    smoke_dir2 = pointDirection(0, 0, -66, 2);
    depth = -(y + 6);
    setTimer(0, puffPeriod());
  }

  // A timer fires once per setting, so the handler must set it again or the trail would end after
  // the first pair of puffs.
  void onTimer(int /*n*/) override {
    puff(smoke_dist, smoke_dir);
    puff(smoke_dist2, smoke_dir2);
    setTimer(0, puffPeriod());
  }

  void onStep() override {
    if (x >= kExplodeX) {
      explode();
      return;
    }
    // A rocket fired backwards leaves without a blast nobody would see.
    if (farOffTopOrLeft(*this)) {
      remove();
      return;
    }
    depth = -(y + 6);
  }

  void touchStopper(Entity& other) {
    if (other.is(kRocketPassesThrough)) return;
    explode();
  }

 private:
  // Adding angle to the stored direction keeps the puff behind a tilted rocket. The depth set here
  // holds only until the smoke's own step: at y = 300 the rocket is at -306 and the new puff at
  // -308.
  void puff(double dist, double dir) {
    Entity* s = world().create("smoke", x + lengthdirX(dist, dir + angle), y + lengthdirY(dist, dir + angle));
    s->depth = depth - 2;
  }
  void explode() {
    world().create("explosion", x, y);
    remove();
  }
};

// A puff grows from 0.2 to its random size, shrinks to size_origin, and only then fades and goes.
class Smoke : public Kind, public Swell {
 public:
  Smoke() : Swell(1, 1, 1) {}
  int fade = 0;
  double fade_to = 0;

  static void describe(FieldsOf<Smoke, Entity>& f) {
    describeSwell(f).integer(MV_MEMBER(Smoke, fade)).num(MV_MEMBER(Smoke, fade_to));
  }
  static void contacts(ContactsOf<Smoke>& c) { c.on("bottle", &Smoke::touchBottle); }

  void onCreate() override {
    // Looks only, so these draws leave the sequence of rng(), which play depends on, untouched.
    size = cosmeticRng().real(1.1, 1.3);
    size_origin = cosmeticRng().real(0.7, 1);
    xscale = yscale = 0.2;
    alpha = 1;
    frame_speed = 0.25;
  }

  void onStep() override {
    yscale = xscale;
    // Once set, fade stays 1, so the fade runs on to removal.
    if (swellStep(xscale, 0.35, 0.26)) fade = 1;
    // Toward fade_to 0 the falling rule is alpha <= 0 within the tolerance.
    if (fade == 1 && easeTo(alpha, fade_to, 0.15)) {
      remove();
      return;
    }
    depth = -y;
  }

  // Holds the last pose; otherwise the animation would start over while the puff fades.
  void onAnimationEnd() override {
    frame = 2;
    frame_speed = 0;
  }

  // Lifts the puff over the bottle until the next step sets the depth back to -y.
  void touchBottle(Entity& bottle) { depth = bottle.depth - 2; }
};

}  // namespace

KindDef bullet() { return kindDef<Bullet>(); }
KindDef baseball() { return kindDef<Baseball>(); }
KindDef rocket() { return kindDef<RpgBullet>(); }
KindDef smoke() { return kindDef<Smoke>(); }

}  // namespace mv
