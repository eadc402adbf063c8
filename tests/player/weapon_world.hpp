#pragma once
// A world with the game's weapon kinds and simple stand-ins for the kinds
// of other parts they meet (the player forms, the camera shake, the
// explosion, a few targets), so weapons are tested on their own.
#include <optional>
#include <string>
#include <vector>

#include "game/kind.hpp"
#include "support/part_world.hpp"
#include "support/recording_canvas.hpp"

namespace mv::test {

class StandIn : public Kind {};

class ShakeStandIn : public Kind {
 public:
  double amt = -1;  // -1: left at the shake's own default
  static void describe(FieldsOf<ShakeStandIn, Entity>& f) { f.num("amt", &ShakeStandIn::amt); }
};

struct WeaponWorld : PartWorld {
  // `gunsIni`: the weapons file present before WepCtrl runs (none: first start).
  explicit WeaponWorld(std::optional<std::string> gunsIni = std::nullopt);

  // Steps one frame at a time and returns the frames (counted from now, 1
  // for the next frame) in which a weapon fired.
  std::vector<int> shotFrames(int frames);
  // "name/priority" of the sounds started since the last call.
  std::vector<std::string> sounds();
};

}  // namespace mv::test
