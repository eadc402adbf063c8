// INI storage: exact round trips, atomic replacement, and bad files that
// must never crash the game or poison good keys.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/common/ini.hpp"
#include "support/read_only_dir.hpp"
#include "support/temp_dir.hpp"

namespace mv::test {
namespace {

using namespace std::string_literals;

TEST(Ini, NumbersRoundTripExactlyInShortestForm) {
  TempDir d;
  FileStorage s(d.path());
  const double values[] = {152.0875, 100, 0, -3.5, 1234567, 0.1 + 0.2, 115.00000000000001, 1e21};
  for (double v : values) {
    ASSERT_TRUE(s.write("init.ini", "Main", "max_hp", v));
    EXPECT_EQ(FileStorage(d.path()).read("init.ini", "Main", "max_hp", -1), v);  // from the file
  }
  s.write("init.ini", "Main", "max_hp", 152.0875);
  EXPECT_NE(d.read("init.ini").find("max_hp=152.0875\n"), std::string::npos);
  s.write("init.ini", "Main", "x", 1234567);
  EXPECT_NE(d.read("init.ini").find("x=1234567\n"), std::string::npos);
}

// Every build writes a number alike: the browser's standard library has no
// floating-point to_chars, and its printf path once wrote "stars=2.1e+02".
TEST(Ini, ThePrintfFormWritesWhatToCharsWrites) {
  const std::pair<double, const char*> known[] = {{210, "210"},
                                                  {1520, "1520"},
                                                  {0, "0"},
                                                  {-0.0, "-0"},
                                                  {0.1, "0.1"},
                                                  {-3.5, "-3.5"},
                                                  {152.0875, "152.0875"},
                                                  {1e15, "1e+15"},
                                                  {123456, "123456"},
                                                  {1e21, "1e+21"},
                                                  {2.5e-5, "2.5e-05"},
                                                  {0.001, "0.001"},
                                                  {0.1 + 0.2, "0.30000000000000004"}};
  for (auto [v, text] : known) {
    EXPECT_EQ(formatNumberPrintf(v), text) << v;
    EXPECT_EQ(formatNumber(v), text) << v;
  }
#if defined(__cpp_lib_to_chars)
  // Whole numbers of every size, and doubles of any bits.
  std::mt19937_64 bits(7);
  for (int i = 0; i < 20000; ++i) {
    double v = std::ldexp(1.0, i % 70) * (i % 3 == 0 ? 3 : 1);
    if (i % 2) {
      const std::uint64_t b = bits();
      std::memcpy(&v, &b, sizeof v);
      if (!std::isfinite(v)) continue;
    }
    const double whole = std::floor(std::fabs(v)) < 1e18 ? std::floor(v) : v;
    for (double x : {v, whole}) ASSERT_EQ(formatNumberPrintf(x), formatNumber(x)) << x;
  }
#endif
}

TEST(Ini, WritesKeepOtherKeysAndSectionsInOrder) {
  TempDir d;
  d.write("goals.ini", "[Other]\nkeep=1\n[Goals]\na=1\nb=2\n");
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("goals.ini", "Goals", {{"b", 5}, {"c", 6}}));
  EXPECT_EQ(d.read("goals.ini"), "[Other]\nkeep=1\n[Goals]\na=1\nb=5\nc=6\n");
}

TEST(Ini, MissingFileAndKeyReadAsDefault) {
  TempDir d;
  FileStorage s(d.path());
  EXPECT_FALSE(s.exists("init.ini"));
  EXPECT_EQ(s.read("init.ini", "Main", "stars", 7), 7);
  s.write("init.ini", "Main", "stars", 1);
  EXPECT_TRUE(s.exists("init.ini"));
  EXPECT_EQ(s.read("init.ini", "Main", "rank", 1), 1);
  EXPECT_EQ(s.read("init.ini", "Other", "stars", 9), 9);
}

TEST(Ini, BadFilesReadAsWellAsTheyCan) {
  struct Case {
    const char* name;
    std::string content;
    double expectA;  // value read for key a (default 42)
    double expectB;  // value read for key b (default 43)
  };
  const std::string junk(
      "\x7f"
      "ELF\x00\x01\x02[Main]\na=5\n\xff\xfe",
      20);
  const Case cases[] = {
      {"empty", "", 42, 43},
      {"binary junk", junk, 42, 43},
      {"no section", "a=1\nb=2\n", 42, 43},
      {"nan", "[Main]\na=nan\nb=2\n", 42, 2},
      {"overflow", "[Main]\na=1e999\nb=-inf\n", 42, 43},
      {"duplicate keys: first wins", "[Main]\na=1\na=2\nb=3\n", 1, 3},
      {"garbage lines skipped", "[Main]\n???\na=\nb 3\n=4\na=12abc\nb=7\n", 42, 7},
      {"spaces, quotes and CRLF", "[Main]\r\n a = 5 \r\nb=\"6\"\r\n", 5, 6},
      {"a 1 MB line", "[Main]\nx=" + std::string(1 << 20, '9') + "\na=1\nb=2\n", 1, 2},
      {"unterminated section", "[Main\na=1\n", 42, 43},
      {"NUL inside one line", "[Main]\na=5\nb=7\0\n"s, 5, 43},
      {"512 zero bytes after the text", "[Main]\na=5\nb=6\n" + std::string(512, '\0'), 5, 6},
      {"zeros in place of a line break", "[Main]\na=5\0\0b=6\nb=8\n"s, 42, 8},
      {"a control byte",
       "[Main]\na=\x01"
       "5\nb=6\n",
       42, 6},
      {"a lone CR inside a line", "[Main]\na=5\rb=6\n", 42, 43},
      {"a line of invalid UTF-8", "[Main]\n\xff\xfe=\xc3\x28\na=5\nb=6\n", 5, 6},
      {"an overlong UTF-8 form", "[Main]\na=\xc0\xb5\nb=6\n", 42, 6},
      {"a byte order mark", "\xef\xbb\xbf[Main]\na=5\nb=6\n", 5, 6},
      {"an unreadable duplicate before a readable one", "[Main]\na=abc\na=5\nb=6\n", 5, 6},
      {"two signs", "[Main]\na=+-5\nb=+6\n", 42, 6},
      {"a torn header ends the section", "[Main]\na=5\n[Gu\nb=6\n", 5, 43},
      {"no line break at the end", "[Main]\na=5\nb=6", 5, 6},
  };
  for (const Case& c : cases) {
    TempDir d;
    d.write("init.ini", c.content);
    FileStorage s(d.path());
    EXPECT_EQ(s.read("init.ini", "Main", "a", 42), c.expectA) << c.name;
    EXPECT_EQ(s.read("init.ini", "Main", "b", 43), c.expectB) << c.name;
    // A write over a bad file still works and keeps what could be read.
    ASSERT_TRUE(s.write("init.ini", "Main", "c", 1)) << c.name;
    EXPECT_EQ(s.read("init.ini", "Main", "c", 0), 1) << c.name;
    EXPECT_EQ(s.read("init.ini", "Main", "b", 43), c.expectB) << c.name;
  }
}

TEST(Ini, AWriteKeepsEveryReadableKeyAndNothingElse) {
  TempDir d;
  d.write("init.ini", "[Main]\na=1\nb\0=2\nc=x\n\xff\nd = \"4.5\"\n[Guns]\nnum=3\n"s + std::string(300, '\0'));
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("init.ini", "Main", {{"e", 5}, {"a", 2}}));
  EXPECT_EQ(d.read("init.ini"), "[Main]\na=2\nd=4.5\ne=5\n[Guns]\nnum=3\n");
}

