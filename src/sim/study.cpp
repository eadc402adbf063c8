#include "sim/study.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include "assembly/game.hpp"
#include "assembly/state.hpp"
#include "platform/common/ini.hpp"
#include "player/arsenal.hpp"
#include "sim/autoplay.hpp"
#include "sim/fields_json.hpp"
#include "sim/json_line.hpp"
#include "sim/replay.hpp"
#include "sim/script.hpp"
#include "sim/session.hpp"

extern char** environ;

namespace mv::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunScreen = "Level_1";
// After a death the player presses on through the results; a run whose
// screen is not left by then ends here anyway.
constexpr int kAfterDeathFrames = 60 * kFrameRate;

const GameState& stateOf(const World& w) { return static_cast<const GameState&>(w.state()); }

std::string weaponKind(int n) { return weaponRow(n).kind; }

// Everything a study does to a fresh profile before play, in one place: the
// carried weapon and the health upgrades, as if bought in the store. They
// go through script commands so the replay records them and plays them
// back. Whatever else a fresh profile's first launch needs before the
// player can reach a run belongs here too.
void prepareRun(ScriptRunner& runner, const World& w, const StudyRun& r) {
  int line = 0;
  auto run = [&](const std::string& cmd) {
    auto answer = runner.run(cmd, ++line);
    if (answer && answer->find("\"error\"") != std::string::npos)
      throw std::runtime_error("setting up the profile: " + *answer);
  };
  if (r.weapon != 1) {
    run("state wephave[" + std::to_string(r.weapon) + "] 1");
    run("state num " + std::to_string(r.weapon));
  }
  if (r.hpStage > 0) {
    // The store's health upgrade, once per stage: max_hp grows by 15 %.
    double maxHp = stateOf(w).max_hp;
    for (int i = 0; i < r.hpStage; ++i) maxHp += maxHp * 0.15;
    run("state hp_stage " + std::to_string(r.hpStage));
    run("state max_hp " + formatNumber(maxHp));
    run("state hp " + formatNumber(maxHp));
  }
  // A study measures runs: its player has seen the tutorial, so the first
  // run starts from the menu with no tutorial stars or bottles in it.
  run("state tutorial 0");
}

// Watches one run from outside, as a statistician would: the game's own
// counters, and what it sees happen (who hurt the player, which mines were
// shot to pieces). It never changes the game.
class RunWatch {
 public:
  explicit RunWatch(const World& w) {
    const KindRegistry& k = w.kinds();
    const KindInfo* player = k.find("player");
    const KindInfo* mine = k.find("mine");
    isPlayer_.assign(static_cast<std::size_t>(k.size()), 0);
    touchesPlayer_.assign(isPlayer_.size(), 0);
    for (int i = 0; i < k.size(); ++i) {
      const KindInfo& info = k.at(i);
      isPlayer_[static_cast<std::size_t>(i)] = player && info.isA(player->index);
      for (const ContactDecl& d : info.contacts)
        if (player && d.targetIndex >= 0 && (d.targetIndex == player->index || k.at(d.targetIndex).isA(player->index)))
          touchesPlayer_[static_cast<std::size_t>(i)] = 1;
    }
    mineKind_ = mine ? mine->index : -1;
    mineLife_ = mine ? entityField(*mine, "life") : nullptr;
  }

  void before(const World& w) { hpBefore_ = stateOf(w).hp; }

  void after(const World& w) {
    const GameState& g = stateOf(w);
    const std::int64_t frame = w.frame();
    const bool onRunScreen = w.screen() == kRunScreen;
    if (!inRun_) {
      if (!onRunScreen) return;
      inRun_ = true;
      killed0_ = g.killed;
      headshots0_ = g.headshots;
      pickups0_ = g.pickup;
    }
    if (!onRunScreen || (dead_ && frame - deathFrame_ >= kAfterDeathFrames)) {
      finish(g);
      return;
    }
    const std::vector<Entity*> live = w.everything();
    if (!dead_) {
      if (playStart_ < 0 && g.lvl_start == 0) playStart_ = frame;
      if (g.hp < hpBefore_) row_.cause = blame(w, live);
      if (g.hp <= 0) {
        dead_ = true;
        deathFrame_ = frame;
      }
    }
    countMines(live);
    if (!dead_) remember(live);
  }

  // The run was cut off (time limit or a frame that threw).
  void stop(const World& w, const std::string& end, const std::string& error) {
    finish(stateOf(w));
    row_.end = end;
    row_.error = error;
    row_.cause = "-";
    if (!dead_ && playStart_ >= 0) row_.seconds = static_cast<double>(w.frame() - playStart_) / kFrameRate;
  }

