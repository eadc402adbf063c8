// Menu buttons, the store title, the drifting background shapes and the
// plain backdrop of the menu screens.
#include <algorithm>
#include <cmath>

#include "engine/sprites.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/menu.hpp"
#include "menus/kinds.hpp"
#include "run/kinds.hpp"
#include "session/flow.hpp"

namespace mv {

namespace {

// --- the buttons ------------------------------------------------------------

class PlayButton : public MenuButton {
 public:
  void onCreate() override {
    MenuButton::onCreate();
    // Creating the button is a save point for the play time, so each start of the main menu writes
    // it.
    world().storage().write("init.ini", "Main", "total_time", gs().total_time);
  }

 protected:
  bool allowed() override { return clickable(); }
  void act() override {
    musicTo(world(), "music_run");
    // This tap is what resets the run; a bonus card goes to Level_1 without calling runReset.
    runReset(gs());
    refillAmmunition(gs());
    world().gotoScreen("Loading");
  }
};

// A button that leads to one screen, with or without the clickable guard.
template <bool Guarded>
class GoButton : public MenuButton {
 public:
  explicit GoButton(const char* to = "Main_Room") : to_(to) {}

 protected:
  // Unguarded, this is true whatever clickable says, so the button can leave the screen under an
  // open message; MessageCtrl sets clickable back to 1 when the main menu starts again.
  bool allowed() override { return !Guarded || this->clickable(); }
  void act() override { world().gotoScreen(to_); }

 private:
  // Kept as a bare pointer, so the name must outlive the button; registerMenus passes string
  // literals.
  const char* to_;
};

// The weapons button checks for an open message by its dark overlay.
class WeaponsButton : public MenuButton {
 protected:
  bool allowed() override { return !darkenedByMessage(world()); }
  void act() override { world().gotoScreen("Weapons"); }
};

class CloseButton : public MenuButton {
 public:
  // 1 when a tap may open the quit confirmation, 0 from that tap until menuFree writes 1 to it by
  // name.
  int click = 1;
  static void describe(FieldsOf<CloseButton, Entity>& f) {
    MenuButton::describe(f);
    f.integer(MV_MEMBER(CloseButton, click));
  }

 protected:
  bool allowed() override { return clickable() && click == 1; }
  void act() override {
    click = 0;
    world().create("dark", 0, 0);
    world().create("sure_msg", -1400, world().screenH() / 2);
    // MessageCtrl's own `can` is still 1 here, so this 0 is what keeps a prompt from opening over
    // the confirmation.
    gs().clickable = 0;
  }
};

// --- store title ------------------------------------------------------------

class StoreTitle : public Kind, public Slide {
 public:
  StoreTitle() : Slide(480, 0) {}
  int start = 0;
  double valx = 480, valy = 0;
  static void describe(FieldsOf<StoreTitle, Entity>& f) {
    f.integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(StoreTitle, start))
        .num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(StoreTitle, valx))
        .num(MV_MEMBER(StoreTitle, valy));
  }
  void onCreate() override {
    valy = y;
    x = -1500;
    move = 1;
    start = 0;
    depth = gs().hud_depth;
  }
  void onStep() override {
    if (slideStep(x, 0.1, 0.1) == SlideEvent::Arrived) {
      start = 1;
      // Scrolling starts only once the title has arrived.
      world().create("ScrollCtrl", 0, 0);
    }
    if (start == 1) {
      x = world().camera().x + valx;
      y = world().camera().y + valy;
    }
    frame = world().count("M60_buy") > 0 ? 1 : 0;
  }
  void onDraw(Canvas& c) override {
    if (start != 1) return drawSelf(c);
    if (!visible || !sprite) return;
    c.sprite(*sprite, static_cast<int>(frame) % sprite->frames, world().camera().x + valx, world().camera().y + valy,
             xscale, yscale, angle, tint, alpha);
  }
};

// --- background -------------------------------------------------------------

