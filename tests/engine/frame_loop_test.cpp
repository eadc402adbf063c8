// The order of a frame, creation, removal, timers and screen changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "support/engine_fixture.hpp"

namespace mv::test {
namespace {

std::vector<std::string> without(const std::vector<std::string>& log, const std::string& what) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.find(what) == std::string::npos) out.push_back(l);
  return out;
}

TEST(FrameLoop, PhasesRunInOrderTimersTouchStepMotionContact) {
  EngineFixture f;
  Probe* p = f.probe(100, 100);
  p->setTimer(0, 1);
  p->speed = 5;  // moves onto the target in the motion phase
  p->step = [](Probe& self) { self.note("x=" + std::to_string(static_cast<int>(self.x))); };
  f.target(112, 100);
  f.log.clear();
  f.input.released = true;
  f.input.x = 100;
  f.input.y = 100;
  f.step();
  // Touch before step; contact after motion (x=100 in step, contact after moving to 105).
  EXPECT_EQ(f.log, (std::vector<std::string>{"1:timer0", "1:touch", "1:step", "1:x=100", "1:contact2"}));
}

TEST(FrameLoop, TheBackHandlerRunsInTheTouchPhaseAfterTheTapsOnlyInAFrameWithTheKey) {
  EngineFixture f;
  f.probe(100, 100);
  f.world().setBackHandler([](World&) { Probe::log->push_back("back"); });
  f.log.clear();
  f.input.released = true;
  f.input.x = 100;
  f.input.y = 100;
  f.input.back = true;
  f.step();
  EXPECT_EQ(f.log, (std::vector<std::string>{"1:touch", "back", "1:step"}));
  f.log.clear();
  f.step();  // the key went down in one frame only
  EXPECT_EQ(f.log, (std::vector<std::string>{"1:step"}));
}

TEST(FrameLoop, ATapFromTheGameIsATouchReleasedOnTheEntityWhereOneCouldBe) {
  EngineFixture f;
  Probe* p = f.probe(100, 100);
  p->touched = [](Probe& self) { self.world().gotoScreen("B"); };
  p->xscale = 0;
  EXPECT_FALSE(f.world().tap(*p));  // at scale 0 nothing can touch it
  EXPECT_EQ(f.world().screen(), "A");
  p->xscale = 1;
  EXPECT_TRUE(f.world().tap(*p));
  EXPECT_EQ(f.world().screen(), "B") << "the screen it asked for, once it returned";
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "1:touch"), 1);
}

TEST(FrameLoop, TimersOfOneEntityRunInAscendingNumber) {
  EngineFixture f;
  Probe* p = f.probe();
  p->setTimer(3, 2);
  p->setTimer(1, 2);
  p->setTimer(0, 3);
  f.log.clear();
  f.step(3);
  EXPECT_EQ(without(f.log, "step"), (std::vector<std::string>{"1:timer1", "1:timer3", "1:timer0"}));
}

TEST(FrameLoop, TimerSetToNInFrameFRunsInFramePlusN) {
  EngineFixture f;
  Probe* p = f.probe();
  std::vector<std::int64_t> fired;
  p->timer = [&](Probe& self, int) {
    fired.push_back(self.world().frame());
    if (fired.size() < 3) self.setTimer(0, 4);  // re-arm from inside the handler
  };
  f.step(2);  // frames 1, 2
  p->step = [](Probe& self) {
    if (self.world().frame() == 3) self.setTimer(0, 5);
  };
  f.step(20);
  EXPECT_EQ(fired, (std::vector<std::int64_t>{8, 12, 16}));
  EXPECT_EQ(p->timerLeft(0), -1);
}

TEST(FrameLoop, CreationHandlerRunsAtOnceBeforeTheCreatorGoesOn) {
  EngineFixture f;
  double seenInCreate = -1;
  Probe::nextCreate = [&](Probe& self) { seenInCreate = self.value; };
  Probe* p = f.probe(5, 6);
  p->value = 42;  // set by the creator after creation: not visible inside the handler
  EXPECT_EQ(seenInCreate, 0);
  EXPECT_EQ(f.log.front(), "1:create");
  EXPECT_EQ(p->x, 5);
}

