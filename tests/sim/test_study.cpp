// Studies: many runs over worker processes, one CSV row and one replay each,
// the report made from the CSV; and the skills of the autoplay's player.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "sim_run.hpp"

namespace mv::simtest {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Compared whole with the first line of runs.csv, so a column added, renamed or moved must be
// changed here too. The cases look cells up by these names.
const char* const kHeader =
    "run,seed,weapon,weapon_name,hp_stage,skill,distance,stage,seconds,stars,xp,kills,headshots,mines,pickups,"
    "cause,end,replay";

using Row = std::map<std::string, std::string>;

// Splits on bare commas, with no quoting. A trailing empty cell is dropped by getline, so "a,b,"
// yields two cells and fails the count check against a three-column header. Empty text gives no
// rows.
std::vector<Row> readCsv(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> names;
  std::vector<Row> rows;
  auto split = [](const std::string& l) {
    std::vector<std::string> out;
    std::stringstream ss(l);
    std::string cell;
    while (std::getline(ss, cell, ',')) out.push_back(cell);
    return out;
  };
  if (std::getline(in, line)) names = split(line);
  while (std::getline(in, line)) {
    const auto cells = split(line);
    EXPECT_EQ(cells.size(), names.size()) << line;
    Row r;
    // Stops at the shorter of the two, so a short row is kept with its last columns absent, and
    // reading one of those with at() throws.
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i) r[names[i]] = cells[i];
    rows.push_back(r);
  }
  return rows;
}

// One small study shared by the cases below: three seeds of two weapons.
class SimStudy : public ::testing::Test {
 protected:
  // Runs once, before the first case of the fixture, because the study is the slow part. The cases
  // read folder "s" and leave it as it is; one that runs a study of its own writes to another
  // folder.
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    result_ =
        new SimResult(runSim({"--study", "3", "--jobs", "2", "--weapon", "642,shotgun", "--out", dir_->file("s")}));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
  }
  static std::string csv() { return dir_->read("s/runs.csv"); }
  static ScratchDir* dir_;
  static SimResult* result_;
};
ScratchDir* SimStudy::dir_ = nullptr;
SimResult* SimStudy::result_ = nullptr;

TEST_F(SimStudy, WritesOneRowAndReplayPerRunAndTheReport) {
  ASSERT_EQ(result_->status, 0) << result_->out;
  const json j = result_->lines().at(0);
  // Three seeds times two weapons.
  EXPECT_EQ(j["runs"], 6);
  EXPECT_EQ(j["jobs"], 2);
  EXPECT_EQ(j["errors"], json::array());
  EXPECT_EQ(j["report"], dir_->file("s/report.html"));

  const std::string text = csv();
  EXPECT_EQ(text.substr(0, text.find('\n')), kHeader);
  const auto rows = readCsv(text);
  ASSERT_EQ(rows.size(), 6u);
  std::set<std::string> replays;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(r.at("run"), std::to_string(i + 1));
    // The seeds run fastest: row i = 4 is run 5, seed 4 % 3 + 1 = 2, with the shotgun.
    EXPECT_EQ(r.at("seed"), std::to_string(i % 3 + 1));  // the same seeds for each weapon
    EXPECT_EQ(r.at("weapon"), i < 3 ? "642" : "shotgun");
    EXPECT_EQ(r.at("hp_stage"), "0");
    EXPECT_EQ(r.at("skill"), "head");
    EXPECT_EQ(r.at("end"), "death") << r.at("replay");
    // A death is blamed on what touched the player, never left unknown.
    EXPECT_NE(r.at("cause"), "unknown");
    EXPECT_NE(r.at("cause"), "-");
    EXPECT_GT(std::stod(r.at("distance")), 0);
    EXPECT_GT(std::stod(r.at("seconds")), 0);
    // A headshot is also a kill, so kills can never be the smaller number.
    EXPECT_GE(std::stoi(r.at("kills")), std::stoi(r.at("headshots")));
    EXPECT_TRUE(fs::exists(dir_->path / "s" / r.at("replay"))) << r.at("replay");
    replays.insert(r.at("replay"));
  }
  // The set drops duplicates, so equal sizes mean no two runs share a replay file.
  EXPECT_EQ(replays.size(), rows.size());

  for (const char* fig : {"distance.png", "survival.png", "rewards.png", "deaths.png", "weapons.png"}) {
    // The size floor tells a drawn figure from an empty or stub file.
    EXPECT_GT(fs::file_size(dir_->path / "s" / fig), 1000u) << fig;
    EXPECT_NE(dir_->read("s/report.html").find(std::string("src=") + fig), std::string::npos) << fig;
  }
  const std::string page = dir_->read("s/report.html");
  EXPECT_NE(page.find("<th>median</th>"), std::string::npos);
  EXPECT_NE(page.find("Centennial"), std::string::npos);
  EXPECT_NE(page.find("Shotgun"), std::string::npos);
}

