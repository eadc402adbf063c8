// The script protocol where a driver script cannot check it for itself (the
// scripts of tests/scripts/ check the rest with `expect`): the shape of the
// answers, `expect` itself, errors, files prepared beforehand, pipes, the
// command line, the end of the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim_run.hpp"

namespace mv::simtest {
namespace {

using nlohmann::json;

// Runs `script` and hands back its answers parsed, one for each output line. The status is checked
// with EXPECT, so a wrong one fails the test but the answers still come back for the checks that
// follow. A script with an error or a missed `expect` exits 1, so a test that provokes one on
// purpose passes 1 here.
std::vector<json> run(const std::string& script, std::vector<std::string> args = {}, int expectStatus = 0) {
  SimResult r = runSim(args, script);
  EXPECT_EQ(r.status, expectStatus) << r.out;
  return r.lines();
}

// The answers that carry `key`, in order: a test names what it reads, not
// where it stands among the lines.
std::vector<json> answers(const std::vector<json>& out, const char* key) {
  // Only top-level keys count: the ids inside a dump's `entities` do not make the dump an answer
  // to "id".
  std::vector<json> found;
  for (const json& j : out)
    if (j.contains(key)) found.push_back(j);
  return found;
}

// One table drives both halves: every line runs once to compare its verdict and what it found,
// then the passing lines run alone to show that nothing but the misses raised the exit status.
TEST(SimProtocol, ExpectSaysWhatItExpectedAndFoundAndAMissFailsTheRun) {
  // Each line, whether it holds, and what it found.
  struct Case {
    const char* line;
    bool pass;
    // A single value for the screen, the frame, a count, a state field or a file key; for an
    // entity field, an array with one value per entity.
    json found;
  };
  // An entity field must hold for each entity matched: x > 300 fails on the 200 although 380, 560
  // and 740 pass. Matching no entity at all is a miss too, so a check cannot pass because its
  // target is gone.
  const std::vector<Case> cases = {
      {"expect screen == Demo", true, "Demo"},
      {"expect screen != \"Demo\"", false, "Demo"},
      {"expect frame >= 0", true, 0},
      {"expect count demo_spinner == 4", true, 4},
      {"expect count demo_spinner < 4", false, 4},
      {"expect demo_spinner taps == 0", true, json::array({0, 0, 0, 0})},
      {"expect demo_spinner x > 300", false, json::array({200, 380, 560, 740})},
      {"expect state hp <= 100", true, 100},
      {"expect state hp == -3.5", false, 100},
      {"expect file init.ini played == 1", true, 1},
      {"expect file init.ini nothing == null", true, nullptr},
      {"expect file init.ini nothing > 0", false, nullptr},  // no number to order
      {"expect #99999 x == 0", false, json::array()},        // nothing to hold it
  };
  std::string script = "goto Demo\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  SimResult r = runSim({}, script);
  EXPECT_EQ(r.status, 1) << "a miss fails the run";
  // The `goto` answers as well; picking by key leaves its line out, so that out[i] belongs to
  // cases[i].
  const auto out = answers(r.lines(), "expect");
  ASSERT_EQ(out.size(), cases.size()) << r.out;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The answer repeats the line as written without its first 7 characters, "expect ": `expect
    // screen != "Demo"` comes back as `screen != "Demo"`, quotes kept.
    EXPECT_EQ(out[i]["expect"], std::string(cases[i].line).substr(7)) << cases[i].line;
    EXPECT_EQ(out[i]["pass"], cases[i].pass) << cases[i].line;
    EXPECT_EQ(out[i]["found"], cases[i].found) << cases[i].line;
    EXPECT_EQ(out[i]["line"], static_cast<int>(i + 2)) << cases[i].line;
  }
  // Only the misses fail it: the same checks that hold exit 0.
  std::string holding = "goto Demo\n";
  for (const Case& c : cases)
    if (c.pass) holding += std::string(c.line) + "\n";
  EXPECT_EQ(runSim({}, holding).status, 0);
}

TEST(SimProtocol, ExpectReadsWithoutChangingAndItsWordsNameNoKind) {
  // An expect on a state field reads it, never writes it, and is not
  // recorded as a change.
  ScratchDir dir;
  const std::string rec = dir.file("r.replay");
  run("expect state hp == 100\nstep\n", {"--record", rec});
  std::ifstream in(rec);
  std::stringstream text;
  text << in.rdbuf();
  // A recorded change would be a line of the replay that begins with "x "; the leading newline in
  // the search keeps an x in mid-line from matching.
  EXPECT_EQ(text.str().find("\nx "), std::string::npos) << text.str();
  // The words that pick what an expect reads must not be taken by a kind,
  // or that kind's fields could not be checked.
  std::string script;
  // `count` takes a kind, so each of these words must be refused as an unknown one. That makes
  // every line an error, hence the status 1 asked for below.
  for (const char* w : {"frame", "screen", "state", "count", "file"}) script += std::string("count ") + w + "\n";
  for (const json& e : run(script, {}, 1))
    EXPECT_NE(e["error"].get<std::string>().find("unknown kind"), std::string::npos) << e.dump();
}

TEST(SimProtocol, HelpListsEveryCommandAndTheDriversDocumentNamesThem) {
  const auto out = run("help\n");
  ASSERT_EQ(out.size(), 1u);
  std::ifstream doc(MAVROK_DOCS_DIR "/driver.md");
  std::stringstream text;
  text << doc.rdbuf();
  // A document that could not be opened also reads as empty text, so this stops the test before
  // every command is reported as undocumented.
  ASSERT_FALSE(text.str().empty());
  ASSERT_FALSE(out[0]["commands"].empty());
  for (const json& c : out[0]["commands"]) {
    // The command's name is the first word of its usage: "tap X Y" gives "tap". A usage without a
    // space is the name itself, since substr then takes the whole string.
    const std::string usage = c["usage"], name = usage.substr(0, usage.find(' '));
    EXPECT_FALSE(c["help"].get<std::string>().empty()) << name;
    // Looks for the start of a table row, so a command mentioned only in the document's prose does
    // not count.
    EXPECT_NE(text.str().find("| `" + name), std::string::npos) << name << " is not in docs/driver.md's table";
  }
}

// `sounds` hands over what has started since it was last asked and forgets it. The spinners are
// given speed 0 so that both taps at 200, 360 meet one in the same place.
TEST(SimProtocol, SoundsAreTakenOnceEach) {
  const auto out = answers(run("goto Demo\n"
                               "set demo_spinner speed 0\n"
                               "tap 200 360\n"
                               "sounds\n"
                               "tap 200 360\n"
                               "tap 10 10\n"
                               "sounds\n"
                               "sounds\n"),
                           "sounds");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["sounds"], json::parse(R"([{"name": "snd_menu", "priority": 13}])"));
  // Only the second tap's: the first was taken, the tap on nothing played none.
  EXPECT_EQ(out[1]["sounds"].size(), 1u);
  // With nothing new to report the answer is still printed, as an empty array.
  EXPECT_EQ(out[2]["sounds"], json::array());
}

