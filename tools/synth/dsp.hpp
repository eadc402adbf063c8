#pragma once
// Building blocks: random numbers, filters, envelopes, reverb and echo.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

inline constexpr int kRate = 48000;

struct Stereo {
  std::vector<double> l, r;
  Stereo() = default;
  explicit Stereo(std::size_t n) : l(n, 0.0), r(n, 0.0) {}
  std::size_t size() const { return l.size(); }
  void resize(std::size_t n) {
    l.resize(n, 0.0);
    r.resize(n, 0.0);
  }
};

// splitmix64: small, fast and identical everywhere (unlike the standard
// library's distributions).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                      // [0, 1)
  double uniform(double lo, double hi);  // [lo, hi)
  double bipolar() { return 2.0 * uniform() - 1.0; }

 private:
  std::uint64_t state_;
};

std::uint64_t hashName(std::string_view s);  // FNV-1a, seeds per sound

struct OnePole {
  double y = 0.0;
  static double coef(double hz);
  double lowpass(double x, double a) { return y += a * (x - y); }
  double highpass(double x, double a) { return x - lowpass(x, a); }
};

// Topology-preserving state-variable filter (stable while swept).
class Svf {
 public:
  enum class Mode { Low, High, Band, Notch };
  void set(double hz, double q);
  double process(double x, Mode mode);

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0;
};

// Attack (linear), hold, decay (power curve) to sustain, sustain until the
// gate closes, then release (quadratic) to silence.
struct Envelope {
  double attack = 0.002, hold = 0.0, decay = 0.2, sustain = 0.0, release = 0.01, curve = 2.0;
  double naturalGate() const { return attack + hold + decay; }
  double level(double t, double gate) const;
  double length(double gate) const { return gate + release; }
};

struct ReverbParams {
  double size = 0.5;  // 0..1 feedback of the combs
  double damp = 0.4;  // 0..1 high-frequency loss
  double mix = 0.2;   // wet level
  double width = 1.0;
  double predelay = 0.0;
};
// Freeverb-style: parallel damped combs into series all-passes, per channel.
void reverb(Stereo& io, const ReverbParams& p);
// Wet-only version: returns the reverb of `in` (for send buses).
Stereo reverbWet(const Stereo& in, const ReverbParams& p);

struct EchoParams {
  double time = 0.25;  // seconds
  double feedback = 0.3;
  double mix = 0.3;
  double tone = 4000.0;  // low-pass in the feedback path, Hz
  bool pingPong = false;
};
void echo(Stereo& io, const EchoParams& p);
Stereo echoWet(const Stereo& in, const EchoParams& p);

}  // namespace synth