TEST(Ini, AFileOfManyKeysAndSectionsReadsWhole) {
  // A stray large file in place of a profile: every key of it counts, and
  // it reads (and is rewritten) in time proportional to its size.
  std::string text = "[Main]\n";
  for (int i = 0; i < 200000; ++i) {
    // Piece by piece: GCC 12 warns falsely about "k" + a temporary string.
    const std::string n = std::to_string(i);
    text.append("k").append(n).append("=").append(n).append("\n");
  }
  for (int i = 0; i < 50000; ++i) text += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  TempDir d;
  d.write("init.ini", text);
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("init.ini", "Main", "k7", -1));
  const IniDoc doc = IniDoc::parse(d.read("init.ini"));
  EXPECT_EQ(doc.items().size(), 250000u);
  EXPECT_EQ(doc.number("Main", "k7"), -1);
  EXPECT_EQ(doc.number("Main", "k199999"), 199999);
  EXPECT_EQ(doc.number("s49999", "k"), 49999);
}

TEST(Ini, AWriteThatWouldLoseKeysFailsAndLeavesTheFile) {
  TempDir d;
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("init.ini", "Main", "stars", 10));
  // A value that would not read back.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_FALSE(s.write("init.ini", "Main", {{"rank", 2}, {"stars", bad}})) << bad;
  EXPECT_EQ(d.read("init.ini"), "[Main]\nstars=10\n");
  // A file that exists but cannot be read (here a folder in its place) is
  // not replaced by one holding only the new keys.
  std::filesystem::create_directory(d.file("goals.ini"));
  EXPECT_FALSE(s.write("goals.ini", "Goals", "goal_bottle", 1));
  EXPECT_TRUE(std::filesystem::is_directory(d.file("goals.ini")));
  // Nor is one that cannot be read now: a storage that never read it cannot
  // know its keys and writes nothing; one that holds them keeps the new key
  // until the file can be read again.
  {
    UnreadableFile unreadable(d.file("init.ini"));
    ASSERT_TRUE(unreadable.holds());
    FileStorage fresh(d.path());
    EXPECT_FALSE(fresh.write("init.ini", "Main", "rank", 2));
    EXPECT_EQ(fresh.read("init.ini", "Main", "stars", 0), 0);
    EXPECT_TRUE(s.write("init.ini", "Main", "rank", 2));
    EXPECT_TRUE(s.savesFailing());
    EXPECT_EQ(s.read("init.ini", "Main", "rank", 0), 2);
  }
  EXPECT_EQ(d.read("init.ini"), "[Main]\nstars=10\n");
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(d.read("init.ini"), "[Main]\nstars=10\nrank=2\n");
}

