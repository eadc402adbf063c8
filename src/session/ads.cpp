// The interstitial between runs and the game-service buttons of the menu.
#include "game/helpers.hpp"
#include "game/menu.hpp"
#include "game/pop_in.hpp"
#include "game/settings.hpp"
#include "session/flow.hpp"
#include "session/kinds.hpp"

namespace mv {

namespace {

bool ready(World& w) { return w.ads().interstitialStatus() == kAdReady; }

// Shows one interstitial as soon as one is ready, retrying every 5 frames
// while the run screen lasts; afterwards it asks for the next one once.
class InterstitialCtrl : public Kind {
 public:
  void onCreate() override { setTimer(0, 10); }
  void onTimer(int n) override {
    if (n != 0) return;
    if (ready(world())) {
      world().ads().showInterstitial();
      gs().is_loading = 0;
    } else {
      setTimer(0, 5);
    }
  }
  void onStep() override {
    if (!ready(world()) && gs().is_loading == 0) {
      world().ads().loadInterstitial();
      gs().is_loading = 1;
    }
  }
};

// Shrinks away for good once the player is signed in.
class SignInButton : public PopIn {
 public:
  int die = 0, click = 1;
  double size_die = 0.01, rate = 0.4;
  SignInButton() : PopIn(1.3, 1) {}
  static void describe(FieldsOf<SignInButton, Entity>& f) {
    f.integer(MV_MEMBER(SignInButton, grow))
        .integer(MV_MEMBER(SignInButton, die))
        .integer(MV_MEMBER(SignInButton, click))
        .num(MV_MEMBER(SignInButton, size))
        .num(MV_MEMBER(SignInButton, size_origin))
        .num(MV_MEMBER(SignInButton, size_die))
        .num(MV_MEMBER(SignInButton, rate));
  }
  void onCreate() override {
    popAfter(20, 30);
    depth = gs().hud_depth;
  }
  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n == 1) click = 1;
  }
  // Pops and pulses (slower after the pop) until it dies.
  void onStep() override {
    if (die == 0) {
      if (popFrame(rate, rate / 2)) {
        grow = 1;
        size = 1.15;
        rate = 0.2;
      }
    } else if (die == 1 && easeTo(xscale, size_die, 0.4)) {
      visible = false;
      click = 0;
      // Nothing left to tap: a hidden button keeps no outline.
      xscale = 0;
    }
    yscale = xscale;
    if (world().games().signInStatus() == 1 && die == 0) die = 1;
  }
  void onTouchReleased() override {
    if (gs().clickable != 1 || click != 1) return;
    click = 0;
    setTimer(1, seconds(1));
    signInIfOnline(world());
  }
};

// Achievements and leaderboard: the platform's own screens, or a sign-in.
class ServiceButton : public MenuButton {
 public:
  explicit ServiceButton(bool board = false) : board_(board) {}
  void onCreate() override {
    MenuButton::onCreate();
    world().storage().write("init.ini", "Main", "total_time", gs().total_time);
  }

 protected:
  bool allowed() override { return clickable(); }
  void act() override {
    if (!onMobile(world())) return;
    GameService& g = world().games();
    if (g.signInStatus() == 1) {
      if (board_) g.showLeaderboard();
      else g.showAchievements();
    } else if (world().device().online()) {
      g.signIn();
    }
  }

 private:
  bool board_;
};

}  // namespace

KindDef interstitialCtrl() { return kindDef<InterstitialCtrl>(); }
KindDef signInButton() { return kindDef<SignInButton>(); }
KindDef serviceButton(bool board) { return kindDef<ServiceButton>(board); }

}  // namespace mv
