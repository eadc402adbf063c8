// The rank-up screen: a title slides in, an explanation card and the big
// red star pop in, the red stars the rank-ups queued fly one by one into the
// big star, which counts the balance up, and a continue button leads on.
// Every red star earned is kept: a landing star saves the balance, and
// leaving early pays the stars still queued or in flight.
#include <cmath>

#include "game/counting.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/menu.hpp"
#include "game/pop_in.hpp"
#include "progress/kinds.hpp"
#include "progress/ranks.hpp"

namespace mv {

namespace {

GameRecord& stateOf(World& w) { return recordOf(w); }
double owedRedStars(World& w, bool settle = false);

// The balance and the stars still owed in one write, so a star is on disk
// in one of the two at every moment.
void saveRedStars(World& w) {
  w.storage().write("init.ini", "Main", {{"stars_red", stateOf(w).stars_red}, {kStarsOwedKey, owedRedStars(w)}});
}

// The title: eases in from the left toward the centre for ever.
class RankTitle final : public Kind {
 public:
  void onCreate() override { x = -1400; }
  void onStep() override { x = easeValue(x, world().screenW() / 2, 0.12); }
};

class ExplainRank final : public PopIn {
 public:
  ExplainRank() : PopIn(1.4, 1) {}
  static void describe(FieldsOf<ExplainRank, Entity>& f) { describeSwell(f); }
  void onCreate() override {
    x = world().screenW() / 2;
    popAfter(10, 30);
  }
  void onStep() override { pulseFrame(0.3, 0.18, 1.12); }
};

class BigRed final : public PopIn {
 public:
  BigRed() : PopIn(1.4, 1) {}
  int start = 0;
  double show = 0;
  static void describe(FieldsOf<BigRed, Entity>& f) {
    describeSwell(f).integer(MV_MEMBER(BigRed, start)).num(MV_MEMBER(BigRed, show));
  }
  void onCreate() override {
    x = world().screenW() / 2;
    popAfter(60, 80);
  }
  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n != 1) return;
    GameRecord& g = gs();
    if (g.stars_to_get > 0) {
      g.stars_to_get -= 1;
      if (Entity* s = world().create("stars_1", -1000, rng().irange(50, 600))) s->depth = depth - 2;
      shakeCamera(world(), cosmeticRng().irange(2, 4));
    }
    if (g.stars_to_get > 0) setTimer(1, 10);
  }
  void onStep() override {
    if (start == 1) {
      start = 2;
      setTimer(1, seconds(0.5));
    }
    if (pulseFrame(0.3, 0.18, 1.12) && start == 0) start = 1;
    if (start >= 1) show = countStep(show, gs().stars_red);
  }
  void onDraw(Canvas& c) override {
    drawSelf(c);
    // On the star's middle (its picture is centred on x).
    if (start >= 1) outlinedText(c, "hud_bigger", wholeText(show), x, y + 23, kWhite, alpha);
  }
};

class FlyingRedStar final : public Kind, public Swell {
 public:
  FlyingRedStar() : Swell(3, 1) {}
  int move = 0, die = 0;
  double gox = 0, goy = 0;
  static void describe(FieldsOf<FlyingRedStar, Entity>& f) {
    f.integer(MV_MEMBER(FlyingRedStar, move)).num(MV_MEMBER(FlyingRedStar, gox)).num(MV_MEMBER(FlyingRedStar, goy));
    describeSwell(f).integer(MV_MEMBER(FlyingRedStar, die));
  }
  // Still owed to the balance.
  bool unpaid() const { return die == 0 && !paid_; }
  // Paid by the tap that leaves: one that still lands while the next
  // screen waits for its files adds nothing.
  void paidAhead() { paid_ = true; }

  void onCreate() override {
    xscale = yscale = 1;
    setTimer(0, 2);
  }
  void onTimer(int n) override {
    if (n != 0) return;
    gox = world().screenW() / 2;
    goy = kBigRedY;
    if (const Entity* b = world().first("big_red")) {
      gox = b->x;
      goy = b->y;
    }
    move = 1;
    sound("snd_newredstar", 13);
  }
  void onStep() override {
    if (move == 1) {
      x = easeValue(x, gox, 0.13);
      y = easeValue(y, goy, 0.13);
      if (x >= 0.99 * gox) {
        move = 2;
        grow = 1;
      }
    }
    if (die == 0) {
      const bool rising = grow == 1;
      const bool settled = swellStep(xscale, 0.39, 0.26);
      if (rising && grow != 1) landed();
      if (settled) pay();
    } else if (dieShrinkStep(xscale, 0.4)) {
      remove();
      return;
    }
    yscale = xscale;
  }

 private:
  void landed() {
    shakeCamera(world(), cosmeticRng().irange(2, 4));
    burstConfetti(world(), x, y, 9);
    sound("snd_AK", 12);
  }
  void pay() {
    die = 1;
    if (paid_) return;
    paid_ = true;
    gs().stars_red += 1;
    saveRedStars(world());
  }
  bool paid_ = false;
};

// Queued and in flight: the player's, not yet in the balance. `settle`
// marks those in flight paid, for the caller that adds them.
double owedRedStars(World& w, bool settle) {
  double owed = stateOf(w).stars_to_get;
  w.each("stars_1", [&](Entity& e) {
    if (auto* s = dynamic_cast<FlyingRedStar*>(&e); s && s->unpaid()) {
      owed += 1;
      if (settle) s->paidAhead();
    }
  });
  return owed;
}

class RankContinue final : public PopIn {
 public:
  RankContinue() : PopIn(1.5, 1) {}
  static void describe(FieldsOf<RankContinue, Entity>& f) { describeSwell(f); }
  void onCreate() override {
    x = world().screenW() / 2;
    popAfter(180, 195);
  }
  void onStep() override { pulseFrame(0.24, 0.12, 1.1); }
  void onTouchReleased() override {
    World& w = world();
    GameRecord& g = gs();
    // The stars still waiting or flying are the player's too.
    const double owed = owedRedStars(w, true);
    g.stars_to_get = 0;
    if (owed > 0) {
      g.stars_red += owed;
      w.storage().write("init.ini", "Main", {{"stars_red", g.stars_red}, {kStarsOwedKey, 0}});
    }
    sound("snd_menu", 13);
    if (g.star_first == 0) {
      g.star_first = 1;
      w.storage().write("init.ini", "Main", "star_first", 1);
      w.gotoScreen("Mavrok");
    } else {
      w.gotoScreen("Main_Room");
    }
  }
};

}  // namespace

KindDef rankTitle() { return kindDef<RankTitle>(); }
KindDef explainRank() { return kindDef<ExplainRank>(); }
KindDef bigRed() { return kindDef<BigRed>(); }
KindDef flyingRedStar() { return kindDef<FlyingRedStar>(); }
KindDef rankContinue() { return kindDef<RankContinue>(); }

void newRankLayout(World& w) {
  placeMenuBackdrop(w);
  w.create("newrank", 0, kRankTitleY);
  w.create("explain_rank", 0, kExplainRankY);
  w.create("big_red", 0, kBigRedY);
  w.create("continue_2", 0, kRankContinueY);
}

}  // namespace mv
