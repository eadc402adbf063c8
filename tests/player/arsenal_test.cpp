/*
 * Checks the weapon table that creating a WepCtrl entity loads into the game state from the [Guns]
 * section of Guns.ini: the selected number, the owned flags, full magazines, fire rates and ready
 * flags. WeaponWorld takes the stored file text in its constructor, and the tests compare the game
 * state with it. A later change to the file is picked up by creating another WepCtrl, and loading
 * leaves an existing file as it was.
 */
#include <gtest/gtest.h>

#include "assembly/game.hpp"
#include "player/arsenal.hpp"
#include "support/harness.hpp"
#include "weapon_world.hpp"

namespace mv::test {
namespace {

// Goes through the ordinary start of the game instead of WeaponWorld, so a session that creates no
// WepCtrl, or two, fails here. The 8 is the Centennial's full magazine.
TEST(Arsenal, ProcessStartBuildsTheArsenal) {
  GameHarness h;
  h.start();
  EXPECT_EQ(h.world().count("WepCtrl"), 1) << "the session controller creates WepCtrl once at process start";
  EXPECT_TRUE(h.plat.storage.exists("Guns.ini"));
  EXPECT_EQ(h.gs().wepammo[1], 8);
}

TEST(Arsenal, FirstStartCreatesTheWeaponsFileAndFillsTheTable) {
  WeaponWorld h;
  const std::string file = h.dir.read("Guns.ini");
  EXPECT_NE(file.find("[Guns]"), std::string::npos);
  // Written in order: num, then wephave[1..7].
  std::size_t at = file.find("num");
  ASSERT_NE(at, std::string::npos);
  for (int n = 1; n <= 7; ++n) {
    const std::string key = "wephave[" + std::to_string(n) + "]";
    const std::size_t next = file.find(key);
    ASSERT_NE(next, std::string::npos) << key;
    EXPECT_GT(next, at) << key;
    at = next;
    EXPECT_EQ(h.plat.storage.read("Guns.ini", "Guns", key, -1), n == 1 ? 1 : 0) << key;
  }
  EXPECT_EQ(h.plat.storage.read("Guns.ini", "Guns", "num", -1), 1);

  GameState& g = h.gs();
  EXPECT_EQ(g.num, 1);
  struct Row {
    int n;
    const char* name;
    int max;
    int rate;
  };
  const Row rows[] = {{1, "Centennial", 8, 20},         {2, "Shotgun", 5, 60}, {3, "M4", 30, 9}, {4, "M60", 6000, 7},
                      {5, "Baseball Launcher", 20, 11}, {6, "RPG", 6000, 40},  {7, "P90", 50, 8}};
  // Magazines and ready flags are filled for weapons the player does not own as well; ownership is
  // told by wephave alone.
  for (const Row& r : rows) {
    EXPECT_EQ(g.wep[r.n], r.name);
    EXPECT_EQ(g.wepmaxammo[r.n], r.max) << r.n;
    EXPECT_EQ(g.wepammo[r.n], r.max) << r.n;
    EXPECT_EQ(g.weprate[r.n], r.rate) << r.n;
    EXPECT_EQ(g.wepcan[r.n], 1) << r.n;
    EXPECT_EQ(g.wephave[r.n], r.n == 1 ? 1 : 0) << r.n;
  }
  // The table is reachable by name, as the driver and other parts see it.
  Value v;
  ASSERT_TRUE(g.fields().read(g, "wepmaxammo[3]", v));
  EXPECT_EQ(asNumber(v).value_or(0), 30);
}

TEST(Arsenal, MissingKeysTakeTheirDefaultsAndTheFileIsNotCompleted) {
  const std::string stored = "[Guns]\nnum=3\nwephave[3]=1\nwephave[7]=1\n";
  WeaponWorld ww(stored);
  GameState& g = ww.gs();
  EXPECT_EQ(g.num, 3);
  // Index 0 is unused, as weapons count from 1. wephave[1] is absent from the file and still reads
  // 1, while the absent 2, 4, 5 and 6 read 0.
  const double expected[8] = {0, 1, 0, 1, 0, 0, 0, 1};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(g.wephave[n], expected[n]) << n;
  EXPECT_EQ(ww.dir.read("Guns.ini"), stored);

  WeaponWorld empty(std::string("[Guns]\n"));
  EXPECT_EQ(empty.gs().num, 1);
  EXPECT_EQ(empty.gs().wephave[1], 1);
}

TEST(Arsenal, CreatingWepCtrlAgainRereadsTheFileAndRefillsMagazines) {
  WeaponWorld ww;
  // Spoils the M4's slot first, so the 30 rounds and the ready flag seen below must come from the
  // second WepCtrl.
  ww.gs().wepammo[3] = 2;
  ww.gs().wepcan[3] = 0;
  ww.plat.storage.write("Guns.ini", "Guns", {{"wephave[7]", 1}, {"num", 7}});  // as the store would
  ww.make("WepCtrl");
  EXPECT_EQ(ww.gs().num, 7);
  EXPECT_EQ(ww.gs().wepammo[3], 30);
  EXPECT_EQ(ww.gs().wepcan[3], 1);
}

// A stored selection that is not a weapon carried on foot, or one not
// owned, reads as the revolver: every run starts armed. The file is left as
// it is until the player chooses again.
TEST(Arsenal, AStoredNumberOfNoOwnedCarriedWeaponCarriesTheRevolver) {
  struct Case {
    const char* file;
    double num;
  };
  // 0, 99 and -3 lie outside the table's 1 to 7, and 2.5 is no whole number. The two rows with
  // num=3 differ in ownership alone: without wephave[3] the result is 1, with it 3.
  const Case cases[] = {{"num=4\n", 1},
                        {"num=6\n", 1},
                        {"num=0\n", 1},
                        {"num=99\n", 1},
                        {"num=-3\n", 1},
                        {"num=2.5\n", 1},
                        {"num=3\n", 1},
                        {"num=3\nwephave[3]=1\n", 3},
                        {"num=7\nwephave[7]=1\n", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = std::string("[Guns]\n") + c.file;
    WeaponWorld ww(file);
    EXPECT_EQ(ww.gs().num, c.num);
    EXPECT_EQ(ww.gs().wephave[1], 1);
    // Makes all five weapons carried on foot; in one step those whose number is not num leave. A
    // total of 1 means the loaded number matches one of them, where a kept 4 or 99 would leave the
    // player unarmed.
    ww.make("player_main", 200, 300);
    for (const char* k : {"642", "shotgun", "M4", "launcher", "P90"}) ww.make(k, 200, 300);
    ww.step();
    EXPECT_EQ(ww.world().count("642") + ww.world().count("shotgun") + ww.world().count("M4") +
                  ww.world().count("launcher") + ww.world().count("P90"),
              1);
    EXPECT_EQ(ww.dir.read("Guns.ini"), file);
  }
}

}  // namespace
}  // namespace mv::test
