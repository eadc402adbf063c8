// Drawing benchmark: plays a recorded session and draws every frame of it
// with the real SDL renderer offscreen, timing each frame's drawing (the
// scene and its copy onto a 960 x 640 frame, nothing read back), then
// prints one JSON line: median, 95th percentile and worst frame, the same
// for the frames of the run itself (Level_1) and under a camera shake, the loading of pictures when a
// screen starts (timed apart from the frames), and the process's peak
// memory.
//
//   mavrok_draw_bench [--replay FILE] [--gl] [--assets DIR] [--passes N] [--shots DIR N,N,...] [--window WxH]
//   mavrok_draw_bench --list-pictures SECONDS
//
// --replay  a replay written by mavrok-sim --record (default: the kept
//           one-run autoplay, tests/replays/autoplay_seed3.replay)
// --gl      the OpenGL renderer (offscreen EGL, or the X display when
//           DISPLAY is set) instead of the software renderer; each frame
//           then waits for the GPU by reading one pixel back
// --assets  the built assets folder (default: the one next to mavrok-sim)
// --passes  draws the recording N times (default 3), each time from the
//           start with a new renderer, and counts each frame's fastest
//           drawing: what the frame costs, without the moments another
//           program had the core (the slowest single frame of any pass is
//           printed too, as raw_worst_ms)
// --window  draws into a frame of W x H as a window of that size shows the
//           screen (scaled to fit, the bars filled), instead of 960 x 640
// --shots   also saves frames N, N, ... (counted from 1) as DIR/frame_N.png,
//           read back outside the timing: a before and after of the look
// --list-pictures  draws nothing: plays SECONDS of autoplay with seeds 1 to
//           5 and prints, per screen, every picture drawn on it, one a
//           line as assets/pictures.json lists them (a start for the lists)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/config.hpp"
#include "engine/sprites.hpp"
#include "platform/common/pacing.hpp"
#include "platform/sdl/renderer.hpp"
#include "sim/autoplay.hpp"
#include "sim/replay.hpp"
#include "sim/script.hpp"
#include "sim/session.hpp"

namespace {

long peakKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

struct Stats {
  std::size_t n = 0;
  double median = 0, p95 = 0, worst = 0;
};

Stats stats(std::vector<double> v) {
  Stats s;
  s.n = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.95))];
  s.worst = v.back();
  return s;
}

std::string json(const char* name, const Stats& s) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "\"%s\": {\"frames\": %zu, \"median_ms\": %.3f, \"p95_ms\": %.3f, \"worst_ms\": %.3f}",
                name, s.n, s.median, s.p95, s.worst);
  return buf;
}

// Names every picture drawn, per screen.
class ListingCanvas final : public mv::NullCanvas {
 public:
  std::map<std::string, std::set<std::string>> drawn;
  std::string screen;
  void sprite(const mv::SpriteInfo& s, int, double, double, double, double, double, mv::Color, double) override {
    drawn[screen].insert(s.name);
  }
};

