// The star balances of the menu and store screens: a counter pops in, counts
// its number toward the balance (up, or down after a purchase) and saves the
// balance on creation, half a second later and every 6 s after. It stays
// fixed on the display while a store screen scrolls.
#include "game/counting.hpp"
#include "game/pop_in.hpp"
#include "progress/kinds.hpp"

namespace mv {

namespace {

struct CounterRow {
  const char* kind;
  double SessionState::*balance;
  const char* key;   // in the profile
  const char* font;  // of the number
  bool popsAgain;    // the red one grows to 2 again when a purchase re-pops it
};
constexpr CounterRow kCounters[] = {
    {"star_menu_HUD", &SessionState::stars, "stars", "hud_mid", false},
    {"star_menu_HUD_2", &SessionState::stars_red, "stars_red", "hud_bigger", true},
};

class BalanceCounter final : public PopIn {
 public:
  explicit BalanceCounter(const CounterRow& r) : PopIn(2, 1), row_(r) {}
  double valx = 0, valy = 0, rate = 0.34, show_stars = 0;
  int start = 0;

  static void describe(FieldsOf<BalanceCounter, Entity>& f) {
    f.num(MV_MEMBER(BalanceCounter, valx)).num(MV_MEMBER(BalanceCounter, valy));
    describeSwell(f)
        .num(MV_MEMBER(BalanceCounter, rate))
        .integer(MV_MEMBER(BalanceCounter, start))
        .num(MV_MEMBER(BalanceCounter, show_stars));
  }

  void onCreate() override {
    valx = x;
    valy = y;
    depth = gs().hud_depth;
    save();
    popAfter(15, 60);
    setTimer(1, seconds(0.5));
  }

  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n != 1) return;
    save();
    setTimer(1, seconds(6));
  }

  void onStep() override {
    if (popFrame(rate, rate / 2)) {
      start = 1;
      if (row_.popsAgain) size = 2;
    }
    const Camera& cam = world().camera();
    x = cam.x + valx;
    y = cam.y + valy;
    if (start == 1) show_stars = countStep(show_stars, gs().*row_.balance);
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start == 1) outlinedText(c, row_.font, wholeText(show_stars), x, y, kWhite, alpha);
  }

 private:
  void save() { world().storage().write("init.ini", "Main", row_.key, gs().*row_.balance); }
  const CounterRow& row_;
};

}  // namespace

KindDef balanceCounter(std::string_view name) {
  return kindDef<BalanceCounter>(std::cref(rowNamed(kCounters, &CounterRow::kind, name)));
}

}  // namespace mv
