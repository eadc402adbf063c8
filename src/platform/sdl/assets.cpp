/*
 * Builds the asset path on SDL's base path, which already ends in a separator, and reports missing
 * files through a process-wide, mutex-guarded set of paths.
 */
#include "platform/sdl/assets.hpp"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace mv {

std::string sdlAssetsDir() {
  char* base = SDL_GetBasePath();
  if (!base) return "assets";
  std::string dir = std::string(base) + "assets";
  SDL_free(base);
  return dir;
}

void reportMissing(const std::string& path, const std::string& why) {
  static std::mutex m;
  static std::set<std::string> seen;
  std::lock_guard<std::mutex> lock(m);
  // Only the path counts: a different reason stays silent.
  if (!seen.insert(path).second) return;
  std::fprintf(stderr, "mavrok: missing %s (%s)\n", path.c_str(), why.c_str());
}

}  // namespace mv
