// Drag-to-scroll camera of the screens larger than the display: the camera
// follows the finger while dragging and coasts after release, slowing by a
// pixel per frame, never leaving the screen's area.
#include <algorithm>
#include <cmath>

#include "game/kind.hpp"
#include "menus/kinds.hpp"

namespace mv {

namespace {

class ScrollCtrl : public Kind {
 public:
  int scroll = 0;
  double prevx = 0, prevy = 0;
  double momentum = 0, momentum2 = 0;
  int scrolldir = 0, scrolldir2 = 0;
  int usemomentum = 1;
  static void describe(FieldsOf<ScrollCtrl, Entity>& f) {
    f.integer(MV_MEMBER(ScrollCtrl, scroll)).num(MV_MEMBER(ScrollCtrl, prevx)).num(MV_MEMBER(ScrollCtrl, prevy));
    f.num(MV_MEMBER(ScrollCtrl, momentum)).num(MV_MEMBER(ScrollCtrl, momentum2));
    f.integer(MV_MEMBER(ScrollCtrl, scrolldir)).integer(MV_MEMBER(ScrollCtrl, scrolldir2));
    f.integer(MV_MEMBER(ScrollCtrl, usemomentum));
  }
  void onCreate() override { world().storage().write("init.ini", "Main", "total_time", gs().total_time); }

  void onStep() override {
    const Touch& t = world().touch();
    Camera& cam = world().camera();
    if (scroll == 1) {
      if (t.held) {
        // prevx/prevy keep the raw device position, but the camera moves by
        // the same movement in display pixels: on a 2400-pixel-wide phone a
        // raw step is 0.4 display pixels, and the view must stay under the
        // finger.
        const double dx = t.x - prevScreenX_, dy = t.y - prevScreenY_;
        const double nx = cam.x - dx, ny = cam.y - dy;
        if (usemomentum) {
          momentum = std::fabs(std::round(dx / 2));
          momentum2 = std::fabs(std::round(dy / 2));
          scrolldir = dx > 0 ? 0 : 1;
          scrolldir2 = dy > 0 ? 0 : 1;
        }
        cam.x = clamp(nx, 0, maxX());
        cam.y = clamp(ny, 0, maxY());
        prevx = t.rawX;
        prevy = t.rawY;
        prevScreenX_ = t.x;
        prevScreenY_ = t.y;
      }
      if (t.released) {
        prevx = prevy = 0;
        scroll = 0;
      }
      return;
    }
    if (t.begun) {
      scroll = 1;
      prevx = t.rawX;
      prevy = t.rawY;
      prevScreenX_ = t.x;
      prevScreenY_ = t.y;
    }
    if (usemomentum) {
      coast(cam.x, momentum, scrolldir, maxX());
      coast(cam.y, momentum2, scrolldir2, maxY());
    }
  }

 private:
  double prevScreenX_ = 0, prevScreenY_ = 0;

  double maxX() const { return world().screenW() - world().camera().w; }
  double maxY() const { return world().screenH() - world().camera().h; }
  static double clamp(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

  // dir 0: the finger went right (or down), so the view coasts back toward 0.
  static void coast(double& pos, double& m, int dir, double maxPos) {
    if (m <= 0) return;
    if (dir == 0) {
      pos -= m;
      if (pos <= 0) {
        pos = 0;
        m = 0;
      }
    } else {
      pos += m;
      if (pos >= maxPos) {
        pos = maxPos;
        m = 0;
      }
    }
    if (m > 0) m -= 1;
  }
};

}  // namespace

KindDef dragCamera() { return kindDef<ScrollCtrl>(); }

}  // namespace mv
