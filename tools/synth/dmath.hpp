#pragma once
// Maths built from +, -, *, / and exact scaling only, so the rendered samples
// do not depend on which C library's sin/exp/pow the tool was linked with.
#include <cstdint>

namespace synth::dmath {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 6.28318530717958647692;

double floor(double x);
double abs(double x);
// sin(2*pi*x): x is a phase in cycles.
double sinCycles(double x);
inline double cosCycles(double x) { return sinCycles(x + 0.25); }
double exp(double x);
double log(double x);
double exp2(double x);
double pow(double base, double e);  // base > 0
// Smooth saturation: tanh-like, reaches +-1 at |x| = 3 and stays there.
double softClip(double x);
double clamp(double x, double lo, double hi);
double dbToGain(double db);
double gainToDb(double gain);  // gain > 0

}  // namespace synth::dmath
