// How saves reach the disk: retried until they do, newest value first,
// coalesced off the frame, and merged with what other writers saved.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/common/ini.hpp"
#include "support/read_only_dir.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {
namespace {

double onDisk(const TempDir& dir, const char* key) { return FileStorage(dir.path()).read("init.ini", "Main", key, -1); }

// While the folder refuses files every write is kept; once it takes them
// again the next try carries each key's newest value, with no further write
// needed from the game on the writer thread.
TEST(Saving, AFailedSaveIsRetriedWithTheNewestValueOfEachKey) {
  for (const SaveMode mode : {SaveMode::Inline, SaveMode::Background}) {
    SCOPED_TRACE(mode == SaveMode::Inline ? "inline" : "background");
    TempDir dir;
    dir.write("init.ini", "[Main]\nbest_dist=10\nstars=5\n");
    FileStorage st(dir.path(), mode);
    {
      ReadOnlyDir ro(dir.path());
      if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
      st.write("init.ini", "Main", "best_dist", 900);
      st.write("init.ini", "Main", {{"stars", 6}, {"killed", 3}});
      st.write("init.ini", "Main", "stars", 7);
      EXPECT_FALSE(st.flush());
      EXPECT_TRUE(st.savesFailing());
      EXPECT_EQ(onDisk(dir, "best_dist"), 10);
    }
    if (mode == SaveMode::Inline) {
      st.write("init.ini", "Main", "total_time", 1);  // the next save carries the rest
    } else {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (st.savesFailing() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(st.savesFailing());
    EXPECT_EQ(dir.read("init.ini"), mode == SaveMode::Inline
                                        ? "[Main]\nbest_dist=900\nstars=7\nkilled=3\ntotal_time=1\n"
                                        : "[Main]\nbest_dist=900\nstars=7\nkilled=3\n");
  }
}

// A value per frame for three seconds, as the XP bar counts: the writer
// thread replaces the file a few times a second, never once per write, and
// the last value is on disk after the flush.
TEST(Saving, WritesComingEveryFrameReachTheDiskAFewTimesASecond) {
  TempDir dir;
  FileStorage st(dir.path(), SaveMode::Background);
  const auto begin = std::chrono::steady_clock::now();
  for (int f = 1; f <= 180; ++f) {
    st.write("init.ini", "Main", {{"xp", f * 10.0}, {"rank", 1}});
    EXPECT_EQ(st.read("init.ini", "Main", "xp", -1), f * 10.0);  // read back before it is on disk
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_TRUE(st.flush());
  EXPECT_EQ(onDisk(dir, "xp"), 1800);
  EXPECT_GE(st.diskWrites(), 2);
  EXPECT_LE(st.diskWrites(), seconds / FileStorage::kSaveGap + 2);
}

// Two writers of one folder (two processes, here two storages) each change
// only the keys they wrote: the file keeps both sets.
TEST(Saving, WritersSharingAFolderKeepEachOthersKeys) {
  for (const SaveMode mode : {SaveMode::Inline, SaveMode::Background}) {
    TempDir dir;
    FileStorage a(dir.path(), mode), b(dir.path(), mode);
    EXPECT_FALSE(a.exists("init.ini"));
    EXPECT_FALSE(b.exists("init.ini"));
    a.write("init.ini", "Main", {{"tutorial", 0}, {"best_dist", 500}});
    b.write("init.ini", "Main", {{"stars", 40}, {"played", 2}});
    EXPECT_TRUE(b.flush());
    a.write("init.ini", "Main", "stars", 41);  // the newest replace of a key wins
    EXPECT_TRUE(a.flush());
    EXPECT_EQ(onDisk(dir, "tutorial"), 0);
    EXPECT_EQ(onDisk(dir, "best_dist"), 500);
    EXPECT_EQ(onDisk(dir, "stars"), 41);
    EXPECT_EQ(onDisk(dir, "played"), 2);
  }
}

// The desktop game claims its folder: a second one reads the profile but
// keeps its own progress in memory and says so, never overwriting the
// first's; once the first has ended the folder can be claimed again.
TEST(Saving, ASecondClaimOfAFolderReadsButDoesNotWrite) {
  TempDir dir;
  dir.write("init.ini", "[Main]\nstars=100\n");
  std::optional<FileStorage> first(std::in_place, dir.path(), SaveMode::Background);
  ASSERT_TRUE(first->claimFolder());
  FileStorage second(dir.path(), SaveMode::Background);
  EXPECT_FALSE(second.claimFolder());
  EXPECT_TRUE(second.savesFailing());
  EXPECT_EQ(second.read("init.ini", "Main", "stars", -1), 100);
  first->write("init.ini", "Main", "stars", 110);
  second.write("init.ini", "Main", "stars", 105);
  EXPECT_EQ(second.read("init.ini", "Main", "stars", -1), 105);
  EXPECT_FALSE(second.flush());
  first.reset();
  EXPECT_EQ(onDisk(dir, "stars"), 110);
  FileStorage third(dir.path());
  EXPECT_TRUE(third.claimFolder());
  EXPECT_FALSE(third.savesFailing());
}

// A leftover temporary file of any writer, the old fixed name or a unique
// one, neither disturbs a write nor outlives it.
TEST(Saving, TemporaryFilesLeftByADeadWriterAreRemoved) {
  TempDir dir;
  dir.write("init.ini.tmp", "[Main]\nstars=999\n");
  dir.write("init.ini.tmp-12345-0", "[Main]\nstars=998\n");
  FileStorage st(dir.path());
  st.write("init.ini", "Main", "stars", 1);
  EXPECT_EQ(dir.read("init.ini"), "[Main]\nstars=1\n");
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// No folder at all: the game plays on with what it wrote, said to be unsaved.
TEST(Saving, StorageWithoutAFolderKeepsWritesInMemoryOnly) {
  FileStorage st("");
  EXPECT_TRUE(st.savesFailing());
  EXPECT_FALSE(st.exists("init.ini"));
  EXPECT_TRUE(st.write("init.ini", "Main", "tutorial", 0));
  EXPECT_TRUE(st.exists("init.ini"));
  EXPECT_EQ(st.read("init.ini", "Main", "tutorial", 1), 0);
  EXPECT_FALSE(st.flush());
  EXPECT_EQ(st.pathOf("init.ini"), "");
}

}  // namespace
}  // namespace mv::test
