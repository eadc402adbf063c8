// The items of the two stores, one behaviour over one table: the five gun
// buttons and the health upgrade of `Weapons` (paid in stars) and the three
// drop unlocks of `Mavrok` (paid in red stars).
//
// Each item pops in after a random wait, then pulses while it has something
// to offer and stands still once it has not (a carried gun, full health, an
// unlocked drop). A touch released on it buys what it offers when the
// balance covers the price; an owned gun that is not carried is chosen
// instead. While a message darkens the screen (`dark`, until it is mostly
// faded) items take no touch, so the tap that dismisses the message cannot
// also buy what lies under it;
// a touch that dragged the screen more than a few pixels is a scroll, not a
// tap.
//
// A purchase is saved before it counts: it writes what it bought first (the
// gun's "wephave[n]" in Guns.ini, the unlock flag, the health stage) and the
// balance after, the keys of one file in one atomic replace. When that
// first write fails (a full or read-only storage) nothing changes, nothing
// is taken and the refusal sound plays, so stars are never taken for
// something the next launch would not have. A balance write that fails
// after the item was saved leaves the purchase standing: the balance
// counters write the balance again every few seconds.
#include <cmath>
#include <string>
#include <vector>

#include "game/helpers.hpp"
#include "game/menu.hpp"
#include "game/settings.hpp"
#include "menus/kinds.hpp"
#include "player/arsenal.hpp"
#include "player/state.hpp"
#include "run/kinds.hpp"

namespace mv {

namespace {

constexpr const char* kProfile = "init.ini";
constexpr const char* kMain = "Main";

enum class Offer { Gun, Health, Unlock };
enum class Currency { Stars, RedStars };

struct StoreRow {
  const char* kind;
  Offer offer;
  Currency currency;
  double price;                   // 0: not sold (the revolver); the health upgrade's comes by stage
  int weapon;                     // the gun's weapon type
  double SessionState::*unlocks;  // the unlock's flag; its profile key is `key`
  const char* key;
  double size;  // the pop-in's peak
  int delayLo, delayHi;
  double kUp, kDown;        // the pop-in's ease factors
  double bounce;            // the swell a purchase gives, from scale 0.9; 0 for none
  int stillGrow;            // `grow` while standing still
  bool rearms;              // a touch spends the re-arm level (10 frames)
  int shake;                // camera shake of a purchase
  const char* sound;        // of a purchase; nullptr for none
  const char* achievement;  // posted once with the purchase, when signed in
};

// clang-format off
constexpr StoreRow kStoreItems[] = {
  // kind            offer          currency            price  weapon     unlocks              key        size delayLo delayHi kUp    kDown bounce still rearm  shake sound      achievement
  {"buy_642",        Offer::Gun,    Currency::Stars,    0,     kRevolver, nullptr,             nullptr,   1.6, 20,     40,     0.26,  0.13, 0,     0,    true,  4,    "snd_buy", nullptr},
  {"buy_shotgun",    Offer::Gun,    Currency::Stars,    5000,  kShotgun,  nullptr,             nullptr,   1.6, 20,     40,     0.26,  0.13, 0,     0,    true,  4,    "snd_buy", nullptr},
  {"buy_M4",         Offer::Gun,    Currency::Stars,    20000, kM4,       nullptr,             nullptr,   1.6, 20,     40,     0.26,  0.13, 0,     0,    true,  4,    "snd_buy", nullptr},
  {"buy_launcher",   Offer::Gun,    Currency::Stars,    50000, kLauncher, nullptr,             nullptr,   1.6, 20,     40,     0.26,  0.13, 0,     0,    true,  4,    "snd_buy", nullptr},
  {"buy_P90",        Offer::Gun,    Currency::Stars,    75000, kP90,      nullptr,             nullptr,   1.6, 20,     40,     0.26,  0.13, 0,     0,    true,  4,    "snd_buy", nullptr},
  {"upgrade_health", Offer::Health, Currency::Stars,    0,     0,         nullptr,             nullptr,   1.3, 10,     30,     0.333, 0.15, 1.85,  10,   true,  3,    nullptr,   nullptr},
  {"M60_buy",        Offer::Unlock, Currency::RedStars, 2,     0,         &SessionState::got_m60, "got_m60", 1.3, 10,     30,     0.3,   0.15, 1.7,   10,   false, 4,    "snd_buy", nullptr},
  {"RPG_buy",        Offer::Unlock, Currency::RedStars, 4,     0,         &SessionState::got_rpg, "got_rpg", 1.3, 10,     30,     0.3,   0.15, 1.7,   10,   false, 4,    "snd_buy", nullptr},
  {"Airstrike_buy",  Offer::Unlock, Currency::RedStars, 5,     0,         &SessionState::got_air, "got_air", 1.3, 10,     30,     0.3,   0.15, 1.7,   10,   false, 4,    "snd_buy", settings::kAchBombsAway},
};
// clang-format on

// The health upgrade by `hp_stage`: the price of the next stage (the
// picture's frame is the stage). Stage 3 is fully upgraded: price 0, and it
// sells nothing.
constexpr double kHealthPrices[] = {2000, 7500, 15500, 0};
constexpr int kHealthStages = 3;
constexpr double kHealthGain = 0.15;  // each stage adds this share of max_hp

// The pulse of an item that still offers something.
constexpr double kPulse = 1.15;
// A touch whose finger travelled farther than this (display pixels) while
// down was a drag of the screen.
constexpr double kTapSlop = 12;

// One key a purchase writes, with the game-state field it sets.
struct KeyWrite {
  const char* file;
  const char* section;
  std::string key;
  double* field;
  double value;
};

// Writes the keys in order, those of one file in one atomic replace. The
// first file's write decides: when it fails nothing is set and the answer
// is false; once it has succeeded every field is set, whatever later
// writes do.
bool commit(Storage& st, const std::vector<KeyWrite>& writes) {
  bool first = true;
  for (std::size_t i = 0; i < writes.size();) {
    std::size_t j = i;
    std::vector<std::pair<std::string, double>> keys;
    while (j < writes.size() && writes[j].file == writes[i].file) {
      keys.emplace_back(writes[j].key, writes[j].value);
      ++j;
    }
    const bool ok = st.write(writes[i].file, writes[i].section, keys);
    if (first && !ok) return false;
    first = false;
    i = j;
  }
  for (const KeyWrite& w : writes) *w.field = w.value;
  return true;
}

class StoreItem final : public PopIn {
 public:
  explicit StoreItem(const StoreRow& r) : PopIn(r.size, 1), val(r.weapon), row_(r) {}
  int val;
  double price = 0;
  int have = 0;
  double canclick = 1;

