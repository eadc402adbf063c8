#pragma once
// Things that take projectiles. `ShotTaker` is anything a live bullet or
// baseball can be taken by (zombie parts, shields, mines, mailboxes and
// bins, cans): it owns the contacts with bullets, baseballs and explosions
// and the one rule of who takes a shot, so the kind only says, per hit,
// whether it takes it. `TakesHits` adds `life`, the hit swell and flash and
// the knock-back that most of them share.
#include <vector>

#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "game/projectile_hits.hpp"

namespace mv {

class ShotTaker : public Kind {
 public:
  // Bullets, baseballs and both explosions, in that order; a kind adds its
  // own contacts after these.
  template <class T>
  static ContactsOf<T>& takeProjectiles(ContactsOf<T>& c) {
    return c.on("baseball", &ShotTaker::touchBaseball)
        .on("bullet", &ShotTaker::touchBullet)
        .on("explosion", &ShotTaker::touchExplosion)
        .on("explosion_2", &ShotTaker::touchExplosion);
  }

 protected:
  // A live baseball or bullet (of weapon `type`) reaches it first: true
  // when it is taken, and then it is used up; false lets it fly on, still
  // live, to the next thing in its path. False must change nothing.
  virtual bool takeBaseball() = 0;
  virtual bool takeBullet(int type) = 0;
  virtual void takeExplosion() = 0;
  // After a projectile was taken, before it is used up: what shows where
  // it struck (sparks), or what it does to the taker (a can knocked away).
  virtual void tookBaseball(const Entity& /*ball*/) {}
  virtual void tookBullet(const Entity& /*bullet*/) {}
  // False: a bullet it takes is spent, harming nothing more, but flies on.
  virtual bool stopsBullets() const { return true; }

 private:
  // Everything that takes shots whose outline the path of `projectile`
  // crossed this frame, the one it met first first: along the path, then
  // the one drawn in front (lower depth, then the later made). `self`, a
  // taker the contact phase found touching it, is always among them.
  static std::vector<ShotTaker*> metBy(World& w, const Entity& projectile, const ShotTaker& self);
  void touchBaseball(Entity& ball);
  void touchBullet(Entity& bullet);
  void touchExplosion(Entity&) { takeExplosion(); }
};

class TakesHits : public ShotTaker, public HitFeedback, public KnockBack {
 public:
  double lifemax, life;
  double size_die = 0.01;
  int die = 0;

  explicit TakesHits(double life0 = 0, double swellTo = 1.2) : HitFeedback(swellTo), lifemax(life0), life(life0) {}

  template <class T>
  static FieldsOf<T, Entity>& describeLife(FieldsOf<T, Entity>& f) {
    return f.num(MV_MEMBER(TakesHits, lifemax)).num(MV_MEMBER(TakesHits, life));
  }

  // Pushed `by` pixels right of where it stands.
  void pushBack(double by) { knockBack(x, by); }

  // Tinted red while the hit flash lasts.
  void onDraw(Canvas& c) override { drawSelf(c, flashTint()); }

 protected:
  // An explosion ends it.
  void takeExplosion() override { life = 0; }

  // Flash and swell (k kUp, kDown), the swell only while not dying.
  void feedbackStep(double kUp, double kDown) { hitFeedbackStep(xscale, die == 0, kUp, kDown); }
};

}  // namespace mv
