#pragma once
#include <cstdint>

namespace mv {

// The game's one seeded generator (xoshiro256**). The distributions are our
// own because the standard library's differ between vendors, and a replay
// recorded on one phone must play the same on another.
class Rng {
 public:
  explicit Rng(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t next();
  // Uniform integer a..b, both ends included (a <= b; swapped otherwise).
  int irange(int a, int b);
  // Uniform real in [a, b).
  double real(double a, double b);
  // One of the given values, each with equal chance.
  template <class T, class... Ts>
  T oneOf(T first, Ts... rest) {
    const T values[] = {first, static_cast<T>(rest)...};
    return values[irange(0, static_cast<int>(sizeof...(rest)))];
  }
  // The whole generator state, for checksums.
  std::uint64_t fingerprint() const { return s_[0] ^ (s_[1] << 1) ^ (s_[2] << 2) ^ (s_[3] << 3); }

 private:
  std::uint64_t s_[4];
};

}  // namespace mv
