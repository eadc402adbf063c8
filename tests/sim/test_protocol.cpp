// The script protocol, one capability at a time, on the kinds that exist in
// every build (demo_spinner, demo_text).
#include <gtest/gtest.h>

#include <filesystem>

#include "sim_run.hpp"

namespace mv::simtest {
namespace {

using nlohmann::json;

// Plays a script through standard input and returns the answers parsed, one per printed line. A
// status other than the expected one is reported with the output, but the answers still come back,
// so callers assert their number before using an index. Pass 1 as the expected status when the
// script holds a line that gets refused.
std::vector<json> run(const std::string& script, std::vector<std::string> args = {}, int expectStatus = 0) {
  SimResult r = runSim(args, script);
  EXPECT_EQ(r.status, expectStatus) << r.out;
  return r.lines();
}

// A still spinner at a known place: speed is set after its creation handler
// has given it a random heading.
const char* kStill = "spawn demo_spinner 500 300 speed=0\n";

TEST(SimProtocol, StepTouchReleaseAndTap) {
  // The demo screen's spinners have pictures; stop them where they stand.
  auto out = run(
      "goto Demo\n"
      "set demo_spinner speed 0\n"
      "step\n"
      "step 4\n"
      "touch 200 360\n"
      "step 3\n"
      "get demo_spinner taps\n"
      "release\n"
      "step\n"
      "get demo_spinner taps\n"
      "sounds\n"
      "tap 200 360\n"
      "get demo_spinner taps\n"
      "tap 10 10\n"
      "sounds\n");
  // Fifteen commands but thirteen answers: touch and release print nothing, so every index after
  // them is lower than the command's place in the script.
  ASSERT_EQ(out.size(), 13u);
  // Setting by kind changes each entity of that kind and answers with how many there were; the
  // later value lists have four entries for the same reason.
  EXPECT_EQ(out[1], json({{"set", 4}}));
  EXPECT_EQ(out[2], json({{"frame", 1}}));
  EXPECT_EQ(out[3], json({{"frame", 5}}));
  // The touch itself ran no frame: 5 + 3 = 8.
  EXPECT_EQ(out[4], json({{"frame", 8}}));
  // Holding is not tapping: only the release over the picture counts.
  EXPECT_EQ(out[5]["values"], json::array({0, 0, 0, 0}));
  // The release also runs no frame of its own, so its effect is read after the step that follows
  // it.
  EXPECT_EQ(out[6]["frame"], 9);
  EXPECT_EQ(out[7]["values"], json::array({1, 0, 0, 0}));
  EXPECT_EQ(out[8]["sounds"], json::parse(R"([{"name": "snd_menu", "priority": 13}])"));
  EXPECT_EQ(out[9]["frame"], 11);  // tap = touch, step, release, step
  EXPECT_EQ(out[10]["values"], json::array({2, 0, 0, 0}));
  // A tap on nothing costs the same two frames as one that hits: 11 + 2.
  EXPECT_EQ(out[11]["frame"], 13);
  // Only the second tap's sound: the first was taken by the last `sounds`,
  // and the tap on nothing played none.
  EXPECT_EQ(out[12]["sounds"].size(), 1u);
}

TEST(SimProtocol, ScreensAndGoto) {
  auto out = run(std::string("screen\ngoto Demo\n") + kStill +
                 "count demo_spinner\n"
                 "goto Demo\n"
                 "count demo_spinner\n"
                 "step\n"
                 "screen\n");
  // Every command here answers, so the indexes match the script: 2 is the spawn, 3 and 5 are the
  // counts before and after the second goto.
  ASSERT_EQ(out.size(), 8u);
  EXPECT_TRUE(out[0]["screen"].is_string());  // the first screen, whichever it is
  EXPECT_EQ(out[1], json({{"screen", "Demo"}}));
  // Counted with the spawned spinner included. The later check is relative to this number, so it
  // holds however many spinners the layout has.
  const int before = out[3]["count"];
  EXPECT_EQ(out[4], json({{"screen", "Demo"}}));
  // The screen starts over: its layout's entities, without the spawned one.
  EXPECT_EQ(out[5]["count"], before - 1);
  EXPECT_EQ(out[6]["frame"], 1);  // goto runs no frame
  EXPECT_EQ(out[7], json({{"screen", "Demo"}}));
}

TEST(SimProtocol, SpawnSetGetRemoveCountList) {
  // The first remove clears whatever the starting screen holds of this kind, so the exact counts
  // and two-entry lists below describe just the two spawned spinners.
  auto out = run(
      "remove demo_spinner\n"
      "spawn demo_spinner 100 200 taps=7 grow=0\n"
      "spawn demo_spinner 300 400\n"
      "get demo_spinner taps\n"
      "set demo_spinner x 50\n"
      "get demo_spinner x\n"
      "set #1000 x 5\n"
      "get #1000 x\n"
      "count demo_spinner\n"
      "list demo_spinner\n"
      "set demo_spinner timer[2] 30\n"
      "step 10\n"
      "get demo_spinner timer[2]\n"
      "get demo_spinner timer[6]\n"
      "set demo_spinner visible 0\n"
      "get demo_spinner visible\n"
      "remove demo_spinner\n"
      "count demo_spinner\n"
      "get demo_spinner x\n");
  ASSERT_EQ(out.size(), 19u);
  EXPECT_TRUE(out[0]["removed"].is_number());
  const int a = out[1]["id"], b = out[2]["id"];
  // Later spawns get higher ids, and the value lists come in the same order: taps reads 7 for the
  // first spinner, then 0 for the second, which was spawned without it.
  EXPECT_LT(a, b);
  EXPECT_EQ(out[3]["values"], json::array({7, 0}));
  EXPECT_EQ(out[4]["set"], 2);
  EXPECT_EQ(out[5]["values"], json::array({50, 50}));
  EXPECT_EQ(out[6]["set"], 0);  // no such entity: nothing to change
  EXPECT_EQ(out[7]["values"], json::array());
  EXPECT_EQ(out[8]["count"], 2);
  // The ids are pasted in from the spawn answers because they depend on what was created earlier.
  // Both x are 50 from the set by kind, while y keeps its spawned value.
  EXPECT_EQ(out[9]["entities"], json::parse(R"([{"id": )" + std::to_string(a) +
                                            R"(, "kind": "demo_spinner", "x": 50, "y": 200, "depth": 0},
                                              {"id": )" + std::to_string(b) +
                                            R"(, "kind": "demo_spinner", "x": 50, "y": 400, "depth": 0}])"));
  // A timer loses one per frame: set to 30, it reads 20 after ten steps.
  EXPECT_EQ(out[12]["values"], json::array({20, 20}));
  EXPECT_EQ(out[13]["values"], json::array({-1, -1}));  // not set
  EXPECT_EQ(out[15]["values"], json::array({0, 0}));
  EXPECT_EQ(out[16]["removed"], 2);
  EXPECT_EQ(out[17]["count"], 0);
  EXPECT_EQ(out[18]["values"], json::array());

  // By id, with the id spawn gave, through a pipe.
  SimPipe p({});
  // A fixed script cannot name an id that is known only once spawn has answered, so this part
  // holds a conversation. The answers are compared as raw text, which also pins their spacing.
  p.send("spawn demo_spinner 10 20");
  const std::string id = std::to_string(json::parse(p.readLine())["id"].get<int>());
  p.send("set #" + id + " taps 9");
  EXPECT_EQ(p.readLine(), "{\"set\": 1}");
  p.send("get #" + id + " taps");
  EXPECT_EQ(p.readLine(), "{\"values\": [9]}");
  p.send("remove #" + id);
  EXPECT_EQ(p.readLine(), "{\"removed\": 1}");
  p.send("get #" + id + " taps");
  // Asking for a removed entity gives an empty list and no error, so the exit status below is
  // still 0.
  EXPECT_EQ(p.readLine(), "{\"values\": []}");
  EXPECT_EQ(p.close(), 0);
}

TEST(SimProtocol, StateFieldsAndArrays) {
  auto out = run(
      "state hp\n"
      "state hp 42.5\n"
      "state hp\n"
      "state wepammo[3] 12\n"
      "state wepammo[3]\n"
      "dump\n");
  ASSERT_EQ(out.size(), 6u);
  EXPECT_TRUE(out[0]["value"].is_number());
  // Writing a state field answers with its new value, in the same form as reading it.
  EXPECT_EQ(out[1]["value"], 42.5);
  EXPECT_EQ(out[2]["value"], 42.5);
  EXPECT_EQ(out[4]["value"], 12);
  // Script indexes start at 1 and the dumped array at 0, so wepammo[3] is element 2 here.
  EXPECT_EQ(out[5]["state"]["wepammo"][2], 12);
  EXPECT_EQ(out[5]["state"]["hp"], 42.5);
}

TEST(SimProtocol, DumpHoldsEveryField) {
  auto out = run(std::string("goto Demo\n") + kStill + "dump\n");
  ASSERT_EQ(out.size(), 3u);
  const json& d = out[2];
  // Neither goto nor spawn advances the frame counter.
  EXPECT_EQ(d["frame"], 0);
  EXPECT_EQ(d["screen"], "Demo");
  EXPECT_TRUE(d["state"].is_object());
  // The demo screen has spinners of its own, so the spawned one is picked out by the id in its
  // answer. The pointer leads into `out`, which must stay unchanged while it is used.
  const json* spun = nullptr;
  for (const auto& e : d["entities"])
    if (e["id"] == out[1]["id"]) spun = &e;
  ASSERT_NE(spun, nullptr);
  EXPECT_EQ((*spun)["kind"], "demo_spinner");
  for (const char* f : {"x", "y", "xscale", "yscale", "angle", "alpha", "depth", "frame", "speed", "direction",
                        "gravity", "visible", "grow", "taps"})
    EXPECT_TRUE(spun->contains(f)) << f;
  EXPECT_EQ((*spun)["timer"].size(), 7u);
  EXPECT_EQ((*spun)["speed"], 0);
}

TEST(SimProtocol, StorageFiles) {
  ScratchDir dir;
  dir.write("init.ini", "[Main]\nstars=250\nrank=3\n");
  // Keys are asked for by file and name alone; the [Main] section is not mentioned.
  auto out = run(
      "file init.ini stars\n"
      "file init.ini nothing\n"
      "file goals.ini goal_bottle\n",
      {"--data", dir.path.string()});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], json({{"value", 250}}));
  // A key that is absent answers null and does not count as an error: run expects status 0 here.
  EXPECT_EQ(out[1], json({{"value", nullptr}}));
  // This folder was given no goals.ini, and the check accepts either null or a number for it.
  EXPECT_EQ(out[2]["value"].is_null() || out[2]["value"].is_number(), true);

