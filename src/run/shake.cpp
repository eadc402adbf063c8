// Camera shake: the whole scene turns by a random angle that shrinks each
// frame until the shake ends.
#include "game/kind.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

class ShakeCtrl : public Kind {
 public:
  double amt = 0;
  double remove_ = 0.5;
  static void describe(FieldsOf<ShakeCtrl, Entity>& f) {
    f.num(MV_MEMBER(ShakeCtrl, amt)).num("remove", &ShakeCtrl::remove_);
  }
  // Creators usually set their own amplitude right after creation.
  void onCreate() override { amt = cosmeticRng().irange(2, 4); }
  void onStep() override {
    world().camera().angle = cosmeticRng().real(-amt, amt);
    amt -= remove_;
    if (amt <= 0) remove();
  }
  void onRemove() override { world().camera().angle = 0; }
};

}  // namespace

KindDef shakeCtrl() { return kindDef<ShakeCtrl>(); }

}  // namespace mv
