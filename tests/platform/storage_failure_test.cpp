// Writes that cannot reach the disk say so and leave the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/common/ini.hpp"
#include "support/read_only_dir.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {
namespace {

const char* kOld = "[Main]\nstars=700\nstars_red=3\n";

// The two ways a folder refuses a file: all of it read-only, or the one
// file's temporary name taken by something that is not a file.
TEST(StorageFailure, AWriteThatCannotReachTheDiskFailsAndChangesNoKey) {
  for (const bool wholeFolder : {true, false}) {
    TempDir dir;
    dir.write("init.ini", kOld);
    FileStorage st(dir.path());
    std::optional<ReadOnlyDir> ro;
    if (wholeFolder) {
      ro.emplace(dir.path());
      if (!ro->holds()) GTEST_SKIP() << "this system writes into read-only folders";
    } else {
      std::filesystem::create_directory(dir.file("init.ini.tmp"));
    }
    EXPECT_FALSE(st.write("init.ini", "Main", {{"got_m60", 1}, {"stars_red", 1}})) << wholeFolder;
    EXPECT_EQ(dir.read("init.ini"), kOld) << wholeFolder;
    EXPECT_EQ(st.read("init.ini", "Main", "stars_red", -1), 3);
    EXPECT_FALSE(st.has("init.ini", "Main", "got_m60"));
    if (wholeFolder) {
      EXPECT_FALSE(st.write("new.ini", "Main", "x", 1));
      EXPECT_FALSE(st.exists("new.ini"));
    }
  }
}

TEST(StorageFailure, SeveralKeysGoToDiskInOneReplace) {
  TempDir dir;
  dir.write("init.ini", kOld);
  FileStorage st(dir.path());
  ASSERT_TRUE(st.write("init.ini", "Main", {{"got_m60", 1}, {"stars_red", 1}, {"mavr_msg", 1}}));
  EXPECT_EQ(dir.read("init.ini"), "[Main]\nstars=700\nstars_red=1\ngot_m60=1\nmavr_msg=1\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("init.ini.tmp")));
}

}  // namespace
}  // namespace mv::test
