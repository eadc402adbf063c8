/*
 * Parses the JSON list of picture groups and finds the group a screen belongs to. File loading
 * hands its text to the parser, where one bad group empties the whole list, so lookups see a
 * complete list or none.
 */
#include "platform/sdl/pictures.hpp"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/file_text.hpp"

namespace mv {

namespace {

// Appends as it goes, so on false `out` may be partly filled; the caller then abandons the whole
// group.
bool strings(const nlohmann::json& j, const char* key, std::vector<std::string>& out) {
  if (!j.contains(key) || !j[key].is_array()) return false;
  for (const auto& v : j[key]) {
    if (!v.is_string()) return false;
    out.push_back(v.get<std::string>());
  }
  return true;
}

}  // namespace

bool PictureLists::load(const std::string& path, std::string* error) {
  const std::optional<std::string> text = readFileText(path);
  if (!text) {
    groups_.clear();
    if (error) *error = "cannot read " + path;
    return false;
  }
  return loadText(*text, error);
}

bool PictureLists::loadText(std::string_view text, std::string* error) {
  groups_.clear();
  auto fail = [&](const std::string& why) {
    groups_.clear();
    if (error) *error = why;
    return false;
  };
  // With exceptions off, malformed JSON comes back as a discarded value, which the next check
  // reports.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("groups") || !j["groups"].is_array())
    return fail("not a picture list (no \"groups\" array)");
  // Shared by all groups; a screen listed twice fails the load, even within one group.
  std::set<std::string> seen;
  for (const auto& g : j["groups"]) {
    PictureGroup pg;
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return fail("a group without a name");
    pg.name = g["name"].get<std::string>();
    if (!strings(g, "screens", pg.screens) || !strings(g, "pictures", pg.pictures))
      return fail("group " + pg.name + ": \"screens\" and \"pictures\" must be lists of names");
    if (g.contains("sounds") && !strings(g, "sounds", pg.sounds))
      return fail("group " + pg.name + ": \"sounds\" must be a list of names");
    for (const std::string& s : pg.screens)
      if (!seen.insert(s).second) return fail("screen " + s + " is in two groups");
    groups_.push_back(std::move(pg));
  }
  return true;
}

// The result points into groups_, so it is invalid after the next load.
const PictureGroup* PictureLists::groupOf(std::string_view screen) const {
  for (const PictureGroup& g : groups_)
    for (const std::string& s : g.screens)
      if (s == screen) return &g;
  return nullptr;
}

}  // namespace mv
