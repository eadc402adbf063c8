// The session controller: loads or creates the profile init.ini, sets the
// session fields every other part reads, and keeps the play-time clocks.
// It lives from process start to process end.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/kind.hpp"
#include "game/saved_values.hpp"
#include "game/settings.hpp"
#include "progress/ranks.hpp"
#include "session/flow.hpp"
#include "session/kinds.hpp"
#include "session/services.hpp"

namespace mv {

namespace {

// The range of values play can reach, which a value read is brought into.
enum class Sound { Count, Flag, Health, Stage, Xp, Threshold, Rank, Distance, Day, Review };

struct ProfileKey {
  const char* key;
  double fallback;
  double SessionState::*field;
  Sound sound;
};

// Keys in the order the first launch writes them. "last" and "review_time"
// have their own rules when missing (see load()).
constexpr std::array<ProfileKey, 33> kProfileKeys{{
    {"max_hp", 100, &SessionState::max_hp, Sound::Health},
    {"max_armor", 100, &SessionState::max_armor, Sound::Health},
    {"hp_stage", 0, &SessionState::hp_stage, Sound::Stage},
    {"armor", 0, &SessionState::armor, Sound::Count},
    {"stars", 0, &SessionState::stars, Sound::Count},
    {"stars_red", 1, &SessionState::stars_red, Sound::Count},
    {"xp", 0, &SessionState::xp, Sound::Xp},
    {"next_xp", 800, &SessionState::next_xp, Sound::Threshold},
    {"rank", 1, &SessionState::rank, Sound::Rank},
    {"best_dist", 0, &SessionState::best_dist, Sound::Distance},
    {"headshots", 0, &SessionState::headshots, Sound::Count},
    {"shield", 0, &SessionState::shield, Sound::Count},
    {"pickup", 0, &SessionState::pickup, Sound::Count},
    {"killed", 0, &SessionState::killed, Sound::Count},
    {"got_m60", 0, &SessionState::got_m60, Sound::Flag},
    {"got_rpg", 0, &SessionState::got_rpg, Sound::Flag},
    {"got_air", 0, &SessionState::got_air, Sound::Flag},
    {"got_p90", 0, &SessionState::got_p90, Sound::Flag},
    {"mavr_msg", 0, &SessionState::mavr_msg, Sound::Flag},
    {"is_gore", 1, &SessionState::is_gore, Sound::Flag},
    {"pulse_new", 0, &SessionState::pulse_new, Sound::Flag},
    {"star_first", 0, &SessionState::star_first, Sound::Flag},
    {"played", 0, &SessionState::played, Sound::Count},
    {"last", 0, &SessionState::last, Sound::Day},
    {"total_time", 0, &SessionState::total_time, Sound::Count},
    {"tutorial", 1, &SessionState::tutorial, Sound::Flag},
    {"review_time", 0, &SessionState::review_time, Sound::Count},
    {"review", 0, &SessionState::review, Sound::Review},
    {"what_a_headache", 0, &SessionState::what_a_headache, Sound::Flag},
    {"total_mavrok", 0, &SessionState::total_mavrok, Sound::Flag},
    {"bombs_away", 0, &SessionState::bombs_away, Sound::Flag},
    {"spartan_shields", 0, &SessionState::spartan_shields, Sound::Flag},
    {"to_the_rescue", 0, &SessionState::to_the_rescue, Sound::Flag},
}};

constexpr const char* kProfile = "init.ini";
constexpr const char* kMain = "Main";
// The store's health upgrades.
constexpr double kTopHealthStage = 3;

// `v` as read, brought into the range of its key (xp after next_xp, which
// bounds it).
double soundValue(const ProfileKey& k, double v, const SessionState& s, int today) {
  switch (k.sound) {
    case Sound::Count: return savedCount(v);
    case Sound::Flag: return savedFlag(v, k.fallback);
    case Sound::Health: return std::clamp(v, k.fallback, kMaxSavedHealth);
    case Sound::Stage: return savedWhole(v, 0, kTopHealthStage);
    case Sound::Xp: return std::clamp(v, 0.0, s.next_xp);
    // A threshold of 0 or less could never be counted toward.
    case Sound::Threshold: return v > 0 ? std::min(v, kMaxSavedCount) : k.fallback;
    case Sound::Rank: return savedWhole(v, 1, kMaxSavedCount);
    case Sound::Distance: return std::clamp(v, 0.0, kMaxSavedDistance);
    case Sound::Day: return v >= 1 && v <= 31 && v == std::floor(v) ? v : today;
    case Sound::Review: return v == 0 || v == 1 || v == 2 ? v : 0;
  }
  return v;
}
// 1 while a day's bonus is owed and not yet paid (the panel pays it).
constexpr const char* kDailyDue = "daily_due";

class Ctrl : public Kind {
 public:
  void onCreate() override {
    // One controller per process: a second one (a layout that also places
    // it) leaves at once, before it could reload or rewrite anything.
    if (world().count("Ctrl") > 1) {
      remove();
      return;
    }
    SessionState& s = gs();
    const int today = world().device().dayOfMonth();
    bool dailyDue = false;
    Storage& st = world().storage();
    if (st.exists(kProfile)) {
      // An absent "last" reads as today; an absent "review_time" as 0.
      for (const ProfileKey& k : kProfileKeys)
        s.*k.field = st.read(kProfile, kMain, k.key, k.field == &SessionState::last ? today : k.fallback);
      for (const ProfileKey& k : kProfileKeys)
        if (k.sound != Sound::Xp) s.*k.field = soundValue(k, s.*k.field, s, today);
      for (const ProfileKey& k : kProfileKeys)
        if (k.sound == Sound::Xp) s.*k.field = soundValue(k, s.*k.field, s, today);
      // A new day's bonus is owed from the moment "last" moves on, until it
      // is paid: one owed by a process that ended first is owed still.
      const bool newDay = today != s.last && s.played > 0;
      dailyDue = newDay || st.read(kProfile, kMain, kDailyDue, 0) == 1;
      std::vector<std::pair<std::string, double>> launch{{"played", s.played + 1},
                                                         {"last", static_cast<double>(today)}};
      if (newDay) launch.emplace_back(kDailyDue, 1);
      // Red stars a rank-up earned that the rank screen never paid.
      const double owed = savedWhole(st.read(kProfile, kMain, kStarsOwedKey, 0), 0, kMaxStarsQueued);
      if (owed > 0) {
        s.stars_red = std::min(s.stars_red + owed, kMaxSavedCount);
        launch.emplace_back("stars_red", s.stars_red);
        launch.emplace_back(kStarsOwedKey, 0);
      }
      st.write(kProfile, kMain, launch);
    } else {
      std::vector<std::pair<std::string, double>> keys;
      keys.reserve(kProfileKeys.size());
      const double reviewTime = rng().oneOf(480, 540, 600, 720, 900, 1200);
      for (const ProfileKey& k : kProfileKeys) {
        s.*k.field = k.fallback;
        double v = k.fallback;
        if (k.field == &SessionState::played) v = 1;
        if (k.field == &SessionState::last) s.last = v = today;
        if (k.field == &SessionState::review_time) s.review_time = v = reviewTime;
        keys.emplace_back(k.key, v);
      }
      st.write(kProfile, kMain, keys);
    }
    setSessionFields(s);
    // From the screen shown at process start; fixed from then on.
    const double h = world().screenH();
    s.bg_depth = 300;
    s.fade_depth = -(h + 80);
    s.hud_depth = -(h + 200);
    s.dark_depth = -(h + 300);
    s.msg_depth = -(h + 310);
    setTimer(0, seconds(1));
    setTimer(1, seconds(20));
    // Only start-up decides: a process running past midnight gets no bonus.
    s.is_daily = dailyDue ? 1 : 0;
    startAds();
  }

