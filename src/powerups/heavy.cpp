// The Mavrok mode's pieces: the M60 and RPG pickups that start it, the
// extra-zombie spawner RageCtrl that runs while it lasts and the title
// banners that announce it. The form change itself, its 18 s and its music
// are the player forms'; the pulsing overlay is the street overlay's design
// with the Mavrok colours (mavrok_fade, defined in kinds.cpp).
#include <array>

#include "game/helpers.hpp"
#include "player/form.hpp"
#include "powerups/kinds.hpp"
#include "powerups/street_pickup.hpp"
#include "street/drops.hpp"
#include "zombies/waves.hpp"

namespace mv {

namespace {

// --- M60_pickup, RPG_pickup -------------------------------------------------

struct HeavyPickupRow {
  const char* kind;
  void (PlayerMain::*take)(Entity& pickup);  // the form change it starts
};
constexpr HeavyPickupRow kHeavyPickups[] = {
    {"M60_pickup", &PlayerMain::touchM60Pickup},
    {"RPG_pickup", &PlayerMain::touchRPGPickup},
};

class HeavyPickup final : public StreetPickup {
 public:
  explicit HeavyPickup(const HeavyPickupRow& row) : StreetPickup(1.3, "mavrok_tip"), row_(row) {}

  int spin_1 = 0, spin_2 = 0, spin = 0;
  int make = 1;  // can still start the Mavrok mode; the form clears it

  static void describe(FieldsOf<HeavyPickup, Entity>& f) {
    describeRider(f).integer(MV_MEMBER(HeavyPickup, spin_1)).integer(MV_MEMBER(HeavyPickup, spin_2));
    f.integer(MV_MEMBER(HeavyPickup, spin)).integer(MV_MEMBER(HeavyPickup, make));
    describeTip(f);
  }
  static void contacts(ContactsOf<HeavyPickup>& c) { c.on("player_main", &HeavyPickup::touchPlayer); }

  void onCreate() override {
    hideFor(5, 10);
    setTimer(1, delay + 6);
    // The spin turns its outline: play draws.
    spin_1 = rng().oneOf(-3, -2);
    spin_2 = rng().oneOf(2, 3);
    spin = rng().irange(spin_1, spin_2);
    depth = -y;
  }

  void onTimer(int n) override {
    if (n == 1) {
      markIfShown();
      return;
    }
    if (n != 0) return;
    World& w = world();
    if (w.count(row_.kind) > 1 || w.count("survive_tick") > 0) {
      remove();
      return;
    }
    // Before the run has started it stays hidden (and so shows no marker).
    if (gs().lvl_start != 0) return;
    const Unlocked u = unlockedAs(gs(), row_.kind);
    if (u.show) {
      grow = 1;
      return;
    }
    if (u.instead) w.create(u.instead, x, y);
    remove();
  }

  void onStep() override {
    ride();
    depth = -y;
    pulse(0.29, 0.16, 1.15);
    angle += spin;
    tipFollows(*this);
    // The M60 banner clears the street of heavy weapons; the RPG's does not.
    if (world().count("mavrok_title") > 0) die = 1;
    if (die == 1) {
      tipAway(world());
      if (dieShrinkStep(xscale, 0.33, size_die)) {
        remove();
        return;
      }
    }
    goneLeft();
  }

 private:
  void touchPlayer(Entity& player) {
    auto* form = dynamic_cast<PlayerMain*>(&player);
    if (!form || make != 1 || !takeableBy(player)) return;
    die = 1;
    tipAway(world());
    (form->*row_.take)(*this);
  }

  const HeavyPickupRow& row_;
};

// --- RageCtrl -------------------------------------------------------------------

constexpr int kRageLimit = 10;
constexpr Window kRageY1{124, 488};  // the lone zombie_head of timer 1
constexpr Window kRageY2{136, 490};  // the zombie_head_2 groups of timer 0
constexpr Window kRageFirstX{980, 1100};

// Timer 0's groups of zombie_head_2 by the die `more` (0..20): where each
// member comes in.
struct RageGroup {
  int lo, hi;
  int count;
  std::array<Window, 3> x;
};
constexpr RageGroup kRageGroups[] = {
    {0, 17, 2, {kRageFirstX, Window{1180, 1250}, Window{}}},
    {18, 18, 3, {kRageFirstX, Window{1200, 1300}, Window{1350, 1400}}},
    {19, 20, 1, {kRageFirstX, Window{}, Window{}}},
};
constexpr int kRageDieTop = 20;

class RageCtrl final : public Kind {
 public:
  int timer = 0, more = 0, timer2 = 0, limit = kRageLimit;

