// The two-piece zombie: a head that thinks (life, headshots, the chase,
// knock-back, death) and a body that walks, bites and passes hits to its
// head; and the life bar that rises over a head near the player. Five
// variants, each one row of the variant table read by these classes.
#include "zombies/zombie.hpp"

#include <algorithm>

#include "game/takes_hits.hpp"
#include "progress/rewards.hpp"
#include "progress/state.hpp"
#include "street/gore.hpp"
#include "zombies/kinds.hpp"
#include "zombies/variants.hpp"
#include "zombies/zombie_bases.hpp"

namespace mv {

namespace {

constexpr double kLifeBarShowDist = 600;
// Used as the distance when there is no player; it must stay above kLifeBarShowDist, or a bar
// would open with nobody near.
constexpr double kNoPlayerDist = 5000;
constexpr double kAimAbovePlayer = 25;  // heads go for the player's throat, not the feet
constexpr double kLifeBarRise = 90;
constexpr int kPostHeadshotLife = 1;
// Also marks a head in its post-headshot second: takeBaseball refuses while shots equals this, so
// a variant starting with exactly 10 shots would refuse baseballs from the start.
constexpr int kPostHeadshotShots = 10;
constexpr int kSoundPriority = 11;

class ZombieBody;

class LifeBar final : public Kind {
 public:
  double lifemax = 0, life = 0;
  double starty = 0, movey = kLifeBarRise, target = 0;
  int move = 1, start = 0, die = 0;
  Handle head_id;
  double size_die = 0.01;

  static void describe(FieldsOf<LifeBar, Entity>& f) {
    f.num(MV_MEMBER(LifeBar, lifemax)).num(MV_MEMBER(LifeBar, life));
    f.num(MV_MEMBER(LifeBar, starty)).num(MV_MEMBER(LifeBar, movey)).num(MV_MEMBER(LifeBar, target));
    f.integer(MV_MEMBER(LifeBar, move)).integer(MV_MEMBER(LifeBar, start)).integer(MV_MEMBER(LifeBar, die));
    f.ref(MV_MEMBER(LifeBar, head_id)).num(MV_MEMBER(LifeBar, size_die));
  }

  // 0 full (and any life below 1), 1 under 70 %, 2 under 50 %, 3 under 20 %.
  static int frameFor(double life, double lifemax) {
    if (life >= 1 && life < 0.2 * lifemax) return 3;
    if (life >= 0.2 * lifemax && life < 0.5 * lifemax) return 2;
    if (life >= 0.5 * lifemax && life < 0.7 * lifemax) return 1;
    return 0;
  }

  void onCreate() override {
    starty = y;
    // The first rise aims at a fixed height, even if the head moves meanwhile: a bar made at y 300
    // slides to 210.
    target = starty - movey;
  }

  void onStep() override {
    if (Slide::slide(y, move, target, target, 0.1, 0.1) == SlideEvent::Arrived) start = 1;
    const Entity* head = world().get(head_id);
    // After arrival start stays 1, and this overrides whatever the slide wrote to y, so the bar
    // keeps its height above the moving head.
    if (start == 1 && head) y = head->y - kLifeBarRise;
    frame = frameFor(life, lifemax);
    if (life <= 0 && die == 0) die = 1;
    if (!head && die == 0) die = 1;
    yscale = xscale;
    if (die == 1 && dieShrinkStep(xscale, 0.3, size_die)) remove();
  }
};

// Keeps the life, headshot points and movement of the whole zombie. Hits on either part only lower
// life and shots; the next onStep turns them into a death or a headshot, so several hits in one
// frame are settled together.
class ZombieHead final : public ZombiePart {
 public:
  using ZombiePart::ZombiePart;

  int shots = 3;
  double star_get = 25;
  double spd = 1.9;
  int show_hp = 0;
  Handle hp_id;
  double dist = 0;
  Handle body_id;

