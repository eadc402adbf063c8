// The options screen's two switches (gore, menu music) and the credits: a
// breathing title that turns on drag scrolling, and the cards that slide
// in from the sides.
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "game/helpers.hpp"
#include "game/menu.hpp"
#include "game/pop_in.hpp"
#include "menus/kinds.hpp"

namespace mv {

namespace {

// A switch pops in to 1.5 and breathes between 1 and 1.2; a touch flips it
// (at most one flip per 10 frames) with a bounce, a shake and a click.
class Switch : public Breathing {
 public:
  double click = 1;

  Switch() : Breathing(1.5, 1, 0.3) {}

  template <class T>
  static FieldsOf<T, Entity>& describeSwitch(FieldsOf<T, Entity>& f) {
    return f.num(MV_MEMBER(Switch, click))
        .integer(MV_MEMBER(Switch, grow))
        .num(MV_MEMBER(Switch, size))
        .num(MV_MEMBER(Switch, rate));
  }

  void onCreate() override {
    x = world().screenW() / 2;
    depth = gs().hud_depth;
    frame = on() ? 0 : 1;
    popAfter(15, 45);
  }

  void onStep() override {
    frame = on() ? 0 : 1;
    breatheFrame(1.2, 0.18);
    rearmStep(click);
  }

  void onTouchReleased() override {
    if (click != 1) return;
    click = 0;
    flip();
    xscale = yscale = 0.9;
    grow = 1;
    size = 1.6;
    shakeCamera(world(), 3);
    sound("snd_menu_2", 13);
  }

 protected:
  virtual bool on() const = 0;
  virtual void flip() = 0;
};

// Gore on or off, saved at every flip so the choice outlives the process.
class GoreSwitch : public Switch {
 public:
  static void describe(FieldsOf<GoreSwitch, Entity>& f) { describeSwitch(f); }

 protected:
  bool on() const override { return gs().is_gore == 1; }
  void flip() override {
    gs().is_gore = 1 - gs().is_gore;
    world().storage().write("init.ini", "Main", "is_gore", gs().is_gore);
  }
};

// The menu music, on or off for now: the choice is not stored, and the
// next run start plays the run's music whatever it shows. It shows on entry
// whether music is playing.
class MusicSwitch : public Switch {
 public:
  int is_play = 1;
  static void describe(FieldsOf<MusicSwitch, Entity>& f) { describeSwitch(f).integer(MV_MEMBER(MusicSwitch, is_play)); }
  void onCreate() override {
    is_play = world().audio().musicPlaying() ? 1 : 0;
    Switch::onCreate();
  }

 protected:
  bool on() const override { return is_play == 1; }
  void flip() override {
    Audio& a = world().audio();
    if (a.musicPlaying()) {
      a.stopMusic();
      is_play = 0;
    } else {
      musicTo(world(), "music_menu");
      is_play = 1;
    }
  }
};

// The credits' title: pops in to 1.8 after 20..30 frames, then breathes
// between 1 and 1.16; scrolling starts with the pop.
class CreditsTitle : public Breathing {
 public:
  CreditsTitle() : Breathing(1.8, 1, 0.4) {}
  static void describe(FieldsOf<CreditsTitle, Entity>& f) {
    f.integer(MV_MEMBER(CreditsTitle, grow)).num(MV_MEMBER(CreditsTitle, size)).num(MV_MEMBER(CreditsTitle, rate));
  }
  void onCreate() override {
    depth = gs().hud_depth;
    popAfter(20, 30);
  }
  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n == 0) world().create("ScrollCtrl", 0, 0);
  }
  void onStep() override { breatheFrame(1.16, 0.2); }
};

struct CardRow {
  const char* kind;
  int frame;
  int from;  // -1 the left, 1 the right, 0 either, drawn on creation
};

constexpr std::array<CardRow, 5> kCards{{
    {"txt_graphics", 0, -1},
    {"txt_sound", 1, -1},
    {"txt_music", 2, 1},
    {"txt_code", 3, 1},
    {"txt_name", 1, 0},
}};

constexpr double kCardFar = 1400;

// A credit card waits 50..60 frames off the screen, then eases to the
// middle and stays there. Its y is the layout's.
class CreditCard : public Kind {
 public:
  explicit CreditCard(const CardRow& row) : row_(row) {}

  void onCreate() override {
    const int from = row_.from != 0 ? row_.from : (rng().irange(0, 1) == 0 ? -1 : 1);
    x = from * kCardFar;
    frame = row_.frame;
    depth = gs().hud_depth + 10;
    setTimer(0, rng().irange(50, 60));
  }
  void onTimer(int n) override {
    if (n == 0) coming_ = true;
  }
  void onStep() override {
    if (coming_) x = easeValue(x, world().screenW() / 2, 0.1);
  }

 private:
  const CardRow& row_;
  bool coming_ = false;
};

}  // namespace

KindDef goreSwitch() { return kindDef<GoreSwitch>(); }
KindDef musicSwitch() { return kindDef<MusicSwitch>(); }
KindDef creditsTitle() { return kindDef<CreditsTitle>(); }
KindDef creditCard(std::string_view name) {
  return kindDef<CreditCard>(std::cref(rowNamed(kCards, &CardRow::kind, name)));
}

}  // namespace mv
