#pragma once
// What the game knows of its pictures without loading any pixels: size,
// frame count, origin and collision outline, all from the sprite manifest.
// The headless build and the tests read only this.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.hpp"

namespace mv {

struct SpriteInfo {
  std::string name;
  int index = 0;  // position in the bank, for renderers' texture tables
  double w = 0, h = 0;
  int frames = 1;
  double originX = 0, originY = 0;
  Outline outline;  // relative to the origin
  // Laid side by side with copies of itself, its left and right edges
  // meeting (the street): a renderer may go on with copies past the screen.
  bool tiles = false;
};

class SpriteBank {
 public:
  // Reads a manifest ({"name": {"w":..,"h":..,"frames":..,"origin":[x,y],
  // "outline": {"rect"|"circle"|"poly": ...}, "tiles": true|false}}). Returns false and leaves
  // the bank as it was when the file is missing or not valid JSON; entries
  // that are malformed are skipped and named in `errors`.
  bool loadManifest(const std::string& path, std::vector<std::string>* errors = nullptr);
  bool loadManifestText(std::string_view json, std::vector<std::string>* errors = nullptr);
  // Adds or replaces one picture (tests build small banks this way).
  const SpriteInfo& add(SpriteInfo s);
  const SpriteInfo* find(std::string_view name) const;
  const std::vector<SpriteInfo>& all() const { return sprites_; }

 private:
  std::vector<SpriteInfo> sprites_;
  std::map<std::string, int, std::less<>> byName_;
};

// A rectangle outline w x h around an origin (for tests and code-drawn kinds).
Outline rectOutline(double x0, double y0, double x1, double y1);

// Where the built assets live: MAVROK_ASSETS in the environment is not read
// (the game reads none); the platform passes the folder in.
}  // namespace mv
