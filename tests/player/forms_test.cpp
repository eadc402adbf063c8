// The player forms: the walk along the strip, bites, death and the form
// changes, in a world of the forms with stand-ins for the kinds of other
// parts they create or meet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "player/form.hpp"
#include "support/harness.hpp"
#include "support/part_world.hpp"

namespace mv::test {
namespace {

// Stands in for every kind named in registerOthers. describe publishes die and make by name, so
// tests reach them with fieldNumber and setFieldNumber. make starts at 1 and reads 0 once a pickup
// has been used.
class Other : public Kind {
 public:
  int die = 0, make = 1;
  static void describe(FieldsOf<Other, Entity>& f) { f.integer("die", &Other::die).integer("make", &Other::make); }
};

void registerOthers(KindRegistry& k, ScreenRegistry&) {
  for (const char* kind :
       {"642", "shotgun", "M4", "launcher", "P90", "M60", "RPG", "die_msg", "countdown_3", "mavrok_fade", "RageCtrl",
        "mavrok_title", "mavrok_title_2", "M60_pickup", "RPG_pickup", "survive"})
    k.add<Other>(kind);
}

struct FormWorld : PartWorld {
  FormWorld() : PartWorld({registerOthers, registerRun, registerPlayer}) {
    // With lvl_start at 0 a new form starts no countdown. num 3 is the gun selected before a form
    // change, the value the tests expect back afterwards.
    gs().lvl_start = 0;
    gs().num = 3;
  }
  template <class T = PlayerForm>
  T* form(const char* kind = "player") {
    // "player" finds whichever form is present, while a form's own kind name narrows the search.
    // The result is null when nothing matches, so callers check it.
    return world().first<T>(kind);
  }
  PlayerMain* makeMain(double y = 340) { return world().create<PlayerMain>("player_main", 170, y); }
};

struct StripCase {
  double touchX;
  double expectedY;  // after one frame from y 340 toward y 400
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << "touch at x " << c.touchX; }

class Strip : public testing::TestWithParam<StripCase> {};

// A frame of walking covers 3, so 343 means the touch steered and 340 that it was ignored. The
// border lies between 115.5, still inside, and 116, already outside.
TEST_P(Strip, OnlyTheLeftStripSteers) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  w.touch(GetParam().touchX, 400);
  w.step();
  EXPECT_EQ(p->y, GetParam().expectedY);
}

INSTANTIATE_TEST_SUITE_P(Edges, Strip,
                         testing::Values(StripCase{0, 343}, StripCase{115, 343}, StripCase{115.5, 343},
                                         StripCase{116, 340}, StripCase{500, 340}));

TEST(Walk, GoesOnAfterTheFingerLiftsUntilCloseToTheTarget) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  w.touch(50, 400);
  w.step();
  w.release();
  // The 60 to walk take 20 frames at 3 a frame, so these 40 leave time to spare. depth ends as
  // minus y.
  w.step(40);
  EXPECT_EQ(p->y, 400);
  EXPECT_EQ(p->moving, 0);
  EXPECT_EQ(p->depth, -400);
}

TEST(Walk, ATargetCloserThanOneStepEndsTheWalkWithoutMoving) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  // The target is 2 away, less than a step of 3, so the walk must end at 340 instead of passing it
  // to 343.
  w.touch(50, 342);
  w.step(5);
  EXPECT_EQ(p->y, 340);
  EXPECT_EQ(p->moving, 0);
}

TEST(Walk, HoldingAboveTheTopKeepsTheLimitAtEachFrameStart) {
  FormWorld w;
  PlayerForm* p = w.makeMain(150);
  w.touch(50, 50);
  w.step(20);
  for (int f = 0; f < 10; ++f) {
    w.step();
    EXPECT_EQ(p->cury, 137);  // drawn one step past the limit...
    EXPECT_EQ(p->y, 137);
    EXPECT_EQ(p->depth, -140);  // ...pulled back by the frame's own handler
  }
  w.touch(50, 620);
  // 200 frames allow 600 of walking, more than the roughly 400 down to the lower limit, so y rests
  // at 538 although the finger points to 620.
  w.step(200);
  EXPECT_EQ(p->y, 538);
}

