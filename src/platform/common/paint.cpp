#include "platform/common/paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace mv::paint {

namespace {

using u32 = std::uint32_t;
// Source positions in 16.16 fixed point, in 64 bits so that no picture's
// steps overflow, however far it is shrunk or placed.
using Fixed = std::int64_t;

// Two pixels at a time, a channel in 16 bits: B G R A B G R A (the bytes of
// 0xAARRGGBB in memory). Written with the compiler's vector types, so the
// same code is SSE2 on a PC, NEON on a phone and plain code elsewhere.
using V = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));

const V kOpaque = {0, 0, 0, 255, 0, 0, 0, 255};

inline V widen(std::uint64_t q) {
  Bytes b;
  std::memcpy(&b, &q, 8);
  return __builtin_convertvector(b, V);
}
inline V pair(u32 a, u32 b) { return widen(a | static_cast<std::uint64_t>(b) << 32); }
inline V load(const u32* p) {
  std::uint64_t q;
  std::memcpy(&q, p, 8);
  return widen(q);
}
inline void store(u32* p, V v) {
  const Bytes b = __builtin_convertvector(v, Bytes);
  std::memcpy(p, &b, 8);
}
// x / 255, rounded, for x up to 255 * 255.
inline V div255(V x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
inline V alphas(V s) { return __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7); }
inline V weights(u32 a, u32 b) {
  const auto x = static_cast<std::uint16_t>(a), y = static_cast<std::uint16_t>(b);
  return V{x, x, x, x, y, y, y, y};
}

// How a picture's pixels are changed on their way: by a tint and a fade.
struct Way {
  V mods;
  bool changed;
  explicit Way(const Mods& m) : mods{m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a}, changed(m.tinted() || m.a != 255) {}
};

// Puts two source pixels s (straight alpha) on the target pixels d[0], d[1]
// (d[1] only when `both`).
inline void put(u32* d, V s, const Way& w, bool both = true) {
  if (w.changed) s = div255(s * w.mods);
  const unsigned a0 = s[3], a1 = both ? s[7] : 0;
  if ((a0 | a1) == 0) return;
  V out;
  if (a0 == 255 && (a1 == 255 || !both)) {
    out = s;
  } else {
    const V a = alphas(s);
    out = div255(s * a + (both ? load(d) : pair(d[0], 0)) * (255 - a)) | kOpaque;
  }
  if (both) {
    store(d, out);
  } else {
    u32 two[2];
    store(two, out);
    d[0] = two[0];
  }
}

// The four pixels around each of two points mixed by weights that sum to
// 256 (a sixteenth of a pixel is as fine as the eye can tell): wx, wy are
// the points' offsets from their top-left pixels, in sixteenths.
inline V mix(V p00, V p10, V p01, V p11, V wx, V wy) {
  const V w11 = wx * wy, w10 = (wx << 4) - w11, w01 = (wy << 4) - w11, w00 = 256 - w11 - w10 - w01;
  return (p00 * w00 + p10 * w10 + p01 * w01 + p11 * w11) >> 8;
}

// The whole pixels x with lo <= x < hi where a + b * x lies in [0, len).
void within(double a, double b, double len, double& lo, double& hi) {
  if (std::abs(b) < 1e-12) {
    if (!(a >= 0 && a < len)) lo = hi = 0;
    return;
  }
  const double t0 = -a / b, t1 = (len - a) / b;
  if (b > 0) {
    lo = std::max(lo, std::ceil(t0));
    hi = std::min(hi, std::ceil(t1));
  } else {
    lo = std::max(lo, std::floor(t1) + 1);
    hi = std::min(hi, std::floor(t0) + 1);
  }
}

// Where a target pixel's centre (x + 0.5, y + 0.5) lies in the source:
// u = ux * x + uy * y + u0, and so for v.
struct Inverse {
  double ux, uy, u0, vx, vy, v0;
};

