#pragma once
// One voice description ("layer") and its renderer. Effects are a list of
// layers; music instruments are layers played at the pitch of each note.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp.hpp"

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct FilterSpec {
  enum class Kind { None, Low, High, Band, Notch, Low1, High1 };
  Kind kind = Kind::None;
  double from = 1000.0, to = 1000.0;  // Hz, swept exponentially
  double time = 0.0;                  // seconds of the sweep; 0 = the layer's gate
  double q = 0.707;
  bool track = false;  // cutoff follows the note (ratio to C4)
};

struct Layer {
  Wave wave = Wave::Sine;
  bool absolute = false;  // freq in Hz; otherwise ratio of the note
  double f0 = 1.0, f1 = 1.0;
  double sweep = 0.0;                               // seconds for f0 -> f1; 0 = the layer's gate
  std::vector<std::pair<double, double>> partials;  // (ratio, amplitude), sine only
  double partialDecay = 0.0;                        // higher partials fade faster: amp *= exp(-t*decay*(ratio-1))
  double width = 0.5;                               // square duty cycle
  double fmRatio = 0.0, fmIndex0 = 0.0, fmIndex1 = 0.0;
  double vibRate = 0.0, vibDepth = 0.0;    // semitones
  double tremRate = 0.0, tremDepth = 0.0;  // 0..1
  Envelope env;
  double gate = -1.0;  // seconds; < 0 = attack + hold + decay
  FilterSpec filter;
  double drive = 0.0;
  double gain = 1.0, pan = 0.0, start = 0.0;
  int repeat = 1;
  double interval = 0.0, repeatGain = 1.0, repeatPitch = 1.0;
  double jitter = 0.0, timeJitter = 0.0, gainJitter = 0.0;
  int unison = 1;
  double detune = 0.0;  // cents between outer voices
  double spread = 0.0;  // stereo spread of unison voices, 0..1
  bool randomPhase = false;
  double crush = 0.0;  // bit depth (0 = off)

  // Seconds from the layer's start to its last sample for a gate.
  double length(double gate) const;
};

Layer parseLayer(const nlohmann::json& j, const std::string& where);

// Adds the layer to `out` starting at `at` seconds. `noteHz` scales
// ratio-based frequencies; `gate` < 0 uses the layer's own.
void renderLayer(const Layer& layer, Stereo& out, double at, double noteHz, double velocity, double gate, Rng& rng);

// Helpers shared by the parsers.
void checkKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const std::string& where);
std::pair<double, double> range(const nlohmann::json& v, const std::string& where);
double noteToHz(const std::string& name);  // "A4" = 440, "C#3", "Eb2"

}  // namespace synth
