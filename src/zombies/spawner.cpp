// The spawn director sends zombies and mines in from beyond the right edge,
// in waves of seven timers; and the groans of a crowded street.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "game/kind.hpp"
#include "game/weapon_numbers.hpp"
#include "player/state.hpp"
#include "zombies/kinds.hpp"
#include "zombies/waves.hpp"

namespace mv {

namespace {

int rollSeconds(Rng& r, int lo, int hi) { return seconds(r.irange(lo, hi)); }

// Two fields a wave: its period and its die roll, named by its row.
using WaveInts = std::array<int, std::size(kWaves)>;

class EnemiesCtrl final : public Kind {
 public:
  int zombie_limit = kZombieLimit, mine_limit = kMineLimit;
  WaveInts period{}, die{};

  static void describe(FieldsOf<EnemiesCtrl, Entity>& f) {
    f.integer(MV_MEMBER(EnemiesCtrl, zombie_limit)).integer(MV_MEMBER(EnemiesCtrl, mine_limit));
    for (std::size_t i = 0; i < std::size(kWaves); ++i) f.integerAt(kWaves[i].periodField, &EnemiesCtrl::period, i);
    for (std::size_t i = 0; i < std::size(kWaves); ++i) f.integerAt(kWaves[i].dieField, &EnemiesCtrl::die, i);
  }

  void onCreate() override;
  void onTimer(int n) override;

 private:
  void sendGroup(const WaveRow& w, int size);
};

// Each wave has a timer and two field names of its own.
constexpr bool wavesApart() {
  for (std::size_t i = 0; i < std::size(kWaves); ++i)
    for (std::size_t j = 0; j < std::size(kWaves); ++j) {
      if (i == j) continue;
      if (kWaves[i].timer == kWaves[j].timer) return false;
      for (std::string_view a : {kWaves[i].periodField, kWaves[i].dieField})
        for (std::string_view b : {kWaves[j].periodField, kWaves[j].dieField})
          if (a == b) return false;
    }
  for (const WaveRow& w : kWaves)
    if (std::string_view(w.periodField) == w.dieField || w.timer < 0 || w.timer >= kTimers) return false;
  return true;
}
static_assert(wavesApart());

void EnemiesCtrl::onCreate() {
  zombie_limit = kZombieLimit;
  mine_limit = kMineLimit;
  for (std::size_t i = 0; i < std::size(kWaves); ++i) {
    period[i] = rollSeconds(rng(), kWaves[i].firstLo, kWaves[i].firstHi);
    die[i] = rng().irange(0, kWaves[i].dieTop);
  }
  // A fresh director (the run's start, every resume) brings its first
  // waves at half the usual wait.
  for (std::size_t i = 0; i < std::size(kWaves); ++i) {
    period[i] /= 2;
    setTimer(kWaves[i].timer, period[i]);
  }
  // A resumed director keeps the chain and groan controllers that are
  // already running: a second chain controller would count the windows
  // down twice as fast.
  if (world().count("ChainCtrl") == 0) world().create("ChainCtrl", x, y);
  if (world().count("SoundCtrl") == 0) world().create("SoundCtrl", x, y);
}

void EnemiesCtrl::onTimer(int n) {
  for (std::size_t i = 0; i < std::size(kWaves); ++i) {
    const WaveRow& w = kWaves[i];
    if (w.timer != n) continue;
    const bool open = gs().stage >= w.gate;
    // The limit is looked at once, before the group: a group may overfill.
    const bool room = w.isMine() ? world().count("mine") < mine_limit : world().count("zombie") < zombie_limit;
    if (open && room) sendGroup(w, w.groupSize(die[i], part<PlayerState>().num != kRevolver));
    period[i] = rollSeconds(rng(), w.laterLo, w.laterHi);
    die[i] = rng().irange(0, w.dieTop);
    setTimer(n, period[i]);
    return;
  }
}

void EnemiesCtrl::sendGroup(const WaveRow& w, int size) {
  for (int m = 0; m < size; ++m) {
    const auto at = static_cast<std::size_t>(m);
    if (w.isMine()) {
      const Window& wx = kMineX[std::min(at, kMineX.size() - 1)];
      const int x0 = rng().irange(wx.lo, wx.hi);
      const int y0 = rng().irange(kMineY.lo, kMineY.hi);
      world().create(w.kind, x0, y0);
    } else {
      const Window& wx = kZombieX[std::min(at, kZombieX.size() - 1)];
      const int x0 = rng().irange(wx.lo, wx.hi);
      const int y0 = rng().irange(kZombieY.lo, kZombieY.hi);
      world().create(w.kind, x0, y0);
    }
  }
}

// The ambient groans: each timer groans when enough zombies are about, and
// every groan stops when the last zombie is gone. Each row names the
// controller's fields for its period and for whether it has groaned.
struct Groan {
  const char* sound;
  int minZombies;
  int firstLo, firstHi;  // seconds
  int laterLo, laterHi;  // seconds
  const char* periodField;
  const char* startedField;
};
constexpr Groan kGroans[] = {
    {.sound = "snd_zombie",
     .minZombies = 2,
     .firstLo = 6,
     .firstHi = 30,
     .laterLo = 20,
     .laterHi = 30,
     .periodField = "zomb1",
     .startedField = "snd1"},
    {.sound = "snd_zombie_2",
     .minZombies = 3,
     .firstLo = 13,
     .firstHi = 16,
     .laterLo = 30,
     .laterHi = 33,
     .periodField = "zomb2",
     .startedField = "snd2"},
    {.sound = "snd_zombie_3",
     .minZombies = 3,
     .firstLo = 30,
     .firstHi = 50,
     .laterLo = 40,
     .laterHi = 60,
     .periodField = "zomb3",
     .startedField = "snd3"},
};
constexpr int kGroanPriority = 14;
// Timer n is groan n.
constexpr std::size_t kGroanTimers = std::size(kGroans);
static_assert(kGroanTimers <= kTimers);

class SoundCtrl final : public Kind {
 public:
  std::array<int, kGroanTimers> period{};
  // 1 once that timer has started its groan (the audio knows sounds by name).
  std::array<int, kGroanTimers> started{};