TEST(Walk, APauseLetsOneMoreStepThroughThenHolds) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  w.touch(50, 500);
  w.step(3);
  ASSERT_EQ(p->y, 349);
  w.gs().paused = 1;
  // The frame after the pause is set still adds 3, from 349 to 352. From then on y must hold, and
  // with moving at 0 no walk is left to resume.
  w.step();
  EXPECT_EQ(p->y, 352);
  w.step(10);
  EXPECT_EQ(p->y, 352);
  EXPECT_EQ(p->moving, 0);
  // Resuming with the finger gone: the walk was dropped.
  w.release();
  w.gs().paused = 0;
  w.step(5);
  EXPECT_EQ(p->y, 352);
}

TEST(Bite, FlashesRedForFiveFrames) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  w.step();
  p->hit = 1;
  for (int f = 0; f < 4; ++f) {
    w.step();
    EXPECT_EQ(p->hit, 1) << f;
  }
  w.step();
  EXPECT_EQ(p->hit, 0);
  EXPECT_EQ(p->hit_timer, 5);
}

// The pop's widths frame by frame, with a second bite at `biteFrame` (0: none).
std::vector<double> popTrace(int biteFrame) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  std::vector<double> widths;
  p->grow = 1;
  for (int f = 1; f <= 60; ++f) {
    // Set before the step, the bite takes effect in frame f, whose width lands at index f - 1.
    // Frames count from 1, so a biteFrame of 0 never matches.
    if (f == biteFrame) p->grow = 1;
    w.step();
    widths.push_back(p->xscale);
  }
  // The 60 frames must cover the whole pop, second bite included, or the traces would not be
  // comparable to their end.
  EXPECT_EQ(p->grow, 0);
  EXPECT_EQ(p->size, 1.2);
  return widths;
}

TEST(Bite, ABiteDuringTheStretchOrTheReturnDoesNotPopAgain) {
  const std::vector<double> plain = popTrace(0);
  const auto peak = std::max_element(plain.begin(), plain.end());
  EXPECT_GT(*peak, 1.15);  // the peak frame already starts the return
  // Turns the index into a frame number: a peak at index 7 is frame 8. It must be above 3 so that
  // a bite in frame 2 falls within the stretch.
  const int peakFrame = static_cast<int>(peak - plain.begin()) + 1;
  ASSERT_GT(peakFrame, 3);
  EXPECT_EQ(popTrace(2), plain);  // during the stretch: nothing changes

  const std::vector<double> late = popTrace(peakFrame + 3);  // during the return
  // Index peakFrame is the frame right after the peak. Each width from there is compared with the
  // one before it, so a second pop would show as a rise.
  for (std::size_t i = peakFrame; i < late.size(); ++i) EXPECT_LE(late[i], late[i - 1]) << i;
  EXPECT_NEAR(late.back(), 1, 0.011);
}

TEST(Bite, TheFirstBiteAfterTheReturnPopsAgain) {
  FormWorld w;
  PlayerForm* p = w.makeMain();
  p->grow = 1;
  w.step(60);
  ASSERT_EQ(p->grow, 0);
  p->grow = 1;
  double top = 0;
  for (int f = 0; f < 30; ++f) {
    w.step();
    top = std::max(top, p->xscale);
  }
  EXPECT_GT(top, 1.15);
}

