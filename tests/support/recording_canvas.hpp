#pragma once
// A canvas that records what is drawn, for tests of what a kind shows.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/sprites.hpp"

namespace mv {
inline void PrintTo(const Color& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }
}  // namespace mv

namespace mv::test {

struct DrawOp {
  std::string what;  // "sprite", "rect" or "text"
  std::string name;  // picture or font
  int frame = 0;
  double x = 0, y = 0, x1 = 0, y1 = 0;
  Color color;
  std::string text;
};

class RecordingCanvas final : public Canvas {
 public:
  std::vector<DrawOp> ops;
  void sprite(const SpriteInfo& s, int frame, double x, double y, double, double, double, Color, double) override {
    ops.push_back({"sprite", s.name, frame, x, y, 0, 0, kWhite, ""});
  }
  void rect(double x0, double y0, double x1, double y1, Color c, double) override {
    ops.push_back({"rect", "", 0, x0, y0, x1, y1, c, ""});
  }
  void text(std::string_view font, std::string_view s, double x, double y, Color c, double, Align) override {
    ops.push_back({"text", std::string(font), 0, x, y, 0, 0, c, std::string(s)});
  }
  // The texts drawn, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const DrawOp& op : ops)
      if (op.what == "text") out.push_back(op.text);
    return out;
  }
};

}  // namespace mv::test
