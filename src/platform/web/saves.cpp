/*
 * Parks the ready callback in one global until the page's script calls back through the exported C
 * function; writes reach the inner storage first and request a sync only on success.
 */
#include "platform/web/saves.hpp"

#include <emscripten.h>

#include <utility>

namespace mv {

namespace {
std::function<void()> g_ready;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void mavrok_saves_loaded() {
  // The slot is emptied before the call, so a repeated notification does nothing.
  if (auto ready = std::exchange(g_ready, nullptr)) ready();
}

void mountSaves(const std::string& dir, std::function<void()> ready) {
  g_ready = std::move(ready);
  EM_ASM({ Module.mavrokSaves.mount(UTF8ToString($0), function() { _mavrok_saves_loaded(); }); }, dir.c_str());
}

bool SyncedStorage::write(std::string_view file, std::string_view section,
                          const std::vector<std::pair<std::string, double>>& keys) {
  if (!inner_.write(file, section, keys)) return false;
  EM_ASM({ Module.mavrokSaves.sync(); });
  return true;
}

}  // namespace mv
