#include "sim/render.hpp"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/assets.hpp"
#include "platform/sdl/renderer.hpp"

namespace mv::sim {

namespace {

class SdlView final : public OffscreenView {
 public:
  SdlView(Session& s, std::unique_ptr<SdlOffscreen> off)
      : s_(s), off_(std::move(off)), r_(off_->renderer(), sdlAssetsDir()) {}
  void draw() override { r_.drawScene(s_.world()); }
  bool save(const std::string& file, std::string& error) override {
    if (r_.savePng(s_.world(), file)) return true;
    error = "the picture could not be written";
    return false;
  }

 private:
  Session& s_;
  std::unique_ptr<SdlOffscreen> off_;  // before r_: the renderer draws through it
  SdlRenderer r_;
};

}  // namespace

std::unique_ptr<OffscreenView> makeOffscreenView(Session& s, std::string& error) {
  // Never a window: the dummy video driver (or offscreen, when asked for)
  // with the software renderer.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0))
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto off = SdlOffscreen::create(&error);
  if (!off) {
    error = "rendering not available: " + error;
    return nullptr;
  }
  return std::make_unique<SdlView>(s, std::move(off));
}

}  // namespace mv::sim
