#include "street/drops.hpp"

namespace mv {

namespace {
constexpr int totalWeight() {
  int n = 0;
  for (const DropRow& r : kDrops) n += r.weight;
  return n;
}
static_assert(totalWeight() == 12);
}  // namespace

int rollDropType(Rng& rng) {
  int roll = rng.irange(0, totalWeight() - 1);
  for (const DropRow& r : kDrops) {
    if (roll < r.weight) return r.type;
    roll -= r.weight;
  }
  return kDrops[0].type;  // not reached: the weights cover every roll
}

Entity* createDrop(World& w, double x, double y, int type) {
  for (const DropRow& r : kDrops)
    if (r.type == type) return w.create(r.kind, x, y);
  return nullptr;
}

}  // namespace mv
