// The darkening overlays: `dark` behind messages, `dark_start` behind the
// start countdown. Both fade in to `fade_to`, hold, and fade out once told
// to die.
#include "game/helpers.hpp"
#include "game/kind.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

class Darkening : public Kind {
 public:
  explicit Darkening(double fadeTo) : fade_to(fadeTo) {}
  int fade = 1;
  double fade_to;
  double fade_out = 0.01;
  int die = 0;
  // A template so that DarkStart lists the same fields under its own kind.
  template <class T>
  static void describe(FieldsOf<T, Entity>& f) {
    f.integer(MV_MEMBER(Darkening, fade)).num(MV_MEMBER(Darkening, fade_to));
    f.num(MV_MEMBER(Darkening, fade_out)).integer(MV_MEMBER(Darkening, die));
  }
  void onCreate() override {
    alpha = 0;
    depth = gs().dark_depth;
  }
  void onStep() override {
    // Once told to die the fade-out alone drives alpha: with both rules
    // running, an overlay told to die while still fading in (a pause left
    // at once) would settle near 0.46 and never leave.
    if (fade == 1 && die == 0) {
      alpha = easeValue(alpha, fade_to, 0.1);
      if (risingReached(alpha, fade_to)) fade = 2;
    }
    if (die == 1) {
      alpha = easeValue(alpha, fade_out, 0.1);
      if (fallingReached(alpha, fade_out)) {
        faded();
        remove();
        return;
      }
    }
    depth = gs().dark_depth;
  }

 protected:
  virtual void faded() {}
};

class DarkStart : public Darkening {
 public:
  DarkStart() : Darkening(0.75) {}
  void onCreate() override {
    Darkening::onCreate();
    removeBanner(world());
  }

 protected:
  void faded() override { gs().lvl_start = 0; }
};

}  // namespace

KindDef darkening(double fadeTo) { return kindDef<Darkening>(fadeTo); }

bool darkenedByMessage(const World& w) {
  // Its fade-out eases toward 0.01 and takes about 1.5 s to end, most of
  // it all but invisible: below a quarter of its full shade the screen
  // already looks free.
  constexpr double kMostlyFaded = 0.25;
  bool veiled = false;
  w.each<Darkening>("dark",
                    [&](const Darkening& d) { veiled = veiled || d.die == 0 || d.alpha >= kMostlyFaded * d.fade_to; });
  return veiled;
}
KindDef darkStart() { return kindDef<DarkStart>(); }

}  // namespace mv
