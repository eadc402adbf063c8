// The XP bar of the results screen: pops in, waits half a second, then
// counts the run's XP into the rank's XP, a fraction at a time, raising the
// rank each time the XP reaches the rank's threshold. Ranks have no top.
#include <cmath>
#include <string>

#include "engine/kinds.hpp"
#include "game/counting.hpp"
#include "game/feedback.hpp"
#include "game/helpers.hpp"
#include "game/kind.hpp"
#include "progress/kinds.hpp"
#include "progress/ranks.hpp"

namespace mv {

namespace {

constexpr Color kFill{227, 27, 27};
constexpr Color kRankInk{20, 20, 20};
// The fill, relative to the bar: 380 pixels at a full rank.
constexpr double kFillLeft = -174, kFillW = 380, kFillHalfH = 16;
// The rank number's centre on the bar's badge.
constexpr double kRankX = -228, kRankY = 2;

class XpBar final : public Kind, public Swell {
 public:
  XpBar() : Swell(1.6, 1) {}
  int start = 0;
  double go_xp = 0, show_xp = 0, amt = 0;

  static void describe(FieldsOf<XpBar, Entity>& f) {
    describeSwell(f)
        .integer(MV_MEMBER(XpBar, start))
        .num(MV_MEMBER(XpBar, go_xp))
        .num(MV_MEMBER(XpBar, show_xp))
        .num(MV_MEMBER(XpBar, amt));
  }

  void onCreate() override {
    World& w = world();
    x = w.screenW() / 2;
    xscale = yscale = 0;
    frame_speed = 0;
    // Reached without a run (no snapshot), the bar shows the rank as it is.
    go_xp = 0;
    if (const Entity* p = w.first("ParseCtrl")) go_xp = numberField(*p, "go_xp");
    gs().ad_timer += 2;
    removeBanner(w);
    setTimer(0, rng().irange(15, 20));
  }

  void onTimer(int n) override {
    if (n == 0) grow = 1;
    if (n == 1) start = 3;
  }

  void onStep() override {
    GameRecord& g = gs();
    yscale = xscale;
    if (swellStep(xscale, 0.28, 0.19)) start = 1;
    yscale = xscale;
    if (start == 1) {
      start = 2;
      setTimer(1, seconds(0.5));
    }
    if (start == 3) {
      amt = (go_xp - show_xp) * 0.07;
      show_xp += amt;
      g.xp += amt;
    }
    // Saved every frame from here on; a frame that changed nothing rewrites
    // nothing, so a long visit does not flush the same file 60 times a second.
    if (show_xp >= 0.99 * go_xp && (g.xp != saved_xp_ || g.rank != saved_rank_)) save(false);
    if (g.xp >= g.next_xp) {
      sound("snd_AK", 12);
      rankUp(g);
      burstConfetti(world(), x - 228, y + 10, 12);
      save(true);
    }
  }

  void onDraw(Canvas& c) override {
    if (!sprite) return;
    c.sprite(*sprite, 1, x, y, xscale, yscale, angle, tint, alpha);
    const GameRecord& g = gs();
    if (start >= 1) {
      const double part = std::fmin(1.0, std::fmax(0.0, g.xp / g.next_xp));
      c.rect(x + kFillLeft, y - kFillHalfH, x + kFillLeft + kFillW * part, y + kFillHalfH, kFill, alpha);
      c.text("hud_mid", wholeText(xpToNextRank(g)) + " XP to Next Rank", x, y + 90, kWhite, alpha);
    }
    c.sprite(*sprite, 0, x, y, xscale, yscale, angle, tint, alpha);
    if (start >= 1) outlinedText(c, rankFont(g.rank), wholeText(g.rank), x + kRankX, y + kRankY, kRankInk, alpha);
  }

 private:
  double saved_xp_ = -1, saved_rank_ = -1;  // as last written by this bar
  void save(bool withThreshold) {
    saveRank(world(), gs(), withThreshold);
    saved_xp_ = gs().xp;
    saved_rank_ = gs().rank;
  }
};

}  // namespace

KindDef xpBar() { return kindDef<XpBar>(); }

}  // namespace mv