// Visits the target pixels whose centres map inside the w x h source,
// within `box`, row by row: fn(row pointer, first x, end x, u, v, du, dv)
// with u, v those of the first pixel's centre, in 16.16 fixed point.
template <class Fn>
void spans(Image dst, Area box, const Inverse& m, int w, int h, Fn&& fn) {
  box.x0 = std::max(box.x0, 0), box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, dst.w), box.y1 = std::min(box.y1, dst.h);
  // A target pixel wider than a billion source pixels (or a box of no
  // size at all): past what even 64-bit steps hold.
  if (!(std::abs(m.ux) < 1e9 && std::abs(m.vx) < 1e9)) return;
  const Fixed du = std::llround(m.ux * 65536), dv = std::llround(m.vx * 65536);
  for (int y = box.y0; y < box.y1; ++y) {
    const double ua = m.u0 + m.ux * 0.5 + m.uy * (y + 0.5), va = m.v0 + m.vx * 0.5 + m.vy * (y + 0.5);
    double lo = box.x0, hi = box.x1;
    within(ua, m.ux, w, lo, hi);
    within(va, m.vx, h, lo, hi);
    if (lo >= hi) continue;
    int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
    Fixed u = std::llround((ua + m.ux * x0) * 65536);
    Fixed v = std::llround((va + m.vx * x0) * 65536);
    // Fixed point rounds: the ends are checked again in it, so no pixel of
    // a span reads outside the source.
    auto inside = [&](int x) {
      const Fixed pu = u + du * (x - x0), pv = v + dv * (x - x0);
      return pu >= 0 && pv >= 0 && (pu >> 16) < w && (pv >> 16) < h;
    };
    while (x0 < x1 && !inside(x0)) ++x0, u += du, v += dv;
    while (x1 > x0 && !inside(x1 - 1)) --x1;
    if (x0 < x1) fn(dst.px + static_cast<std::ptrdiff_t>(y) * dst.stride, x0, x1, u, v, du, dv);
  }
}

}  // namespace

void fill(Image dst, Area area, u32 rgb, std::uint8_t a) {
  const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, dst.w);
  const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, dst.h);
  if (x0 >= x1 || y0 >= y1 || a == 0) return;
  const u32 c = 0xFF000000u | (rgb & 0xFFFFFFu);
  const V part = pair(c, c) * a, keep = 255 - weights(a, a);
  for (int y = y0; y < y1; ++y) {
    u32* row = dst.px + static_cast<std::ptrdiff_t>(y) * dst.stride;
    if (a == 255) {
      std::fill(row + x0, row + x1, c);
      continue;
    }
    int x = x0;
    for (; x + 1 < x1; x += 2) store(row + x, div255(part + load(row + x) * keep) | kOpaque);
    if (x < x1) {
      u32 two[2];
      store(two, div255(part + pair(row[x], 0) * keep) | kOpaque);
      row[x] = two[0];
    }
  }
}

void darken(Image dst, Area area, const std::uint8_t* ramp, bool across) {
  const int x0 = std::max(area.x0, 0), x1 = std::min(area.x1, dst.w);
  const int y0 = std::max(area.y0, 0), y1 = std::min(area.y1, dst.h);
  if (x0 >= x1 || y0 >= y1) return;
  const int n = x1 - x0;
  // What each byte of a row keeps, as a word per pixel laid out as the
  // pixels are, so the alpha byte keeps 255 whatever the byte order.
  thread_local std::vector<u32> keep;
  keep.resize(n);
  auto keepOf = [](std::uint8_t a) {
    const u32 k = 255u - a;
    return 0xFF000000u | k << 16 | k << 8 | k;
  };
  if (across)
    for (int i = 0; i < n; ++i) keep[i] = keepOf(ramp[x0 + i - area.x0]);
  for (int y = y0; y < y1; ++y) {
    if (!across) std::fill(keep.begin(), keep.end(), keepOf(ramp[y - area.y0]));
    auto* b = reinterpret_cast<std::uint8_t*>(dst.px + static_cast<std::ptrdiff_t>(y) * dst.stride + x0);
    const auto* k = reinterpret_cast<const std::uint8_t*>(keep.data());
    for (int i = 0; i < 4 * n; ++i) {
      const unsigned v = b[i] * k[i] + 128u;
      b[i] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    }
  }
}

