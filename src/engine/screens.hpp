#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/config.hpp"
#include "engine/small_fn.hpp"

namespace mv {

class World;

// A screen: its area (menus may be taller or wider than the display and
// scroll) and the layout that creates its starting entities.
struct ScreenInfo {
  std::string name;
  double w = kScreenW, h = kScreenH;
  SmallFn<void(World&)> layout;
};

class ScreenRegistry {
 public:
  ScreenInfo& add(ScreenInfo s) {
    auto& slot = screens_[s.name];
    slot = std::move(s);
    return slot;
  }
  const ScreenInfo* find(std::string_view name) const {
    auto it = screens_.find(name);
    return it == screens_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ScreenInfo, std::less<>>& all() const { return screens_; }

 private:
  std::map<std::string, ScreenInfo, std::less<>> screens_;
};

}  // namespace mv
