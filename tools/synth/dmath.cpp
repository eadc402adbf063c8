/*
 * Elementary functions that first reduce the argument to a small range, then evaluate a polynomial
 * there by Horner's rule and scale the result back. exp and log are the base for exp2, pow and the
 * decibel conversions, so a change in either reaches all of those.
 */
#include "dmath.hpp"

#include <cmath>

namespace synth::dmath {

double floor(double x) {
  // std::floor is exact on every IEEE platform; kept here so the rest of the
  // synth has one place for its arithmetic.
  return std::floor(x);
}

double abs(double x) { return x < 0.0 ? -x : x; }

double clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

double sinCycles(double x) {
  x -= floor(x);              // [0, 1)
  // For example, 0.75 becomes -0.25, which gives -1, and 0.4 is folded to 0.1, which has the same
  // sine.
  if (x >= 0.5) x -= 1.0;     // [-0.5, 0.5)
  if (x > 0.25) x = 0.5 - x;  // fold onto the quarter wave
  else if (x < -0.25) x = -0.5 - x;
  const double t = x * kTwoPi;  // |t| <= pi/2
  const double t2 = t * t;
  // Taylor series to t^15; error below 1e-12 on the quarter wave.
  double p = -1.0 / 1307674368000.0;
  p = p * t2 + 1.0 / 6227020800.0;
  p = p * t2 - 1.0 / 39916800.0;
  p = p * t2 + 1.0 / 362880.0;
  p = p * t2 - 1.0 / 5040.0;
  p = p * t2 + 1.0 / 120.0;
  p = p * t2 - 1.0 / 6.0;
  p = p * t2 + 1.0;
  return p * t;
}

double exp(double x) {
  if (x > 700.0) x = 700.0;
  if (x < -700.0) return 0.0;
  constexpr double kLn2Hi = 6.93147180369123816490e-01;
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  const double n = floor(x / 0.69314718055994530942 + 0.5);
  // ln 2 is split in two so that n * kLn2Hi loses no bits and r stays accurate. For x = 1, n is 1
  // and r about 0.307; the series gives 1.359, and ldexp doubles it to 2.718.
  const double r = (x - n * kLn2Hi) - n * kLn2Lo;  // |r| <= ~0.35
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  return std::ldexp(p, static_cast<int>(n));
}

double log(double x) {
  if (x <= 0.0) return -1e300;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  // Keeps m around 1, where s is small and the series converges fast. x = 1 ends with m = 1 and e
  // = 0, so its log is exactly 0.
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    e -= 1;
  }
  const double s = (m - 1.0) / (m + 1.0);  // |s| <= 0.1716
  const double s2 = s * s;
  double p = 1.0 / 19.0;
  p = p * s2 + 1.0 / 17.0;
  p = p * s2 + 1.0 / 15.0;
  p = p * s2 + 1.0 / 13.0;
  p = p * s2 + 1.0 / 11.0;
  p = p * s2 + 1.0 / 9.0;
  p = p * s2 + 1.0 / 7.0;
  p = p * s2 + 1.0 / 5.0;
  p = p * s2 + 1.0 / 3.0;
  p = p * s2 + 1.0;
  return 2.0 * s * p + e * 0.69314718055994530942;
}

double exp2(double x) { return exp(x * 0.69314718055994530942); }

// A base of 0 with an ordinary positive exponent gives 0, through the -1e300 from log and the
// lower cut-off in exp.
double pow(double base, double e) { return exp(e * log(base)); }

double softClip(double x) {
  if (x >= 3.0) return 1.0;
  if (x <= -3.0) return -1.0;
  const double x2 = x * x;
  // At x = 3 this is 3 * 36 / 108 = 1, so the curve meets the limit without a jump.
  return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

double dbToGain(double db) { return exp(db * (0.11512925464970228420)); }  // ln(10)/20

double gainToDb(double gain) { return log(gain) * 8.68588963806503655302; }  // 20/ln(10)

}  // namespace synth::dmath
