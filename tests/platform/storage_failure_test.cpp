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

}  // namespace
}  // namespace mv::test
