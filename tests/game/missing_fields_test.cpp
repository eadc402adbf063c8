// A field the game reads by name and the other kind lacks is a fault that
// must show in the first test that reaches it, not a value of 0 that makes
// every target ignore a projectile or a pickup give nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/kind.hpp"
#include "game/register.hpp"
#include "player/form.hpp"
#include "support/part_world.hpp"

namespace mv::test {
namespace {

// Stands in for a kind of the game under its name, with none of its fields.
class Bare : public Kind {};

struct MissingCase {
  const char* what;
  const char* bareKind;                  // the kind made without its fields
  const char* field;                     // the field read that must throw
  std::function<void(PartWorld&)> meet;  // brings the bare kind to where it is read (or steps there)
};

const MissingCase kMissing[] = {
    {"a bullet meeting a mailbox", "bullet", "mine",
     [](PartWorld& w) {
       w.make("mailbox", 400, 322);
       w.make("bullet", 400, 300);
     }},
    {"a baseball meeting a mine", "baseball", "candmg",
     [](PartWorld& w) {
       w.make("mine", 400, 300);
       w.make("baseball", 400, 300);
     }},
    // The pickup's own contact hands itself to the player.
    {"the player taking an M60 pickup", "M60_pickup", "make",
     [](PartWorld& w) {
       auto* player = w.world().create<PlayerMain>("player_main", 300, 400);
       player->touchM60Pickup(*w.make("M60_pickup", 300, 400));
     }},
    {"a broken bottle's message", "bottle_msg", "bottle",
     [](PartWorld& w) {
       w.make("bottle_msg", 480, 320);
       w.make("bottle", 400, 300);
       w.make("bullet", 400, 300);
     }},
};

TEST(MissingFields, AReadOfAFieldTheOtherKindLacksThrowsNamingBoth) {
  for (const MissingCase& c : kMissing) {
    SCOPED_TRACE(c.what);
    const std::string bare = c.bareKind;
    PartWorld w({[bare](KindRegistry& k, ScreenRegistry&) { k.add<Bare>(bare); }, registerStreet, registerPlayer,
                 registerPowerups, registerRun, registerProgress});
    w.gs().lvl_start = 0;
    try {
      c.meet(w);
      w.step(3);
      ADD_FAILURE() << "nothing threw";
    } catch (const std::logic_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.bareKind), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace mv::test
