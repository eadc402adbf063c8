// The marker of the movement strip: it pulses until told to leave.
#include "game/kind.hpp"

namespace mv {

namespace {

class MoveArea : public Kind {
 public:
  int fade = 1;
  double fade_in = 0.75, fade_origin = 0.2, fade_out = 0.01;
  int die = 0;
  static void describe(FieldsOf<MoveArea, Entity>& f) {
    f.integer("fade", &MoveArea::fade).num("fade_in", &MoveArea::fade_in);
    f.num("fade_origin", &MoveArea::fade_origin).num("fade_out", &MoveArea::fade_out);
    f.integer("die", &MoveArea::die);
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

void registerMoveArea(KindRegistry& k) { k.add<MoveArea>("move_area"); }

}  // namespace mv
