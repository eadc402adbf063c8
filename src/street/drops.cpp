/*
 * Reads the drop table by weight to roll a type, by type to create its pickup, and by kind to
 * settle what a locked pickup becomes.
 */
#include "street/drops.hpp"

#include <stdexcept>
#include <string>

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
    // A roll of 5 is past the health pack's 4, drops to 1, and falls within the M60's 3.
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

namespace {
const DropRow& dropRow(std::string_view kind) {
  for (const DropRow& r : kDrops)
    if (kind == r.kind) return r;
  throw std::logic_error("no drop row for " + std::string(kind));
}
// The null test must come first, since a row without an unlock has no field to read.
bool isUnlocked(const GameRecord& g, const DropRow& r) { return !r.unlocked || g.*r.unlocked == 1; }
}  // namespace

Unlocked unlockedAs(const GameRecord& g, std::string_view kind) {
  const DropRow& row = dropRow(kind);
  if (isUnlocked(g, row)) return {true, nullptr};
  // Looks one level deep: a locked airstrike with only the M60 unlocked skips the RPG and gives
  // the M60.
  for (const char* other : row.instead)
    if (other && isUnlocked(g, dropRow(other))) return {false, other};
  return {};
}

bool heavyPickupsShow(const GameRecord& g) {
  for (const char* kind : {"M60_pickup", "RPG_pickup"})
    if (unlockedAs(g, kind).show) return true;
  return false;
}

}  // namespace mv
