#pragma once
// The base of things that take projectiles (zombie parts, mines, and the
// props, shields and bottles to come): `life`, the hit swell and flash, the
// knock-back, and the contacts with bullets, baseballs and explosions. The
// shared rule of a live projectile (game/projectile_hits.hpp) is applied
// here once; the kind gets one hook per hit and says whether it took it.
#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "game/projectile_hits.hpp"

namespace mv {

class TakesHits : public Kind, public HitFeedback, public KnockBack {
 public:
  double lifemax, life;
  double size_die = 0.01;
  int die = 0;

  explicit TakesHits(double life0 = 0, double swellTo = 1.2) : HitFeedback(swellTo), lifemax(life0), life(life0) {}

  template <class T>
  static FieldsOf<T, Entity>& describeLife(FieldsOf<T, Entity>& f) {
    return f.num(MV_MEMBER(TakesHits, lifemax)).num(MV_MEMBER(TakesHits, life));
  }
  // Bullets, baseballs and both explosions, in that order; a kind adds its
  // own contacts after these.
  template <class T>
  static ContactsOf<T>& takeProjectiles(ContactsOf<T>& c) {
    return c.on("baseball", &TakesHits::touchBaseball).on("bullet", &TakesHits::touchBullet)
        .on("explosion", &TakesHits::touchExplosion).on("explosion_2", &TakesHits::touchExplosion);
  }

  // Pushed `by` pixels right of where it stands.
  void pushBack(double by) { knockBack(x, by); }

  // Tinted red while the hit flash lasts.
  void onDraw(Canvas& c) override { drawSelf(c, flashTint()); }

 protected:
  // A live baseball or bullet (of weapon `type`) touches it: true when it
  // is taken, and then it is used up; false lets it fly on, still live.
  virtual bool takeBaseball() = 0;
  virtual bool takeBullet(int type) = 0;
  // An explosion ends it.
  virtual void takeExplosion() { life = 0; }
  // After a bullet was taken, before it is used up: what shows where it
  // struck (sparks).
  virtual void tookBullet(const Entity& /*bullet*/) {}
  // Something held in front of it that the projectile reached first this
  // frame and that takes it instead (a zombie's shield), or null.
  virtual TakesHits* screenFor(const Entity& /*projectile*/) { return nullptr; }

  // Flash and swell (k kUp, kDown), the swell only while not dying.
  void feedbackStep(double kUp, double kDown) { hitFeedbackStep(xscale, die == 0, kUp, kDown); }

 private:
  void touchBaseball(Entity& ball) {
    if (!liveBaseball(ball)) return;
    TakesHits* taker = screenFor(ball);
    if ((taker ? taker : this)->takeBaseball()) useUp(ball);
  }
  void touchBullet(Entity& bullet) {
    if (!liveBullet(bullet)) return;
    TakesHits* taker = screenFor(bullet);
    if (!taker) taker = this;
    if (!taker->takeBullet(bulletType(bullet))) return;
    taker->tookBullet(bullet);
    useUp(bullet);
  }
  void touchExplosion(Entity&) { takeExplosion(); }
};

}  // namespace mv
