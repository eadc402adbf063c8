#pragma once
// Tapping menu entities in headless tests. Until a kind has its own picture
// it has no outline and cannot be touched, so tests lend it one.
#include "support/harness.hpp"

namespace mv::test {

inline Entity* touchable(Entity* e) {
  if (e && !e->sprite) e->setSprite("zombie_head_4");
  return e;
}

// Taps the first live entity of `kind` where it is on the display.
inline bool tapKind(GameHarness& h, const char* kind) {
  Entity* e = touchable(h.world().first(kind));
  if (!e) return false;
  h.tap(e->x - h.world().camera().x, e->y - h.world().camera().y);
  return true;
}

inline int countSound(const std::vector<SoundEvent>& s, const std::string& name) {
  int n = 0;
  for (const auto& e : s) n += e.name == name;
  return n;
}

inline int countCalls(const ServiceLog& log, const std::string& op) {
  int n = 0;
  for (const auto& c : log) n += c.op == op;
  return n;
}

}  // namespace mv::test
