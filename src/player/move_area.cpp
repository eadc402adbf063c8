// The marker of the movement strip: it pulses until told to leave.
#include "game/kind.hpp"
#include "player/kinds.hpp"

namespace mv {

namespace {

class MoveArea : public Kind {
 public:
  int fade = 1;
  double fade_in = 0.75, fade_origin = 0.2, fade_out = 0.01;
  int die = 0;
  static void describe(FieldsOf<MoveArea, Entity>& f) {
    f.integer(MV_MEMBER(MoveArea, fade)).num(MV_MEMBER(MoveArea, fade_in));
    f.num(MV_MEMBER(MoveArea, fade_origin)).num(MV_MEMBER(MoveArea, fade_out));
    f.integer(MV_MEMBER(MoveArea, die));
  }
  // Drawn with the run's HUD, above the street and its overlay; its creator
  // may place it elsewhere.
  void onCreate() override {
    alpha = 0.2;
    depth = gs().hud_depth;
  }
  void onStep() override {
    if (die == 0) cycleStep(alpha, fade, fade_in, fade_origin, 0.75, 0.2, 0.1);
    if (die == 1) {
      alpha = easeValue(alpha, fade_out, 0.1);
      if (fallingReached(alpha, fade_out)) remove();
    }
  }
};

}  // namespace

KindDef moveArea() { return kindDef<MoveArea>(); }

}  // namespace mv
