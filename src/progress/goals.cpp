// The goals: the goals file, its controller and the goal cards of the
// results screen. Each row of the screen starts with its first card; a card
// whose goal is closed passes over it unseen and opens the next goal of the
// row; a card whose goal is met gets its tick, confetti and leaves, opening
// the next goal. Every change of a goal's state is written at once.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/kind.hpp"
#include "game/saved_values.hpp"
#include "progress/goals.hpp"
#include "progress/kinds.hpp"
#include "progress/state.hpp"

namespace mv {

namespace {

constexpr const char* kGoalsFile = "goals.ini";
constexpr const char* kGoalsSection = "Goals";

struct CounterRow {
  const char* key;
  double ProgressState::*field;
};
constexpr CounterRow kCounters[] = {
    {"goal_headshots", &ProgressState::goal_headshots},
    {"goal_mailbox", &ProgressState::goal_mailbox},
    {"goal_bottle", &ProgressState::goal_bottle},
    {"goal_shield", &ProgressState::goal_shield},
};
// Gives the key a counter is saved under, so a reset reaches the same entry the load reads. A
// counter used by a goal row needs a row in the table above.
const char* counterKey(double ProgressState::*field) {
  for (const CounterRow& c : kCounters)
    if (c.field == field) return c.key;
  return "";
}

// Index 3 gives "goal_done[3]". A goal's saved state hangs on its index, so renumbering a row
// hands it another goal's progress.
std::string doneKey(int index) { return "goal_done[" + std::to_string(index) + "]"; }

// Goal states come from a file anyone can edit: anything but 0..3 is open.
double goalState(double v) { return (v == 0 || v == 1 || v == 2 || v == 3) ? v : 0; }

// Takes several keys so that changes which belong together go out in one write.
void saveGoal(World& w, std::vector<std::pair<std::string, double>> keys) {
  w.storage().write(kGoalsFile, kGoalsSection, keys);
}

class GoalsCtrl final : public Kind {
 public:
  void onCreate() override {
    Storage& st = world().storage();
    ProgressState& g = part<ProgressState>();
    std::vector<std::pair<std::string, double>> keys;
    for (const CounterRow& c : kCounters) keys.emplace_back(c.key, 0);
    keys.emplace_back("can_shield", 0);
    for (const GoalRow& r : kGoals) keys.emplace_back(doneKey(r.index), 0);
    // Asked before the write below, which makes the file. On a first run the zeros are used
    // directly and not read back.
    const bool fresh = !st.exists(kGoalsFile);
    if (fresh) st.write(kGoalsFile, kGoalsSection, keys);
    auto value = [&](const std::string& key) { return fresh ? 0 : st.read(kGoalsFile, kGoalsSection, key, 0); };
    for (const CounterRow& c : kCounters) g.*c.field = savedCount(value(c.key));
    g.can_shield = savedFlag(value("can_shield"), 0);
    for (const GoalRow& r : kGoals) {
      g.goal_done[r.index] = goalState(value(doneKey(r.index)));
      // Target and label come from the table and not from the file, so an edit to a row also
      // reaches players with saved progress.
      g.goal_want[r.index] = r.target;
      g.goal[r.index] = r.label;
    }
  }
};

// `move`: 0 waiting, 1 sliding in, 2 standing, 3 the tick has settled, 4 a second's pause, 5
// leaving. The Tick sets 3 from outside; the card's own timers and steps do the rest.
class GoalCard final : public Kind, public Slide {
 public:
  explicit GoalCard(const GoalRow& r) : Slide(0, 1400, 0), row_(r) {}
  // `start`: 0 until the card stands, 1 standing, 2 once a met goal has been dealt with. `valid` 1
  // shows the number still to go, 0 shows "Done!".
  int val = 0, valid = 0, is_done = 0, start = 0, right = 0;
  double want = 0, have = 0, need = 0, starty = 0;
  Handle tick;