// Covers ids given by `spawn`, the order of `get` and `list`, and commands on an id that nothing
// holds. Those answer 0 or an empty array instead of an error, which the exit status 0 checked in
// `run` confirms.
TEST(SimProtocol, EntitiesAnswerInCreationOrderAndAGoneIdChangesNothing) {
  const auto out =
      run("spawn demo_spinner 100 200 taps=7 grow=0\n"
          "spawn demo_spinner 300 400\n"
          "get demo_spinner taps\n"
          "list demo_spinner\n"
          "set #100000 x 5\n"
          "get #100000 x\n"
          "remove #100000\n");
  const auto ids = answers(out, "id"), values = answers(out, "values"), lists = answers(out, "entities");
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_EQ(values.size(), 2u);
  ASSERT_EQ(lists.size(), 1u);
  // The ids are known only once the script has run, so the expected list is built from them. They
  // must rise in the order of creation.
  const int a = ids[0]["id"], b = ids[1]["id"];
  EXPECT_LT(a, b);
  EXPECT_EQ(values[0]["values"], json::array({7, 0}));
  EXPECT_EQ(lists[0]["entities"],
            json::parse(R"([{"id": )" + std::to_string(a) +
                        R"(, "kind": "demo_spinner", "x": 100, "y": 200, "depth": 0},
                                                {"id": )" +
                        std::to_string(b) + R"(, "kind": "demo_spinner", "x": 300, "y": 400, "depth": 0}])"));
  EXPECT_EQ(answers(out, "set"), std::vector<json>{json({{"set", 0}})});
  EXPECT_EQ(values[1], json({{"values", json::array()}}));
  EXPECT_EQ(answers(out, "removed"), std::vector<json>{json({{"removed", 0}})});

  // By id, with the id spawn gave, through a pipe.
  SimPipe p({});
  // A script is written before any id exists; through the pipe the answer to one line can shape
  // the next. The answers are compared as text, so their spacing is checked too.
  p.send("spawn demo_spinner 10 20");
  const std::string id = std::to_string(json::parse(p.readLine())["id"].get<int>());
  p.send("set #" + id + " taps 9");
  EXPECT_EQ(p.readLine(), "{\"set\": 1}");
  p.send("get #" + id + " taps");
  EXPECT_EQ(p.readLine(), "{\"values\": [9]}");
  p.send("remove #" + id);
  EXPECT_EQ(p.readLine(), "{\"removed\": 1}");
  p.send("get #" + id + " taps");
  EXPECT_EQ(p.readLine(), "{\"values\": []}");
  EXPECT_EQ(p.close(), 0);
}

