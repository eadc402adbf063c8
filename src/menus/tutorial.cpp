// The first-launch tutorial: the moving lesson (two markers in the strip),
// the shooting lesson (three bottles), a star reward, and straight on into
// the first run. Each step's entities slide in from the right, wait for a
// time or for the player, slide out and create the next step's.
#include <cmath>
#include <functional>
#include <string>

#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/kind.hpp"
#include "game/weapon_numbers.hpp"
#include "menus/kinds.hpp"
#include "player/state.hpp"
#include "progress/rewards.hpp"
#include "session/flow.hpp"

namespace mv {

namespace {

constexpr double kOffRight = 2000;    // where cards wait and leave to
constexpr double kMarkerRadius = 36;  // the marker's ring at scale 1
constexpr double kFinishStar = 10;
// The bottle count rests at the foot of the street, in the middle: the
// moving lesson leaves the player at the top of his walk, where a card in
// the strip's corner would hide him for the whole shooting step.
constexpr double kBottleCountX = 480, kBottleCountY = 596;
// The lesson cards stand right of the player they teach about (x 126..226):
// breathing to 1.1 a card reaches 345 px left of its place.
constexpr double kCardX = 585, kCardY = 288;

// A step title, told its task is done (see StepTitle::done).
void titleDone(World& w, const char* kind);

// --- lesson cards ----------------------------------------------------------

struct LessonRow {
  const char* kind;
  bool startsMusic;  // the menu music from the top as the tutorial begins
  const char* area;  // the touch area the lesson points at, sent away at the unlock
  void (*unlock)(World& w);
  const char* next;  // created as the card has left
  double nextX, nextY;
};

void unlockWalk(World& w) {
  if (Entity* p = w.first("player_tutorial")) writeField(*p, "canmove", 1.0);
}
void unlockRevolver(World& w) { recordOf(w).part<PlayerState>().wepcan[1] = 1; }

constexpr LessonRow kLessons[] = {
    {"tut_moving", true, "move_area", unlockWalk, "move_target", 56, 470},
    {"tut_shooting", false, "shoot_area", unlockRevolver, "bottle_msg", kBottleCountX, kBottleCountY},
};

// In past its place by 40 pixels, back to it, then a pulse for ever; 6 s
// after creation it unlocks its lesson and leaves.
class LessonCard : public Kind, public Swell {
 public:
  explicit LessonCard(const LessonRow& row) : Swell(1.1, 1), row_(row) {}
  int move = 1;
  double target = 0, gohere = 0, endhere = kOffRight;

  static void describe(FieldsOf<LessonCard, Entity>& f) {
    f.integer(MV_MEMBER(LessonCard, move)).num(MV_MEMBER(LessonCard, target)).num(MV_MEMBER(LessonCard, gohere));
    f.num(MV_MEMBER(LessonCard, endhere)).integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size));
  }

  void onCreate() override {
    gohere = x;
    target = x - 40;
    x = kOffRight;
    depth = gs().hud_depth;
    setTimer(0, seconds(6));
    if (row_.startsMusic) musicTo(world(), "music_menu");
  }

  void onTimer(int n) override {
    if (n != 0) return;
    move = 3;
    world().each(row_.area, [](Entity& e) { writeField(e, "die", 1.0); });
    row_.unlock(world());
    shakeCamera(world());
  }

  void onStep() override {
    depth = gs().hud_depth;
    // The moves are read in order: the next one starts in the frame the
    // last one ends.
    if (move == 1 && easeTo(x, target, 0.1)) {
      move = 2;
      target = gohere;
    }
    if (move == 2 && easeTo(x, target, 0.1)) {
      move = 0;
      grow = 1;
    }
    if (move == 3 && easeTo(x, endhere, 0.1)) {
      world().create(row_.next, row_.nextX, row_.nextY);
      remove();
      return;
    }
    if (swellStep(xscale, 0.2, 0.1)) {
      grow = 1;
      size = 1.1;
    }
    yscale = xscale;
  }

 private:
  const LessonRow& row_;
};

// --- step titles -----------------------------------------------------------

struct TitleRow {
  const char* kind;
  double shrinkK;  // the bounce's way back down
  void (*leaving)(World& w);
};

void afterWalking(World& w) {
  w.create("tut_shooting", kCardX, kCardY);
  w.create("text_shooting", 380, 39);
  w.create("shoot_area", 116, 134);
}
void afterShooting(World&) {}

constexpr TitleRow kTitles[] = {
    {"text_moving", 0.15, afterWalking},
    {"text_shooting", 0.13, afterShooting},
};

// Frame 0 names the task, frame 1 says it is done; 2 s after that it leaves.
class StepTitle : public Kind, public Slide, public Swell {
 public:
  explicit StepTitle(const TitleRow& row) : Slide(0, kOffRight), Swell(1.5, 1), row_(row) {}

