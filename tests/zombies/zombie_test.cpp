/*
 * Plays short gameplay scenes in a StreetWorld and checks what bullets, explosions, the stage and
 * a nearby player do to zombie heads. A test makes entities by name, fires with hit or shot,
 * advances frames with step, then reads fields by name and counters from gs(). Many tests keep a
 * Handle across frames and look the entity up again with at(), checking gone() first because the
 * result is dereferenced. Two fields drive the damage tests: life running out brings a death,
 * shots running out brings a headshot. A headshot is followed by 60 frames that end in a death
 * too, so one head can die twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zombies/street_world.hpp"
#include "zombies/variants.hpp"

namespace mv::test {
namespace {

constexpr double kHeadX = 600, kHeadY = 300;
constexpr double kBodyShot = 60;  // below the head, on the torso

struct HeadshotCase {
  const char* head;
  const char* weapon;
  int hits;  // the hit that makes the headshot
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// HeadshotCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HeadshotCase& c, std::ostream* os) { *os << c.head << " by " << c.weapon; }

class HeadshotHits : public ::testing::TestWithParam<HeadshotCase> {};

TEST_P(HeadshotHits, TheLastHitBlowsTheHeadOff) {
  const HeadshotCase c = GetParam();
  StreetWorld s;
  const Handle head = s.make(c.head, kHeadX, kHeadY)->handle();
  s.hush();
  // Counting from 1 lets i == c.hits mark the last hit: the headshot counter has to stay 0 until
  // then, so a head that goes too early fails as well as one that goes too late.
  for (int i = 1; i <= c.hits; ++i) {
    ASSERT_FALSE(s.gone(head)) << "gone before hit " << i;
    ASSERT_TRUE(s.gone(s.hit(c.weapon, s.at(head)))) << "hit " << i << " was not taken";
    EXPECT_EQ(s.gs().headshots, i == c.hits ? 1 : 0) << "after hit " << i;
    // Let the knock-back of this hit run out.
    s.step(40);
  }
  // Only 40 of the 60 frames have run since the last hit, so the head is still there. The headshot
  // has left it with 10 shots and 1 life, which is what lets it die later.
  ASSERT_FALSE(s.gone(head)) << "the post-headshot second is not over";
  EXPECT_EQ(fieldNumber(s.at(head), "shots"), 10);
  EXPECT_EQ(fieldNumber(s.at(head), "life"), 1);
  EXPECT_GE(fieldNumber(s.at(head), "frame"), 1);
  EXPECT_EQ(s.gs().goal_headshots, 1);
  EXPECT_EQ(s.started("snd_headshot"), 1);
  EXPECT_EQ(s.world().count("headshot"), 1);
}

// The hits follow from the shots a head starts with. zombie_head has 3, so it takes three hits of
// the 642, while a baseball takes 10 at once. zombie_head_4 is the one variant here that outlasts
// a first shotgun hit.
INSTANTIATE_TEST_SUITE_P(
    PerWeaponAndVariant, HeadshotHits,
    ::testing::Values(HeadshotCase{"zombie_head", "642", 3}, HeadshotCase{"zombie_head", "shotgun", 1},
                      HeadshotCase{"zombie_head_2", "shotgun", 1}, HeadshotCase{"zombie_head_3", "shotgun", 1},
                      HeadshotCase{"zombie_head_5", "shotgun", 1}, HeadshotCase{"zombie_head_4", "shotgun", 2},
                      HeadshotCase{"zombie_head", "baseball", 1}, HeadshotCase{"zombie_head_2", "baseball", 1},
                      HeadshotCase{"zombie_head_3", "baseball", 1}, HeadshotCase{"zombie_head_5", "baseball", 1}));

// Two torso hits of 95 use up the 190 life exactly, and life 0 is already a death. Shots stay at 3
// throughout, so this death pays its 10 XP without counting as a headshot.
TEST(ZombieDeath, BodyShotsAloneKillWithoutAHeadshot) {
  StreetWorld s;
  Entity* head = s.make("zombie_head", kHeadX, kHeadY);
  const Handle headId = head->handle(), bodyId = fieldHandle(head, "body_id");
  ASSERT_NE(s.at(bodyId), nullptr);
  s.hush();
  s.hit("shotgun", head, kBodyShot);  // 190 - 95
  EXPECT_EQ(fieldNumber(s.at(headId), "life"), 95);
  EXPECT_EQ(fieldNumber(s.at(headId), "shots"), 3) << "body hits never count toward a headshot";
  s.step(40);
  ASSERT_FALSE(s.gone(headId));
  s.hit("shotgun", s.at(headId), kBodyShot);
  EXPECT_EQ(fieldNumber(s.at(headId), "die"), 1);
  EXPECT_EQ(s.started("snd_newstar"), 1);
  ASSERT_NE(s.world().first("star"), nullptr);
  EXPECT_EQ(fieldNumber(s.world().first("star"), "add"), 25);
  EXPECT_EQ(s.gs().xp_lvl, 10);
  EXPECT_EQ(s.gs().chain, 1);
  EXPECT_EQ(s.gs().headshots, 0);
  EXPECT_EQ(s.started("snd_zombie_die"), 1);
  // Dying takes time: the head is marked with die first and is gone, together with its body,
  // within these 60 frames.
  s.step(60);
  EXPECT_TRUE(s.gone(headId));
  EXPECT_TRUE(s.gone(bodyId));
  EXPECT_EQ(s.gs().killed, 1);
}

// Body hits leave 170; a baseball in the head then takes life to -10 and
// shots to -7 in one frame: the head dies and is blown off in that frame,
// and dies again when its post-headshot second ends.
TEST(ZombieDeath, OneHitThatEndsLifeAndShotsDiesTwice) {
  StreetWorld s;
  const Handle head = s.make("zombie_head", kHeadX, kHeadY)->handle();
  // This hit is needed to bring both ends into one frame. A baseball takes 180 life, so a full
  // head of 190 would keep 10 and only lose its head; from 170 it drops below zero.
  s.hit("642", s.at(head), kBodyShot);
  s.step(40);
  s.hush();
  ASSERT_FALSE(s.gone(head));
  s.hit("baseball", s.at(head));
  EXPECT_EQ(s.started("snd_newstar"), 1);
  EXPECT_EQ(s.started("snd_zombie_die"), 1);
  EXPECT_EQ(s.gs().xp_lvl, 0) << "no XP while shots is 0 or below";
  EXPECT_EQ(s.gs().chain, 1);
  EXPECT_EQ(s.gs().headshots, 1);
  // The headshot wins over the death of the same frame: die is back at 0 and life at 1, so the
  // head stands until its second is over.
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 0);
  EXPECT_EQ(fieldNumber(s.at(head), "life"), 1);
  s.step(60);
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 1);
  EXPECT_EQ(s.started("snd_newstar"), 2);
  EXPECT_EQ(s.started("snd_zombie_die"), 2);
  // The second death pays because the headshot has set shots back above 0. Both deaths lengthen
  // the chain, but just this one gives XP.
  EXPECT_EQ(s.gs().xp_lvl, 10);
  EXPECT_EQ(s.gs().chain, 2);
}

// Here the first death comes from body hits while shots is still 3, so it pays 10 XP. The baseball
// then revives the dying head for its post-headshot second, and the death after that pays another
// 10, which makes 20 and a chain of 2.
TEST(ZombieDeath, BaseballOnADyingHeadMakesAHeadshotAndASecondDeath) {
  StreetWorld s;
  const Handle head = s.make("zombie_head", kHeadX, kHeadY)->handle();
  const Handle body = fieldHandle(s.at(head), "body_id");
  s.hit("shotgun", s.at(head), kBodyShot);
  s.step(40);
  ASSERT_FALSE(s.gone(head));
  s.hit("shotgun", s.at(head), kBodyShot);
  ASSERT_EQ(fieldNumber(s.at(head), "die"), 1);
  s.hit("baseball", s.at(head));  // shots 3 - 10
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 0);
  EXPECT_EQ(fieldNumber(s.at(head), "life"), 1);
  EXPECT_EQ(s.gs().headshots, 1);
  EXPECT_EQ(fieldNumber(s.at(body), "die"), 1) << "the body, already told to die, shrinks on";
  s.step(60);
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 1);
  EXPECT_EQ(s.gs().xp_lvl, 20);
  EXPECT_EQ(s.gs().chain, 2);
}

TEST(ZombieHeadshot, ThePostHeadshotSecond) {
  StreetWorld s;
  const Handle head = s.make("zombie_head_3", kHeadX, kHeadY)->handle();
  s.hit("shotgun", s.at(head));
  ASSERT_EQ(s.gs().headshots, 1);
  s.step(30);  // the knock-back is over
  ASSERT_FALSE(s.gone(head));
  ASSERT_EQ(fieldNumber(s.at(head), "push"), 0);
  const double x = s.at(head)->x;

  // It stands still, and a baseball passes it by.
  Entity* ball = s.at(s.hit("baseball", s.at(head)));
  // The ball survives with candmg still 1, which shows that the head did not take the hit. It is
  // then removed so that it cannot meet the head in the frames that follow.
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(fieldNumber(ball, "candmg"), 1);
  ball->remove();
  ASSERT_FALSE(s.gone(head));
  EXPECT_EQ(s.at(head)->x, x);
  // This is 27 frames. With the 30 before and the 1 after, the steps make 58; the other 2 of the
  // 60 are frames run inside the hit calls. A change to how many frames hit runs would shift this
  // sum.
  s.step(60 - 30 - 2 - 1);  // up to the frame before the second is over
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 0);
  s.step(1);  // one second after the headshot
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 1);
  EXPECT_EQ(s.gs().headshots, 1);
}

// Unlike a baseball, a bullet is still taken during the second after a headshot. The head has 1
// life left by then, so the first bullet brings the death forward.
TEST(ZombieHeadshot, ABulletEndsThePostHeadshotSecondEarly) {
  StreetWorld s;
  const Handle head = s.make("zombie_head", kHeadX, kHeadY)->handle();
  s.hit("shotgun", s.at(head));
  s.step(5);
  ASSERT_FALSE(s.gone(head));
  EXPECT_TRUE(s.gone(s.hit("642", s.at(head))));
  EXPECT_EQ(fieldNumber(s.at(head), "die"), 1);
}

// Both bullets are fired before a single step, so they land in the same frame. Life falls by 2 *
// 60 and shots by 2, yet there is one knock-back: its target is 20 past the head, not 40.
TEST(ZombieHits, SeveralHitsInOneFrameAllCount) {
  StreetWorld s;
  Entity* head = s.make("zombie_head_4", kHeadX, kHeadY);
  const double shots = fieldNumber(head, "shots");
  s.shot("M4", head->x, head->y);
  s.shot("M4", head->x, head->y);
  s.step();
  EXPECT_EQ(fieldNumber(head, "life"), 500 - 2 * 60);
  EXPECT_EQ(fieldNumber(head, "shots"), shots - 2);
  EXPECT_EQ(fieldNumber(head, "push"), 1);
  EXPECT_DOUBLE_EQ(fieldNumber(head, "pushx"), head->x + 20);
}

// A bullet needs both candmg and mine to do harm. With either at 0 it lies on the head for two
// frames, takes no life and is not used up.
TEST(ZombieHits, ASpentBulletHarmsNothing) {
  StreetWorld s;
  Entity* head = s.make("zombie_head", kHeadX, kHeadY);
  Entity* b = s.shot("shotgun", head->x, head->y);
  setFieldNumber(b, "candmg", 0);
  Entity* m = s.shot("shotgun", head->x, head->y);
  setFieldNumber(m, "mine", 0);
  const Handle spent = b->handle(), unarmed = m->handle();
  s.step(2);
  EXPECT_EQ(fieldNumber(head, "life"), 190);
  EXPECT_FALSE(s.gone(spent));
  EXPECT_FALSE(s.gone(unarmed));
}

struct LifeBarCase {
  double life;
  int frame;
};
void PrintTo(const LifeBarCase& c, std::ostream* os) { *os << "life " << c.life; }

class LifeBarFrames : public ::testing::TestWithParam<LifeBarCase> {};

TEST_P(LifeBarFrames, FromLifeAndLifemax) {
  StreetWorld s;
  Entity* bar = s.make("health", 400, 300);
  setFieldNumber(bar, "lifemax", 190);
  setFieldNumber(bar, "life", GetParam().life);
  s.step();
  EXPECT_EQ(bar->frame, GetParam().frame);
}

// The lower edge of a band belongs to that band: 133 is 70% of 190, 95 is 50% and 38 is 20%, and a
// tenth less gives the next frame. Life 1 still shows frame 3, but 0.5 and 0 fall back to frame 0.
INSTANTIATE_TEST_SUITE_P(Bands, LifeBarFrames,
                         ::testing::Values(LifeBarCase{190, 0}, LifeBarCase{133, 0}, LifeBarCase{132.9, 1},
                                           LifeBarCase{95, 1}, LifeBarCase{94.9, 2}, LifeBarCase{38, 2},
                                           LifeBarCase{37.9, 3}, LifeBarCase{1, 3}, LifeBarCase{0.5, 0},
                                           LifeBarCase{0, 0}));

TEST(ZombieChase, WithNoPlayerHeadsWalkLeftForever) {
  StreetWorld s;
  Entity* head = s.make("zombie_head_5", 300, 250);
  s.step();
  EXPECT_DOUBLE_EQ(head->x, 300 - 3.9);
  EXPECT_DOUBLE_EQ(head->y, 250);
  const Handle id = head->handle();
  // 201 steps of 3.9 take the head from 300 to about -484, well past the -300 checked below.
  s.step(200);
  ASSERT_FALSE(s.gone(id)) << "leaving the screen does not remove a head";
  EXPECT_LT(head->x, -300);
  EXPECT_EQ(s.world().count("health"), 0) << "no player, no life bar";
}

// The same head is read under both stages, which shows that spd is worked out again while the
// zombie lives and is not fixed when it is made.
TEST(ZombieChase, SpeedFollowsTheStage) {
  StreetWorld s;
  Entity* head = s.make("zombie_head_2", 800, 250);
  s.gs().stage = 4;
  s.step();
  EXPECT_DOUBLE_EQ(fieldNumber(head, "spd"), 2.2);
  s.gs().stage = 9;
  s.step();
  EXPECT_DOUBLE_EQ(fieldNumber(head, "spd"), 2.3);
}

TEST(ZombieChase, ChasesThePlayerAndShowsItsLifeBarNearHim) {
  StreetWorld s;
  Entity* player = s.make("player_main", 170, 340);
  Entity* head = s.make("zombie_head", 900, 340);
  s.step(120);
  EXPECT_LT(head->x, 900 - 100);
  EXPECT_LT(head->y, 340) << "it goes for a point above the player's feet";
  Entity* bar = s.world().first("health");
  ASSERT_NE(bar, nullptr);
  s.step(60);
  EXPECT_EQ(fieldNumber(bar, "start"), 1);
  EXPECT_DOUBLE_EQ(bar->y, head->y - 90);
  EXPECT_NEAR(bar->x, head->x, 2.1) << "it follows the head a frame behind";
  (void)player;
}

// A bite takes 20 hp and pushes the zombie away, so the test puts x back and clears push before it
// expects another. The second bite lands on the first frame after the pause, so any wait between
// bites has run out during the 30 paused frames.
TEST(ZombieBite, BitesOnceEveryTenFramesAndNeverWhilePaused) {
  StreetWorld s;
  Entity* player = s.make("player_main", 170, 340);
  Entity* head = s.make("zombie_head_3", 180, 300);
  s.gs().hp = 100;
  s.gs().max_hp = 100;
  s.hush();
  s.step();
  EXPECT_DOUBLE_EQ(s.gs().hp, 80);
  EXPECT_EQ(fieldNumber(player, "hit"), 1);
  EXPECT_EQ(fieldNumber(head, "push"), 1);
  EXPECT_EQ(s.started("snd_attack"), 1);

  // Keep the zombie on the player.
  head->x = 180;
  setFieldNumber(head, "push", 0);
  s.gs().paused = 1;
  s.step(30);
  EXPECT_DOUBLE_EQ(s.gs().hp, 80) << "a paused game never hurts the player";
  s.gs().paused = 0;
  head->x = 180;
  setFieldNumber(head, "push", 0);
  s.step();
  EXPECT_DOUBLE_EQ(s.gs().hp, 60);
}

TEST(ZombieExplosion, AnExplosionKillsHeadAndThroughTheBody) {
  StreetWorld s;
  const Handle a = s.make("zombie_head", 400, 200)->handle();
  const Handle b = s.make("zombie_head_2", 700, 400)->handle();
  s.make("explosion", 400, 200);
  // The centre is 80 below the head of b, so the damage has to reach the head by way of its body.
  s.make("explosion", 700, 480);  // on the body only
  s.step(3);
  EXPECT_EQ(fieldNumber(s.at(a), "die"), 1);  // dying heads shrink away: still here
  EXPECT_EQ(fieldNumber(s.at(b), "die"), 1);
}

// Every variant of the table: a rocket explodes on the head, and on the
// body exactly when the row says the body stops rockets (body five does
// not), so a new variant missing from the rocket's targets fails here.
TEST(ZombieRocket, ExplodesOnHeadsAndOnTheBodiesTheirRowSaysStopIt) {
  for (const VariantRow& row : kVariants) {
    SCOPED_TRACE(row.head);
    StreetWorld s;
    Entity* head = s.make(row.head, 500, 200);
    Entity* body = s.at(fieldHandle(head, "body_id"));
    ASSERT_TRUE(body->is(row.body));
    const Handle r = s.make("RPG_bullet", body->x, body->y + 30)->handle();
    s.step();
    EXPECT_EQ(s.gone(r), row.bodyStopsRockets);
    EXPECT_EQ(s.world().count("explosion"), row.bodyStopsRockets ? 1 : 0);
    // A rocket that the body let through must go, or it could fly on and spoil the count for the
    // second zombie.
    if (!s.gone(r)) s.at(r)->remove();

    Entity* other = s.make(row.head, 500, 400);
    const Handle r2 = s.make("RPG_bullet", other->x, other->y)->handle();
    s.step();
    EXPECT_TRUE(s.gone(r2));
    // The explosion of the first rocket is still in the world one frame later, so the total is 2
    // where the body stopped it and 1 where it did not.
    EXPECT_EQ(s.world().count("explosion"), row.bodyStopsRockets ? 2 : 1);
  }
}

// "zombie" names a family, not one kind of entity. Bodies stay out of it, so five heads give 5
// from count and 5 from setField, which returns how many it changed. Life set to 0 from outside
// kills on the next step, with no hit needed.
TEST(ZombieFamily, OnlyHeadsCount) {
  StreetWorld s;
  for (const char* k : {"zombie_head", "zombie_head_2", "zombie_head_3", "zombie_head_4", "zombie_head_5"})
    s.make(k, 900, 300);
  EXPECT_EQ(s.world().count("zombie"), 5);
  EXPECT_EQ(s.world().setField("zombie", "life", 0.0), 5);
  s.step();
  int dying = 0;
  s.world().each("zombie", [&](Entity& z) { dying += fieldNumber(&z, "die") == 1; });
  EXPECT_EQ(dying, 5);
}

}  // namespace
}  // namespace mv::test
