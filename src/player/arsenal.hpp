#pragma once
// The seven weapons in one table. The weapon number (1..7) indexes the
// arsenal arrays of the game state and is the `type` a bullet carries; every
// weapon kind, its display and WepCtrl read their row from here.
#include <array>
#include <string>

#include "game/weapon_numbers.hpp"

namespace mv {

enum class Projectile { Bullet, Baseball, Rocket };

struct WeaponRow {
  int num;
  const char* name;         // wep[n]
  const char* kind;         // the weapon entity
  const char* hud;          // its display
  int maxammo;              // wepmaxammo = starting wepammo
  int rate;                 // weprate: frames between shots, less one
  const char* ridesOn;      // the player form it attaches to
  double xoff;              // x offset from that form
  bool automatic;           // fires while held, else once per touch-down
  double delay;             // start delay in seconds when not at the run's opening
  const char* deploySound;  // at creation, priority 10; nullptr for none
  double muzzleX, muzzleY;  // muzzle offset in the unrotated weapon
  const char* fireSound;
  int firePriority;
  Projectile projectile;
  double projSpeed;
  int shakeLo, shakeHi;  // camera shake strength; 0, 0 keeps the shake's default
  bool endless;          // the display draws "~" instead of the count
  bool showsLoad;        // animation frame 1 while the tube is empty
};

// clang-format off
inline constexpr std::array<WeaponRow, kWeapons> kWeaponTable{{
// num name                 kind        hud             maxammo rate ridesOn        xoff automatic delay deploySound      muzzleX muzzleY fireSound       firePriority projectile            projSpeed shakeLo shakeHi endless showsLoad
  {1,  "Centennial",        "642",      "642_HUD",      8,      20,  "player_main", 25,  false,    1.2,  nullptr,         62,     -20,    "snd_642",      20,          Projectile::Bullet,   52,       0,      0,      false,  false},
  {2,  "Shotgun",           "shotgun",  "shotgun_HUD",  5,      60,  "player_main", 0,   false,    1.2,  nullptr,         122,    -18,    "snd_shotgun",  10,          Projectile::Bullet,   52,       3,      4,      false,  false},
  {3,  "M4",                "M4",       "M4_HUD",       30,     9,   "player_main", 0,   true,     1.2,  "snd_M4deploy",  122,    -18,    "snd_M4",       10,          Projectile::Bullet,   52,       1,      2,      false,  false},
  {4,  "M60",               "M60",      "M60_HUD",      6000,   7,   "player_M60",  0,   true,     1.0,  "snd_M60deploy", 148,    -18,    "snd_M60",      13,          Projectile::Bullet,   52,       2,      3,      true,   false},
  {5,  "Baseball Launcher", "launcher", "launcher_HUD", 20,     11,  "player_main", 0,   true,     1.2,  nullptr,         135,    -12,    "snd_baseball", 10,          Projectile::Baseball, 57,       1,      2,      false,  false},
  {6,  "RPG",               "RPG",      "RPG_HUD",      6000,   40,  "player_RPG",  55,  false,    1.2,  nullptr,         44,     -18,    "snd_RPG_fire", 10,          Projectile::Rocket,   52,       4,      4,      true,   true},
  {7,  "P90",               "P90",      "P90_HUD",      50,     8,   "player_main", 30,  true,     1.2,  "snd_M4deploy",  71,     -13,    "snd_P90",      10,          Projectile::Bullet,   52,       1,      2,      false,  false},
}};
// clang-format on

// Row n - 1 is weapon n, so the numbers read from here and from the table agree.
constexpr bool numberedInOrder() {
  for (int n = 1; n <= kWeapons; ++n)
    if (kWeaponTable[static_cast<std::size_t>(n - 1)].num != n) return false;
  return true;
}
static_assert(numberedInOrder());
static_assert(kWeaponTable[kLauncher - 1].projectile == Projectile::Baseball);
static_assert(kWeaponTable[kRpg - 1].projectile == Projectile::Rocket);

// The row of weapon n (1..kWeapons).
inline constexpr const WeaponRow& weaponRow(int n) { return kWeaponTable[static_cast<std::size_t>(n - 1)]; }

// The weapons file: the carried weapon ("num") and the owned flags, one
// key per weapon ("wephave[3]").
inline constexpr const char* kGunsFile = "Guns.ini";
inline constexpr const char* kGunsSection = "Guns";
inline std::string wephaveKey(int n) { return "wephave[" + std::to_string(n) + "]"; }

// The revolver also rides on the survivor-carrying form, which takes
// precedence over the normal one.
inline constexpr const char* kSurviveForm = "player_survive";
// The tutorial's revolver rides only on the tutorial's form.
inline constexpr const char* kTutorialForm = "player_tutorial";

// Where weapons and their displays appear.
inline constexpr double kHudX = 900, kHudY = 576;
// The start delay at the run's opening, for every weapon.
inline constexpr double kOpeningDelay = 8.4;
// Touches left of this x steer the player; above this y they do nothing.
inline constexpr double kFieldMinX = 116, kFieldMinY = 100;

}  // namespace mv
