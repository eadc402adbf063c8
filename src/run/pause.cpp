// The pause: the button in the top-left corner, the message that slides in
// over a dark overlay, and its continue and end buttons.
#include "run/pause.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/pop_in.hpp"
#include "game/register.hpp"
#include "run/kinds.hpp"
#include "session/flow.hpp"

namespace mv {

void removeDirectors(World& w) {
  for (const char* kind : {"EnemiesCtrl", "EnviroCtrl"}) w.each(kind, [](Entity& e) { e.remove(); });
}

void createDirectors(World& w) {
  w.create("EnemiesCtrl", 0, 0);
  w.create("EnviroCtrl", 32, 0);
}

namespace {

GameRecord& stateOf(World& w) { return recordOf(w); }

class PauseButton : public PopIn {
 public:
  int click = 1;  // takes a tap only while 1

  PauseButton() : PopIn(1.3, 1) {}

  static void describe(FieldsOf<PauseButton, Entity>& f) { describePop(f).integer(MV_MEMBER(PauseButton, click)); }

  void onCreate() override {
    popAfter(10, 30);
    depth = gs().hud_depth;
  }

  // Pops once; the next pop, if anyone asks for one, goes to 1.3 again.
  void onStep() override {
    if (popFrame(0.3, 0.2)) size = 1.3;
    depth = gs().hud_depth;
  }

  void onTouchReleased() override {
    if (takesTap()) pause();
  }

  // Once the run has ended the results own the screen: a pause message would
  // lie over them. Leaving the app then still stops play and sound (the host
  // stops stepping and suspends the audio). The first pulse's panel holds
  // its own pause: a second one under it would resume play while it shows.
  bool takesTap() { return click == 1 && world().count("die_msg") == 0 && world().count("pulse_msg") == 0; }

  void pause() {
    World& w = world();
    gs().paused = 1;
    writeField(*w.create("dark", 0, 0), "fade_to", 0.98);
    w.create("pause_msg", -1400, w.screenH() / 2);
    click = 0;
    removeDirectors(w);
    if (w.audio().musicPlaying()) w.audio().pauseMusic();
    w.audio().pauseAll();
  }
};

class ContinueButton : public PanelButton {
 public:
  Handle close;  // the end button

  static void describe(FieldsOf<ContinueButton, Entity>& f) {
    describePanelButton(f).ref(MV_MEMBER(ContinueButton, close));
  }

  // No guard: a second tap while the message slides out resumes again and
  // brings a second pair of directors; the next pause removes them all.
  void onTouchReleased() override {
    World& w = world();
    sound("snd_menu", 13);
    if (Entity* m = w.get(msg)) writeField(*m, "move", 3.0);
    if (Entity* e = w.get(close)) e->remove();
    gs().paused = 0;
    createDirectors(w);
    w.audio().resumeMusic();
    w.audio().resumeAll();
  }
};

class EndButton : public PanelButton {
 public:
  Handle cont;  // the continue button

  static void describe(FieldsOf<EndButton, Entity>& f) { describePanelButton(f).ref(MV_MEMBER(EndButton, cont)); }

  // The run is dropped: nothing of it is banked or saved.
  void onTouchReleased() override {
    World& w = world();
    GameRecord& g = gs();
    sound("snd_menu", 13);
    runReset(g);
    refillAmmunition(g);
    g.street = rng().irange(0, 3);
    g.ad_timer += 4;
    w.audio().stopAll();
    musicTo(w, "music_menu");
    w.gotoScreen("Main_Room");
  }
};

class PauseMsg : public Kind, public Slide {
 public:
  PauseMsg() : Slide(0, -400) {}
  Handle close, cont;

  static void describe(FieldsOf<PauseMsg, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .integer(MV_MEMBER(Slide, move))
        .ref(MV_MEMBER(PauseMsg, close))
        .ref(MV_MEMBER(PauseMsg, cont));
  }

  void onCreate() override {
    World& w = world();
    gohere = w.screenW() / 2;
    depth = gs().msg_depth;
    auto* end = w.create<EndButton>("btn_end", x, y);
    auto* go = w.create<ContinueButton>("continue_pause", x, y);
    close = end->handle();
    cont = go->handle();
    end->cont = cont;
    end->msg = handle();
    go->close = close;
    go->msg = handle();
    placeButtons();
  }

  void onStep() override {
    depth = gs().msg_depth;
    if (slideStep(x, 0.11, 0.13) == SlideEvent::Left) {
      World& w = world();
      w.setField("pause_HUD", "click", 1.0);
      w.setField("dark", "die", 1.0);
      // The continue button rides out with the message; once the message
      // is gone it would only sit off screen for the rest of the run.
      if (Entity* c = w.get(cont)) c->remove();
      remove();
      return;
    }
    placeButtons();
  }

 private:
  void placeButtons() {
    World& w = world();
    Entity* c = w.get(cont);
    if (!c) return;
    c->x = x - 88;
    c->y = y + 90;
    c->depth = depth - 2;
    if (Entity* e = w.get(close)) {
      e->x = x + 130;
      e->y = y + 90;
      e->depth = depth - 2;
    }
  }
};

}  // namespace

bool pauseRun(World& w) {
  if (stateOf(w).paused != 0) return false;
  PauseButton* ready = nullptr;
  w.each<PauseButton>("pause_HUD", [&](PauseButton& b) {
    if (!ready && b.takesTap()) ready = &b;
  });
  if (!ready) return false;
  ready->pause();
  return true;
}

KindDef pauseButton() { return kindDef<PauseButton>(); }
KindDef pauseMsg() { return kindDef<PauseMsg>(); }
KindDef pauseContinueButton() { return kindDef<ContinueButton>(); }
KindDef endButton() { return kindDef<EndButton>(); }

// Leaving the app mid-run pauses it just as the pause button would. While
// the button does not take a tap (the countdown, the pause message still on
// screen or sliding out, the results shown) nothing happens, as a tap would
// do nothing.
void onAppBackground(World& w) { pauseRun(w); }

}  // namespace mv