TEST(FrameLoop, EntityCreatedDuringAPhaseJoinsFromTheNextPhase) {
  EngineFixture f;
  Probe* spawner = f.probe();
  spawner->setTimer(0, 1);
  spawner->timer = [](Probe& self, int) { self.world().create("probe", 0, 0); };
  spawner->step = [](Probe& self) {
    if (self.world().frame() == 1) self.world().create("probe", 0, 0);
  };
  f.log.clear();
  f.step();
  // #2 was made in the timer phase and steps this frame; #3 was made in the
  // step phase and does not step until the next frame.
  EXPECT_EQ(f.log, (std::vector<std::string>{"1:timer0", "2:create", "1:step", "3:create", "2:step"}));
}

TEST(FrameLoop, RemovedEntityTakesNoFurtherPartInTheFrame) {
  // A player touching two pickups in one frame: the first contact removes
  // the player, so the second never runs.
  EngineFixture f;
  Probe* p = f.probe(100, 100);
  int contacts = 0;
  p->contact = [&](Probe& self, Entity&) {
    ++contacts;
    self.remove();
  };
  f.target(105, 100);
  f.target(95, 100);
  f.step();
  EXPECT_EQ(contacts, 1);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "1:remove"), 1);
  EXPECT_EQ(f.world().count("probe"), 0);
}

TEST(FrameLoop, ContactsRunEveryFrameOfOverlapAndForFamilies) {
  EngineFixture f;
  Probe* p = f.probe(100, 100);
  int contacts = 0;
  p->contact = [&](Probe&, Entity&) { ++contacts; };
  f.probe(104, 100, "probe_2");  // a member of target_family, not of target
  f.target(96, 100);
  f.step(3);
  EXPECT_EQ(contacts, 6);  // both members of the family, in each of three frames
}

TEST(Handles, HandleToRemovedEntityIsInert) {
  EngineFixture f;
  Probe* p = f.probe();
  Handle h = p->handle();
  EXPECT_TRUE(f.world().exists(h));
  f.world().remove(*p);
  f.world().remove(*p);  // removing twice is harmless
  EXPECT_FALSE(f.world().exists(h));
  EXPECT_EQ(f.world().get(h), nullptr);
  EXPECT_EQ(f.world().get(Handle{}), nullptr);
  f.step();  // compaction frees it; the handle stays harmless
  EXPECT_EQ(f.world().get(h), nullptr);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "1:remove"), 1);
}

TEST(Fields, SettingAFieldOnAKindSetsEveryLiveEntityAndAMisspeltNameThrows) {
  EngineFixture f;
  Probe* a = f.probe();
  Probe* b = f.probe();
  f.probe(0, 0, "probe_2");
  EXPECT_EQ(f.world().setField("probe", "value", 7.0), 2);
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(b->value, 7);
  EXPECT_EQ(f.world().setField("target_family", "x", 3.0), 1);  // a family reaches its members
  EXPECT_EQ(f.world().setField("keeper", "x", 3.0), 0);
  // Misspelt, even with no entity to write to.
  EXPECT_THROW(f.world().setField("probe", "no_such_field", 1.0), std::logic_error);
  EXPECT_THROW(f.world().setField("keeper", "valeu", 1.0), std::logic_error);
  EXPECT_THROW(f.world().setField("no_such_kind", "x", 1.0), std::invalid_argument);
  EXPECT_EQ(a->value, 7);
  Value v;
  ASSERT_TRUE(readField(*a, "timer[6]", v));
  EXPECT_EQ(std::get<double>(v), -1);
  writeField(*a, "timer[2]", 9.0);
  EXPECT_EQ(a->timerLeft(2), 9);
  EXPECT_THROW(writeField(*a, "timer[7]", 1.0), std::logic_error);
  EXPECT_THROW(writeField(*a, "value", std::string("seven")), std::logic_error);  // a text into a number
  EXPECT_FALSE(tryWriteField(*a, "no_such_field", 1.0));
  EXPECT_EQ(a->value, 7);
}

