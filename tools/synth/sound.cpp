/*
 * Turns one JSON sound description into a finished stereo effect. renderSound parses the layers,
 * mixes them into one buffer, and passes it through postProcess, a DC blocker, levelEffect and a
 * final trim with fade. That order matters, because each stage works on the level and length left
 * by the one before. The parsers reject a bad description by throwing, with a path such as
 * "name.post.echo" passed along to locate the error.
 */
#include <stdexcept>
#include <string>

#include "dmath.hpp"
#include "layer.hpp"
#include "render.hpp"

namespace synth {

using nlohmann::json;

namespace {

ReverbParams parseReverb(const json& j, const std::string& where) {
  checkKeys(j, {"size", "damp", "mix", "width", "predelay"}, where);
  ReverbParams p;
  p.size = j.value("size", p.size);
  p.damp = j.value("damp", p.damp);
  p.mix = j.value("mix", p.mix);
  p.width = j.value("width", p.width);
  p.predelay = j.value("predelay", p.predelay);
  return p;
}

// With the default stepSec of 0, "steps" throws, so an effect can give its delay only as "time".
// With a step length, "steps" overrides "time": 3 steps of 0.125 s give 0.375 s.
EchoParams parseEcho(const json& j, const std::string& where, double stepSec = 0.0) {
  checkKeys(j, {"time", "steps", "feedback", "mix", "tone", "ping_pong"}, where);
  EchoParams p;
  p.time = j.value("time", p.time);
  if (j.contains("steps")) {
    if (stepSec <= 0.0) throw std::runtime_error(where + ": steps only in music");
    p.time = j["steps"].get<double>() * stepSec;
  }
  p.feedback = j.value("feedback", p.feedback);
  p.mix = j.value("mix", p.mix);
  p.tone = j.value("tone", p.tone);
  p.pingPong = j.value("ping_pong", p.pingPong);
  return p;
}

}  // namespace

// shared with music.cpp
ReverbParams reverbFrom(const json& j, const std::string& where) { return parseReverb(j, where); }
EchoParams echoFrom(const json& j, const std::string& where, double stepSec) { return parseEcho(j, where, stepSec); }

// Stages run in this fixed order, whatever the key order in the JSON, so echoes feed the reverb
// and the drive clips the filtered result. "tail" is accepted here but read by renderSound.
void postProcess(Stereo& s, const json& post, const std::string& where) {
  checkKeys(post, {"drive", "lowpass", "highpass", "echo", "reverb", "tail", "comment"}, where);
  if (post.contains("echo")) echo(s, parseEcho(post["echo"], where + ".echo"));
  if (post.contains("reverb")) reverb(s, parseReverb(post["reverb"], where + ".reverb"));
  if (post.contains("lowpass")) {
    const double a = OnePole::coef(post["lowpass"].get<double>());
    // One filter per channel, since each carries its own state from sample to sample.
    OnePole fl, fr;
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.l[i] = fl.lowpass(s.l[i], a);
      s.r[i] = fr.lowpass(s.r[i], a);
    }
  }
  if (post.contains("highpass")) {
    const double a = OnePole::coef(post["highpass"].get<double>());
    OnePole fl, fr;
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.l[i] = fl.highpass(s.l[i], a);
      s.r[i] = fr.highpass(s.r[i], a);
    }
  }
  if (post.contains("drive")) {
    const double d = post["drive"].get<double>();
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.l[i] = dmath::softClip(s.l[i] * d);
      s.r[i] = dmath::softClip(s.r[i] * d);
    }
  }
}

Stereo renderSound(const json& def, std::string_view name, const Loudness& loud) {
  const std::string where(name);
  checkKeys(def, {"layers", "post", "seed", "length", "comment"}, where);
  if (!def.contains("layers") || !def["layers"].is_array() || def["layers"].empty())
    throw std::runtime_error(where + ": needs a list of layers");
  // Without an explicit seed the name decides the random stream, so renaming a sound can change
  // how it renders.
  const std::uint64_t seed = def.contains("seed") ? def["seed"].get<std::uint64_t>() : hashName(name);

  std::vector<Layer> layers;
  double end = 0.0;
  for (std::size_t i = 0; i < def["layers"].size(); ++i) {
    layers.push_back(parseLayer(def["layers"][i], where + ".layers[" + std::to_string(i) + "]"));
    end = layers.back().length(-1.0) > end ? layers.back().length(-1.0) : end;
  }
  const json post = def.value("post", json::object());
  // An explicit tail wins, even 0. Otherwise reverb gives 0.5 s and echo adds 0.4 s, so both give
  // 0.9 s. A "length" key replaces layer end plus tail altogether.
  double tail = post.value("tail", 0.0);
  if (post.contains("reverb") && !post.contains("tail")) tail = 0.5;
  if (post.contains("echo") && !post.contains("tail")) tail += 0.4;
  double length = def.value("length", end + tail);

  Stereo s(static_cast<std::size_t>(length * kRate));
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // Each layer gets its own generator, seeded by position, so appending a layer leaves the
    // random streams of earlier ones unchanged; reordering does not.
    Rng rng(seed + 0x632BE59BD9B4E019ull * (i + 1));
    renderLayer(layers[i], s, 0.0, 261.6255653, 1.0, -1.0, rng);
  }
  s.resize(static_cast<std::size_t>(length * kRate));
  postProcess(s, post, where + ".post");

  // DC blocker: asymmetric clipping and sweeps leave an offset
  {
    const double a = OnePole::coef(15.0);
    OnePole fl, fr;
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.l[i] = fl.highpass(s.l[i], a);
      s.r[i] = fr.highpass(s.r[i], a);
    }
  }
  // Comes before the trim so that the -60 dB floor is measured against the final level.
  levelEffect(s, loud);

  // drop the silent end and close with a short fade so nothing clicks
  const double floorLevel = dmath::dbToGain(-60.0);
  std::size_t last = s.size();
  while (last > 0 && dmath::abs(s.l[last - 1]) < floorLevel && dmath::abs(s.r[last - 1]) < floorLevel) --last;
  const std::size_t fade = kRate / 200;  // 5 ms
  // Keeps up to 5 ms past the last audible sample, as room for the fade.
  std::size_t n = last + fade < s.size() ? last + fade : s.size();
  s.resize(n);
  const std::size_t f = n < fade ? n : fade;
  for (std::size_t i = 0; i < f; ++i) {
    // Runs backwards from the end: i = 0 silences the last sample. An empty buffer gives f = 0 and
    // skips the loop, so nothing divides by zero.
    const double g = static_cast<double>(i) / f;
    s.l[n - 1 - i] *= g;
    s.r[n - 1 - i] *= g;
  }
  return s;
}

}  // namespace synth