void copy(Image dst, const Source& src, int x, int y, Mods mods, bool flipX, bool flipY) {
  const int x0 = std::max(x, 0), x1 = std::min(x + src.w, dst.w);
  const int y0 = std::max(y, 0), y1 = std::min(y + src.h, dst.h);
  if (x0 >= x1 || y0 >= y1 || mods.a == 0) return;
  const int n = x1 - x0;
  const bool plain = src.opaque && mods.a == 255 && !mods.tinted();
  // An opaque picture faded evenly, as a darkening veil is: every byte
  // mixed by the same amount, which the compiler does many at a time.
  const bool veil = src.opaque && mods.a != 255 && !mods.tinted();
  const Way way(mods);
  thread_local std::vector<u32> mirrored;
  if (flipX) mirrored.resize(n);
  for (int ty = y0; ty < y1; ++ty) {
    u32* d = dst.px + static_cast<std::ptrdiff_t>(ty) * dst.stride + x0;
    const int sy = flipY ? src.h - 1 - (ty - y) : ty - y;
    const u32* s = src.px + static_cast<std::ptrdiff_t>(sy) * src.stride;
    if (flipX) {
      // Target x shows source column w - 1 - (x - left).
      const u32* from = s + (src.w - 1 - (x0 - x));
      for (int i = 0; i < n; ++i) mirrored[i] = from[-i];
      s = mirrored.data();
    } else {
      s += x0 - x;
    }
    if (plain) {
      std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(u32));
      continue;
    }
    if (veil) {
      auto* db = reinterpret_cast<std::uint8_t*>(d);
      const auto* sb = reinterpret_cast<const std::uint8_t*>(s);
      const std::uint16_t a = mods.a, keep = 255 - a;
      for (int k = 0; k < 4 * n; ++k) {
        const std::uint16_t v = static_cast<std::uint16_t>(sb[k] * a + db[k] * keep + 128);
        db[k] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
      }
      continue;
    }
    int i = 0;
    for (; i + 1 < n; i += 2) {
      const u32 a = s[i], b = s[i + 1];
      // Most of a picture is clear or solid.
      if (((a | b) >> 24) == 0) continue;
      if (!way.changed && (a & b) >> 24 == 255) {
        d[i] = a, d[i + 1] = b;
        continue;
      }
      put(d + i, pair(a, b), way);
    }
    if (i < n) put(d + i, pair(s[i], 0), way, false);
  }
}

