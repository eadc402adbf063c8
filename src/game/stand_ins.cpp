// Names the game uses (creates, counts, touches) with no kind behind them.
// Each is a stand-in: creating one makes nothing, so the rest of the game
// runs as if the kind were absent while a misspelt name still fails. A
// kind's line moves from here to its folder's list when the kind is built.
#include "game/register.hpp"

namespace mv {

void registerStandIns(KindRegistry& k) {
  k.standIn("GoalsCtrl");    // the goals controller, made with the logo screen
  k.standIn("MessageCtrl");  // the main menu's messages
  k.standIn("EnviroCtrl");   // the run's props and survivors director
  k.standIn("tut_finish");   // the tutorial's last step: its presence enables the tutorial
  k.standIn("sure_msg");     // the quit confirmation of the close button
  k.standIn("star_menu_HUD_2");  // the red balance a drop unlock pops again
  k.standIn("xp_bar");       // the results' XP bar and the three goals
  k.standIn("headshot_20");
  k.standIn("mail_10");
  k.standIn("bottle_15");
  k.standIn("shield");       // a zombie's shield; it stops the rocket
  k.standIn("bin");          // street props: the first two stop the rocket, the smoke
  k.standIn("mailbox");      // lies under bottles, explosions lie over papers
  k.standIn("bottle");
  k.standIn("paper");
}

}  // namespace mv