TEST(Start, TheFirstFormOfARunStartsTheCountdownInFrontOfTheDarkening) {
  FormWorld w;
  w.gs().lvl_start = 1;
  w.makeMain();
  // Both parts appear in the 60th frame, and 59 steps prove that nothing comes early. The second
  // form below runs as long with lvl_start 0, and the count stays at the one dark_start already
  // there.
  w.step(59);
  EXPECT_EQ(w.count("dark_start"), 0);
  w.step();
  ASSERT_EQ(w.count("dark_start"), 1);
  ASSERT_EQ(w.count("countdown_3"), 1);
  Entity* digit = w.world().first("countdown_3");
  EXPECT_EQ(digit->x, 480);
  EXPECT_EQ(digit->y, 320);
  EXPECT_EQ(digit->depth, w.world().first("dark_start")->depth - 2);
  w.gs().lvl_start = 0;
  w.makeMain();
  w.step(60);
  EXPECT_EQ(w.count("dark_start"), 1);
}

TEST(Start, ThePlayerMainCarriesTheFiveGunsAndDeploysAThirdOfASecondIn) {
  FormWorld w;
  PlayerMain* p = w.makeMain();
  EXPECT_EQ(w.world().get(p->gun)->x, 195);
  for (Handle h : {p->shotgun, p->rifle, p->launcher, p->p90}) EXPECT_NE(w.world().get(h), nullptr);
  // A third of a second is 20 frames at 60 a second: silence through the 19th, the sound in the
  // 20th.
  w.step(19);
  EXPECT_TRUE(w.plat.audio.started().empty());
  w.step();
  ASSERT_EQ(w.plat.audio.started().size(), 1u);
  EXPECT_EQ(w.plat.audio.started()[0].name, "snd_playerdeploy");
  EXPECT_EQ(w.plat.audio.started()[0].priority, 10);
}

struct HeavyCase {
  const char* pickup;
  // A pointer to the handler lets one test body drive both pickups.
  void (PlayerMain::*touch)(Entity&);
  const char* form;
  int num;
  const char* title;
  const char* track;
  int deployPriority;  // 0: silent
};
void PrintTo(const HeavyCase& c, std::ostream* os) { *os << c.pickup; }

class Heavy : public testing::TestWithParam<HeavyCase> {};

TEST_P(Heavy, APickupStartsOneMavrokFormThatEndsEighteenSecondsLater) {
  const HeavyCase& c = GetParam();
  FormWorld w;
  PlayerMain* p = w.makeMain();
  // Made by hand so that its removal can be seen. The unfinished walk to 500 below gives the new
  // form a target to take over.
  w.world().create("fade", 0, 0);
  w.touch(50, 500);
  w.step();
  Entity* pickup = w.world().create(c.pickup, 300, 300);
  (p->*c.touch)(*pickup);
  (p->*c.touch)(*pickup);  // the same pickup again: already used
  ASSERT_EQ(w.count("player"), 1);
  auto* h = w.form<PlayerHeavy>(c.form);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->x, 170);
  EXPECT_EQ(h->moving, 1);
  EXPECT_EQ(h->newy, 500);
  EXPECT_EQ(h->numprev, 3);
  EXPECT_EQ(w.gs().num, c.num);
  EXPECT_EQ(fieldNumber(pickup, "make"), 0.0);
  EXPECT_EQ(fieldNumber(pickup, "die"), 1.0);
  EXPECT_EQ(w.count("fade"), 0);
  EXPECT_EQ(w.count("mavrok_fade"), 1);
  EXPECT_EQ(w.count("RageCtrl"), 1);
  ASSERT_EQ(w.count(c.title), 1);
  EXPECT_EQ(w.world().first(c.title)->x, -1400);
  EXPECT_EQ(w.plat.audio.track(), c.track);
  EXPECT_FALSE(w.plat.audio.musicLooping());
  // The main form has run a single frame and its own deploy sound is due in the 20th, so what is
  // taken here belongs to the heavy form alone.
  const auto sounds = w.plat.audio.takeStarted();
  EXPECT_EQ(sounds.size(), c.deployPriority ? 1u : 0u);
  if (c.deployPriority) {
    EXPECT_EQ(sounds[0].priority, c.deployPriority);
  }

  ASSERT_NE(w.world().first(c.num == 4 ? "M60" : "RPG"), nullptr);
  // Handles are kept because the form is gone after its end, when a pointer to it could no longer
  // be used; exists can still be asked about a handle. For the same reason heavyY is read before
  // the last step.
  const Handle weapon = w.world().first(c.num == 4 ? "M60" : "RPG")->handle();
  const Handle heavy = h->handle();
  w.release();
  w.step(18 * 60 - 1);
  ASSERT_NE(w.form(), nullptr);
  ASSERT_EQ(w.form()->handle(), heavy);  // the same form all along
  const double heavyY = h->y;            // the walk to 500 ended long ago
  w.step();
  EXPECT_FALSE(w.world().exists(heavy));
  PlayerForm* back = w.form<PlayerMain>("player_main");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w.count("player"), 1);
  EXPECT_EQ(back->y, heavyY);
  EXPECT_EQ(w.gs().num, 3);
  ASSERT_TRUE(w.world().exists(weapon));  // told to die, not removed
  EXPECT_EQ(fieldNumber(w.world().get(weapon), "die"), 1.0);
  EXPECT_EQ(w.count("mavrok_fade"), 0);
  EXPECT_EQ(w.count("RageCtrl"), 0);
  EXPECT_EQ(w.count("fade"), 1);
  EXPECT_EQ(w.plat.audio.track(), "music_run");
  EXPECT_TRUE(w.plat.audio.musicLooping());
}

