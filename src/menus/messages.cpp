// The main menu's modal messages: the daily star bonus, the store-rating
// request and the quit confirmation, the controller that decides when the
// first two open, the panels' buttons, and the continue button of the
// explanation panels elsewhere.
//
// Every panel behaves alike: it slides in from the left over a dark
// overlay, rests, slides out and, once wholly off the display, removes
// itself and the buttons it made, lifts the overlay and gives the menu its
// taps back. The table says where each panel goes, how fast, and which
// buttons it carries.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/sprites.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/pop_in.hpp"
#include "game/settings.hpp"
#include "menus/kinds.hpp"
#include "session/flow.hpp"

namespace mv {

namespace {

struct PanelButtonSpot {
  const char* kind;  // nullptr: no button
  double dx, dy;     // from the panel's position
};

// The links a panel keeps to its buttons, under the names each panel uses:
// yes and no on the quit confirmation, yes and later on the rate request.
struct PanelLinks {
  Handle yes, no, later;
};

struct PanelRow {
  const char* kind;
  double kIn, kOut;
  double endhere;  // x it slides out to; far enough that nothing of it shows
  bool timed;      // leaves by itself 3 s after arriving (the daily bonus)
  PanelButtonSpot yes, no;
  Handle PanelLinks::*second;  // which link holds the second button
};

// The rate request leaves to the left as far as the quit confirmation does:
// at -300 its right edge would still show on the display when removed.
constexpr std::array<PanelRow, 3> kPanels{{
    {"daily_msg", 0.1, 0.1, 1400, true, {nullptr, 0, 0}, {nullptr, 0, 0}, &PanelLinks::no},
    {"rate_msg", 0.1, 0.1, -350, false, {"yes_rate", 155, 115}, {"btn_later", -33, 115}, &PanelLinks::later},
    {"sure_msg", 0.15, 0.13, -350, false, {"yes_close", 100, 71}, {"no_close", -100, 71}, &PanelLinks::no},
}};

GameRecord& stateOf(World& w) { return recordOf(w); }

// The menu is usable again and a prompt may follow.
void menuFree(World& w) {
  w.setField("dark", "die", 1.0);
  w.setField("close", "click", 1.0);
  w.setField("MessageCtrl", "can", 1.0);
  stateOf(w).clickable = 1;
}

// A panel's button; the panel links the two of a pair and places them
// every frame, at its own depth - 2.
class MessageButton : public PanelButton {
 public:
  virtual void pairWith(Handle other) = 0;
};

// Dismisses its panel: the other button goes at once, this one rides out
// with the panel, which then removes it. The later button of the rate
// request is one of these, as the quit confirmation's no button is.
class DismissButton : public MessageButton {
 public:
  Handle yes;
  static void describe(FieldsOf<DismissButton, Entity>& f) {
    describePanelButton(f).ref(MV_MEMBER(DismissButton, yes));
  }
  void pairWith(Handle other) override { yes = other; }
  void onTouchReleased() override {
    sound("snd_menu", 13);
    World& w = world();
    if (Entity* y = w.get(yes)) y->remove();
    if (Entity* m = w.get(msg)) writeField(*m, "move", 3.0);
  }
};

// The yes button of a pair: it knows its no button.
class YesButton : public MessageButton {
 public:
  Handle no;
  template <class T>
  static void describe(FieldsOf<T, Entity>& f) {
    describePanelButton(f).ref(MV_MEMBER(YesButton, no));
  }
  void pairWith(Handle other) override { no = other; }
};

// Opens the game's store page. The panel stays open; "review" is 2 and
// saved only when the page really opened, so a failed open lets a later
// launch ask again.
class RateButton : public YesButton {
 public:
  void onTouchReleased() override {
    sound("snd_menu", 13);
    World& w = world();
    if (!w.system().openUrl(settings::storePage(w.device().os()))) return;
    gs().review = 2;
    w.storage().write("init.ini", "Main", "review", gs().review);
  }
};

// Ends the game. The play time since the last periodic save is written
// first, or quitting would lose up to 20 s of it.
class QuitButton : public YesButton {
 public:
  void onTouchReleased() override {
    sound("snd_menu", 13);
    world().storage().write("init.ini", "Main", "total_time", gs().total_time);
    world().system().quit();
  }
};

class MessagePanel : public Kind, public Slide, public PanelLinks {
 public:
  explicit MessagePanel(const PanelRow& row) : Slide(480, row.endhere), row_(row) {}

