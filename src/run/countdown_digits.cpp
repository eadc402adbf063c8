// The 3-2-1 countdown over the darkened street. Each digit waits a moment,
// pops in with a tick, holds half a second and slides out to the right;
// its exit brings the next digit, and the last one starts the run proper.
#include "game/pop_in.hpp"
#include "run/hud.hpp"
#include "run/kinds.hpp"
#include "run/pause.hpp"

namespace mv {

namespace {

struct DigitRow {
  const char* kind;
  int frame;
  const char* next;  // the digit the exit brings; null for the last one
};
constexpr DigitRow kDigits[] = {
    {"countdown_3", 2, "countdown_2"},
    {"countdown_2", 1, "countdown_1"},
    {"countdown_1", 0, nullptr},
};

void startRun(World& w, double x, double y) {
  w.setField("dark_start", "die", 1.0);
  w.create("star_HUD", 828, 75);
  w.create("health_HUD", kHealthHudX - kHealthHudStep, kHealthHudY);
  w.create("distance_HUD", 100, 590);
  w.create("EnemiesCtrl", x, y);
}

// move: 0 popping, 1 popped, 2 holding, 3 sliding out (there is no slide in).
class CountdownDigit : public PopIn, public Slide {
 public:
  explicit CountdownDigit(const DigitRow& row) : PopIn(1.5, 1), Slide(0, 1400, 0), row_(row) {}

  static void describe(FieldsOf<CountdownDigit, Entity>& f) {
    f.num(MV_MEMBER(Slide, endhere));
    describeSwell(f).integer(MV_MEMBER(PopIn, delay)).integer(MV_MEMBER(Slide, move));
  }

  void onCreate() override {
    x = world().screenW() / 2;
    y = world().screenH() / 2;
    frame = row_.frame;
    popAfter(10, 15);
    inFrontOfDark();
  }

  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n == 0) sound("snd_count", 13);
    else if (n == 1) move = 3;
  }

  // Deliberately blind to `paused`: nothing can pause before the run starts.
  void onStep() override {
    if (popFrame(0.4, 0.25)) move = 1;
    if (move == 1) {
      move = 2;
      setTimer(1, seconds(0.5));
    }
    if (slideStep(x, 0.1, 0.1) == SlideEvent::Left) {
      leave();
      remove();
      return;
    }
    inFrontOfDark();
  }

 private:
  const DigitRow& row_;

  void inFrontOfDark() {
    if (Entity* dark = world().first("dark_start")) depth = dark->depth - 2;
  }

  void leave() {
    if (row_.next) world().create(row_.next, x, y);
    else startRun(world(), x, y);
  }
};

}  // namespace

KindDef countdownDigit(std::string_view name) {
  return kindDef<CountdownDigit>(std::cref(rowNamed(kDigits, &DigitRow::kind, name)));
}

}  // namespace mv