  // A missing folder is created; a path that is a file is refused.
  const std::string fresh = dir.file("made/here");
  // Both levels of the path are new, so the parent folder has to be created as well.
  run("screen\n", {"--data", fresh});
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  SimResult bad = runSim({"--data", dir.file("init.ini")}, "screen\n");
  // Refused before the script is read: status 2, and the screen command prints nothing.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
}

TEST(SimProtocol, MusicAndServices) {
  auto out = run(
      "music\n"
      "service signin 1\n"
      "service network 0\n"
      "service ad ready\n"
      "service tilt -1\n"
      "service log\n",
      {"--platform", "android"});
  ASSERT_EQ(out.size(), 2u);  // service settings have no answer
  for (const char* k : {"track", "looping", "playing", "paused"}) EXPECT_TRUE(out[0].contains(k)) << k;
  ASSERT_TRUE(out[1]["calls"].is_array());
  // Only the form of the logged calls is checked, so an empty log passes too.
  for (const auto& c : out[1]["calls"]) EXPECT_TRUE(c["op"].is_string());
}

TEST(SimProtocol, AFailedAdLoadIsAskedForAgain) {
  auto out = run(
      "service ad fail\n"
      "step 1801\n"
      "service log\n"
      "service ad sometimes\n",
      {"--platform", "android"}, 1);
  // The setting on the first line is silent, leaving the step, the log and the error. That last
  // bad line is why status 1 is expected.
  ASSERT_EQ(out.size(), 3u);
  // Keeps just the calls whose name starts with ad_; the log may hold calls to other services.
  std::vector<std::string> ops;
  for (const auto& c : out[1]["calls"])
    if (c["op"].get<std::string>().rfind("ad_", 0) == 0) ops.push_back(c["op"]);
  // Exactly two loads in 1801 frames: the failed one and one retry. No retry at all, or one on
  // every frame, would both fail here.
  EXPECT_EQ(ops, (std::vector<std::string>{"ad_init", "ad_load", "ad_load"}));
  EXPECT_NE(out[2]["error"].get<std::string>().find("ready, notready or fail"), std::string::npos);
}

