#include "platform/common/mix_levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace mv {

namespace {

// Headroom for the busiest moments: three minutes of full-auto fire with a
// mine blowing every 1.5 s, the music under it, peak 1.7 dB or more under
// full scale (five seeds).
constexpr double kMasterDb = -8.0;
// The music sits a little under the effects' reference, the blasts.
constexpr double kMusicDb = -3.0;
constexpr double kDefaultDb = -2.0;

// By family (the variants of a sound share its row), in dB against the
// blasts, the loudest thing in the game.
constexpr std::array kLevels{
    MixLevel{"snd_explosion", 0.0}, MixLevel{"snd_M4", -3.0},  // six a second on full auto
    MixLevel{"snd_shield", -5.0},                              // every bullet that hits a mine
    MixLevel{"snd_newstar", -6.0},                             // the rewards: several at once when mines blow
    MixLevel{"snd_xp", -6.0},       MixLevel{"snd_getstar", -6.0},
};

int toVolume(double db) {
  const long v = std::lround(kFullVolume * std::pow(10.0, (kMasterDb + db) / 20.0));
  return static_cast<int>(std::clamp(v, 0L, static_cast<long>(kFullVolume)));
}

}  // namespace

std::string_view family(std::string_view sound) {
  const std::size_t n = sound.size();
  if (n >= 3 && sound[n - 2] == '_' && sound[n - 1] >= '2' && sound[n - 1] <= '9') return sound.substr(0, n - 2);
  return sound;
}

int pickChannelFor(std::span<const ChannelSlot> slots, std::span<const std::string_view> playing,
                   std::string_view sound, int priority) {
  int copies = 0, oldest = -1;
  for (std::size_t i = 0; i < slots.size() && i < playing.size(); ++i) {
    if (!slots[i].busy || family(playing[i]) != family(sound)) continue;
    ++copies;
    if (oldest < 0 || slots[i].started < slots[static_cast<std::size_t>(oldest)].started) oldest = static_cast<int>(i);
  }
  if (copies >= kMaxCopies) return oldest;
  return pickChannel(slots, priority);
}

int musicVolume() { return toVolume(kMusicDb); }

int effectVolume(std::string_view sound) {
  const std::string_view f = family(sound);
  for (const MixLevel& l : kLevels)
    if (l.sound == f) return toVolume(l.db);
  return toVolume(kDefaultDb);
}

}  // namespace mv
