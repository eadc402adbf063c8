/*
 * Turns a JSON voice description into sound added to a stereo buffer. parseLayer checks the keys
 * and fills a Layer, and renderLayer synthesises it sample by sample. Within a voice the signal
 * runs from oscillator through filter, envelope, tremolo, drive and crush into a mono buffer,
 * which is then panned and summed into the output. Random values come from the caller's generator,
 * so the number and order of draws affect whatever is rendered with it afterwards.
 */
#include "layer.hpp"

#include <stdexcept>

#include "dmath.hpp"

namespace synth {

using nlohmann::json;

// Refuses keys outside the list. Otherwise a misspelt key would go unnoticed, because the parsers
// read optional keys with j.value, which falls back to a default.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) throw std::runtime_error(where + ": unknown key \"" + it.key() + "\"");
  }
}

// A single number is a range that does not move: 800 gives {800, 800}, whose log ratio in
// renderLayer is 0.
std::pair<double, double> range(const json& v, const std::string& where) {
  if (v.is_number()) return {v.get<double>(), v.get<double>()};
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<double>(), v[1].get<double>()};
  throw std::runtime_error(where + ": expected a number or [from, to]");
}

// Builds a MIDI note number, then counts semitones from A4, note 69. "Eb2" gives 4 - 1 = 3, then
// (2 + 1) * 12 + 3 = 39. An accidental may cross the octave: "Cb4" has semi -1 and becomes 59, the
// same as "B3".
double noteToHz(const std::string& name) {
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) throw std::runtime_error("bad note \"" + name + "\"");
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note \"" + name + "\"");
  int semi = kSemis[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semi;
    ++i;
  } else if (name[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
  int octave = 0;
  bool neg = false;
  if (name[i] == '-') {
    neg = true;
    ++i;
  }
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') throw std::runtime_error("bad note \"" + name + "\"");
    octave = octave * 10 + (name[i] - '0');
  }
  if (neg) octave = -octave;
  const int midi = (octave + 1) * 12 + semi;
  return 440.0 * dmath::exp2((midi - 69) / 12.0);
}

namespace {

Wave parseWave(const std::string& s, const std::string& where) {
  if (s == "sine") return Wave::Sine;
  if (s == "square") return Wave::Square;
  if (s == "saw") return Wave::Saw;
  if (s == "triangle") return Wave::Triangle;
  if (s == "noise") return Wave::Noise;
  throw std::runtime_error(where + ": unknown wave \"" + s + "\"");
}

FilterSpec parseFilter(const json& j, const std::string& where) {
  checkKeys(j, {"type", "cutoff", "time", "q", "track"}, where);
  FilterSpec f;
  const std::string t = j.value("type", "lp");
  if (t == "lp") f.kind = FilterSpec::Kind::Low;
  else if (t == "hp") f.kind = FilterSpec::Kind::High;
  else if (t == "bp") f.kind = FilterSpec::Kind::Band;
  else if (t == "notch") f.kind = FilterSpec::Kind::Notch;
  else if (t == "lp1") f.kind = FilterSpec::Kind::Low1;
  else if (t == "hp1") f.kind = FilterSpec::Kind::High1;
  else throw std::runtime_error(where + ": unknown filter type \"" + t + "\"");
  if (!j.contains("cutoff")) throw std::runtime_error(where + ": filter needs a cutoff");
  std::tie(f.from, f.to) = range(j["cutoff"], where + ".cutoff");
  f.time = j.value("time", 0.0);
  f.q = j.value("q", 0.707);
  f.track = j.value("track", false);
  return f;
}

// Smooths a jump of 2 at phase 0 over one sample on each side; t is the phase in 0..1 and dt the
// phase step per sample. It tends to +1 just before the jump and is -1 just after, so a saw minus
// this value meets at 0 from both sides.
double polyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double frac(double x) { return x - dmath::floor(x); }

}  // namespace

