/*
 * Renders a music track from its JSON description. Pattern lines become steps, and the song's
 * sections place them on one timeline as events. Each instrument plays its events into a bus of
 * its own, which is ducked, panned and summed into the master and the echo and reverb sends. The
 * master is then filtered, folded into a loop or trimmed and faded, and brought to the target
 * loudness. Pitches are fixed while events are built, so rendering needs no knowledge of sections.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

#include "dmath.hpp"
#include "layer.hpp"
#include "render.hpp"

namespace synth {

using nlohmann::json;

ReverbParams reverbFrom(const json& j, const std::string& where);
EchoParams echoFrom(const json& j, const std::string& where, double stepSec);

namespace {

// Settings shared by all notes of one instrument. The echo and reverb sends are taken after gain
// and pan, so turning an instrument down also turns down its effects.
struct Instrument {
  std::vector<Layer> layers;
  double gain = 1.0, pan = 0.0, reverbSend = 0.0, echoSend = 0.0;
  double legato = 0.9;    // share of the written length the gate stays open
  double humanize = 0.0;  // random velocity spread
  bool oneShot = false;   // drums: the layers' own gates, never the note length
  bool fixed = false;     // not moved by a section's transpose
  // C4, the pitch for steps written without a note. renderLayer divides by the same number for
  // filter tracking, so this pitch leaves a tracked cutoff unchanged.
  double defaultHz = 261.6255653;
  // Ducked under another instrument's hits (a kick's sidechain pump): the
  // level drops by `duckDepth` at each hit and comes back over `duckRelease`.
  std::string duckBy;
  double duckDepth = 0.0, duckRelease = 0.15;
};

struct Step {
  enum class Kind { Rest, Tie, Notes } kind = Kind::Rest;
  std::vector<double> hz;  // empty = the instrument's default pitch
  double velocity = 0.0;
};

// A token is a rest ".", a tie "-", a hit "x", "X" or "o", or notes joined by "+". A closing ! or
// ' sets the velocity of the whole chord: "C4+E4!" gives two pitches at 1.0, where plain "C4+E4"
// gets 0.8.
Step parseToken(const std::string& tok, const std::string& where) {
  Step s;
  if (tok == ".") return s;
  if (tok == "-") {
    s.kind = Step::Kind::Tie;
    return s;
  }
  s.kind = Step::Kind::Notes;
  if (tok == "x") s.velocity = 0.75;
  else if (tok == "X") s.velocity = 1.0;
  else if (tok == "o") s.velocity = 0.45;
  // A velocity above 0 means one of the three hit letters matched; `hz` stays empty and the
  // default pitch is used.
  if (s.velocity > 0.0) return s;
  std::string body = tok;
  s.velocity = 0.8;
  if (!body.empty() && body.back() == '!') {
    s.velocity = 1.0;
    body.pop_back();
  } else if (!body.empty() && body.back() == '\'') {
    s.velocity = 0.5;
    body.pop_back();
  }
  std::size_t from = 0;
  // The <= lets a trailing plus fail: in "C4+" `from` ends at 3, the size, and the empty note that
  // follows is refused by noteToHz.
  while (from <= body.size()) {
    const std::size_t plus = body.find('+', from);
    const std::string note = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
    try {
      s.hz.push_back(noteToHz(note));
    } catch (const std::exception&) {
      throw std::runtime_error(where + ": bad step \"" + tok + "\"");
    }
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
  return s;
}

std::vector<Step> parseLine(const json& v, const std::string& where) {
  std::string text;
  if (v.is_string()) {
    text = v.get<std::string>();
  } else if (v.is_array()) {
    // The added space keeps the last token of one part apart from the first of the next. It also
    // means that a list is read as spaced tokens.
    for (const auto& part : v) text += part.get<std::string>() + " ";
  } else {
    throw std::runtime_error(where + ": a line is a string or a list of strings");
  }
  std::vector<std::string> toks;
  // Without a space each character is a step, so "x.x." is four steps. With one, steps are the
  // words between whitespace, as notes like "C#3" need.
  const bool spaced = text.find(' ') != std::string::npos;
  std::string cur;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) toks.push_back(cur);
      cur.clear();
    } else if (!spaced) {
      toks.push_back(std::string(1, c));
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) toks.push_back(cur);
  // renderTrack takes the step index modulo the line's length, so a line must hold at least one
  // step.
  if (toks.empty()) throw std::runtime_error(where + ": empty line");
  std::vector<Step> steps;
  for (const auto& t : toks) steps.push_back(parseToken(t, where));
  return steps;
}

Instrument parseInstrument(const json& j, const std::string& where) {
  checkKeys(
      j,
      {"layers", "gain", "pan", "reverb", "echo", "legato", "humanize", "one_shot", "fixed", "note", "duck", "comment"},
      where);
  Instrument in;
  for (std::size_t i = 0; i < j.at("layers").size(); ++i)
    in.layers.push_back(parseLayer(j["layers"][i], where + ".layers[" + std::to_string(i) + "]"));
  in.gain = j.value("gain", 1.0);
  in.pan = j.value("pan", 0.0);
  in.reverbSend = j.value("reverb", 0.0);
  in.echoSend = j.value("echo", 0.0);
  in.legato = j.value("legato", 0.9);
  in.humanize = j.value("humanize", 0.0);
  in.oneShot = j.value("one_shot", false);
  // One-shot instruments ignore a section's transpose unless "fixed" says otherwise.
  in.fixed = j.value("fixed", in.oneShot);
  if (j.contains("note")) in.defaultHz = noteToHz(j["note"].get<std::string>());
  if (j.contains("duck")) {
    const json& d = j["duck"];
    checkKeys(d, {"by", "depth", "release"}, where + ".duck");
    in.duckBy = d.at("by").get<std::string>();
    in.duckDepth = d.value("depth", 0.5);
    in.duckRelease = d.value("release", 0.15);
    // duck divides by the release, and a depth above 1 would turn the gain negative.
    if (in.duckDepth < 0.0 || in.duckDepth > 1.0 || in.duckRelease <= 0.0)
      throw std::runtime_error(where + ".duck: depth is 0..1 and release above 0");
  }
  return in;
}

// Gain of a ducked bus at each sample: 1 - depth at a hit (reached over
// 2 ms, so the drop does not click), back towards 1 with time constant
// `release`. Overlapping hits take the deeper of the two.
void duck(Stereo& bus, std::vector<double> hits, double depth, double release) {
  // The cursor k only moves forward, so the hits must be in time order; renderTrack adds the
  // copies for loops out of order.
  std::sort(hits.begin(), hits.end());
  const double ramp = 0.002;
  std::size_t k = 0;
  for (std::size_t i = 0; i < bus.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    while (k < hits.size() && hits[k] <= t) ++k;
    double d = 0.0;
    // A new hit starts its ramp at 0, so the one before it is still needed to hold the level down
    // meanwhile. For depth 0.5 and release 0.15, a hit 0.15 s ago gives 0.5 * exp(-1) = 0.18, a
    // gain of 0.82.
    for (std::size_t back = 1; back <= 2 && back <= k; ++back) {
      const double dt = t - hits[k - back];
      const double env = depth * (dt < ramp ? dt / ramp : 1.0) * dmath::exp(-dt / release);
      if (env > d) d = env;
    }
    bus.l[i] *= 1.0 - d;
    bus.r[i] *= 1.0 - d;
  }
}

void addScaled(Stereo& dst, const Stereo& src, double gl, double gr) {
  if (dst.size() < src.size()) dst.resize(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    dst.l[i] += src.l[i] * gl;
    dst.r[i] += src.r[i] * gr;
  }
}

}  // namespace

// Names are checked before rendering starts, so a wrong reference throws before any audio work.
// Order matters further on: echo comes before reverb, because part of the echo feeds it, and
// levelling comes last, because the filters and the loop fold change the level.
Track renderTrack(const json& def, std::string_view name, const Loudness& loud) {
  const std::string where(name);
  checkKeys(def,
            {"bpm", "beats_per_bar", "steps_per_beat", "swing", "loop", "tail", "end_fade", "master", "reverb", "echo",
             "instruments", "patterns", "song", "comment"},
            where);
  const double bpm = def.at("bpm").get<double>();
  const int beatsPerBar = def.value("beats_per_bar", 4);
  const int stepsPerBeat = def.value("steps_per_beat", 4);
  const int stepsPerBar = beatsPerBar * stepsPerBeat;
  // At 120 bpm with 4 steps per beat a step lasts 60 / 480 = 0.125 s.
  const double stepSec = 60.0 / (bpm * stepsPerBeat);
  const double swing = def.value("swing", 0.0);
  Track track;
  track.loop = def.value("loop", true);
  const double tail = def.value("tail", 3.0);

  std::map<std::string, Instrument> instruments;
  for (auto it = def.at("instruments").begin(); it != def.at("instruments").end(); ++it)
    instruments.emplace(it.key(), parseInstrument(it.value(), where + "." + it.key()));
  // Checked in a second pass, since "duck" may name an instrument that is parsed later.
  for (const auto& [iname, inst] : instruments)
    if (!inst.duckBy.empty() && !instruments.count(inst.duckBy))
      throw std::runtime_error(where + "." + iname + ".duck: no instrument \"" + inst.duckBy + "\"");

  // pattern -> instrument -> steps
  std::map<std::string, std::map<std::string, std::vector<Step>>> patterns;
  for (auto it = def.at("patterns").begin(); it != def.at("patterns").end(); ++it) {
    for (auto line = it.value().begin(); line != it.value().end(); ++line) {
      if (line.key() == "comment") continue;
      const std::string lw = where + ".patterns." + it.key() + "." + line.key();
      // The song loop looks instruments up with operator[], which would quietly create an empty
      // one for an unknown name.
      if (!instruments.count(line.key())) throw std::runtime_error(lw + ": no such instrument");
      patterns[it.key()][line.key()] = parseLine(line.value(), lw);
    }
  }

  // `step` counts from the start of the track and `length` is in steps, ties included.
  struct Event {
    std::string inst;
    long step;
    int length;
    std::vector<double> hz;
    double velocity;
  };
  std::vector<Event> events;
  long sectionStart = 0;
  for (std::size_t si = 0; si < def.at("song").size(); ++si) {
    const auto& sec = def["song"][si];
    const std::string sw = where + ".song[" + std::to_string(si) + "]";
    checkKeys(sec, {"bars", "play", "transpose", "comment"}, sw);
    const int bars = sec.value("bars", 1);
    // Transpose is in semitones: 12 doubles the frequency.
    const double tr = dmath::exp2(sec.value("transpose", 0) / 12.0);
    const long steps = static_cast<long>(bars) * stepsPerBar;
    for (const auto& pname : sec.at("play")) {
      const std::string p = pname.get<std::string>();
      if (!patterns.count(p)) throw std::runtime_error(sw + ": no pattern \"" + p + "\"");
      for (const auto& [inst, line] : patterns[p]) {
        const bool fixed = instruments[inst].fixed;
        // Reset for each line of each section, so a tie at the start of a section cannot lengthen
        // a note from the one before.
        long open = -1;  // index: events may move as the list grows
        for (long s = 0; s < steps; ++s) {
          // A line repeats until the section is full, whatever its length: 12 steps in a 16-step
          // bar start over at step 12.
          const Step& st = line[static_cast<std::size_t>(s) % line.size()];
          // A tie after a rest has no open note and stays silent. "C4 - - ." makes one event of
          // length 3.
          if (st.kind == Step::Kind::Tie) {
            if (open >= 0) ++events[static_cast<std::size_t>(open)].length;
            continue;
          }
          open = -1;
          if (st.kind == Step::Kind::Rest) continue;
          Event e{inst, sectionStart + s, 1, st.hz, st.velocity};
          if (!fixed)
            for (double& h : e.hz) h *= tr;
          events.push_back(e);
          open = static_cast<long>(events.size()) - 1;
        }
      }
    }
    sectionStart += steps;
  }
  const long totalSteps = sectionStart;
  // The loop length is rounded to a whole sample once, and the fold and the duck copies both use
  // that value.
  const std::size_t loopLen = static_cast<std::size_t>(totalSteps * stepSec * kRate + 0.5);
  const std::size_t fullLen = loopLen + static_cast<std::size_t>(tail * kRate);

  // Odd steps, counted from the start of the track, come late by a share of a step: a swing of 0.2
  // at 0.125 s delays them by 25 ms.
  auto timeOf = [&](const Event& e) { return e.step * stepSec + (e.step % 2 == 1 ? swing * stepSec : 0.0); };
  const double loopSec = static_cast<double>(loopLen) / kRate;

  Stereo master(fullLen), reverbBus(fullLen), echoBus(fullLen);
  for (auto& [iname, inst] : instruments) {
    Stereo bus(fullLen);
    // Seeding from track and instrument name gives each instrument its own random sequence, so
    // editing one does not disturb the others.
    Rng rng(hashName(where + "/" + iname));
    for (const auto& e : events) {
      if (e.inst != iname) continue;
      const double t = timeOf(e);
      double vel = e.velocity;
      if (inst.humanize > 0.0) vel *= 1.0 - inst.humanize * rng.uniform();
      // Two steps of 0.125 s with legato 0.9 hold the gate for 0.225 s. The -1 tells renderLayer
      // to use the layer's own gate.
      const double gate = inst.oneShot ? -1.0 : e.length * stepSec * inst.legato;
      const std::vector<double> pitches = e.hz.empty() ? std::vector<double>{inst.defaultHz} : e.hz;
      for (double hz : pitches)
        for (const auto& layer : inst.layers) renderLayer(layer, bus, t, hz, vel, gate, rng);
    }
    // Ducking happens before the sends are taken, so the echo and reverb inputs dip with the bus.
    if (inst.duckDepth > 0.0) {
      std::vector<double> hits;
      for (const auto& e : events)
        if (e.inst == inst.duckBy) {
          hits.push_back(timeOf(e));
          // a loop ducks as its next and last passes would, so the seam holds
          if (track.loop) {
            hits.push_back(timeOf(e) + loopSec);
            hits.push_back(timeOf(e) - loopSec);
          }
        }
      duck(bus, std::move(hits), inst.duckDepth, inst.duckRelease);
    }
    const double pl = dmath::cosCycles((inst.pan + 1.0) / 8.0) * 1.41421356237 * inst.gain;
    const double pr = dmath::sinCycles((inst.pan + 1.0) / 8.0) * 1.41421356237 * inst.gain;
    addScaled(master, bus, pl, pr);
    if (inst.reverbSend > 0.0) addScaled(reverbBus, bus, pl * inst.reverbSend, pr * inst.reverbSend);
    if (inst.echoSend > 0.0) addScaled(echoBus, bus, pl * inst.echoSend, pr * inst.echoSend);
  }
  // Long releases can grow a bus, and with it the master, past fullLen, so the sends are brought
  // to the same size.
  const std::size_t n = master.size();
  reverbBus.resize(n);
  echoBus.resize(n);
  if (def.contains("echo")) {
    const Stereo wet = echoWet(echoBus, echoFrom(def["echo"], where + ".echo", stepSec));
    addScaled(master, wet, 1.0, 1.0);
    addScaled(reverbBus, wet, 0.5, 0.5);
  }
  if (def.contains("reverb")) {
    const Stereo wet = reverbWet(reverbBus, reverbFrom(def["reverb"], where + ".reverb"));
    addScaled(master, wet, 1.0, 1.0);
  }

  const json m = def.value("master", json::object());
  checkKeys(m, {"drive", "lowpass", "highpass", "comment"}, where + ".master");
  {
    const double a = OnePole::coef(m.value("highpass", 25.0));
    OnePole fl, fr;
    // Left and right each need their own filter, because a filter carries state from sample to
    // sample.
    for (std::size_t i = 0; i < n; ++i) {
      master.l[i] = fl.highpass(master.l[i], a);
      master.r[i] = fr.highpass(master.r[i], a);
    }
  }
  if (m.contains("lowpass")) {
    const double a = OnePole::coef(m["lowpass"].get<double>());
    OnePole fl, fr;
    for (std::size_t i = 0; i < n; ++i) {
      master.l[i] = fl.lowpass(master.l[i], a);
      master.r[i] = fr.lowpass(master.r[i], a);
    }
  }

  Stereo& out = track.audio;
  if (track.loop) {
    // what rings past the loop point is laid over the start, so the end
    // runs into the beginning exactly as the next pass would
    out = Stereo(loopLen);
    // With an 8 s loop and a 3 s tail, sound at 9 s lands at 1 s. The modulo also handles a tail
    // longer than the loop, which then folds more than once.
    for (std::size_t i = 0; i < n; ++i) {
      out.l[i % loopLen] += master.l[i];
      out.r[i % loopLen] += master.r[i];
    }
  } else {
    out = std::move(master);
    const double floorLevel = dmath::dbToGain(-70.0) * (peak(out) > 0 ? peak(out) : 1.0);
    std::size_t last = out.size();
    // Cuts the tail while both channels are 70 dB below the peak, but never into the written
    // length of the song. The fade comes after this, so it falls on audible sound rather than on
    // silence.
    while (last > loopLen && dmath::abs(out.l[last - 1]) < floorLevel && dmath::abs(out.r[last - 1]) < floorLevel)
      --last;
    out.resize(last);
    const std::size_t fade = static_cast<std::size_t>(def.value("end_fade", 0.5) * kRate);
    const std::size_t f = fade < last ? fade : last;
    for (std::size_t i = 0; i < f; ++i) {
      // Counts back from the end: the last sample gets 0, and the gain rises towards 1 going
      // backwards. Squaring makes the end softer.
      const double g = static_cast<double>(i) / f;
      out.l[last - 1 - i] *= g * g;
      out.r[last - 1 - i] *= g * g;
    }
  }

  // level: to the RMS target, a memoryless soft clip (safe across the loop
  // point) for the odd peak, then a static gain under the ceiling
  const double r0 = rms(out);
  // Silence has no level to scale, and dividing by r0 would fail.
  if (r0 <= 0.0) return track;
  const double target = dmath::dbToGain(loud.musicDb);
  const double drive = m.value("drive", 1.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Drive multiplies before the clip and divides after it, so it sets how hard the clip works
    // rather than the overall gain.
    out.l[i] = dmath::softClip(out.l[i] * target / r0 * drive) / drive;
    out.r[i] = dmath::softClip(out.r[i] * target / r0 * drive) / drive;
  }
  const double ceiling = dmath::dbToGain(loud.ceilingDb);
  // The clip has changed the loudness, so it is measured again. The ceiling wins over the target:
  // if p is 0.8, g is 1.5 and the ceiling 0.9, the peak would reach 1.2, so g becomes 1.125 and
  // the track ends up quieter than asked.
  double g = target / rms(out);
  const double p = peak(out);
  if (p * g > ceiling) g = ceiling / p;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out.l[i] *= g;
    out.r[i] *= g;
  }
  return track;
}

}  // namespace synth
