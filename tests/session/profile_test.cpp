// The profile init.ini and the session controller: first and later
// launches, damaged profiles, the clocks and the health clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/ini.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

// The profile's keys in the order a first launch writes them, with the
// value written then (played, last and review_time aside).
const std::vector<std::pair<std::string, double>> kFirstLaunchFile = {
    {"max_hp", 100},   {"max_armor", 100},     {"hp_stage", 0},
    {"armor", 0},      {"stars", 0},           {"stars_red", 1},
    {"xp", 0},         {"next_xp", 800},       {"rank", 1},
    {"best_dist", 0},  {"headshots", 0},       {"shield", 0},
    {"pickup", 0},     {"killed", 0},          {"got_m60", 0},
    {"got_rpg", 0},    {"got_air", 0},         {"got_p90", 0},
    {"mavr_msg", 0},   {"is_gore", 1},         {"pulse_new", 0},
    {"star_first", 0}, {"played", 1},          {"last", -1},
    {"total_time", 0}, {"tutorial", 1},        {"review_time", -1},
    {"review", 0},     {"what_a_headache", 0}, {"total_mavrok", 0},
    {"bombs_away", 0}, {"spartan_shields", 0}, {"to_the_rescue", 0}};

// key=value lines of a file, in file order.
std::vector<std::pair<std::string, std::string>> lines(const std::string& text) {
  // Splits at the first equals sign and skips lines without one, such as the section header. File
  // order and duplicate keys are kept, which lets a test compare positions as well as values.
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      // A string of blanks alone is emptied here. The next line then finds nothing, and npos + 1
      // wraps to 0, so it erases from the start of an empty string, which is allowed.
      s.erase(0, s.find_first_not_of(" \t\r"));
      s.erase(s.find_last_not_of(" \t\r") + 1);
      return s;
    };
    out.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
  return out;
}

// The default fallback is a number no test here expects, so a key missing from the profile fails
// the comparison instead of passing as a plausible 0.
double stored(GameHarness& h, const char* key, double fallback = -12345) {
  return h.plat.storage.read("init.ini", "Main", key, fallback);
}

// A harness that starts on an empty screen: the session controller is all
// there is.
void clearScreen(GameHarness& h) {
  // Persistent kinds are skipped, so the session controller and its running clocks survive while
  // nothing else on the screen can change the state under test.
  for (Entity* e : h.world().everything())
    if (!e->kind().persistent) e->remove();
}

// The profile is read during this start, so a test that needs its own init.ini has to write it
// before calling this.
void startBare(GameHarness& h) {
  h.start("Level_1");
  clearScreen(h);
}

// A screen change as play makes it (it takes effect after the next handler).
void changeBare(GameHarness& h) {
  // The step must come between the request and the clearing: without it the old screen would be
  // cleared and the new one would arrive with its entities. It also counts as one frame for tests
  // that count frames.
  h.world().gotoScreen("Level_1");
  h.step();
  clearScreen(h);
}

// The harness takes a seed and then the day of the month, here 7 and 23. The day comes back as the
// stored "last".
TEST(Profile, FirstLaunchWritesEveryKeyInOrderAndCountsNoEarlierLaunch) {
  GameHarness h(7, 23);
  startBare(h);
  const auto file = lines(h.dir.read("init.ini"));
  ASSERT_EQ(file.size(), kFirstLaunchFile.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(file[i].first, kFirstLaunchFile[i].first) << "position " << i;
    // The -1 entries in the table mark values that depend on the day or the seed. Their position
    // is still checked here, and their values are checked below.
    if (kFirstLaunchFile[i].second >= 0) {
      EXPECT_DOUBLE_EQ(std::stod(file[i].second), kFirstLaunchFile[i].second) << file[i].first;
    }
  }
  EXPECT_EQ(stored(h, "last"), 23);
  const double review = stored(h, "review_time");
  const std::vector<double> choices{480, 540, 600, 720, 900, 1200};
  EXPECT_NE(std::find(choices.begin(), choices.end(), review), choices.end()) << review;

  const GameState& s = h.gs();
  EXPECT_EQ(s.played, 0);  // the file holds 1
  EXPECT_EQ(s.last, 23);
  EXPECT_EQ(s.review_time, review);
  EXPECT_EQ(s.is_daily, 0);
  EXPECT_EQ(s.hp, 100);
  EXPECT_EQ(s.max_hp, 100);
  EXPECT_EQ(s.fade_depth, -720);
  EXPECT_EQ(s.msg_depth, -950);
}

