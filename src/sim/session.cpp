#include "sim/session.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "sim/demo.hpp"

namespace mv::sim {

namespace fs = std::filesystem;

DataDir::DataDir(const std::string& path) {
  std::error_code ec;
  if (path.empty()) {
    // mkdtemp rewrites the X's in place, so the string then holds the real folder name.
    std::string tmpl = (fs::temp_directory_path(ec) / "mavrok-sim-XXXXXX").string();
    if (ec || !::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
    temporary_ = true;
    return;
  }
  if (fs::exists(path, ec)) {
    if (!fs::is_directory(path, ec)) throw std::runtime_error("--data " + path + " is not a folder");
  } else if (!fs::create_directories(path, ec) || ec) {
    throw std::runtime_error("--data " + path + " cannot be created: " + ec.message());
  }
  path_ = fs::absolute(path, ec).string();
  if (ec) path_ = path;
}

DataDir::~DataDir() {
  if (!temporary_) return;
  std::error_code ec;
  // The error code overload keeps a failed clean-up from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

// Saved as the desktop game saves, off the frame: the driver's `file`
// flushes before it looks.
Session::Session(const Options& o) : data_(o.dataDir), plat_(data_.path(), SaveMode::Background) {
  plat_.device.os_ = o.os;
  plat_.device.day_ = o.day;
  // The simulated services record every call on every platform, but on a
  // desktop ("other") they answer as the inert ones would: no interstitial
  // ever ready, no sign-in ever completing, unless a script says otherwise.
  if (o.os == OsKind::Other) plat_.games.signInWorks = false;
  game_ = std::make_unique<Game>(plat_.platform(), o.seed, sourceAssetsDir() + "/sprites.json", registerDemo);
  game_->start();
}

void Session::touch(double x, double y) {
  if (!held_) input_.begun = true;
  held_ = true;
  input_.x = input_.rawX = x;
  input_.y = input_.rawY = y;
}

void Session::release() {
  if (held_) input_.released = true;
  held_ = false;
}

void Session::step() {
  input_.held = held_;
  const TouchInput in = input_;
  input_.begun = false;
  input_.released = false;
  input_.back = false;
  stepWith(in);
}

void Session::stepWith(const TouchInput& in) {
  if (beforeFrame) beforeFrame(in);
  // Runs on both paths, so a frame that throws still ticks the platform and reaches the hook.
  auto finish = [&] {
    plat_.tick();
    if (afterFrame) afterFrame();
  };
  try {
    game_->step(in);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace mv::sim