Layer parseLayer(const json& j, const std::string& where) {
  checkKeys(j, {"wave",    "freq",   "ratio", "sweep", "partials", "partial_decay", "width", "fm",    "vibrato",
                "tremolo", "attack", "hold",  "decay", "sustain",  "release",       "curve", "gate",  "filter",
                "drive",   "gain",   "pan",   "start", "repeat",   "unison",        "phase", "crush", "comment"},
            where);
  Layer l;
  l.wave = parseWave(j.value("wave", "sine"), where);
  // `freq` wins if `ratio` is given too. With neither, the layer plays at the note's own pitch,
  // except noise, where 0 Hz selects the white branch in renderLayer.
  if (j.contains("freq")) {
    l.absolute = true;
    std::tie(l.f0, l.f1) = range(j["freq"], where + ".freq");
  } else if (j.contains("ratio")) {
    std::tie(l.f0, l.f1) = range(j["ratio"], where + ".ratio");
  } else if (l.wave == Wave::Noise) {
    l.absolute = true;
    l.f0 = l.f1 = 0.0;  // white noise
  }
  l.sweep = j.value("sweep", 0.0);
  if (j.contains("partials")) {
    for (const auto& p : j["partials"]) {
      if (p.is_number()) l.partials.emplace_back(p.get<double>(), 1.0);
      else l.partials.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
    }
  }
  l.partialDecay = j.value("partial_decay", 0.0);
  l.width = j.value("width", 0.5);
  // Without an fm, vibrato or tremolo block the zero depths of Layer keep the feature off. An
  // empty block turns it on: "fm": {} means ratio 1 and index 1.
  if (j.contains("fm")) {
    const auto& f = j["fm"];
    checkKeys(f, {"ratio", "index"}, where + ".fm");
    l.fmRatio = f.value("ratio", 1.0);
    std::tie(l.fmIndex0, l.fmIndex1) = range(f.value("index", json(1.0)), where + ".fm.index");
  }
  if (j.contains("vibrato")) {
    const auto& v = j["vibrato"];
    checkKeys(v, {"rate", "depth"}, where + ".vibrato");
    l.vibRate = v.value("rate", 5.0);
    l.vibDepth = v.value("depth", 0.2);
  }
  if (j.contains("tremolo")) {
    const auto& v = j["tremolo"];
    checkKeys(v, {"rate", "depth"}, where + ".tremolo");
    l.tremRate = v.value("rate", 6.0);
    l.tremDepth = v.value("depth", 0.5);
  }
  l.env.attack = j.value("attack", 0.002);
  l.env.hold = j.value("hold", 0.0);
  l.env.decay = j.value("decay", 0.2);
  l.env.sustain = j.value("sustain", 0.0);
  l.env.release = j.value("release", 0.01);
  l.env.curve = j.value("curve", 2.0);
  // A zero or negative attack or decay becomes one sample, so the envelope gets a positive time
  // for both.
  if (l.env.attack <= 0.0) l.env.attack = 1.0 / kRate;
  if (l.env.decay <= 0.0) l.env.decay = 1.0 / kRate;
  l.gate = j.value("gate", -1.0);
  if (j.contains("filter")) l.filter = parseFilter(j["filter"], where + ".filter");
  l.drive = j.value("drive", 0.0);
  l.gain = j.value("gain", 1.0);
  l.pan = j.value("pan", 0.0);
  l.start = j.value("start", 0.0);
  if (j.contains("repeat")) {
    const auto& r = j["repeat"];
    checkKeys(r, {"count", "interval", "gain", "pitch", "jitter", "time_jitter", "gain_jitter"}, where + ".repeat");
    l.repeat = r.value("count", 1);
    l.interval = r.value("interval", 0.1);
    l.repeatGain = r.value("gain", 1.0);
    l.repeatPitch = r.value("pitch", 1.0);
    l.jitter = r.value("jitter", 0.0);
    l.timeJitter = r.value("time_jitter", 0.0);
    l.gainJitter = r.value("gain_jitter", 0.0);
  }
  if (j.contains("unison")) {
    const auto& u = j["unison"];
    checkKeys(u, {"voices", "detune", "spread"}, where + ".unison");
    l.unison = u.value("voices", 1);
    l.detune = u.value("detune", 10.0);
    l.spread = u.value("spread", 0.5);
  }
  l.randomPhase = j.value("phase", "zero") == "random";
  l.crush = j.value("crush", 0.0);
  if (l.repeat < 1 || l.unison < 1) throw std::runtime_error(where + ": counts must be >= 1");
  return l;
}

// A negative g picks the gate as renderLayer does: the layer's own if it is 0 or more, else the
// envelope's natural gate.
double Layer::length(double g) const {
  if (g < 0.0) g = gate >= 0.0 ? gate : env.naturalGate();
  return start + (repeat - 1) * (interval + timeJitter) + env.length(g);
}

