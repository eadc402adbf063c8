#include "street/gore.hpp"

namespace mv {

// The chunks themselves are not in the game yet: a headshot throws nothing.
void throwChunks(World& /*w*/, double /*x*/, double /*y*/, int /*count*/) {}

}  // namespace mv
