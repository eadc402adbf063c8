// A star pops up where it was earned, rides with the street, rests a second
// and then flies up past the star counter, shrinking away. Its stars count
// the moment it starts to fly.
#include "game/feedback.hpp"
#include "game/hud_spots.hpp"
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/rewards.hpp"

namespace mv {

namespace {

// grow states beyond the pop.
constexpr int kSettled = 10, kResting = 3, kFlying = 4;

class Star : public Kind, public Swell {
 public:
  Star() : Swell(2.2, 1, 1) {}
  double size_die = 0.01;
  double add = 0;
  int spin = 0;
  double spin_to = 360, spin_origin = 0.1;

  static void describe(FieldsOf<Star, Entity>& f) {
    describeSwell(f)
        .num(MV_MEMBER(Star, size_die))
        .num(MV_MEMBER(Star, add))
        .integer(MV_MEMBER(Star, spin))
        .num(MV_MEMBER(Star, spin_to))
        .num(MV_MEMBER(Star, spin_origin));
  }

  void onCreate() override {
    xscale = yscale = 0;
    angle = 0;
    depth = -y;
    sound("snd_newstar", 12);
    setTimer(1, rng().oneOf(20, 40, 60));
  }

  void onTimer(int n) override {
    if (n == 1) {
      spin = 1;
    } else if (n == 0) {
      grow = kFlying;
      world().setField("star_HUD", "grow", 1.0);
      world().setField("star_HUD", "size", 1.5);
      world().setField("star_HUD", "rate", 0.3);
      gs().stars_lvl += add;
      if (!paused()) sound("snd_getstar", 11);
    }
  }

  void onStep() override {
    depth = -y;
    yscale = xscale;
    if (swellStep(xscale, 0.26, 0.12)) grow = kSettled;
    // Rides with the street, paused or not, until it flies.
    if (grow != kFlying) x -= gs().bg_spd;
    if (grow == kSettled) {
      grow = kResting;
      setTimer(0, seconds(1));
    }
    if (grow == kFlying) {
      // With no counter on the screen the star still flies to where the
      // counter stands in a run.
      const Vec2 hud = hudSpot(world(), "star_HUD", {kStarHudX, kStarHudY});
      x = easeValue(x, hud.x, 0.12);
      y = easeValue(y, hud.y - 150, 0.12);
      if (dieShrinkStep(xscale, 0.04, size_die)) {
        remove();
        return;
      }
    }
    // One turn forward and back.
    if (popStep(angle, spin, spin_to, spin_origin, 0.1, 0.07)) spin_to = 360;
    yscale = xscale;
  }
};

}  // namespace

KindDef star() { return kindDef<Star>(); }

}  // namespace mv
