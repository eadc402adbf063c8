#include "street/drops.hpp"

namespace mv {

// The pickups are not in the game yet: nothing drops.
void createDrop(World& /*w*/, double /*x*/, double /*y*/, int /*type*/) {}

}  // namespace mv