  static void describe(FieldsOf<SoundCtrl, Entity>& f) {
    for (std::size_t i = 0; i < kGroanTimers; ++i) f.integerAt(kGroans[i].periodField, &SoundCtrl::period, i);
    for (std::size_t i = 0; i < kGroanTimers; ++i) f.integerAt(kGroans[i].startedField, &SoundCtrl::started, i);
  }

  void onCreate() override {
    for (std::size_t i = 0; i < kGroanTimers; ++i) {
      period[i] = rollSeconds(cosmeticRng(), kGroans[i].firstLo, kGroans[i].firstHi);
      started[i] = 0;
      setTimer(static_cast<int>(i), period[i]);
    }
  }

  void onTimer(int n) override {
    if (n < 0 || static_cast<std::size_t>(n) >= kGroanTimers) return;
    const auto i = static_cast<std::size_t>(n);
    const Groan& g = kGroans[i];
    if (world().count("zombie") >= g.minZombies && !world().audio().playing(g.sound)) {
      sound(g.sound, kGroanPriority);
      started[i] = 1;
    }
    period[i] = rollSeconds(cosmeticRng(), g.laterLo, g.laterHi);
    setTimer(n, period[i]);
  }

  void onStep() override {
    if (world().count("zombie") > 0) return;
    for (std::size_t i = 0; i < kGroanTimers; ++i)
      if (started[i] && world().audio().playing(kGroans[i].sound)) world().audio().stop(kGroans[i].sound);
  }
};

}  // namespace

KindDef enemiesCtrl() { return kindDef<EnemiesCtrl>(); }
KindDef soundCtrl() { return kindDef<SoundCtrl>(); }

}  // namespace mv