  static void describe(FieldsOf<ZombieHead, Entity>& f) {
    describePart(f);
    describeLife(f).integer(MV_MEMBER(ZombieHead, shots));
    f.num(MV_MEMBER(ZombieHead, star_get)).num(MV_MEMBER(ZombieHead, spd));
    describeKnockBack(f);
    f.integer(MV_MEMBER(ZombieHead, show_hp)).ref(MV_MEMBER(ZombieHead, hp_id));
    f.num(MV_MEMBER(ZombieHead, dist)).ref(MV_MEMBER(ZombieHead, body_id));
  }
  static void contacts(ContactsOf<ZombieHead>& c) { takeProjectiles(c); }

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;

  void pulsed() {
    pushBack(row_.pulsePush);
    life -= 0.5;
  }

 private:
  ZombieBody* body() const;
  bool takeBaseball() override;
  bool takeBullet(int type) override;
  void dieNow();
  void headshot();
  void scheduleScream(int lo, int hi) { setTimer(1, seconds(cosmeticRng().irange(lo, hi))); }
};

class ZombieBody final : public ZombiePart {
 public:
  using ZombiePart::ZombiePart;

  Handle head_id;
  int bite = 0;
  Handle shield_id;

  static void describe(FieldsOf<ZombieBody, Entity>& f) {
    describePart(f);
    f.ref(MV_MEMBER(ZombieBody, head_id)).integer(MV_MEMBER(ZombieBody, bite)).ref(MV_MEMBER(ZombieBody, shield_id));
  }
  static void contacts(ContactsOf<ZombieBody>& c) { takeProjectiles(c).on("player", &ZombieBody::touchPlayer); }

  void onCreate() override {
    frame_speed = 0.2;
    // Waits a frame because this handler runs inside create, before the head has filled in
    // head_id, which the shield is given.
    if (row_.shieldStage > 0) setTimer(1, 1);
  }

  void onStep() override {
    ZombieHead* h = head();
    if (row_.shieldStage > 0) {
      if (Entity* s = world().get(shield_id)) {
        s->x = x - 70;
        s->y = y - 10;
        if (h) s->depth = h->depth - 2;
      }
    }
    feedbackStep();
    // Drawn by its feet, its head two levels in front.
    depth = -y;
    if (h) h->depth = depth - 2;
    // The head sets die once its own death stands. The kill is counted here, when the shrink ends,
    // and the removal right after keeps it to one.
    if (die == 1 && shrinkStep(0.18)) {
      gs().killed += 1;
      remove();
    }
  }

  void onTimer(int n) override {
    if (n == 0) {
      bite = 0;
    } else if (n == 1 && gs().stage >= row_.shieldStage) {
      // Timer 1 is set only at creation, so the stage is tested once: a zombie made below
      // shieldStage gets no shield when the stage rises later.
      if (Entity* s = world().create("shield", x - 30, y)) {
        writeField(*s, "zombie_id", static_cast<double>(id()));
        writeField(*s, "head_id", static_cast<double>(head_id.id));
        shield_id = s->handle();
      }
    }
  }

 private:
  ZombieHead* head() const { return world().get<ZombieHead>(head_id); }

  // The body has no life of its own: hits go to its head.
  bool takeBaseball() override {
    if (die != 0) return false;
    if (ZombieHead* h = head()) {
      h->pushBack(kBodyBaseballHit.push);
      h->struck();
      h->life -= kBodyBaseballHit.life;
    }
    struck();
    return true;
  }

  bool takeBullet(int type) override {
    // Variant 1 lets bullets through while dying; the others soak them up.
    if (die != 0 && !row_.bodyTakesBulletsDying) return false;
    if (ZombieHead* h = head()) {
      BodyHit hit = forWeapon(kBodyBulletHits, type);
      // hit is a copy, so the variant's own shotgun loss replaces the life loss without changing
      // the shared table; the push stays as listed.
      if (type == kShotgun) hit.life = row_.bodyShotgunLoss;
      h->struck();
      h->life -= hit.life;
      h->pushBack(hit.push);
    }
    struck();
    return true;
  }

