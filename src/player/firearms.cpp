// The seven weapon kinds (one class, one table row each), the per-shot
// timer `refire` and the muzzle flash `fire`.
#include <cmath>
#include <memory>

#include "engine/geometry.hpp"
#include "game/kind.hpp"
#include "player/arsenal.hpp"
#include "player/kinds.hpp"
#include "player/projectiles.hpp"
#include "player/state.hpp"

namespace mv {

namespace {

// One per shot: times the pause before the next shot, or the reload of an
// emptied magazine. It works on the game state alone, so it finishes even
// when its weapon is gone.
class Refire : public Kind {
 public:
  int val = 0;
  int reloading = 0;

  static void describe(FieldsOf<Refire, Entity>& f) {
    f.integer(MV_MEMBER(Refire, val)).integer(MV_MEMBER(Refire, reloading));
  }

  void onCreate() override {
    reloading = 0;
    setTimer(0, 1);
  }

  void onTimer(int n) override {
    PlayerState& g = part<PlayerState>();
    if (n == 0) {
      if (g.wepammo[val] <= 0 && reloading == 0) {
        reloading = 1;
        setTimer(1, seconds(2));
        sound(val == kShotgun ? "snd_shotgunreload" : "snd_reload", 13);
      } else {
        reloading = 0;
        setTimer(1, static_cast<int>(g.weprate[val]));
      }
    } else if (n == 1) {
      if (reloading == 1) g.wepammo[val] = g.wepmaxammo[val];
      g.wepcan[val] = 1;
      setTimer(2, 3);
    } else if (n == 2) {
      remove();
    }
  }
};

// The muzzle flash: shown for the frame of the shot.
class Fire : public Kind {
 public:
  void onCreate() override {
    depth = -(y + 10);
    setTimer(0, 1);
  }
  void onTimer(int /*n*/) override { remove(); }
  void onStep() override { depth = -(y + 10); }
};

// A weapon of the run, or (`drill`) the tutorial's revolver: that one waits
// locked until the lesson unlocks it, rides on the tutorial's form, makes no
// display and stays whatever weapon is carried; it fires by the same rule.
class Weapon : public Kind {
 public:
  explicit Weapon(int n = kRevolver, bool drill = false) : val(n), row_(weaponRow(n)), drill_(drill) {}

  int val;
  double fdist = 0, fdir = 0;
  int die = 0;
  double size_die = 0.01;
  int ready = 0;

  static void describe(FieldsOf<Weapon, Entity>& f) {
    f.integer(MV_MEMBER(Weapon, val))
        .num(MV_MEMBER(Weapon, fdist))
        .num(MV_MEMBER(Weapon, fdir))
        .integer(MV_MEMBER(Weapon, die))
        .num(MV_MEMBER(Weapon, size_die))
        .integer(MV_MEMBER(Weapon, ready));
  }

  void onCreate() override {
    part<PlayerState>().wepcan[val] = 0;
    fdist = std::hypot(row_.muzzleX, row_.muzzleY);
    fdir = pointDirection(0, 0, row_.muzzleX, row_.muzzleY);
    die = 0;
    if (drill_) return;
    setTimer(0, seconds(gs().lvl_start == 1 ? kOpeningDelay : row_.delay));
    if (row_.deploySound) sound(row_.deploySound, 10);
    world().create(row_.hud, kHudX, kHudY);
  }

  void onTimer(int n) override {
    if (n != 0) return;
    part<PlayerState>().wepcan[val] = 1;
    ready = 1;
  }

  void onStep() override {
    PlayerState& g = part<PlayerState>();
    if (row_.showsLoad) {
      const bool can = g.wepcan[val] == 1;
      if (ready == 1) frame = can ? 0 : 1;
      else if (!can) frame = 0;
    }
    if (g.num != val && !drill_) {
      remove();
      return;
    }
    attach();
    const Touch& t = world().touch();
    const bool trigger = row_.automatic ? t.held : t.begun;
    if (trigger && t.x >= kFieldMinX && t.y >= kFieldMinY && !paused() && g.wepammo[val] > 0 && g.wepcan[val] == 1)
      shoot(t.worldX, t.worldY);
    // A weapon that is shrinking away still fires (above).
    if (die == 1) {
      const bool gone = dieShrinkStep(xscale, 0.23, size_die);
      yscale = xscale;
      if (gone) remove();
    }
  }

 private:
  const WeaponRow& row_;
  bool drill_;

  void attach() {
    Entity* form = nullptr;
    if (drill_) {
      form = world().first(kTutorialForm);
      if (!form) return;
    }
    if (!form && val == kRevolver) form = world().first(kSurviveForm);
    if (!form) form = world().first(row_.ridesOn);
    if (!form) {
      die = 1;
      return;
    }
    depth = form->depth - 10;
    x = form->x + row_.xoff;
    y = form->y;
  }

  void shoot(double tx, double ty) {
    PlayerState& g = part<PlayerState>();
    g.wepammo[val] -= 1;
    g.wepcan[val] = 0;
    world().create<Refire>("refire", x, y)->val = val;
    const double aim = pointDirection(x, y, tx, ty);
    angle = aim;
    const double mx = x + lengthdirX(fdist, fdir + aim), my = y + lengthdirY(fdist, fdir + aim);
    const double dir = pointDirection(mx, my, tx, ty);
    world().create("fire", mx, my)->angle = dir;
    sound(row_.fireSound, row_.firePriority);
    launch(mx, my, dir);
    if (Entity* shake = world().create("ShakeCtrl", 0, 0); shake && row_.shakeHi > 0)
      writeField(*shake, "amt", static_cast<double>(cosmeticRng().irange(row_.shakeLo, row_.shakeHi)));
  }

  void launch(double mx, double my, double dir) {
    switch (row_.projectile) {
      case Projectile::Bullet: {
        Entity* b = world().create("bullet", mx, my);
        writeField(*b, "type", static_cast<double>(val));
        writeField(*b, "mine", 1.0);
        b->angle = dir;
        b->direction = dir;
        b->speed = row_.projSpeed;
        break;
      }
      case Projectile::Baseball: {
        // The ball keeps its own random angle and spin.
        Entity* b = world().create("baseball", mx, my);
        b->direction = dir;
        b->speed = row_.projSpeed;
        break;
      }
      case Projectile::Rocket: {
        Entity* r = world().create("RPG_bullet", mx, my);
        r->angle = dir;
        r->direction = dir;
        r->speed = row_.projSpeed;
        break;
      }
    }
  }
};

}  // namespace

KindDef weapon(std::string_view name) { return kindDef<Weapon>(rowNamed(kWeaponTable, &WeaponRow::kind, name).num); }
KindDef tutorialRevolver() { return kindDef<Weapon>(1, true); }
KindDef refire() { return kindDef<Refire>(); }
KindDef muzzleFire() { return kindDef<Fire>(); }

}  // namespace mv
