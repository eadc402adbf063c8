/*
 * Holds the steps around rendering: presets are merged into the description before parsing, and
 * finished audio is measured, levelled and encoded as WAV. levelEffect works in a loop, scaling to
 * a loudness target, limiting peaks and measuring again. The measuring functions read both
 * channels as one signal, and the levelling changes the buffer in place.
 */
#include <cstdio>
#include <stdexcept>

#include "dmath.hpp"
#include "layer.hpp"
#include "render.hpp"

namespace synth {

// Keys that are left out keep the defaults of Loudness, as does a missing section.
Loudness parseLoudness(const nlohmann::json& root) {
  Loudness l;
  if (!root.contains("loudness")) return l;
  const auto& j = root["loudness"];
  checkKeys(j, {"effect_window_rms_db", "window_ms", "music_rms_db", "ceiling_db", "comment"}, "loudness");
  l.effectDb = j.value("effect_window_rms_db", l.effectDb);
  l.windowMs = j.value("window_ms", l.windowMs);
  l.musicDb = j.value("music_rms_db", l.musicDb);
  l.ceilingDb = j.value("ceiling_db", l.ceilingDb);
  return l;
}

// Works on a copy and replaces each layer that has "use" by its preset with the layer's own keys
// laid on top. A preset filter of cutoff 800 and q 2 under an own cutoff of 400 gives 400 and q 2.
// As a JSON merge patch, an own null removes the preset's key and an own array replaces the
// preset's array whole.
nlohmann::json expandPresets(const nlohmann::json& root) {
  nlohmann::json out = root;
  const nlohmann::json presets = root.value("presets", nlohmann::json::object());
  auto expandLayers = [&](nlohmann::json& layers, const std::string& where) {
    if (!layers.is_array()) return;
    for (auto& layer : layers) {
      if (!layer.is_object() || !layer.contains("use")) continue;
      const std::string name = layer["use"].get<std::string>();
      if (!presets.contains(name)) throw std::runtime_error(where + ": no preset \"" + name + "\"");
      nlohmann::json merged = presets[name];
      nlohmann::json own = layer;
      // parseLayer does not accept "use", so it must not survive the merge. For the same reason a
      // preset cannot itself use another one.
      own.erase("use");
      merged.merge_patch(own);
      layer = merged;
    }
  };
  if (out.contains("sounds"))
    for (auto it = out["sounds"].begin(); it != out["sounds"].end(); ++it)
      if (it.value().contains("layers")) expandLayers(it.value()["layers"], it.key());
  if (out.contains("music"))
    for (auto it = out["music"].begin(); it != out["music"].end(); ++it)
      if (it.value().contains("instruments"))
        for (auto in = it.value()["instruments"].begin(); in != it.value()["instruments"].end(); ++in)
          if (in.value().contains("layers")) expandLayers(in.value()["layers"], it.key() + "." + in.key());
  out.erase("presets");
  return out;
}

double peak(const Stereo& s) {
  double p = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    p = dmath::abs(s.l[i]) > p ? dmath::abs(s.l[i]) : p;
    p = dmath::abs(s.r[i]) > p ? dmath::abs(s.r[i]) : p;
  }
  return p;
}

double rms(const Stereo& s) {
  if (s.size() == 0) return 0.0;
  double acc = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) acc += s.l[i] * s.l[i] + s.r[i] * s.r[i];
  return dmath::pow(acc / (2.0 * s.size()), 0.5);
}

double maxWindowRms(const Stereo& s, double windowSec) {
  const std::size_t w = static_cast<std::size_t>(windowSec * kRate);
  if (s.size() == 0 || w == 0) return 0.0;
  if (s.size() <= w) return rms(s);
  // running sum over a sliding window, refreshed exactly every window to
  // keep rounding from piling up
  double best = 0.0;
  // Windows start a quarter window apart, so a burst split by one window falls more fully in
  // another. All have the same length, so comparing the sums is enough and the root is taken once.
  for (std::size_t start = 0; start + w <= s.size(); start += w / 4) {
    double acc = 0.0;
    for (std::size_t i = start; i < start + w; ++i) acc += s.l[i] * s.l[i] + s.r[i] * s.r[i];
    if (acc > best) best = acc;
  }
  return dmath::pow(best / (2.0 * w), 0.5);
}

namespace {

void scale(Stereo& s, double g) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.l[i] *= g;
    s.r[i] *= g;
  }
}

// Computes one gain per frame from the louder channel and applies it to both, which keeps the
// stereo balance. The two passes only ever lower a gain, so no peak rises back over the ceiling.
// The buffer must not be empty, since n - 1 would wrap; levelEffect calls this only after finding
// a peak.
void limit(Stereo& s, double ceiling) {
  const std::size_t n = s.size();
  std::vector<double> g(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a = dmath::abs(s.l[i]) > dmath::abs(s.r[i]) ? dmath::abs(s.l[i]) : dmath::abs(s.r[i]);
    g[i] = a > ceiling ? ceiling / a : 1.0;
  }
  // backward pass: the gain falls smoothly into each peak (look-ahead) ...
  const double att = OnePole::coef(1.0 / (2.0 * dmath::kPi * 0.0015));
  // Time constant of 1.5 ms, walking from the end so that each gain depends on the one after it.
  for (std::size_t i = n - 1; i-- > 0;) {
    const double rise = g[i + 1] + (1.0 - g[i + 1]) * att;
    if (rise < g[i]) g[i] = rise;
  }
  // ... and the forward pass lets it recover slowly afterwards.
  const double rel = OnePole::coef(1.0 / (2.0 * dmath::kPi * 0.06));
  for (std::size_t i = 1; i < n; ++i) {
    const double rise = g[i - 1] + (1.0 - g[i - 1]) * rel;
    if (rise < g[i]) g[i] = rise;
  }
  for (std::size_t i = 0; i < n; ++i) {
    s.l[i] *= g[i];
    s.r[i] *= g[i];
  }
}

}  // namespace

// Limiting lowers the loudness just set, so the gain is worked out again, up to 16 times, until it
// is within 0.5 % of 1. The first pass is applied even when the gain is already close, so that the
// peaks get limited. Silence is left alone, as there is no level to divide by.
void levelEffect(Stereo& s, const Loudness& loud) {
  const double target = dmath::dbToGain(loud.effectDb);
  const double ceiling = dmath::dbToGain(loud.ceilingDb);
  for (int pass = 0; pass < 16; ++pass) {
    const double r = maxWindowRms(s, loud.windowMs / 1000.0);
    if (r <= 0.0) return;
    const double g = target / r;
    if (pass > 0 && dmath::abs(g - 1.0) < 0.005) break;
    scale(s, g);
    if (peak(s) > ceiling) limit(s, ceiling);
  }
  const double p = peak(s);
  if (p > ceiling) scale(s, ceiling / p);
}

std::vector<std::uint8_t> encodeWav(const Stereo& s) {
  const std::uint32_t frames = static_cast<std::uint32_t>(s.size());
  const std::uint32_t dataBytes = frames * 4;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  tag("data");
  u32(dataBytes);
  auto sample = [&](double x) {
    double v = dmath::floor(x * 32767.0 + 0.5);
    // The clamp must come before the cast, because converting an out-of-range double to int16 is
    // undefined.
    v = dmath::clamp(v, -32768.0, 32767.0);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  };
  for (std::uint32_t i = 0; i < frames; ++i) {
    sample(s.l[i]);
    sample(s.r[i]);
  }
  return out;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, so the handle is released, and its result counts because
  // buffered bytes may fail only when flushed.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
