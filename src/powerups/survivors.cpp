// Survivors: one comes in with the street now and then from stage 3 on (the
// props director sends them). The main form that touches one escorts it:
// the rescue banner slides through, then the escort badge runs the escort
// for 30 s and 20 frames, shows its tick, brings the main form back and,
// 3 s later, slides away paying 500 stars.
#include "game/helpers.hpp"
#include "player/form.hpp"
#include "powerups/kinds.hpp"
#include "powerups/street_pickup.hpp"

namespace mv {

namespace {

constexpr double kRescueStars = 500;

class Survivor final : public StreetRider {
 public:
  Survivor() : StreetRider(1.4) {}
  int hit = 1;  // can still be rescued

  static void describe(FieldsOf<Survivor, Entity>& f) { describeRider(f).integer(MV_MEMBER(Survivor, hit)); }
  static void contacts(ContactsOf<Survivor>& c) { c.on("player_main", &Survivor::touchPlayer); }

  void onCreate() override {
    hideFor(5, 6);
    depth = -(y + 10);
  }
  void onTimer(int n) override {
    if (n == 0) grow = 1;
  }

  // Swells to 1.4 once, then pulses between 1 and 1.16.
  void onStep() override {
    pulse(0.3, 0.22, 1.16);
    ride();
    if (die == 1 && dieShrinkStep(xscale, 0.4, size_die)) {
      remove();
      return;
    }
    depth = -(y + 10);
    if (leftBehind()) remove();
  }

 private:
  void touchPlayer(Entity& player) {
    auto* form = dynamic_cast<PlayerMain*>(&player);
    if (!form || hit != 1 || !takeableBy(player)) return;
    hit = 0;
    die = 1;
    world().create("survive_text", x, y);
    form->touchSurvivor(*this);
  }
};

// The rescue banner: slides in to the middle, stays 4 s, slides out to the
// right and hands over to the escort badge.
class SurviveText final : public Kind, public Slide {
 public:
  SurviveText() : Slide(0, 1500) {}

  static void describe(FieldsOf<SurviveText, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere)).num(MV_MEMBER(Slide, endhere)).integer(MV_MEMBER(Slide, move));
  }

  // It places itself, wherever its creator made it.
  void onCreate() override {
    gohere = world().screenW() / 2;
    x = -1400;
    y = world().screenH() / 2 - 30;
    depth = gs().hud_depth;
  }
  void onTimer(int n) override {
    if (n == 0) move = 3;
  }
  void onStep() override {
    depth = gs().hud_depth;
    switch (slideStep(x, 0.1, 0.15)) {
      case SlideEvent::Arrived: setTimer(0, seconds(4)); break;
      case SlideEvent::Left:
        world().create("survive_tick", x, y);
        remove();
        break;
      case SlideEvent::None: break;
    }
  }
};

// The escort badge. `move`: 1 sliding in, 2 escort running, 3 (one frame)
// the escort ends, 4 the tick shows for 3 s, 5 sliding out.
class SurviveTick final : public Kind, public Swell {
 public:
  SurviveTick() : Swell(1.3, 1) {}
  double gohere = 832, endhere = -1600;
  int move = 1, start = 0, timer = 0, done = 0;

  static void describe(FieldsOf<SurviveTick, Entity>& f) {
    f.num(MV_MEMBER(SurviveTick, gohere)).num(MV_MEMBER(SurviveTick, endhere));
    f.integer(MV_MEMBER(SurviveTick, move)).integer(MV_MEMBER(SurviveTick, start));
    f.integer(MV_MEMBER(SurviveTick, timer)).integer(MV_MEMBER(SurviveTick, done));
    describeSwell(f);
  }

  void onCreate() override {
    x = -1400;
    y = 160;
    timer = seconds(30) + 20;
    depth = gs().hud_depth;
  }

  void onTimer(int n) override {
    if (n == 0) {
      done = 1;
      move = 3;
      grow = 1;
      xscale = 0.9;
    } else if (n == 1) {
      move = 5;
      shakeCamera(world(), 4);
    }
  }

  void onStep() override {
    depth = gs().hud_depth;
    if (move == 1 && easeTo(x, gohere, 0.1)) {
      move = 2;
      start = 1;
    }
    if (start == 1) {
      start = 2;
      setTimer(0, timer);
    }
    if (move == 3) {
      move = 4;
      setTimer(1, seconds(3));
      world().each<PlayerSurvive>("player_survive", [](PlayerSurvive& p) { p.endEscort(); });
    }
    frame = done == 1 ? 1 : 0;
    if (swellStep(xscale, 0.3, 0.16)) size = 1.3;
    if (move == 5 && easeTo(x, endhere, 0.1)) {
      gs().stars_lvl += kRescueStars;
      remove();
    }
  }
};

// Every zombie on the street dies at once. Nothing in the rescue creates it.
class SurviveCtrl final : public Kind {
 public:
  void onCreate() override {
    world().each("zombie", [](Entity& z) { writeField(z, "life", 0.0); });
  }
};

}  // namespace

KindDef survivor() { return kindDef<Survivor>(); }
KindDef surviveText() { return kindDef<SurviveText>(); }
KindDef surviveTick() { return kindDef<SurviveTick>(); }
KindDef surviveCtrl() { return kindDef<SurviveCtrl>(); }

}  // namespace mv
