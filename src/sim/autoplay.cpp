#include "sim/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "sim/fields_json.hpp"
#include "street/drops.hpp"
#include "zombies/variants.hpp"

namespace mv::sim {

namespace {

// Buttons a player presses on sight, first match first: those that move
// play on (continue buttons, dismissing a prompt, the results' tap prompt,
// a bonus card), then the way forward from each menu screen.
const std::vector<std::string> kOnward = {"continue", "continue_2", "continue_3",  "continue_pause", "btn_later",
                                          "no_close", "tap",        "choose_pack", "choose_armor"};
const std::map<std::string, std::vector<std::string>, std::less<>> kScreenButtons = {
    {"Main_Room", {"play"}},
    {"Weapons", {"back"}},
    {"Mavrok", {"back"}},
    {"Options", {"back"}},
    {"Credits", {"back", "back_options"}},
};
// Never pressed when looking for any button at all: they quit, pause, end
// the run, leave the game or only open other menus.
const std::vector<std::string> kNever = {"close",       "yes_close",    "yes_rate", "btn_end",     "pause_HUD",
                                         "options",     "store",        "weapons",  "btn_credits", "btn_mavrok",
                                         "leaderboard", "achievements", "sign_in"};
// What a player shoots at and what it walks onto: the zombies, then what
// the street sends that hurts. A player aiming at the body shoots at each
// variant's body instead of the heads of the family.
const std::vector<std::string> kStreetThreats = {"mine", "bottle", "mailbox", "bin"};
std::vector<std::string> threats(bool bodies) {
  std::vector<std::string> out;
  if (bodies) {
    for (const VariantRow& v : kVariants) out.emplace_back(v.body);
  } else {
    out.emplace_back("zombie");
  }
  out.insert(out.end(), kStreetThreats.begin(), kStreetThreats.end());
  return out;
}
const std::vector<std::string> kThreats = threats(false);
const std::vector<std::string> kBodyThreats = threats(true);
// What it walks to: the move marker, every pickup a breakable drops, a
// survivor.
std::vector<std::string> goals() {
  std::vector<std::string> out = {"move_target"};
  for (const DropRow& d : kDrops) out.emplace_back(d.kind);
  out.emplace_back("survive");
  return out;
}
const std::vector<std::string> kGoals = goals();
const std::vector<std::string> kPlayers = {"player", "player_tutorial"};

// The Miss player's aim lands anywhere within this many pixels of where it
// means to shoot, drawn afresh at every press.
constexpr double kMissRadius = 110;

constexpr double kStripRight = 116;  // touches left of this steer
constexpr double kFieldTop = 100;    // touches below this (and right of the strip) fire

// For every kind, the rank in `names` of the first name that is the kind
// or (with `families`) one of its families; -1 when none is.
std::vector<int> ranks(const KindRegistry& kinds, const std::vector<std::string>& names, bool families = true) {
  std::vector<int> out(static_cast<std::size_t>(kinds.size()), -1);
  for (int r = static_cast<int>(names.size()) - 1; r >= 0; --r) {
    const KindInfo* k = kinds.find(names[static_cast<std::size_t>(r)]);
    if (!k) continue;
    for (int i = 0; i < kinds.size(); ++i)
      if (i == k->index || (families && kinds.at(i).isA(k->index))) out[static_cast<std::size_t>(i)] = r;
  }
  return out;
}

// Sorts entities into one list per rank, keeping their order.
void sortInto(std::vector<std::vector<const Entity*>>& lists, int rank, const Entity* e) {
  if (rank >= 0) lists[static_cast<std::size_t>(rank)].push_back(e);
}

void clearLists(std::vector<std::vector<const Entity*>>& lists, std::size_t n) {
  lists.resize(n);
  for (auto& l : lists) l.clear();
}

// Where a person would press an entity: the middle of its outline on the
// display, when it is shown, grown to full size and really under that point.
bool pressPoint(const World& w, const Entity& e, double& sx, double& sy) {
  if (!e.alive() || !e.visible || e.alpha < 0.05 || !e.sprite || e.sprite->outline.points.empty()) return false;
  if (std::fabs(e.xscale) < 0.9 || std::fabs(e.yscale) < 0.9) return false;
  const Box b = bounds(placeOutline(e.sprite->outline, e.x, e.y, e.xscale, e.yscale, e.angle));
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  if (!w.contains(e, cx, cy)) return false;
  sx = cx - w.camera().x;
  sy = cy - w.camera().y;
  return sx >= 0 && sx < kScreenW && sy >= 0 && sy < kScreenH;
}

}  // namespace

Watchdog::Watchdog(int windowFrames, int risingWindows, int stuckFrames)
    : windowFrames_(windowFrames), risingWindows_(risingWindows), stuckFrames_(stuckFrames) {}

void Watchdog::frame(std::int64_t frame, int live, const std::string& screen) {
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = frame;
    reportedStuck_ = false;
  } else if (!reportedStuck_ && frame - screenSince_ > stuckFrames_) {
    reportedStuck_ = true;
    errors_.push_back("screen " + screen + " never left for " + std::to_string(stuckFrames_ / 60) +
                      " s (entered at frame " + std::to_string(screenSince_) + ")");
  }
  // The floor of each window, not its peak: play legitimately crowds the
  // screen for a while, but a floor that keeps rising means entities that
  // are never removed.
  windowMin_ = windowMin_ < 0 ? live : std::min(windowMin_, live);
  if (++windowFill_ < windowFrames_) return;
  floors_.push_back(windowMin_);
  windowMin_ = -1;
  windowFill_ = 0;
  const int n = static_cast<int>(floors_.size());
  if (reportedGrowth_ || n <= risingWindows_) return;
  for (int i = n - risingWindows_; i < n; ++i)
    if (floors_[i] <= floors_[i - 1]) return;
  reportedGrowth_ = true;
  std::string seq;
  for (int i = n - risingWindows_ - 1; i < n; ++i) seq += (seq.empty() ? "" : ", ") + std::to_string(floors_[i]);
  errors_.push_back("live entity count kept growing (lowest per " + std::to_string(windowFrames_ / 60) + " s: " + seq +
                    ") up to frame " + std::to_string(frame));
}