  template <class T>
  static FieldsOf<T, Entity>& describeSlide(FieldsOf<T, Entity>& f) {
    return f.num(MV_MEMBER(Slide, gohere)).num(MV_MEMBER(Slide, endhere)).integer(MV_MEMBER(Slide, move));
  }
  static void describe(FieldsOf<MessagePanel, Entity>& f) {
    describeSlide(f).ref(MV_MEMBER(PanelLinks, yes)).ref(MV_MEMBER(PanelLinks, no));
  }

  void onCreate() override {
    World& w = world();
    gohere = w.screenW() / 2;
    endhere = row_.endhere;
    depth = gs().msg_depth;
    gs().clickable = 0;
    MessageButton* y = makeButton(row_.yes);
    MessageButton* n = makeButton(row_.no);
    if (y && n) {
      y->pairWith(n->handle());
      n->pairWith(y->handle());
    }
    if (y) yes = y->handle();
    if (n) this->*row_.second = n->handle();
    placeButtons();
  }

  void onStep() override {
    depth = gs().msg_depth;
    const SlideEvent e = slideStep(x, row_.kIn, row_.kOut);
    if (e == SlideEvent::Left) {
      menuFree(world());
      remove();
      return;
    }
    if (e == SlideEvent::Arrived) arrived();
    placeButtons();
  }

  // Gone from the screen: nothing of it stays behind.
  void onRemove() override {
    for (Handle h : {yes, this->*row_.second})
      if (Entity* b = world().get(h)) b->remove();
  }

 protected:
  virtual void arrived() {}

 private:
  const PanelRow& row_;

  MessageButton* makeButton(const PanelButtonSpot& s) {
    if (!s.kind) return nullptr;
    auto* b = world().create<MessageButton>(s.kind, x + s.dx, y + s.dy);
    b->msg = handle();
    return b;
  }

  void place(Handle h, const PanelButtonSpot& s) {
    if (Entity* b = world().get(h)) {
      b->x = x + s.dx;
      b->y = y + s.dy;
      b->depth = depth - 2;
    }
  }

  void placeButtons() {
    place(yes, row_.yes);
    place(this->*row_.second, row_.no);
  }
};

// The rate request names its second button `later`.
class RatePanel : public MessagePanel {
 public:
  using MessagePanel::MessagePanel;
  static void describe(FieldsOf<RatePanel, Entity>& f) {
    describeSlide(f).ref(MV_MEMBER(PanelLinks, yes)).ref(MV_MEMBER(PanelLinks, later));
  }
};

// The daily bonus: counts its amount up once in place, pays it 3 s later
// and leaves. Whatever ends the screen first (the buttons that do not wait
// for a message) pays it too.
class DailyPanel : public MessagePanel {
 public:
  explicit DailyPanel(const PanelRow& row) : MessagePanel(row) {}
  double valx = 50, valy = 23;
  int add = 0, start = 0, paid = 0;
  double show = 0;

  static void describe(FieldsOf<DailyPanel, Entity>& f) {
    describeSlide(f)
        .num(MV_MEMBER(DailyPanel, valx))
        .num(MV_MEMBER(DailyPanel, valy))
        .integer(MV_MEMBER(DailyPanel, add));
    f.num(MV_MEMBER(DailyPanel, show)).integer(MV_MEMBER(DailyPanel, start)).integer(MV_MEMBER(DailyPanel, paid));
  }

  void onCreate() override {
    MessagePanel::onCreate();
    add = rng().irange(500, 1000);
  }

