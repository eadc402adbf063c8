// Names the game uses (creates, counts, touches) with no kind behind them.
// Each is a stand-in: creating one makes nothing, so the rest of the game
// runs as if the kind were absent while a misspelt name still fails. A
// kind's line moves from here to its folder's list when the kind is built.
#include "game/register.hpp"

namespace mv {

void registerStandIns(KindRegistry& k) {
  k.standIn("GoalsCtrl");    // the goals controller, made with the logo screen
  k.standIn("M60_buy");      // the store's M60 offer
  k.standIn("xp_bar");       // the results' XP bar and the three goals
  k.standIn("headshot_20");
  k.standIn("mail_10");
  k.standIn("bottle_15");
  k.standIn("M60_pickup");
  k.standIn("RPG_pickup");
  k.standIn("airstrike");
  k.standIn("pulse");
  k.standIn("survive");      // a survivor, sent by the props director
}

}  // namespace mv
