/*
 * Thin wrappers over the audio, device, ads and entity creation of the World passed in.
 */
#include "game/helpers.hpp"

#include "engine/kinds.hpp"

namespace mv {

void musicTo(World& w, std::string_view track) {
  w.audio().stopMusic();
  w.audio().playMusic(track, true);
}

bool onMobile(World& w) { return w.device().os() != OsKind::Other; }

void shakeCamera(World& w, double amount) {
  // When create returns null, no amount is written.
  if (Entity* s = w.create("ShakeCtrl", 0, 0)) writeField(*s, "amt", amount);
}

void shakeCamera(World& w) { w.create("ShakeCtrl", 0, 0); }

void removeBanner(World& w) {
  if (onMobile(w)) w.ads().removeBanner();
}

}  // namespace mv