// Renders `repeat` times `unison` voices in turn through one scratch buffer; they share a gate, so
// each has the same n samples. `out` is added to and grown as needed, never cleared, so calls can
// be layered.
void renderLayer(const Layer& L, Stereo& out, double at, double noteHz, double velocity, double gate, Rng& rng) {
  if (gate < 0.0) gate = L.gate >= 0.0 ? L.gate : L.env.naturalGate();
  const double voiceLen = L.env.length(gate);
  const std::size_t n = static_cast<std::size_t>(voiceLen * kRate) + 1;
  const double base = L.absolute ? 1.0 : noteHz;
  const double sweepTime = L.sweep > 0.0 ? L.sweep : gate;
  // The sweep is exponential: 200 to 800 Hz passes 400 halfway. The logarithm needs both ends
  // above 0; otherwise the pitch stays at f0.
  const double logRatio = (L.f0 > 0.0 && L.f1 > 0.0) ? dmath::log(L.f1 / L.f0) : 0.0;
  const double cutTime = L.filter.time > 0.0 ? L.filter.time : gate;
  const double cutLog = dmath::log(L.filter.to / L.filter.from);
  // Tracking scales the whole cutoff sweep. At 440 Hz the factor is about 1.68, so 1000 Hz becomes
  // about 1682.
  const double cutScale = L.filter.track ? noteHz / 261.6255653 : 1.0;
  std::vector<double> buf(n);

  for (int r = 0; r < L.repeat; ++r) {
    // Jitter is drawn once per repeat, so its unison voices move together. A jitter of 0 draws
    // nothing, so turning one on shifts the random values that follow.
    const double rJit = L.jitter > 0.0 ? 1.0 + L.jitter * rng.bipolar() : 1.0;
    const double tJit = L.timeJitter > 0.0 ? L.timeJitter * rng.uniform() : 0.0;
    const double gJit = L.gainJitter > 0.0 ? 1.0 - L.gainJitter * rng.uniform() : 1.0;
    double rGain = L.gain * velocity * gJit;
    double rPitch = rJit;
    for (int k = 0; k < r; ++k) {
      rGain *= L.repeatGain;
      rPitch *= L.repeatPitch;
    }
    const double voiceStart = at + L.start + r * L.interval + tJit;
    for (int u = 0; u < L.unison; ++u) {
      // Three voices with detune 10 sit at -1, 0 and 1 and get -5, 0 and 5 cents.
      const double pos = L.unison > 1 ? (2.0 * u / (L.unison - 1) - 1.0) : 0.0;  // -1..1
      const double cents = pos * L.detune * 0.5;
      const double uPitch = rPitch * dmath::exp2(cents / 1200.0);
      double pan = dmath::clamp(L.pan + pos * L.spread, -1.0, 1.0);
      // Detuned voices drift in and out of phase, so on average their powers add, not their
      // amplitudes; hence the square root.
      const double uGain = rGain / (L.unison > 1 ? dmath::pow(static_cast<double>(L.unison), 0.5) : 1.0);

      double phase = L.randomPhase ? rng.uniform() : 0.0;
      double fmPhase = 0.0;
      double held = rng.bipolar(), next = rng.bipolar(), holdPhase = 0.0;
      Svf svf;
      OnePole one;
      double onePoleA = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double su = t < sweepTime ? t / sweepTime : 1.0;
        double f = base * L.f0 * uPitch;
        if (logRatio != 0.0) f *= dmath::exp(logRatio * su);
        if (L.vibDepth != 0.0) f *= dmath::exp2(L.vibDepth / 12.0 * dmath::sinCycles(L.vibRate * t));
        const double dt = f / kRate;
        double v = 0.0;
        switch (L.wave) {
          case Wave::Sine: {
            double ph = phase;
            if (L.fmIndex0 != 0.0 || L.fmIndex1 != 0.0) {
              const double idx = L.fmIndex0 + (L.fmIndex1 - L.fmIndex0) * su;
              // The index is in radians and the phase in cycles, hence the division by 2 pi.
              ph += idx / dmath::kTwoPi * dmath::sinCycles(fmPhase);
            }
            if (L.partials.empty()) {
              v = dmath::sinCycles(ph);
            } else {
              for (const auto& [ratio, amp] : L.partials) {
                double a = amp;
                if (L.partialDecay > 0.0) a *= dmath::exp(-t * L.partialDecay * (ratio - 1.0));
                v += a * dmath::sinCycles(ph * ratio);
              }
            }
            break;
          }
          case Wave::Square: {
            const double p = frac(phase);
            v = (p < L.width ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(frac(p - L.width + 1.0), dt);
            break;
          }
          case Wave::Saw: {
            const double p = frac(phase);
            v = 2.0 * p - 1.0 - polyBlep(p, dt);
            break;
          }
          case Wave::Triangle: {
            const double p = frac(phase);
            // A triangle has corners but no jumps, so it takes no polyBlep correction.
            v = 1.0 - 4.0 * dmath::abs(p - 0.5);
            break;
          }
          case Wave::Noise: {
            if (f <= 0.0) {
              v = rng.bipolar();
            } else {  // sample-and-hold at f, linearly joined: a rumble
              holdPhase += dt;
              while (holdPhase >= 1.0) {
                holdPhase -= 1.0;
                held = next;
                next = rng.bipolar();
              }
              v = held + (next - held) * holdPhase;
            }
            break;
          }
        }
        // The phase stays unwrapped for fractional partials. Wrapping from 1 to 0 would move a
        // partial of ratio 2.5 from 2.5 cycles to 0, a half-cycle jump that clicks.
        phase += dt;
        fmPhase += dt * L.fmRatio;

        if (L.filter.kind != FilterSpec::Kind::None) {
          const double cu = t < cutTime ? t / cutTime : 1.0;
          const double cut = L.filter.from * cutScale * dmath::exp(cutLog * cu);
          switch (L.filter.kind) {
            case FilterSpec::Kind::Low1:
            case FilterSpec::Kind::High1:
              // Coefficients are refreshed every 8 samples, starting with sample 0, so they are
              // set before their first use.
              if ((i & 7) == 0) onePoleA = OnePole::coef(cut);
              v = L.filter.kind == FilterSpec::Kind::Low1 ? one.lowpass(v, onePoleA) : one.highpass(v, onePoleA);
              break;
            default: {
              if ((i & 7) == 0) svf.set(cut, L.filter.q);
              const auto mode = L.filter.kind == FilterSpec::Kind::Low    ? Svf::Mode::Low
                                : L.filter.kind == FilterSpec::Kind::High ? Svf::Mode::High
                                : L.filter.kind == FilterSpec::Kind::Band ? Svf::Mode::Band
                                                                          : Svf::Mode::Notch;
              v = svf.process(v, mode);
            }
          }
        }
        double e = L.env.level(t, gate);
        if (L.tremDepth != 0.0) e *= 1.0 - L.tremDepth * (0.5 + 0.5 * dmath::sinCycles(L.tremRate * t));
        v *= e;
        // Drive follows the envelope, so the loud part of a note is clipped harder than its tail.
        if (L.drive > 0.0) v = dmath::softClip(v * L.drive);
        if (L.crush > 0.0) {
          // A `crush` of 8 gives 128 steps per unit, so 0.3 becomes floor(38.4 + 0.5) / 128 =
          // 0.297.
          const double steps = dmath::exp2(L.crush - 1.0);
          v = dmath::floor(v * steps + 0.5) / steps;
        }
        buf[i] = v * uGain;
      }
      // equal-power pan
      const double pl = dmath::cosCycles((pan + 1.0) / 8.0) * 1.41421356237;
      // Pan 0 is an eighth of a cycle, where cosine and sine are both 0.707 and the factor brings
      // them to 1. Pan -1 gives 1.414 left and 0 right.
      const double pr = dmath::sinCycles((pan + 1.0) / 8.0) * 1.41421356237;
      const double startSample = voiceStart * kRate;
      // A voice that would begin before the buffer is dropped whole, but its random draws are
      // already made, so later voices do not change.
      if (startSample < 0.0) continue;
      const std::size_t s0 = static_cast<std::size_t>(startSample + 0.5);
      if (out.size() < s0 + n) out.resize(s0 + n);
      for (std::size_t i = 0; i < n; ++i) {
        out.l[s0 + i] += buf[i] * pl;
        out.r[s0 + i] += buf[i] * pr;
      }
    }
  }
}

}  // namespace synth
