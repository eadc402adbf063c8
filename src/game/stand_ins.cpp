// Names the game uses (creates, counts, touches) with no kind behind them.
// Each is a stand-in: creating one makes nothing, so the rest of the game
// runs as if the kind were absent while a misspelt name still fails. A
// kind's line moves from here to its folder's list when the kind is built.
#include "game/register.hpp"

namespace mv {

void registerStandIns(KindRegistry& k) {
}

}  // namespace mv