  static void describe(FieldsOf<StepTitle, Entity>& f) {
    f.integer(MV_MEMBER(Slide, move)).num(MV_MEMBER(Slide, gohere)).num(MV_MEMBER(Slide, endhere));
    f.integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size));
  }

  // The task is done: the done frame, a bounce and the chain sound.
  void done() {
    frame = 1;
    move = 2;
    grow = 1;
    size = 1.5;
    sound("snd_chain", 14);
  }

  void onCreate() override {
    frame = 0;
    gohere = x;
    x = kOffRight;
    depth = gs().hud_depth;
  }

  void onTimer(int n) override {
    if (n == 0) move = 3;
  }

  void onStep() override {
    depth = gs().hud_depth;
    if (move == 1 && easeTo(x, gohere, 0.1)) move = 0;
    if (move == 2) {
      move = 10;
      setTimer(0, seconds(2));
    }
    if (move == 3 && easeTo(x, endhere, 0.1)) {
      row_.leaving(world());
      remove();
      return;
    }
    swellStep(xscale, 0.26, row_.shrinkK);
    yscale = xscale;
  }

 private:
  const TitleRow& row_;
};

void titleDone(World& w, const char* kind) {
  if (auto* t = w.first<StepTitle>(kind)) t->done();
}

// --- markers and their pointers ---------------------------------------------

// An arrow that flies in from the right to its marker and points at it.
class Pointer : public Kind, public Swell {
 public:
  Pointer() : Swell(1.5, 1) {}
  Handle myid;
  int die = 0;

  static void describe(FieldsOf<Pointer, Entity>& f) {
    f.ref(MV_MEMBER(Pointer, myid)).integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size));
    f.integer(MV_MEMBER(Pointer, die));
  }

  void onCreate() override { setTimer(0, seconds(0.5)); }

  void onTimer(int n) override {
    if (n != 0) return;
    grow = 1;
    size = 1.5;
    setTimer(0, seconds(1));
  }

  void onStep() override {
    const Entity* marker = world().get(myid);
    if (!marker || die == 1) {
      if (shrinkAway(*this, 0.27, 0.01)) remove();
      return;
    }
    x = easeValue(x, marker->x, 0.1);
    y = easeValue(y, marker->y, 0.1);
    depth = marker->depth - 2;
    swellStep(xscale, 0.2, 0.25);
    yscale = xscale;
  }
};

// A ring in the strip where the finger goes. The player has reached it when
// he stands level with it: the ring lies in the strip, left of him, so it
// is his height that must meet the ring's.
class MoveTarget : public Kind, public Swell {
 public:
  MoveTarget() : Swell(2, 1) {}
  int more = 1, hit = 0, die = 0;
  Handle point;

  static void describe(FieldsOf<MoveTarget, Entity>& f) {
    f.integer(MV_MEMBER(MoveTarget, more)).integer(MV_MEMBER(MoveTarget, hit)).integer(MV_MEMBER(MoveTarget, die));
    f.integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size)).ref(MV_MEMBER(MoveTarget, point));
  }

  void onCreate() override {
    xscale = yscale = 0;
    depth = gs().hud_depth;
    setTimer(0, rng().irange(10, 20));
    const double py = cosmeticRng().irange(0, static_cast<int>(world().screenH()));
    if (auto* p = world().create<Pointer>("pointer", 1000, py)) {
      p->myid = handle();
      p->depth = depth - 2;
      point = p->handle();
    }
  }

  void onTimer(int n) override {
    if (n != 0) return;
    grow = 1;
    sound("snd_getmissile", 12);
  }

  void onStep() override {
    depth = gs().hud_depth;
    if (die == 1) {
      if (shrinkAway(*this, 0.3, 0.01)) remove();
      return;
    }
    if (swellStep(xscale, 0.27, 0.12)) {
      grow = 1;
      size = 1.2;
    }
    yscale = xscale;
    if (hit == 0 && reached()) arrive();
  }

 private:
  bool reached() const {
    const Entity* p = world().first("player_tutorial");
    return p && std::fabs(p->y - y) <= kMarkerRadius * yscale;
  }

  void arrive() {
    hit = 1;
    die = 1;
    if (Entity* p = world().get(point)) writeField(*p, "die", 1.0);
    sound("snd_health", 13);
    if (more == 1) {
      more = 0;
      if (Entity* next = world().create("move_target", x, 153)) writeField(*next, "more", 0.0);
      return;
    }
    more = 1000;
    world().create("642_HUD", 886, 571);
    titleDone(world(), "text_moving");
  }
};

// --- bottles -----------------------------------------------------------------

// Counts the bottles broken (the bottles tell it), from the first one on,
// even before it has arrived; at three it sends the shooting title done
// and leaves, and with it the bottles stop.
class BottleMsg : public Kind, public Swell {
 public:
  BottleMsg() : Swell(1.3, 1) {}
  int bottle = 0, bottlemax = 3, move = 0, start = 0;
  double gohere = 0;

