#pragma once
// Drawing for --render: the real renderer into an offscreen 960 x 640
// image, with no display.
#include <memory>
#include <string>

#include "sim/script.hpp"
#include "sim/session.hpp"

namespace mv::sim {

class OffscreenView {
 public:
  virtual ~OffscreenView() = default;
  // Draws the world as it is now.
  virtual void draw() = 0;
  // Saves the last drawn frame as a PNG.
  virtual bool save(const std::string& file, std::string& error) = 0;
};

// The view, or null with the reason in `error` when drawing is not available.
std::unique_ptr<OffscreenView> makeOffscreenView(Session& s, std::string& error);

}  // namespace mv::sim
