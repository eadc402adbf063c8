#pragma once
// Which pictures each group of screens draws, and which effects it plays,
// from assets/pictures.json:
//
//   {"groups": [{"name": "run", "screens": ["Loading", "Level_1"],
//                "pictures": ["street", "zombie", ...],
//                "sounds": ["snd_642", ...]}, ...]}
//
// The renderer loads a group's pictures when one of its screens starts and
// frees the pictures no screen of the new group needs, so a run never
// decodes a picture while it plays. A screen belongs to one group at most;
// a screen in none loads each picture when it is first drawn. The browser
// build delivers a group's pictures and effects before its screens start.
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct PictureGroup {
  std::string name;
  std::vector<std::string> screens;
  std::vector<std::string> pictures;
  std::vector<std::string> sounds;  // may be left out: plays none
};

class PictureLists {
 public:
  // Reads the file; false (and the reason in `error`) when it is missing or
  // malformed, leaving no groups.
  bool load(const std::string& path, std::string* error = nullptr);
  bool loadText(std::string_view json, std::string* error = nullptr);
  // The group a screen belongs to, or null.
  const PictureGroup* groupOf(std::string_view screen) const;
  const std::vector<PictureGroup>& groups() const { return groups_; }

 private:
  std::vector<PictureGroup> groups_;
};

}  // namespace mv
