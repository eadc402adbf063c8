// Writes that cannot reach the disk say so and leave the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/common/ini.hpp"
#include "support/read_only_dir.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {
namespace {

const char* kOld = "[Main]\nstars=700\nstars_red=3\n";

// The two ways a folder refuses a file: all of it read-only (a full disk),
// or the one file unreplaceable. The old file stays whole, the storage says
// saves fail, and the game reads what it wrote. Each way is a case of its
// own, so a system that cannot set one up skips only that one.
class StorageFailure : public testing::TestWithParam<bool> {};

TEST_P(StorageFailure, AWriteThatCannotReachTheDiskLeavesTheFileAndIsReadBack) {
  const bool wholeFolder = GetParam();
  TempDir dir;
  dir.write("init.ini", kOld);
  FileStorage st(dir.path());
  std::optional<ReadOnlyDir> ro;
  std::optional<FrozenFile> frozen;
  if (wholeFolder) {
    ro.emplace(dir.path());
    if (!ro->holds()) GTEST_SKIP() << "this system writes into read-only folders";
  } else {
    frozen.emplace(dir.file("init.ini"));
    if (!frozen->holds()) GTEST_SKIP() << "files cannot be made immutable here";
  }
  EXPECT_FALSE(st.savesFailing());
  EXPECT_TRUE(st.write("init.ini", "Main", {{"got_m60", 1}, {"stars_red", 1}}));
  EXPECT_TRUE(st.savesFailing());
  EXPECT_EQ(dir.read("init.ini"), kOld);
  EXPECT_EQ(st.read("init.ini", "Main", "stars_red", -1), 1);
  EXPECT_TRUE(st.has("init.ini", "Main", "got_m60"));
  EXPECT_FALSE(st.flush());
  if (wholeFolder) {
    EXPECT_TRUE(st.write("new.ini", "Main", "x", 1));
    EXPECT_TRUE(st.exists("new.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini")));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, StorageFailure, testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "ReadOnlyFolder" : "UnreplaceableFile");
});

TEST(StorageFailure, SeveralKeysGoToDiskInOneReplace) {
  TempDir dir;
  dir.write("init.ini", kOld);
  FileStorage st(dir.path());
  ASSERT_TRUE(st.write("init.ini", "Main", {{"got_m60", 1}, {"stars_red", 1}, {"mavr_msg", 1}}));
  EXPECT_EQ(dir.read("init.ini"), "[Main]\nstars=700\nstars_red=1\ngot_m60=1\nmavr_msg=1\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("init.ini.tmp")));
}

// A profile that could not be read when the game asked for it was played on
// its fallbacks (no stars, rank 1). Once it can be read again, writing those
// would put the fallbacks over the player's balance: that storage never
// writes the file, and says saves fail, however the read failed and
// whatever is asked of the file first.
TEST(StorageFailure, AFileThatCouldNotBeReadIsNeverWrittenOverLater) {
  for (const bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "read first" : "written first");
    TempDir dir;
    dir.write("init.ini", kOld);
    FileStorage st(dir.path());
    {
      UnreadableFile unreadable(dir.file("init.ini"));
      ASSERT_TRUE(unreadable.holds());
      if (readFirst) {
        EXPECT_EQ(st.read("init.ini", "Main", "stars", 0), 0);
      }
      EXPECT_FALSE(st.write("init.ini", "Main", "rank", 1));
      EXPECT_TRUE(st.savesFailing());
    }
    EXPECT_EQ(st.read("init.ini", "Main", "stars", 0), 0);  // what the game was given stays
    EXPECT_FALSE(st.write("init.ini", "Main", "stars", 30));
    EXPECT_FALSE(st.has("init.ini", "Main", "stars_red"));
    EXPECT_TRUE(st.flush());
    EXPECT_TRUE(st.savesFailing());
    EXPECT_EQ(dir.read("init.ini"), kOld);
    // The other files go on saving, and the next launch reads the profile.
    EXPECT_TRUE(st.write("goals.ini", "Goals", "goal_bottle", 1));
    EXPECT_EQ(FileStorage(dir.path()).read("init.ini", "Main", "stars", 0), 700);
  }
}

}  // namespace
}  // namespace mv::test
