// The tip marker is one behaviour under every pickup's own marker name: a
// pickup of a test kind with the `mavrok_tip` marker gets it as the health
// pack gets its own.
#include <gtest/gtest.h>

#include "game/kind.hpp"
#include "powerups/kinds.hpp"
#include "powerups/tip.hpp"
#include "support/harness.hpp"

namespace mv::test {
namespace {

class TestPickup final : public Kind, public CarriesTip {
 public:
  int die = 0;
  TestPickup() : CarriesTip("mavrok_tip") {}
  static void describe(FieldsOf<TestPickup, Entity>& f) {
    f.integer(MV_MEMBER(TestPickup, die));
    describeTip(f);
  }
  void onCreate() override { depth = -y; }
  void onStep() override {
    if (!tip && world().frame() >= 3) showTip(*this);
    tipFollows(*this);
    if (die == 1) tipAway(world());
    x -= 2;
  }
};

void registerTestPickup(KindRegistry& k, ScreenRegistry& /*s*/) { k.define("test_pickup", kindDef<TestPickup>()); }

TEST(TipMarker, OneBehaviourUnderAnyPickupsMarkerName) {
  GameHarness h(1, 15, registerTestPickup);
  h.start("Options");
  const Handle p = h.make("test_pickup", 500, 400)->handle();
  h.step(3);
  ASSERT_EQ(h.count("mavrok_tip"), 1);
  Entity* tip = h.world().first("mavrok_tip");
  EXPECT_EQ(fieldHandle(tip, "item_id"), p);
  EXPECT_EQ(fieldHandle(h.at(p), "tip"), tip->handle());
  EXPECT_DOUBLE_EQ(tip->depth, h.at(p)->depth - 2);
  EXPECT_EQ(h.count("health_tip"), 0);
  h.step(60);
  EXPECT_EQ(fieldNumber(tip, "move"), 2);
  EXPECT_LE(tip->y, 1.01 * 330);
  EXPECT_DOUBLE_EQ(tip->x, h.at(p)->x + 2) << "placed over the pickup before it moves on";
  setFieldNumber(h.at(p), "die", 1);
  const Handle t = tip->handle();
  EXPECT_GT(h.stepUntil([&] { return h.gone(t); }, 60), 0);
  EXPECT_FALSE(h.gone(p));
}

}  // namespace
}  // namespace mv::test
