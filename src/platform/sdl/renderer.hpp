#pragma once
// Draws a World with SDL_Renderer. Used by the window host every frame and
// by headless tools (the dummy video driver with the software renderer) to
// save what a frame looks like.
//
//   SdlRenderer r(sdlRenderer, assetsDir);   // assetsDir holds sprites/, fonts.json, pictures.json
//   r.drawScene(world);                       // the scene into its own texture
//   r.composite(box);                         // onto the current target, turned by the camera angle
//   r.capture(world, pixels);                 // or: scene + composite into a 960 x 640 image
//
// Pictures are read from <assetsDir>/sprites/<name>.png, frames side by side
// left to right, when a screen starts: drawScene sees the world on a new
// screen, frees the pictures that no screen of its group draws and loads
// the group's (pictures.json, see pictures.hpp), before drawing. A picture
// missing from its screen's list is loaded when first drawn and named on
// standard error. A missing picture draws as a magenta box of its manifest
// size; a missing font draws no text. Each missing file is named once on
// standard error.
//
// A camera shake turns the finished scene, never enlarged: the scene is
// drawn a margin beyond the screen's edges, where backgrounds (pictures
// and rectangles as wide or as tall as the screen) go on as their mirror
// images and pictures that tile (the street) as copies of themselves, so
// the turned corners are never empty. The same margin fills the bars of a
// window wider or taller than the screen (setBars); anything else that
// lies wholly beyond the screen fades out within a few pixels of it.
//
// With a graphics card, SDL draws the pictures (textures) and turns the
// scene. With SDL's software renderer, the pictures stay plain surfaces and
// our own pixel loops (platform/common/paint.hpp) draw each one in one pass
// into the scene, a streaming texture whose pixels SDL hands over as they
// are; a shake turns it pixel by pixel into a second one. Both look the
// same: pictures sampled between pixels, the turned scene unfiltered.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace mv {

struct Letterbox;

class SdlRenderer final : public Canvas {
 public:
  // `renderer` must support target textures; it stays owned by the caller
  // and must outlive this object.
  SdlRenderer(SDL_Renderer* renderer, std::string assetsDir);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Loads every picture of the bank now (tools that draw anything anywhere).
  void preload(const SpriteBank& bank);
  // Pictures decoded since creation, and the names of those held now.
  std::size_t picturesDecoded() const;
  std::vector<std::string> loadedPictures() const;
  // Window pixels per screen pixel (1 by default). The scene texture is made
  // this much larger than 960 x 640 and text is rasterised at this size, so
  // a big window shows sharp text. Changing it drops the text cache.
  void setResolution(double scale);
  // How far the window shows beyond the screen's edges on each side, in
  // screen pixels (0 by default: the bars of a window that is not 3:2). The
  // scene is drawn out to there, backgrounds going on past the edges, and
  // darkened toward the window's edges; composite() fills the bars around
  // its box with it. The game never learns of it: only drawing changes.
  void setBars(double x, double y);
  // Loads the pictures of the world's screen if it has just started (and
  // frees the ones it does not need); drawScene does this first itself.
  void prepare(const World& world);
  // Pictures of the screen's group still to load over its coming frames.
  bool loading() const;
  // Renders the world (depth order, camera position applied) into the scene
  // texture. Leaves the render target as it was.
  void drawScene(const World& world);
  // Copies the last scene onto the current render target into `box`,
  // turned by the last scene's camera angle (at most 8 degrees either way)
  // about the box centre, and the bars around it; drawing is clipped to
  // the box and its bars.
  void composite(const Letterbox& box);
  // drawScene + composite into a 960 x 640 image, read back as RGBA bytes
  // (row by row from the top, 4 bytes a pixel). False when the renderer
  // cannot read pixels.
  bool capture(const World& world, std::vector<std::uint8_t>& rgba);
  // capture() written as a PNG file.
  bool savePng(const World& world, const std::string& path);
  // After SDL_RENDER_DEVICE_RESET: every texture is gone; make them again.
  void deviceReset();

  // Canvas
  void sprite(const SpriteInfo& s, int frame, double x, double y, double xscale, double yscale, double angle,
              Color tint, double alpha) override;
  void rect(double x0, double y0, double x1, double y1, Color c, double alpha) override;
  void text(std::string_view font, std::string_view s, double x, double y, Color c, double alpha, Align align) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// A renderer with no visible window for tools: picks the dummy video driver
// when none is set, makes a hidden window and the software renderer.
class SdlOffscreen {
 public:
  // Null (and the reason in `error`) when SDL video cannot start.
  static std::unique_ptr<SdlOffscreen> create(std::string* error = nullptr);
  ~SdlOffscreen();
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SdlOffscreen() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace mv