  void onTimer(int n) override {
    if (n == 0) {
      gs().total_time += 1;
      gs().session_time += 1;
      setTimer(0, seconds(1));
    } else if (n == 1) {
      world().storage().write(kProfile, kMain, "total_time", gs().total_time);
      setTimer(1, seconds(20));
    } else if (n == 2) {
      if (loadFailed()) world().ads().loadInterstitial();
    }
  }

  void onStep() override {
    checkAchievements(world());
    watchSaves();
    // A failed load is asked for again after a while; is_loading stays 1,
    // so nothing else asks for one meanwhile.
    if (loadFailed() && !timerSet(2)) setTimer(2, seconds(kAdRetrySeconds));
    SessionState& s = gs();
    if (s.hp < 0) s.hp = 0;
    if (s.hp > s.max_hp) s.hp = s.max_hp;
    // A screen change ends a running shake without its removal handler;
    // with no shake left the scene must not stay turned.
    if (world().count("ShakeCtrl") == 0) world().camera().angle = 0;
  }

 private:
  bool savesFailing_ = false, noticeOwed_ = false;

  // The player is told once each time saves stop reaching lasting storage,
  // on the first screen that is not play; a failure mended before then
  // needs no word.
  void watchSaves() {
    World& w = world();
    const bool failing = w.storage().savesFailing();
    if (failing && !savesFailing_) noticeOwed_ = true;
    if (!failing) noticeOwed_ = false;
    savesFailing_ = failing;
    if (noticeOwed_ && !runScreen(w.screen())) {
      noticeOwed_ = false;
      w.create("save_notice", 0, 0);
    }
  }

  bool loadFailed() { return gs().is_loading == 1 && world().ads().interstitialStatus() == kAdFailed; }

  // The advertising start-up, once per process, right after the profile.
  void startAds() {
    world().ads().init(settings::kInterstitialUnit);
    gs().is_loading = 1;
    world().ads().loadInterstitial();
  }

  void setSessionFields(SessionState& s) {
    s.hp = s.max_hp;
    s.session_time = 0;
    s.stars_lvl = 0;
    s.xp_lvl = 0;
    s.lvl_start = 1;
    s.dist_lvl = 0;
    s.paused = 0;
    s.stage = 0;
    s.new_rank = 0;
    s.lvl_missile = 0;
    s.lvl_pulse = 0;
    s.is_airstrike = 0;
    s.stars_to_get = 0;
    s.street = rng().irange(0, 3);
    s.bg_spd = 1.5;
    s.player_spd = 3;
    s.headshot_chain = 0;
    s.headshot_reset = s.headshot_timer = seconds(1);
    s.chain = 0;
    s.chain_reset = s.chain_timer = seconds(1);
    s.exp_chain = 0;
    s.exp_reset = s.exp_timer = seconds(1);
    s.clickable = 1;
    s.max_ad_timer = rng().oneOf(120, 150, 180);
    s.ad_timer = 0;
    s.try_ = 4;
    s.has_tried = 0;
  }
};

}  // namespace

// Before the first screen's layout, whichever screen that is, so every
// entity of it already finds the profile and the session fields set.
// The goals load here too, before any run can add to their counters.
void startSession(World& w) {
  if (w.count("Ctrl") == 0) w.create("Ctrl", 0, 0);
  if (w.count("GoalsCtrl") == 0) w.create("GoalsCtrl", 0, 0);
}

KindDef sessionCtrl() { return kindDef<Ctrl>(); }

void payDailyBonus(World& w, double add) {
  GameRecord& g = recordOf(w);
  g.stars += add;
  w.storage().write(kProfile, kMain, {{"stars", g.stars}, {kDailyDue, 0}});
}

}  // namespace mv