int listPictures(double seconds) {
  ListingCanvas canvas;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    mv::sim::Options o;
    o.seed = seed;
    o.day = 15;
    mv::sim::Session s(o);
    s.afterFrame = [&] {
      canvas.screen = s.world().screen();
      s.world().draw(canvas);
    };
    mv::sim::Watchdog dog;
    mv::sim::autoplay(s, seconds, dog);
  }
  for (const auto& [screen, names] : canvas.drawn) {
    std::printf("%s:\n", screen.c_str());
    for (const std::string& n : names) std::printf("    \"%s\",\n", n.c_str());  // as the lists hold them
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: mavrok_draw_bench [--replay FILE] [--gl] [--assets DIR] [--passes N] [--shots DIR N,N,...] "
               "[--window WxH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string replay = MAVROK_KEPT_REPLAY;
  std::string assets = MAVROK_BUILT_ASSETS;
  bool gl = false;
  int passes = 3;
  std::string shotDir;
  std::set<std::size_t> shots;
  int w = static_cast<int>(mv::kScreenW), h = static_cast<int>(mv::kScreenH);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gl") == 0) gl = true;
    else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) replay = argv[++i];
    else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) assets = argv[++i];
    else if (std::strcmp(argv[i], "--passes") == 0 && i + 1 < argc) passes = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--shots") == 0 && i + 2 < argc) {
      shotDir = argv[++i];
      for (char* p = argv[++i]; *p;) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(p, &end, 10);
        if (end == p) return usage();
        shots.insert(n);
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 16 || h < 16) return usage();
    } else if (std::strcmp(argv[i], "--list-pictures") == 0 && i + 1 < argc) return listPictures(std::atof(argv[++i]));
    else return usage();
  }

  std::string error;
  auto header = mv::sim::readReplayHeader(replay, error);
  if (!header) {
    std::fprintf(stderr, "mavrok_draw_bench: %s\n", error.c_str());
    return 1;
  }
  mv::sim::Options o;
  o.seed = header->seed;
  o.os = header->os;
  o.day = header->day;

  if (gl) {
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  } else if (!SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "mavrok_draw_bench: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win = SDL_CreateWindow("mavrok_draw_bench", 0, 0, w, h, SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0));
  SDL_Renderer* ren =
      win ? SDL_CreateRenderer(win, -1,
                               (gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) | SDL_RENDERER_TARGETTEXTURE)
          : nullptr;
  if (!ren) {
    std::fprintf(stderr, "mavrok_draw_bench: no %s renderer: %s\n", gl ? "OpenGL" : "software", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(ren, &info);

  // Per frame, the fastest of the passes, and where it was drawn.
  std::vector<double> best, loads;
  std::vector<char> inRun, shaken;
  double rawWorst = 0;
  for (int pass = 0; pass < passes; ++pass) {
    mv::sim::Session s(o);
    std::vector<double> all;
    std::string screen;
    mv::SdlRenderer r(ren, assets);
    SDL_Texture* frame = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    const mv::Letterbox box = mv::fitScreen(w, h, mv::kScreenW, mv::kScreenH);
    r.setResolution(box.scale);
    r.setBars((w - box.w) / 2.0 / box.scale, (h - box.h) / 2.0 / box.scale);
    auto draw = [&] {
      using Clock = std::chrono::steady_clock;
      auto t0 = Clock::now();
      if (s.world().screen() != screen) {
        // A screen starts: its pictures load before it is drawn, timed apart.
        screen = s.world().screen();
        r.prepare(s.world());
        const auto t1 = Clock::now();
        if (pass == 0) loads.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        t0 = t1;
      }
      r.drawScene(s.world());
      SDL_SetRenderTarget(ren, frame);
      SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
      SDL_RenderClear(ren);
      r.composite(box);
      if (gl) {
        Uint32 px = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
      }
      SDL_RenderFlush(ren);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (pass == 0 && shots.count(all.size() + 1)) {
        SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (px && SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGBA32, px->pixels, px->pitch) == 0) {
          const std::string path = shotDir + "/frame_" + std::to_string(all.size() + 1) + ".png";
          if (IMG_SavePNG(px, path.c_str()) != 0)
            std::fprintf(stderr, "mavrok_draw_bench: %s: %s\n", path.c_str(), IMG_GetError());
        }
        SDL_FreeSurface(px);
      }
      SDL_SetRenderTarget(ren, nullptr);
      all.push_back(ms);
      rawWorst = std::max(rawWorst, ms);
      if (all.size() > best.size()) {
        best.push_back(ms);
        inRun.push_back(s.world().screen() == "Level_1");
        shaken.push_back(s.world().camera().angle != 0);
      } else {
        best[all.size() - 1] = std::min(best[all.size() - 1], ms);
      }
    };
    mv::sim::ScriptRunner runner(s, nullptr, {}, false);
    int commandNo = 0;
    const mv::sim::ReplayResult res = mv::sim::playReplay(
        replay,
        [&](const mv::TouchInput& in) {
          s.stepWith(in);
          draw();
        },
        [&](const std::string& cmd) { runner.run(cmd, ++commandNo); }, [&] { return mv::sim::checksum(s.world()); });
    if (!res.error.empty()) {
      std::fprintf(stderr, "mavrok_draw_bench: %s\n", res.error.c_str());
      return 1;
    }
    if (!res.ok)
      std::fprintf(stderr, "mavrok_draw_bench: the replay went another way from second %lld on\n",
                   static_cast<long long>(res.second));
    SDL_DestroyTexture(frame);
  }
  std::vector<double> run, shake;
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (inRun[i]) run.push_back(best[i]);
    if (shaken[i]) shake.push_back(best[i]);
  }
  const Stats l = stats(loads);
  std::printf(
      "{\"renderer\": \"%s\", \"passes\": %d, %s, %s, %s, \"raw_worst_ms\": %.3f, "
      "\"screen_starts\": {\"count\": %zu, \"worst_load_ms\": %.1f}, \"peak_mb\": %.1f}\n",
      info.name, passes, json("frames", stats(best)).c_str(), json("run_frames", stats(run)).c_str(),
      json("shake_frames", stats(shake)).c_str(), rawWorst, l.n, l.worst, peakKb() / 1024.0);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
