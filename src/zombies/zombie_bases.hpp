#pragma once
// The base every zombie part derives from: a head and a body (and any later
// part of a variant) share the projectile contacts, the red hit tint, the
// horizontal hit pulse, the death shrink and their variant's row.
#include "game/takes_hits.hpp"
#include "zombies/variants.hpp"

namespace mv {

class ZombiePart : public TakesHits {
 public:
  explicit ZombiePart(const VariantRow& row) : row_(row) {}

  template <class T>
  static void describePart(FieldsOf<T, Entity>& f) {
    describeHitFlash(f);
    describeSwell(f);
    f.num(MV_MEMBER(ZombiePart, size_die)).integer(MV_MEMBER(ZombiePart, die));
  }

 protected:
  void feedbackStep() { TakesHits::feedbackStep(0.26, 0.14); }
  bool shrinkStep(double k) { return shrinkAway(*this, k, size_die); }

  const VariantRow& row_;
};

}  // namespace mv
