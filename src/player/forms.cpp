// The player forms: the walk along the left strip, bites, the countdown at
// a run's start, death, and the form changes.
#include "player/arsenal.hpp"
#include "player/form.hpp"
#include "player/kinds.hpp"
#include "player/state.hpp"

namespace mv {

namespace {

// The touch strip: x 0 up to the play field, which starts at 116. A touch
// between 115 and 116 (possible on scaled displays) still steers, so the
// strip and the field leave no dead band between them.
constexpr double kStripEnd = 116;

constexpr HeavyFormRow kHeavyForms[] = {
    {"player_M60", "M60", kM60, "music_mavrok_m60", 0},
    {"player_RPG", "RPG", kRpg, "music_mavrok_rpg", 13},
};

void setDie(World& w, Handle h) {
  if (Entity* e = w.get(h)) writeField(*e, "die", 1.0);
}

}  // namespace

// --- shared by every form -------------------------------------------------

void PlayerForm::onCreate() {
  cury = y;
  depth = -y;
  xscale = yscale = 1;
  frame_speed = 0.2;
  createForm();
  setTimer(0, seconds(1));
}

Handle PlayerForm::spawn(const char* kind, double px, double py) {
  Entity* e = world().create(kind, px, py);
  return e ? e->handle() : Handle{};
}

void PlayerForm::onTimer(int n) {
  if (n == 0) {
    // Only a player_main at the very start of a run meets lvl_start 1.
    if (gs().lvl_start == 1 && opensRun()) {
      Entity* dark = world().create("dark_start", 0, 0);
      if (Entity* digit = world().get(spawn("countdown_3", world().screenW() / 2, world().screenH() / 2)))
        digit->depth = dark->depth - 2;
    }
  } else if (n == 1) {
    onTimer1();
  }
}

void PlayerForm::onStep() {
  walk();
  if (gs().hp <= 0 && die == 0) {
    die = 1;
    onDeath();
    spawn("dark", 0, 0);
    spawn("die_msg", world().screenW() / 2, world().screenH() / 2 - 60);
    for (Handle h : weapons()) setDie(world(), h);
  }
  feedback();
}

void PlayerForm::walk() {
  const GameRecord& s = gs();
  const Touch& t = world().touch();
  cury = y;
  if (t.held && canmove == 1 && s.paused == 0 && t.x >= 0 && t.x < kStripEnd) {
    moving = 1;
    newy = t.y;
  }
  if (moving == 1 && s.paused == 0) {
    if (newy - cury >= s.player_spd || newy - cury <= -s.player_spd) {
      speed = s.player_spd;
      direction = newy > cury ? 270 : 90;
    } else {
      moving = 0;
    }
  }
  if (moving == 0) speed = 0;
  // The speed set last frame is left as it is: the form takes one more step
  // after a pause begins.
  if (s.paused == 1 && moving == 1) moving = 0;
  // Motion runs after every handler, so the limits hold at the start of the
  // frame and the drawn position may pass them by one step.
  if (y < miny) y = miny;
  if (y > maxy) y = maxy;
  depth = -y;
}

void PlayerForm::feedback() {
  // A bite during the return (grow 2, size 1) peaks at once toward 1 and
  // keeps returning; one during the stretch changes nothing.
  hitFeedbackStep(xscale, die == 0, 0.24, 0.12);
  if (die == 1 && shrinkAway(*this, 0.23, size_die)) remove();
}

void PlayerForm::onDraw(Canvas& c) { drawSelf(c, flashTint()); }

PlayerForm* PlayerForm::becomeForm(const char* kind) {
  if (dying()) return nullptr;
  auto* next = dynamic_cast<PlayerForm*>(world().create(kind, x, y));
  if (next) {
    next->moving = moving;
    next->newy = newy;
  }
  remove();
  return next;
}

// --- player_main ------------------------------------------------------------

void PlayerMain::createForm() {
  // All five base guns; every one but the selected gun removes itself.
  gun = spawn(weaponRow(kRevolver).kind, x + 25, y);
  shotgun = spawn("shotgun", x, y);
  rifle = spawn("M4", x, y);
  launcher = spawn("launcher", x, y);
  p90 = spawn("P90", x, y);
  setTimer(1, seconds(1.0 / 3));
}

void PlayerMain::onTimer1() { sound("snd_playerdeploy", 10); }

void PlayerMain::touchSurvivor(Entity& /*survivor*/) {
  // The gun is not told to die: with `num` forced to 1 it leaves by itself
  // unless it is the revolver.
  becomeForm("player_survive");
}

void PlayerMain::touchM60Pickup(Entity& pickup) { takeHeavyWeapon(pickup, "mavrok_title", "player_M60"); }
void PlayerMain::touchRPGPickup(Entity& pickup) { takeHeavyWeapon(pickup, "mavrok_title_2", "player_RPG"); }

void PlayerMain::takeHeavyWeapon(Entity& pickup, const char* title, const char* form) {
  if (dying()) return;
  if (numberField(pickup, "make") != 1) return;
  // One pickup starts one change, however many frames it overlaps.
  writeField(pickup, "make", 0.0);
  writeField(pickup, "die", 1.0);
  world().each("fade", [](Entity& e) { e.remove(); });
  spawn("mavrok_fade", 0, 0);
  spawn("RageCtrl", 0, 0);
  spawn(title, -1400, y);
  becomeForm(form);
}

// --- player_M60, player_RPG -----------------------------------------------

// --- forms that carry a weapon of their own ------------------------------------

void ForcedGunForm::force(int n) {
  numprev = part<PlayerState>().num;
  part<PlayerState>().num = n;
}

void ForcedGunForm::giveBack() { part<PlayerState>().num = numprev; }

void PlayerHeavy::createForm() {
  force(row_.weaponNum);
  (row_.weaponNum == kM60 ? m60 : rpg) = spawn(row_.weapon, x, y);
  setTimer(1, seconds(18));
  if (row_.deploySound) sound("snd_playerdeploy", row_.deploySound);
  Audio& a = world().audio();
  a.stopMusic();
  a.playMusic(row_.track, false);
}

void PlayerHeavy::onTimer1() {
  // A dying form just finishes its death.
  if (dying()) return;
  Audio& a = world().audio();
  if (paused()) {
    // Try again later; a playing track starts over from its beginning.
    // Paused music counts as not playing: the resume brings it back where
    // it stood.
    setTimer(1, seconds(5));
    if (a.musicPlaying()) {
      a.stopMusic();
      a.playMusic(row_.track, false);
    }
    return;
  }
  world().each(row_.weapon, [](Entity& e) { writeField(e, "die", 1.0); });
  giveBack();
  becomeForm("player_main");
  world().each("mavrok_fade", [](Entity& e) { e.remove(); });
  world().create("fade", 0, 0);
  world().each("RageCtrl", [](Entity& e) { e.remove(); });
  a.stopMusic();
  a.playMusic("music_run", true);
}

// --- player_survive -----------------------------------------------------------

void PlayerSurvive::createForm() {
  force(kRevolver);
  gun = spawn(weaponRow(kRevolver).kind, x, y);
}

void PlayerSurvive::endEscort() {
  if (dying()) return;
  giveBack();
  becomeForm("player_main");
}

// --- player_tutorial ------------------------------------------------------------

void PlayerTutorial::createForm() {
  canmove = 0;
  gun = spawn("642_tutorial", x + 25, y);
  setTimer(1, seconds(1.0 / 3));
}

void PlayerTutorial::onTimer1() { sound("snd_playerdeploy", 10); }

KindDef playerMain() { return kindDef<PlayerMain>(); }
KindDef playerHeavy(std::string_view name) {
  return kindDef<PlayerHeavy>(std::cref(rowNamed(kHeavyForms, &HeavyFormRow::kind, name)));
}
KindDef playerSurvive() { return kindDef<PlayerSurvive>(); }
KindDef playerTutorial() { return kindDef<PlayerTutorial>(); }

}  // namespace mv
