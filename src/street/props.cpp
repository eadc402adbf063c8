// The street's props and their director. EnviroCtrl sends cans, manholes,
// papers, bottles, bins, mailboxes (and survivors) on seven timers of their
// own and keeps the gore in check. Props ride left with the street; cans fly
// off when hit, bottles shatter for a star, mailboxes and bins take a few
// hits, pay XP and may drop a pickup. None of them touches the player.
#include <array>

#include "game/takes_hits.hpp"
#include "game/weapon_numbers.hpp"
#include "player/state.hpp"
#include "progress/rewards.hpp"
#include "progress/state.hpp"
#include "street/depths.hpp"
#include "street/drops.hpp"
#include "street/kinds.hpp"

namespace mv {

namespace {

// Scenery and cans leave just off the left edge; the breakables ride on a
// little further, so a knock-back cannot pull one back into view after it
// has gone. Neither pays anything for leaving.
constexpr double kSceneryGoneX = -40;
constexpr double kBreakableGoneX = -100;

// Rides left with the street unless the game is paused; true once at or
// past `goneX` (the prop should then go).
bool rideWithStreet(Kind& k, double goneX) {
  if (!k.paused()) k.x -= k.gs().bg_spd;
  return k.x <= goneX;
}

// --- the director ------------------------------------------------------------

struct Span {
  int lo, hi;
};
// A dice value up to `upTo` sends `count` props; the last step catches all.
struct GroupStep {
  int upTo, count;
};

// One prop timer: the director's fields for its delay and its dice (by
// name), their ranges, how the dice turn into a group, where each prop of a
// group stands. Rows are written with designated initializers, so each
// range says what it is.
struct PropTimer {
  int timer;
  const char* kind;
  const char* delayField;
  Span delaySeconds;
  const char* diceField;
  int diceHi;
  std::array<GroupStep, 3> groups;
  std::array<Span, 3> xs;
  Span ys;
  std::array<Span, 3> xsOfThree = {};  // a group of three stands apart, when set
  bool onlyOffStreet1 = false;         // manholes: the street 1 picture has none
};

// A new prop timer is one row here: the director's fields, timer and rolls
// come from it.
constexpr PropTimer kPropTimers[] = {
    {.timer = 0,
     .kind = "cans",
     .delayField = "cantimer",
     .delaySeconds = {18, 24},
     .diceField = "cans",
     .diceHi = 10,
     .groups = {{{2, 3}, {8, 2}, {10, 1}}},
     .xs = {{{980, 1100}, {1170, 1200}, {1250, 1300}}},
     .ys = {40, 172}},
    {.timer = 1,
     .kind = "manhole",
     .delayField = "holetimer",
     .delaySeconds = {28, 38},
     .diceField = "holes",
     .diceHi = 10,
     .groups = {{{2, 2}, {10, 1}, {10, 1}}},
     .xs = {{{980, 1100}, {1170, 1200}, {}}},
     .ys = {160, 600},
     .onlyOffStreet1 = true},
    {.timer = 2,
     .kind = "paper",
     .delayField = "papertimer",
     .delaySeconds = {10, 15},
     .diceField = "papers",
     .diceHi = 10,
     .groups = {{{2, 3}, {8, 2}, {10, 1}}},
     .xs = {{{980, 1100}, {1170, 1200}, {1250, 1300}}},
     .ys = {180, 600}},
    {.timer = 3,
     .kind = "bottle",
     .delayField = "bottletimer",
     .delaySeconds = {30, 60},
     .diceField = "bottles",
     .diceHi = 10,
     .groups = {{{1, 3}, {8, 2}, {10, 1}}},
     .xs = {{{980, 1100}, {1170, 1200}, {}}},
     .ys = {140, 580},
     .xsOfThree = {{{1000, 1100}, {980, 1200}, {1400, 1430}}}},
    {.timer = 4,
     .kind = "bin",
     .delayField = "bintimer",
     .delaySeconds = {50, 80},
     .diceField = "bins",
     .diceHi = 10,
     .groups = {{{2, 2}, {10, 1}, {10, 1}}},
     .xs = {{{980, 1100}, {1190, 1270}, {}}},
     .ys = {155, 570}},
    {.timer = 5,
     .kind = "mailbox",
     .delayField = "boxtimer",
     .delaySeconds = {60, 80},
     .diceField = "boxes",
     .diceHi = 13,
     .groups = {{{1, 2}, {13, 1}, {13, 1}}},
     .xs = {{{980, 1100}, {1190, 1270}, {}}},
     .ys = {127, 540}},
};
constexpr std::size_t kProps = std::size(kPropTimers);

class EnviroCtrl final : public Kind {
 public:
  // Each prop timer's delay and dice, in the row order of kPropTimers.
  std::array<int, kProps> delay{}, dice{};
  int surv_timer = 0, surv_num = 0;

