// Recording and playing back: a recording replays exactly, a change in
// play is caught at the second it happens, and replays kept as test data
// still match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "sim_run.hpp"

namespace mv::simtest {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty string rather than an error, so a recording that was
// not written shows up as a failed check on its text.
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every recording kept in tests/replays/ (see the README there), by name.
std::vector<std::string> keptReplays() {
  // Called while the parameterized tests are registered, before their bodies run. The iterator
  // throws if the folder cannot be opened.
  std::vector<std::string> out;
  for (const auto& f : std::filesystem::directory_iterator(MAVROK_REPLAYS_DIR))
    if (f.path().extension() == ".replay") out.push_back(f.path().filename().string());
  // Directory order is unspecified; sorting keeps the tests in the same order on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SimReplay, ScriptRecordingReplaysAndCatchesChanges) {
  ScratchDir dir;
  const std::string rec = dir.file("taps.replay");
  const std::string script = std::string(MAVROK_REPLAYS_DIR) + "/demo_taps.script";
  SimResult r = runSim({"--seed", "5", "--day", "9", "--record", rec, script});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string text = readAll(rec);
  // Searching backwards from position 0 can match only at 0, so this checks that the text starts
  // with the header.
  EXPECT_EQ(text.rfind("mavrok-replay 1\nseed 5\nplatform other\nday 9\n", 0), 0u) << text;
  EXPECT_NE(text.find("x spawn demo_spinner 600 200 grow=1\n"), std::string::npos);
  EXPECT_NE(text.find("\nc 4 "), std::string::npos);  // 260 frames: four checksums

  SimResult ok = runSim({"--replay", rec});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.lines().at(0), json::parse(R"({"replay": "ok", "frames": 260})"));

  // A recording whose third second went otherwise.
  std::string changed = text;
  {
    const auto at = changed.find("\nc 3 ");
    ASSERT_NE(at, std::string::npos);
    // The search starts past the newline that opens the match, so it finds the end of this same
    // line; substr(end) then brings that newline back and the following lines stay whole.
    const auto end = changed.find('\n', at + 1);
    changed = changed.substr(0, at) + "\nc 3 0123456789abcdef" + changed.substr(end);
  }
  ASSERT_NE(changed, text);
  dir.write("changed.replay", changed);
  SimResult bad = runSim({"--replay", dir.file("changed.replay")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.lines().at(0), json::parse(R"({"replay": "mismatch", "second": 3})"));

  // Dropping a recorded command changes the game from there on.
  std::string noCmd = text;
  {
    const std::string cmd = "\nx state hp 77\n";
    const auto at = noCmd.find(cmd);
    ASSERT_NE(at, std::string::npos);
    // cmd includes the newline before the command and the one after it. Keeping at + 1 characters
    // leaves the first, so "a\nx state hp 77\nb" becomes "a\nb".
    noCmd = noCmd.substr(0, at + 1) + noCmd.substr(at + cmd.size());
  }
  dir.write("nocmd.replay", noCmd);
  EXPECT_EQ(runSim({"--replay", dir.file("nocmd.replay")}).lines().at(0)["replay"], "mismatch");

  dir.write("junk.replay", "not a replay\n");
  SimResult junk = runSim({"--replay", dir.file("junk.replay")});
  EXPECT_EQ(junk.status, 1);
  EXPECT_TRUE(junk.lines().at(0).contains("error"));
}

TEST(SimReplay, TheBackKeyIsAFrameOfInputAndReplays) {
  ScratchDir dir;
  const std::string rec = dir.file("back.replay");
  // The first step gives 40 frames, and back and the last step make one between them: the 41 that
  // the replay below reports.
  SimResult r = runSim({"--record", rec, "-"}, "goto Weapons\nstep 40\nback\nstep\nscreen\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.lines().back(), json::parse(R"({"screen": "Main_Room"})"));
  const std::string text = readAll(rec);
  EXPECT_NE(text.find("\nf k 0 0\n"), std::string::npos) << text;

  SimResult back = runSim({"--replay", rec, "-"}, "screen\n");
  EXPECT_EQ(back.status, 0) << back.out;
  EXPECT_EQ(back.lines().at(0), json::parse(R"({"replay": "ok", "frames": 41})"));
  EXPECT_EQ(back.lines().at(1), json::parse(R"({"screen": "Main_Room"})"));
}

TEST(SimReplay, AutoplayRecordingReplays) {
  ScratchDir dir;
  const std::string rec = dir.file("auto.replay");
  SimResult r = runSim({"--autoplay", "20", "--seed", "3", "--record", rec});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.lines().at(0)["frames"], 1200);
  SimResult ok = runSim({"--replay", rec});
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_EQ(ok.lines().at(0), json::parse(R"({"replay": "ok", "frames": 1200})"));
}

class KeptReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptReplay, StillMatches) {
  SimResult r = runSim({"--replay", std::string(MAVROK_REPLAYS_DIR) + "/" + GetParam()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.lines().at(0).at("replay"), "ok") << r.out;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptReplay, ::testing::ValuesIn(keptReplays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest wants these names unique and made of letters, digits and
                           // underscores: "a-b.replay" and "a_b.replay" would both become a_b and
                           // clash.
                           std::string n = info.param.substr(0, info.param.rfind('.'));
                           // isalnum is undefined for a negative char, hence the cast.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace mv::simtest