  bool finished() const { return finished_; }
  const StudyRow& row() const { return row_; }

 private:
  void finish(const GameState& g) {
    if (finished_) return;
    finished_ = true;
    row_.distance = g.dist_lvl;
    row_.stage = static_cast<int>(g.stage);
    row_.stars = g.stars_lvl;
    row_.xp = g.xp_lvl;
    row_.kills = static_cast<int>(g.killed - killed0_);
    row_.headshots = static_cast<int>(g.headshots - headshots0_);
    row_.pickups = static_cast<int>(g.pickup - pickups0_);
    row_.mines = mines_;
    if (dead_) {
      row_.end = "death";
      if (row_.cause.empty()) row_.cause = "unknown";
      row_.seconds =
          playStart_ >= 0 ? static_cast<double>(std::max<std::int64_t>(0, deathFrame_ - playStart_)) / kFrameRate : 0;
    } else {
      row_.end = g.hp > 0 && inRun_ ? "left the run" : "time limit";
      row_.cause = "-";
    }
  }

  bool touchesPlayer(const Entity& e) const {
    const auto i = static_cast<std::size_t>(e.kind().index);
    return touchesPlayer_[i] && !isPlayer_[i];
  }

  // Who dealt the damage of this frame: of the entities whose kind has a
  // contact with the player and that overlap a player form now, the one
  // whose own fields changed in the frame (a bite taken, an explosion's
  // damage spent), else the newest.
  std::string blame(const World& w, const std::vector<Entity*>& live) const {
    std::vector<const Entity*> players;
    for (const Entity* e : live)
      if (isPlayer_[static_cast<std::size_t>(e->kind().index)]) players.push_back(e);
    const Entity* best = nullptr;
    bool bestChanged = false;
    for (const Entity* e : live) {
      if (!touchesPlayer(*e)) continue;
      bool touching = false;
      for (const Entity* p : players) touching = touching || w.overlaps(*e, *p);
      if (!touching) continue;
      auto seen = near_.find(e->id());
      const bool changed = seen == near_.end() || seen->second != kindFieldsChecksum(*e);
      if (!best || (changed && !bestChanged) || (changed == bestChanged && e->id() > best->id())) {
        best = e;
        bestChanged = changed;
      }
    }
    return best ? best->kind().name : "unknown";
  }

  // The fields of what is near the player, to see next frame what changed.
  void remember(const std::vector<Entity*>& live) {
    near_.clear();
    const Entity* me = nullptr;
    for (const Entity* e : live)
      if (isPlayer_[static_cast<std::size_t>(e->kind().index)]) {
        me = e;
        break;
      }
    if (!me) return;
    constexpr double kNear = 300;
    for (const Entity* e : live)
      if (touchesPlayer(*e) && std::fabs(e->x - me->x) < kNear && std::fabs(e->y - me->y) < kNear)
        near_[e->id()] = kindFieldsChecksum(*e);
  }

  // A mine that is gone after its life reached 0 was destroyed by play
  // (shots, explosions); one that ran into the player or off the street
  // goes with life left.
  void countMines(const std::vector<Entity*>& live) {
    if (mineKind_ < 0 || !mineLife_) return;
    mineNow_.clear();
    for (const Entity* e : live)
      if (e->kind().index == mineKind_) mineNow_.emplace_back(e->id(), asNumber(mineLife_->get(*e, 0)).value_or(1));
    for (const auto& [id, life] : mineBefore_) {
      if (life > 0) continue;
      const bool still =
          std::any_of(mineNow_.begin(), mineNow_.end(), [id = id](const auto& m) { return m.first == id; });
      if (!still) ++mines_;
    }
    mineBefore_.swap(mineNow_);
  }

  std::vector<char> isPlayer_, touchesPlayer_;
  int mineKind_ = -1;
  const FieldDesc<Entity>* mineLife_ = nullptr;
  std::vector<std::pair<EntityId, double>> mineBefore_, mineNow_;
  std::unordered_map<EntityId, std::uint64_t> near_;
  double hpBefore_ = 0;
  bool inRun_ = false, dead_ = false, finished_ = false;
  double killed0_ = 0, headshots0_ = 0, pickups0_ = 0;
  std::int64_t playStart_ = -1, deathFrame_ = 0;
  int mines_ = 0;
  StudyRow row_;
};

std::string fixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return s;
}

// --- the worker processes ---------------------------------------------------