TEST(SimProtocol, ShotNeedsRendering) {
  ScratchDir dir;
  auto plain = run("shot " + dir.file("a.png") + "\n", {}, 1);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NE(plain[0]["error"].get<std::string>().find("--render"), std::string::npos);

  // With --render the outcome depends on the machine, so both are accepted: a picture that is not
  // empty, or the one exact error. The step must answer either way, so lacking a renderer does not
  // stop the run at its start.
  SimResult r = runSim({"--render"}, "step\nshot " + dir.file("b.png") + "\n");
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 2u);
  if (lines[1].contains("shot")) {
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(std::filesystem::file_size(dir.file("b.png")), 0u);
  } else {
    // The shot is the second line of the script, hence the line number in the message.
    EXPECT_EQ(lines[1]["error"], "line 2: rendering not available");
  }
}

TEST(SimProtocol, ErrorsNameTheLineAndPlayGoesOn) {
  // Each bad line, and what its message must mention.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"fly 1 2", "unknown command"},
      {"step x", "not a number"},
      {"step -2", "whole number"},
      {"tap 10", "usage"},
      {"spawn nokind 1 2", "unknown kind"},
      {"spawn demo_spinner 1 2 nofield=3", "unknown field"},
      {"spawn demo_spinner 1 2 taps=lots", "bad value"},
      {"set demo_spinner nofield 1", "unknown field"},
      {"get nokind x", "unknown kind"},
      {"count nokind", "unknown kind"},
      {"goto Nowhere", "unknown screen"},
      {"state nofield", "unknown state field"},
      {"state wepammo[99]", "unknown state field"},
      {"file other.ini key", "unknown file"},
      {"service signin maybe", "0 or 1"},
      {"service volume 3", "unknown service"},
      {"get #x x", "bad entity id"},
      {"state hp \"unclosed", "quote"},
  };
  std::string script = "# a comment\n\n";
  // A good step after each bad line makes answers come in pairs: error at 2i, frame at 2i + 1.
  for (const auto& [line, _] : bad) script += line + "\nstep\n";
  SimResult r = runSim({}, script);
  // One refused line is enough for status 1, even though the last line of the script succeeds.
  EXPECT_EQ(r.status, 1);
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), bad.size() * 2);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    const json& e = lines[i * 2];
    ASSERT_TRUE(e.contains("error")) << bad[i].first << " -> " << e.dump();
    const std::string msg = e["error"];
    const std::string lineTag = "line " + std::to_string(3 + i * 2) + ":";
    EXPECT_EQ(msg.rfind(lineTag, 0), 0u) << msg;
    EXPECT_NE(msg.find(bad[i].second), std::string::npos) << msg;
    // The count rises by one per pair, which also shows that refused steps and taps ran no frame.
    EXPECT_EQ(lines[i * 2 + 1]["frame"], static_cast<int>(i + 1));  // the next line still runs
  }
  // A spawn refused for a bad field leaves nothing behind.
  auto clean = run("remove demo_spinner\nspawn demo_spinner 1 2 nofield=3\ncount demo_spinner\n", {}, 1);
  // The remove brought the count to 0, so a half-made spinner would show up as 1.
  EXPECT_EQ(clean[2]["count"], 0);
}

