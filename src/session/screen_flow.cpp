// Start-up, the loading screen, the main menu's title and every screen's
// layout.
#include "game/feedback.hpp"
#include "game/pop_in.hpp"
#include "game/register.hpp"
#include "game/settings.hpp"
#include "session/flow.hpp"

namespace mv {

namespace {

// Decides, 5 s after start, between the first-run tutorial and the menu.
class LogoCtrl : public Kind {
 public:
  void onCreate() override { setTimer(0, seconds(5)); }
  void onTimer(int n) override {
    if (n != 0) return;
    // Until the tutorial exists the first launch goes to the menu and leaves
    // "tutorial" alone, so the tutorial still shows once it is there.
    const bool tutorialReady = world().kinds().find("tut_finish") != nullptr;
    if (gs().played == 0 && gs().tutorial == 1 && tutorialReady) {
      gs().tutorial -= 1;
      world().storage().write("init.ini", "Main", "tutorial", gs().tutorial);
      world().gotoScreen("Tutorial");
    } else {
      musicTo(world(), "music_menu");
      world().gotoScreen("Main_Room");
    }
  }
};

class Logo : public Kind {
 public:
  double fade_to = 1, fade_origin = 0.01;
  int fade = 0;
  static void describe(FieldsOf<Logo, Entity>& f) {
    f.num("fade_to", &Logo::fade_to).num("fade_origin", &Logo::fade_origin).integer("fade", &Logo::fade);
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
      fade_to = fade_origin;
      setTimer(1, seconds(3.5));
    }
    if (fade == 3 && easeTo(alpha, fade_to, 0.1)) fade = 10;
  }
};

// Holds the loading screen for 7 s and 10 frames, with a banner on phones.
class LoadingCtrl : public Kind {
 public:
  void onCreate() override {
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
    f.num("gohere", &Slide::gohere).num("endhere", &Slide::endhere)
        .num("fade_to", &LoadingLabel::fade_to).num("fade_origin", &LoadingLabel::fade_origin)
        .integer("move", &Slide::move).integer("fade", &LoadingLabel::fade);
  }
  void onCreate() override {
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
    if (e == SlideEvent::Arrived) {
      setTimer(0, seconds(6) + 10);
      fade = 1;
    }
    if (fade == 1 && easeTo(alpha, fade_to, 0.25)) {
      fade = 2;
      fade_to = fade_origin;
    }
    if (fade == 2 && easeTo(alpha, fade_to, 0.1)) {
      fade = 1;
      fade_to = 0.01;
    }
  }
};

// One of five hint cards, in from the left, out to the right.
class Hints : public Kind, public Slide {
 public:
  Hints() : Slide(480, 2600) {}
  static void describe(FieldsOf<Hints, Entity>& f) {
    f.num("gohere", &Slide::gohere).num("endhere", &Slide::endhere).integer("move", &Slide::move);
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
    if (e == SlideEvent::Arrived) setTimer(0, seconds(5));
    else if (e == SlideEvent::Left) remove();
  }
};

// The main menu's title: pops in to 1.8, then breathes between 1 and 1.2.
class Title : public PopIn {
 public:
  double rate = 0.3;
  Title() : PopIn(1.8, 1) {}
  static void describe(FieldsOf<Title, Entity>& f) {
    f.integer("grow", &Title::grow).num("size", &Title::size).num("size_origin", &Title::size_origin)
        .num("rate", &Title::rate);
  }
  void onCreate() override {
    autoSignIn(world());
    x = world().screenW() / 2;
    depth = gs().hud_depth;
    popAfter(10, 40);
  }
  // Each breath after the pop is slower.
  void onStep() override {
    if (popFrame(rate, rate / 2)) {
      grow = 1;
      size = 1.2;
      rate = 0.18;
    }
    depth = gs().hud_depth;
  }
};

// --- layouts ------------------------------------------------------------

void backdrop(World& w) {
  w.create("menu_bg", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("shapes", 0, 0);
  for (int i = 0; i < 6; ++i) w.create("white_shapes", 0, 0);
}

void logoLayout(World& w) {
  // The session controller normally exists already (process start); the
  // weapons and goals controllers load their files once, before the
  // tutorial or the first run, whoever else may have made them already.
  if (w.count("Ctrl") == 0) createIfKnown(w, "Ctrl", 0, 0);
  if (w.count("WepCtrl") == 0) createIfKnown(w, "WepCtrl", 0, 0);
  if (w.count("GoalsCtrl") == 0) createIfKnown(w, "GoalsCtrl", 0, 0);
  w.create("LogoCtrl", 0, 0);
  w.create("logo", w.screenW() / 2, w.screenH() / 2);
}

void mainRoomLayout(World& w) {
  backdrop(w);
  w.create("sine", 0, w.screenH() / 2);
  w.create("title", 0, 110);
  createIfKnown(w, "MessageCtrl", 0, 0);
  w.create("play", 480, 300);
  w.create("weapons", 300, 415);
  w.create("btn_mavrok", 660, 415);
  w.create("options", 300, 515);
  w.create("btn_credits", 660, 515);
  w.create("close", 905, 55);
  w.create("sign_in", 480, 598);
  w.create("achievements", 895, 470);
  w.create("leaderboard", 895, 580);
}

void loadingLayout(World& w) {
  w.create("menu_bg", 0, 0);
  w.create("LoadingCtrl", 0, 0);
  w.create("hints", 0, 290);
  w.create("loading", 0, 570);
}

void levelLayout(World& w) {
  createIfKnown(w, "street", 0, 0);
  createIfKnown(w, "street", 960, 0);
  createIfKnown(w, "player_main", 170, 340);
  createIfKnown(w, "EnviroCtrl", 0, 0);
}

void xpAndGoalsLayout(World& w) {
  backdrop(w);
  createIfKnown(w, "xp_bar", 480, 110);
  createIfKnown(w, "headshot_20", 480, 250);
  createIfKnown(w, "mail_10", 480, 360);
  createIfKnown(w, "bottle_15", 480, 470);
  w.create("tap", 0, 585);
}

// Screens whose own contents come later: a backdrop and a way back.
void plainLayout(World& w) {
  backdrop(w);
  w.create("back", 120, 580);
}

void storeLayout(World& w) {
  backdrop(w);
  w.create("txt_store", 480, 70);
  w.create("back", 120, 580);
}

}  // namespace

void registerScreenFlow(KindRegistry& k, ScreenRegistry& s) {
  k.add<LogoCtrl>("LogoCtrl");
  k.add<Logo>("logo");
  k.add<LoadingCtrl>("LoadingCtrl");
  k.add<LoadingLabel>("loading");
  k.add<Hints>("hints");
  k.add<Title>("title");

  s.add({"Logo", kScreenW, kScreenH, logoLayout});
  s.add({"Main_Room", kScreenW, kScreenH, mainRoomLayout});
  s.add({"Loading", kScreenW, kScreenH, loadingLayout});
  s.add({"Level_1", kScreenW, kScreenH, levelLayout});
  s.add({"XP_and_Goals", kScreenW, kScreenH, xpAndGoalsLayout});
  s.add({"New_Rank", kScreenW, kScreenH, plainLayout});
  s.add({"Weapons", kScreenW, kScreenH, storeLayout});
  s.add({"Mavrok", kScreenW, kScreenH, storeLayout});
  s.add({"Options", kScreenW, kScreenH, plainLayout});
  s.add({"Credits", kScreenW, kScreenH, plainLayout});
  s.add({"Tutorial", kScreenW, kScreenH, plainLayout});
}

}  // namespace mv