void draw(Image dst, const Source& src, const Placement& at, Mods mods) {
  if (src.w <= 0 || src.h <= 0 || mods.a == 0) return;
  // A box of a billionth of a pixel shows nothing; an unplaced one neither.
  for (double v : {at.left, at.top, at.boxW, at.boxH, at.pivotX, at.pivotY, at.angle})
    if (!std::isfinite(v)) return;
  if (at.boxW < 1e-9 || at.boxH < 1e-9) return;
  const double rad = at.angle * 3.14159265358979323846 / 180.0;
  const double c = at.angle == 0 ? 1 : std::cos(rad), s = at.angle == 0 ? 0 : std::sin(rad);
  // Forward: a box point (lx, ly) goes to origin + R(l - pivot), R turning
  // counterclockwise on screen (y down): (x, y) -> (x c + y s, -x s + y c).
  const double ox = at.left + at.pivotX, oy = at.top + at.pivotY;
  auto forward = [&](double lx, double ly) {
    const double rx = lx - at.pivotX, ry = ly - at.pivotY;
    return std::pair{ox + rx * c + ry * s, oy - rx * s + ry * c};
  };
  double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
  for (auto [lx, ly] : {std::pair{0.0, 0.0}, {at.boxW, 0.0}, {0.0, at.boxH}, {at.boxW, at.boxH}}) {
    const auto [tx, ty] = forward(lx, ly);
    bx0 = std::min(bx0, tx), bx1 = std::max(bx1, tx), by0 = std::min(by0, ty), by1 = std::max(by1, ty);
  }
  // Clamped before it becomes whole numbers: a picture may lie far off.
  auto whole = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); };
  const Area box{whole(std::floor(bx0), -1, dst.w + 1), whole(std::floor(by0), -1, dst.h + 1),
                 whole(std::ceil(bx1), -1, dst.w + 1), whole(std::ceil(by1), -1, dst.h + 1)};
  // Backward: box point l = pivot + R^-1(t - origin), then into the
  // picture's pixels, mirrored.
  const double kx = src.w / at.boxW * (at.flipX ? -1 : 1), ky = src.h / at.boxH * (at.flipY ? -1 : 1);
  const Inverse m{kx * c, -kx * s, kx * (-c * ox + s * oy + at.pivotX) + (at.flipX ? src.w : 0),
                  ky * s, ky * c,  ky * (-s * ox - c * oy + at.pivotY) + (at.flipY ? src.h : 0)};
  const int maxX = src.w - 1, maxY = src.h - 1;
  const u32* px = src.px;
  const int stride = src.stride;
  const Way way(mods);
  if (at.angle == 0) {
    // Stretched or mirrored only: each column and each row has one place in
    // the source, worked out once. A source row mixed across (at every
    // target column) serves every target row between it and the next, so
    // it is mixed once, into one of two rows kept, and the target rows mix
    // those two downwards: the same sums as four pixels at a time.
    Area clip{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, dst.w), std::min(box.y1, dst.h)};
    double lo = clip.x0, hi = clip.x1;
    within(m.u0 + m.ux * 0.5, m.ux, src.w, lo, hi);
    if (lo >= hi) return;
    const int x0 = static_cast<int>(lo), n = static_cast<int>(hi) - x0, pairs = (n + 1) / 2;
    thread_local std::vector<int> colA, colB;
    thread_local std::vector<V> colW;
    colA.resize(2 * pairs), colB.resize(2 * pairs), colW.resize(pairs);
    for (int i = 0; i < 2 * pairs; ++i) {
      // A lone last pixel is paired with itself.
      const double su = m.u0 + m.ux * (x0 + std::min(i, n - 1) + 0.5) - 0.5;
      const double f = std::floor(su);
      const int ix = static_cast<int>(f);
      colA[i] = std::clamp(ix, 0, maxX), colB[i] = std::clamp(ix + 1, 0, maxX);
      const auto w = static_cast<std::uint16_t>(std::min(16L, std::lround((su - f) * 16)));
      colW[i / 2][4 * (i % 2)] = w;
      for (int k = 1; k < 4; ++k) colW[i / 2][4 * (i % 2) + k] = w;
    }
    struct Mixed {
      int sy = -1;
      std::vector<V> px;
    };
    thread_local Mixed kept[2];
    for (Mixed& k : kept) k.sy = -1, k.px.resize(pairs);
    // The source row sy mixed across, made if neither kept row holds it,
    // in the one that does not hold `keep`.
    auto across = [&](int sy, int keep) -> const V* {
      for (Mixed& k : kept)
        if (k.sy == sy) return k.px.data();
      Mixed& k = kept[0].sy == keep ? kept[1] : kept[0];
      k.sy = sy;
      const u32* r = px + static_cast<std::ptrdiff_t>(sy) * stride;
      for (int p = 0; p < pairs; ++p) {
        const V wx = colW[p];
        k.px[p] = pair(r[colA[2 * p]], r[colA[2 * p + 1]]) * (16 - wx) + pair(r[colB[2 * p]], r[colB[2 * p + 1]]) * wx;
      }
      return k.px.data();
    };
    for (int y = clip.y0; y < clip.y1; ++y) {
      const double v = m.v0 + m.vy * (y + 0.5);
      if (v < 0 || v >= src.h) continue;
      const double sv = v - 0.5, f = std::floor(sv);
      const int iy = static_cast<int>(f);
      const auto w = static_cast<std::uint16_t>(std::min(16L, std::lround((sv - f) * 16)));
      const V wy = weights(w, w);
      const int ya = std::clamp(iy, 0, maxY), yb = std::clamp(iy + 1, 0, maxY);
      const V* top = across(ya, yb);
      const V* bottom = across(yb, ya);
      u32* row = dst.px + static_cast<std::ptrdiff_t>(y) * dst.stride + x0;
      for (int p = 0; p < pairs; ++p) {
        const V t = top[p], b = bottom[p], any = t | b;
        if ((any[3] | any[7]) == 0) continue;  // clear all round
        put(row + 2 * p, (t * (16 - wy) + b * wy) >> 8, way, 2 * p + 1 < n);
      }
    }
    return;
  }
  // The four pixels whose centres surround a point, and its offsets from
  // the top-left one in sixteenths.
  struct Around {
    u32 p00, p10, p01, p11, wx, wy;
  };
  auto around = [&](Fixed u, Fixed v) {
    const Fixed su = u - 32768, sv = v - 32768;
    const int ix = static_cast<int>(su >> 16), iy = static_cast<int>(sv >> 16);
    const int xa = std::max(ix, 0), xb = std::min(ix + 1, maxX);
    const u32* ra = px + static_cast<std::ptrdiff_t>(std::max(iy, 0)) * stride;
    const u32* rb = px + static_cast<std::ptrdiff_t>(std::min(iy + 1, maxY)) * stride;
    return Around{ra[xa], ra[xb], rb[xa], rb[xb], static_cast<u32>(su >> 12) & 15, static_cast<u32>(sv >> 12) & 15};
  };
  spans(dst, box, m, src.w, src.h, [&](u32* row, int x0, int x1, Fixed u, Fixed v, Fixed du, Fixed dv) {
    for (int x = x0; x < x1; x += 2, u += 2 * du, v += 2 * dv) {
      const bool both = x + 1 < x1;
      const Around a = around(u, v), b = both ? around(u + du, v + dv) : a;
      if (((a.p00 | a.p10 | a.p01 | a.p11 | b.p00 | b.p10 | b.p01 | b.p11) >> 24) == 0) continue;
      put(row + x,
          mix(pair(a.p00, b.p00), pair(a.p10, b.p10), pair(a.p01, b.p01), pair(a.p11, b.p11), weights(a.wx, b.wx),
              weights(a.wy, b.wy)),
          way, both);
    }
  });
}

