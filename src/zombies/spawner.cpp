// The spawn director sends zombies and mines in from beyond the right edge,
// in waves of seven timers; and the groans of a crowded street.
#include <algorithm>
#include <cstddef>

#include "game/kind.hpp"
#include "zombies/kinds.hpp"
#include "zombies/waves.hpp"
#include "player/state.hpp"

namespace mv {

namespace {

int rollSeconds(Rng& r, int lo, int hi) { return seconds(r.irange(lo, hi)); }

class EnemiesCtrl final : public Kind {
 public:
  int zombie_limit = kZombieLimit, mine_limit = kMineLimit;
  int zombie1 = 0, zombie2 = 0, zombie3 = 0, zombie4 = 0, zombie5 = 0, mine = 0, mine2 = 0;
  int more1 = 0, more2 = 0, more3 = 0, more4 = 0, more5 = 0, moremine = 0, moremine2 = 0;

  static void describe(FieldsOf<EnemiesCtrl, Entity>& f) {
    f.integer(MV_MEMBER(EnemiesCtrl, zombie_limit)).integer(MV_MEMBER(EnemiesCtrl, mine_limit));
    f.integer(MV_MEMBER(EnemiesCtrl, zombie1)).integer(MV_MEMBER(EnemiesCtrl, zombie2));
    f.integer(MV_MEMBER(EnemiesCtrl, zombie3)).integer(MV_MEMBER(EnemiesCtrl, zombie4));
    f.integer(MV_MEMBER(EnemiesCtrl, zombie5)).integer(MV_MEMBER(EnemiesCtrl, mine));
    f.integer(MV_MEMBER(EnemiesCtrl, mine2));
    f.integer(MV_MEMBER(EnemiesCtrl, more1)).integer(MV_MEMBER(EnemiesCtrl, more2));
    f.integer(MV_MEMBER(EnemiesCtrl, more3)).integer(MV_MEMBER(EnemiesCtrl, more4));
    f.integer(MV_MEMBER(EnemiesCtrl, more5)).integer(MV_MEMBER(EnemiesCtrl, moremine));
    f.integer(MV_MEMBER(EnemiesCtrl, moremine2));
  }

  void onCreate() override;
  void onTimer(int n) override;

 private:
  void sendGroup(const WaveRow& w, int size);
};

// Each wave's period and die, in the row order of kWaves.
struct WaveFields {
  int EnemiesCtrl::*period;
  int EnemiesCtrl::*die;
};
constexpr WaveFields kWaveFields[] = {
    {&EnemiesCtrl::zombie1, &EnemiesCtrl::more1}, {&EnemiesCtrl::zombie2, &EnemiesCtrl::more2},
    {&EnemiesCtrl::zombie3, &EnemiesCtrl::more3}, {&EnemiesCtrl::zombie4, &EnemiesCtrl::more4},
    {&EnemiesCtrl::zombie5, &EnemiesCtrl::more5}, {&EnemiesCtrl::mine, &EnemiesCtrl::moremine},
    {&EnemiesCtrl::mine2, &EnemiesCtrl::moremine2},
};
static_assert(std::size(kWaveFields) == std::size(kWaves));

void EnemiesCtrl::onCreate() {
  zombie_limit = kZombieLimit;
  mine_limit = kMineLimit;
  for (std::size_t i = 0; i < std::size(kWaves); ++i) {
    this->*kWaveFields[i].period = rollSeconds(rng(), kWaves[i].firstLo, kWaves[i].firstHi);
    this->*kWaveFields[i].die = rng().irange(0, kWaves[i].dieTop);
  }
  // A fresh director (the run's start, every resume) brings its first
  // waves at half the usual wait.
  for (std::size_t i = 0; i < std::size(kWaves); ++i) {
    this->*kWaveFields[i].period /= 2;
    setTimer(kWaves[i].timer, this->*kWaveFields[i].period);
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
    if (open && room) sendGroup(w, w.groupSize(this->*kWaveFields[i].die, part<PlayerState>().num != 1));
    this->*kWaveFields[i].period = rollSeconds(rng(), w.laterLo, w.laterHi);
    this->*kWaveFields[i].die = rng().irange(0, w.dieTop);
    setTimer(n, this->*kWaveFields[i].period);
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
// every groan stops when the last zombie is gone.
struct Groan {
  const char* sound;
  int minZombies;
  int firstLo, firstHi;  // seconds
  int laterLo, laterHi;  // seconds
};
constexpr Groan kGroans[] = {
    {"snd_zombie", 2, 6, 30, 20, 30},
    {"snd_zombie_2", 3, 13, 16, 30, 33},
    {"snd_zombie_3", 3, 30, 50, 40, 60},
};
constexpr int kGroanPriority = 14;

class SoundCtrl final : public Kind {
 public:
  int zomb1 = 0, zomb2 = 0, zomb3 = 0;
  // 1 once that timer has started its groan (the audio knows sounds by name).
  int snd1 = 0, snd2 = 0, snd3 = 0;

  static void describe(FieldsOf<SoundCtrl, Entity>& f) {
    f.integer(MV_MEMBER(SoundCtrl, zomb1)).integer(MV_MEMBER(SoundCtrl, zomb2)).integer(MV_MEMBER(SoundCtrl, zomb3));
    f.integer(MV_MEMBER(SoundCtrl, snd1)).integer(MV_MEMBER(SoundCtrl, snd2)).integer(MV_MEMBER(SoundCtrl, snd3));
  }

  void onCreate() override {
    for (int i = 0; i < 3; ++i) {
      period(i) = rollSeconds(cosmeticRng(), kGroans[i].firstLo, kGroans[i].firstHi);
      started(i) = 0;
      setTimer(i, period(i));
    }
  }

  void onTimer(int n) override {
    if (n < 0 || n > 2) return;
    const Groan& g = kGroans[n];
    if (world().count("zombie") >= g.minZombies && !world().audio().playing(g.sound)) {
      sound(g.sound, kGroanPriority);
      started(n) = 1;
    }
    period(n) = rollSeconds(cosmeticRng(), g.laterLo, g.laterHi);
    setTimer(n, period(n));
  }

  void onStep() override {
    if (world().count("zombie") > 0) return;
    for (int i = 0; i < 3; ++i)
      if (started(i) && world().audio().playing(kGroans[i].sound)) world().audio().stop(kGroans[i].sound);
  }

 private:
  int& period(int i) { return i == 0 ? zomb1 : i == 1 ? zomb2 : zomb3; }
  int& started(int i) { return i == 0 ? snd1 : i == 1 ? snd2 : snd3; }
};

}  // namespace

KindDef enemiesCtrl() { return kindDef<EnemiesCtrl>(); }
KindDef soundCtrl() { return kindDef<SoundCtrl>(); }

}  // namespace mv
