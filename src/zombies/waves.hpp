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

enum class Sends { Zombies, Mines };

struct WaveRow {
  int timer;
  const char* kind;  // a zombie head kind, or "mine"
  Sends sends;       // which limit it is held to and where its group stands
  // The director's fields for its period and its die roll, by name.
  const char* periodField;
  const char* dieField;
  int firstLo, firstHi;  // seconds, halved for the first wave of a director
  int laterLo, laterHi;  // seconds
  int dieTop;            // the die is a whole number 0..dieTop
  int gate;              // the stage it needs
  std::array<Band, 4> bands;
  bool isMine() const { return sends == Sends::Mines; }
  // How many the die value sends.
  int groupSize(int die, bool upgraded) const {
    for (const Band& b : bands)
      if (die >= b.lo && die <= b.hi) return b.count + (upgraded ? b.extra : 0);
    return 0;
  }
};

// In the order the director rolls them. A new wave is one row here: the
// director's fields, timers and rolls come from it.
inline constexpr WaveRow kWaves[] = {
    {.timer = 0,
     .kind = "zombie_head_2",
     .sends = Sends::Zombies,
     .periodField = "zombie1",
     .dieField = "more1",
     .firstLo = 8,
     .firstHi = 10,
     .laterLo = 8,
     .laterHi = 10,
     .dieTop = 10,
     .gate = 0,
     .bands = {Band{0, 7, 2}, Band{8, 10, 1}}},
    {.timer = 1,
     .kind = "zombie_head",
     .sends = Sends::Zombies,
     .periodField = "zombie2",
     .dieField = "more2",
     .firstLo = 13,
     .firstHi = 17,
     .laterLo = 13,
     .laterHi = 17,
     .dieTop = 10,
     .gate = 0,
     .bands = {Band{0, 7, 2}, Band{8, 10, 1}}},
    {.timer = 2,
     .kind = "zombie_head_3",
     .sends = Sends::Zombies,
     .periodField = "zombie3",
     .dieField = "more3",
     .firstLo = 20,
     .firstHi = 25,
     .laterLo = 20,
     .laterHi = 24,
     .dieTop = 10,
     .gate = 1,
     .bands = {Band{8, 10, 2}, Band{0, 7, 1}}},
    {.timer = 3,
     .kind = "zombie_head_4",
     .sends = Sends::Zombies,
     .periodField = "zombie4",
     .dieField = "more4",
     .firstLo = 30,
     .firstHi = 35,
     .laterLo = 30,
     .laterHi = 35,
     .dieTop = 10,
     .gate = 3,
     .bands = {Band{9, 10, 2}, Band{0, 8, 1}}},
    {.timer = 5,
     .kind = "zombie_head_5",
     .sends = Sends::Zombies,
     .periodField = "zombie5",
     .dieField = "more5",
     .firstLo = 17,
     .firstHi = 33,
     .laterLo = 20,
     .laterHi = 33,
     .dieTop = 20,
     .gate = 1,
     .bands = {Band{0, 16, 1, 1}, Band{17, 19, 2, 1}, Band{20, 20, 1}}},
    {.timer = 4,
     .kind = "mine",
     .sends = Sends::Mines,
     .periodField = "mine",
     .dieField = "moremine",
     .firstLo = 15,
     .firstHi = 20,
     .laterLo = 15,
     .laterHi = 20,
     .dieTop = 10,
     .gate = 0,
     .bands = {Band{0, 0, 5}, Band{1, 1, 3}, Band{2, 9, 2}, Band{10, 10, 1}}},
    {.timer = 6,
     .kind = "mine",
     .sends = Sends::Mines,
     .periodField = "mine2",
     .dieField = "moremine2",
     .firstLo = 30,
     .firstHi = 35,
     .laterLo = 30,
     .laterHi = 35,
     .dieTop = 10,
     .gate = 2,
     .bands = {Band{0, 0, 4}, Band{1, 1, 3}, Band{2, 9, 2}, Band{10, 10, 1}}},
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
