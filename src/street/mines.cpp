// Mines drift in with the street. Shot to pieces they explode and pay; one
// that reaches the player explodes and pays nothing.
#include <array>

#include "game/kind.hpp"
#include "game/register.hpp"
#include "progress/rewards.hpp"
#include "street/blast.hpp"
#include "street/drops.hpp"
#include "zombies/projectile_hits.hpp"

namespace mv {

namespace {

// Damage and knock-back of a bullet, by its type (weapon number). The
// shotgun takes all of a mine's life.
struct MineHit {
  double damage = 0;
  double push = 0;
  bool all = false;
};
constexpr std::array<MineHit, 8> kMineBulletHits = {
    MineHit{}, MineHit{20, 20}, MineHit{0, 20, true}, MineHit{10, 15}, MineHit{13, 16}, MineHit{}, MineHit{},
    MineHit{11, 19}};
constexpr MineHit kMineBaseballHit{15, 20};

// The drop a mine may leave (when get_item is 0), drawn from these twelve.
constexpr std::array<int, 12> kDropTypes = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4};
constexpr int kStar = 5;
constexpr int kXp = 5;
// Well past the left edge a mine is gone, paying nothing and blowing nothing up.
constexpr double kGoneX = -100;

class Mine final : public Kind {
 public:
  double lifemax = 40, life = 40;
  int make = 1;
  int get_item = 0;
  int type = 0;
  int push = 0;
  double pushx = 0;
  int grow = 0;
  double size = 1.2, size_origin = 1, size_die = 0.01;
  int hit = 0, hit_timer = kHitFrames;
  int die = 0;

  static void describe(FieldsOf<Mine, Entity>& f) {
    f.num("lifemax", &Mine::lifemax).num("life", &Mine::life).integer("make", &Mine::make);
    f.integer("get_item", &Mine::get_item).integer("type", &Mine::type);
    f.integer("push", &Mine::push).num("pushx", &Mine::pushx);
    f.integer("grow", &Mine::grow).num("size", &Mine::size).num("size_origin", &Mine::size_origin);
    f.num("size_die", &Mine::size_die).integer("hit", &Mine::hit).integer("hit_timer", &Mine::hit_timer);
    f.integer("die", &Mine::die);
  }
  static void contacts(ContactsOf<Mine>& c) {
    c.on("baseball", &Mine::touchBaseball).on("bullet", &Mine::touchBullet);
    c.on("explosion", &Mine::touchExplosion).on("explosion_2", &Mine::touchExplosion);
    c.on("player", &Mine::touchPlayer);
  }

  void onCreate() override {
    lifemax = rng().oneOf(40, 60);
    life = lifemax;
    get_item = rng().irange(0, 9);
    type = kDropTypes[static_cast<std::size_t>(rng().irange(0, static_cast<int>(kDropTypes.size()) - 1))];
    depth = -y;
  }

  void onStep() override {
    depth = -y;
    if (push == 0 && !paused()) x -= gs().bg_spd;
    knockBackStep(x, push, pushx, paused());
    if (x <= kGoneX) {  // let pass: it must not keep a place under the director's limit
      remove();
      return;
    }
    if (die == 0) {
      if (grow == 1 && popStep(xscale, grow, size, size_origin, 0.26, 0.13) == PopEvent::Peaked) size = size_origin;
      if (grow == 2 && popStep(xscale, grow, size, size, 0.26, 0.13) == PopEvent::Settled) size = 1.2;
    }
    hitFlashStep(hit, hit_timer);
    if (hit == 0) hit_timer = kHitFrames;
    if (life <= 0 && die == 0) destroyed();
  }

  void onDraw(Canvas& c) override { drawSelf(c, hitTint(hit)); }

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

  void struck(double damage, double by) {
    push = 1;
    pushx = x + by;
    hit = 1;
    grow = 1;
    life -= damage;
    sound(rng().oneOf("snd_shield", "snd_shield_2"), 10);
  }

  void touchBaseball(Entity& ball) {
    if (!liveBaseball(ball)) return;
    struck(kMineBaseballHit.damage, kMineBaseballHit.push);
    useUp(ball);
  }

  void touchBullet(Entity& bullet) {
    if (!liveBullet(bullet)) return;
    const int t = bulletType(bullet);
    const MineHit& h = t >= 1 && t <= 7 ? kMineBulletHits[static_cast<std::size_t>(t)] : kMineBulletHits[0];
    struck(h.all ? lifemax : h.damage, h.push);
    useUp(bullet);
  }

  void touchExplosion(Entity&) { life = 0; }

  void touchPlayer(Entity&) {
    if (make != 1) return;
    make = 0;
    world().create("explosion", x, y);
    remove();
  }
};

}  // namespace

void registerMines(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.add<Mine>("mine");
  registerExplosions(k);
}

}  // namespace mv