void Watchdog::threw(std::int64_t frame, const std::string& what) {
  errors_.push_back("frame " + std::to_string(frame) + " threw: " + what);
}

const char* skillName(Skill s) {
  switch (s) {
    case Skill::Body: return "body";
    case Skill::Miss: return "miss";
    case Skill::Head: break;
  }
  return "head";
}

std::optional<Skill> skillFromName(std::string_view name) {
  for (Skill s : kSkills)
    if (name == skillName(s)) return s;
  return std::nullopt;
}

Player::Player(Skill skill, std::uint64_t seed) : skill_(skill), aimState_(seed ^ 0x6a09e667f3bcc909ULL) {}

double Player::chance() {
  // splitmix64: small, and the same on every machine.
  std::uint64_t z = (aimState_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void Player::missAim(double& x, double& y, bool newPress) {
  if (newPress) {
    // A point uniform in the disc, by rejection: plain arithmetic only.
    do {
      missX_ = (chance() * 2 - 1) * kMissRadius;
      missY_ = (chance() * 2 - 1) * kMissRadius;
    } while (missX_ * missX_ + missY_ * missY_ > kMissRadius * kMissRadius);
  }
  x += missX_;
  y += missY_;
}

void Player::learn(const World& w) {
  const KindRegistry& k = w.kinds();
  known_ = &k;
  roles_.onward = ranks(k, kOnward);
  roles_.threat = ranks(k, skill_ == Skill::Body ? kBodyThreats : kThreats);
  roles_.goal = ranks(k, kGoals);
  roles_.player = ranks(k, kPlayers);
  const std::vector<int> never = ranks(k, kNever, false);
  roles_.never.assign(never.size(), 0);
  for (std::size_t i = 0; i < never.size(); ++i) roles_.never[i] = never[i] >= 0;
  roles_.screen.assign(static_cast<std::size_t>(k.size()), -1);
  markRoles();
}

void Player::markRoles() {
  Roles& r = roles_;
  r.any.assign(r.onward.size(), 0);
  for (std::size_t i = 0; i < r.any.size(); ++i)
    r.any[i] = r.onward[i] >= 0 || r.screen[i] >= 0 || r.threat[i] >= 0 || r.goal[i] >= 0 || r.player[i] >= 0;
}

void Player::look(const World& w) {
  if (looked_) return;
  looked_ = true;
  Sight& v = sight_;
  v.all = w.everything();
  clearLists(v.onward, kOnward.size());
  clearLists(v.screen, screenButtons_);
  clearLists(v.threats, kBodyThreats.size());
  clearLists(v.goals, kGoals.size());
  clearLists(v.players, kPlayers.size());
  for (const Entity* e : v.all) {
    const auto i = static_cast<std::size_t>(e->kind().index);
    if (!roles_.any[i]) continue;
    sortInto(v.onward, roles_.onward[i], e);
    sortInto(v.screen, roles_.screen[i], e);
    sortInto(v.threats, roles_.threat[i], e);
    sortInto(v.goals, roles_.goal[i], e);
    sortInto(v.players, roles_.player[i], e);
  }
}

void Player::tapAt(Session& s, double x, double y) {
  s.touch(x, y);
  releaseNext_ = true;
  calmUntil_ = frame_ + 20;
  idleSince_ = frame_;
}

bool Player::pressButton(const World& w, Session& s) {
  if (frame_ < calmUntil_) return false;
  look(w);
  double sx, sy;
  auto tryLists = [&](const std::vector<std::vector<const Entity*>>& lists) {
    for (const auto& list : lists)
      for (const Entity* e : list)
        if (pressPoint(w, *e, sx, sy)) return true;
    return false;
  };
  bool found = tryLists(sight_.onward) || tryLists(sight_.screen);
  if (!found) {
    // Nothing known to press and nothing to fight: after a while press
    // whatever looks pressable, in turn, or else the middle of the screen.
    for (const auto& p : sight_.players)
      if (!p.empty()) return false;
    if (frame_ - idleSince_ < 180) return false;
    std::vector<std::pair<double, double>> points;
    for (const Entity* e : sight_.all)
      if (!roles_.never[static_cast<std::size_t>(e->kind().index)] && pressPoint(w, *e, sx, sy))
        points.emplace_back(sx, sy);
    if (points.empty()) {
      sx = kScreenW / 2;
      sy = kScreenH / 2;
    } else {
      const auto& p = points[static_cast<std::size_t>(genericTurn_++) % points.size()];
      sx = p.first;
      sy = p.second;
    }
    found = true;
  }
  if (s.held()) {
    s.release();  // let go of the gun first; press on the next frame
    return true;
  }
  tapAt(s, sx, sy);
  return true;
}

bool Player::fight(const World& w, Session& s) {
  look(w);
  const Entity* me = nullptr;
  for (const auto& p : sight_.players)
    if (!p.empty()) {
      me = p.front();
      break;
    }
  if (!me) return false;
  const double camX = w.camera().x, camY = w.camera().y;
  const double myY = me->y - camY;

  const Entity* threat = nullptr;
  double best = 0;
  for (const auto& list : sight_.threats)
    for (const Entity* e : list) {
      const double x = e->x - camX, y = e->y - camY;
      if (x < kStripRight + 10 || x > kScreenW || y < kFieldTop + 10 || y > kScreenH) continue;
      const double d = std::hypot(x - (me->x - camX), y - myY);
      if (!threat || d < best) {
        threat = e;
        best = d;
      }
    }
  const Entity* goal = nullptr;
  for (const auto& list : sight_.goals)
    for (const Entity* e : list) {
      const double x = e->x - camX;
      if (x < -50 || x > kScreenW) continue;
      if (!goal || e->x < goal->x) goal = e;
    }

  // Walk toward a pickup or marker unless a threat is close; otherwise shoot.
  const bool threatClose = threat && threat->x - me->x < 260;
  int mode = 0;
  double tx = 0, ty = 0;
  if (goal && std::fabs(goal->y - camY - myY) > 10 && !threatClose) {
    mode = 1;
    tx = 58;
    ty = std::clamp(goal->y - camY, 0.0, kScreenH - 1);
  } else if (threat) {
    mode = 2;
    double sx, sy;
    if (pressPoint(w, *threat, sx, sy)) {
      tx = sx;
      ty = sy;
    } else {
      tx = threat->x - camX;
      ty = threat->y - camY;
    }
    if (skill_ == Skill::Miss) missAim(tx, ty, !s.held() || mode_ != 2);
    tx = std::clamp(tx, kStripRight + 4, kScreenW - 1);
    ty = std::clamp(ty, kFieldTop + 4, kScreenH - 1);
  }
  if (mode != mode_ && s.held()) {
    s.release();  // a new kind of touch starts with a fresh press
    mode_ = mode;
    return true;
  }
  mode_ = mode;
  if (mode == 0) {
    s.release();
  } else if (mode == 2 && ++fireCycle_ % 8 == 0) {
    s.release();  // lift the finger now and then, so single-shot guns fire again
  } else {
    s.touch(tx, ty);
  }
  return true;
}

void Player::act(const World& w, Session& s) {
  if (known_ != &w.kinds()) learn(w);
  looked_ = false;
  frame_ = w.frame();
  if (w.screen() != screen_) {
    screen_ = w.screen();
    calmUntil_ = frame_ + 30;
    idleSince_ = frame_;
    auto it = kScreenButtons.find(screen_);
    const std::vector<std::string> none;
    const auto& buttons = it != kScreenButtons.end() ? it->second : none;
    roles_.screen = ranks(*known_, buttons);
    screenButtons_ = buttons.size();
    markRoles();
  }
  if (releaseNext_) {
    s.release();
    releaseNext_ = false;
    return;
  }
  if (pressButton(w, s)) return;
  if (fight(w, s)) return;
  s.release();
}

AutoplayReport autoplay(Session& s, double seconds, Watchdog& dog, Skill skill, std::uint64_t seed) {
  AutoplayReport r;
  const World& w = s.world();
  const auto total = static_cast<std::int64_t>(std::llround(seconds * kFrameRate));
  std::string screen = w.screen();
  auto entered = [&](const std::string& name) {
    ++r.screens[name];
    if (name == "Level_1") ++r.runs;
  };
  entered(screen);
  r.maxEntities = w.liveCount();
  Player player(skill, seed);
  for (std::int64_t i = 0; i < total && !s.plat().system.quitRequested; ++i) {
    player.act(w, s);
    ++r.frames;
    try {
      s.step();
    } catch (const std::exception& e) {
      dog.threw(s.frame(), e.what());
      break;
    }
    if (w.screen() != screen) {
      screen = w.screen();
      entered(screen);
    }
    const int live = w.liveCount();
    r.maxEntities = std::max(r.maxEntities, live);
    dog.frame(s.frame(), live, screen);
  }
  r.errors = dog.errors();
  return r;
}

Json autoplayJson(const AutoplayReport& r, const World& w, double wallSeconds) {
  Json screens = Json::object();
  for (const auto& [name, n] : r.screens) screens[name] = n;
  return Json{{"frames", r.frames},
              {"seconds_simulated", static_cast<double>(r.frames) / kFrameRate},
              {"wall_seconds", std::round(wallSeconds * 1000) / 1000},
              {"runs", r.runs},
              {"best_dist", stateFieldJson(w, "best_dist")},
              {"stars", stateFieldJson(w, "stars")},
              {"killed", stateFieldJson(w, "killed")},
              {"headshots", stateFieldJson(w, "headshots")},
              {"screens", screens},
              {"max_entities", r.maxEntities},
              {"errors", r.errors}};
}

}  // namespace mv::sim
