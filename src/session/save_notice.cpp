// The notice that saves are not reaching the disk: a dark strip at the top
// of the view with one line, fading in, held four seconds, fading out. It
// takes no touch, so whatever the screen was doing goes on under it; it
// lasts across menu screens and leaves when a run starts.
#include "game/kind.hpp"
#include "session/kinds.hpp"

namespace mv {

namespace {

constexpr const char* kText = "Your progress can't be saved right now";
constexpr double kHalfW = 330, kHalfH = 26, kTop = 44;

class SaveNotice final : public Kind {
 public:
  int fade = 1;  // 1 in, 0 held, 2 out
  static void describe(FieldsOf<SaveNotice, Entity>& f) { f.integer(MV_MEMBER(SaveNotice, fade)); }
  void onCreate() override {
    alpha = 0;
    follow();
  }
  void onTimer(int n) override {
    if (n == 0) fade = 2;
  }
  void onStep() override {
    if (runScreen(world().screen())) {
      remove();
      return;
    }
    follow();
    if (fade == 1 && easeTo(alpha, 1.0, 0.15)) {
      fade = 0;
      setTimer(0, seconds(4));
    }
    if (fade == 2 && easeTo(alpha, 0.0, 0.15)) remove();
  }
  void onDraw(Canvas& c) override {
    c.rect(x - kHalfW, y - kHalfH, x + kHalfW, y + kHalfH, kBlack, alpha * 0.8);
    c.text("hud_mid", kText, x, y, kWhite, alpha);
  }

 private:
  // Stays on the view as a store screen scrolls, over everything on it.
  void follow() {
    const Camera& cam = world().camera();
    x = cam.x + cam.w / 2;
    y = cam.y + kTop;
    depth = gs().msg_depth - 20;
  }
};

}  // namespace

bool runScreen(std::string_view screen) { return screen == "Level_1" || screen == "Loading" || screen == "Tutorial"; }

KindDef saveNotice() { return kindDef<SaveNotice>(); }

}  // namespace mv