class Shape : public Kind {
 public:
  explicit Shape(double alphaLo = 0.2, double alphaHi = 0.3) : alphaLo_(alphaLo), alphaHi_(alphaHi) {}
  int spin = 0, grow = 0;
  // The scale being eased towards, not the current one; its value also tells which half of the
  // cycle runs.
  double size = 1.3;
  static void describe(FieldsOf<Shape, Entity>& f) {
    f.integer(MV_MEMBER(Shape, spin)).integer(MV_MEMBER(Shape, grow)).num(MV_MEMBER(Shape, size));
  }
  void onCreate() override {
    // Replaces the 0, 0 the layout passes, so the shapes start scattered.
    x = cosmeticRng().irange(10, 950);
    y = cosmeticRng().irange(10, 630);
    frame = cosmeticRng().irange(0, 10);
    alpha = cosmeticRng().real(alphaLo_, alphaHi_);
    direction = cosmeticRng().real(0, 360);
    speed = cosmeticRng().real(0.5, 1);
    spin = cosmeticRng().irange(-1, 1);
    grow = cosmeticRng().irange(0, 1);
    depth = 100;
  }
  void onStep() override {
    angle += spin;
    depth = 100;
    if (grow == 1) {
      // Swell to 1.3 slowly, fall back to 1 quickly, again and again.
      if (size > 1) {
        if (easeTo(xscale, size, 0.04)) size = 1;
      } else if (easeTo(xscale, size, 0.1)) {
        size = 1.3;
      }
    }
    // Wrap around once wholly off the screen's area.
    const double m = sprite ? std::max(sprite->w, sprite->h) : 0;
    // These are the sizes of the whole screen, so in a store the shapes drift through all 880
    // pixels of height. With w = 1000 and m = 100, a shape at -101 moves to 1099, inside the far
    // limit of 1100, and is not sent straight back.
    const double w = world().screenW(), h = world().screenH();
    if (x < -m) x += w + 2 * m;
    else if (x > w + m) x -= w + 2 * m;
    if (y < -m) y += h + 2 * m;
    else if (y > h + m) y -= h + 2 * m;
  }

 private:
  double alphaLo_, alphaHi_;
};

class Sine : public Kind {
 public:
  void onCreate() override {
    // The placed x is ignored; y stays as the layout gave it.
    x = world().screenW() / 2;
    alpha = 0.05;
  }
};

// The plain backdrop of a menu screen; a dark fill until it has a picture.
class MenuBackdrop : public Kind {
 public:
  // Behind the shapes, which stay at 100: a larger depth lies further back.
  void onCreate() override { depth = 200; }
  void onDraw(Canvas& c) override {
    if (sprite) return drawSelf(c);
    // The fill follows the camera, so it covers the display however far the screen is scrolled.
    const Camera& cam = world().camera();
    c.rect(cam.x, cam.y, cam.x + cam.w, cam.y + cam.h, Color{22, 26, 38}, 1);
  }
};

// The bar along the foot of a scrolling menu screen: what scrolls passes
// under it, and the ways back stand on it, never over a card's words.
class MenuBar : public Kind {
 public:
  static constexpr double kTop = 556;
  void onCreate() override { depth = gs().hud_depth + 5; }  // over the cards, under the buttons
  void onStep() override { depth = gs().hud_depth + 5; }
  void onDraw(Canvas& c) override {
    const Camera& cam = world().camera();
    c.rect(cam.x, cam.y + kTop, cam.x + cam.w, cam.y + cam.h, Color{22, 26, 38}, 0.92);
    c.rect(cam.x, cam.y + kTop, cam.x + cam.w, cam.y + kTop + 3, Color{255, 210, 58}, 0.5);
  }
};

}  // namespace

KindDef menuBar() { return kindDef<MenuBar>(); }
KindDef playButton() { return kindDef<PlayButton>(); }
KindDef weaponsButton() { return kindDef<WeaponsButton>(); }
KindDef guardedGoButton(const char* screen) { return kindDef<GoButton<true>>(screen); }
KindDef goButton(const char* screen) { return kindDef<GoButton<false>>(screen); }
KindDef closeButton() { return kindDef<CloseButton>(); }
KindDef storeTitle() { return kindDef<StoreTitle>(); }
KindDef shape(double alphaLo, double alphaHi) { return kindDef<Shape>(alphaLo, alphaHi); }
KindDef sine() { return kindDef<Sine>(); }
KindDef menuBackdrop() { return kindDef<MenuBackdrop>(); }

}  // namespace mv
