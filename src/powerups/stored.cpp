// The two stored power-ups, the airstrike and the pulse: their pickups, the
// button that shows the stock and spends it, the strike controller and its
// missiles, the shock wave, and the panel that explains the first pulse.
// The two share one design (a row each) and one place on screen: while one
// power-up's button is up, pickups of the other vanish.
#include <algorithm>

#include "game/counting.hpp"
#include "game/helpers.hpp"
#include "player/form.hpp"
#include "powerups/kinds.hpp"
#include "powerups/street_pickup.hpp"
#include "run/pause.hpp"
#include "street/drops.hpp"
#include "zombies/zombie.hpp"

namespace mv {

namespace {

constexpr double kButtonX = 470, kButtonY = 56;
constexpr int kGetPriority = 12;

// --- the rows ---------------------------------------------------------------------

// What spending one from the stock does; false when the tap must do nothing.
using UseFn = bool (*)(Entity& button);

struct StoredRow {
  const char* pickup;
  const char* tip;
  const char* button;
  const char* otherButton;
  double SessionState::*stock;
  bool locked;    // the airstrike: shows only unlocked, and only in a running run
  bool explains;  // the pulse: the first one ever pauses the run to explain itself
  double rise;    // the button's `canclick` gained per frame
  UseFn use;
};

bool launchStrike(Entity& button);
bool releaseWave(Entity& button);

constexpr StoredRow kStored[] = {
    {"airstrike", "airstrike_tip", "airstrike_HUD", "pulse_HUD", &SessionState::lvl_missile, true, false, 0.1,
     launchStrike},
    {"pulse", "pulse_tip", "pulse_HUD", "airstrike_HUD", &SessionState::lvl_pulse, false, true, 0.05, releaseWave},
};

// --- airstrike, pulse (the pickups) -----------------------------------------------

class StoredPickup final : public StreetPickup {
 public:
  explicit StoredPickup(const StoredRow& row) : StreetPickup(1.3, row.tip), row_(row) {}
  int fly = 0;  // 1: flies to the button that was already up when it was taken

  static void describe(FieldsOf<StoredPickup, Entity>& f) {
    describeRider(f).integer(MV_MEMBER(StoredPickup, fly));
    describeTip(f);
  }
  static void contacts(ContactsOf<StoredPickup>& c) { c.on("player", &StoredPickup::touchPlayer); }

  void onCreate() override {
    hideFor(5, 10);
    setTimer(1, delay + 5);
    depth = -y;
  }

  void onTimer(int n) override {
    if (n == 1) {
      markIfShown();
      return;
    }
    if (n != 0) return;
    if (!row_.locked) {
      grow = 1;
      return;
    }
    if (gs().lvl_start != 0 || world().count("survive_tick") > 0) {
      remove();
      return;
    }
    const Unlocked u = unlockedAs(gs(), row_.pickup);
    if (u.show) {
      grow = 1;
      return;
    }
    if (u.instead) world().create(u.instead, x, y);
    remove();
  }

  void onStep() override {
    if (world().count(row_.otherButton) > 0) {
      remove();
      return;
    }
    pulse(0.27, 0.16, 1.15);
    ride();
    tipFollows(*this);
    if (die == 1 && collected()) return;
    depth = -y;
    goneLeft();
  }

 private:
  // One frame of its exit; true once it is gone.
  bool collected() {
    tipAway(world());
    const Entity* button = world().first(row_.button);
    // A button already shrinking away when this was taken may go before it
    // arrives: then it shrinks away where it is.
    if (fly == 1 && button) {
      x = easeValue(x, button->x + 100, 0.11);
      y = easeValue(y, button->y - 200, 0.11);
      if (dieShrinkStep(xscale, 0.07, size_die)) remove();
    } else if (dieShrinkStep(xscale, 0.3, size_die)) {
      remove();
    }
    yscale = xscale;
    return !alive();
  }

  void touchPlayer(Entity& player) {
    if (!takeableBy(player)) return;
    World& w = world();
    // Two buttons never share their place, not even for a frame.
    if (w.count(row_.otherButton) > 0) {
      remove();
      return;
    }
    GameRecord& g = gs();
    die = 1;
    tipAway(w);
    g.*row_.stock += 1;
    sound("snd_getmissile", kGetPriority);
    if (Entity* b = w.first(row_.button)) {
      fly = 1;
      writeField(*b, "grow", 1.0);
      writeField(*b, "size", 1.7);
      b->xscale = 0.9;
    } else {
      w.create(row_.button, kButtonX, kButtonY);
    }
    if (row_.explains && g.pulse_new == 0) {
      g.pulse_new = 1;
      g.paused = 1;
      w.create("dark", 0, 0);
      w.create("pulse_msg", -1400, w.screenH() / 2);
    }
  }

