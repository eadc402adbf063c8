// The markers of the two touch areas: the movement strip's pulses, the
// play field's stays plain; each fades out and goes when told to leave.
#include "game/kind.hpp"
#include "player/kinds.hpp"

namespace mv {

namespace {

class MoveArea : public Kind {
 public:
  explicit MoveArea(bool pulses = true) : pulses_(pulses) {}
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
    alpha = pulses_ ? 0.2 : 1;
    depth = gs().hud_depth;
  }
  void onStep() override {
    if (die == 0 && pulses_) cycleStep(alpha, fade, fade_in, fade_origin, 0.75, 0.2, 0.1);
    if (die == 1) {
      alpha = easeValue(alpha, fade_out, 0.1);
      if (fallingReached(alpha, fade_out)) remove();
    }
  }

 private:
  bool pulses_;
};

}  // namespace

KindDef moveArea() { return kindDef<MoveArea>(true); }
KindDef shootArea() { return kindDef<MoveArea>(false); }

}  // namespace mv
