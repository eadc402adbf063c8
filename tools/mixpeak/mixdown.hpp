#pragma once
// Offline mixdown of the sound starts the driver records: each start is
// placed on its frame, given a channel the way the game's audio picks one,
// scaled by its mixer volume and added as SDL_mixer adds channels, so the
// loudest moment of a session can be measured without an audio device.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mixpeak {

inline constexpr int kRate = 48000;
inline constexpr int kFps = 60;

struct Start {
  long frame = 0;
  std::string name;
  int priority = 0;
};

// Reads the driver's answers, one JSON object a line: {"frame": F} moves the
// clock, {"sounds": [...]} lists what started in the frame just run. Other
// lines are skipped; an {"error": ...} line throws.
std::vector<Start> parseDriverLog(std::istream& in);

// 16-bit stereo, interleaved.
struct Pcm {
  std::vector<std::int16_t> lr;
  std::size_t frames() const { return lr.size() / 2; }
};
// A 16-bit stereo PCM WAV at 48 kHz; anything else throws.
Pcm readWav(const std::string& path);

struct Settings {
  int channels = 16;                            // as many as the game allocates
  int bufferFrames = 1024;                      // a sound starts at the next mixer buffer
  std::function<int(std::string_view)> volume;  // 0..128 for an effect
  bool limitCopies = true;                      // the game's cap on copies of one sound
  const Pcm* music = nullptr;                   // looped under the effects
  int musicVolume = 128;
};

struct Report {
  double peak = 0.0;  // of the unclipped sum, full scale = 1
  double peakSeconds = 0.0;
  std::size_t clipped = 0;               // samples the mixer's clamping changes
  std::size_t started = 0, dropped = 0;  // dropped: no channel free for it
  std::vector<std::string> atPeak;       // the effects sounding then
  double peakDb() const;
};

// `sounds` maps a name to its samples; a start of a missing sound throws.
Report mixdown(const std::vector<Start>& starts, const std::map<std::string, Pcm>& sounds, const Settings& s);

// The driver script of one busy minute of a run with the M4 (see the README).
std::string busyScript(double seconds);

}  // namespace mixpeak