  static void describe(FieldsOf<GoalCard, Entity>& f) {
    f.integer(MV_MEMBER(GoalCard, val))
        .num(MV_MEMBER(GoalCard, want))
        .num(MV_MEMBER(GoalCard, have))
        .num(MV_MEMBER(GoalCard, need))
        .integer(MV_MEMBER(GoalCard, valid))
        .integer(MV_MEMBER(GoalCard, is_done));
    f.num(MV_MEMBER(Slide, gohere))
        .num(MV_MEMBER(GoalCard, starty))
        .num(MV_MEMBER(Slide, endhere))
        .integer(MV_MEMBER(Slide, move))
        .integer(MV_MEMBER(GoalCard, start))
        .ref(MV_MEMBER(GoalCard, tick))
        .integer(MV_MEMBER(GoalCard, right));
  }

  void onCreate() override {
    ProgressState& g = part<ProgressState>();
    frame = row_.frame;
    frame_speed = 0;
    gohere = world().screenW() / 2;
    x = -1400;
    starty = y;
    val = row_.index;
    want = row_.target;
    // A snapshot: zeroing the counter later does not change what this card shows or decides.
    have = g.*row_.counter;
    need = want - have;
    is_done = static_cast<int>(g.goal_done[row_.index]);
    // Met on an earlier visit that was left before it closed: still done.
    valid = (need > 0 && !metBefore()) ? 1 : 0;
    right = rng().irange(0, 1);
    setTimer(0, rng().irange(70, 80));
    if (row_.opensShields) {
      g.can_shield = 1;
      saveGoal(world(), {{"can_shield", 1}});
    }
  }

  void onTimer(int n) override {
    if (n == 0) move = 1;
    if (n == 1) {
      if (Entity* t = world().create("tick", 1400, rng().irange(100, 500))) {
        // The tick finds its card through this id, which is written only after create returns;
        // that is why Tick waits a frame before reading the card's place.
        writeField(*t, "goal_id", static_cast<double>(handle().id));
        t->depth = depth - 2;
        tick = t->handle();
      }
    }
    if (n == 2) {
      move = 5;
      setState(2);
    }
  }

  void onStep() override {
    ProgressState& g = part<ProgressState>();
    if (move == 1 && easeTo(x, gohere, 0.1)) {
      move = 2;
      start = 1;
    }
    if (move == 2 && start == 1 && have < want && onMobile(world())) drift();
    // Runs once, since `start` moves on to 2. The tick is due a second later.
    if (start == 1 && (have >= want || metBefore())) {
      start = 2;
      setTimer(1, seconds(1));
      // A card met on an earlier visit skips this: its counter was zeroed then, and anything
      // counted since stays for a later goal. For a goal met now the whole counter goes, surplus
      // included: 23 of 20 leaves 0, not 3.
      if (!metBefore()) {
        g.*row_.counter = 0;
        g.goal_done[row_.index] = 1;
        saveGoal(world(), {{doneKey(row_.index), 1}, {counterKey(row_.counter), 0}});
      }
    }
    // Moving on to 4 at once keeps the timer from being restarted every frame.
    if (move == 3) {
      move = 4;
      setTimer(2, seconds(1));
    }
    // State 3 is saved before the next card is made. That card takes over the row's height through
    // `starty`; a null `next` ends the row.
    if (move == 5 && easeTo(x, endhere, 0.1)) {
      setState(3);
      if (row_.next) world().create(row_.next, gohere, starty);
      remove();
      return;
    }
    // A goal already closed: the card crosses hidden and opens the next one through the step
    // above. The value 4 stays in this card and is not saved; it keeps this from repeating.
    if (is_done == 3) {
      is_done = 4;
      visible = false;
      move = 5;
    }
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start < 1) return;
    constexpr Color kInk{20, 20, 20};
    // Rounded up, so 0.4 left reads 1 and not 0.
    if (valid == 1)
      c.text("hud_mid", std::to_string(static_cast<long long>(std::ceil(need))) + " more to go!", x - 165, y + 17, kInk,
             alpha, Align::Left);
    else c.text("hud_mid", "Done!", x - 165, y + 16, kInk, alpha, Align::Left);
  }