INSTANTIATE_TEST_SUITE_P(Forms, Heavy,
                         testing::Values(HeavyCase{"M60_pickup", &PlayerMain::touchM60Pickup, "player_M60", 4,
                                                   "mavrok_title", "music_mavrok_m60", 0},
                                         HeavyCase{"RPG_pickup", &PlayerMain::touchRPGPickup, "player_RPG", 6,
                                                   "mavrok_title_2", "music_mavrok_rpg", 13}));

TEST(Heavy, AnEndDuringAPauseRetriesEveryFiveSeconds) {
  FormWorld w;
  PlayerMain* p = w.makeMain();
  p->touchM60Pickup(*w.world().create("M60_pickup", 0, 0));
  w.gs().paused = 1;
  // The end falls due in frame 1080 and again in 1380, both paused. Resuming at 1500 does not
  // bring it forward: 179 more frames reach 1679 with the M60 form still there, and the change
  // comes in 1680.
  w.step(18 * 60);
  EXPECT_EQ(w.count("player_M60"), 1);
  EXPECT_EQ(w.plat.audio.track(), "music_mavrok_m60");
  w.step(5 * 60);
  EXPECT_EQ(w.count("player_M60"), 1);
  w.step(2 * 60);
  w.gs().paused = 0;
  w.step(3 * 60 - 1);
  EXPECT_EQ(w.count("player_M60"), 1);
  w.step();
  EXPECT_EQ(w.count("player_main"), 1);
  EXPECT_EQ(w.gs().num, 3);
}

TEST(Survive, CarriesTheRevolverAndGivesBackTheGunAtTheEscortEnd) {
  FormWorld w;
  PlayerMain* p = w.makeMain();
  p->touchSurvivor(*w.world().create("survive", 0, 0));
  auto* s = w.form<PlayerSurvive>("player_survive");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(w.gs().num, 1);
  EXPECT_EQ(s->numprev, 3);
  EXPECT_NE(w.world().get(s->gun), nullptr);
  s->endEscort();
  EXPECT_EQ(w.count("player"), 1);
  EXPECT_EQ(w.count("player_main"), 1);
  EXPECT_EQ(w.gs().num, 3);
}

