// The distance display: slides in from the left, then counts the run's
// distance while a player form lives, turns distance into the stage, and
// keeps the ad pacing clock for as long as the run screen shows.
#include <cmath>
#include <string>

#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "run/hud.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

constexpr double kMetresPerTick = 0.22;
// Nine ticks a second, rounded to whole frames by the one period rule:
// 60 / 9 = 6.67 -> 7 frames, so the distance grows by 0.22 * 60 / 7 = 1.89 m/s.
const int kTickFrames = periodFrames(kFrameRate / 9.0);
constexpr int kStages = 6;

class DistanceHud : public Kind, public Slide {
 public:
  DistanceHud() : Slide(0, 0) {}
  int start = 0;

  static void describe(FieldsOf<DistanceHud, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere)).integer(MV_MEMBER(Slide, move)).integer(MV_MEMBER(DistanceHud, start));
  }

  void onCreate() override {
    gohere = x;
    x = -1400;
    depth = gs().hud_depth;
    setTimer(0, seconds(1));
    setTimer(1, seconds(1));
  }

  void onTimer(int n) override {
    if (n == 0) {
      if (!paused() && start == 1 && world().count("player") > 0) gs().dist_lvl += kMetresPerTick;
      setTimer(0, kTickFrames);
    } else if (n == 1) {
      gs().ad_timer += 1;
      setTimer(1, seconds(1));
    }
  }

  void onStep() override {
    if (slideStep(x, 0.1, 0.1) == SlideEvent::Arrived) start = 1;
    depth = gs().hud_depth;
    // Each stage is entered through a one-metre window; at 0.22 m a tick
    // every window is met several times, so no stage is skipped.
    const double d = gs().dist_lvl;
    for (int s = 1; s <= kStages; ++s)
      if (fge(d, 100.0 * s) && flt(d, 100.0 * s + 1)) gs().stage = s;
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start == 1)
      c.text("hud_mid", std::to_string(std::lround(gs().dist_lvl)) + " m", x, y, kWhite, alpha, Align::Center);
  }
};

}  // namespace

KindDef distanceHud() { return kindDef<DistanceHud>(); }

}  // namespace mv