TEST_F(SimStudy, SameSeedsGiveTheSameCsvWhateverTheJobs) {
  ASSERT_EQ(result_->status, 0);
  // The same two weapons under other spellings, and one job where the shared study had two. The
  // files must match to the byte, so nothing that varies with the job count, the output folder or
  // the way a weapon was typed may enter the CSV.
  SimResult again =
      runSim({"--study", "3", "--jobs", "1", "--weapon", "1,Shotgun", "--out", dir_->file("again"), "--no-report"});
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.lines().at(0)["report"], nullptr);
  EXPECT_FALSE(fs::exists(dir_->path / "again" / "report.html"));
  EXPECT_EQ(dir_->read("again/runs.csv"), csv());
}

TEST_F(SimStudy, ARunsReplayEndsAtTheSameDistance) {
  ASSERT_EQ(result_->status, 0);
  const auto rows = readCsv(csv());
  // One run of each weapon: row 0 is the 642 with seed 1, row 4 the shotgun with seed 2.
  for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
    const Row& r = rows.at(i);
    SimResult rep = runSim({"--replay", dir_->file("s/" + r.at("replay")), "-"}, "state dist_lvl\nstate stage\n");
    ASSERT_EQ(rep.status, 0) << rep.out;
    const auto lines = rep.lines();
    ASSERT_EQ(lines.size(), 3u) << rep.out;
    EXPECT_EQ(lines[0]["replay"], "ok");
    // The tolerance is half a hundredth, enough for a distance rounded to two decimals in the CSV
    // and no more.
    EXPECT_NEAR(lines[1]["value"].get<double>(), std::stod(r.at("distance")), 0.005) << r.at("replay");
    EXPECT_EQ(lines[2]["value"], std::stoi(r.at("stage")));
  }
}

TEST(SimStudyOptions, SetsUpTheProfileAndRefusesBadCommandLines) {
  ScratchDir dir;
  // A weapon and a health stage reach the run through recorded commands.
  SimResult r = runSim({"--study", "1", "--weapon", "M4", "--hp-stage", "2", "--skill", "miss", "--out",
                        dir.file("one"), "--no-report"});
  ASSERT_EQ(r.status, 0) << r.out;
  const auto rows = readCsv(dir.read("one/runs.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("weapon_name"), "M4");
  const std::string replay = dir.read("one/" + rows[0].at("replay"));
  EXPECT_NE(replay.find("x state num 3\n"), std::string::npos);
  EXPECT_NE(replay.find("x state max_hp 132.25\n"), std::string::npos);

  // A plain file, used below as an --out that cannot be a folder.
  dir.write("file", "x");
  // Each entry needs at least two arguments, since the failure message prints args[0] and args[1].
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--study", "0"},
                                             {"--study", "2", "--weapon", "M60"},  // only with its own player form
                                             {"--study", "2", "--weapon", "6"},
                                             {"--study", "2", "--hp-stage", "4"},
                                             {"--study", "2", "--skill", "expert"},
                                             {"--study", "2", "--jobs", "0"},
                                             {"--study", "2", "--autoplay", "10"},
                                             {"--study", "2", "--out", dir.file("file")},
                                             {"--jobs", "2"},  // belongs to a study
                                             {"--autoplay", "10", "--skill", "head,miss"},
                                             {"--skill", "body"}}) {
    SimResult bad = runSim(args);
    // A refused command line exits with 2, apart from the 1 that a replay mismatch gives, and
    // prints nothing to out.
    EXPECT_EQ(bad.status, 2) << args[0] << " " << args[1];
    EXPECT_EQ(bad.out, "");
  }
}

// The skills differ where they should: aiming at bodies takes few heads off,
// and the player who mostly misses kills less than the one aiming at heads.
TEST(SimStudyOptions, SkillsAimDifferently) {
  // A null skill leaves the option off the command line, which is how the default is tested.
  auto play = [](const char* skill) {
    std::vector<std::string> args = {"--autoplay", "240", "--seed", "2", "--day", "15"};
    if (skill) {
      args.push_back("--skill");
      args.push_back(skill);
    }
    json j = runSim(args).lines().at(0);
    // Real time differs between otherwise equal runs; without it the whole result can be compared.
    j.erase("wall_seconds");
    return j;
  };
  const json plain = play(nullptr), head = play("head"), body = play("body"), miss = play("miss");
  EXPECT_EQ(head, plain);  // head aim is the default
  // With few kills the comparisons below would say little, so the test stops here.
  ASSERT_GT(head["killed"].get<int>(), 10);
  // Less than a quarter: against 40 headshots by the head player, 9 pass and 10 do not.
  EXPECT_LT(body["headshots"].get<int>() * 4, head["headshots"].get<int>());
  EXPECT_LT(miss["killed"].get<int>(), head["killed"].get<int>());
}

}  // namespace
}  // namespace mv::simtest
