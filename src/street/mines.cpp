// Mines drift in with the street. Shot to pieces they explode and pay; one
// that reaches the player explodes and pays nothing.
#include <array>

#include "game/takes_hits.hpp"
#include "game/weapon_numbers.hpp"
#include "progress/rewards.hpp"
#include "street/blast.hpp"
#include "street/drops.hpp"
#include "street/kinds.hpp"

namespace mv {

namespace {

// Damage and knock-back of a bullet, by its type (weapon number); the
// launcher and the RPG fire none. The shotgun takes all of a mine's life.
struct MineHit {
  double damage = 0;
  double push = 0;
  bool all = false;
};
constexpr ByWeapon<MineHit> kMineBulletHits = byWeapon<MineHit>({
    {kRevolver, {.damage = 20, .push = 20}},
    {kShotgun, {.damage = 0, .push = 20, .all = true}},
    {kM4, {.damage = 10, .push = 15}},
    {kM60, {.damage = 13, .push = 16}},
    {kP90, {.damage = 11, .push = 19}},
});
constexpr MineHit kMineBaseballHit{15, 20};

constexpr int kStar = 5;
constexpr int kXp = 5;
// Well past the left edge a mine is gone, paying nothing and blowing nothing up.
constexpr double kGoneX = -100;

class Mine final : public TakesHits {
 public:
  Mine() : TakesHits(40) {}

  int make = 1;
  int get_item = 0;
  int type = 0;

  static void describe(FieldsOf<Mine, Entity>& f) {
    describeLife(f).integer(MV_MEMBER(Mine, make));
    f.integer(MV_MEMBER(Mine, get_item)).integer(MV_MEMBER(Mine, type));
    describeKnockBack(f);
    describeSwell(f).num(MV_MEMBER(Mine, size_die));
    describeHitFlash(f).integer(MV_MEMBER(Mine, die));
  }
  static void contacts(ContactsOf<Mine>& c) { takeProjectiles(c).on("player", &Mine::touchPlayer); }

  void onCreate() override {
    lifemax = rng().oneOf(40, 60);
    life = lifemax;
    get_item = rng().irange(0, 9);
    type = rollDropType(rng());  // the drop it may leave, when get_item is 0
    depth = -y;
  }

  void onStep() override {
    depth = -y;
    if (push == 0 && !paused()) x -= gs().bg_spd;
    knockBackStep(x, paused());
    if (x <= kGoneX) {  // let pass: it must not keep a place under the director's limit
      remove();
      return;
    }
    feedbackStep(0.26, 0.13);
    if (life <= 0 && die == 0) destroyed();
  }

 private:
  void destroyed() {
    die = 1;
    world().create("explosion", x, y);
    giveStar(world(), x, y, kStar);
    if (gs().exp_timer > 0) gs().exp_chain += 1;
    giveXp(world(), x, y, kXp);
    if (get_item == 0) createDrop(world(), x, y, type);
    remove();
  }

  bool hitBy(double damage, double by) {
    pushBack(by);
    struck();
    life -= damage;
    sound(cosmeticRng().oneOf("snd_shield", "snd_shield_2"), 10);
    return true;
  }

  bool takeBaseball() override { return hitBy(kMineBaseballHit.damage, kMineBaseballHit.push); }
  bool takeBullet(int t) override {
    const MineHit& h = forWeapon(kMineBulletHits, t);
    return hitBy(h.all ? lifemax : h.damage, h.push);
  }

  void touchPlayer(Entity&) {
    if (make != 1) return;
    make = 0;
    world().create("explosion", x, y);
    remove();
  }
};

}  // namespace

KindDef mine() { return kindDef<Mine>(); }

}  // namespace mv
