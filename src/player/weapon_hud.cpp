// The weapon displays in the lower right corner: the carried weapon's icon
// pops in after a short random delay, then the magazine count shows on it.
#include <cmath>
#include <memory>
#include <string>

#include "game/kind.hpp"
#include "player/kinds.hpp"
#include "player/arsenal.hpp"

namespace mv {

namespace {

class WeaponHud : public Kind {
 public:
  explicit WeaponHud(int n = 1) : val(n), endless_(weaponRow(n).endless) {}

  int val;
  int grow = 0;
  int delay = 0;
  double size = 1.6, size_origin = 1;
  int start = 0;

  static void describe(FieldsOf<WeaponHud, Entity>& f) {
    f.integer(MV_MEMBER(WeaponHud, val))
        .integer(MV_MEMBER(WeaponHud, grow))
        .integer(MV_MEMBER(WeaponHud, delay))
        .num(MV_MEMBER(WeaponHud, size))
        .num(MV_MEMBER(WeaponHud, size_origin))
        .integer(MV_MEMBER(WeaponHud, start));
  }

  void onCreate() override {
    xscale = yscale = 0;
    delay = rng().irange(25, 50);
    setTimer(0, delay);
  }

  void onTimer(int /*n*/) override { grow = 1; }

  void onStep() override {
    yscale = xscale;
    if (grow == 1 && popStep(xscale, grow, size, size_origin, 0.2, 0.1) == PopEvent::Peaked) size = size_origin;
    if (grow == 2 && popStep(xscale, grow, size, size, 0.2, 0.1) == PopEvent::Settled) {
      size = 1.2;
      start = 1;
    }
    depth = gs().hud_depth;
    if (gs().num != val) remove();
  }

  // The count shown once settled: the magazine, or "~" for the heavy
  // weapons whose magazines never run out in practice.
  std::string label() const {
    if (endless_) return "~";
    return std::to_string(std::llround(gs().wepammo[val]));
  }

  void onDraw(Canvas& c) override {
    drawSelf(c, kWhite);
    if (start == 1) c.text("hud_big", label(), x, y, kWhite, 1);
  }

 private:
  bool endless_;
};

}  // namespace

KindDef weaponHud(std::string_view name) { return kindDef<WeaponHud>(rowNamed(kWeaponTable, &WeaponRow::hud, name).num); }

}  // namespace mv
