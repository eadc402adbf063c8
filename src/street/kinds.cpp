/*
 * Ties the names that world().create takes to the definitions of the street's kinds.
 */
#include "street/kinds.hpp"

namespace mv {

void registerStreet(KindRegistry& k, ScreenRegistry& /*s*/) {
  k.define("mine", mine());
  k.define("explosion", explosion);
  k.define("explosion_2", explosion);
  k.define("crater", crater());
  k.define("EnviroCtrl", enviroCtrl());
  k.define("paper", paper());
  k.define("manhole", manhole());
  k.define("cans", cans());
  // Passed uncalled, as the name picks the row: "mailbox" swells to 1.3, "bin" to 1.2.
  k.define("mailbox", breakable);
  k.define("bin", breakable);
  k.define("bottle", bottle());
  k.define("bottle_shard", bottleShard());
  k.define("chunks", chunks());
  k.define("pool", pool());
  k.define("brains", brains());
}

}  // namespace mv