// A worker reads run indices, one a line, and answers each with
// "INDEX<tab>CSV ROW<tab>ERROR".
[[noreturn]] void workerMain(const Options& o, const std::vector<StudyRun>& runs, const std::string& scratch, int in,
                             int out) {
  FILE* from = ::fdopen(in, "r");
  FILE* to = ::fdopen(out, "w");
  char line[64];
  while (from && to && std::fgets(line, sizeof line, from)) {
    const int i = std::atoi(line);
    if (i < 0 || i >= static_cast<int>(runs.size())) break;
    const StudyRun& r = runs[static_cast<std::size_t>(i)];
    StudyRow row;
    try {
      row = playStudyRun(o, r, (fs::path(o.outDir) / replayName(r)).string(), scratch);
    } catch (const std::exception& e) {
      row.end = "error";
      row.cause = "-";
      row.error = e.what();
    }
    std::fprintf(to, "%d\t%s\t%s\n", i, csvRow(r, row).c_str(), oneLine(row.error).c_str());
    std::fflush(to);
  }
  std::fflush(stderr);
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int to = -1, from = -1;
  std::string buffer;
  int task = -1;
};

class Progress {
 public:
  explicit Progress(int total) : total_(total), tty_(::isatty(2) != 0), t0_(std::chrono::steady_clock::now()) {}
  void update(int done) {
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
    if (tty_) {
      if (done < total_ && t - lastDraw_ < 0.1) return;
      lastDraw_ = t;
      constexpr int kWidth = 40;
      const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
      std::fprintf(stderr, "\r[%s%s] %d/%d runs  %.1f s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                   std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total_, t);
      if (done == total_) std::fputc('\n', stderr);
    } else {
      // A log, not a terminal: a line at every tenth.
      const int tenth = total_ > 0 ? done * 10 / total_ : 10;
      if (tenth == lastTenth_) return;
      lastTenth_ = tenth;
      std::fprintf(stderr, "study: %d/%d runs  %.1f s\n", done, total_, t);
    }
    std::fflush(stderr);
  }

 private:
  int total_;
  bool tty_;
  std::chrono::steady_clock::time_point t0_;
  double lastDraw_ = -1;
  int lastTenth_ = -1;
};

int cores() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

// Plays every run over `jobs` worker processes; fills `lines` (the CSV row
// of each run, by index) and `errors`.
void playAll(const Options& o, const std::vector<StudyRun>& runs, int jobs, const std::string& scratch,
             std::vector<std::string>& lines, std::vector<std::string>& errors) {
  const int total = static_cast<int>(runs.size());
  lines.assign(runs.size(), {});
  std::vector<Worker> workers(static_cast<std::size_t>(std::min(jobs, total)));
  // A worker that dies shows as the end of its pipe, not as a signal here.
  ::signal(SIGPIPE, SIG_IGN);
  std::fflush(stdout);
  std::fflush(stderr);
  for (std::size_t k = 0; k < workers.size(); ++k) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start a worker process");
    if (pid == 0) {
      // The parent is one thread, so the child may go on in this image; it
      // keeps only its own two pipe ends.
      for (std::size_t j = 0; j < k; ++j) {
        ::close(workers[j].to);
        ::close(workers[j].from);
      }
      ::close(down[1]);
      ::close(up[0]);
      workerMain(o, runs, scratch, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    workers[k].pid = pid;
    workers[k].to = down[1];
    workers[k].from = up[0];
  }

  int next = 0, done = 0;
  Progress progress(total);
  progress.update(0);
  auto give = [&](Worker& w) {
    if (next < total) {
      w.task = next++;
      const std::string msg = std::to_string(w.task) + "\n";
      if (::write(w.to, msg.data(), msg.size()) == static_cast<ssize_t>(msg.size())) return;
    }
    w.task = -1;
    ::close(w.to);
    w.to = -1;
  };
  for (Worker& w : workers) give(w);

  auto fail = [&](int index, const std::string& why) {
    StudyRow row;
    row.end = "error";
    row.cause = "-";
    lines[static_cast<std::size_t>(index)] = csvRow(runs[static_cast<std::size_t>(index)], row);
    errors.push_back("seed " + std::to_string(runs[static_cast<std::size_t>(index)].seed) + ": " + why);
    ++done;
  };

  while (done < total) {
    std::vector<pollfd> fds;
    std::vector<Worker*> polled;
    for (Worker& w : workers)
      if (w.from >= 0) {
        fds.push_back({w.from, POLLIN, 0});
        polled.push_back(&w);
      }
    if (fds.empty()) {
      // Every worker is gone: what is left was never played.
      while (next < total) fail(next++, "no worker left to play it");
      break;
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    for (std::size_t f = 0; f < fds.size(); ++f) {
      if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *polled[f];
      char buf[8192];
      const ssize_t n = ::read(w.from, buf, sizeof buf);
      if (n <= 0) {
        ::close(w.from);
        w.from = -1;
        if (w.to >= 0) ::close(w.to);
        w.to = -1;
        if (w.task >= 0) fail(w.task, "its worker process ended");
        w.task = -1;
        continue;
      }
      w.buffer.append(buf, static_cast<std::size_t>(n));
      for (std::size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
        const std::string line = w.buffer.substr(0, nl);
        w.buffer.erase(0, nl + 1);
        const auto t1 = line.find('\t'), t2 = line.rfind('\t');
        const int index = std::atoi(line.c_str());
        if (t1 == std::string::npos || t2 == t1 || index != w.task) continue;
        lines[static_cast<std::size_t>(index)] = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string error = line.substr(t2 + 1);
        if (!error.empty())
          errors.push_back("seed " + std::to_string(runs[static_cast<std::size_t>(index)].seed) + ": " + error);
        ++done;
        give(w);
      }
    }
    progress.update(done);
  }
  progress.update(done);
  for (Worker& w : workers) {
    if (w.to >= 0) ::close(w.to);
    if (w.from >= 0) ::close(w.from);
    int st = 0;
    ::waitpid(w.pid, &st, 0);
  }
}

// Where the runs keep their throwaway profiles: memory when the machine
// offers it (/dev/shm), since every profile write is synced to disk and the
// syncs of a thousand profiles would cost more than the play. Empty: each
// run makes a temporary folder of its own.
std::string makeScratch() {
  std::error_code ec;
  for (const fs::path& base : {fs::path("/dev/shm"), fs::temp_directory_path(ec)}) {
    if (base.empty() || !fs::is_directory(base, ec)) continue;
    std::string tmpl = (base / "mavrok-study-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) return tmpl;
  }
  return {};
}

// The report script beside the sources (tools/study/report.py).
std::string reportScript() {
  return (fs::path(sourceAssetsDir()).parent_path() / "tools" / "study" / "report.py").string();
}

// Runs the report; its chatter goes to standard error, which keeps standard
// output for the one JSON line.
bool makeReport(const std::string& dir, std::string& error) {
  const std::string script = reportScript();
  if (!fs::exists(script)) {
    error = "report: no " + script;
    return false;
  }
  posix_spawn_file_actions_t acts;
  posix_spawn_file_actions_init(&acts);
  posix_spawn_file_actions_adddup2(&acts, 2, 1);
  // Debian's interpreter, the one python3-matplotlib is installed for (a
  // python3 earlier on PATH may be another).
  std::string py = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::vector<std::string> args = {py, script, dir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, py.c_str(), &acts, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acts);
  if (rc != 0) {
    error = "report: cannot start python3";
    return false;
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    error = "report: " + script + " failed (see standard error)";
    return false;
  }
  return true;
}

}  // namespace

std::vector<StudyRun> studyRuns(const Options& o) {
  std::vector<StudyRun> runs;
  for (int weapon : o.weapons)
    for (int stage : o.hpStages)
      for (Skill skill : o.skills)
        for (int i = 0; i < o.studyRuns; ++i) {
          StudyRun r;
          r.index = static_cast<int>(runs.size());
          r.seed = o.seed + static_cast<std::uint64_t>(i);
          r.weapon = weapon;
          r.hpStage = stage;
          r.skill = skill;
          runs.push_back(r);
        }
  return runs;
}

std::string replayName(const StudyRun& r) {
  return "replays/" + weaponKind(r.weapon) + "-hp" + std::to_string(r.hpStage) + "-" + skillName(r.skill) + "-" +
         std::to_string(r.seed) + ".replay";
}

StudyRow playStudyRun(const Options& base, const StudyRun& r, const std::string& replayPath,
                      const std::string& scratch) {
  Options o = base;
  o.seed = r.seed;
  // A fresh profile, in a folder of its own that goes with the run.
  o.dataDir = scratch.empty() ? "" : (fs::path(scratch) / ("run-" + std::to_string(r.index))).string();
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      if (!dir.empty()) fs::remove_all(dir, ec);
    }
  } cleanup{o.dataDir};
  Session s(o);
  ReplayWriter rec(replayPath, o,
                   "study weapon " + weaponKind(r.weapon) + " hp_stage " + std::to_string(r.hpStage) + " skill " +
                       skillName(r.skill));
  s.beforeFrame = [&rec](const TouchInput& in) { rec.frame(in); };
  s.afterFrame = [&s, &rec] {
    if (s.frame() % kChecksumFrames == 0) rec.check(s.frame() / kChecksumFrames, checksum(s.world()));
  };
  ScriptRunner runner(s, &rec, {}, false);
  prepareRun(runner, s.world(), r);

  const World& w = s.world();
  RunWatch watch(w);
  Player player(r.skill, r.seed);
  const auto limit = static_cast<std::int64_t>(kStudyRunLimitSeconds * kFrameRate);
  while (!watch.finished()) {
    if (s.frame() >= limit) {
      watch.stop(w, "time limit", "");
      break;
    }
    player.act(w, s);
    watch.before(w);
    try {
      s.step();
    } catch (const std::exception& e) {
      watch.stop(w, "error", "frame " + std::to_string(s.frame()) + " threw: " + e.what());
      break;
    }
    watch.after(w);
  }
  rec.finish(s.frame());
  return watch.row();
}

std::string csvHeader() {
  return "run,seed,weapon,weapon_name,hp_stage,skill,distance,stage,seconds,stars,xp,kills,headshots,mines,pickups,"
         "cause,end,replay";
}

std::string csvRow(const StudyRun& r, const StudyRow& row) {
  std::string s;
  auto col = [&s](const std::string& v) {
    if (!s.empty()) s += ',';
    s += v;
  };
  col(std::to_string(r.index + 1));
  col(std::to_string(r.seed));
  col(weaponKind(r.weapon));
  col(weaponRow(r.weapon).name);
  col(std::to_string(r.hpStage));
  col(skillName(r.skill));
  col(fixed2(row.distance));
  col(std::to_string(row.stage));
  col(fixed2(row.seconds));
  col(formatNumber(row.stars));
  col(formatNumber(row.xp));
  col(std::to_string(row.kills));
  col(std::to_string(row.headshots));
  col(std::to_string(row.mines));
  col(std::to_string(row.pickups));
  col(row.cause.empty() ? "-" : row.cause);
  col(row.end);
  col(replayName(r));
  return s;
}

int runStudy(const Options& o) {
  std::error_code ec;
  const fs::path dir(o.outDir);
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "mavrok-sim: --out %s is not a folder\n", o.outDir.c_str());
    return 2;
  }
  fs::create_directories(dir / "replays", ec);
  if (ec) {
    std::fprintf(stderr, "mavrok-sim: cannot create %s: %s\n", (dir / "replays").c_str(), ec.message().c_str());
    return 2;
  }
  // Replays of an earlier study in the same folder would mislead.
  for (const auto& f : fs::directory_iterator(dir / "replays", ec))
    if (f.path().extension() == ".replay") fs::remove(f.path(), ec);

  const std::vector<StudyRun> runs = studyRuns(o);
  const int jobs = o.jobs > 0 ? o.jobs : cores();
  std::vector<std::string> lines, errors;
  const std::string scratch = makeScratch();
  const auto t0 = std::chrono::steady_clock::now();
  playAll(o, runs, jobs, scratch, lines, errors);
  if (!scratch.empty()) fs::remove_all(scratch, ec);
  const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  const fs::path csv = dir / "runs.csv";
  {
    std::ofstream out(csv, std::ios::trunc);
    out << csvHeader() << "\n";
    for (const auto& l : lines) out << l << "\n";
    if (!out) {
      std::fprintf(stderr, "mavrok-sim: cannot write %s\n", csv.c_str());
      return 2;
    }
  }

  Json report = nullptr;
  double reportSeconds = 0;
  if (o.report) {
    const auto t1 = std::chrono::steady_clock::now();
    std::string error;
    if (makeReport(dir.string(), error)) report = (dir / "report.html").string();
    else errors.push_back(error);
    reportSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  }
  std::string line = jsonLine(Json{{"study", dir.string()},
                                   {"runs", runs.size()},
                                   {"jobs", std::min<std::size_t>(static_cast<std::size_t>(jobs), runs.size())},
                                   {"csv", csv.string()},
                                   {"report", report},
                                   {"run_seconds", std::round(runSeconds * 100) / 100},
                                   {"report_seconds", std::round(reportSeconds * 100) / 100},
                                   {"errors", errors}});
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return errors.empty() ? 0 : 1;
}

}  // namespace mv::sim