TEST(SimProtocol, DumpHoldsEveryField) {
  const auto out =
      run("goto Demo\n"
          "spawn demo_spinner 500 300 speed=0\n"
          "state hp 42.5\n"
          "state wepammo[3] 12\n"
          "dump\n");
  const auto dumps = answers(out, "entities"), ids = answers(out, "id");
  ASSERT_EQ(dumps.size(), 1u);
  ASSERT_EQ(ids.size(), 1u);
  const json& d = dumps[0];
  // Changing the screen, spawning and setting state do not advance the frame count; only a `step`
  // would have here.
  EXPECT_EQ(d["frame"], 0);
  EXPECT_EQ(d["screen"], "Demo");
  EXPECT_EQ(d["state"]["hp"], 42.5);
  EXPECT_EQ(d["state"]["wepammo"][2], 12);  // wepammo[1] first
  // The Demo screen brings spinners of its own, so the spawned one has to be found by its id.
  const json* spun = nullptr;
  // Taken by reference because `spun` keeps the address after the loop; a copy would be gone by
  // then.
  for (const auto& e : d["entities"])
    if (e["id"] == ids[0]["id"]) spun = &e;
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
  // The checks are in the script itself: a missed `expect` exits 1, which `run` reports. The star
  // count must show both in the file and in the state loaded from it.
  run("expect file init.ini stars == 250\n"
      "expect file init.ini nothing == null\n"
      "expect state stars == 250\n",
      {"--data", dir.path.string()});

  // A missing folder is created; a path that is a file is refused.
  const std::string fresh = dir.file("made/here");
  // Both `made` and `here` are missing, so the whole path has to be created, not just its last
  // folder.
  run("screen\n", {"--data", fresh});
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  SimResult bad = runSim({"--data", dir.file("init.ini")}, "screen\n");
  // Status 2 means the driver refused to start, unlike 1 for a script that ran with errors or
  // misses; no line of the script is answered.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
}