  static void describe(FieldsOf<RageCtrl, Entity>& f) {
    f.integer(MV_MEMBER(RageCtrl, timer)).integer(MV_MEMBER(RageCtrl, more));
    f.integer(MV_MEMBER(RageCtrl, timer2)).integer(MV_MEMBER(RageCtrl, limit));
  }

  void onCreate() override {
    timer = seconds(rng().irange(2, 6));
    more = rng().irange(0, kRageDieTop);
    timer2 = seconds(rng().oneOf(6, 7));
    setTimer(0, timer);
    setTimer(1, timer2);
  }

  // The timers run on through a pause; only the zombies wait for play.
  void onTimer(int n) override {
    if (n == 0) {
      if (room())
        for (const RageGroup& g : kRageGroups)
          if (more >= g.lo && more <= g.hi)
            for (int i = 0; i < g.count; ++i) send("zombie_head_2", g.x[static_cast<std::size_t>(i)], kRageY2);
      more = rng().irange(0, kRageDieTop);
      timer = seconds(rng().irange(3, 6));
      setTimer(0, timer);
    } else if (n == 1) {
      if (room()) send("zombie_head", kRageFirstX, kRageY1);
      timer2 = seconds(rng().oneOf(6, 7));
      setTimer(1, timer2);
    }
  }

 private:
  bool room() const { return !paused() && world().count("zombie") < limit; }
  void send(const char* kind, Window wx, Window wy) {
    const int px = rng().irange(wx.lo, wx.hi);
    const int py = rng().irange(wy.lo, wy.hi);
    world().create(kind, px, py);
  }
};

// --- mavrok_title, mavrok_title_2 ---------------------------------------------

struct TitleRow {
  const char* kind;
  int frame;
};
constexpr TitleRow kTitles[] = {{"mavrok_title", 0}, {"mavrok_title_2", 1}};
constexpr double kTitleShake = 5;

class MavrokTitle final : public Kind, public Slide {
 public:
  explicit MavrokTitle(const TitleRow& row) : Slide(0, 1400, 0), row_(row) {}
  int delay = 0;

  static void describe(FieldsOf<MavrokTitle, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere)).integer(MV_MEMBER(Slide, move)).integer(MV_MEMBER(MavrokTitle, delay));
    f.num(MV_MEMBER(Slide, endhere));
  }

  // It places itself, whatever its creator asked.
  void onCreate() override {
    frame = row_.frame;
    gohere = world().screenW() / 2;
    x = -1400;
    y = world().screenH() / 2 - 100;
    delay = rng().irange(9, 12);
    setTimer(0, delay);
    depth = gs().hud_depth;
  }

  void onTimer(int n) override {
    if (n == 0) move = 1;
    else if (n == 1) move = 3;
  }

  void onStep() override {
    depth = gs().hud_depth;
    switch (slideStep(x, 0.1, 0.1)) {
      case SlideEvent::Arrived:
        // The frenzy's title lands with a jolt (looks only: the shake).
        shakeCamera(world(), kTitleShake);
        setTimer(1, seconds(6));
        break;
      case SlideEvent::Left: remove(); break;
      case SlideEvent::None: break;
    }
  }

 private:
  const TitleRow& row_;
};

}  // namespace

KindDef heavyPickup(std::string_view name) {
  return kindDef<HeavyPickup>(std::cref(rowNamed(kHeavyPickups, &HeavyPickupRow::kind, name)));
}
KindDef rageCtrl() { return kindDef<RageCtrl>(); }
KindDef mavrokTitle(std::string_view name) {
  return kindDef<MavrokTitle>(std::cref(rowNamed(kTitles, &TitleRow::kind, name)));
}

}  // namespace mv