  const StoredRow& row_;
};

// --- airstrike_HUD, pulse_HUD ---------------------------------------------------

class StockButton final : public Kind, public Swell {
 public:
  explicit StockButton(const StoredRow& row) : Swell(1.3, 1), row_(row) {}
  double size_die = 0.01;
  int die = 0, delay = 0, start = 0;
  double canclick = 0;

  static void describe(FieldsOf<StockButton, Entity>& f) {
    describeSwell(f).num(MV_MEMBER(StockButton, size_die)).integer(MV_MEMBER(StockButton, die));
    f.integer(MV_MEMBER(StockButton, delay)).integer(MV_MEMBER(StockButton, start));
    f.num(MV_MEMBER(StockButton, canclick));
  }

  void onCreate() override {
    xscale = yscale = 0;
    delay = rng().irange(5, 10);
    setTimer(0, delay);
    depth = gs().hud_depth;
  }

  void onTimer(int n) override {
    if (n != 0) return;
    grow = 1;
    canclick = 1;
  }

  void onStep() override {
    depth = gs().hud_depth;
    yscale = xscale;
    // Pops in, then pulses between 1 and 1.15; the count shows from the
    // first settle on.
    if (die == 0 && swellStep(xscale, 0.33, 0.2)) {
      grow = 1;
      size = 1.15;
      start = 1;
    }
    // Ten rises of 0.1 (twenty of 0.05) add up to 1 only within the
    // tolerance: they land on 1 exactly.
    if (!ready()) canclick = fge(canclick + row_.rise, 1) ? 1 : canclick + row_.rise;
    if (die == 1 && dieShrinkStep(xscale, 0.3, size_die)) {
      remove();
      return;
    }
    if (stock() < 1) die = 1;
  }

  // Taps wait for play: nothing is spent while the game is paused.
  void onTouchReleased() override {
    if (!ready() || stock() <= 0 || paused()) return;
    if (!row_.use(*this)) return;
    canclick = 0;
    gs().*row_.stock -= 1;
    grow = 1;
    size = 1.4;
    xscale = 0.9;
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    // The text does not shrink with the button: it goes with the last one.
    if (start != 1 || die == 1) return;
    outlinedText(c, "hud_big", wholeText(stock()), x + 38, y + 38, kWhite, alpha);
  }

 private:
  bool ready() const { return fge(canclick, 1); }
  double stock() const { return gs().*row_.stock; }

  const StoredRow& row_;
};

bool launchStrike(Entity& button) {
  auto& g = recordOf(button.world());
  if (g.is_airstrike != 0) return false;  // one strike at a time
  g.is_airstrike = 1;
  button.world().create("AirstrikeCtrl", button.x, button.y);
  return true;
}

bool releaseWave(Entity& button) {
  World& w = button.world();
  if (const Entity* p = w.first("player")) w.create("pulse_force", p->x, p->y);
  w.audio().play("snd_pulse", 13);
  return true;
}

// --- AirstrikeCtrl, missile -------------------------------------------------------

constexpr int kSirenPriority = 20;

class AirstrikeCtrl final : public Kind {
 public:
  int many = 0, timer = 0, more = 0;

  static void describe(FieldsOf<AirstrikeCtrl, Entity>& f) {
    f.integer(MV_MEMBER(AirstrikeCtrl, many)).integer(MV_MEMBER(AirstrikeCtrl, timer));
    f.integer(MV_MEMBER(AirstrikeCtrl, more));
  }

  void onCreate() override {
    many = rng().irange(1, 3);
    timer = seconds(1);
    more = rng().irange(0, 10);
    missiles(many + 1);
    sound("snd_siren", kSirenPriority);
    setTimer(0, timer);
    setTimer(1, seconds(7));
  }

  // At 7 s both run in one frame, the volley first: eight volleys after the
  // first salvo.
  void onTimer(int n) override {
    if (n == 0) {
      missiles(more <= 5 ? 2 : 1);
      more = rng().irange(0, 10);
      setTimer(0, timer);
    } else if (n == 1) {
      gs().is_airstrike = 0;
      remove();
    }
  }

 private:
  void missiles(int n) {
    for (int i = 0; i < n; ++i) world().create("missile", rng().irange(10, 100), -1000);
  }
};

class Missile final : public Kind {
 public:
  double gox = 0, goy = 0, dir = 0;
  int move = 1, reach_x = 0, reach_y = 0;

