// The game over a disk that refuses saves for a while: the player is told,
// and nothing written meanwhile is lost once the disk takes files again.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.hpp"
#include "support/read_only_dir.hpp"

namespace mv::test {
namespace {

// Told once each time saves start failing, on a screen that is not play:
// a failure that starts in a run is told on the next menu.
TEST(SaveNotice, ShownOnceEachTimeSavesStartFailingAndNeverOverARun) {
  struct Case {
    const char* screen;
    bool atOnce;
  };
  for (const Case c : {Case{"Main_Room", true}, Case{"Weapons", true}, Case{"Level_1", false}}) {
    SCOPED_TRACE(c.screen);
    GameHarness h;
    h.start(c.screen);
    h.step();
    EXPECT_EQ(h.count("save_notice"), 0);
    {
      ReadOnlyDir ro(h.dir.path());
      if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
      h.plat.storage.write("init.ini", "Main", "total_time", 1);  // a save the disk refuses
      h.step();
      EXPECT_EQ(h.count("save_notice"), c.atOnce ? 1 : 0);
      if (!c.atOnce) {
        h.step(seconds(2));
        EXPECT_EQ(h.count("save_notice"), 0);
        h.world().gotoScreen("Main_Room");
        h.step(2);
        EXPECT_EQ(h.count("save_notice"), 1);
      }
      // Still failing: not told again.
      h.step(seconds(6));
      EXPECT_EQ(h.count("save_notice"), 0);
      h.plat.storage.write("init.ini", "Main", "total_time", 2);
      h.step(2);
      EXPECT_EQ(h.count("save_notice"), 0);
    }
    // A save gets through, then they fail again: told again.
    h.plat.storage.write("init.ini", "Main", "total_time", 3);
    h.step();
    EXPECT_FALSE(h.plat.storage.savesFailing());
    ReadOnlyDir ro(h.dir.path());
    h.plat.storage.write("init.ini", "Main", "total_time", 4);
    h.step();
    EXPECT_EQ(h.count("save_notice"), 1);
  }
}

// A first launch on a full disk: nothing reaches the disk, the tutorial
// plays, and once the disk has room the play clock's next save carries the
// whole profile, so the next launch does not show the tutorial again.
TEST(FullDisk, AFirstLaunchThatCouldNotBeSavedIsSavedOnceTheDiskTakesIt) {
  GameHarness h;
  {
    ReadOnlyDir ro(h.dir.path());
    if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
    h.start();
    h.stepUntil([&] { return h.world().screen() == "Tutorial"; }, seconds(6));
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("init.ini")));
    EXPECT_TRUE(h.plat.storage.savesFailing());
  }
  h.step(seconds(20));
  EXPECT_FALSE(h.plat.storage.savesFailing());
  EXPECT_EQ(h.onDisk("init.ini", "tutorial"), 0);
  EXPECT_EQ(h.onDisk("init.ini", "played"), 1);
  EXPECT_EQ(h.onDisk("Guns.ini", "num"), 1);

  GameHarness next;
  h.copySavesTo(next);
  next.start();
  next.stepUntil([&] { return next.world().screen() != "Logo"; }, seconds(6));
  EXPECT_EQ(next.world().screen(), "Main_Room");
}

}  // namespace
}  // namespace mv::test