// The code's reads by name: what exists reads as it is; a missing field, a
// bad index or a text where a number is wanted throws, naming the field and
// whose it is.
TEST(Fields, ACodeReadOfAFieldThatIsNotThereThrowsNamingItAndItsOwner) {
  EngineFixture f;
  Probe* a = f.probe(12, 0);
  a->value = 4;
  EXPECT_EQ(numberField(*a, "value"), 4);
  EXPECT_EQ(numberField(*a, "x"), 12);         // built-in
  EXPECT_EQ(numberField(*a, "timer[0]"), -1);  // not set
  EXPECT_EQ(numberField(*a, "other"), 0);      // an empty handle reads as its id
  for (const char* missing : {"valeu", "timer[7]", "value[1]", "x[1]"}) {
    try {
      numberField(*a, missing);
      ADD_FAILURE() << missing << " was read";
    } catch (const std::logic_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(missing), std::string::npos) << msg;
      EXPECT_NE(msg.find("probe"), std::string::npos) << msg;
    }
  }
  // A record's own table, as the game state's.
  struct Record {
    std::string name = "seven";
    double count = 7;
  } r;
  FieldTable<Record> t;
  FieldsOf<Record, Record>(t).text(MV_MEMBER(Record, name)).num(MV_MEMBER(Record, count));
  EXPECT_EQ(t.number(r, "count", "the record"), 7);
  EXPECT_EQ(std::get<std::string>(t.get(r, "name", "the record")), "seven");
  for (const char* bad : {"name", "counts"}) {
    try {
      t.number(r, bad, "the record");
      ADD_FAILURE() << bad << " was read as a number";
    } catch (const std::logic_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(bad), std::string::npos) << msg;
      EXPECT_NE(msg.find("the record"), std::string::npos) << msg;
    }
  }
}

// Driver scripts and tests write any number into an integer field or a
// timer: past int's range it is held at the range's end (a plain cast there
// is undefined), NaN is 0, a fraction is cut towards zero as before.
TEST(Fields, AnyNumberWrittenToAnIntegerFieldOrATimerLandsInRange) {
  struct Record {
    int count = 0;
  } r;
  FieldTable<Record> t;
  FieldsOf<Record, Record>(t).integer(MV_MEMBER(Record, count));
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const struct {
    double written;
    int held;
  } cases[] = {{2.7, 2},
               {-2.7, -2},
               {1e115, kMax},
               {-1e115, kMin},
               {std::numeric_limits<double>::infinity(), kMax},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  EngineFixture f;
  Probe* a = f.probe();
  for (const auto& c : cases) {
    ASSERT_TRUE(t.write(r, "count", c.written));
    EXPECT_EQ(r.count, c.held) << c.written;
    writeField(*a, "timer[1]", c.written);
    EXPECT_EQ(a->timerLeft(1), c.held > 0 ? c.held : -1) << c.written;
  }
}

TEST(Screens, ChangeTakesEffectAfterTheHandlerAndKeepsPersistentKinds) {
  EngineFixture f;
  const Handle keeperHandle = f.world().create("keeper", 1, 1)->handle();
  Probe* p = f.probe();
  const Handle later = f.probe()->handle();  // freed once its screen ends: keep only the handle
  f.world().camera().x = 300;
  f.world().camera().angle = 4;
  bool stillHere = false;
  p->step = [&](Probe& self) {
    self.world().gotoScreen("B");
    stillHere = self.world().screen() == "A";  // not yet: after this handler
  };
  f.step();
  EXPECT_TRUE(stillHere);
  EXPECT_EQ(f.world().screen(), "B");
  EXPECT_EQ(f.world().camera().x, 0);
  EXPECT_EQ(f.world().camera().angle, 0);
  EXPECT_TRUE(f.world().exists(keeperHandle));
  EXPECT_FALSE(f.world().exists(later));
  EXPECT_EQ(f.world().count("target"), 1);  // the new layout
  // The rest of the old screen did not step, and ending with a screen is not a removal.
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "3:step"), 0);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "3:remove"), 0);
}

