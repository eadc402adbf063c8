// The health pack, dropped by broken mailboxes and bins and by destroyed
// mines. It shows only to a hurt player: 5 or 6 frames after the drop, with
// health above 70 % it vanishes unseen. A shown pack pulses on the street,
// rides left with it under its tip marker, and heals any player form that
// touches it by 30 % of the maximum, then flies up toward the health bar.
//
// Decided here: a pack is collected only once it shows (a hidden pack at
// scale 0 still has a point of outline a player could touch); the heal is
// cut to `max_hp` at once, so `hp` never exceeds it, not even for a frame;
// a pack collected before its marker came makes none; a dying player form
// collects nothing; a pack collected with no health bar on the screen flies
// toward where the bar rests in a run.
#include <algorithm>

#include "game/feedback.hpp"
#include "game/hud_spots.hpp"
#include "game/kind.hpp"
#include "player/form.hpp"
#include "powerups/kinds.hpp"
#include "powerups/tip.hpp"

namespace mv {

namespace {

constexpr double kShowUpTo = 0.7;  // shows when hp <= this share of max_hp
constexpr double kHeal = 0.3;      // of max_hp
constexpr double kPulseTop = 1;
constexpr double kFlyAbove = 200;  // flies toward this far above the health bar
constexpr double kLeftAt = -60;    // an uncollected pack leaves the street here
constexpr int kSoundPriority = 12;

class HealthPack final : public Kind, public Swell, public CarriesTip {
 public:
  int delay = 0;
  double size_die = 0.01;
  int die = 0;
  int hit = 1;  // collectable; 0 once collected

  HealthPack() : Swell(kPulseTop, 0.65), CarriesTip("health_tip") {}

  static void describe(FieldsOf<HealthPack, Entity>& f) {
    describeSwell(f).integer(MV_MEMBER(HealthPack, delay)).num(MV_MEMBER(HealthPack, size_die));
    f.integer(MV_MEMBER(HealthPack, die)).integer(MV_MEMBER(HealthPack, hit));
    describeTip(f);
  }
  static void contacts(ContactsOf<HealthPack>& c) { c.on("player", &HealthPack::touchPlayer); }

  void onCreate() override {
    delay = rng().irange(5, 6);
    setTimer(0, delay);
    size_origin = rng().real(0.65, 0.7);
    xscale = yscale = 0;
    setTimer(1, seconds(0.5));
  }

  void onTimer(int n) override {
    if (n == 0) {
      // Decided once: health lost or gained later changes nothing.
      if (fle(gs().hp, kShowUpTo * gs().max_hp)) grow = 1;
      else remove();
    } else if (n == 1 && die == 0) {
      showTip(*this);
    }
  }

  void onStep() override {
    yscale = xscale;
    // Pulses between 1 and size_origin for as long as it lies on the street.
    if (die == 0) cycleStep(xscale, grow, size, size_origin, kPulseTop, 0.35, 0.15);
    depth = -y;
    tipFollows(*this);
    if (die == 1) {
      tipAway(world());
      const Vec2 bar = hudSpot(world(), "health_HUD", {kHealthHudX, kHealthHudY});
      x = easeValue(x, bar.x, 0.1);
      y = easeValue(y, bar.y - kFlyAbove, 0.1);
      if (dieShrinkStep(xscale, 0.07, size_die)) {
        remove();
        return;
      }
    }
    // With the street, paused or not, flying or not.
    x -= gs().bg_spd;
    if (die == 0 && x <= kLeftAt) {
      tipRemove(world());
      remove();
    }
  }

 private:
  bool shown() const { return grow != 0; }

  void touchPlayer(Entity& player) {
    if (hit != 1 || !shown()) return;
    if (const auto* form = dynamic_cast<const PlayerForm*>(&player); form && form->dying()) return;
    GameRecord& g = gs();
    hit = 0;
    g.hp = std::min(g.hp + kHeal * g.max_hp, g.max_hp);
    die = 1;
    if (Entity* bar = world().first("health_HUD")) {
      writeField(*bar, "grow", 1.0);
      writeField(*bar, "size", cosmeticRng().real(1.2, 1.5));  // the bar's swell is looks only
    }
    g.pickup += 1;
    sound("snd_health", kSoundPriority);
    tipAway(world());
  }
};

}  // namespace

KindDef healthPack() { return kindDef<HealthPack>(); }

}  // namespace mv