// Comparing the whole set of distinct draws checks both directions: no value outside the six turns
// up, and none of the six is missing. The seeds are fixed, so the outcome is the same on each run.
TEST(Profile, ReviewTimeIsDrawnFromTheSixChoices) {
  std::vector<double> seen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    GameHarness h(seed);
    startBare(h);
    seen.push_back(h.gs().review_time);
  }
  // Sorting has to come first because std::unique drops only neighbouring duplicates.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<double>{480, 540, 600, 720, 900, 1200}));
}

// One later launch: the count and day the profile holds, the device's day, and whether the daily
// bonus is due.
struct LaunchCase {
  const char* name;
  double storedPlayed;
  double storedLast;
  int today;
  double daily;
};
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaterLaunch : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaterLaunch, CountsTheLaunchAndComparesTheStoredDay) {
  const LaunchCase& c = GetParam();
  GameHarness h(1, c.today);
  std::ostringstream ini;
  ini << "[Main]\nstars=320\nplayed=" << c.storedPlayed << "\nlast=" << c.storedLast << "\n";
  h.dir.write("init.ini", ini.str());
  startBare(h);

  // The file and the state differ on purpose after a launch. With played=4 and last=14 on day 15,
  // the file moves on to 5 and 15, while the state keeps 4 and 14, the values the bonus was
  // decided from.
  EXPECT_EQ(stored(h, "played"), c.storedPlayed + 1);
  EXPECT_EQ(stored(h, "last"), c.today);
  EXPECT_EQ(stored(h, "stars"), 320);
  EXPECT_EQ(h.gs().played, c.storedPlayed);
  EXPECT_EQ(h.gs().last, c.storedLast);
  EXPECT_EQ(h.gs().is_daily, c.daily);

  // Only start-up decides: the day changing while the game runs does not.
  h.plat.device.day_ = c.today % 31 + 1;
  // The device's day has just moved on by one, with 31 going round to 1, so day 15 is now 16. Two
  // seconds of frames give the controller time to notice if it looked again.
  h.step(120);
  EXPECT_EQ(h.gs().is_daily, c.daily);
}

