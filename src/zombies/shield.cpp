// The riot shield carried by zombies of variants 3 and 4, and what it
// throws: five sparks where each bullet strikes, seven parts when it
// breaks. The body that carries it places it every frame; the shield takes
// the shots meant for the zombie, passes their knock-back to its head and
// bites the player it touches.
#include "game/takes_hits.hpp"
#include "game/weapon_numbers.hpp"
#include "progress/state.hpp"
#include "zombies/kinds.hpp"
#include "zombies/zombie.hpp"

namespace mv {

namespace {

constexpr double kShieldLife = 220;
constexpr double kShieldSwell = 1.3;
constexpr double kBiteHp = 10;  // a flat 10 points, not a share of max_hp
constexpr int kSparksPerBullet = 5;
constexpr int kPartsPerBreak = 7;
constexpr int kSoundPriority = 10;

// What a hit takes from the shield's life and how far right it knocks the
// zombie's head.
struct ShieldHit {
  double life = 0;       // a fixed loss,
  double ofLifemax = 0;  // plus this share of `lifemax`,
  int lo = 0, hi = 0;    // plus a random whole number lo..hi (0, 0: none)
  double push = 0;
};
constexpr ShieldHit kBaseballHit{.life = 20, .push = 22};
// By the bullet's weapon; a bullet of no weapon in the table is stopped and
// does nothing.
constexpr ByWeapon<ShieldHit> kBulletHits = byWeapon<ShieldHit>({
    {kRevolver, {.life = 20, .push = 90}},
    {kShotgun, {.ofLifemax = 1.0 / 3, .push = 130}},
    {kM4, {.lo = 10, .hi = 15, .push = 20}},
    {kM60, {.lo = 10, .hi = 15, .push = 25}},
    {kP90, {.life = 20, .push = 30}},
});

class Shield final : public TakesHits {
 public:
  Handle zombie_id, head_id;
  int bite = 0;

  Shield() : TakesHits(kShieldLife, kShieldSwell) {}

  static void describe(FieldsOf<Shield, Entity>& f) {
    describeLife(f).ref(MV_MEMBER(Shield, zombie_id)).ref(MV_MEMBER(Shield, head_id));
    describeHitFlash(f);
    describeSwell(f).num(MV_MEMBER(Shield, size_die)).integer(MV_MEMBER(Shield, die));
    f.integer(MV_MEMBER(Shield, bite));
  }
  // None of these looks at `die`: a shield shrinking away still stops shots
  // and bites.
  static void contacts(ContactsOf<Shield>& c) { takeProjectiles(c).on("player", &Shield::touchPlayer); }

  void onStep() override {
    // Its bearer gone or dead first: a shield that goes with its zombie is
    // not counted as broken, even when the same blast breaks it.
    if (!world().exists(zombie_id)) die = 1;
    if (const Entity* head = world().get(head_id); head && fle(headLife(*head), 0)) die = 1;
    feedbackStep(0.29, 0.16);
    if (fle(life, 0) && die == 0) breaks();
    if (die == 1 && shrinkAway(*this, 0.33, size_die)) remove();
  }

  void onTimer(int n) override {
    if (n == 0) bite = 0;
  }

 private:
  bool takeBaseball() override { return hitBy(kBaseballHit); }
  bool takeBullet(int type) override { return hitBy(forWeapon(kBulletHits, type)); }
  void tookBullet(const Entity& bullet) override {
    for (int i = 0; i < kSparksPerBullet; ++i) throwInFront("spark", bullet.x, bullet.y);
  }

  bool hitBy(const ShieldHit& h) {
    life -= h.life + h.ofLifemax * lifemax + (h.hi > 0 ? rng().irange(h.lo, h.hi) : 0);
    if (h.push != 0) pushHead(world().get(head_id), h.push);
    struck();
    sound(cosmeticRng().oneOf("snd_shield", "snd_shield_2", "snd_shield_3"), kSoundPriority);
    return true;
  }

  void breaks() {
    die = 1;
    gs().shield += 1;
    for (int i = 0; i < kPartsPerBreak; ++i) throwInFront("shield_part", x, y);
    if (part<ProgressState>().can_shield == 1) part<ProgressState>().goal_shield += 1;
  }

  // Sparks and parts fly just in front of the shield.
  void throwInFront(const char* kind, double atX, double atY) {
    if (Entity* e = world().create(kind, atX, atY)) e->depth = depth - 1;
  }

  void touchPlayer(Entity& player) { biteOnce(*this, bite, player, world().get(head_id), kBiteHp); }
};

// A fragment of a broken shield: flies straight out, spinning and fading.
class ShieldPart final : public Kind {
 public:
  int spin = 0;
  double fade_to = 0;

  static void describe(FieldsOf<ShieldPart, Entity>& f) {
    f.integer(MV_MEMBER(ShieldPart, spin)).num(MV_MEMBER(ShieldPart, fade_to));
  }

  // Fragments touch nothing: their draws are looks only.
  void onCreate() override {
    xscale = yscale = cosmeticRng().real(0.8, 1.2);
    angle = cosmeticRng().real(0, 360);
    spin = cosmeticRng().irange(-5, 5);
    direction = cosmeticRng().real(0, 360);
    speed = cosmeticRng().irange(10, 12);
    alpha = 1;
  }

  void onStep() override {
    angle += spin;
    if (easeTo(alpha, fade_to, 0.03) || x <= -30) remove();
  }
  // Out of sight on any side, it has nothing left to show.
  void onLeaveScreen() override { remove(); }
};

// A spark thrown back from a bullet's strike, falling as it fades.
class Spark final : public Kind {
 public:
  double fade_out = 0.01;

  static void describe(FieldsOf<Spark, Entity>& f) { f.num(MV_MEMBER(Spark, fade_out)); }

  void onCreate() override {
    frame = cosmeticRng().irange(0, 3);
    // Always backward, toward the shooter: one of two ranges either side of
    // straight left.
    direction = cosmeticRng().irange(0, 1) == 0 ? cosmeticRng().irange(115, 180) : cosmeticRng().irange(190, 250);
    speed = cosmeticRng().irange(11, 16);
    xscale = yscale = cosmeticRng().real(0.7, 1.4);
    gravity = 0.2;
  }

  void onStep() override {
    angle = direction;  // points along its falling arc
    if (easeTo(alpha, fade_out, 0.05) || x <= -40) remove();
  }
};

}  // namespace

KindDef shield() { return kindDef<Shield>(); }
KindDef shieldPart() { return kindDef<ShieldPart>(); }
KindDef spark() { return kindDef<Spark>(); }

}  // namespace mv
