// The red-star store's one-time explanation of the Mavrok mode, shown over a
// dark overlay after the first drop unlock.
//
// The panel slides in from the left and, 3 s after it has arrived, puts its
// continue button on itself; a tap there sends it out to the right. While it
// shows, the view rests at the display's top-left corner and the screen
// cannot be scrolled (no `ScrollCtrl`); once it is out it dismisses the dark
// overlay, takes its button with it and gives the screen one `ScrollCtrl`.
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "menus/kinds.hpp"

namespace mv {

namespace {

// Where the continue button stands on the panel.
constexpr double kContinueDx = 103, kContinueDy = 152;

class MavrokMsg final : public Kind, public Slide {
 public:
  MavrokMsg() : Slide(480, 1400) {}
  Handle cont;
  static void describe(FieldsOf<MavrokMsg, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .integer(MV_MEMBER(Slide, move))
        .ref(MV_MEMBER(MavrokMsg, cont));
  }
  void onCreate() override {
    x = -1400;
    move = 1;
    depth = gs().msg_depth;
    holdView();
  }
  void onStep() override {
    depth = gs().msg_depth;
    holdView();
    const SlideEvent e = slideStep(x, 0.1, 0.1);
    if (e == SlideEvent::Arrived) setTimer(0, seconds(3));
    if (Entity* b = world().get(cont)) {
      b->x = x + kContinueDx;
      b->y = y + kContinueDy;
    }
    if (e == SlideEvent::Left) {
      world().setField("dark", "die", 1.0);
      if (Entity* b = world().get(cont)) b->remove();
      remove();
      world().create("ScrollCtrl", 0, 0);
    }
  }
  void onTimer(int n) override {
    if (n != 0) return;
    Entity* b = world().create("continue_3", x + kContinueDx, y + kContinueDy);
    if (!b) return;
    writeField(*b, "msg", static_cast<double>(id()));
    b->depth = depth - 2;
    cont = b->handle();
  }

 private:
  // The dark overlay covers the display only at the screen's corner.
  void holdView() {
    for (Entity* s : world().all("ScrollCtrl")) s->remove();
    world().camera().x = 0;
    world().camera().y = 0;
  }
};

}  // namespace

KindDef mavrokMsg() { return kindDef<MavrokMsg>(); }

}  // namespace mv