TEST(SimProtocol, MusicAndServices) {
  auto out =
      run("music\n"
          "service signin 1\n"
          "service network 0\n"
          "service ad ready\n"
          "service tilt -1\n"
          "service log\n",
          {"--platform", "android"});
  ASSERT_EQ(out.size(), 2u);  // service settings have no answer
  const auto music = answers(out, "track"), logs = answers(out, "calls");
  ASSERT_EQ(music.size(), 1u);
  ASSERT_EQ(logs.size(), 1u);
  for (const char* k : {"looping", "playing", "paused"}) EXPECT_TRUE(music[0].contains(k)) << k;
  ASSERT_TRUE(logs[0]["calls"].is_array());
  // Only the shape is checked, so an empty log holds as well.
  for (const auto& c : logs[0]["calls"]) EXPECT_TRUE(c["op"].is_string());
}

// 1801 frames are 30 seconds and one frame at 60 a second, long enough for one more load after the
// failed one. The last line of the script is wrong on purpose, which is why status 1 is expected.
TEST(SimProtocol, AFailedAdLoadIsAskedForAgain) {
  auto out =
      run("service ad fail\n"
          "step 1801\n"
          "service log\n"
          "service ad sometimes\n",
          {"--platform", "android"}, 1);
  const auto logs = answers(out, "calls"), errors = answers(out, "error");
  ASSERT_EQ(logs.size(), 1u);
  std::vector<std::string> ops;
  // Keeps the calls whose name starts with "ad_", so other services may log theirs without
  // disturbing the order checked here.
  for (const auto& c : logs[0]["calls"])
    if (c["op"].get<std::string>().rfind("ad_", 0) == 0) ops.push_back(c["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"ad_init", "ad_load", "ad_load"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0]["error"].get<std::string>().find("ready, notready or fail"), std::string::npos);
}

TEST(SimProtocol, ShotNeedsRendering) {
  ScratchDir dir;
  auto plain = run("shot " + dir.file("a.png") + "\n", {}, 1);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NE(plain[0]["error"].get<std::string>().find("--render"), std::string::npos);

  SimResult r = runSim({"--render"}, "step\nshot " + dir.file("b.png") + "\n");
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 2u);
  if (lines[1].contains("shot")) {
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(std::filesystem::file_size(dir.file("b.png")), 0u);
  } else {
    EXPECT_EQ(lines[1]["error"], "line 2: rendering not available");
  }
}

TEST(SimProtocol, ErrorsNameTheLineAndPlayGoesOn) {
  // Each bad line, and what its message must mention.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"fly 1 2", "unknown command"},
      {"step x", "not a number"},
      {"step -2", "whole number"},
      {"tap 10", "usage: tap X Y"},
      {"touch 1 2 3", "usage: touch X Y"},
      {"spawn nokind 1 2", "unknown kind"},
      {"spawn demo_spinner 1 2 nofield=3", "unknown field"},
      {"spawn demo_spinner 1 2 taps=lots", "bad value"},
      {"set demo_spinner nofield 1", "unknown field"},
      {"get nokind x", "unknown kind"},
      {"count nokind", "unknown kind"},
      {"goto Nowhere", "unknown screen"},
      {"state nofield", "unknown state field"},
      {"state wepammo[99]", "unknown state field"},
      {"state hp 1 2", "usage: state FIELD [VALUE]"},
      {"file other.ini key", "unknown file"},
      {"service signin maybe", "0 or 1"},
      {"service volume 3", "unknown service"},
      {"service ad", "usage: service"},
      {"get #x x", "bad entity id"},
      {"state hp \"unclosed", "quote"},
      {"expect hp == 1", "usage: expect TARGET FIELD OP VALUE"},
      {"expect state hp", "usage: expect"},
      {"expect screen Demo == Demo", "usage: expect screen OP NAME"},
      {"expect state hp =< 1", "unknown comparison"},
      {"expect state hp > lots", "needs a number"},
      {"expect state hp == \"open", "quote"},
      {"expect nokind x == 1", "unknown kind"},
      {"expect demo_spinner nofield == 1", "unknown field"},
      {"expect state nofield == 1", "unknown state field"},
      {"expect file other.ini key == 1", "unknown file"},
  };
  std::string script = "# a comment\n\n";
  // A `step` after each bad line shows that play goes on. Each pair prints two answers, the error
  // at 2i and the frame at 2i + 1.
  for (const auto& [line, _] : bad) script += line + "\nstep\n";
  SimResult r = runSim({}, script);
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
    // Only the good steps count: after bad line i the frame is i + 1, so a refused command such as
    // `step -2` must not advance play.
    EXPECT_EQ(lines[i * 2 + 1]["frame"], static_cast<int>(i + 1));  // the next line still runs
  }
  // A spawn refused for a bad field leaves nothing behind.
  auto clean = run("spawn demo_spinner 1 2 nofield=3\nexpect count demo_spinner == 0\n", {}, 1);
  // The status 1 comes from the refused `spawn`; the count itself has to pass.
  EXPECT_EQ(answers(clean, "pass").at(0)["pass"], true);
}

