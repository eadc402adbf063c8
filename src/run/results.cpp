// The end of a run: the results panel, the snapshot of the run's experience
// that rides into the rank screen, the continue button and the tap prompt.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/counting.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/pop_in.hpp"
#include "game/settings.hpp"
#include "run/kinds.hpp"
#include "session/flow.hpp"

namespace mv {

namespace {

// Whole numbers up, ignoring the rounding noise of a distance summed frame
// by frame (122.99999999 + 0.2 must not count as 124).
double roundUp(double v) { return std::ceil(v - kTolerance); }

constexpr const char* kGoalCounters[] = {"goal_headshots", "goal_mailbox", "goal_bottle", "goal_shield"};

// Keeps following the run's experience for 20 frames, then holds it.
class ParseCtrl : public Kind {
 public:
  double go_xp = 0;
  int get_them = 20;
  static void describe(FieldsOf<ParseCtrl, Entity>& f) {
    f.num(MV_MEMBER(ParseCtrl, go_xp)).integer(MV_MEMBER(ParseCtrl, get_them));
  }
  void onStep() override {
    if (get_them > 0) {
      go_xp = gs().xp_lvl;
      --get_them;
    }
  }
};

class DieMsg : public Kind, public Slide {
 public:
  DieMsg() : Slide(480, 0) {}
  double dist_main = 0, show_dist = 0, show_best = 0, show_stars = 0, stars_main = 0;
  int start = 0;
  Handle cont;
  static void describe(FieldsOf<DieMsg, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(DieMsg, dist_main))
        .num(MV_MEMBER(DieMsg, show_dist))
        .num(MV_MEMBER(DieMsg, show_best))
        .num(MV_MEMBER(DieMsg, show_stars))
        .num(MV_MEMBER(DieMsg, stars_main))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(DieMsg, start))
        .ref(MV_MEMBER(DieMsg, cont));
  }

  void onCreate() override {
    GameRecord& g = gs();
    World& w = world();
    gohere = w.screenW() / 2;
    x = -1400;
    y = w.screenH() / 2 - 60;
    depth = g.msg_depth;
    stars_main = g.stars_lvl;
    dist_main = roundUp(g.dist_lvl);
    if (dist_main > g.best_dist) {
      g.best_dist = dist_main;
      w.storage().write("init.ini", "Main", "best_dist", g.best_dist);
      setTimer(1, seconds(1));
    }
    setTimer(0, seconds(2));
    // One snapshot at a time, whatever happened to the last one.
    w.each("ParseCtrl", [](Entity& p) { p.remove(); });
    w.create("ParseCtrl", 0, 0);
    saveCounters(true);
    if (onMobile(w) && g.ad_timer >= g.max_ad_timer) {
      g.ad_timer = 0;
      w.create("InterstitialCtrl", 0, 0);
    }
  }

  void onTimer(int n) override {
    if (n == 1) {
      if (world().games().signInStatus() == 1)
        world().games().postScore(settings::kLeaderboardBestDist, gs().best_dist);
    } else if (n == 0) {
      gs().stars += stars_main;
      world().storage().write("init.ini", "Main", "stars", gs().stars);
      Entity* c = world().create("continue", x, y + 120);
      c->depth = depth - 1;
      cont = c->handle();
    }
  }

  void onStep() override {
    saveCounters(false);
    depth = gs().msg_depth;
    if (slideStep(x, 0.1, 0.1) == SlideEvent::Arrived) start = 1;
    stars_main = gs().stars_lvl;
    if (start == 1) {
      show_dist = roundUp(show_dist + (dist_main - show_dist) / 10);
      show_best = roundUp(show_best + (gs().best_dist - show_best) / 10);
      show_stars = roundUp(show_stars + (stars_main - show_stars) / 10);
    }
    if (Entity* c = world().get(cont)) {
      c->x = x;
      c->y = y + 120;
      c->depth = depth - 1;
    }
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start != 1) return;
    // + 0.0 turns the -0 a rounded-up tiny negative gives into 0.
    auto whole = [](double v) { return wholeText(std::trunc(v) + 0.0); };
    c.text("hud_mid", whole(show_stars), x, y - 106, kWhite, alpha);
    c.text("hud_mid", whole(show_dist) + " m", x + 80, y - 35, kWhite, alpha);
    c.text("hud_mid", whole(show_best) + " m", x + 80, y + 17, kWhite, alpha);
  }

 private:
  // The counters the results bank, as last written. The run goes on under
  // the panel and an explosion can still kill: each count is saved in the
  // frame it changes, so an app ended then keeps it.
  std::vector<double> savedRun_, savedGoals_;

  void saveCounters(bool withTime) {
    GameRecord& g = gs();
    World& w = world();
    std::vector<std::pair<std::string, double>> run{
        {"headshots", g.headshots}, {"killed", g.killed}, {"shield", g.shield}, {"pickup", g.pickup}};
    std::vector<double> runValues;
    for (const auto& kv : run) runValues.push_back(kv.second);
    if (withTime || runValues != savedRun_) {
      if (withTime) run.emplace_back("total_time", g.total_time);
      w.storage().write("init.ini", "Main", run);
      savedRun_ = runValues;
    }
    // The goal counters the game state holds.
    std::vector<std::pair<std::string, double>> goals;
    std::vector<double> goalValues;
    for (const char* key : kGoalCounters) {
      const double n = g.fields().number(g, key, "the game state");
      goals.emplace_back(key, n);
      goalValues.push_back(n);
    }
    if (withTime || goalValues != savedGoals_) {
      w.storage().write("goals.ini", "Goals", goals);
      savedGoals_ = goalValues;
    }
  }
};