// The bonus needs an earlier launch and a different day number. 14 against 15 earns it with four
// launches but not with none. Days are compared for inequality, not order, so 31 followed by 1
// counts, while 3 in two different months does not.
INSTANTIATE_TEST_SUITE_P(Launches, LaterLaunch,
                         testing::Values(LaunchCase{"SecondLaunchSameDay", 1, 15, 15, 0},
                                         LaunchCase{"AnotherDay", 4, 14, 15, 1},
                                         LaunchCase{"MonthEndToFirst", 9, 31, 1, 1},
                                         LaunchCase{"SameDayNumberAnotherMonth", 9, 3, 3, 0},
                                         LaunchCase{"FileWithoutLaunches", 0, 14, 15, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Profile, MissingKeysTakeTheirDefaultsAndStayMissing) {
  GameHarness h(1, 9);
  h.dir.write("init.ini", "[Main]\nmax_hp=137.5\nstars=250\nplayed=3\n");
  startBare(h);
  const GameState& s = h.gs();
  // Health is not a profile key: a run starts with whatever maximum was loaded, fraction included.
  EXPECT_EQ(s.max_hp, 137.5);
  EXPECT_EQ(s.hp, 137.5);
  EXPECT_EQ(s.stars, 250);
  EXPECT_EQ(s.rank, 1);
  EXPECT_EQ(s.next_xp, 800);
  EXPECT_EQ(s.is_gore, 1);
  EXPECT_EQ(s.tutorial, 1);
  EXPECT_EQ(s.review_time, 0);  // the rate prompt's time condition holds at once
  EXPECT_EQ(s.last, 9);         // a missing "last" is today: no bonus
  EXPECT_EQ(s.is_daily, 0);
  // Defaults fill the state only. The launch adds "played" and "last" to this file but does not
  // write back the defaults it used for these two keys.
  EXPECT_FALSE(h.plat.storage.has("init.ini", "Main", "rank"));
  EXPECT_FALSE(h.plat.storage.has("init.ini", "Main", "review_time"));
  EXPECT_EQ(stored(h, "played"), 4);
  EXPECT_EQ(stored(h, "last"), 9);
}

TEST(Profile, DamagedProfileKeepsItsGoodKeys) {
  GameHarness h(1, 12);
  h.dir.write("init.ini",
              "garbage without equals\n[Main]\nstars=abc\nmax_hp=150.25\nrank=nan\n%%%%\n"
              "killed=42\nxp=1e999\nheadshots=12abc\nbest_dist=3071.5\nplayed=2\nlast=11\n");
  startBare(h);
  const GameState& s = h.gs();
  // Each of these four values is refused as a whole and the key's default is used: text, nan, a
  // number too large for a double, and 12abc, which is not cut down to 12.
  EXPECT_EQ(s.stars, 0);
  EXPECT_EQ(s.rank, 1);
  EXPECT_EQ(s.xp, 0);
  EXPECT_EQ(s.headshots, 0);
  EXPECT_EQ(s.max_hp, 150.25);
  EXPECT_EQ(s.killed, 42);
  EXPECT_EQ(s.best_dist, 3071.5);
  // Bad neighbours do not disturb the bonus: two earlier launches and day 11 against 12 still earn
  // it.
  EXPECT_EQ(s.is_daily, 1);
  // The launch's own write leaves every good key as it was.
  EXPECT_EQ(stored(h, "max_hp"), 150.25);
  EXPECT_EQ(stored(h, "killed"), 42);
  EXPECT_EQ(stored(h, "best_dist"), 3071.5);
  EXPECT_EQ(stored(h, "played"), 3);

  // A relaunch still finds them.
  GameHarness again(1, 12);
  // The second harness has its own directory, so the file the first launch left is copied over.
  // That file holds played=3, which the relaunch then loads.
  again.dir.write("init.ini", h.dir.read("init.ini"));
  startBare(again);
  EXPECT_EQ(again.gs().max_hp, 150.25);
  EXPECT_EQ(again.gs().killed, 42);
  EXPECT_EQ(again.gs().played, 3);
}

// Damaged copies of one played profile (fuzz/corpus/ini/profile.ini), as
// power cuts, full disks and hand edits leave them; the keys each damage
// costs. Every other key of the profile must come through a launch and a run.
struct DamageCase {
  const char* file;
  std::set<std::string> lost;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.file; }

std::string corpusFile(const std::string& name) {
  std::ifstream in(std::string(MAVROK_FUZZ_CORPUS) + "/ini/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  // The stream is binary and the iterators skip nothing, so zero bytes, line endings and invalid
  // text reach the parser exactly as stored. An unreadable file fails the expectation and gives an
  // empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// Keys a run may change. After the run they are compared with the game's state only, not with
// their value in the undamaged profile.
const std::set<std::string> kRunWrites = {"stars", "best_dist", "headshots", "killed", "shield", "pickup"};

class DamagedProfile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedProfile, KeepsEveryGoodKeyThroughALaunchAndARun) {
  const DamageCase& c = GetParam();
  const IniDoc good = IniDoc::parse(corpusFile("profile.ini"));
  // The loops below cover just the keys found in the undamaged profile, so it must hold as many as
  // a first launch writes, or a key could go unchecked.
  ASSERT_EQ(good.items().size(), kFirstLaunchFile.size());
  GameHarness h(1, 15);
  h.dir.write("init.ini", corpusFile(c.file));
  h.start("Level_1");
  for (const auto& it : good.items()) {
    if (c.lost.count(it.key)) continue;
    Value v;
    // The profile's key names are also the state's field names, so one lookup serves every key. A
    // key without a matching field fails here.
    ASSERT_TRUE(h.gs().fields().read(h.gs(), it.key, v)) << it.key;
    EXPECT_EQ(asNumber(v), it.value) << it.key << " as loaded";
  }
  // The run: play a while, die, and wait for the results to bank the stars.
  h.step(300);
  h.gs().hp = 0;
  h.stepUntil([&] { return h.world().count("continue") > 0; });

  const IniDoc disk = IniDoc::parse(h.dir.read("init.ini"));
  for (const auto& it : good.items()) {
    const std::string& key = it.key;
    if (c.lost.count(key)) continue;
    const auto now = disk.number("Main", key);
    // This stops the test before the value is dereferenced below, which would be undefined for an
    // absent key.
    ASSERT_TRUE(now) << key << " is gone from disk";
    if (key == "played") {
      EXPECT_EQ(*now, it.value + 1);
    } else if (key == "last") {
      EXPECT_EQ(*now, 15);
    } else if (key == "total_time") {
      // The clock saves only every twenty seconds, so the file may lag behind the state. All that
      // can be asked is that it never falls below the loaded total.
      EXPECT_GE(*now, it.value);
    } else {
      // The run's writes store the game's own values; every other key is
      // as it was.
      Value v;
      ASSERT_TRUE(h.gs().fields().read(h.gs(), key, v)) << key;
      EXPECT_EQ(*now, asNumber(v)) << key;
      if (!kRunWrites.count(key)) {
        EXPECT_EQ(*now, it.value) << key;
      }
    }
  }
}

// The set beside each file lists the keys that damage may cost. The block of zeros takes seven
// keys that are neighbours in first-launch order, and the torn last line takes the key written
// last.
INSTANTIATE_TEST_SUITE_P(Files, DamagedProfile,
                         testing::Values(DamageCase{"profile.ini", {}}, DamageCase{"damaged-nul-in-line.ini", {"rank"}},
                                         DamageCase{"damaged-zeros-after-text.ini", {}},
                                         DamageCase{"damaged-zeros-in-middle.ini",
                                                    {"pickup", "killed", "got_m60", "got_rpg", "got_air", "got_p90",
                                                     "mavr_msg"}},
                                         DamageCase{"damaged-invalid-utf8-line.ini", {}},
                                         DamageCase{"damaged-torn-last-line.ini", {"to_the_rescue"}}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension is cut and dashes are replaced:
                           // damaged-nul-in-line.ini becomes damaged_nul_in_line.
                           std::string n = info.param.file;
                           n = n.substr(0, n.find('.'));
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

// Values a file can hold but play never reaches read as the nearest value
// it can: no run starts dead or unable to convert its health, no panel
// draws a distance past what a run covers. The file keeps them until the
// game writes the key.
TEST(Profile, ValuesOutOfPlaysReachReadAsTheNearestReachable) {
  struct Case {
    const char* lines;
    const char* key;
    double value;
  };
  // Not every row is clamped to the nearer end. A max_hp of 0 or -50 gives the default 100, and
  // last=45 gives today, 9. Counts lose their fraction, 12.7 becoming 12, while max_hp keeps
  // 152.0875. The xp limit is the loaded next_xp, so 5000 becomes 1520.
  const Case cases[] = {
      {"max_hp=0", "max_hp", 100},
      {"max_hp=-50", "max_hp", 100},
      {"max_hp=8e9", "max_hp", 1e9},
      {"max_hp=152.0875", "max_hp", 152.0875},
      {"max_armor=1e300", "max_armor", 1e9},
      {"best_dist=1e19", "best_dist", 1e9},
      {"best_dist=-4", "best_dist", 0},
      {"stars=-100", "stars", 0},
      {"stars=12.7", "stars", 12},
      {"stars_red=-2", "stars_red", 0},
      {"killed=-1", "killed", 0},
      {"headshots=1e300", "headshots", 1e15},
      {"hp_stage=7", "hp_stage", 3},
      {"hp_stage=-1", "hp_stage", 0},
      {"rank=0", "rank", 1},
      {"rank=2.5", "rank", 2},
      {"xp=5000\nnext_xp=1520", "xp", 1520},
      {"xp=-3", "xp", 0},
      {"next_xp=1e300", "next_xp", 1e15},
      {"is_gore=2", "is_gore", 1},
      {"tutorial=-1", "tutorial", 1},
      {"got_m60=0.5", "got_m60", 0},
      {"last=45", "last", 9},
      {"review=7", "review", 0},
      {"total_time=-60", "total_time", 0},
      {"played=-2", "played", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    GameHarness h(1, 9);
    const std::string file = std::string("[Main]\n") + c.lines + "\n";
    h.dir.write("init.ini", file);
    startBare(h);
    Value v;
    ASSERT_TRUE(h.gs().fields().read(h.gs(), c.key, v));
    EXPECT_EQ(std::get<double>(v), c.value);
    EXPECT_EQ(h.gs().hp, h.gs().max_hp);
    // The launch itself writes "played" and "last", so only the other keys can be expected to keep
    // their raw value, for example -50 on disk while the state holds 100.
    if (std::string(c.key) != "played" && std::string(c.key) != "last") {
      EXPECT_EQ(IniDoc::parse(h.dir.read("init.ini")).number("Main", c.key), IniDoc::parse(file).number("Main", c.key));
    }
  }
}

TEST(Profile, BinaryProfileStartsWithDefaults) {
  GameHarness h(1, 5);
  // The length is given because the first byte is zero: built from the bare literal, the string
  // would be empty and the test would only repeat a first launch without a file.
  h.dir.write("init.ini", std::string("\0\x01\x02stars=9\0", 12));
  startBare(h);
  EXPECT_EQ(h.gs().stars, 0);
  EXPECT_EQ(h.gs().played, 0);
  EXPECT_EQ(stored(h, "played"), 1);
}

TEST(Session, ClocksCountEverySecondAndSaveEveryTwentyAcrossScreensAndPauses) {
  GameHarness h;
  h.dir.write("init.ini", "[Main]\ntotal_time=1000\nplayed=1\n");
  startBare(h);
  h.step(59);
  EXPECT_EQ(h.gs().session_time, 0);
  h.step(1);
  EXPECT_EQ(h.gs().session_time, 1);
  EXPECT_EQ(h.gs().total_time, 1001);

  h.gs().paused = 1;
  changeBare(h);
  // The 60 frames so far, the one inside the screen change and these 1138 make 1199, one short of
  // twenty seconds. The next frame is the 1200th and triggers the save, so an extra step anywhere
  // above breaks the count.
  h.step(60 * 19 - 2);
  EXPECT_EQ(stored(h, "total_time"), 1000);
  h.step(1);
  EXPECT_EQ(h.gs().session_time, 20);
  EXPECT_EQ(stored(h, "total_time"), 1020);
  EXPECT_EQ(h.world().count("Ctrl"), 1);
}

struct ClampCase {
  double maxHp, hp, expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << "hp " << c.hp << " of " << c.maxHp; }

class HealthClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(HealthClamp, HoldsHealthInsideItsRangeAfterEachFrame) {
  GameHarness h;
  startBare(h);
  // Both values are set after the start, because loading the profile sets them and would overwrite
  // anything earlier.
  h.gs().max_hp = GetParam().maxHp;
  h.gs().hp = GetParam().hp;
  h.step();
  EXPECT_EQ(h.gs().hp, GetParam().expected);
}

// The rows with 137.5 show that the upper limit is the current max_hp and not a fixed 100. A value
// exactly on the limit stays as it is.
INSTANTIATE_TEST_SUITE_P(Values, HealthClamp,
                         testing::Values(ClampCase{100, 135, 100}, ClampCase{100, -18, 0}, ClampCase{100, 64, 64},
                                         ClampCase{137.5, 140, 137.5}, ClampCase{137.5, 137.5, 137.5}));

TEST(Session, OneControllerForTheWholeProcessWithTheAdvertisingStartUp) {
  GameHarness h;
  h.start("Logo");  // whose layout would place one too
  ASSERT_EQ(h.world().count("Ctrl"), 1);
  const EntityId id = h.world().first("Ctrl")->id();
  changeBare(h);
  ASSERT_EQ(h.world().count("Ctrl"), 1);
  // The same id shows that the first controller survived the change. The count alone would also
  // pass if it had been removed and made anew.
  EXPECT_EQ(h.world().first("Ctrl")->id(), id);

  std::vector<std::string> ops;
  for (const ServiceCall& c : h.plat.log) ops.push_back(c.op);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "ad_init"), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "ad_load"), 1);
  EXPECT_EQ(h.gs().is_loading, 1);
  EXPECT_EQ(stored(h, "played"), 1);  // the profile was read and written once
}

TEST(Session, AShakeEndedByAScreenChangeLeavesTheSceneLevel) {
  GameHarness h;
  startBare(h);
  Entity* shake = h.world().create("ShakeCtrl", 0, 0);
  writeField(*shake, "amt", 6.0);
  h.step();
  // Makes sure the shake really tilted the camera. Otherwise the final check would pass without
  // showing anything.
  ASSERT_NE(h.world().camera().angle, 0);
  // The shake is cut off here while the camera is still tilted, so it gets no chance to run to its
  // own end.
  changeBare(h);
  h.step();
  EXPECT_EQ(h.world().camera().angle, 0);
}

}  // namespace
}  // namespace mv::test
