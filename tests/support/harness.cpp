#include "support/harness.hpp"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace mv::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  path_ = (base / ("mavrok-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream(file(name), std::ios::binary) << content;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

GameHarness::GameHarness(std::uint64_t seed, int day) : plat(dir.path()) {
  plat.device.day_ = day;
  game = std::make_unique<Game>(plat.platform(), seed, sourceAssetsDir() + "/sprites.json");
}

void GameHarness::step(int n) {
  for (int i = 0; i < n; ++i) {
    input.held = held;
    game->step(input);
    plat.tick();
    input.begun = false;
    input.released = false;
  }
}

void GameHarness::touch(double x, double y) {
  if (!held) input.begun = true;
  held = true;
  input.x = input.rawX = x;
  input.y = input.rawY = y;
}

void GameHarness::release() {
  if (held) input.released = true;
  held = false;
}

void GameHarness::tap(double x, double y) {
  touch(x, y);
  step();
  release();
  step();
}

}  // namespace mv::test
