// The kinds' tables keep member pointers, rows and numbers as plain bytes
// beside a function: a table copied, or a KindDef passed on, must still
// reach the right member of the right object once the original is gone.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>

#include "engine/kinds.hpp"

namespace mv::test {
namespace {

// A second base puts its members at an offset from the entity's start, as
// a kind's mix-in does (a member pointer converted from it is adjusted).
struct Pad {
  double pad = 0;
  int grow = 0;
};

struct Shaped : Entity, Pad {
  double life = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Handle target;
  Arr<3> levels{};
  std::array<int, 4> slots{};
  static void describe(FieldsOf<Shaped, Entity>& f) {
    f.num(MV_MEMBER(Shaped, life))
        .integer(MV_MEMBER(Shaped, count))
        .integer(MV_MEMBER(Pad, grow))
        .flag(MV_MEMBER(Shaped, on))
        .text(MV_MEMBER(Shaped, label))
        .ref(MV_MEMBER(Shaped, target))
        .nums(MV_MEMBER(Shaped, levels))
        .integerAt("slot_2", &Shaped::slots, 2);
  }
};

struct Made : Entity {
  Made(double a, double b) : a(a), b(b) {}
  double a, b;
};

TEST(KindTables, EveryMemberShapeReadsAndWritesThroughACopiedTable) {
  std::optional<EntityFields> original(std::in_place);
  FieldsOf<Shaped, Entity> f(*original);
  Shaped::describe(f);
  const EntityFields table = *original;
  original.reset();

  Shaped s;
  const struct {
    const char* field;
    Value written;
    Value read;  // as read back
  } cases[] = {
      {"life", 2.5, 2.5},
      {"count", 1e12, static_cast<double>(std::numeric_limits<int>::max())},
      {"grow", -3.9, -3.0},
      {"on", 0.5, 1.0},
      {"label", std::string("go"), std::string("go")},
      {"target", 42.0, 42.0},
      {"target", Value(), Value()},
      {"levels[1]", 7.0, 7.0},
      {"levels[3]", -1.0, -1.0},
      {"slot_2", 9.0, 9.0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(table.write(s, c.field, c.written)) << c.field;
    Value v;
    ASSERT_TRUE(table.read(s, c.field, v)) << c.field;
    EXPECT_EQ(v, c.read) << c.field;
  }
  // Each write landed in its own member, the base's member at its offset.
  EXPECT_EQ(s.life, 2.5);
  EXPECT_EQ(s.grow, -3);
  EXPECT_EQ(s.pad, 0);
  EXPECT_TRUE(s.on);
  EXPECT_EQ(s.label, "go");
  EXPECT_EQ(s.levels[1], 7);
  EXPECT_EQ(s.levels[2], 0);
  EXPECT_EQ(s.levels[3], -1);
  EXPECT_EQ(s.slots[2], 9);
  EXPECT_EQ(s.slots[1] + s.slots[3], 0);
  EXPECT_FALSE(table.write(s, "label", 1.0));
  EXPECT_FALSE(table.write(s, "life", std::string("x")));
  EXPECT_FALSE(table.has("levels[0]"));
  EXPECT_FALSE(table.has("levels[4]"));
}

TEST(KindTables, AKindsMakerKeepsItsArgumentsAndAKindWithoutOneMakesNothing) {
  KindRegistry reg;
  {
    const KindDef def = kindDef<Made>(1.5, -2.5);
    reg.define("made", KindDef(def));
  }
  reg.add<Shaped>("shaped");
  reg.add<Made>("unmade");  // no default constructor and no maker given
  reg.family("a_family");
  reg.resolve();

  const std::unique_ptr<Entity> e = reg.get("made").make();
  const auto* m = dynamic_cast<const Made*>(e.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->a, 1.5);
  EXPECT_EQ(m->b, -2.5);
  EXPECT_NE(dynamic_cast<const Shaped*>(reg.get("shaped").make().get()), nullptr);
  EXPECT_TRUE(hasField(reg.get("shaped"), "slot_2"));
  EXPECT_FALSE(reg.get("unmade").make);
  EXPECT_FALSE(reg.get("a_family").make);
}

}  // namespace
}  // namespace mv::test
