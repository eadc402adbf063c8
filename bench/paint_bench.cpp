// The software drawing's pixel loops, one picture at a time, in nanoseconds
// a target pixel (the counter "ns_per_px"): what a frame of the window game
// without a graphics card is made of.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/common/paint.hpp"

namespace mv::paint {
namespace {

// A picture like the game's: a coloured shape with a soft edge inside a
// clear border, or wholly opaque like the street.
struct Picture {
  std::vector<std::uint32_t> px;
  Source src;
  Picture(int w, int h, bool opaque) : px(static_cast<std::size_t>(w) * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
        const std::uint32_t a = opaque ? 255 : edge < 6 ? 0 : edge < 10 ? (edge - 5) * 50 : 255;
        px[static_cast<std::size_t>(y) * w + x] = a << 24 | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | 90;
      }
    src = Source{px.data(), w, h, w, opaque};
  }
};

struct Scene {
  std::vector<std::uint32_t> px;
  Image img;
  Scene(int w, int h) : px(static_cast<std::size_t>(w) * h, 0xFF203040u), img{px.data(), w, h, w} {}
};

// Time per target pixel touched, shown in seconds ("1.2n" is 1.2 ns).
void perPixel(benchmark::State& st, double px) {
  st.counters["per_px"] =
      benchmark::Counter(px, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const Mods kFaded{255, 255, 255, 180}, kTinted{255, 120, 120, 255};

// A picture the size of the street's tiles, or of a HUD plate.
void BM_Copy(benchmark::State& st, int w, int h, bool opaque, Mods mods) {
  Scene sc(1056, 784);
  Picture p(w, h, opaque);
  for (auto _ : st) copy(sc.img, p.src, 48, 72, mods);
  perPixel(st, static_cast<double>(w) * h);
}
BENCHMARK_CAPTURE(BM_Copy, street, 960, 640, true, Mods{});
BENCHMARK_CAPTURE(BM_Copy, street_faded, 960, 640, true, kFaded);
BENCHMARK_CAPTURE(BM_Copy, plate, 170, 120, false, Mods{});
BENCHMARK_CAPTURE(BM_Copy, plate_faded, 170, 120, false, kFaded);
BENCHMARK_CAPTURE(BM_Copy, plate_tinted, 170, 120, false, kTinted);

// A HUD plate breathing (a little larger), a title popping in, a piece
// spinning.
void BM_Draw(benchmark::State& st, int w, int h, double scale, double angle, Mods mods) {
  Scene sc(1056, 784);
  Picture p(w, h, false);
  const Placement at{300.25, 200.5, w * scale, h * scale, w * scale / 2, h * scale / 2, angle, false, false};
  for (auto _ : st) draw(sc.img, p.src, at, mods);
  perPixel(st, w * scale * h * scale);
}
BENCHMARK_CAPTURE(BM_Draw, plate_breathing, 170, 120, 1.01, 0.0, Mods{});
BENCHMARK_CAPTURE(BM_Draw, plate_breathing_faded, 170, 120, 1.01, 0.0, kFaded);
BENCHMARK_CAPTURE(BM_Draw, title_pop, 600, 220, 1.5, 0.0, Mods{});
BENCHMARK_CAPTURE(BM_Draw, piece_spinning, 160, 160, 1.0, 32.0, kFaded);

// A camera shake: the whole scene turned onto the screen.
void BM_Turn(benchmark::State& st) {
  Scene sc(1056, 784), frame(960, 640);
  Picture p(1056, 784, true);
  for (auto _ : st) turn(frame.img, p.src, 5, 528, 392, 480, 320);
  perPixel(st, 960.0 * 640);
}
BENCHMARK(BM_Turn);

}  // namespace
}  // namespace mv::paint
