#pragma once
// Saved games in a browser. The profile folder lives in memory (files are
// written as on any disk, atomically: temporary file, then rename) and each
// written file is copied to IndexedDB (pre.js). One tab at a time writes the
// profile; README.md here tells how the others wait and how a failed copy
// comes back.
#include <functional>
#include <string>

#include "engine/platform.hpp"

namespace mv {

// Reads what an earlier visit saved in `dir` once this tab may write the
// profile; `ready` runs once that is done (also when IndexedDB is
// unavailable: the game then plays with saves that last until the page
// closes). `replaced` runs when another tab takes the profile over: the game
// must stop, as nothing it writes from then on is kept.
void mountSaves(const std::string& dir, std::function<void()> ready, std::function<void()> replaced);

// Storage that passes every call to `inner` and, after each successful
// write, copies the file to IndexedDB. Copies never overlap: files written
// during one go in the next. Each copy is one IndexedDB transaction holding
// whole files, taken between two writes, so a tab closed at any moment keeps
// the files of one moment or of a later one. A failed copy is tried again
// until one gets through; savesFailing() is true meanwhile.
class SyncedStorage final : public Storage {
 public:
  explicit SyncedStorage(Storage& inner) : inner_(inner) {}
  bool exists(std::string_view file) const override { return inner_.exists(file); }
  double read(std::string_view file, std::string_view section, std::string_view key, double fallback) const override {
    return inner_.read(file, section, key, fallback);
  }
  bool has(std::string_view file, std::string_view section, std::string_view key) const override {
    return inner_.has(file, section, key);
  }
  bool write(std::string_view file, std::string_view section,
             const std::vector<std::pair<std::string, double>>& keys) override;
  using Storage::write;
  bool savesFailing() const override;

 private:
  Storage& inner_;
};

}  // namespace mv
