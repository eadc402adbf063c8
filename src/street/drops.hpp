#pragma once
// Drops of breakables: the one place where a destroyed mine or a broken
// mailbox or bin leaves its pickup. The breakable rolls its `type` once, at
// its creation, from the table's twelve weights (rollDropType), and hands it
// to createDrop when it breaks with a drop due. Each pickup then decides for
// itself whether it stays, turns into another or vanishes; a pickup that
// needs an unlock from the red-star store asks the same table what it is
// (unlockedAs): itself when unlocked, else the first unlocked pickup of its
// row's list, else nothing.
#include <array>
#include <string_view>

#include "engine/random.hpp"
#include "engine/world.hpp"
#include "game/record.hpp"

namespace mv {

struct DropRow {
  int type;
  const char* kind;
  int weight;                                // in 12
  double SessionState::*unlocked = nullptr;  // the unlock it needs; null: none
  std::array<const char*, 2> instead = {};   // shown in its place while locked, first unlocked first
};
// 0 health pack (4 in 12), 1 M60 (3), 2 RPG (2), 3 airstrike (1), 4 pulse (2).
inline constexpr DropRow kDrops[] = {
    {0, "health_pack", 4},
    {1, "M60_pickup", 3, &SessionState::got_m60, {"RPG_pickup", nullptr}},
    {2, "RPG_pickup", 2, &SessionState::got_rpg, {"M60_pickup", nullptr}},
    {3, "airstrike", 1, &SessionState::got_air, {"RPG_pickup", "M60_pickup"}},
    {4, "pulse", 2},
};

struct Unlocked {
  bool show = false;              // the pickup itself shows
  const char* instead = nullptr;  // else this kind takes its place; null: nothing
};
// What the drop `kind` shows as with the unlocks of `g`. Throws for a kind
// the table does not hold.
Unlocked unlockedAs(const GameRecord& g, std::string_view kind);
// Whether a run can drop a heavy weapon's pickup (the M60's or the RPG's),
// whose frenzy plays its own music: only once one is unlocked.
bool heavyPickupsShow(const GameRecord& g);

// A drop type drawn by the table's weights: one draw of a whole number
// 0..11, as from the twelve values 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 4, 4.
int rollDropType(Rng& rng);
// The pickup of drop `type` at (x, y); an unknown type drops nothing.
// Returns it, or null (also while its kind is not in the game).
Entity* createDrop(World& w, double x, double y, int type);

}  // namespace mv
