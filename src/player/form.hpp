#pragma once
// The four player forms: `player_main` (the selected gun), `player_M60` and
// `player_RPG` (18 s of Mavrok mode with a heavy weapon) and
// `player_survive` (escorting a survivor, with the revolver). They share
// the walk along the left strip, the bite feedback, the start of the run's
// countdown and the death; each form differs only in its weapons, its
// sound and music, and how it ends.
//
// The contacts that change forms belong to the parts that bring the other
// party: the survivor and the heavy-weapon pickups, in their contacts with
// `player_main`, decide whether they may be taken and then call the public
// entry points below, which never touch the walk:
//   form.touchSurvivor(survivor)
//   form.touchM60Pickup(pickup), form.touchRPGPickup(pickup)
//   PlayerSurvive::endEscort()                        // the escort badge
#include <vector>

#include "game/feedback.hpp"
#include "game/kind.hpp"

namespace mv {

class PlayerForm : public Kind, public HitFeedback {
 public:
  int moving = 0;
  double cury = 0, newy = 0;
  double miny = 140, maxy = 535;
  int canmove = 1;
  int die = 0;
  double size_die = 0.01;

  template <class T>
  static void describe(FieldsOf<T, Entity>& f) {
    f.integer(MV_MEMBER(PlayerForm, moving)).num(MV_MEMBER(PlayerForm, cury)).num(MV_MEMBER(PlayerForm, newy));
    f.num(MV_MEMBER(PlayerForm, miny)).num(MV_MEMBER(PlayerForm, maxy)).integer(MV_MEMBER(PlayerForm, canmove));
    f.integer(MV_MEMBER(PlayerForm, die)).num(MV_MEMBER(PlayerForm, size_die));
    describeHitFlash(f);
    describeSwell(f);
  }

  void onCreate() final;
  void onStep() final;
  void onTimer(int n) final;
  void onDraw(Canvas& c) override;

  // A dying form stays what it is: nothing may turn it into a new form,
  // which would die again and raise a second results panel.
  bool dying() const { return die != 0; }
  // Creates the form `kind` at this position, hands over the walk and
  // removes this one. Null (and nothing done) while dying.
  PlayerForm* becomeForm(const char* kind);

 protected:
  // The form's own part of creation (after the common fields): `num`, the
  // weapons, timer 1, sound and music.
  virtual void createForm() = 0;
  virtual void onTimer1() {}
  // At death, before the weapons are told to die.
  virtual void onDeath() {}
  // Creates a kind of another part when the game has it (a trimmed game
  // for one part's tests may not); returns its handle, empty otherwise.
  Handle spawn(const char* kind, double x, double y);
  // Weapon handles, told to die with the form.
  virtual std::vector<Handle> weapons() const = 0;

 private:
  void walk();
  void feedback();
};

class PlayerMain final : public PlayerForm {
 public:
  Handle gun, shotgun, rifle, launcher, p90;
  static void describe(FieldsOf<PlayerMain, Entity>& f) {
    PlayerForm::describe(f);
    f.ref(MV_MEMBER(PlayerMain, gun)).ref(MV_MEMBER(PlayerMain, shotgun)).ref(MV_MEMBER(PlayerMain, rifle));
    f.ref(MV_MEMBER(PlayerMain, launcher)).ref(MV_MEMBER(PlayerMain, p90));
  }

  // Form changes on contact.
  void touchSurvivor(Entity& survivor);
  void touchM60Pickup(Entity& pickup);
  void touchRPGPickup(Entity& pickup);

 protected:
  void createForm() override;
  void onTimer1() override;
  std::vector<Handle> weapons() const override { return {gun, shotgun, rifle, launcher, p90}; }

 private:
  void takeHeavyWeapon(Entity& pickup, const char* title, const char* form);
};

// player_M60 and player_RPG: one class over a row of this table.
struct HeavyFormRow {
  const char* kind;
  const char* weapon;  // weapon entity kind
  int weaponNum;       // the weapon number the form forces while it lives
  const char* track;   // Mavrok music, played once
  int deploySound;     // priority of snd_playerdeploy at creation; 0 = none
};

// A form that forces `num` to its own weapon while it lives and gives the
// selected gun back (`numprev`) however it goes: its own end, its death, its
// removal, or the end of its screen (the pause's end button), so the next
// run never starts with its weapon.
class ForcedGunForm : public PlayerForm {
 public:
  double numprev = 0;
  void onRemove() override { giveBack(); }
  void onScreenEnd() override { giveBack(); }

 protected:
  // Remembers the selected gun and carries weapon `n` instead.
  void force(int n);
  void giveBack();
  void onDeath() override { giveBack(); }
};

class PlayerHeavy final : public ForcedGunForm {
 public:
  explicit PlayerHeavy(const HeavyFormRow& row) : row_(row) {}
  Handle m60, rpg;
  static void describe(FieldsOf<PlayerHeavy, Entity>& f) {
    PlayerForm::describe(f);
    f.num(MV_MEMBER(PlayerHeavy, numprev)).ref(MV_MEMBER(PlayerHeavy, m60)).ref(MV_MEMBER(PlayerHeavy, rpg));
  }

 protected:
  void createForm() override;
  void onTimer1() override;
  std::vector<Handle> weapons() const override { return {m60, rpg}; }

 private:
  const HeavyFormRow& row_;
};

class PlayerSurvive final : public ForcedGunForm {
 public:
  Handle gun;
  static void describe(FieldsOf<PlayerSurvive, Entity>& f) {
    PlayerForm::describe(f);
    f.num(MV_MEMBER(PlayerSurvive, numprev)).ref(MV_MEMBER(PlayerSurvive, gun));
  }
  // The escort is over: back to player_main with the weapon selected
  // before. A dying form is left to its death.
  void endEscort();

 protected:
  void createForm() override;
  std::vector<Handle> weapons() const override { return {gun}; }
};

}  // namespace mv
