#pragma once
// The spawn director's waves: seven timers, each with its period ranges, its
// die, the stage that lets it through and the group each die value sends.
#include <array>

namespace mv {

// Die values lo..hi send `count` of the wave's kind, plus `extra` more when
// the player carries anything but the starting revolver.
struct Band {
  int lo = 0, hi = -1;
  int count = 0;
  int extra = 0;
};

struct WaveRow {
  int timer;
  const char* kind;  // a zombie head kind, or "mine"
  int firstLo, firstHi;  // seconds, halved for the first wave of a director
  int laterLo, laterHi;  // seconds
  int dieTop;            // the die is a whole number 0..dieTop
  int gate;              // the stage it needs
  std::array<Band, 4> bands;
  bool isMine() const { return kind[0] == 'm'; }
  // How many the die value sends.
  int groupSize(int die, bool upgraded) const {
    for (const Band& b : bands)
      if (die >= b.lo && die <= b.hi) return b.count + (upgraded ? b.extra : 0);
    return 0;
  }
};

// In the order the director rolls them.
inline constexpr WaveRow kWaves[] = {
    {0, "zombie_head_2", 8, 10, 8, 10, 10, 0, {Band{0, 7, 2}, Band{8, 10, 1}}},
    {1, "zombie_head", 13, 17, 13, 17, 10, 0, {Band{0, 7, 2}, Band{8, 10, 1}}},
    {2, "zombie_head_3", 20, 25, 20, 24, 10, 1, {Band{8, 10, 2}, Band{0, 7, 1}}},
    {3, "zombie_head_4", 30, 35, 30, 35, 10, 3, {Band{9, 10, 2}, Band{0, 8, 1}}},
    {5, "zombie_head_5", 17, 33, 20, 33, 20, 1, {Band{0, 16, 1, 1}, Band{17, 19, 2, 1}, Band{20, 20, 1}}},
    {4, "mine", 15, 20, 15, 20, 10, 0, {Band{0, 0, 5}, Band{1, 1, 3}, Band{2, 9, 2}, Band{10, 10, 1}}},
    {6, "mine", 30, 35, 30, 35, 10, 2, {Band{0, 0, 4}, Band{1, 1, 3}, Band{2, 9, 2}, Band{10, 10, 1}}},
};

struct Window {
  int lo, hi;
};
// Where the n-th member of a group appears (x; y is drawn from one range).
inline constexpr std::array<Window, 3> kZombieX = {Window{990, 1100}, Window{1270, 1300}, Window{1370, 1400}};
inline constexpr Window kZombieY{106, 480};
inline constexpr std::array<Window, 5> kMineX = {Window{990, 1100}, Window{1190, 1250}, Window{1320, 1390},
                                                 Window{1420, 1500}, Window{1540, 1560}};
inline constexpr Window kMineY{144, 580};

inline constexpr int kZombieLimit = 5;
inline constexpr int kMineLimit = 10;

}  // namespace mv
