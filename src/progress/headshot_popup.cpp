// The headshot banner slides to mid-screen, waits, and on its way out pays
// its own star and XP.
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/rewards.hpp"

namespace mv {

namespace {

class HeadshotPopup : public Kind, public Slide {
 public:
  HeadshotPopup() : Slide(0, 2000) {}
  int fade = 0;
  double fade_out = 0.01;

  static void describe(FieldsOf<HeadshotPopup, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(HeadshotPopup, fade))
        .num(MV_MEMBER(HeadshotPopup, fade_out));
  }

  void onCreate() override {
    gohere = world().screenW() / 2;
    // Starts far off the left edge at height 127, whatever position the creator passed, so the
    // half-height y from showHeadshot has no effect.
    x = -2000;
    y = 127;
    alpha = 1;
    depth = gs().hud_depth;
  }

  // Timer 0 is set when the slide arrives and fires 3 seconds later. Setting move to 3 starts the
  // way out, and the rewards are paid here rather than at creation.
  void onTimer(int n) override {
    if (n != 0) return;
    move = 3;
    fade = 1;
    if (Entity* xp = giveXp(world(), x, y, 5)) xp->depth = depth - 2;
    giveStar(world(), x, y, 5);
  }

  void onStep() override {
    // fade stays 0 until the timer fires, so the banner is fully opaque while it slides in and
    // waits.
    if (fade == 1) easeTo(alpha, fade_out, 0.05);
    const SlideEvent e = slideStep(x, 0.1, 0.12);
    if (e == SlideEvent::Arrived) setTimer(0, seconds(3));
    else if (e == SlideEvent::Left) remove();
    depth = gs().hud_depth;
  }
};

}  // namespace

KindDef headshotPopup() { return kindDef<HeadshotPopup>(); }

}  // namespace mv
