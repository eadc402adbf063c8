// The driver's Demo screen, not in the shipping game: it exercises the path from touch to picture
// and sound: entities that move, scale, rotate, tint, fade and draw text in
// the three fonts, and a tap that pops a picture and plays a sound.
#include <cmath>
#include <string>

#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "sim/demo.hpp"

namespace mv {

namespace {

class DemoSpinner : public Kind, public Swell {
 public:
  DemoSpinner() : Swell(1.8, 1) {}
  int taps = 0;
  double phase = 0;
  static void describe(FieldsOf<DemoSpinner, Entity>& f) {
    f.integer(MV_MEMBER(Swell, grow)).integer(MV_MEMBER(DemoSpinner, taps));
  }
  void onCreate() override {
    phase = rng().real(0, 360);
    speed = 2;
    direction = rng().real(0, 360);
  }
  void onStep() override {
    angle += 3;
    phase += 4;
    alpha = 0.75 + 0.25 * dsin(phase);
    swellStep(xscale, 0.3, 0.15);
    if (grow == 0) xscale = 1;
    yscale = xscale;
    // Bounce inside the display.
    if (x < 60 || x > 900) direction = 180 - direction;
    if (y < 60 || y > 580) direction = -direction;
  }
  void onTouchReleased() override {
    ++taps;
    grow = 1;
    size = 1.8;
    tint = taps % 2 ? Color{255, 120, 60} : kWhite;
    sound("snd_menu", 13);
  }
};

class DemoText : public Kind {
 public:
  void onDraw(Canvas& c) override {
    c.text("hud_bigger", "MAVROK", 480, 90, Color{240, 200, 60}, 1);
    c.text("hud_big", "tap a picture", 480, 170, kWhite, 0.9);
    c.text("hud_mid", "frame " + std::to_string(world().frame()), 480, 600, Color{160, 200, 255}, 0.8);
    c.rect(0, 620, 960.0 * static_cast<double>(world().frame() % 240) / 240.0, 640, Color{200, 40, 40}, 0.7);
  }
};

}  // namespace

void registerDemo(KindRegistry& k, ScreenRegistry& s) {
  k.add<DemoSpinner>("demo_spinner");
  k.add<DemoText>("demo_text");
  s.add({"Demo", kScreenW, kScreenH, [](World& w) {
           w.create("demo_text", 0, 0)->depth = -10;
           const char* pictures[] = {"star", "zombie_head", "mine", "player_main"};
           for (int i = 0; i < 4; ++i) {
             Entity* e = w.create("demo_spinner", 200 + i * 180, 360);
             e->setSprite(pictures[i]);
             e->frame_speed = 0.2;
           }
         }});
}

}  // namespace mv
