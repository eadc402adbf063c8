// Start-up, the loading screen, the main menu's title and every screen's
// layout.
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/pop_in.hpp"
#include "game/settings.hpp"
#include "session/flow.hpp"
#include "session/kinds.hpp"

namespace mv {

namespace {

// Decides, 5 s after start, between the first-run tutorial and the menu.
class LogoCtrl : public Kind {
 public:
  void onCreate() override { setTimer(0, seconds(5)); }
  void onTimer(int n) override {
    if (n != 0) return;
    if (tutorialAhead(world())) {
      // tutorialAhead lets only tutorial == 1 through, so this goes from 1 to 0. It is saved
      // before the screen changes, so a tutorial left halfway is not offered again at the next
      // start.
      gs().tutorial -= 1;
      world().storage().write("init.ini", "Main", "tutorial", gs().tutorial);
      world().gotoScreen("Tutorial");
    } else {
      musicTo(world(), "music_menu");
      world().gotoScreen("Main_Room");
    }
  }
};

// fade is the phase: 0 waits for timer 0, 1 fades in, 2 holds until timer 1, 3 fades out, 10 is
// done. The wait, both fades and the 3.5 s hold share the 5 seconds after which LogoCtrl changes
// the screen.
class Logo : public Kind {
 public:
  double fade_to = 1, fade_origin = 0.01;
  int fade = 0;
  static void describe(FieldsOf<Logo, Entity>& f) {
    f.num(MV_MEMBER(Logo, fade_to)).num(MV_MEMBER(Logo, fade_origin)).integer(MV_MEMBER(Logo, fade));
  }
  void onCreate() override {
    alpha = 0;
    frame = cosmeticRng().irange(0, 1);
    setTimer(0, rng().irange(16, 20));
  }
  void onTimer(int n) override {
    if (n == 0) {
      fade = 1;
      sound("snd_logo", 10);
    } else if (n == 1) {
      fade = 3;
    }
  }
  void onStep() override {
    if (fade == 1 && easeTo(alpha, fade_to, 0.08)) {
      fade = 2;
      // Sets the target for the fade out early; alpha stays put meanwhile, because phase 2 eases
      // nothing.
      fade_to = fade_origin;
      setTimer(1, seconds(3.5));
    }
    // No branch tests for 10, so the logo stays in place, all but invisible at about 0.01, without
    // removing itself.
    if (fade == 3 && easeTo(alpha, fade_to, 0.1)) fade = 10;
  }
};

// Holds the loading screen for 7 s and 10 frames, with a banner on phones.
class LoadingCtrl : public Kind {
 public:
  void onCreate() override {
    // This timer alone decides when the run starts. The label and the hints time their exits from
    // their own arrival, so a longer slide or stay there can be cut off by this screen change.
    setTimer(0, seconds(7) + 10);
    if (onMobile(world())) {
      world().ads().addBanner(settings::kBannerUnit, 1);
      world().ads().moveBanner(0, 0);
    }
  }
  void onTimer(int n) override {
    if (n == 0) world().gotoScreen("Level_1");
  }
};

// The blinking "loading" label.
class LoadingLabel : public Kind, public Slide {
 public:
  LoadingLabel() : Slide(480, 2200) {}
  double fade_to = 0.01, fade_origin = 1;
  int fade = 0;
  static void describe(FieldsOf<LoadingLabel, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .num(MV_MEMBER(LoadingLabel, fade_to))
        .num(MV_MEMBER(LoadingLabel, fade_origin))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(LoadingLabel, fade));
  }
  void onCreate() override {
    // Taken from the actual screen width, so the label settles in the middle whatever that width
    // is.
    gohere = world().screenW() / 2;
    x = 1600;
    depth = gs().hud_depth;
  }
  void onTimer(int n) override {
    if (n == 0) move = 3;
  }
  void onStep() override {
    const SlideEvent e = slideStep(x, 0.1, 0.1);
    if (e == SlideEvent::Left) {
      remove();
      return;
    }
    // Counts on Arrived being reported once per slide: a repeat would set the exit timer again and
    // put the blink back to its falling phase.
    if (e == SlideEvent::Arrived) {
      setTimer(0, seconds(6) + 10);
      fade = 1;
    }
    // The blink falls to 0.01 at rate 0.25 and rises to 1 at the slower 0.1, with fade_to holding
    // whichever target is current. When the fall ends, fade becomes 2 before the next check, so
    // the rise takes its first step in the same frame. It runs apart from move, so the label goes
    // on blinking while it slides out.
    if (fade == 1 && easeTo(alpha, fade_to, 0.25)) {
      fade = 2;
      fade_to = fade_origin;
    }
    if (fade == 2 && easeTo(alpha, fade_to, 0.1)) {
      fade = 1;
      // Repeats the starting value of fade_to, which the rise has overwritten; change both
      // together.
      fade_to = 0.01;
    }
  }
};

// One of five hint cards, in from the left, out to the right.
class Hints : public Kind, public Slide {
 public:
  Hints() : Slide(480, 2600) {}
  static void describe(FieldsOf<Hints, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere)).num(MV_MEMBER(Slide, endhere)).integer(MV_MEMBER(Slide, move));
  }
  void onCreate() override {
    gohere = world().screenW() / 2;
    x = -1400;
    frame = cosmeticRng().irange(0, 4);
    depth = gs().hud_depth;
  }
  void onTimer(int n) override {
    if (n != 0) return;
    move = 3;
    shakeCamera(world(), 5);
  }
  void onStep() override {
    const SlideEvent e = slideStep(x, 0.1, 0.1);
    // Set on arrival, so the slide in does not use up reading time.
    if (e == SlideEvent::Arrived) setTimer(0, seconds(5));
    else if (e == SlideEvent::Left) remove();
  }
};

// The main menu's title: pops in to 1.8, then breathes between 1 and 1.2.
class Title : public Breathing {
 public:
  Title() : Breathing(1.8, 1, 0.3) {}
  static void describe(FieldsOf<Title, Entity>& f) {
    f.integer(MV_MEMBER(Title, grow))
        .num(MV_MEMBER(Title, size))
        .num(MV_MEMBER(Title, size_origin))
        .num(MV_MEMBER(Title, rate));
  }
  void onCreate() override {
    // Runs for each title created; has_tried in the record keeps later ones from trying again.
    autoSignIn(world());
    x = world().screenW() / 2;
    depth = gs().hud_depth;
    popAfter(10, 40);
  }
  // Each breath after the pop is slower.
  void onStep() override {
    breatheFrame(1.2, 0.18);
    depth = gs().hud_depth;
  }
};

}  // namespace

KindDef logoCtrl() { return kindDef<LogoCtrl>(); }
KindDef logo() { return kindDef<Logo>(); }
KindDef loadingCtrl() { return kindDef<LoadingCtrl>(); }
KindDef loadingLabel() { return kindDef<LoadingLabel>(); }
KindDef hints() { return kindDef<Hints>(); }
KindDef title() { return kindDef<Title>(); }

}  // namespace mv
