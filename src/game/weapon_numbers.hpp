#pragma once
// Weapon numbers: the carried weapon `num`, the index of the arsenal arrays
// and the `type` a bullet carries. Every part that keys a table by weapon
// (the arsenal, each target's bullet table) sizes it from here, so a new
// weapon cannot leave a table one row short. The weapons themselves are
// rows of the arsenal's table (`player/arsenal.hpp`).
#include <array>
#include <cstddef>
#include <initializer_list>

namespace mv {

inline constexpr int kRevolver = 1;  // the one every player starts with and always owns
inline constexpr int kShotgun = 2;
inline constexpr int kM4 = 3;
inline constexpr int kM60 = 4;
inline constexpr int kLauncher = 5;  // fires baseballs, no bullets
inline constexpr int kRpg = 6;       // fires a rocket, no bullets
inline constexpr int kP90 = 7;
inline constexpr int kWeapons = 7;

inline constexpr bool isWeapon(int n) { return n >= 1 && n <= kWeapons; }

// A table by weapon number 1..kWeapons; entry 0 answers for anything else
// (a bullet with no weapon behind it).
template <class T>
using ByWeapon = std::array<T, kWeapons + 1>;

// The entry of weapon n, or entry 0 for a number that is no weapon.
template <class T>
constexpr const T& forWeapon(const ByWeapon<T>& table, int n) {
  return table[isWeapon(n) ? static_cast<std::size_t>(n) : 0];
}

// A table by weapon written by name: byWeapon<Hit>({{kRevolver, {...}},
// {kShotgun, {...}}}); weapons not named get T{}. A number that is no weapon
// does not compile in a constant table.
template <class T>
struct WeaponEntry {
  int weapon;
  T value;
};
template <class T>
constexpr ByWeapon<T> byWeapon(std::initializer_list<WeaponEntry<T>> entries) {
  ByWeapon<T> t{};
  for (const WeaponEntry<T>& e : entries) {
    if (!isWeapon(e.weapon)) throw "no such weapon";
    t[static_cast<std::size_t>(e.weapon)] = e.value;
  }
  return t;
}

}  // namespace mv
