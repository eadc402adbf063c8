#pragma once
// Saved games in a browser. The profile folder is an IndexedDB-backed file
// system (IDBFS) mounted on the SDL preference path: files are written to
// memory as on any disk (atomically: temporary file, then rename) and the
// folder is copied to IndexedDB after each write.
#include <functional>
#include <string>

#include "engine/platform.hpp"

namespace mv {

// Mounts IDBFS on `dir` and starts reading what an earlier visit saved;
// `ready` runs once that is done (also when IndexedDB is unavailable: the
// game then plays with saves that last until the page closes).
void mountSaves(const std::string& dir, std::function<void()> ready);

// Storage that passes every call to `inner` and, after each successful
// write, copies the folder to IndexedDB. Copies never overlap: a write
// during one runs another right after it. Each copy is one IndexedDB
// transaction holding whole files, taken between two writes, so a tab
// closed at any moment keeps the files of one moment or of the next.
class SyncedStorage final : public Storage {
 public:
  explicit SyncedStorage(Storage& inner) : inner_(inner) {}
  bool exists(std::string_view file) const override { return inner_.exists(file); }
  double read(std::string_view file, std::string_view section, std::string_view key,
              double fallback) const override {
    return inner_.read(file, section, key, fallback);
  }
  bool has(std::string_view file, std::string_view section, std::string_view key) const override {
    return inner_.has(file, section, key);
  }
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& keys) override;
  using Storage::write;

 private:
  Storage& inner_;
};

}  // namespace mv