// A gate holds a change back while the old screen goes on; it is asked
// once a frame while it holds, and the held screen starts after the first
// handler of the frame it lets it go.
TEST(Screens, GateHoldsAChangeUntilItLetsTheScreenStart) {
  EngineFixture f;
  std::vector<std::string> asked;
  bool open = false;
  f.world().setScreenGate([&](std::string_view s) {
    asked.emplace_back(s);
    return open;
  });
  Probe* p = f.probe();
  const Handle old = p->handle();
  f.probe();  // a second handler in the frame: the held change is not asked again
  p->step = [](Probe& self) { self.world().gotoScreen("B"); };
  f.step(3);
  EXPECT_EQ(f.world().screen(), "A");
  EXPECT_EQ(f.world().heldScreen(), "B");
  EXPECT_TRUE(f.world().exists(old));  // the old screen goes on
  EXPECT_EQ(asked.size(), 3u);
  open = true;
  f.step();
  EXPECT_EQ(f.world().screen(), "B");
  EXPECT_EQ(f.world().heldScreen(), "");
  EXPECT_EQ(f.world().count("target"), 1);
}

TEST(Draw, LowerDepthOnTopTiesByCreationOrder) {
  struct Recorder : NullCanvas {
    std::vector<double> xs;
    void sprite(const SpriteInfo&, int, double x, double, double, double, double, Color, double) override {
      xs.push_back(x);
    }
  };
  EngineFixture f;
  f.probe(1)->depth = 10;
  f.probe(2)->depth = -5;
  f.probe(3)->depth = 10;
  f.probe(4)->depth = 300;
  Recorder r;
  f.world().draw(r);
  EXPECT_EQ(r.xs, (std::vector<double>{4, 1, 3, 2}));
}

TEST(Motion, GravityAddsToDownwardSpeedAndAnimationEnds) {
  EngineFixture f;
  Probe* p = f.probe(100, 100);
  p->speed = 2;
  p->direction = 0;
  p->gravity = 1;
  p->frame_speed = 0.5;
  f.step(2);
  EXPECT_NEAR(p->x, 104, 1e-9);
  EXPECT_NEAR(p->y, 103, 1e-9);  // vertical speed 1, then 2
  EXPECT_NEAR(p->frame, 1.0, 1e-9);
  f.step(6);  // 4 frames per loop at 0.5
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "1:anim"), 1);
}

TEST(Motion, LeavingTheScreenFiresOnceWhenWhollyOutside) {
  EngineFixture f;
  Probe* p = f.probe(15, 300);
  p->speed = 3;
  p->direction = 180;
  f.step(10);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "1:leave"), 1);
}

TEST(Determinism, SameSeedSameStateAfterTenThousandFrames) {
  auto run = [](std::uint64_t seed) {
    EngineFixture f(seed);
    for (int i = 0; i < 30; ++i) {
      Probe* p = f.probe(f.world().rng().real(0, 960), f.world().rng().real(0, 640));
      p->step = [](Probe& self) {
        self.direction = self.world().rng().real(0, 360);
        self.speed = self.world().rng().irange(0, 4);
        if (self.world().rng().irange(1, 2000) == 1 && self.world().count("target") < 40) {
          self.world().create("target", self.x, self.y);
        }
      };
    }
    Probe::log = nullptr;
    f.step(10000);
    double sum = 0;
    for (Entity* e : f.world().everything()) sum += e->x * 3 + e->y * 7 + e->id();
    return std::make_pair(sum, f.world().rng().next());
  };
  EXPECT_EQ(run(5), run(5));
  EXPECT_NE(run(5), run(6));
}

}  // namespace
}  // namespace mv::test
