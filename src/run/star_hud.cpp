// The star counter: pops in, then counts up toward the run's stars in
// whole steps. Stars swell it again as they start their flight to it.
#include <cmath>
#include <string>

#include "game/counting.hpp"
#include "game/pop_in.hpp"
#include "run/hud.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

class StarHud : public PopIn {
 public:
  double rate = 0.2;
  int start = 0;
  double stars_show = 0;

  StarHud() : PopIn(1.5, 1) {}

  static void describe(FieldsOf<StarHud, Entity>& f) {
    describePop(f).num(MV_MEMBER(StarHud, rate)).integer(MV_MEMBER(StarHud, start)).num(MV_MEMBER(StarHud, stars_show));
  }

  void onCreate() override {
    popAfter(20, 35);
    depth = gs().hud_depth;
  }

  void onStep() override {
    // A star's swell sets its own rate; each settle goes back to the calm one.
    if (popFrame(rate, rate / 2)) {
      start = 1;
      rate = 0.2;
      size = 1.5;
    }
    if (start == 1) {
      stars_show = countStep(stars_show, gs().stars_lvl);
    }
    depth = gs().hud_depth;
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start != 1) return;
    outlinedText(c, "hud_big", wholeText(stars_show), x, y, kWhite, alpha);
  }
};

}  // namespace

KindDef starHud() { return kindDef<StarHud>(); }

}  // namespace mv
