/*
 * Supplies the signal-processing parts from which voices and effects are made. Random numbers and
 * filters carry state from call to call, so the order of calls shapes their output, whereas an
 * envelope level is computed directly from the time. Reverb and echo run over whole buffers with
 * delay lines created afresh per call. Their wet versions leave the input alone, and the in-place
 * versions add that wet signal to it.
 */
#include "dsp.hpp"

#include "dmath.hpp"

namespace synth {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double's mantissa holds, and scales by 2^-53. The largest
// result is 1 - 2^-53, so 1.0 is not reached.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }

std::uint64_t hashName(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

double OnePole::coef(double hz) {
  // Share of the remaining distance the filter covers per sample: 4000 Hz gives about 0.41. At 0
  // Hz it is 0 and the output stands still.
  const double a = 1.0 - dmath::exp(-dmath::kTwoPi * hz / kRate);
  return dmath::clamp(a, 0.0, 1.0);
}

void Svf::set(double hz, double q) {
  // Staying under half the sample rate keeps the cosine below away from zero; g is the tangent of
  // pi * hz / kRate.
  hz = dmath::clamp(hz, 10.0, kRate * 0.49);
  const double w = hz / (2.0 * kRate);  // pi*f/fs in cycles of 2*pi
  const double g = dmath::sinCycles(w) / dmath::cosCycles(w);
  k_ = 1.0 / (q < 0.05 ? 0.05 : q);
  // These solve the filter's feedback loop in advance, so process needs no iteration. They leave
  // the integrator states alone, which lets a cutoff sweep go on without a restart.
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

double Svf::process(double x, Mode mode) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Trapezoidal update of both integrators. It runs for every mode, since the next sample depends
  // on it.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (mode) {
    case Mode::Low: return v2;
    case Mode::High: return x - k_ * v1 - v2;
    case Mode::Band: return k_ * v1;  // unity gain at the centre
    case Mode::Notch: return x - k_ * v1;
  }
  return v2;
}

double Envelope::level(double t, double gate) const {
  auto shape = [&](double u) {  // decay from 1 to sustain
    double w = 1.0 - u;
    double p = 1.0;
    // integer part of the curve by multiplication, the rest by pow
    double c = curve;
    // A curve of 2.5 multiplies by w twice and leaves 0.5 for pow.
    while (c >= 1.0) {
      p *= w;
      c -= 1.0;
    }
    if (c > 0.0 && w > 0.0) p *= dmath::pow(w, c);
    return sustain + (1.0 - sustain) * p;
  };
  auto gated = [&](double x) {
    if (x < 0.0) return 0.0;
    if (x < attack) return x / attack;
    x -= attack;
    if (x < hold) return 1.0;
    x -= hold;
    if (x < decay) return shape(x / decay);
    return sustain;
  };
  if (t < 0.0) return 0.0;
  if (t < gate) return gated(t);
  // Release starts from the level reached when the gate closed, even in mid-attack. With attack
  // 0.01 and gate 0.005 that is 0.5, and halfway through the release it is 0.5 * 0.25 = 0.125.
  const double atGate = gated(gate);
  if (release <= 0.0) return 0.0;
  const double u = (t - gate) / release;
  if (u >= 1.0) return 0.0;
  return atGate * (1.0 - u) * (1.0 - u);
}

namespace {

struct Comb {
  std::vector<double> buf;
  std::size_t pos = 0;
  double store = 0.0;
  double process(double x, double feedback, double damp) {
    const double out = buf[pos];
    // Low-passes what goes back into the line, so high frequencies die sooner than low ones. The
    // buffer must have been sized before the first call.
    store = out * (1.0 - damp) + store * damp;
    buf[pos] = x + store * feedback;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

struct Allpass {
  std::vector<double> buf;
  std::size_t pos = 0;
  double process(double x) {
    const double b = buf[pos];
    const double out = b - x;
    buf[pos] = x + b * 0.5;
    if (++pos == buf.size()) pos = 0;
    return out;
  }
};

// Freeverb's tunings at 44.1 kHz, scaled to our rate.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

// 1116 samples become 1214 at 48 kHz; the integer division drops the fraction.
std::size_t scaled(int n) { return static_cast<std::size_t>(n * kRate / 44100); }

}  // namespace

Stereo reverbWet(const Stereo& in, const ReverbParams& p) {
  const std::size_t n = in.size();
  Stereo out(n);
  // Ranges from 0.7 to 0.98. It has to stay below 1 or the combs would not decay.
  const double feedback = 0.7 + 0.28 * dmath::clamp(p.size, 0.0, 1.0);
  const double damp = 0.4 * dmath::clamp(p.damp, 0.0, 1.0) + 0.05;
  const std::size_t pre = static_cast<std::size_t>(p.predelay * kRate);
  for (int ch = 0; ch < 2; ++ch) {
    Comb combs[8];
    Allpass aps[4];
    // Longer lines on the right give the two channels different echoes, although both receive the
    // same mono sum.
    const int spread = ch == 0 ? 0 : kStereoSpread;
    for (int i = 0; i < 8; ++i) combs[i].buf.assign(scaled(kCombTuning[i] + spread), 0.0);
    for (int i = 0; i < 4; ++i) aps[i].buf.assign(scaled(kAllpassTuning[i] + spread), 0.0);
    std::vector<double>& dst = ch == 0 ? out.l : out.r;
    // The result is as long as the input, so a caller that wants the tail must append silence
    // first.
    for (std::size_t i = 0; i < n; ++i) {
      const double x = i >= pre ? (in.l[i - pre] + in.r[i - pre]) * 0.015 : 0.0;
      double acc = 0.0;
      for (auto& c : combs) acc += c.process(x, feedback, damp);
      for (auto& a : aps) acc = a.process(acc);
      dst[i] = acc;
    }
  }
  // width: mix the channels toward mono
  const double w = dmath::clamp(p.width, 0.0, 1.0);
  // Width 1 gives mix and 0, leaving the channels separate; width 0 gives mix / 2 twice, which
  // makes them equal.
  const double wet1 = p.mix * (w / 2.0 + 0.5), wet2 = p.mix * ((1.0 - w) / 2.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double l = out.l[i], r = out.r[i];
    out.l[i] = l * wet1 + r * wet2;
    out.r[i] = r * wet1 + l * wet2;
  }
  return out;
}

void reverb(Stereo& io, const ReverbParams& p) {
  const Stereo wet = reverbWet(io, p);
  for (std::size_t i = 0; i < io.size(); ++i) {
    io.l[i] += wet.l[i];
    io.r[i] += wet.r[i];
  }
}

Stereo echoWet(const Stereo& in, const EchoParams& p) {
  const std::size_t n = in.size();
  Stereo out(n);
  const std::size_t d = static_cast<std::size_t>(p.time * kRate);
  // A delay below one sample yields silence, as an empty line cannot be indexed.
  if (d == 0) return out;
  std::vector<double> bl(d, 0.0), br(d, 0.0);
  OnePole fl, fr;
  const double a = OnePole::coef(p.tone);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // each repeat comes back duller, as off a wall across the street
    const double dl = fl.lowpass(bl[pos], a), dr = fr.lowpass(br[pos], a);
    out.l[i] = dl * p.mix;
    out.r[i] = dr * p.mix;
    const double fbl = dl * p.feedback;
    const double fbr = dr * p.feedback;
    if (p.pingPong) {
      // The mono input enters the left line only. Left feeds right and right feeds left, so
      // repeats alternate sides and lose level at each crossing.
      bl[pos] = in.l[i] * 0.5 + in.r[i] * 0.5 + fbr;
      br[pos] = fbl;
    } else {
      bl[pos] = in.l[i] + fbl;
      br[pos] = in.r[i] + fbr;
    }
    if (++pos == d) pos = 0;
  }
  return out;
}

void echo(Stereo& io, const EchoParams& p) {
  const Stereo wet = echoWet(io, p);
  for (std::size_t i = 0; i < io.size(); ++i) {
    io.l[i] += wet.l[i];
    io.r[i] += wet.r[i];
  }
}

}  // namespace synth