TEST(Ini, WriteIsAtomicAndAFailedWriteLeavesTheOldFile) {
  TempDir d;
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("init.ini", "Main", "stars", 10));
  const std::string before = d.read("init.ini");
  // A leftover temporary file from a crash mid-write does not disturb reads
  // or the next write.
  d.write("init.ini.tmp", "[Main]\nstars=999");
  EXPECT_EQ(s.read("init.ini", "Main", "stars", 0), 10);
  ASSERT_TRUE(s.write("init.ini", "Main", "stars", 11));
  EXPECT_FALSE(std::filesystem::exists(d.file("init.ini.tmp")));
  EXPECT_NE(before, d.read("init.ini"));
  // A folder that does not exist takes no file.
  FileStorage missing(d.path() + "/nope");
  EXPECT_TRUE(missing.write("init.ini", "Main", "stars", 1));
  EXPECT_TRUE(missing.savesFailing());
  EXPECT_FALSE(std::filesystem::exists(d.path() + "/nope"));
}

// A read-only folder: the file is intact, the storage says saves fail, and
// the value waits for the folder to take files again.
TEST(Ini, AWriteIntoAReadOnlyFolderWaitsForItAndLeavesTheOldFile) {
  TempDir d;
  FileStorage s(d.path());
  ASSERT_TRUE(s.write("init.ini", "Main", "stars", 11));
  {
    ReadOnlyDir ro(d.path());
    if (!ro.holds()) GTEST_SKIP() << "this system writes into read-only folders";
    EXPECT_TRUE(s.write("init.ini", "Main", "stars", 12));
    EXPECT_TRUE(s.savesFailing());
    EXPECT_EQ(d.read("init.ini"), "[Main]\nstars=11\n");
  }
  EXPECT_EQ(FileStorage(d.path()).read("init.ini", "Main", "stars", 0), 11);
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.savesFailing());
  EXPECT_EQ(FileStorage(d.path()).read("init.ini", "Main", "stars", 0), 12);
}

TEST(Ini, FileNamesCannotLeaveTheFolder) {
  TempDir d;
  FileStorage s(d.path() + "/inner");
  std::filesystem::create_directories(d.path() + "/inner");
  for (const char* bad : {"../init.ini", "/etc/passwd", "..", "", "a/b.ini"}) {
    EXPECT_FALSE(s.write(bad, "Main", "k", 1)) << bad;
    EXPECT_FALSE(s.exists(bad)) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(d.path() + "/init.ini"));
}

}  // namespace
}  // namespace mv::test