  static void describe(FieldsOf<StoreItem, Entity>& f) {
    f.integer(MV_MEMBER(StoreItem, val))
        .num(MV_MEMBER(StoreItem, price))
        .integer(MV_MEMBER(StoreItem, have))
        .num(MV_MEMBER(StoreItem, canclick));
    describeSwell(f);
  }

  void onCreate() override {
    frame = 0;
    refresh();
    popAfter(row_.delayLo, row_.delayHi);
  }

  void onStep() override {
    refresh();
    if (row_.rearms) rearmStep(canclick);
    if (popFrame(row_.kUp, row_.kDown)) {
      grow = offering() ? 1 : row_.stillGrow;
      if (grow == 1) size = kPulse;
    }
    // Standing still while it offers something again (a gun put down).
    if (grow == row_.stillGrow && restarts()) {
      grow = 1;
      size = kPulse;
    }
    const Touch& t = world().touch();
    if (t.begun) {
      pressX_ = t.x;
      pressY_ = t.y;
    }
  }

  void onTouchReleased() override {
    if (darkenedByMessage(world()) || dragged()) return;
    GameRecord& g = gs();
    switch (row_.offer) {
      case Offer::Gun:
        if (!owned() && row_.price > 0 && ready()) {
          canclick = 0;
          if (balance() >= price && !owned()) buy();
        } else if (owned() && !carried() && ready()) {
          choose();
        }
        break;
      case Offer::Health:
        if (g.hp_stage < kHealthStages && ready()) {
          canclick = 0;
          if (balance() >= price) buy();
        }
        break;
      case Offer::Unlock:
        if (balance() >= price && !owned()) buy();
        break;
    }
  }

 private:
  const StoreRow& row_;
  double pressX_ = NAN, pressY_ = NAN;

