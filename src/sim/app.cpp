/*
 * Runs the simulator from parsed options in one of four modes: a study, a replay, an autoplay or a
 * script. Apart from the study, which is handed on whole, each mode builds a Session and may hang
 * a recorder or an offscreen view on its frame hooks before driving it. Results go to standard
 * output one line at a time, while driver messages go to standard error, so a program reading the
 * answers never has to separate the two.
 */
#include "sim/app.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "sim/autoplay.hpp"
#include "sim/render.hpp"
#include "sim/replay.hpp"
#include "sim/script.hpp"
#include "sim/session.hpp"
#include "sim/study.hpp"

namespace mv::sim {

namespace {

// Flushing after each line lets a program on the other end of a pipe read the reply before it
// sends its next command.
void answer(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Records every frame's touch state and a checksum once a second.
void attachRecorder(Session& s, ReplayWriter& rec) {
  // Both hooks capture by reference, so the writer must outlive the last frame stepped. They are
  // assigned outright, replacing earlier hooks, so this must run before attachView, which wraps
  // what it finds.
  s.beforeFrame = [&rec](const TouchInput& in) { rec.frame(in); };
  s.afterFrame = [&s, &rec] {
    // Checks are numbered by whole intervals: if kChecksumFrames is 60, frame 120 writes check 2.
    if (s.frame() % kChecksumFrames == 0) rec.check(s.frame() / kChecksumFrames, checksum(s.world()));
  };
}

// With --render: draws every frame offscreen and gives `shot` its picture.
ShotFn attachView(const Options& o, Session& s, std::unique_ptr<OffscreenView>& view) {
  if (!o.render) return {};
  std::string viewError;
  view = makeOffscreenView(s, viewError);
  if (!view) {
    std::fprintf(stderr, "mavrok-sim: %s\n", viewError.c_str());
    // A view that cannot be made does not stop the run; the caller just gets an empty ShotFn.
    return {};
  }
  // The earlier hook is kept and called first, so a recorder still takes its checksum, and does so
  // before the frame is drawn.
  auto after = s.afterFrame;
  s.afterFrame = [after, v = view.get()] {
    if (after) after();
    v->draw();
  };
  // Draws once now so that a shot taken before the first step has a picture.
  view->draw();
  return [v = view.get()](const std::string& file, std::string& err) { return v->save(file, err); };
}

// Carries out the script's lines (standard input for "" or "-") until the
// game ends the process; false when the file cannot be read.
bool readScript(const std::string& script, ScriptRunner& runner, Session& s) {
  // Declared outside the branch because `in` may point to it for the whole loop.
  std::ifstream file;
  std::istream* in = &std::cin;
  if (!script.empty() && script != "-") {
    file.open(script);
    if (!file) {
      std::fprintf(stderr, "mavrok-sim: cannot read script %s\n", script.c_str());
      return false;
    }
    in = &file;
  }
  std::string line;
  int lineNo = 0;
  // The quit flag is tested before reading, so no further line is waited for once the game has
  // ended.
  while (!s.plat().system.quitRequested && std::getline(*in, line)) {
    ++lineNo;
    if (auto out = runner.run(line, lineNo)) answer(*out);
  }
  return true;
}

int runScript(const Options& o) {
  Session s(o);
  std::unique_ptr<ReplayWriter> rec;
  if (!o.recordFile.empty()) {
    rec = std::make_unique<ReplayWriter>(o.recordFile, o);
    attachRecorder(s, *rec);
  }
  std::unique_ptr<OffscreenView> view;
  ShotFn shot = attachView(o, s, view);
  ScriptRunner runner(s, rec.get(), shot, o.render);
  if (!readScript(o.script, runner, s)) return 2;
  if (rec) rec->finish(s.frame());
  return runner.anyFailure() ? 1 : 0;
}

int runAutoplay(const Options& o) {
  Session s(o);
  std::unique_ptr<ReplayWriter> rec;
  if (!o.recordFile.empty()) {
    rec = std::make_unique<ReplayWriter>(o.recordFile, o);
    attachRecorder(s, *rec);
  }
  Watchdog dog;
  const auto t0 = std::chrono::steady_clock::now();
  // Only the first listed skill plays. Errors noted by the watchdog are reported in the JSON line
  // and do not change the exit status.
  const AutoplayReport r = autoplay(s, o.autoplaySeconds, dog, o.skills.front(), o.seed);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (rec) rec->finish(s.frame());
  answer(jsonLine(autoplayJson(r, s.world(), wall)));
  return 0;
}

// Plays a replay; with a script, its commands then run on the game as the
// replay left it (after an "ok" only).
int runReplay(Options o, bool withScript) {
  std::string error;
  auto header = readReplayHeader(o.replayFile, error);
  if (!header) {
    answer(jsonLine(Json{{"error", error}}));
    return 1;
  }
  // The recorded seed, os and day override the command line, and must be set before the Session is
  // built from these options.
  o.seed = header->seed;
  o.os = header->os;
  o.day = header->day;
  Session s(o);
  std::unique_ptr<OffscreenView> view;
  ShotFn shot = attachView(o, s, view);
  // Recorded commands run quietly, as they did when recorded.
  ScriptRunner runner(s, nullptr, {}, false);
  int commandNo = 0;
  // Replies to recorded commands are dropped; a divergence shows up through the checksums instead.
  ReplayResult r = playReplay(
      o.replayFile, [&s](const TouchInput& in) { s.stepWith(in); },
      [&](const std::string& cmd) { runner.run(cmd, ++commandNo); }, [&s] { return checksum(s.world()); });
  if (!r.error.empty()) {
    answer(jsonLine(Json{{"error", r.error}}));
    return 1;
  }
  if (!r.ok) {
    answer(jsonLine(Json{{"replay", "mismatch"}, {"second", r.second}}));
    return 1;
  }
  answer(jsonLine(Json{{"replay", "ok"}, {"frames", r.frames}}));
  if (!withScript) return 0;
  // A fresh runner restarts the failure flag, so only the script's own commands decide the exit
  // status, and this one can take shots.
  ScriptRunner after(s, nullptr, shot, o.render);
  if (!readScript(o.script, after, s)) return 2;
  return after.anyFailure() ? 1 : 0;
}

}  // namespace

int runDriver(const std::vector<std::string>& args) {
  std::string error;
  auto o = parseOptions(args, error);
  if (!o) {
    std::fprintf(stderr, "mavrok-sim: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  try {
    // The order sets precedence: a study wins over a replay, and a replay over an autoplay. A
    // script given with a replay runs after it. Zero autoplay seconds still counts as a request,
    // so only a negative value falls through to the script.
    if (o->studyRuns > 0) return runStudy(*o);
    if (!o->replayFile.empty()) return runReplay(*o, !o->script.empty());
    if (o->autoplaySeconds >= 0) return runAutoplay(*o);
    return runScript(*o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mavrok-sim: %s\n", e.what());
    return 2;
  }
}

}  // namespace mv::sim