  void onStep() override {
    MessagePanel::onStep();
    if (alive() && start >= 1) show = std::ceil(show + (add - show) / 10);
  }

  void onTimer(int n) override {
    if (n != 0) return;
    move = 3;
    pay();
  }
  void onScreenEnd() override { pay(); }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start < 1) return;
    const std::string s = std::to_string(static_cast<long long>(show));
    const double tx = x + valx, ty = y + valy;
    constexpr Color kInk{0, 0, 0};
    constexpr double kRim[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kRim) c.text("hud_big", s, tx + d[0], ty + d[1], kInk, alpha);
    c.text("hud_big", s, tx, ty, Color{245, 198, 71}, alpha);
  }

 protected:
  void arrived() override {
    start = 1;
    setTimer(0, seconds(3));
  }

 private:
  void pay() {
    if (paid != 0) return;
    paid = 1;
    payDailyBonus(world(), add);
  }
};

// Opens the daily bonus and the rate request on the main menu, one at a
// time, and only while the menu is usable: never over an open quit
// confirmation or another prompt.
class MessageCtrl : public Kind {
 public:
  int can = 1;
  static void describe(FieldsOf<MessageCtrl, Entity>& f) { f.integer(MV_MEMBER(MessageCtrl, can)); }

  // A main menu starts with no message open, whatever the last visit left
  // (a panel ends with its screen, and an unguarded button can leave the
  // screen under one).
  void onCreate() override { gs().clickable = 1; }

  void onStep() override {
    GameRecord& g = gs();
    if (can != 1 || g.clickable != 1) return;
    if (g.is_daily == 1) {
      g.is_daily = 2;
      open("daily_msg");
      return;
    }
    if (g.review != 0) return;
    const bool firstLaunchDue = g.played == 0 && g.session_time >= g.review_time;
    const bool laterLaunchDue = g.played > 0 && g.total_time >= g.review_time && g.session_time >= 90;
    if (firstLaunchDue || laterLaunchDue) {
      g.review = 1;
      open("rate_msg");
    }
  }

 private:
  void open(const char* panel) {
    World& w = world();
    can = 0;
    w.create("dark", 0, 0);
    w.create(panel, -1400, w.screenH() / 2);
  }
};

// The continue button that explanation panels put on themselves: a tap
// sends the panel out (its creator keeps the button placed and reacts).
class ContinueButton3 : public PopIn {
 public:
  int canclick = 1;
  Handle msg;

  ContinueButton3() : PopIn(1.5, 1) {}

  static void describe(FieldsOf<ContinueButton3, Entity>& f) {
    describePop(f).integer(MV_MEMBER(ContinueButton3, canclick)).ref(MV_MEMBER(ContinueButton3, msg));
  }

  void onCreate() override { popAfter(10, 25); }
  void onTimer(int n) override {
    PopIn::onTimer(n);
    if (n == 0) shakeCamera(world(), cosmeticRng().irange(3, 4));
  }
  void onStep() override { pulseFrame(0.24, 0.12, 1.1); }
  void onTouchReleased() override {
    if (canclick != 1) return;
    canclick = 0;
    if (Entity* m = world().get(msg)) writeField(*m, "move", 3.0);
    sound("snd_menu", 13);
  }
};

}  // namespace

KindDef messageCtrl() { return kindDef<MessageCtrl>(); }
KindDef messagePanel(std::string_view name) {
  const PanelRow& row = rowNamed(kPanels, &PanelRow::kind, name);
  if (row.timed) return kindDef<DailyPanel>(std::cref(row));
  if (row.second == &PanelLinks::later) return kindDef<RatePanel>(std::cref(row));
  return kindDef<MessagePanel>(std::cref(row));
}
KindDef rateButton() { return kindDef<RateButton>(); }
KindDef quitButton() { return kindDef<QuitButton>(); }
KindDef dismissButton() { return kindDef<DismissButton>(); }
KindDef continueButton3() { return kindDef<ContinueButton3>(); }

}  // namespace mv
