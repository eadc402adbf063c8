// The XP screen's saving, as the desktop game does it: the whole game over
// the headless platform and a real folder, visiting XP_and_Goals with a run
// worth several rank-ups. Prints, per visit, how many times init.ini was
// replaced on disk (from the screen's first frame to the flush after it)
// and the frames' times: a frame that waits for an fsync shows here.
//   mavrok_save_bench [--dir DIR] [--visits N] [--inline]
// Frames are paced at 60 a second, as on screen, so the writer thread sees
// the screen's real timing. DIR (default: a new folder in the current one)
// should be on the disk the game saves to; /tmp may be memory. --inline
// writes each save inside the frame, as the game did before its writer
// thread.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assembly/game.hpp"
#include "engine/fields.hpp"
#include "platform/headless/bundle.hpp"

namespace {

namespace fs = std::filesystem;

// init.ini's inode: each atomic replace gives the file a new one.
ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int visits = 2;
  mv::SaveMode mode = mv::SaveMode::Background;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) dir = argv[++i];
    else if (std::strcmp(argv[i], "--visits") == 0 && i + 1 < argc) visits = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--inline") == 0) mode = mv::SaveMode::Inline;
  }
  const bool own = dir.empty();
  if (own) dir = (fs::current_path() / ("save-bench-" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);

  std::vector<int> writes;
  std::vector<double> frames;
  double worst = 0;
  for (int v = 0; v < visits; ++v) {
    fs::remove(dir + "/init.ini");
    int replaced = 0;
    const std::string ini = dir + "/init.ini";
    ino_t last = 0;
    {
      mv::HeadlessPlatform plat(dir, mode);
      mv::Game game(plat.platform(), 1, mv::sourceAssetsDir() + "/sprites.json");
      game.start("Main_Room");
      mv::World& w = game.world();
      // A run's experience worth three rank-ups from a fresh profile.
      mv::Entity* p = w.create("ParseCtrl", 0, 0);
      mv::writeField(*p, "go_xp", 6000.0);
      mv::writeField(*p, "get_them", 0.0);
      w.gotoScreen("XP_and_Goals");
      last = inodeOf(ini);
      // Ten seconds of the screen: the count ends after about four.
      auto tick = std::chrono::steady_clock::now();
      for (int f = 0; f < 600; ++f) {
        tick += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(tick);
        const auto t0 = std::chrono::steady_clock::now();
        game.step(mv::TouchInput{});
        plat.tick();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames.push_back(ms);
        worst = std::max(worst, ms);
        const ino_t now = inodeOf(ini);
        if (now != last) ++replaced, last = now;
      }
    }  // the platform's storage is flushed as it ends
    if (inodeOf(ini) != last) ++replaced;
    writes.push_back(replaced);
  }
  std::sort(frames.begin(), frames.end());
  std::printf("{\"visits\": %d, \"writes_per_visit\": [", visits);
  for (std::size_t i = 0; i < writes.size(); ++i) std::printf("%s%d", i ? ", " : "", writes[i]);
  std::printf("], \"median_frame_ms\": %.3f, \"p99_frame_ms\": %.3f, \"longest_frame_ms\": %.3f}\n",
              frames[frames.size() / 2], frames[std::min(frames.size() - 1, frames.size() * 99 / 100)], worst);
  if (own) fs::remove_all(dir);
  return 0;
}
