#pragma once
// Whole sounds and music tracks from their JSON descriptions, loudness
// levelling and WAV output.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp.hpp"

namespace synth {

struct Loudness {
  double effectDb = -12.0;  // loudest window RMS of an effect, dBFS
  double windowMs = 50.0;
  double musicDb = -18.0;   // RMS of a whole music track, dBFS
  double ceilingDb = -1.0;  // no sample above this
};
Loudness parseLoudness(const nlohmann::json& root);

// Replaces every layer's "use": "NAME" by the layer preset NAME from the
// root's "presets", with the layer's own keys laid over it.
nlohmann::json expandPresets(const nlohmann::json& root);

Stereo renderSound(const nlohmann::json& def, std::string_view name, const Loudness& loud);

struct Track {
  Stereo audio;
  bool loop = true;
};
Track renderTrack(const nlohmann::json& def, std::string_view name, const Loudness& loud);

// Measurements (linear, full scale = 1).
double peak(const Stereo& s);
double rms(const Stereo& s);
double maxWindowRms(const Stereo& s, double windowSec);

// Levelling of an effect: gain to the window-RMS target with a look-ahead
// limiter holding the peak at the ceiling.
void levelEffect(Stereo& s, const Loudness& loud);

// 48 kHz, 16-bit signed little-endian PCM, 2 channels.
std::vector<std::uint8_t> encodeWav(const Stereo& s);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace synth
