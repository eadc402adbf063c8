#pragma once
// How the autoplay's player aims (docs/driver.md, "The player's skill").
#include <optional>
#include <string_view>

namespace mv::sim {

// Head is the practised player and the default; the others differ only in
// the aim: Body shoots at the zombies' bodies, Miss aims at heads with an
// error large enough to miss most shots.
enum class Skill { Head, Body, Miss };
inline constexpr Skill kSkills[] = {Skill::Head, Skill::Body, Skill::Miss};
const char* skillName(Skill s);
std::optional<Skill> skillFromName(std::string_view name);

}  // namespace mv::sim