TEST(Death, OnePanelAndTheWeaponToldToDieThenTheFormShrinksAway) {
  FormWorld w;
  PlayerMain* p = w.makeMain();
  const Handle gun = p->gun;
  ASSERT_NE(w.at(gun), nullptr);
  // Zero already counts as dead, and the next frame starts the dying. The form itself stays for a
  // while, so p can still be read after that one step but not after the 60 that follow.
  w.gs().hp = 0;
  w.step();
  EXPECT_EQ(p->die, 1);
  EXPECT_EQ(w.count("dark"), 1);
  ASSERT_EQ(w.count("die_msg"), 1);
  EXPECT_EQ(w.world().first("die_msg")->y, 260);
  EXPECT_EQ(fieldNumber(w.at(gun), "die"), 1.0);
  w.step(60);
  EXPECT_EQ(w.count("player"), 0);
  EXPECT_EQ(w.count("die_msg"), 1);
}

// Whatever touches a dying form, the run ends with the one results panel.
TEST(Death, ADyingFormChangesIntoNothing) {
  FormWorld w;
  PlayerMain* p = w.makeMain();
  w.gs().hp = -5;
  w.step();
  ASSERT_EQ(p->die, 1);
  Entity* pickup = w.world().create("M60_pickup", 0, 0);
  p->touchM60Pickup(*pickup);
  p->touchRPGPickup(*pickup);
  p->touchSurvivor(*w.world().create("survive", 0, 0));
  EXPECT_EQ(w.count("player"), 1);
  EXPECT_EQ(fieldNumber(pickup, "make"), 1.0);  // left for nobody: the run is over
  w.step(60);
  EXPECT_EQ(w.count("die_msg"), 1);
}

TEST(Death, MavrokAndSurviveFormsGiveBackTheSelectedGun) {
  for (const char* via : {"M60_pickup", "survive"}) {
    const bool survive = std::string(via) == "survive";
    FormWorld w;
    PlayerMain* p = w.makeMain();
    Entity* other = w.world().create(via, 0, 0);
    if (survive) p->touchSurvivor(*other);
    else p->touchM60Pickup(*other);
    // The M60 form dies five frames before its 18 s are over.
    w.step(survive ? 1 : 18 * 60 - 5);
    ASSERT_NE(w.gs().num, 3);
    // The M60 form has run 1075 frames here, so it starts dying in frame 1076 and its end, due in
    // 1080, falls within the dying time. The survive form's end is called by hand instead.
    w.gs().hp = 0;
    w.step();
    EXPECT_EQ(w.gs().num, 3) << via;
    // Its end comes while it is dying: nothing new appears.
    if (auto* s = w.form<PlayerSurvive>("player_survive")) s->endEscort();
    w.step(60);
    EXPECT_EQ(w.count("player"), 0) << via;
    EXPECT_EQ(w.count("die_msg"), 1) << via;
  }
}

TEST(MoveArea, PulsesUntilToldToLeave) {
  FormWorld w;
  Entity* m = w.world().create("move_area", 0, 0);
  EXPECT_EQ(m->alpha, 0.2);
  double lo = 1, hi = 0;
  for (int f = 0; f < 400; ++f) {
    w.step();
    // alpha starts at 0.2, so counting the first frames would satisfy the low bound without any
    // pulse. Leaving them out proves that alpha comes back down.
    if (f > 40) {
      lo = std::min(lo, m->alpha);
      hi = std::max(hi, m->alpha);
    }
  }
  EXPECT_LT(lo, 0.21);
  EXPECT_GT(hi, 0.74);
  EXPECT_LE(hi, 0.75);
  const Handle h = m->handle();
  setFieldNumber(m, "die", 1.0);
  w.step(80);
  EXPECT_FALSE(w.world().exists(h));
}

TEST(RunScreen, TheCharacterWalksWhileTheStripIsHeld) {
  GameHarness h;
  h.start("Level_1");
  PlayerForm* p = h.world().first<PlayerForm>("player");
  ASSERT_NE(p, nullptr);
  const double y0 = p->y;
  // x 40 lies on the strip, and the target is 100 away, so after ten frames at 3 each the walk is
  // still under way at 30.
  h.touch(40, y0 + 100);
  h.step(10);
  EXPECT_EQ(p->y, y0 + 30);
}

}  // namespace
}  // namespace mv::test