  static void describe(FieldsOf<EnviroCtrl, Entity>& f) {
    for (std::size_t i = 0; i < kProps; ++i) {
      f.integerAt(kPropTimers[i].delayField, &EnviroCtrl::delay, i);
      f.integerAt(kPropTimers[i].diceField, &EnviroCtrl::dice, i);
    }
    f.integer(MV_MEMBER(EnviroCtrl, surv_timer)).integer(MV_MEMBER(EnviroCtrl, surv_num));
  }

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

 private:
  void drawTimer(std::size_t i);
  void sendGroup(const PropTimer& t, int dice);
  void sendSurvivor();
};

// Survivors: timer 6. The first wait is longer than the later ones.
constexpr int kSurvivorTimer = 6;
constexpr Span kSurvivorFirstWait{90, 110}, kSurvivorWait{90, 100}, kSurvivors{7, 10};
constexpr Span kSurvivorX{980, 1100}, kSurvivorY{142, 562};
constexpr int kSurvivorStage = 3;
// Pools and brains: from this many of a kind on, all of that kind fade out.
constexpr int kGoreCap = 12;

// Each prop timer, and the survivors', runs a timer of its own.
constexpr bool propTimersApart() {
  for (std::size_t i = 0; i < kProps; ++i) {
    if (kPropTimers[i].timer == kSurvivorTimer || kPropTimers[i].timer < 0 || kPropTimers[i].timer >= kTimers)
      return false;
    for (std::size_t j = i + 1; j < kProps; ++j)
      if (kPropTimers[i].timer == kPropTimers[j].timer) return false;
  }
  return true;
}
static_assert(propTimersApart());

int groupSize(const PropTimer& t, int dice) {
  for (const GroupStep& g : t.groups)
    if (dice <= g.upTo) return g.count;
  return t.groups.back().count;
}

void EnviroCtrl::onCreate() {
  for (std::size_t i = 0; i < kProps; ++i) drawTimer(i);
  surv_timer = seconds(rng().irange(kSurvivorFirstWait.lo, kSurvivorFirstWait.hi));
  surv_num = rng().irange(kSurvivors.lo, kSurvivors.hi);
  setTimer(kSurvivorTimer, surv_timer);
}

void EnviroCtrl::drawTimer(std::size_t i) {
  const PropTimer& t = kPropTimers[i];
  delay[i] = seconds(rng().irange(t.delaySeconds.lo, t.delaySeconds.hi));
  dice[i] = rng().irange(0, t.diceHi);
  setTimer(t.timer, delay[i]);
}

void EnviroCtrl::onTimer(int n) {
  if (n == kSurvivorTimer) {
    sendSurvivor();
    surv_timer = seconds(rng().irange(kSurvivorWait.lo, kSurvivorWait.hi));
    setTimer(kSurvivorTimer, surv_timer);
    return;
  }
  for (std::size_t i = 0; i < kProps; ++i) {
    const PropTimer& t = kPropTimers[i];
    if (t.timer != n) continue;
    if (!t.onlyOffStreet1 || gs().street != 1) sendGroup(t, dice[i]);
    drawTimer(i);
  }
}

void EnviroCtrl::sendGroup(const PropTimer& t, int dice) {
  const int count = groupSize(t, dice);
  const std::array<Span, 3>& xs = count == 3 && t.xsOfThree[0].hi > 0 ? t.xsOfThree : t.xs;
  for (int i = 0; i < count; ++i) {
    const Span& sx = xs[static_cast<std::size_t>(i)];
    const double px = rng().irange(sx.lo, sx.hi);
    const double py = rng().irange(t.ys.lo, t.ys.hi);
    world().create(t.kind, px, py);
  }
}

// No survivor before stage 3, and none while the revolver is current (always
// so during a rescue).
void EnviroCtrl::sendSurvivor() {
  if (gs().stage < kSurvivorStage || part<PlayerState>().num == kRevolver || surv_num <= 0) return;
  --surv_num;
  const double px = rng().irange(kSurvivorX.lo, kSurvivorX.hi);
  const double py = rng().irange(kSurvivorY.lo, kSurvivorY.hi);
  world().create("survive", px, py);
}

// The gore cap counts pools and brains that already fade, so a burst of
// headshots clears the street rather than keeping exactly twelve.
void EnviroCtrl::onStep() {
  for (const char* kind : {"pool", "brains"})
    if (world().count(kind) >= kGoreCap) world().setField(kind, "fade", 3.0);
}

// --- scenery -----------------------------------------------------------------

class Paper final : public Kind {
 public:
  void onCreate() override {
    frame = cosmeticRng().irange(0, 2);
    xscale = yscale = rng().real(0.7, 1.1);
    depth = kPaperDepth;
  }
  void onStep() override {
    if (rideWithStreet(*this, kSceneryGoneX)) remove();
  }
};

class Manhole final : public Kind {
 public:
  void onCreate() override { depth = kManholeDepth; }
  void onStep() override {
    depth = kManholeDepth;
    // The street 1 picture has no manholes: one made there goes at once.
    if (gs().street == 1 || rideWithStreet(*this, kSceneryGoneX)) remove();
  }
};

// --- cans --------------------------------------------------------------------

class Cans final : public ShotTaker {
 public:
  int hit = 0, spin = 0, dir = 0;
  double size_die = 0.01;

