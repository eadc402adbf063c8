// The weapon displays in the lower right corner: the carried weapon's icon
// pops in after a short random delay, then the magazine count shows on it.
#include <cmath>
#include <memory>
#include <string>

#include "game/pop_in.hpp"
#include "player/arsenal.hpp"
#include "player/kinds.hpp"
#include "player/state.hpp"

namespace mv {

namespace {

class WeaponHud : public PopIn {
 public:
  // A pop past 1.12 would carry the display over the screen's right edge.
  explicit WeaponHud(int n = kRevolver) : PopIn(1.12, 1), val(n), endless_(weaponRow(n).endless) {}

  int val;
  int start = 0;

  static void describe(FieldsOf<WeaponHud, Entity>& f) {
    f.integer(MV_MEMBER(WeaponHud, val));
    describePop(f).integer(MV_MEMBER(WeaponHud, start));
  }

  void onCreate() override { popAfter(25, 50); }

  // The only timer is the pop's.
  void onTimer(int /*n*/) override { grow = 1; }

  // yscale follows xscale a frame behind, as it always has here.
  void onStep() override {
    yscale = xscale;
    if (swellStep(xscale, 0.2, 0.1)) {
      size = 1.2;
      start = 1;
    }
    depth = gs().hud_depth;
    if (part<PlayerState>().num != val) remove();
  }

  // The count shown once settled: the magazine, or "~" for the heavy
  // weapons whose magazines never run out in practice.
  std::string label() const {
    if (endless_) return "~";
    return std::to_string(std::llround(part<PlayerState>().wepammo[val]));
  }

  void onDraw(Canvas& c) override {
    drawSelf(c, kWhite);
    if (start == 1) c.text("hud_big", label(), x, y, kWhite, 1);
  }

 private:
  bool endless_;
};

}  // namespace

KindDef weaponHud(std::string_view name) {
  return kindDef<WeaponHud>(rowNamed(kWeaponTable, &WeaponRow::hud, name).num);
}

}  // namespace mv