 private:
  // Judged by the state found at creation; setState leaves `is_done` alone, so the answer does not
  // flip while the card is up.
  bool metBefore() const { return is_done == 1 || is_done == 2; }
  void setState(double s) {
    part<ProgressState>().goal_done[row_.index] = s;
    saveGoal(world(), {{doneKey(row_.index), s}});
  }
  // Half a pixel a frame with or against the tilt, as `right` was drawn; no tilt, no motion. The
  // clamp holds it in 448 to 556: 555.8 + 0.5 stops at 556.
  void drift() {
    const double tilt = world().device().tiltY();
    const double sign = tilt > 0 ? 1 : (tilt < 0 ? -1 : 0);
    x += (right == 1 ? 0.5 : -0.5) * sign;
    x = std::fmin(556, std::fmax(448, x));
  }
  const GoalRow& row_;
};

class Tick final : public Kind, public Swell {
 public:
  Tick() : Swell(1.7, 1) {}
  Handle goal_id;
  double go_x = 0, go_y = 0;
  int move = 0;

  static void describe(FieldsOf<Tick, Entity>& f) {
    f.ref(MV_MEMBER(Tick, goal_id))
        .num(MV_MEMBER(Tick, go_x))
        .num(MV_MEMBER(Tick, go_y))
        .integer(MV_MEMBER(Tick, move));
    describeSwell(f);
  }

  void onCreate() override {
    x = rng().irange(1300, 1400);
    xscale = yscale = 1;
    setTimer(0, 1);
  }

  void onTimer(int n) override {
    if (n != 0) return;
    if (const Entity* c = card()) {
      go_x = c->x + kTickDx;
      go_y = c->y;
    }
    move = 1;
  }

  void onStep() override {
    GoalCard* c = card();
    // The card removes itself when it has left, and the tick goes with it.
    if (!c) {
      remove();
      return;
    }
    depth = c->depth - 2;
    if (move == 1) {
      x = easeValue(x, go_x, 0.18);
      y = easeValue(y, go_y, 0.18);
      // It comes from the right, so x falls toward go_x, and being within 1% counts as arrived:
      // for 650 that is 656.5. The block below then pins it to the card in the same frame.
      if (x <= 1.01 * go_x) {
        move = 2;
        grow = 1;
        shakeCamera(world(), cosmeticRng().irange(2, 4));
      }
    }
    if (move == 2) {
      x = c->x + kTickDx;
      y = c->y;
    }
    // Read before swellStep, which changes `grow`: a swell that was rising and no longer is has
    // just peaked, so the burst and sound play at the top.
    const bool rising = grow == 1;
    const bool settled = swellStep(xscale, 0.28, 0.14);
    yscale = xscale;
    if (rising && grow != 1) {
      shakeCamera(world(), cosmeticRng().irange(2, 4));
      burstConfetti(world(), x, y, 10);
      sound("snd_goalmet", 12);
    }
    // Releases the card, which otherwise stays standing at 2.
    if (settled) c->move = 3;
  }

 private:
  static constexpr double kTickDx = 150;
  GoalCard* card() const { return dynamic_cast<GoalCard*>(world().get(goal_id)); }
};

}  // namespace

KindDef goalsCtrl() { return kindDef<GoalsCtrl>(); }
// The card keeps a reference to its row, so the row must come from a table that outlives it, as
// kGoals does.
KindDef goalCard(std::string_view name) { return kindDef<GoalCard>(std::cref(rowNamed(kGoals, &GoalRow::kind, name))); }
KindDef goalTick() { return kindDef<Tick>(); }

}  // namespace mv
