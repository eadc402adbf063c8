// Who takes a shot: of the things that take bullets and baseballs, the one
// the projectile's path met first, whatever order they were made in (the
// order their contacts run in).
#include <gtest/gtest.h>

#include <string>

#include "zombies/street_world.hpp"

namespace mv::test {
namespace {

constexpr double kLine = 300;  // the height every shot flies at

// A thing that takes shots, made with the middle of its outline on the
// shot's line at x; returns the thing itself.
struct Taker {
  const char* name;
  Handle (*make)(StreetWorld&, double x);
};

Handle placed(StreetWorld& s, const char* kind, double x, double dy) { return s.make(kind, x, kLine + dy)->handle(); }

const Taker kTakers[] = {
    {"mailbox", [](StreetWorld& s, double x) { return placed(s, "mailbox", x, 22); }},
    {"bin", [](StreetWorld& s, double x) { return placed(s, "bin", x, 9); }},
    {"mine", [](StreetWorld& s, double x) { return placed(s, "mine", x, 0); }},
    {"cans", [](StreetWorld& s, double x) { return placed(s, "cans", x, 0); }},
    {"shield",
     [](StreetWorld& s, double x) {
       // Up while its bearer lives: the shield itself stands in for one.
       Entity* sh = s.make("shield", x, kLine - 21);
       setFieldNumber(sh, "zombie_id", static_cast<double>(sh->id()));
       return sh->handle();
     }},
    // Its body hangs 45 below, clear of the line.
    {"zombie head", [](StreetWorld& s, double x) { return placed(s, "zombie_head", x, 0); }},
    // Its head 63 above, clear of the line.
    {"zombie body",
     [](StreetWorld& s, double x) { return fieldHandle(s.make("zombie_head", x, kLine - 63), "body_id"); }},
};

// Struck this frame: the hit flash of the things with life, a can knocked
// away.
bool struck(StreetWorld& s, Handle h) { return fieldNumber(s.at(h), "hit") == 1; }

// Fired from the left, fast enough to cross both things in one frame.
Handle fire(StreetWorld& s, const char* weapon) {
  Entity* p = s.shot(weapon, 300, kLine);
  p->direction = 0;
  p->speed = 260;
  return p->handle();
}

TEST(ShotRule, TheThingMetFirstTakesItWhicheverWasMadeFirst) {
  for (const char* weapon : {"642", "baseball"})
    for (const Taker& nearer : kTakers)
      for (const Taker& farther : kTakers)
        for (bool nearerFirst : {true, false}) {
          SCOPED_TRACE(std::string(weapon) + ": " + nearer.name + " in front of " + farther.name +
                       (nearerFirst ? ", made first" : ", made last"));
          StreetWorld s;
          Handle a, b;
          if (nearerFirst) {
            a = nearer.make(s, 400);
            b = farther.make(s, 520);
          } else {
            b = farther.make(s, 520);
            a = nearer.make(s, 400);
          }
          fire(s, weapon);
          s.step();
          EXPECT_TRUE(struck(s, a));
          EXPECT_FALSE(struck(s, b));
        }
}

// A thing that lets the projectile by passes it on to the next in its path.
TEST(ShotRule, OneThatLetsItByLeavesItToTheNext) {
  for (bool dyingFirst : {true, false}) {
    SCOPED_TRACE(dyingFirst ? "dying mailbox made first" : "dying mailbox made last");
    StreetWorld s;
    Handle box, head;
    if (dyingFirst) {
      box = placed(s, "mailbox", 400, 22);
      head = placed(s, "zombie_head", 520, 0);
    } else {
      head = placed(s, "zombie_head", 520, 0);
      box = placed(s, "mailbox", 400, 22);
    }
    setFieldNumber(s.at(box), "die", 1);  // a dying mailbox lets baseballs by
    const Handle ball = fire(s, "baseball");
    s.step();
    EXPECT_FALSE(struck(s, box));
    EXPECT_TRUE(struck(s, head));
    EXPECT_TRUE(s.gone(ball)) << "used up by the head";
  }
}

}  // namespace
}  // namespace mv::test