void turn(Image dst, const Source& src, double angle, double srcCx, double srcCy, double dstCx, double dstCy) {
  if (src.w <= 0 || src.h <= 0) return;
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  // A target point t shows the source point C + R^-1(t - T).
  const Inverse m{c, -s, srcCx - c * dstCx + s * dstCy, s, c, srcCy - s * dstCx - c * dstCy};
  spans(dst, Area{0, 0, dst.w, dst.h}, m, src.w, src.h,
        [&](u32* row, int x, int x1, Fixed u, Fixed v, Fixed du, Fixed dv) {
          // A small turn stays on one source row for several pixels: runs
          // of those step along the row alone.
          while (x < x1) {
            const Fixed sy = v >> 16;
            int n = x1 - x;
            if (dv > 0) n = static_cast<int>(std::min<Fixed>(n, ((((sy + 1) << 16) - v) + dv - 1) / dv));
            else if (dv < 0) n = static_cast<int>(std::min<Fixed>(n, (v - (sy << 16)) / -dv + 1));
            const u32* s = src.px + static_cast<std::ptrdiff_t>(sy) * src.stride;
            const Fixed first = u >> 16, last = (u + du * (n - 1)) >> 16;
            if (last - first == n - 1) {
              // No source pixel skipped or repeated along the run (the usual
              // case): a plain copy.
              std::memcpy(row + x, s + first, static_cast<std::size_t>(n) * sizeof(u32));
              x += n, u += du * n;
            } else {
              for (const int end = x + n; x < end; ++x, u += du) row[x] = s[u >> 16];
            }
            v += dv * n;
          }
        });
}

}  // namespace mv::paint