  static void describe(FieldsOf<Cans, Entity>& f) {
    f.integer(MV_MEMBER(Cans, hit)).integer(MV_MEMBER(Cans, spin)).integer(MV_MEMBER(Cans, dir));
    f.num(MV_MEMBER(Cans, size_die));
  }
  static void contacts(ContactsOf<Cans>& c) { takeProjectiles(c); }

  void onCreate() override {
    frame = cosmeticRng().irange(0, 2);
    spin = cosmeticRng().oneOf(-12, -10, -8, 8, 10, 12);
    speed = 0;
    depth = kCansDepth;
  }

  // A can in flight moves by its own speed, paused or not (the engine's
  // motion), spinning and shrinking away.
  void onStep() override {
    if (hit == 0 && !paused()) x -= gs().bg_spd;
    if (x <= kSceneryGoneX) {
      remove();
      return;
    }
    if (hit == 1) {
      angle += spin;
      if (shrinkAway(*this, 0.1, size_die)) remove();
    }
  }

 private:
  void flyOff(double dir, double spd) {
    hit = 1;
    direction = dir;
    speed = spd;
  }
  // Knocked away once. A baseball is used up; a bullet is spent (it harms
  // nothing more) but flies on, and still breaks bottles.
  bool takeBaseball() override { return hit == 0; }
  bool takeBullet(int /*type*/) override { return hit == 0; }
  void tookBaseball(const Entity& ball) override { flyOff(ball.direction, ball.speed + 1); }
  void tookBullet(const Entity& bullet) override { flyOff(bullet.direction, bullet.speed + 1); }
  bool stopsBullets() const override { return false; }
  void takeExplosion() override {
    if (hit != 0) return;
    flyOff(cosmeticRng().real(0, 360), cosmeticRng().irange(10, 20));
  }
};

// --- mailboxes and bins ------------------------------------------------------

struct BreakableRow {
  const char* kind;
  int frames;    // the picture shows one of these, equal chance
  double swell;  // swell target of every hit
};
constexpr BreakableRow kBreakables[] = {
    {"mailbox", 2, 1.3},
    {"bin", 1, 1.2},
};
// Damage of a bullet by its type (weapon number; the launcher and the RPG
// fire none); the shotgun takes all of the life at once. Every hit pushes
// 30 pixels.
struct BreakableHit {
  double damage = 0;
  bool all = false;
};
constexpr ByWeapon<BreakableHit> kBreakableBulletHits = byWeapon<BreakableHit>({
    {kRevolver, {.damage = 20}},
    {kShotgun, {.damage = 0, .all = true}},
    {kM4, {.damage = 20}},
    {kM60, {.damage = 20}},
    {kP90, {.damage = 22}},
});
constexpr double kBaseballDamage = 20;
constexpr double kBreakablePush = 30;
constexpr double kBreakableLife = 60;
constexpr int kBreakableXp = 5;

class Breakable final : public TakesHits {
 public:
  explicit Breakable(const BreakableRow& row) : TakesHits(kBreakableLife, row.swell), row_(row) {}

  int get_item = 0;
  int type = 0;

  static void describe(FieldsOf<Breakable, Entity>& f) {
    describeHitFlash(f);
    describeSwell(f).num(MV_MEMBER(Breakable, size_die));
    describeLife(f);
    describeKnockBack(f).integer(MV_MEMBER(Breakable, die));
    f.integer(MV_MEMBER(Breakable, get_item)).integer(MV_MEMBER(Breakable, type));
  }
  static void contacts(ContactsOf<Breakable>& c) { takeProjectiles(c); }

