#include "street/kinds.hpp"

namespace mv {

void registerStreet(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.define("mine", mine());
  k.define("explosion", explosion);
  k.define("explosion_2", explosion);
  k.define("crater", crater());
}

}  // namespace mv
