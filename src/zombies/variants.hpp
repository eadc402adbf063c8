#pragma once
// The five zombie variants: one row each, read by the one head class and
// the one body class.
#include <array>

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

struct VariantRow {
  int variant;
  const char* head;
  const char* body;
  double lifemax;
  int shotsLo, shotsHi;
  double star_get;
  double bodyAtX, bodyAtY;      // body created at head + this
  double holdX, holdY;          // body held each frame at head + this
  std::array<double, 6> spd;    // by stage 0..4, then 5 and above; spd[0] is also the spd at creation
  int chunks;                   // thrown by a headshot
  Scream scream;
  double baseballLife;
  int baseballShots;
  std::array<HeadHit, 8> bullet;  // by bullet type 1..7 (5 and 6 fire no bullets)
  double pulsePush;
  double bodyShotgunLoss;       // head life lost by a type-2 bullet on the body
  bool bodyTakesBulletsDying;
  double bite;                  // hp lost per bite, times max_hp
  int shieldStage;              // shield carried from this stage on; 0 = never
};

inline constexpr HeadHit kNoHit{};

inline constexpr VariantRow kVariants[] = {
    {1, "zombie_head", "zombie_body", 190, 3, 3, 25, 0, 45, 0, 45, {1.9, 2, 2.1, 2.2, 2.3, 2.4}, 9, {},
     180, 10,
     {kNoHit, HeadHit{60, 1, 1, 90}, HeadHit{70, 3, 3, 90}, HeadHit{40, 1, 1, 20}, HeadHit{40, 1, 1, 20}, kNoHit,
      kNoHit, HeadHit{50, 1, 1, 20}},
     175, 95, false, 0.1, 0},
    {2, "zombie_head_2", "zombie_body_2", 90, 2, 2, 15, -14, 45, -6, 45, {1.7, 1.8, 1.9, 2, 2.2, 2.3}, 7, {},
     80, 10,
     {kNoHit, HeadHit{40, 1, 2, 90}, HeadHit{70, 2, 2, 90}, HeadHit{40, 1, 1, 20}, HeadHit{40, 1, 1, 20}, kNoHit,
      kNoHit, HeadHit{44, 1, 1, 21}},
     180, 90, true, 0.1, 0},
    {3, "zombie_head_3", "zombie_body_3", 370, 5, 5, 30, -10, 35, 0, 48, {2.4, 2.4, 2.4, 2.4, 2.4, 2.5}, 9,
     {2, 6, 2, 7, 13}, 330, 10,
     {kNoHit, HeadHit{60, 1, 1, 90}, HeadHit{90, 5, 5, 90}, HeadHit{40, 1, 1, 20}, HeadHit{40, 1, 1, 20}, kNoHit,
      kNoHit, HeadHit{70, 1, 1, 20}},
     190, 95, true, 0.2, 2},
    {4, "zombie_head_4", "zombie_body_4", 500, 7, 8, 40, -10, 35, 0, 48, {2.4, 2.4, 2.4, 2.4, 2.4, 2.5}, 9,
     {2, 9, 2, 9, 12}, 100, 6,
     {kNoHit, HeadHit{60, 1, 1, 90}, HeadHit{90, 5, 5, 90}, HeadHit{60, 1, 1, 20}, HeadHit{60, 1, 1, 20}, kNoHit,
      kNoHit, HeadHit{70, 1, 1, 20}},
     200, 95, true, 0.3, 4},
    {5, "zombie_head_5", "zombie_body_5", 190, 3, 3, 25, 0, 45, -4, 45, {3.9, 4, 4.1, 4.2, 4.3, 4.4}, 9, {},
     180, 10,
     {kNoHit, HeadHit{60, 1, 2, 90}, HeadHit{70, 3, 3, 90}, HeadHit{40, 1, 1, 20}, HeadHit{40, 1, 1, 20}, kNoHit,
      kNoHit, HeadHit{50, 1, 1, 20}},
     200, 95, true, 0.25, 0},
};

// Body hits, the same for every variant except the shotgun's loss (in the
// row): head `life` lost and how far right the head is pushed.
struct BodyHit {
  double life = 0;
  double push = 0;
};
inline constexpr std::array<BodyHit, 8> kBodyBulletHits = {
    BodyHit{}, BodyHit{20, 60}, BodyHit{95, 60}, BodyHit{20, 10}, BodyHit{20, 10}, BodyHit{}, BodyHit{}, BodyHit{22, 20}};
inline constexpr BodyHit kBodyBaseballHit{15, 50};

// Knock-backs that are not hits of a table.
inline constexpr double kHeadBaseballPush = 50;
inline constexpr double kBitePush = 100;
inline constexpr int kBiteRestFrames = 10;

inline const VariantRow& variantRow(int variant) { return kVariants[variant - 1]; }

}  // namespace mv
