// Every kind the game builds, alone on a blank screen: made, each of its
// fields read and written back by name, stepped, then carried over a screen
// change (or not, as its persistence says). `make test` runs it under the
// address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assembly/game.hpp"
#include "progress/kinds.hpp"
#include "support/harness.hpp"
#include "support/part_world.hpp"

namespace mv::test {
namespace {

std::vector<std::string> builtKinds() {
  KindRegistry k;
  ScreenRegistry s;
  registerGame(k, s);
  std::vector<std::string> out;
  for (int i = 0; i < k.size(); ++i)
    if (k.at(i).make && !k.at(i).standIn) out.push_back(k.at(i).name);
  return out;
}

// Two empty screens of the same size: the test opens on the first, and the second gives it a
// screen change to make.
void blankScreens(KindRegistry&, ScreenRegistry& s) {
  s.add({"Blank", kScreenW, kScreenH, {}});
  s.add({"Blank_2", kScreenW, kScreenH, {}});
}

// Every field of `e` by name: "life", or "wepammo[1]".."wepammo[7]".
std::vector<std::string> fieldNames(const Entity& e) {
  std::vector<std::string> out;
  for (const auto& d : e.kind().fields.all()) {
    // A size of 0 marks a single value, listed by its bare name. An array counts from 1, so a size
    // of 3 gives [1], [2] and [3] and no [0].
    if (d.size == 0) out.push_back(d.name);
    for (int i = 1; i <= d.size; ++i) out.push_back(d.name + "[" + std::to_string(i) + "]");
  }
  return out;
}

class EveryKind : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryKind, IsMadeAloneReadsAndWritesItsFieldsStepsAndLeavesWithItsScreen) {
  PartWorld w({blankScreens, registerGame}, {.screen = "Blank"});
  Entity* e = w.make(GetParam(), 480, 320);
  ASSERT_NE(e, nullptr);
  // The handle and the persistence are taken now because the entity may be gone after the steps
  // below, when e must not be used.
  const Handle h = e->handle();
  const bool persistent = e->kind().persistent;
  for (const std::string& name : fieldNames(*e)) {
    Value v;
    ASSERT_TRUE(readField(*e, name, v)) << name;
    // Writing back the value just read leaves the entity as it was made, so the steps that follow
    // run from its own starting state.
    EXPECT_TRUE(tryWriteField(*e, name, v)) << name;
    Value again;
    ASSERT_TRUE(readField(*e, name, again)) << name;
    EXPECT_EQ(again, v) << name;
  }
  w.step(120);
  const bool stayed = w.world().exists(h);
  w.world().start("Blank_2");
  ASSERT_EQ(w.world().screen(), "Blank_2");
  // A kind that ended itself within the 120 frames is absent whatever its persistence, so only one
  // still there can be judged.
  if (stayed) {
    EXPECT_EQ(w.world().exists(h), persistent);
  }
  w.step(60);
}

// GoogleTest allows only letters, digits and underscores in these suffixes and wants each one
// unique, so kind names must keep to that.
INSTANTIATE_TEST_SUITE_P(Game, EveryKind, ::testing::ValuesIn(builtKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "k_" + info.param; });

// Names the code gives that the game does not have fail at once.
struct Names : ::testing::Test {
  PartWorld w{{registerGame}};
};

TEST_F(Names, AnUnknownKindThrowsWhereverItIsNamed) {
  EXPECT_THROW(w.make("zombie_hed"), std::invalid_argument);
  EXPECT_THROW(w.count("zombie_hed"), std::invalid_argument);
  EXPECT_THROW(w.world().first("zombie_hed"), std::invalid_argument);
  EXPECT_THROW(w.world().each("zombie_hed", [](Entity&) {}), std::invalid_argument);
  Entity* star = w.make("star", 100, 100);
  // std::invalid_argument derives from std::logic_error, so this form of the check accepts either.
  EXPECT_THROW(star->is("zombi"), std::logic_error);
  EXPECT_THROW(w.world().kinds().built("tut_finsh"), std::logic_error);
}

TEST_F(Names, AMisspeltFieldThrowsEvenWithNothingToWriteTo) {
  ASSERT_EQ(w.count("star_HUD"), 0);
  // With no star_HUD in the world, the throw can only come from checking the name against the
  // kind, not from a failed write.
  EXPECT_THROW(w.world().setField("star_HUD", "grwo", 1.0), std::logic_error);
  EXPECT_EQ(w.world().setField("star_HUD", "grow", 1.0), 0);
  Entity* star = w.make("star", 100, 100);
  EXPECT_THROW(writeField(*star, "ad", 1.0), std::logic_error);
  writeField(*star, "add", 3.0);
  EXPECT_EQ(fieldNumber(star, "add"), 3);
}

TEST(StandIns, AStandInMakesNothingAndTakesNoWrites) {
  GameHarness h(1, 15, [](KindRegistry& k, ScreenRegistry&) { k.standIn("not_built_yet"); });
  h.start("Options");
  EXPECT_FALSE(h.world().kinds().built("not_built_yet"));
  EXPECT_EQ(h.world().create("not_built_yet", 10, 10), nullptr);
  EXPECT_EQ(h.world().count("not_built_yet"), 0);
  // No throw here, although a built kind lacking the field would cause one.
  EXPECT_EQ(h.world().setField("not_built_yet", "grow", 1.0), 0);
}

class Target : public Entity {
 public:
  void touch(Entity&) {}
  static void contacts(ContactsOf<Target>& c) { c.on("zombie_bdy", &Target::touch); }
};

// Adding the kind succeeds even though its contact names nothing registered; names are looked up
// in resolve, once all kinds are in.
TEST(Registration, AContactWithAnUnknownKindFailsAtStartUp) {
  KindRegistry k;
  ScreenRegistry s;
  registerGame(k, s);
  k.add<Target>("target");
  EXPECT_THROW(k.resolve(), std::logic_error);
}

TEST(Registration, AContactResolvesWhicheverSideIsRegisteredFirst) {
  class Early : public Entity {
   public:
    void touch(Entity&) {}
    static void contacts(ContactsOf<Early>& c) { c.on("late", &Early::touch); }
  };
  KindRegistry k;
  k.add<Early>("early");
  k.add<Entity>("late");
  EXPECT_NO_THROW(k.resolve());
  // The contact was declared while "late" had no index yet; resolve fills it in.
  EXPECT_EQ(k.get("early").contacts.at(0).targetIndex, k.get("late").index);
}

TEST(Registration, ATableKindNeedsItsRowAndAKindItsOneName) {
  KindRegistry k;
  EXPECT_THROW(k.define("xp_7", xpPopup), std::logic_error);
  k.define("xp_5", xpPopup);
  EXPECT_THROW(k.define("xp_5", xpPopup), std::logic_error);
}

TEST(Registration, ABuiltKindTakesItsStandInsPlace) {
  KindRegistry k;
  const int at = k.standIn("shield").index;
  k.add<Entity>("shield");
  k.resolve();
  EXPECT_TRUE(k.built("shield"));
  EXPECT_EQ(k.get("shield").index, at);
}

}  // namespace
}  // namespace mv::test
