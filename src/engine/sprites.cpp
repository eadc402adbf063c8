/*
 * Turns a JSON manifest into sprite records that are found by name or by position. Loading from a
 * path reads the text and hands it to the text loader, which builds one record per entry and
 * passes it to add. The vector holds the records and the map holds each name's position in it, so
 * both must change together.
 */
#include "engine/sprites.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/file_text.hpp"

namespace mv {

Outline rectOutline(double x0, double y0, double x1, double y1) {
  return Outline{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

// Replacing a known name keeps its index, so positions already handed out still mean the same
// picture. A new name can make the vector grow, which invalidates references and pointers obtained
// earlier from add or find.
const SpriteInfo& SpriteBank::add(SpriteInfo s) {
  auto it = byName_.find(s.name);
  if (it != byName_.end()) {
    s.index = it->second;
    sprites_[it->second] = std::move(s);
    return sprites_[it->second];
  }
  s.index = static_cast<int>(sprites_.size());
  // The map copies the name here, before the next line moves the record away.
  byName_.emplace(s.name, s.index);
  sprites_.push_back(std::move(s));
  return sprites_.back();
}

const SpriteInfo* SpriteBank::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &sprites_[it->second];
}

bool SpriteBank::loadManifest(const std::string& path, std::vector<std::string>* errors) {
  const std::optional<std::string> text = readFileText(path);
  if (!text) {
    if (errors) errors->push_back("cannot read " + path);
    return false;
  }
  return loadManifestText(*text, errors);
}

bool SpriteBank::loadManifestText(std::string_view text, std::vector<std::string>* errors) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (errors) errors->push_back("sprite manifest is not a JSON object");
    return false;
  }
  for (auto& [name, e] : j.items()) {
    // Each entry has its own try, and add comes last, so a throw leaves any earlier record of that
    // name untouched.
    try {
      SpriteInfo s;
      s.name = name;
      s.w = e.at("w").get<double>();
      s.h = e.at("h").get<double>();
      s.frames = e.value("frames", 1);
      if (s.frames < 1) s.frames = 1;
      s.tiles = e.value("tiles", false);
      if (e.contains("origin")) {
        s.originX = e["origin"].at(0).get<double>();
        s.originY = e["origin"].at(1).get<double>();
      }
      const auto& o = e.contains("outline") ? e["outline"] : nlohmann::json::object();
      std::vector<Vec2> pts;
      if (o.contains("rect")) {
        const auto& r = o["rect"];
        pts = rectOutline(r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(), r.at(3).get<double>())
                  .points;
      } else if (o.contains("circle")) {
        const auto& c = o["circle"];
        const double cx = c.at(0).get<double>(), cy = c.at(1).get<double>(), r = c.at(2).get<double>();
        // Sixteen points, 22.5 degrees apart; i = 4 gives (cx, cy + r).
        for (int i = 0; i < 16; ++i) pts.push_back({cx + r * std::cos(i * kPi / 8), cy + r * std::sin(i * kPi / 8)});
      } else if (o.contains("poly")) {
        for (const auto& p : o["poly"]) pts.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
        pts = convexHull(pts);
      } else {
        pts = rectOutline(0, 0, s.w, s.h).points;
      }
      // With w 40, h 20, origin (20, 10) and no outline, the corners run from (-20, -10) to (20,
      // 10).
      for (Vec2& p : pts) {
        p.x -= s.originX;
        p.y -= s.originY;
      }
      s.outline.points = std::move(pts);
      add(std::move(s));
    } catch (const std::exception& ex) {
      if (errors) errors->push_back("sprite '" + name + "': " + ex.what());
    }
  }
  return true;
}

}  // namespace mv
