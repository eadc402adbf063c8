/*
 * Drives each weapon through touches and frame steps and checks when it fires, what the shot
 * creates, and how rockets, smoke and baseballs behave afterwards. A weapon entity rides on a
 * player form, while its ammunition and ready flag live in the game state under the weapon's
 * number, and a separate refire entity ends the pause between shots. Most firearm tests build an
 * Armed, wait out the start delay, set a touch and then count shots by frame. The rocket, smoke
 * and baseball tests create their entities directly in a WeaponWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "weapon_world.hpp"

namespace mv::test {
namespace {

// One weapon with the form it rides on. n is its index in wepammo, wepcan and the other weapon
// arrays, and interval is one frame more than its weprate: the Centennial's rate of 20 gives a
// shot every 21 frames.
struct WeaponCase {
  const char* kind;
  int n;
  const char* form;
  bool automatic;
  int interval;  // frames between two shots at the fastest
};
const WeaponCase kCases[] = {
    {"642", 1, "player_main", false, 21}, {"shotgun", 2, "player_main", false, 61}, {"M4", 3, "player_main", true, 10},
    {"M60", 4, "player_M60", true, 8},    {"launcher", 5, "player_main", true, 12}, {"RPG", 6, "player_RPG", false, 41},
    {"P90", 7, "player_main", true, 9},
};

// One weapon on its form, as a form would create it.
struct Armed {
  WeaponWorld ww;
  Entity* form = nullptr;
  Entity* weapon = nullptr;
  // The order matters: num must already equal n, because a weapon whose number is not selected
  // leaves in the next step, and lvl_start decides how long the start delay is. The form's depth
  // of -300 is what the weapon's -310 is measured from.
  Armed(const char* kind, int n, const char* formKind, double lvlStart = 0) {
    ww.gs().lvl_start = lvlStart;
    ww.gs().num = n;
    form = ww.make(formKind, 200, 300);
    form->depth = -300;
    weapon = ww.make(kind, 200, 300);
  }
  explicit Armed(const WeaponCase& c) : Armed(c.kind, c.n, c.form) {}
  // Steps through what is left of the start delay on the weapon's timer 0, so that a touch set
  // afterwards fires in the very next frame. The weapon must still exist when this is called.
  void waitDelay() { ww.step(weapon->timerLeft(0)); }
  bool has(const std::vector<std::string>& sounds, const std::string& s) {
    return std::find(sounds.begin(), sounds.end(), s) != sounds.end();
  }
};

// Frames between neighbouring shots, one fewer than the shots: 1, 22, 43, 64 gives 21, 21, 21.
// With no shot or a single one the result is empty.
std::vector<int> gaps(const std::vector<int>& shots) {
  std::vector<int> out;
  for (std::size_t i = 1; i < shots.size(); ++i) out.push_back(shots[i] - shots[i - 1]);
  return out;
}

TEST(Firearms, RefireIntervals) {
  for (const WeaponCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    Armed a(c);
    a.waitDelay();
    // Automatic weapons fire while held; tap weapons get a fresh touch-down
    // every frame, which is as fast as they can go.
    if (c.automatic) a.ww.touch(600, 300);
    else a.ww.tapRapidly(600, 300);
    // The window is just long enough for a fourth shot on its last frame. For the revolver that is
    // 3 * 21 + 1 = 64 frames, with shots at 1, 22, 43 and 64.
    const std::vector<int> shots = a.ww.shotFrames(3 * c.interval + 1);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0], 1);
    EXPECT_EQ(gaps(shots), std::vector<int>(3, c.interval));
  }
}

TEST(Firearms, TapWeaponsFireOncePerTouchDown) {
  for (const WeaponCase& c : kCases) {
    if (c.automatic) continue;
    SCOPED_TRACE(c.kind);
    Armed a(c);
    a.waitDelay();
    a.ww.touch(600, 300);
    // The touch is held for three whole intervals, time enough for three shots, yet only the
    // touch-down counts. The refire pause is over by the end, so the second shot below depends on
    // the new touch alone.
    EXPECT_EQ(a.ww.shotFrames(3 * c.interval).size(), 1u);
    a.ww.release();
    // Gives the release a frame of its own, so that the next touch is a new touch-down and not the
    // old one going on.
    a.ww.step();
    a.ww.touch(600, 300);
    EXPECT_EQ(a.ww.shotFrames(1).size(), 1u);
  }
}

TEST(Firearms, EmptyingShotStartsAReloadOfTwoSecondsAndAFrame) {
  struct Case {
    const char* kind;
    int n;
    int interval;
    int rounds;
    const char* sound;
  };
  for (const Case c : {Case{"642", 1, 21, 8, "snd_reload/13"}, Case{"shotgun", 2, 61, 5, "snd_shotgunreload/13"},
                       Case{"M4", 3, 10, 30, "snd_reload/13"}}) {
    SCOPED_TRACE(c.kind);
    Armed a(c.kind, c.n, "player_main");
    a.waitDelay();
    a.ww.sounds();
    a.ww.tapRapidly(600, 300);
    // The frame of the last round, counting the first shot as frame 1: (8 - 1) * 21 + 1 = 148 for
    // the revolver, 245 for the shotgun and 291 for the M4. One more frame is run below because
    // the reload sound comes a frame after that shot.
    const int emptied = (c.rounds - 1) * c.interval + 1;
    std::vector<int> shots = a.ww.shotFrames(emptied + 1);
    ASSERT_EQ(static_cast<int>(shots.size()), c.rounds);
    EXPECT_EQ(a.ww.gs().wepammo[c.n], 0);
    EXPECT_TRUE(a.has(a.ww.sounds(), c.sound));  // the frame after the emptying shot
    const std::vector<int> more = a.ww.shotFrames(121);
    ASSERT_EQ(more.size(), 1u);
    // Frames are counted from 1 again in each shotFrames call, so the frames already run are added
    // back. A first shot at frame 120 of the second window gives 121 frames since the emptying
    // shot, two seconds at 60 frames each plus one.
    const int next = emptied + 1 + more[0];
    EXPECT_EQ(next - emptied, 121);                   // touches in between did nothing
    EXPECT_EQ(a.ww.gs().wepammo[c.n], c.rounds - 1);  // refilled, then one shot
  }
}

TEST(Firearms, StartDelay) {
  struct Case {
    double lvlStart;
    const char* kind;
    int n;
    const char* form;
    int frames;
  };
  for (const Case c : {Case{1, "642", 1, "player_main", 504}, Case{0, "642", 1, "player_main", 72},
                       Case{1, "M60", 4, "player_M60", 504}, Case{0, "M60", 4, "player_M60", 60},
                       Case{0, "RPG", 6, "player_RPG", 72}}) {
    SCOPED_TRACE(std::string(c.kind) + " lvl_start " + std::to_string(c.lvlStart));
    Armed a(c.kind, c.n, c.form, c.lvlStart);
    const double full = a.ww.gs().wepammo[c.n];
    // WepCtrl had set this flag to 1; creating the weapon closes it until the start delay is over.
    EXPECT_EQ(a.ww.gs().wepcan[c.n], 0);
    a.ww.tapRapidly(600, 300);
    // The window ends on the expected frame. One shot, on that last frame, rules out both an
    // earlier and a later end of the delay, although taps come in every frame.
    const std::vector<int> shots = a.ww.shotFrames(c.frames);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], c.frames);
    EXPECT_EQ(a.ww.gs().wepammo[c.n], full - 1);
  }
}

TEST(Firearms, TouchesOutsideThePlayFieldOrWhilePausedNeverFire) {
  struct Case {
    double x, y;
    bool paused;
    int shots;
  };
  // The play field begins at x 116 and y 100, both included: 115 or 99 is one pixel outside, and
  // the corner itself fires. The last row is well inside and is held back by the pause alone.
  for (const Case c :
       {Case{115, 300, false, 0}, Case{500, 99, false, 0}, Case{116, 100, false, 1}, Case{500, 300, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.paused ? " paused" : ""));
    Armed a("M4", 3, "player_main");
    a.waitDelay();
    a.ww.gs().paused = c.paused;
    a.ww.touch(c.x, c.y);
    EXPECT_EQ(a.ww.shotFrames(1).size(), static_cast<std::size_t>(c.shots));
    EXPECT_EQ(a.ww.world().count("bullet"), c.shots);
  }
}

// Both revolvers use the slot of weapon 1, so the magazine and the ready flag are shared. One
// touch must cost one round, 8 to 7, and leave one bullet and one refire, not a pair of each.
TEST(Firearms, TwoRevolversRidingAtOnceFireOncePerTouch) {
  Armed a("642", 1, "player_main");
  a.ww.make("642", 200, 300);
  a.waitDelay();
  a.ww.touch(600, 300);
  a.ww.step();
  EXPECT_EQ(a.ww.world().count("642"), 2);
  EXPECT_EQ(a.ww.gs().wepammo[1], 7);
  EXPECT_EQ(a.ww.world().count("bullet"), 1);
  EXPECT_EQ(a.ww.world().count("refire"), 1);
}

// The shot of every weapon: where it leaves the muzzle, what it fires, how
// it sounds and shakes.
TEST(Firearms, ShotOfEveryWeapon) {
  // xoff is how far right of its form the weapon sits. mdx and mdy lead from the weapon to its
  // muzzle when it aims straight right, with y growing downwards. The shake bounds are inclusive,
  // and deploy is null for a weapon that makes no sound when created.
  struct Case {
    const char* kind;
    int n;
    const char* form;
    double xoff, mdx, mdy;
    const char* projectile;
    double speed;
    const char* sound;
    int shakeLo, shakeHi;
    const char* deploy;
  };
  const Case cases[] = {
      {"642", 1, "player_main", 25, 62, -20, "bullet", 52, "snd_642/20", -1, -1, nullptr},
      {"shotgun", 2, "player_main", 0, 122, -18, "bullet", 52, "snd_shotgun/10", 3, 4, nullptr},
      {"M4", 3, "player_main", 0, 122, -18, "bullet", 52, "snd_M4/10", 1, 2, "snd_M4deploy/10"},
      {"M60", 4, "player_M60", 0, 148, -18, "bullet", 52, "snd_M60/13", 2, 3, "snd_M60deploy/10"},
      {"launcher", 5, "player_main", 0, 135, -12, "baseball", 57, "snd_baseball/10", 1, 2, nullptr},
      {"RPG", 6, "player_RPG", 55, 44, -18, "RPG_bullet", 52, "snd_RPG_fire/10", 4, 4, nullptr},
      {"P90", 7, "player_main", 30, 71, -13, "bullet", 52, "snd_P90/10", 1, 2, "snd_M4deploy/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Armed a(c.kind, c.n, c.form);
    const auto atCreation = a.ww.sounds();
    EXPECT_EQ(atCreation.size(), c.deploy ? 1u : 0u);
    if (c.deploy) {
      EXPECT_TRUE(a.has(atCreation, c.deploy));
    }
    const std::string hud = std::string(c.kind) + "_HUD";
    ASSERT_EQ(a.ww.world().count(hud), 1);
    EXPECT_EQ(a.ww.world().first(hud)->x, 900);
    EXPECT_EQ(a.ww.world().first(hud)->y, 576);

    a.waitDelay();
    // Moved after the weapon was made at y 300, so the 320 checked below proves that the position
    // is taken from the form anew in the step, and not kept from creation.
    a.form->y = 320;  // the weapon follows its form
    const double tx = 700, ty = 180;
    a.ww.touch(tx, ty);
    a.ww.step();
    Entity& w = *a.weapon;
    EXPECT_DOUBLE_EQ(w.x, 200 + c.xoff);
    EXPECT_DOUBLE_EQ(w.y, 320);
    EXPECT_DOUBLE_EQ(w.depth, -310);
    const double th = pointDirection(w.x, w.y, tx, ty);
    EXPECT_NEAR(w.angle, th, 1e-9);
    // The muzzle offset turned by the aim angle.
    const double mx = w.x + c.mdx * dcos(th) + c.mdy * dsin(th);
    // Signs follow from y growing downwards while angles turn upwards. Aiming right, the revolver
    // at (225, 320) has its muzzle at (287, 300); aiming straight up, mdx would be taken from y
    // and mdy added to x.
    const double my = w.y - c.mdx * dsin(th) + c.mdy * dcos(th);
    // The weapon turns by the angle from its own origin, but the shot flies by the angle from the
    // muzzle. The muzzle lies beside the line of aim, so the two differ, and only the second leads
    // through the touched point.
    const double dir = pointDirection(mx, my, tx, ty);
    Entity* flash = a.ww.world().first("fire");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->x, mx, 1e-9);
    EXPECT_NEAR(flash->y, my, 1e-9);
    EXPECT_NEAR(flash->angle, dir, 1e-9);

    ASSERT_EQ(a.ww.world().count(c.projectile), 1);
    Entity& p = *a.ww.world().first(c.projectile);
    EXPECT_EQ(p.speed, c.speed);
    EXPECT_NEAR(p.direction, dir, 1e-9);
    // Moved once already, in the frame of the shot.
    EXPECT_NEAR(p.x, mx + lengthdirX(c.speed, dir), 1e-9);
    EXPECT_NEAR(p.y, my + lengthdirY(c.speed, dir), 1e-9);
    // A baseball turns by its spin from the first frame on, so its angle does not stay on the line
    // of flight.
    if (std::string(c.projectile) != "baseball") {
      EXPECT_NEAR(p.angle, dir, 1e-9);
    }
    if (std::string(c.projectile) == "bullet") {
      EXPECT_EQ(fieldNumber(p, "type"), c.n);
      EXPECT_EQ(fieldNumber(p, "mine"), 1);
      EXPECT_EQ(fieldNumber(p, "candmg"), 1);
    }
    EXPECT_TRUE(a.has(a.ww.sounds(), c.sound));
    Entity* shake = a.ww.world().first("ShakeCtrl");
    ASSERT_NE(shake, nullptr);
    const double amt = fieldNumber(*shake, "amt");
    EXPECT_GE(amt, c.shakeLo);
    EXPECT_LE(amt, c.shakeHi);
    a.ww.step();
    EXPECT_EQ(a.ww.world().count("fire"), 0);  // the flash lives one frame
  }
}

TEST(Firearms, ProjectilesFiredBackwardsAreRemovedOffScreen) {
  for (const char* kind : {"642", "launcher", "RPG"}) {
    SCOPED_TRACE(kind);
    const WeaponCase& c = *std::find_if(std::begin(kCases), std::end(kCases),
                                        [&](const WeaponCase& w) { return std::string(w.kind) == kind; });
    Armed a(c);
    a.waitDelay();
    // Still inside the play field, whose corner is (116, 100); a touch further out would fire
    // nothing.
    a.ww.touch(120, 110);  // behind the muzzle, up and to the left
    a.ww.step();
    // The launcher is automatic: held, it would fire again 12 frames after the first shot, and the
    // count below would not reach 0.
    a.ww.release();
    const char* proj = c.n == 5 ? "baseball" : c.n == 6 ? "RPG_bullet" : "bullet";
    ASSERT_EQ(a.ww.world().count(proj), 1);
    EXPECT_LT(a.ww.world().first(proj)->x, 200);
    // Thirty frames at a speed of 52 or more cover at least 1560 pixels, enough to leave the
    // screen from here. The rocket must go without an explosion, unlike at the right edge.
    a.ww.step(30);
    EXPECT_EQ(a.ww.world().count(proj), 0);
    EXPECT_EQ(a.ww.world().count("explosion"), 0);
  }
}

// player_main is still there, so this shows which form wins when both exist. The revolver's offset
// of 25 gives 300 + 25 = 325, and its depth is 10 below the survivor's -400.
TEST(Firearms, RevolverRidesOnTheSurvivorFormFirst) {
  Armed a("642", 1, "player_main");
  Entity* survive = a.ww.make("player_survive", 300, 400);
  survive->depth = -400;
  a.ww.step();
  EXPECT_EQ(a.weapon->x, 325);
  EXPECT_EQ(a.weapon->y, 400);
  EXPECT_EQ(a.weapon->depth, -410);
}

// Losing the form starts the weapon's shrinking but does not disarm it: the touch in that same
// frame still takes the M4 from 30 rounds to 29. The display stays because num still names this
// weapon.
TEST(Firearms, WithoutItsFormAWeaponShrinksAwayStillFiring) {
  Armed a("M4", 3, "player_main");
  a.waitDelay();
  a.form->remove();
  a.ww.touch(600, 300);
  a.ww.step();
  EXPECT_EQ(fieldNumber(*a.weapon, "die"), 1);
  EXPECT_EQ(a.ww.gs().wepammo[3], 29);
  EXPECT_LT(a.weapon->xscale, 1);
  EXPECT_EQ(a.weapon->yscale, a.weapon->xscale);
  // Taken while the weapon lives, since the pointer must not be used once the entity is gone,
  // whereas the handle can still be asked about.
  const Handle h = a.weapon->handle();
  a.ww.step(60);
  EXPECT_FALSE(a.ww.world().exists(h));
  EXPECT_EQ(a.ww.world().count("M4_HUD"), 1);  // the display stays
}

// A change of num removes weapon and display within one step, with none of the shrinking that
// follows the loss of a form.
TEST(Firearms, WeaponAndDisplayLeaveAtOnceWhenTheNumberChanges) {
  Armed a("642", 1, "player_main");
  a.ww.step(3);
  a.ww.gs().num = 6;
  a.ww.step();
  EXPECT_EQ(a.ww.world().count("642"), 0);
  EXPECT_EQ(a.ww.world().count("642_HUD"), 0);
}

// The refire entity, not the weapon, sets the ready flag again. If it went with the weapon,
// wepcan[1] would stay 0 and a revolver made later could be blocked. The 25 frames outlast the
// interval of 21.
TEST(Firearms, RefireFinishesWithoutItsWeapon) {
  Armed a("642", 1, "player_main");
  a.waitDelay();
  a.ww.touch(600, 300);
  a.ww.step();
  a.weapon->remove();
  a.ww.step(25);
  EXPECT_EQ(a.ww.gs().wepcan[1], 1);
  EXPECT_EQ(a.ww.world().count("refire"), 0);
}

// Frame 0 shows the loaded tube and frame 1 the empty one. Setting the frame by hand before a step
// tells whether that step writes it or leaves it alone.
TEST(Firearms, RpgShowsItsLoadState) {
  Armed a("RPG", 6, "player_RPG");
  a.weapon->frame = 1;
  a.ww.step();
  EXPECT_EQ(a.weapon->frame, 0);  // not ready, not loaded
  a.waitDelay();
  a.ww.step();
  EXPECT_EQ(a.weapon->frame, 0);  // loaded
  a.ww.touch(600, 300);
  a.ww.step(2);
  EXPECT_EQ(a.weapon->frame, 1);  // tube empty after the shot
  // With the two frames above this makes 42 since the touch, just past the RPG's interval of 41.
  a.ww.step(40);
  EXPECT_EQ(a.weapon->frame, 0);  // loaded again

  Armed b("RPG", 6, "player_RPG");
  b.ww.gs().wepcan[6] = 1;  // ready 0 with a loaded tube: frame left as it is
  b.weapon->frame = 1;
  b.ww.step();
  EXPECT_EQ(b.weapon->frame, 1);
}

// The target stands exactly where the rocket is made, so one step decides. zombie_body_5 lets the
// rocket pass although zombie_body stops it, so a similar name is not enough to be a target.
TEST(Rocket, StopsOnItsTargetsOnly) {
  struct Case {
    const char* target;
    bool stops;
  };
  for (const Case c : {Case{"zombie_head", true}, Case{"zombie_body", true}, Case{"mine", true},
                       Case{"zombie_body_5", false}, Case{"bottle", false}}) {
    SCOPED_TRACE(c.target);
    WeaponWorld ww;
    ww.make(c.target, 500, 300);
    Entity* r = ww.make("RPG_bullet", 500, 300);
    const Handle h = r->handle();
    ww.step();
    EXPECT_EQ(ww.world().exists(h), !c.stops);
    EXPECT_EQ(ww.world().count("explosion"), c.stops ? 1 : 0);
    if (c.stops) {
      EXPECT_EQ(ww.world().first("explosion")->x, 500);
    }
  }
}

TEST(Rocket, ExplodesAtTheRightEdgeAndTrailsSmoke) {
  WeaponWorld ww;
  Entity* r = ww.make("RPG_bullet", 600, 300);
  r->angle = 30;
  ww.step(2);
  ASSERT_EQ(ww.world().count("smoke"), 2);
  const std::vector<Entity*> puffs = ww.world().all("smoke");
  // Each puff lies behind the rocket and 2 pixels to its side, turned by its angle: 30 pixels back
  // for the first, 66 for the second. At 30 degrees the first is at about (575.0, 316.7).
  EXPECT_NEAR(puffs[0]->x, 600 - 30 * dcos(30) + 2 * dsin(30), 1e-9);
  EXPECT_NEAR(puffs[0]->y, 300 + 30 * dsin(30) + 2 * dcos(30), 1e-9);
  EXPECT_NEAR(puffs[1]->x, 600 - 66 * dcos(30) + 2 * dsin(30), 1e-9);
  ww.step(4);
  EXPECT_EQ(ww.world().count("smoke"), 6);
  const Handle h = r->handle();
  // Just past the right edge, with nothing there to hit: here the rocket explodes instead of
  // vanishing.
  r->x = 905;
  ww.step();
  EXPECT_FALSE(ww.world().exists(h));
  EXPECT_EQ(ww.world().count("explosion"), 1);
}

TEST(Smoke, SwellsFadesAndGoesAndSitsOverBottles) {
  WeaponWorld ww;
  Entity* s = ww.make("smoke", 400, 300);
  EXPECT_EQ(s->xscale, 0.2);
  const Handle h = s->handle();
  bool fading = false;
  // Bounded at 300 frames so that smoke which never ends fails the test and does not hang it. The
  // entity is looked at only after its handle is found to exist, because it may go in any step.
  for (int i = 0; i < 300 && ww.world().exists(h); ++i) {
    ww.step();
    if (ww.world().exists(h)) {
      EXPECT_EQ(s->depth, -300);
      fading |= fieldNumber(*s, "fade") == 1;
    }
  }
  EXPECT_TRUE(fading);
  EXPECT_FALSE(ww.world().exists(h));

  Entity* bottle = ww.make("bottle", 400, 300);
  bottle->depth = -500;
  Entity* s2 = ww.make("smoke", 400, 300);
  ww.step();
  // With a bottle in the world the smoke takes the bottle's depth less 2, here -500 - 2, in place
  // of the -300 it had alone.
  EXPECT_EQ(s2->depth, -502);
}

// The ball starts at half size, swells past 1.1 and settles near 1 with grow back at 0. Its spin
// is chosen once, between -14 and 14 degrees, and added to the angle in each frame.
TEST(Baseball, PopsInAndSpins) {
  WeaponWorld ww;
  const Handle h = ww.make("baseball", 400, 300)->handle();
  Entity* b = ww.world().get(h);
  EXPECT_EQ(b->xscale, 0.5);
  const double spin = fieldNumber(*b, "spin");
  EXPECT_GE(spin, -14);
  EXPECT_LE(spin, 14);
  double peak = 0;
  for (int i = 0; i < 60; ++i) {
    const double a0 = b->angle;
    ww.step();
    // Fetched again through the handle after each step, so a ball that is removed too early ends
    // the test with a message and not with a stale pointer.
    b = ww.world().get(h);
    ASSERT_NE(b, nullptr) << "gone after " << i + 1 << " frames";
    EXPECT_NEAR(b->angle, a0 + spin, 1e-9);
    peak = std::max(peak, b->xscale);
  }
  EXPECT_GT(peak, 1.1);
  EXPECT_EQ(fieldNumber(*b, "grow"), 0);
  EXPECT_LE(b->xscale, 1.01);
  EXPECT_EQ(b->yscale, b->xscale);
  b->x = 980;
  ww.step();
  EXPECT_FALSE(ww.world().exists(h));
}

}  // namespace
}  // namespace mv::test