TEST(SimProtocol, SameSeedSameBytes) {
  const std::string script = "goto Demo\nstep 30\nget demo_spinner direction\ndump\n";
  SimResult a = runSim({"--seed", "7"}, script), b = runSim({"--seed", "7"}, script);
  SimResult c = runSim({"--seed", "8"}, script);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // Without this, a driver that ignored its seed would pass the comparison above.
  EXPECT_NE(answers(a.lines(), "values"), answers(c.lines(), "values"));
}

TEST(SimProtocol, ScriptFileAndInteractivePipe) {
  ScratchDir dir;
  dir.write("s.txt", "step 2\ngoto Demo\n");
  SimResult fromFile = runSim({dir.file("s.txt")});
  // Compared byte for byte, so the format of the answers is fixed here along with their order.
  EXPECT_EQ(fromFile.out, "{\"frame\": 2}\n{\"screen\": \"Demo\"}\n");

  // Each answer arrives before the next line is sent.
  SimPipe p({"-"});
  p.send("step 3");
  EXPECT_EQ(p.readLine(), "{\"frame\": 3}");
  p.send("touch 1 1");
  p.send("step");
  // `touch` prints nothing, so the next line read is the answer to `step`, one frame after the 3
  // already played. Reading before the input ends works only if the driver flushes each answer.
  EXPECT_EQ(p.readLine(), "{\"frame\": 4}");
  EXPECT_EQ(p.close(), 0);
}

TEST(SimProtocol, BadCommandLine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--seed"},
                                             {"--seed", "x"},
                                             {"--platform", "amiga"},
                                             {"--day", "32"},
                                             {"--wat"},
                                             {"a", "b"},
                                             {"--autoplay", "10", "script.txt"},
                                             {"--replay", "r.txt", "--autoplay", "1"}}) {
    SimResult r = runSim(args);
    // Missing or malformed values, a day out of range, an unknown option, two scripts, and modes
    // that exclude each other are all refused at the start, with nothing on standard output.
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "");
  }
}

// The quit confirmation's yes ends the process: no frame or line after it,
// status 0, the play time saved.
TEST(SimProtocol, QuittingFromTheMenuEndsTheDriverWithStatusZero) {
  ScratchDir data;
  // The taps hit buttons by their place on the screen, so moving either button means changing them
  // here. The `expect` between them makes sure the confirmation is open before yes is tapped; a
  // miss would also spoil the status 0.
  auto out =
      run("state tutorial 0\n"  // a player who has seen the tutorial
          "step 360\n"
          "tap 905 55\n"  // the close button
          "step 60\n"
          "expect count sure_msg == 1\n"
          "tap 580 391\n"  // yes, quit
          "step 100\n"
          "screen\n",
          {"--data", data.path.string()});
  ASSERT_FALSE(out.empty());
  // The first two steps alone make 420 frames, and a full `step 100` would have passed 520, so 424
  // shows that play stopped at the quit. An answer to `screen` would have been last instead.
  EXPECT_EQ(out.back(), json({{"frame", 424}})) << "no frame and no line after the quit";
  EXPECT_NE(data.read("init.ini").find("total_time="), std::string::npos);
}

}  // namespace
}  // namespace mv::simtest