// Pops in to 1.5 with a shake, then pulses between 1 and 1.1.
class ContinueButton : public PopIn {
 public:
  ContinueButton() : PopIn(1.5, 1) {}
  static void describe(FieldsOf<ContinueButton, Entity>& f) {
    f.integer(MV_MEMBER(ContinueButton, grow))
        .num(MV_MEMBER(ContinueButton, size))
        .num(MV_MEMBER(ContinueButton, size_origin));
  }
  void onCreate() override { popAfter(10, 25); }
  void onTimer(int n) override {
    if (n != 0) return;
    PopIn::onTimer(n);
    shakeCamera(world(), cosmeticRng().irange(3, 4));
  }
  void onStep() override {
    if (popFrame(0.24, 0.12)) {
      grow = 1;
      size = 1.1;
    }
  }
  void onTouchReleased() override {
    // Nothing leaves a paused game, or the next screen would start paused.
    if (paused()) return;
    sound("snd_menu", 13);
    world().gotoScreen("XP_and_Goals");
  }
};

// The blinking prompt that leaves the rank and goals screen.
class TapPrompt : public Kind, public Slide {
 public:
  TapPrompt() : Slide(480, 0, 0) {}
  double fade_to = 1, fade_out = 0.2, canclick = 1;
  int fade = 0;
  static void describe(FieldsOf<TapPrompt, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(TapPrompt, fade_to))
        .num(MV_MEMBER(TapPrompt, fade_out))
        .num(MV_MEMBER(TapPrompt, canclick))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(TapPrompt, fade));
  }
  void onCreate() override {
    gohere = world().screenW() / 2;
    x = 1400;
    alpha = 1;
    depth = gs().hud_depth;
    setTimer(0, rng().irange(330, 360));
  }
  void onTimer(int n) override {
    if (n == 0) move = 1;
  }
  void onStep() override {
    if (slideStep(x, 0.1, 0.1) == SlideEvent::Arrived) fade = 2;
    if (canclick < 1) canclick = std::min(1.0, canclick + 0.05);
    if (fade == 1 && easeTo(alpha, fade_to, 0.1)) fade = 2;
    if (fade == 2 && easeTo(alpha, fade_out, 0.1)) fade = 1;
  }
  // Only the words blink: the plate (frame 0) stays solid over the drifting
  // shapes behind it, the words (frame 1) take the prompt's alpha.
  void onDraw(Canvas& c) override {
    if (!visible || !sprite) return;
    c.sprite(*sprite, 0, x, y, xscale, yscale, angle, tint, 1);
    if (sprite->frames > 1) c.sprite(*sprite, 1, x, y, xscale, yscale, angle, tint, alpha);
  }
  void onTouchReleased() override {
    World& w = world();
    GameRecord& g = gs();
    sound("snd_menu", 13);
    // A track that ran out after death stays silent until the next run.
    if (w.audio().musicPlaying()) musicTo(w, "music_menu");
    g.ad_timer += 1;
    g.street = rng().irange(0, 3);
    if (canclick != 1) return;
    canclick = 0;
    const bool rankedUp = g.new_rank == 1;
    w.each("ParseCtrl", [](Entity& p) { p.remove(); });
    runReset(g);
    w.gotoScreen(rankedUp ? "New_Rank" : "Main_Room");
  }
};

}  // namespace

KindDef dieMsg() { return kindDef<DieMsg>(); }
KindDef parseCtrl() { return kindDef<ParseCtrl>(); }
KindDef resultsContinueButton() { return kindDef<ContinueButton>(); }
KindDef tapPrompt() { return kindDef<TapPrompt>(); }

}  // namespace mv
