#pragma once
// One game over the headless platform, as the driver runs it: the storage
// folder, the simulated device and services set up from the options, the
// touch state of the next frame, and hooks for recording and drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assembly/game.hpp"
#include "platform/headless/bundle.hpp"
#include "sim/options.hpp"

namespace mv::sim {

// The storage folder: the one given (created when missing) or a fresh
// temporary one, removed with this object.
class DataDir {
 public:
  // Throws std::runtime_error when `path` exists but is not a folder, or
  // cannot be created.
  explicit DataDir(const std::string& path);
  ~DataDir();
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

class Session {
 public:
  explicit Session(const Options& o);

  Game& game() { return *game_; }
  World& world() { return game_->world(); }
  const World& world() const { return game_->world(); }
  HeadlessPlatform& plat() { return plat_; }
  const std::string& dataPath() const { return data_.path(); }

  // The first touch point: held at (x, y) from the next frame on (begun in
  // that frame when it was not held), or released in the next frame.
  void touch(double x, double y);
  void release();
  // The back key goes down in the next frame.
  void back() { input_.back = true; }
  bool held() const { return held_; }

  // Runs one frame with the pending touch state. Whatever the game throws
  // passes through; the frame still counts as run.
  void step();
  // Runs one frame with the given touch state (replays); the pending state
  // is left as it was.
  void stepWith(const TouchInput& in);
  std::int64_t frame() const { return world().frame(); }

  // Called before each frame with the touch state it will see, and after it.
  std::function<void(const TouchInput&)> beforeFrame;
  std::function<void()> afterFrame;

 private:
  DataDir data_;
  HeadlessPlatform plat_;
  std::unique_ptr<Game> game_;
  TouchInput input_;
  bool held_ = false;
};

}  // namespace mv::sim