  void takeExplosion() override {
    // Leaves shots alone: a head with points left dies in its next step without a headshot and
    // pays its XP.
    if (ZombieHead* h = head()) h->life = 0;
  }

  void touchPlayer(Entity& player) {
    if (biteOnce(*this, bite, player, head(), gs().max_hp * row_.bite))
      sound(cosmeticRng().oneOf("snd_attack", "snd_attack_2", "snd_attack_3"), kSoundPriority);
  }
};

ZombieBody* ZombieHead::body() const { return world().get<ZombieBody>(body_id); }

void ZombieHead::onCreate() {
  frame = 0;
  lifemax = row_.lifemax;
  life = lifemax;
  show_hp = 0;
  dist = 0;
  depth = -(y + row_.holdY) - 2;
  auto* b = world().create<ZombieBody>(row_.body, x + row_.bodyAtX, y + row_.bodyAtY);
  // The body's onCreate has already run by now, so code there must not count on a head.
  b->head_id = handle();
  b->depth = depth + 2;
  body_id = b->handle();
  spd = row_.spd[0];
  push = 0;
  pushx = 0;
  star_get = row_.star_get;
  // Equal bounds draw nothing, so a variant with a fixed count does not advance rng().
  shots = row_.shotsLo == row_.shotsHi ? row_.shotsLo : rng().irange(row_.shotsLo, row_.shotsHi);
  if (row_.scream.firstLo > 0) scheduleScream(row_.scream.firstLo, row_.scream.firstHi);
}

void ZombieHead::onStep() {
  const Entity* player = world().first("player");
  dist = player ? pointDistance(x, y, player->x, player->y) : kNoPlayerDist;

  // show_hp stays 1 afterwards, so a head opens one bar, which remains when the player walks away.
  if (dist <= kLifeBarShowDist && show_hp == 0) {
    show_hp = 1;
    auto* bar = world().create<LifeBar>("health", x, y);
    bar->depth = depth - 2;
    bar->head_id = handle();
    hp_id = bar->handle();
  }
  if (auto* bar = world().get<LifeBar>(hp_id)) {
    // A new bar has life 0 and would start closing at its first step; this copy in the step that
    // makes it prevents that. Its y is left to the bar's own slide.
    bar->lifemax = lifemax;
    bar->life = life;
    bar->depth = depth - 2;
    bar->x = x;
  }
  if (ZombieBody* b = body()) {
    // Placed before the head walks below, so the body takes the position the head had at the start
    // of this step.
    b->x = x + row_.holdX;
    b->y = y + row_.holdY;
    b->depth = depth + 2;
  }

  // A head walks only above life 1, whatever brought it down: at 1.5 it walks, and a pulse taking
  // 0.5 leaves it at 1, standing still.
  if (push == 0 && life > kPostHeadshotLife && die == 0 && !paused()) {
    // No kind is an obstacle: zombies shamble through each other and the
    // props, as a crowd should, and nothing on the street can trap them.
    if (player) {
      potentialStep(*this, player->x, player->y - kAimAbovePlayer, spd);
    } else {
      x -= spd;
    }
  } else {
    knockBackStep(x, paused());
  }

  // Set after the walk, so a new stage's speed counts from the next step and the first step uses
  // spd[0]. Stages past 5 keep the last speed.
  spd = row_.spd[static_cast<std::size_t>(std::clamp(static_cast<int>(gs().stage), 0, 5))];
  feedbackStep();

  // The order matters when one blow empties both life and shots: dieNow sets die and pays no XP,
  // then headshot puts die back to 0 and life to 1. The death after the post-headshot second finds
  // shots above 0 and pays the 10 XP.
  if (life <= 0 && die == 0) dieNow();
  if (shots <= 0) headshot();

  if (die == 1) {
    if (ZombieBody* b = body()) b->die = 1;
    if (shrinkStep(0.24)) remove();
  }
}

void ZombieHead::dieNow() {
  die = 1;
  giveStar(world(), x, y, star_get);
  // A head that has just lost its last headshot point pays its XP when the
  // post-headshot second ends.
  if (shots > 0) giveXp(world(), x, y, 10);
  if (gs().chain_timer > 0) gs().chain += 1;
  sound(cosmeticRng().oneOf("snd_zombie_die", "snd_zombie_die_2"), kSoundPriority);
}

void ZombieHead::headshot() {
  // Refilling shots keeps onStep from calling this again in the next step, and lets bullets still
  // hit the head during its last second.
  shots = kPostHeadshotShots;
  life = kPostHeadshotLife;
  die = 0;
  setTimer(0, seconds(1));
  throwChunks(world(), x, y, row_.chunks);
  showHeadshot(world());
  frame = cosmeticRng().irange(1, 2);
  gs().headshots += 1;
  part<ProgressState>().goal_headshots += 1;
  if (gs().headshot_timer > 0) gs().headshot_chain += 1;
  sound(cosmeticRng().oneOf("snd_headshot", "snd_headshot_2", "snd_headshot_3"), kSoundPriority);
}

void ZombieHead::onTimer(int n) {
  if (n == 0) {
    // Timers run before steps, so dieNow follows in the same frame. If a bullet has already
    // finished the head, die is 1 and it is not paid again.
    life = 0;  // the post-headshot second is over
  } else if (n == 1) {
    // While a scream is already playing this head stays silent, but it still draws its next time.
    if (!world().audio().playing("snd_scream")) sound("snd_scream", row_.scream.priority);
    scheduleScream(row_.scream.lo, row_.scream.hi);
  }
}

bool ZombieHead::takeBaseball() {
  // A dying head still takes a baseball; only the post-headshot one does not.
  if (shots == kPostHeadshotShots) return false;
  if (ZombieBody* b = body()) b->struck();
  struck();
  pushBack(kHeadBaseballPush);
  life -= row_.baseballLife;
  shots -= row_.baseballShots;
  return true;
}

bool ZombieHead::takeBullet(int type) {
  // After a hit empties shots, they stay at 0 or below until the next onStep calls headshot;
  // further bullets in that gap are not taken.
  if (die != 0 || shots <= 0) return false;
  if (ZombieBody* b = body()) b->struck();
  struck();
  const HeadHit& h = forWeapon(row_.bullet, type);
  life -= h.life;
  shots -= h.shotsLo == h.shotsHi ? h.shotsLo : rng().irange(h.shotsLo, h.shotsHi);
  pushBack(h.push);
  return true;
}

}  // namespace

void pushedByPulse(Entity& head) {
  if (auto* h = dynamic_cast<ZombieHead*>(&head)) h->pulsed();
}

void pushHead(Entity* head, double by) {
  // The cast gives null both for a null pointer and for an entity that is no head, so either is
  // ignored.
  if (auto* h = dynamic_cast<ZombieHead*>(head)) h->pushBack(by);
}

double headLife(const Entity& head) {
  const auto* h = dynamic_cast<const ZombieHead*>(&head);
  return h ? h->life : 0;
}

bool biteOnce(Kind& part, int& bite, Entity& player, Entity* head, double hpLost) {
  // A paused game never hurts the player: the bite waits.
  if (bite != 0 || part.paused()) return false;
  bite = 1;
  pushHead(head, kBitePush);
  // A part that bites must keep timer 0 free for this and clear its bite there, as ZombieBody
  // does, or it bites only once.
  part.setTimer(0, kBiteRestFrames);
  part.gs().hp -= hpLost;
  writeField(player, "hit", 1.0);
  writeField(player, "grow", 1.0);
  return true;
}

KindDef zombieHead(std::string_view name) {
  // Each part keeps a reference to its row, so std::cref hands on the table's own entry instead of
  // a copy.
  return kindDef<ZombieHead>(std::cref(rowNamed(kVariants, &VariantRow::head, name)));
}
KindDef zombieBody(std::string_view name) {
  return kindDef<ZombieBody>(std::cref(rowNamed(kVariants, &VariantRow::body, name)));
}
KindDef lifeBar() { return kindDef<LifeBar>(); }

}  // namespace mv
