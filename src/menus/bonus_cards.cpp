// The pre-run bonus cards: a one-time choice between a health card
// (`choose_pack`, +10 % max_hp) and an armour card (`choose_armor`, +10 %
// max_armor), with an info panel under each, a title and a caption. The
// cards pop in and breathe; a touch on either one ends the choice for both,
// so one choice gives one bonus: the other card slides out at once, the
// panels, title and caption leave, the chosen card bounces and, 2 s later,
// changes to the run without the run reset.
//
// No screen offers them: nothing in the game reads the armour, so the
// choice would be between a bonus and nothing. The kinds are complete and
// tested, ready for a screen that leads into a run.
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/pop_in.hpp"
#include "menus/kinds.hpp"

namespace mv {

namespace {

constexpr const char* kProfile = "init.ini";
constexpr const char* kMain = "Main";
constexpr double kCardBonus = 0.1;  // share of the maximum a card adds

struct CardRow {
  const char* kind;
  const char* other;  // the card not chosen
  double SessionState::*raises;
  const char* key;  // in the profile
};
constexpr CardRow kCards[] = {
    {"choose_pack", "choose_armor", &SessionState::max_hp, "max_hp"},
    {"choose_armor", "choose_pack", &SessionState::max_armor, "max_armor"},
};

// The panels, the title and the caption: they wait, slide in to their placed
// x from `from`, rest, and when told (`move` 3) slide out to `endhere` and go.
struct SliderRow {
  const char* kind;
  int frame;
  double from;  // where it waits, off the display
  double endhere;
  int delayLo, delayHi;
  double kIn, kOut;
};
constexpr SliderRow kSliders[] = {
    {"pack_info", 0, 2000, 2000, 40, 50, 0.1, 0.03},
    {"armor_info", 1, 2000, 2000, 40, 50, 0.1, 0.03},
    {"title_choose_up", 0, 1400, -1400, 10, 20, 0.08, 0.02},
    {"choose_text", 0, 1400, -1400, 35, 50, 0.08, 0.02},
};

class BonusCard final : public PopIn, public Slide {
 public:
  explicit BonusCard(const CardRow& r) : PopIn(2, 1), Slide(0, -1400, 0), row_(r) {}
  double rate = 0.27;
  int clicked = 0, canchoose = 1;

  static void describe(FieldsOf<BonusCard, Entity>& f) {
    describePop(f)
        .num(MV_MEMBER(BonusCard, rate))
        .integer(MV_MEMBER(BonusCard, clicked))
        .integer(MV_MEMBER(BonusCard, canchoose))
        .integer(MV_MEMBER(Slide, move))
        .num(MV_MEMBER(Slide, endhere));
  }

  void onCreate() override { popAfter(30, 50); }

  void onStep() override {
    // Pops in to 2, then breathes between 1 and 1.1.
    if (popFrame(rate, rate / 2)) {
      grow = 1;
      size = 1.1;
      rate = 0.27;
    }
    if (move == 5) {
      move = 6;
      setTimer(1, seconds(1));
    }
    if (move == 1) easeTo(x, endhere, 0.03);
  }

  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n == 1) {
      move = 1;
      setTimer(2, seconds(1));
    } else if (n == 2) {
      world().gotoScreen("Level_1");
    }
  }

  void onTouchReleased() override {
    if (clicked != 0 || canchoose != 1) return;
    World& w = world();
    // The choice is made: neither card takes another touch.
    for (const CardRow& r : kCards) w.setField(r.kind, "canchoose", 0.0);
    clicked = 1;
    w.setField("pack_info", "move", 3.0);
    w.setField("armor_info", "move", 3.0);
    grow = 1;
    size = 2;
    rate = 0.35;
    move = 5;
    w.setField(row_.other, "move", 1.0);
    w.setField("title_choose_up", "move", 3.0);
    w.setField("choose_text", "move", 3.0);
    shakeCamera(w, 4);
    GameRecord& g = gs();
    g.*row_.raises += g.*row_.raises * kCardBonus;
    w.storage().write(kProfile, kMain, row_.key, g.*row_.raises);
  }

 private:
  const CardRow& row_;
};

class BonusSlider final : public Kind, public Slide {
 public:
  explicit BonusSlider(const SliderRow& r) : Slide(0, r.endhere, 0), row_(r) {}
  int delay = 0;

  static void describe(FieldsOf<BonusSlider, Entity>& f) {
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(Slide, endhere))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(BonusSlider, delay));
  }

  void onCreate() override {
    frame = row_.frame;
    gohere = x;
    x = row_.from;
    delay = rng().irange(row_.delayLo, row_.delayHi);
    setTimer(0, delay);
  }
  void onTimer(int n) override {
    if (n == 0) move = 1;
  }
  void onStep() override {
    if (slideStep(x, row_.kIn, row_.kOut) == SlideEvent::Left) remove();
  }

 private:
  const SliderRow& row_;
};

}  // namespace

KindDef bonusCard(std::string_view name) {
  return kindDef<BonusCard>(std::cref(rowNamed(kCards, &CardRow::kind, name)));
}
KindDef bonusSlider(std::string_view name) {
  return kindDef<BonusSlider>(std::cref(rowNamed(kSliders, &SliderRow::kind, name)));
}

}  // namespace mv