  static void describe(FieldsOf<Missile, Entity>& f) {
    f.num(MV_MEMBER(Missile, gox)).num(MV_MEMBER(Missile, goy)).num(MV_MEMBER(Missile, dir));
    f.integer(MV_MEMBER(Missile, move)).integer(MV_MEMBER(Missile, reach_x)).integer(MV_MEMBER(Missile, reach_y));
  }

  void onCreate() override {
    y = -1000;
    gox = rng().irange(690, 940);
    goy = rng().irange(220, 600);
    dir = pointDirection(x, y, gox, goy);
    angle = dir;
    // In front of the street and its overlays, behind the HUD.
    depth = gs().fade_depth - 20;
  }

  void onStep() override {
    x = easeValue(x, gox, 0.15);
    y = easeValue(y, goy, 0.2);
    if (x >= 0.8 * gox) reach_x = 1;
    if (y >= 0.8 * goy) reach_y = 1;
    if (reach_x == 1 && reach_y == 1) {
      world().create("explosion_2", x, y);
      remove();
    }
  }
};

// --- pulse_force ---------------------------------------------------------------------

class PulseForce final : public Kind, public Swell {
 public:
  PulseForce() : Swell(2, 1, 1) {}
  double size_die = 0.01;
  int die = 0;

  static void describe(FieldsOf<PulseForce, Entity>& f) {
    describeSwell(f).num(MV_MEMBER(PulseForce, size_die)).integer(MV_MEMBER(PulseForce, die));
  }
  static void contacts(ContactsOf<PulseForce>& c) { c.on("zombie", &PulseForce::touchZombie); }

  void onCreate() override {
    setTimer(0, 11);
    direction = 0;
    speed = 8;
    depth = gs().fade_depth - 10;
  }
  void onTimer(int n) override {
    if (n == 0) remove();
  }
  // Swells toward 2 while it runs right, paused or not; gone after 11
  // frames, still swelling, 88 pixels on.
  void onStep() override {
    yscale = xscale;
    swellStep(xscale, 0.2, 0.2);
  }

 private:
  void touchZombie(Entity& head) { pushedByPulse(head); }
};

// --- pulse_msg ---------------------------------------------------------------------

class PulseMsg final : public Kind, public Slide {
 public:
  PulseMsg() : Slide(0, -1400) {}
  Handle cont;

  static void describe(FieldsOf<PulseMsg, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere)).num(MV_MEMBER(Slide, endhere)).integer(MV_MEMBER(Slide, move));
    f.ref(MV_MEMBER(PulseMsg, cont));
  }

  void onCreate() override {
    World& w = world();
    gohere = w.screenW() / 2;
    y = w.screenH() / 2;
    depth = gs().msg_depth;
    w.storage().write("init.ini", "Main", "pulse_new", gs().pulse_new);
    shakeCamera(w, 3);
    removeDirectors(w);
    if (w.audio().musicPlaying()) w.audio().pauseMusic();
    w.audio().pauseAll();
  }

  void onTimer(int n) override {
    if (n != 0) return;
    if (Entity* b = world().create("continue_3", x, y + 100)) {
      writeField(*b, "msg", static_cast<double>(handle().id));
      b->depth = depth - 2;
      cont = b->handle();
    }
  }

  void onStep() override {
    World& w = world();
    depth = gs().msg_depth;
    switch (slideStep(x, 0.1, 0.1)) {
      case SlideEvent::Arrived: setTimer(0, seconds(3)); break;
      case SlideEvent::Left: {
        createDirectors(w);
        w.audio().resumeAll();
        w.audio().resumeMusic();
        w.setField("dark", "die", 1.0);
        gs().paused = 0;
        if (Entity* b = w.get(cont)) b->remove();
        remove();
        return;
      }
      case SlideEvent::None: break;
    }
    if (Entity* b = w.get(cont)) {
      b->x = x;
      b->y = y + 100;
      b->depth = depth - 2;
    }
  }
};

}  // namespace

KindDef storedPickup(std::string_view name) {
  return kindDef<StoredPickup>(std::cref(rowNamed(kStored, &StoredRow::pickup, name)));
}
KindDef stockButton(std::string_view name) {
  return kindDef<StockButton>(std::cref(rowNamed(kStored, &StoredRow::button, name)));
}
KindDef airstrikeCtrl() { return kindDef<AirstrikeCtrl>(); }
KindDef missile() { return kindDef<Missile>(); }
KindDef pulseForce() { return kindDef<PulseForce>(); }
KindDef pulseMsg() { return kindDef<PulseMsg>(); }

}  // namespace mv
