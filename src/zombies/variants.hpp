#pragma once
// The five zombie variants: one row each, read by the one head class and
// the one body class.
#include <array>
#include <cstddef>

#include "game/weapon_numbers.hpp"

namespace mv {

// What a head hit does: `life` lost, `shots` lost (a whole number drawn
// from lo..hi) and how far right the head is pushed.
struct HeadHit {
  double life = 0;
  int shotsLo = 0, shotsHi = 0;
  double push = 0;
};

struct Scream {
  int firstLo = 0, firstHi = 0;  // seconds to the first scream; 0: never screams
  int lo = 0, hi = 0;            // seconds between later screams
  int priority = 0;
};

// Rows are written with designated initializers, so each number says what
// it is and a pair written in the wrong order does not compile.
struct VariantRow {
  int variant;
  const char* head;
  const char* body;
  double lifemax;
  int shotsLo, shotsHi;
  double star_get;
  double bodyAtX, bodyAtY;    // body created at head + this
  double holdX, holdY;        // body held each frame at head + this
  std::array<double, 6> spd;  // by stage 0..4, then 5 and above; spd[0] is also the spd at creation
  int chunks;                 // thrown by a headshot
  Scream scream;
  double baseballLife;
  int baseballShots;
  ByWeapon<HeadHit> bullet;  // by bullet type (the launcher and the RPG fire none)
  double pulsePush;
  double bodyShotgunLoss;  // head life lost by a shotgun bullet on the body
  bool bodyTakesBulletsDying;
  double bite;                   // hp lost per bite, times max_hp
  int shieldStage;               // shield carried from this stage on; 0 = never
  bool bodyStopsRockets = true;  // the head always does; a rocket flies through a body without this
};

inline constexpr VariantRow kVariants[] = {
    {.variant = 1,
     .head = "zombie_head",
     .body = "zombie_body",
     .lifemax = 190,
     .shotsLo = 3,
     .shotsHi = 3,
     .star_get = 25,
     .bodyAtX = 0,
     .bodyAtY = 45,
     .holdX = 0,
     .holdY = 45,
     .spd = {1.9, 2, 2.1, 2.2, 2.3, 2.4},
     .chunks = 9,
     .scream = {},
     .baseballLife = 180,
     .baseballShots = 10,
     .bullet = byWeapon<HeadHit>({
         {kRevolver, {.life = 60, .shotsLo = 1, .shotsHi = 1, .push = 90}},
         {kShotgun, {.life = 70, .shotsLo = 3, .shotsHi = 3, .push = 90}},
         {kM4, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kM60, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kP90, {.life = 50, .shotsLo = 1, .shotsHi = 1, .push = 20}},
     }),
     .pulsePush = 175,
     .bodyShotgunLoss = 95,
     .bodyTakesBulletsDying = false,
     .bite = 0.1,
     .shieldStage = 0,
     .bodyStopsRockets = true},
    {.variant = 2,
     .head = "zombie_head_2",
     .body = "zombie_body_2",
     .lifemax = 90,
     .shotsLo = 2,
     .shotsHi = 2,
     .star_get = 15,
     .bodyAtX = -14,
     .bodyAtY = 45,
     .holdX = -6,
     .holdY = 45,
     .spd = {1.7, 1.8, 1.9, 2, 2.2, 2.3},
     .chunks = 7,
     .scream = {},
     .baseballLife = 80,
     .baseballShots = 10,
     .bullet = byWeapon<HeadHit>({
         {kRevolver, {.life = 40, .shotsLo = 1, .shotsHi = 2, .push = 90}},
         {kShotgun, {.life = 70, .shotsLo = 2, .shotsHi = 2, .push = 90}},
         {kM4, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kM60, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kP90, {.life = 44, .shotsLo = 1, .shotsHi = 1, .push = 21}},
     }),
     .pulsePush = 180,
     .bodyShotgunLoss = 90,
     .bodyTakesBulletsDying = true,
     .bite = 0.1,
     .shieldStage = 0,
     .bodyStopsRockets = true},
    {.variant = 3,
     .head = "zombie_head_3",
     .body = "zombie_body_3",
     .lifemax = 370,
     .shotsLo = 5,
     .shotsHi = 5,
     .star_get = 30,
     .bodyAtX = -10,
     .bodyAtY = 35,
     .holdX = 0,
     .holdY = 48,
     .spd = {2.4, 2.4, 2.4, 2.4, 2.4, 2.5},
     .chunks = 9,
     .scream = {.firstLo = 2, .firstHi = 6, .lo = 2, .hi = 7, .priority = 13},
     .baseballLife = 330,
     .baseballShots = 10,
     .bullet = byWeapon<HeadHit>({
         {kRevolver, {.life = 60, .shotsLo = 1, .shotsHi = 1, .push = 90}},
         {kShotgun, {.life = 90, .shotsLo = 5, .shotsHi = 5, .push = 90}},
         {kM4, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kM60, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kP90, {.life = 70, .shotsLo = 1, .shotsHi = 1, .push = 20}},
     }),
     .pulsePush = 190,
     .bodyShotgunLoss = 95,
     .bodyTakesBulletsDying = true,
     .bite = 0.2,
     .shieldStage = 2,
     .bodyStopsRockets = true},
    {.variant = 4,
     .head = "zombie_head_4",
     .body = "zombie_body_4",
     .lifemax = 500,
     .shotsLo = 7,
     .shotsHi = 8,
     .star_get = 40,
     .bodyAtX = -10,
     .bodyAtY = 35,
     .holdX = 0,
     .holdY = 48,
     .spd = {2.4, 2.4, 2.4, 2.4, 2.4, 2.5},
     .chunks = 9,
     .scream = {.firstLo = 2, .firstHi = 9, .lo = 2, .hi = 9, .priority = 12},
     .baseballLife = 100,
     .baseballShots = 6,
     .bullet = byWeapon<HeadHit>({
         {kRevolver, {.life = 60, .shotsLo = 1, .shotsHi = 1, .push = 90}},
         {kShotgun, {.life = 90, .shotsLo = 5, .shotsHi = 5, .push = 90}},
         {kM4, {.life = 60, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kM60, {.life = 60, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kP90, {.life = 70, .shotsLo = 1, .shotsHi = 1, .push = 20}},
     }),
     .pulsePush = 200,
     .bodyShotgunLoss = 95,
     .bodyTakesBulletsDying = true,
     .bite = 0.3,
     .shieldStage = 4,
     .bodyStopsRockets = true},
    {.variant = 5,
     .head = "zombie_head_5",
     .body = "zombie_body_5",
     .lifemax = 190,
     .shotsLo = 3,
     .shotsHi = 3,
     .star_get = 25,
     .bodyAtX = 0,
     .bodyAtY = 45,
     .holdX = -4,
     .holdY = 45,
     .spd = {3.9, 4, 4.1, 4.2, 4.3, 4.4},
     .chunks = 9,
     .scream = {},
     .baseballLife = 180,
     .baseballShots = 10,
     .bullet = byWeapon<HeadHit>({
         {kRevolver, {.life = 60, .shotsLo = 1, .shotsHi = 2, .push = 90}},
         {kShotgun, {.life = 70, .shotsLo = 3, .shotsHi = 3, .push = 90}},
         {kM4, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kM60, {.life = 40, .shotsLo = 1, .shotsHi = 1, .push = 20}},
         {kP90, {.life = 50, .shotsLo = 1, .shotsHi = 1, .push = 20}},
     }),
     .pulsePush = 200,
     .bodyShotgunLoss = 95,
     .bodyTakesBulletsDying = true,
     .bite = 0.25,
     .shieldStage = 0,
     .bodyStopsRockets = false},
};

// Row v - 1 is variant v.
constexpr bool variantsInOrder() {
  for (std::size_t i = 0; i < std::size(kVariants); ++i)
    if (kVariants[i].variant != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(variantsInOrder());

// Body hits, the same for every variant except the shotgun's loss (in the
// row): head `life` lost and how far right the head is pushed.
struct BodyHit {
  double life = 0;
  double push = 0;
};
inline constexpr ByWeapon<BodyHit> kBodyBulletHits = byWeapon<BodyHit>({
    {kRevolver, {.life = 20, .push = 60}},
    {kShotgun, {.life = 95, .push = 60}},
    {kM4, {.life = 20, .push = 10}},
    {kM60, {.life = 20, .push = 10}},
    {kP90, {.life = 22, .push = 20}},
});
inline constexpr BodyHit kBodyBaseballHit{15, 50};

// Knock-backs that are not hits of a table.
inline constexpr double kHeadBaseballPush = 50;
inline constexpr double kBitePush = 100;
inline constexpr int kBiteRestFrames = 10;

inline const VariantRow& variantRow(int variant) { return kVariants[variant - 1]; }

}  // namespace mv
