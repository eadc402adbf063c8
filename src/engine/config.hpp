#pragma once
// The pace and size of the game. Speeds are pixels per frame and many
// durations are frame counts, so these two set the feel of everything.
namespace mv {

inline constexpr int kFrameRate = 60;
inline constexpr double kScreenW = 960;
inline constexpr double kScreenH = 640;

// Whole frames for a period that may not be whole (frame rate / 9 = 6.67).
// One rounding rule for the whole game: to the nearest frame, halves up, and
// never below one frame so a periodic timer always advances.
int periodFrames(double frames);

// N seconds as frames.
inline int seconds(double s) { return periodFrames(s * kFrameRate); }

}  // namespace mv
