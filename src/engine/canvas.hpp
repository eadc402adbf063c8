#pragma once
// What drawing handlers may draw. The SDL platform renders it; the headless
// platform ignores it (or records it in tests).
#include <string_view>

namespace mv {

struct SpriteInfo;

struct Color {
  int r = 255, g = 255, b = 255;
  bool operator==(const Color&) const = default;
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

enum class Align { Left, Center, Right };

// Coordinates are world pixels: the canvas subtracts the camera position and
// the platform applies the camera angle to the whole scene.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale, double angle,
                      Color tint, double alpha) = 0;
  virtual void rect(double x0, double y0, double x1, double y1, Color c, double alpha) = 0;
  // Text centred vertically on y; horizontally as `align` says about x.
  virtual void text(std::string_view font, std::string_view s, double x, double y, Color c, double alpha,
                    Align align = Align::Center) = 0;
};

class NullCanvas : public Canvas {
 public:
  void sprite(const SpriteInfo&, int, double, double, double, double, double, Color, double) override {}
  void rect(double, double, double, double, Color, double) override {}
  void text(std::string_view, std::string_view, double, double, Color, double, Align) override {}
};

}  // namespace mv
