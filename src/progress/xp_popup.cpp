// XP popups pay at once, then swell, rise and fade where they were earned.
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/rewards.hpp"

namespace mv {

namespace {

struct XpRow {
  const char* kind;
  int frame;      // of the shared XP picture
  int amount;     // added to xp_lvl at creation
  bool hudDepth;  // false: keeps the depth its creator gave it
};
constexpr XpRow kXpRows[] = {
    {"xp_5", 0, 5, true},
    {"xp_10", 1, 10, true},
    {"xp_15", 2, 15, false},
};

class XpPopup : public Kind, public Swell {
 public:
  explicit XpPopup(const XpRow& r) : Swell(2, 1, 1), row_(r) {}
  double starty = 0, movey = 180, target = 0;
  int move = 0;
  int fade = 0;
  double fade_out = 0.01;

  static void describe(FieldsOf<XpPopup, Entity>& f) {
    f.num(MV_MEMBER(XpPopup, starty))
        .num(MV_MEMBER(XpPopup, movey))
        .num(MV_MEMBER(XpPopup, target))
        .integer(MV_MEMBER(XpPopup, move));
    describeSwell(f).integer(MV_MEMBER(XpPopup, fade)).num(MV_MEMBER(XpPopup, fade_out));
  }

  void onCreate() override {
    // One design for the three, a frame each: the kind's own picture, or a
    // shared "xp" one where the art has that.
    if (world().sprites().find("xp")) setSprite("xp");
    frame = row_.frame;
    frame_speed = 0;
    starty = y;
    target = starty - movey;
    xscale = yscale = 1;
    alpha = 1;
    if (row_.hudDepth) depth = gs().hud_depth;
    gs().xp_lvl += row_.amount;
    sound("snd_xp", 12);
  }

  void onStep() override {
    if (row_.hudDepth) depth = gs().hud_depth;
    yscale = xscale;
    if (swellStep(xscale, 0.3, 0.2)) {  // rise and fade together
      move = 1;
      fade = 1;
    }
    Slide::slide(y, move, target, target, 0.09, 0.09);
    if (fade == 1 && easeTo(alpha, fade_out, 0.08)) {
      fade = 2;
      remove();
      return;
    }
    yscale = xscale;
  }

 private:
  const XpRow& row_;
};

}  // namespace

KindDef xpPopup(std::string_view name) { return kindDef<XpPopup>(std::cref(rowNamed(kXpRows, &XpRow::kind, name))); }

}  // namespace mv
