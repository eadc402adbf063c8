/*
 * Bridges the game's storage to the page's JavaScript: mountSaves parks two callbacks that the
 * exported C functions later fire, while SyncedStorage writes through the inner storage first and
 * then asks the page to copy that file.
 */
#include "platform/web/saves.hpp"

#include <emscripten.h>

#include <utility>

namespace mv {

namespace {
std::function<void()> g_ready;
std::function<void()> g_replaced;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void mavrok_saves_loaded() {
  // The exchange empties the slot before the call, so a repeated signal finds nothing to run.
  if (auto ready = std::exchange(g_ready, nullptr)) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void mavrok_saves_replaced() {
  if (auto replaced = std::exchange(g_replaced, nullptr)) replaced();
}

void mountSaves(const std::string& dir, std::function<void()> ready, std::function<void()> replaced) {
  // Both slots are filled before mount starts, so even an immediate answer finds its callback.
  g_ready = std::move(ready);
  g_replaced = std::move(replaced);
  EM_ASM(
      {
        Module.mavrokSaves.mount(
            UTF8ToString($0), function() { _mavrok_saves_loaded(); }, function() { _mavrok_saves_replaced(); });
      },
      dir.c_str());
}

bool SyncedStorage::write(std::string_view file, std::string_view section,
                          const std::vector<std::pair<std::string, double>>& keys) {
  if (!inner_.write(file, section, keys)) return false;
  // A string_view need not end in a zero byte, which UTF8ToString relies on to find the end.
  const std::string name(file);
  EM_ASM({ Module.mavrokSaves.sync(UTF8ToString($0)); }, name.c_str());
  return true;
}

bool SyncedStorage::savesFailing() const {
  // The memory file system refusing a file (out of memory) counts as much
  // as IndexedDB refusing its copy.
  if (inner_.savesFailing()) return true;
  return EM_ASM_INT({ return Module.mavrokSaves.failing() ? 1 : 0; }) != 0;
}

}  // namespace mv