  double& balance() const { return row_.currency == Currency::Stars ? gs().stars : gs().stars_red; }
  int stage() const {
    const double s = gs().hp_stage;
    return s < 0 ? 0 : s >= kHealthStages ? kHealthStages : static_cast<int>(s);
  }
  // What the item sells is had: the gun owned, health full, the drop unlocked.
  bool owned() const {
    switch (row_.offer) {
      case Offer::Gun: return part<PlayerState>().wephave[val] == 1;
      case Offer::Health: return gs().hp_stage >= kHealthStages;
      case Offer::Unlock: return gs().*row_.unlocks == 1;
    }
    return false;
  }
  bool carried() const { return row_.offer == Offer::Gun && part<PlayerState>().num == val; }
  // Something to buy or choose: it pulses.
  bool offering() const { return !owned() || (row_.offer == Offer::Gun && !carried()); }
  // A still item that starts pulsing again: a gun owned and put down, or an
  // item that is for sale again.
  bool restarts() const {
    if (row_.offer == Offer::Gun) return owned() && !carried();
    return !owned();
  }
  bool ready() const { return fge(canclick, 1); }
  bool dragged() const {
    if (std::isnan(pressX_)) return false;
    const Touch& t = world().touch();
    return std::hypot(t.x - pressX_, t.y - pressY_) > kTapSlop;
  }

  void refresh() {
    if (row_.offer == Offer::Health) {
      price = kHealthPrices[stage()];
      frame = stage();
      return;
    }
    price = row_.price;
    have = owned() ? 1 : 0;
    if (row_.offer == Offer::Unlock) {
      frame = have;
    } else if (!have) {
      frame = 0;
    } else {
      // The revolver has no offer picture: owned 0, carried 1.
      const int ownedFrame = row_.price > 0 ? 1 : 0;
      frame = ownedFrame + (carried() ? 1 : 0);
    }
  }

  void buy() {
    GameRecord& g = gs();
    World& w = world();
    std::vector<KeyWrite> writes;
    const bool firstUnlock = row_.offer == Offer::Unlock && g.mavr_msg == 0;
    const bool postsAchievement = row_.achievement && w.games().signInStatus() == 1 && g.bombs_away == 0;
    switch (row_.offer) {
      case Offer::Gun:
        writes.push_back({kGunsFile, kGunsSection, wephaveKey(val), &g.part<PlayerState>().wephave[val], 1});
        writes.push_back({kProfile, kMain, "stars", &g.stars, g.stars - price});
        break;
      case Offer::Health:
        writes.push_back({kProfile, kMain, "hp_stage", &g.hp_stage, g.hp_stage + 1});
        writes.push_back({kProfile, kMain, "max_hp", &g.max_hp, g.max_hp + g.max_hp * kHealthGain});
        writes.push_back({kProfile, kMain, "stars", &g.stars, g.stars - price});
        break;
      case Offer::Unlock:
        writes.push_back({kProfile, kMain, row_.key, &(g.*row_.unlocks), 1});
        writes.push_back({kProfile, kMain, "stars_red", &g.stars_red, g.stars_red - price});
        if (postsAchievement) writes.push_back({kProfile, kMain, "bombs_away", &g.bombs_away, 1});
        if (firstUnlock) writes.push_back({kProfile, kMain, "mavr_msg", &g.mavr_msg, 1});
        break;
    }
    if (!commit(w.storage(), writes)) {
      sound("snd_refuse", 10);
      return;
    }
    refresh();
    if (row_.bounce > 0) {
      grow = 1;
      size = row_.bounce;
      xscale = yscale = 0.9;
    }
    shakeCamera(w, row_.shake);
    if (row_.sound) sound(row_.sound, 10);
    if (row_.offer != Offer::Unlock) return;
    // The red balance pops in again to count down to the new balance.
    w.each("star_menu_HUD_2", [](Entity& c) {
      writeField(c, "grow", 1.0);
      c.xscale = c.yscale = 0.7;
      writeField(c, "start", 0.0);
      writeField(c, "show_stars", 0.0);
    });
    if (postsAchievement) w.games().postAchievement(row_.achievement, 100);
    if (firstUnlock) {
      w.create("dark", 0, 0);
      w.create("mavrok_msg", -1400, w.camera().h / 2);
    }
  }

  void choose() {
    canclick = 0;
    part<PlayerState>().num = val;
    grow = 1;
    size = kPulse;
    world().storage().write(kGunsFile, kGunsSection, "num", part<PlayerState>().num);
    sound("snd_select", 10);
  }
};

}  // namespace

KindDef storeItem(std::string_view name) {
  return kindDef<StoreItem>(std::cref(rowNamed(kStoreItems, &StoreRow::kind, name)));
}

}  // namespace mv