TEST(SimProtocol, SameSeedSameBytes) {
  const std::string script = "goto Demo\nstep 30\nget demo_spinner direction\ndump\n";
  // The whole output is compared for equal seeds, including the dump of every entity. For the
  // other seed only answer 2, the spinners' directions, has to differ.
  SimResult a = runSim({"--seed", "7"}, script), b = runSim({"--seed", "7"}, script);
  SimResult c = runSim({"--seed", "8"}, script);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.lines()[2], c.lines()[2]);
}

TEST(SimProtocol, ScriptFileAndInteractivePipe) {
  ScratchDir dir;
  dir.write("s.txt", "step 2\ngoto Demo\n");
  SimResult fromFile = runSim({dir.file("s.txt")});
  EXPECT_EQ(fromFile.out, "{\"frame\": 2}\n{\"screen\": \"Demo\"}\n");

  // Each answer arrives before the next line is sent.
  SimPipe p({"-"});
  // Were the answer held back in a buffer, readLine would give up after its timeout and the
  // comparison would fail.
  p.send("step 3");
  EXPECT_EQ(p.readLine(), "{\"frame\": 3}");
  p.send("touch 1 1");
  p.send("step");
  // The touch has no answer, so the next line to arrive belongs to the step.
  EXPECT_EQ(p.readLine(), "{\"frame\": 4}");
  EXPECT_EQ(p.close(), 0);
}

TEST(SimProtocol, BadCommandLine) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seed"}, {"--seed", "x"}, {"--platform", "amiga"}, {"--day", "32"}, {"--wat"}, {"a", "b"},
           {"--autoplay", "10", "script.txt"}, {"--replay", "r.txt", "--autoplay", "1"}}) {
    SimResult r = runSim(args);
    // Status 2 marks a command line that was refused, as against 1 for a bad line within a script,
    // and nothing reaches standard output.
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "");
  }
}

// The quit confirmation's yes ends the process: no frame or line after it,
// status 0, the play time saved.
TEST(SimProtocol, QuittingFromTheMenuEndsTheDriverWithStatusZero) {
  ScratchDir data;
  auto out = run(
      "step 360\n"
      "tap 905 55\n"    // the close button
      "step 60\n"
      "count sure_msg\n"
      "tap 580 391\n"   // yes, quit
      "step 100\n"
      "screen\n",
      {"--data", data.path.string()});
  // Seven commands, five answers: the last step and screen are never read.
  ASSERT_EQ(out.size(), 5u) << "no line is read after the quit";
  EXPECT_EQ(out[3]["count"], 1);
  // Taps run two frames each: 360 + 2 + 60 + 2 = 424. The quitting tap still gets its answer.
  EXPECT_EQ(out[4]["frame"], 424);
  EXPECT_NE(data.read("init.ini").find("total_time="), std::string::npos);
}

}  // namespace
}  // namespace mv::simtest
