// WepCtrl: loads (or creates) Guns.ini and fills the arsenal in the game
// state. Created once at process start by the session controller; it is
// persistent so that one creation serves the whole process.
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/kind.hpp"
#include "game/saved_values.hpp"
#include "player/arsenal.hpp"
#include "player/kinds.hpp"
#include "player/state.hpp"

namespace mv {

namespace {

class WepCtrl : public Kind {
 public:
  void onCreate() override {
    PlayerState& g = part<PlayerState>();
    Storage& st = world().storage();
    if (st.exists(kGunsFile)) {
      // A missing key reads as its default and the file is not completed.
      // The revolver is always owned, a flag is 0 or 1, and the carried
      // weapon is one the player owns and carries on foot, else the revolver.
      for (int n = 1; n <= kWeapons; ++n)
        g.wephave[n] = n == kRevolver ? 1 : savedFlag(st.read(kGunsFile, kGunsSection, wephaveKey(n), 0), 0);
      const double num = st.read(kGunsFile, kGunsSection, "num", kRevolver);
      const bool carried = num >= 1 && num <= kWeapons && num == std::floor(num) &&
                           std::string_view(weaponRow(static_cast<int>(num)).ridesOn) == "player_main" &&
                           g.wephave[static_cast<int>(num)] == 1;
      g.num = carried ? num : kRevolver;
    } else {
      std::vector<std::pair<std::string, double>> keys{{"num", kRevolver}};
      for (int n = 1; n <= kWeapons; ++n) keys.emplace_back(wephaveKey(n), n == kRevolver ? 1 : 0);
      st.write(kGunsFile, kGunsSection, keys);
      g.num = kRevolver;
      for (int n = 1; n <= kWeapons; ++n) g.wephave[n] = n == kRevolver ? 1 : 0;
    }
    for (const WeaponRow& r : kWeaponTable) {
      g.wep[r.num] = r.name;
      g.wepmaxammo[r.num] = r.maxammo;
      g.wepammo[r.num] = r.maxammo;
      g.weprate[r.num] = r.rate;
      g.wepcan[r.num] = 1;
    }
  }
};

}  // namespace

KindDef wepCtrl() { return kindDef<WepCtrl>(); }

}  // namespace mv