  void onCreate() override {
    frame = cosmeticRng().irange(0, row_.frames - 1);
    get_item = rng().irange(0, 1);
    type = rollDropType(rng());
    depth = -y;
  }

  void onStep() override {
    if (push == 0 && !paused()) x -= gs().bg_spd;
    knockBackStep(x, paused());
    if (x <= kBreakableGoneX) {  // let pass unbroken: gone, paying nothing
      remove();
      return;
    }
    if (life <= 0 && die == 0) broken();
    if (die == 1 && shrinkAway(*this, 0.2, size_die)) {
      remove();
      return;
    }
    depth = -y;
    feedbackStep(0.22, 0.12);
  }

 private:
  void broken() {
    die = 1;
    giveXp(world(), x, y, kBreakableXp);
    if (get_item == 0) createDrop(world(), x, y, type);
    part<ProgressState>().goal_mailbox += 1;  // bins count toward the mailbox goal too
  }

  bool takeBaseball() override {
    if (die != 0) return false;  // a dying one lets baseballs by
    pushBack(kBreakablePush);
    struck();
    life -= kBaseballDamage;
    return true;
  }
  // Bullets are used up even by a dying one.
  bool takeBullet(int t) override {
    const BreakableHit& h = forWeapon(kBreakableBulletHits, t);
    pushBack(kBreakablePush);
    struck();
    size = row_.swell;
    life -= h.all ? lifemax : h.damage;
    return true;
  }

  const BreakableRow& row_;
};

// --- bottles -----------------------------------------------------------------

constexpr int kShards = 12;
constexpr int kBottleStar = 5;
constexpr int kGlassPriority = 13;

class Bottle final : public Kind {
 public:
  int blow = 1;

  static void describe(FieldsOf<Bottle, Entity>& f) { f.integer(MV_MEMBER(Bottle, blow)); }
  // Any bullet or baseball, spent or not: the projectile flies on.
  static void contacts(ContactsOf<Bottle>& c) {
    c.on("baseball", &Bottle::touchProjectile).on("bullet", &Bottle::touchProjectile);
    c.on("explosion", &Bottle::touchExplosion).on("explosion_2", &Bottle::touchExplosion);
  }

  void onCreate() override { depth = -(y - 12); }
  void onStep() override {
    if (rideWithStreet(*this, kBreakableGoneX)) {
      remove();
      return;
    }
    depth = -(y - 12);
  }

 private:
  void touchProjectile(Entity&) {
    if (!shatter()) return;
    part<ProgressState>().goal_bottle += 1;
    if (Entity* msg = world().first("bottle_msg")) {
      writeField(*msg, "bottle", numberField(*msg, "bottle") + 1);
      writeField(*msg, "grow", 1.0);
      writeField(*msg, "size", 1.3);
    }
  }
  // An explosion pays the star but counts toward no goal.
  void touchExplosion(Entity&) { shatter(); }

  // Breaks once: false when it already has.
  bool shatter() {
    if (blow != 1) return false;
    blow = 0;
    sound("snd_glass", kGlassPriority);
    for (int i = 0; i < kShards; ++i) world().create("bottle_shard", x, y);
    giveStar(world(), x, y, kBottleStar);
    remove();
    return true;
  }
};

class BottleShard final : public Kind {
 public:
  int spin = 0, fade = 1;
  double fade_out = 0.01;

  static void describe(FieldsOf<BottleShard, Entity>& f) {
    f.integer(MV_MEMBER(BottleShard, spin)).integer(MV_MEMBER(BottleShard, fade));
    f.num(MV_MEMBER(BottleShard, fade_out));
  }

  void onCreate() override {
    direction = cosmeticRng().real(0, 360);
    angle = direction;
    speed = cosmeticRng().irange(19, 21);
    spin = cosmeticRng().irange(-4, 4);
    depth = kShardDepth;
  }
  // Flies by its own speed, paused or not.
  void onStep() override {
    angle += spin;
    if (easeTo(alpha, fade_out, 0.1)) remove();
  }
};

}  // namespace

KindDef enviroCtrl() { return kindDef<EnviroCtrl>(); }
KindDef paper() { return kindDef<Paper>(); }
KindDef manhole() { return kindDef<Manhole>(); }
KindDef cans() { return kindDef<Cans>(); }
KindDef breakable(std::string_view name) {
  return kindDef<Breakable>(std::cref(rowNamed(kBreakables, &BreakableRow::kind, name)));
}
KindDef bottle() { return kindDef<Bottle>(); }
KindDef bottleShard() { return kindDef<BottleShard>(); }

}  // namespace mv
