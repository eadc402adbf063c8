#pragma once
// Autoplay: a player that looks at the screen (the entities on it, their
// kinds, positions and outlines) and answers with touches, and a watchdog
// that notices when play goes wrong.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "sim/json_line.hpp"
#include "sim/session.hpp"

namespace mv::sim {

// Notices a game that has gone wrong without knowing its rules: a live
// entity count whose floor rises window after window (something is never
// removed), and a screen that is never left.
class Watchdog {
 public:
  Watchdog(int windowFrames = 60 * 60, int risingWindows = 5, int stuckFrames = 5 * 60 * 60);
  // After every frame.
  void frame(std::int64_t frame, int live, const std::string& screen);
  void threw(std::int64_t frame, const std::string& what);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  int windowFrames_, risingWindows_, stuckFrames_;
  std::vector<int> floors_;  // the lowest live count of each finished window
  int windowMin_ = -1;
  int windowFill_ = 0;
  bool reportedGrowth_ = false;
  std::string screen_;
  std::int64_t screenSince_ = 0;
  bool reportedStuck_ = false;
  std::vector<std::string> errors_;
};

// Decides each frame's touch from what is on the screen. It only reads the
// world; everything it does goes through Session::touch and release.
class Player {
 public:
  void act(const World& w, Session& s);

 private:
  bool pressButton(const World& w, Session& s);
  bool fight(const World& w, Session& s);
  void tapAt(Session& s, double x, double y);

  std::int64_t frame_ = 0;
  std::int64_t calmUntil_ = 0;     // no menu tap before this frame (screens settle)
  std::int64_t idleSince_ = 0;     // last frame something useful was pressed
  std::string screen_;
  bool releaseNext_ = false;
  int fireCycle_ = 0;
  int genericTurn_ = 0;
  int mode_ = 0;  // 0 idle, 1 steering, 2 firing
};

struct AutoplayReport {
  std::int64_t frames = 0;
  int runs = 0;
  int maxEntities = 0;
  std::map<std::string, int> screens;  // how many times each screen was entered
  std::vector<std::string> errors;
};

// Plays `seconds` of game time from the session's current state.
AutoplayReport autoplay(Session& s, double seconds, Watchdog& dog);

// The one line autoplay prints.
Json autoplayJson(const AutoplayReport& r, const World& w, double wallSeconds);

}  // namespace mv::sim
