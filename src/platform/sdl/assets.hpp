#pragma once
// Where the built assets are at run time, and the one-line report of a file
// that is missing or unreadable (the game goes on without it).
#include <string>

namespace mv {

// <folder of the executable>/assets (SDL_GetBasePath), without a trailing
// slash; "assets" when SDL cannot tell.
std::string sdlAssetsDir();

// Writes "mavrok: missing <path> (<why>)" to standard error the first time a
// path is reported; later reports of the same path are silent.
void reportMissing(const std::string& path, const std::string& why);

}  // namespace mv