  static void describe(FieldsOf<BottleMsg, Entity>& f) {
    f.integer(MV_MEMBER(BottleMsg, bottle)).integer(MV_MEMBER(BottleMsg, bottlemax));
    f.integer(MV_MEMBER(BottleMsg, move)).integer(MV_MEMBER(BottleMsg, start)).num(MV_MEMBER(BottleMsg, gohere));
    f.integer(MV_MEMBER(Swell, grow)).num(MV_MEMBER(Swell, size));
  }

  void onCreate() override {
    gohere = x;
    x = kOffRight;
    depth = gs().hud_depth;
    world().create("bottleCtrl", 0, 0);
    setTimer(0, rng().irange(20, 40));
  }

  void onTimer(int n) override {
    if (n == 0) {
      move = 1;
    } else if (n == 1) {
      move = 4;
      shakeCamera(world());
    }
  }

  void onStep() override {
    depth = gs().hud_depth;
    if (move == 1 && easeTo(x, gohere, 0.1)) {
      move = 2;
      start = 1;
    }
    if (bottle >= bottlemax && move == 2) {
      move = 3;
      setTimer(1, seconds(1.3));
      titleDone(world(), "text_shooting");
    }
    if (move == 4 && easeTo(x, kOffRight, 0.1)) {
      world().each("bottleCtrl", [](Entity& e) { e.remove(); });
      world().create("tut_finish", world().screenW() / 2, -1400);
      remove();
      return;
    }
    swellStep(xscale, 0.26, 0.14);
    yscale = xscale;
  }

  void onDraw(Canvas& c) override {
    drawSelf(c);
    if (start != 1) return;
    const std::string s = std::to_string(bottle) + "/" + std::to_string(bottlemax);
    c.text("hud_mid", s, x, y, kWhite, alpha, Align::Center);
  }
};

// Sends the street's bottles in from the right for as long as it exists.
class BottleCtrl : public Kind {
 public:
  void onCreate() override { setTimer(0, seconds(rng().irange(1, 2))); }
  void onTimer(int n) override {
    if (n != 0) return;
    const double bx = rng().irange(980, 1100);
    world().create("bottle", bx, rng().irange(151, 544));
    setTimer(0, seconds(rng().irange(3, 5)));
  }
};

// --- finish -------------------------------------------------------------------

// Drops in from above, pays a star, then refills the guns and opens the
// first run, with the tutorial's stars and bottles kept for it.
class TutFinish : public Kind {
 public:
  int move = 0;
  double gohere = 0, endhere = kOffRight;

  static void describe(FieldsOf<TutFinish, Entity>& f) {
    f.integer(MV_MEMBER(TutFinish, move)).num(MV_MEMBER(TutFinish, gohere)).num(MV_MEMBER(TutFinish, endhere));
  }

  void onCreate() override {
    world().each("642_HUD", [](Entity& e) { e.remove(); });
    gohere = world().screenH() / 2;
    depth = gs().hud_depth;
    setTimer(0, rng().irange(30, 45));
  }

  void onTimer(int n) override {
    GameRecord& g = gs();
    if (n == 0) {
      move = 1;
    } else if (n == 1) {
      move = 4;
      shakeCamera(world());
      PlayerState& p = g.part<PlayerState>();
      const int carried = static_cast<int>(p.num);
      if (isWeapon(carried)) p.wepammo[carried] = p.wepmaxammo[carried];
    } else if (n == 2) {
      musicTo(world(), "music_run");
      refillAmmunition(g);
      world().gotoScreen("Level_1");
    }
  }

  void onStep() override {
    depth = gs().hud_depth;
    if (move == 1 && easeTo(y, gohere, 0.1)) {
      move = 2;
    } else if (move == 2) {
      move = 3;
      giveStar(world(), x, y, kFinishStar);
      setTimer(1, seconds(2));
    } else if (move == 4 && easeTo(x, endhere, 0.1)) {
      move = 5;
      setTimer(2, seconds(0.5));
    }
  }
};

const LessonRow& lessonNamed(std::string_view name) { return rowNamed(kLessons, &LessonRow::kind, name); }
const TitleRow& titleNamed(std::string_view name) { return rowNamed(kTitles, &TitleRow::kind, name); }

}  // namespace

KindDef lessonCard(std::string_view name) { return kindDef<LessonCard>(std::cref(lessonNamed(name))); }
KindDef stepTitle(std::string_view name) { return kindDef<StepTitle>(std::cref(titleNamed(name))); }
KindDef moveTarget() { return kindDef<MoveTarget>(); }
KindDef tutorialPointer() { return kindDef<Pointer>(); }
KindDef bottleMsg() { return kindDef<BottleMsg>(); }
KindDef bottleCtrl() { return kindDef<BottleCtrl>(); }
KindDef tutFinish() { return kindDef<TutFinish>(); }

void tutorialLayout(World& w) {
  w.create("street", 0, 0);
  w.create("street", 960, 0);
  w.create("move_area", 0, 0);
  w.create("player_tutorial", 170, 340);
  w.create("star_HUD", 828, 75);
  w.create("text_moving", 380, 39);
  w.create("tut_moving", kCardX, kCardY);
}

}  // namespace mv
