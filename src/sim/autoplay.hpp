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
#include "sim/skill.hpp"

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
// `seed` feeds the aim error of the Miss skill (a generator of its own, so
// the game's random numbers are untouched); the other skills use no chance.
class Player {
 public:
  explicit Player(Skill skill = Skill::Head, std::uint64_t seed = 1);
  void act(const World& w, Session& s);

 private:
  // What the player knows each kind as, resolved from the names once: the
  // rank of the kind in each list of names (-1: not in it).
  struct Roles {
    std::vector<int> onward, threat, goal, player, screen;
    std::vector<char> never;
    std::vector<char> any;  // in some list but `never`
  };
  // The entities on screen sorted by what they are to the player, each
  // list in the order the names are listed, then in creation order.
  struct Sight {
    std::vector<Entity*> all;
    std::vector<std::vector<const Entity*>> onward, screen, threats, goals, players;
  };
  void learn(const World& w);
  void markRoles();
  void look(const World& w);
  bool pressButton(const World& w, Session& s);
  bool fight(const World& w, Session& s);
  void tapAt(Session& s, double x, double y);
  void missAim(double& x, double& y, bool newPress);
  double chance();  // uniform in [0, 1)

  Skill skill_;
  std::uint64_t aimState_;
  double missX_ = 0, missY_ = 0;
  const KindRegistry* known_ = nullptr;
  Roles roles_;
  Sight sight_;
  std::size_t screenButtons_ = 0;  // names of this screen's own buttons
  bool looked_ = false;

  std::int64_t frame_ = 0;
  std::int64_t calmUntil_ = 0;  // no menu tap before this frame (screens settle)
  std::int64_t idleSince_ = 0;  // last frame something useful was pressed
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
AutoplayReport autoplay(Session& s, double seconds, Watchdog& dog, Skill skill = Skill::Head, std::uint64_t seed = 1);

// The one line autoplay prints.
Json autoplayJson(const AutoplayReport& r, const World& w, double wallSeconds);

}  // namespace mv::sim
