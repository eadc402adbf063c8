// Software drawing: fills and pictures blend "source over" to 1/255, clip
// without touching a word outside either picture, and land, mirror, stretch
// and turn where the geometry says. Pictures here have rows longer than
// their width (the padding must survive) and end exactly at the end of
// their allocation, so ASan sees any access past the last pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/paint.hpp"

namespace mv::test {
namespace {

using u32 = std::uint32_t;

constexpr double kPi = 3.14159265358979323846;

int channel(u32 p, int shift) { return static_cast<int>(p >> shift & 255); }

std::string hex(u32 p) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", static_cast<unsigned>(p));
  return b;
}

// A w x h picture or image, its rows `pad` words longer than it.
struct Pixels {
  static constexpr u32 kPad = 0x5A5A5A5A;
  int w, h, stride;
  std::vector<u32> words;
  Pixels(int w_, int h_, int pad = 3)
      : w(w_), h(h_), stride(w_ + pad), words(static_cast<std::size_t>((h_ - 1) * stride + w_), kPad) {}
  u32& at(int x, int y) { return words[static_cast<std::size_t>(y * stride + x)]; }
  u32 at(int x, int y) const { return words[static_cast<std::size_t>(y * stride + x)]; }
  template <class F>
  Pixels& fillWith(F f) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(x, y) = f(x, y);
    return *this;
  }
  paint::Image image() { return {words.data(), w, h, stride}; }
  paint::Source source(bool opaque = false) const { return {words.data(), w, h, stride, opaque}; }
  bool paddingIntact() const {
    for (int y = 0; y + 1 < h; ++y)
      for (int x = w; x < stride; ++x)
        if (at(x, y) != kPad) return false;
    return true;
  }
};

// A busy opaque background, so a pixel mixed with the wrong neighbour shows.
u32 backdrop(int x, int y) {
  return 0xFF000000u | static_cast<u32>((x * 53 + y * 17 + 20) % 256) << 16 |
         static_cast<u32>((x * 29 + y * 83 + 40) % 256) << 8 | static_cast<u32>((x * 7 + y * 131 + 60) % 256);
}

// Clear, solid and part-clear pixels side by side, so pairs of every kind
// (both clear, both solid, mixed) and a lone tail pixel meet the loops that
// work two pixels at a time.
u32 sprite(int x, int y) {
  static const u32 kAlpha[3][5] = {{0, 0, 255, 255, 128}, {255, 128, 0, 255, 0}, {64, 200, 255, 0, 1}};
  return kAlpha[y % 3][x % 5] << 24 | static_cast<u32>((40 + 50 * x) % 256) << 16 |
         static_cast<u32>((200 - 30 * y) % 256) << 8 | static_cast<u32>((x * y * 20 + 90) % 256);
}

// Opaque, a different colour in every pixel.
u32 tile(int x, int y) {
  return 0xFF000000u | static_cast<u32>(x * 40 + 10) << 16 | static_cast<u32>(y * 60 + 5) << 8 | 0x77;
}

struct Rgb {
  double r, g, b;
};

// Source over in exact arithmetic: picture pixel s, tinted and faded by m,
// over the scene pixel d.
Rgb over(u32 s, paint::Mods m, u32 d) {
  const double a = (s >> 24) * m.a / 255.0;
  auto one = [&](int shift, int mod) {
    const double sc = channel(s, shift) * mod / 255.0;
    return (sc * a + channel(d, shift) * (255 - a)) / 255;
  };
  return {one(16, m.r), one(8, m.g), one(0, m.b)};
}

Rgb rgbOf(u32 p) { return {double(channel(p, 16)), double(channel(p, 8)), double(channel(p, 0))}; }

::testing::AssertionResult near(u32 got, Rgb want, double tol) {
  const bool ok = got >> 24 == 255 && std::abs(channel(got, 16) - want.r) <= tol &&
                  std::abs(channel(got, 8) - want.g) <= tol && std::abs(channel(got, 0) - want.b) <= tol;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << hex(got) << " for (opaque) r " << want.r << " g " << want.g << " b " << want.b
                                       << " within " << tol;
}

// Every pixel against want(x, y) exactly, and the padding intact; reports
// the first few that differ.
template <class F>
::testing::AssertionResult matches(const Pixels& img, F want) {
  int bad = 0;
  std::string msg;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (const u32 got = img.at(x, y), w = want(x, y); got != w && ++bad <= 4)
        msg += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + hex(got) + " not " + hex(w);
  if (!img.paddingIntact()) msg += " row padding overwritten";
  if (msg.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels differ:" << msg;
}

// The same with want(x, y) an exact colour the pixel must be opaque and
// within `tol` of.
template <class F>
::testing::AssertionResult matchesNear(const Pixels& img, F want, double tol) {
  int bad = 0;
  std::string msg;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (auto r = near(img.at(x, y), want(x, y), tol); !r && ++bad <= 4)
        msg += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + r.message();
  if (!img.paddingIntact()) msg += " row padding overwritten";
  if (msg.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels off:" << msg;
}

bool inArea(paint::Area a, int x, int y) { return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1; }

// ---------------------------------------------------------------- fill

TEST(PaintFill, BlendsOverTheClippedAreaAndNothingElse) {
  struct Case {
    const char* name;
    paint::Area area, drawn;  // on a 7 x 5 image
  };
  const Case cases[] = {
      {"inside, odd width", {1, 1, 4, 3}, {1, 1, 4, 3}},
      {"one column", {2, 0, 3, 5}, {2, 0, 3, 5}},
      {"a whole row of odd width", {0, 2, 7, 3}, {0, 2, 7, 3}},
      {"over every edge", {-5, -5, 100, 100}, {0, 0, 7, 5}},
      {"over the left and top edges", {-2, -3, 2, 1}, {0, 0, 2, 1}},
      {"over the right and bottom edges", {5, 3, 9, 8}, {5, 3, 7, 5}},
      {"just off the right", {7, 0, 9, 5}, {}},
      {"just off the top left", {-3, -3, 0, 0}, {}},
      {"just off the bottom", {0, 5, 7, 9}, {}},
      {"inside out", {4, 3, 2, 1}, {}},
  };
  // The colour's top byte is not an alpha and must not leak in.
  const u32 rgb = 0x12C86432, solid = 0xFFC86432;
  for (const Case& c : cases) {
    for (int a : {255, 254, 128, 1, 0}) {
      SCOPED_TRACE(std::string(c.name) + ", alpha " + std::to_string(a));
      Pixels img(7, 5);
      img.fillWith(backdrop);
      paint::fill(img.image(), c.area, rgb, static_cast<std::uint8_t>(a));
      const u32 s = static_cast<u32>(a) << 24 | (rgb & 0xFFFFFF);
      for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
          const u32 got = img.at(x, y);
          if (a == 0 || !inArea(c.drawn, x, y)) {
            EXPECT_EQ(got, backdrop(x, y)) << x << "," << y;
          } else if (a == 255) {
            EXPECT_EQ(got, solid) << x << "," << y;
          } else {
            EXPECT_TRUE(near(got, over(s, {}, backdrop(x, y)), 1)) << x << "," << y;
          }
        }
      }
      EXPECT_TRUE(img.paddingIntact());
    }
  }
}

// -------------------------------------------------------------- darken

TEST(PaintDarken, MixesEachColumnOrRowWithBlackByItsRampOnlyInTheClippedArea) {
  struct Case {
    const char* name;
    paint::Area area, drawn;  // on a 7 x 5 image
    bool across;
  };
  const Case cases[] = {
      {"columns inside", {1, 1, 6, 4}, {1, 1, 6, 4}, true},
      {"rows inside", {1, 1, 6, 4}, {1, 1, 6, 4}, false},
      {"columns over the left and right edges", {-2, 0, 9, 5}, {0, 0, 7, 5}, true},
      {"rows over the top and bottom edges", {0, -2, 7, 8}, {0, 0, 7, 5}, false},
      {"off the image", {7, 0, 9, 5}, {}, true},
  };
  // A ramp long enough for every area, so each value shows where it lands.
  const std::uint8_t ramp[] = {0, 255, 128, 1, 254, 64, 200, 30, 90, 170, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels img(7, 5);
    img.fillWith(backdrop);
    paint::darken(img.image(), c.area, ramp, c.across);
    EXPECT_TRUE(matchesNear(
        img,
        [&](int x, int y) {
          const u32 d = backdrop(x, y);
          if (!inArea(c.drawn, x, y)) return rgbOf(d);
          const double keep = (255 - ramp[c.across ? x - c.area.x0 : y - c.area.y0]) / 255.0;
          return Rgb{channel(d, 16) * keep, channel(d, 8) * keep, channel(d, 0) * keep};
        },
        0.51));
  }
}

// ---------------------------------------------------------------- copy

TEST(PaintCopy, BlendsTintsAndFadesStraightAlphaAtEveryWidth) {
  struct Case {
    const char* name;
    paint::Mods mods;
    double tol;  // a tint or fade rounds once more before blending
  };
  const Case cases[] = {
      {"plain", {}, 1},
      {"tinted", {128, 255, 64, 255}, 2},
      {"faded", {255, 255, 255, 100}, 2},
      {"tinted and faded", {200, 30, 255, 180}, 2},
      {"tinted black", {0, 0, 0, 255}, 2},
  };
  for (const Case& c : cases) {
    for (int w = 1; w <= 5; ++w) {
      for (int left : {0, 1}) {
        SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(w) + " at x " + std::to_string(left));
        Pixels pic(w, 3);
        pic.fillWith(sprite);
        Pixels img(7, 4);
        img.fillWith(backdrop);
        paint::copy(img.image(), pic.source(), left, 1, c.mods);
        auto inside = [&](int x, int y) { return x >= left && x < left + w && y >= 1 && y < 4; };
        EXPECT_TRUE(matchesNear(
            img,
            [&](int x, int y) {
              return inside(x, y) ? over(pic.at(x - left, y - 1), c.mods, backdrop(x, y)) : rgbOf(backdrop(x, y));
            },
            c.tol));
        // Clear pixels leave the scene exactly as it was; solid ones, untouched
        // by mods, replace it exactly.
        for (int y = 1; y < 4; ++y) {
          for (int x = left; x < left + w; ++x) {
            const u32 s = pic.at(x - left, y - 1);
            if (s >> 24 == 0) {
              EXPECT_EQ(img.at(x, y), backdrop(x, y)) << x << "," << y;
            } else if (s >> 24 == 255 && c.mods.a == 255 && !c.mods.tinted()) {
              EXPECT_EQ(img.at(x, y), s) << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST(PaintCopy, ClipsAtEveryEdgeAndMirrorsWithoutReachingOutside) {
  // A 4 x 3 picture on a 6 x 5 image at places hanging over each edge,
  // over corners, just off and far off, each mirrored every way.
  struct Place {
    int x, y;
  };
  const Place places[] = {
      {1, 1},
      {-2, 1},
      {4, 1},
      {1, -2},
      {1, 3},
      {-3, -2},
      {5, 4},
      {-1, -1},
      {3, 3},
      {-4, 0},
      {6, 0},
      {0, -3},
      {0, 5},
      {-2, -1},  // just off each edge, and over a corner
      {-1000000000, 2},
      {2, 1000000000},
      {-1000000000, -1000000000},
      {1000000000, 1000000000},
  };
  struct Kind {
    const char* name;
    bool opaque;
    paint::Mods mods;
  };
  const Kind kinds[] = {
      {"opaque", true, {}},
      {"opaque, faded", true, {255, 255, 255, 128}},
      {"opaque, tinted", true, {100, 255, 200, 255}},
      {"straight alpha", false, {}},
      {"straight alpha, tinted and faded", false, {90, 180, 255, 200}},
  };
  for (const Kind& k : kinds) {
    Pixels pic(4, 3);
    pic.fillWith(k.opaque ? tile : sprite);
    for (const Place& p : places) {
      for (int flip = 0; flip < 4; ++flip) {
        const bool fx = flip & 1, fy = flip & 2;
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y) +
                     (fx ? " flipX" : "") + (fy ? " flipY" : ""));
        Pixels img(6, 5);
        img.fillWith(backdrop);
        paint::copy(img.image(), pic.source(k.opaque), p.x, p.y, k.mods, fx, fy);
        auto want = [&](int x, int y) {
          const long long sx = static_cast<long long>(x) - p.x, sy = static_cast<long long>(y) - p.y;
          if (sx < 0 || sx >= pic.w || sy < 0 || sy >= pic.h) return rgbOf(backdrop(x, y));
          return over(pic.at(fx ? pic.w - 1 - int(sx) : int(sx), fy ? pic.h - 1 - int(sy) : int(sy)), k.mods,
                      backdrop(x, y));
        };
        EXPECT_TRUE(matchesNear(img, want, k.mods.a == 255 && !k.mods.tinted() ? (k.opaque ? 0 : 1) : 2));
      }
    }
  }
}

TEST(PaintCopy, MirrorsWithinThePicture) {
  // Written out, so the mirroring above is checked against more than one
  // formula.
  const u32 a = 0xFF000001, b = 0xFF000002, c = 0xFF000003, d = 0xFF000004, e = 0xFF000005, f = 0xFF000006;
  struct Case {
    const char* name;
    bool flipX, flipY;
    u32 want[2][3];
  };
  const Case cases[] = {
      {"as is", false, false, {{a, b, c}, {d, e, f}}},
      {"left to right", true, false, {{c, b, a}, {f, e, d}}},
      {"upside down", false, true, {{d, e, f}, {a, b, c}}},
      {"both", true, true, {{f, e, d}, {c, b, a}}},
  };
  Pixels pic(3, 2);
  pic.fillWith([&](int x, int y) { return y ? (x == 0 ? d : x == 1 ? e : f) : (x == 0 ? a : x == 1 ? b : c); });
  for (const Case& k : cases) {
    for (bool opaque : {true, false}) {
      SCOPED_TRACE(std::string(k.name) + (opaque ? ", flagged opaque" : ""));
      Pixels img(5, 4);
      img.fillWith(backdrop);
      paint::copy(img.image(), pic.source(opaque), 1, 1, {}, k.flipX, k.flipY);
      EXPECT_TRUE(matches(img, [&](int x, int y) {
        return x >= 1 && x < 4 && y >= 1 && y < 3 ? k.want[y - 1][x - 1] : backdrop(x, y);
      }));
    }
  }
}

// ---------------------------------------------------------------- draw

TEST(PaintDraw, UnturnedPictureAtItsOwnSizeMatchesCopy) {
  struct Place {
    int x, y;
  };
  const Place places[] = {{3, 2}, {0, 0}, {-2, -1}, {6, 4}, {-1, 5}, {-10, 0}, {9, 1}};
  const paint::Mods mods[] = {{}, {120, 255, 40, 255}, {255, 255, 255, 90}, {60, 200, 255, 170}};
  const int sizes[][2] = {{1, 1}, {2, 2}, {3, 2}, {5, 3}};
  for (const auto& size : sizes) {
    for (bool opaque : {true, false}) {
      Pixels pic(size[0], size[1]);
      pic.fillWith(opaque ? tile : sprite);
      for (const Place& p : places) {
        for (const paint::Mods& m : mods) {
          for (int flip = 0; flip < 4; ++flip) {
            const bool fx = flip & 1, fy = flip & 2;
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + (opaque ? " opaque" : "") + " at " +
                         std::to_string(p.x) + "," + std::to_string(p.y) + " mods " + std::to_string(m.r) + "/" +
                         std::to_string(m.g) + "/" + std::to_string(m.b) + "/" + std::to_string(m.a) +
                         (fx ? " flipX" : "") + (fy ? " flipY" : ""));
            Pixels copied(8, 6), drawn(8, 6);
            copied.fillWith(backdrop);
            drawn.fillWith(backdrop);
            paint::copy(copied.image(), pic.source(opaque), p.x, p.y, m, fx, fy);
            paint::Placement at;
            at.left = p.x, at.top = p.y, at.boxW = pic.w, at.boxH = pic.h, at.flipX = fx, at.flipY = fy;
            paint::draw(drawn.image(), pic.source(opaque), at, m);
            EXPECT_TRUE(matches(drawn, [&](int x, int y) { return copied.at(x, y); }));
          }
        }
      }
    }
  }
}

TEST(PaintDraw, RightAngleTurnsAndMirrorsPutEveryPixelWhereExpected) {
  // A 3 x 2 picture's pixels, in reading order, land on these pixels when its
  // box (at 10, 10) is turned about the pivot. Counterclockwise on screen:
  // a quarter turn takes the picture's right-hand side to the top.
  struct Case {
    const char* name;
    double angle;
    bool flipX, flipY;
    double pivotX, pivotY;
    int to[6][2];
  };
  const Case cases[] = {
      {"unturned", 0, false, false, 0, 0, {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}}},
      {"a quarter turn", 90, false, false, 0, 0, {{10, 9}, {10, 8}, {10, 7}, {11, 9}, {11, 8}, {11, 7}}},
      {"a half turn", 180, false, false, 0, 0, {{9, 9}, {8, 9}, {7, 9}, {9, 8}, {8, 8}, {7, 8}}},
      {"three quarters", 270, false, false, 0, 0, {{9, 10}, {9, 11}, {9, 12}, {8, 10}, {8, 11}, {8, 12}}},
      {"a quarter clockwise", -90, false, false, 0, 0, {{9, 10}, {9, 11}, {9, 12}, {8, 10}, {8, 11}, {8, 12}}},
      {"a whole turn", 360, false, false, 0, 0, {{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}}},
      {"a quarter turn about a pivot inside",
       90,
       false,
       false,
       1,
       1,
       {{10, 11}, {10, 10}, {10, 9}, {11, 11}, {11, 10}, {11, 9}}},
      {"mirrored left to right", 0, true, false, 0, 0, {{12, 10}, {11, 10}, {10, 10}, {12, 11}, {11, 11}, {10, 11}}},
      {"mirrored both ways", 0, true, true, 0, 0, {{12, 11}, {11, 11}, {10, 11}, {12, 10}, {11, 10}, {10, 10}}},
      // Mirrored within the box first, then turned.
      {"mirrored left to right, a quarter turn",
       90,
       true,
       false,
       0,
       0,
       {{10, 7}, {10, 8}, {10, 9}, {11, 7}, {11, 8}, {11, 9}}},
      {"upside down, a quarter turn", 90, false, true, 0, 0, {{11, 9}, {11, 8}, {11, 7}, {10, 9}, {10, 8}, {10, 7}}},
  };
  Pixels pic(3, 2);
  pic.fillWith(tile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels img(20, 20);
    img.fillWith(backdrop);
    paint::Placement at{10, 10, 3, 2, c.pivotX, c.pivotY, c.angle, c.flipX, c.flipY};
    paint::draw(img.image(), pic.source(true), at, {});
    EXPECT_TRUE(matches(img, [&](int x, int y) {
      for (int i = 0; i < 6; ++i)
        if (c.to[i][0] == x && c.to[i][1] == y) return pic.at(i % 3, i / 3);
      return backdrop(x, y);
    }));
  }
}

TEST(PaintDraw, StretchMixesNeighboursAndKeepsTheEdgePixels) {
  // A two-pixel picture stretched over a 4 x 2 box: the target centres
  // sample it at 1/4, 3/4, 5/4 and 7/4 of a pixel, so the inner two are a
  // quarter and three quarters of the way across, and the outer two are the
  // edge pixels themselves, carried on rather than faded.
  const u32 p0 = 0xFF204060, p1 = 0xFFA0C0E0;
  const u32 want[4] = {p0, 0xFF406080, 0xFF80A0C0, p1};
  struct Case {
    const char* name;
    paint::Placement at;
    int to[4][2];  // where want[0..3] land, in the box's first row
    int down[2];   // the step to its second row
  };
  const Case cases[] = {
      {"unturned", {10, 10, 4, 2, 0, 0, 0}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}, {0, 1}},
      {"mirrored", {10, 10, 4, 2, 0, 0, 0, true}, {{13, 10}, {12, 10}, {11, 10}, {10, 10}}, {0, 1}},
      {"a half turn about the middle", {10, 10, 4, 2, 2, 1, 180}, {{13, 11}, {12, 11}, {11, 11}, {10, 11}}, {0, -1}},
      {"a quarter turn", {10, 14, 4, 2, 0, 0, 90}, {{10, 13}, {10, 12}, {10, 11}, {10, 10}}, {1, 0}},
  };
  Pixels pic(2, 1);
  pic.at(0, 0) = p0, pic.at(1, 0) = p1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels img(20, 20);
    img.fillWith(backdrop);
    paint::draw(img.image(), pic.source(true), c.at, {});
    EXPECT_TRUE(matchesNear(
        img,
        [&](int x, int y) {
          for (int i = 0; i < 4; ++i)
            for (int row = 0; row < 2; ++row)
              if (c.to[i][0] + row * c.down[0] == x && c.to[i][1] + row * c.down[1] == y) return rgbOf(want[i]);
          return rgbOf(backdrop(x, y));
        },
        1));
    for (int row = 0; row < 2; ++row) {
      EXPECT_EQ(img.at(c.to[0][0] + row * c.down[0], c.to[0][1] + row * c.down[1]), p0);
      EXPECT_EQ(img.at(c.to[3][0] + row * c.down[0], c.to[3][1] + row * c.down[1]), p1);
    }
  }
}

TEST(PaintDraw, TurnedBoxDrawsThePixelsWhoseCentresItHoldsAndNoOthers) {
  struct Case {
    const char* name;
    paint::Placement at;
  };
  const Case cases[] = {
      {"30 degrees about the middle", {6.3, 5.1, 8, 5, 4, 2.5, 30}},
      {"45 degrees about a corner, stretched", {10, 4, 9.5, 3.2, 0, 0, 45}},
      {"-60 degrees about a point outside the box", {8, 8, 6, 4, -2, 7, -60}},
      {"137 degrees, mirrored", {12, 12, 7, 5, 3, 2, 137, true, false}},
      {"1 degree, long and thin", {1.5, 9.2, 21, 1.7, 10, 0.8, 1}},
      {"unturned at fractions", {3.25, 2.75, 10.5, 6.5, 0, 0, 0, false, true}},
      {"hanging over every edge", {-5, -5, 34, 30, 17, 15, 20}},
  };
  // A picture of one colour looks the same however it is sampled, so each
  // pixel is either that colour (tinted, faded, blended) or untouched.
  const u32 solid = 0xFF2080E0, half = 0x80E04010;
  const paint::Mods tintAndFade{200, 90, 255, 160};
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) {
      const u32 colour = k & 1 ? half : solid;
      const paint::Mods mods = k & 2 ? tintAndFade : paint::Mods{};
      const bool exact = colour == solid && !(k & 2);
      SCOPED_TRACE(std::string(c.name) + (colour == half ? ", half clear" : "") + (k & 2 ? ", tinted and faded" : ""));
      Pixels pic(3, 2);
      pic.fillWith([&](int, int) { return colour; });
      Pixels img(24, 20);
      img.fillWith(backdrop);
      paint::draw(img.image(), pic.source(colour == solid), c.at, mods);
      const double rad = c.at.angle * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
      const double ox = c.at.left + c.at.pivotX, oy = c.at.top + c.at.pivotY;
      int drawn = 0;
      for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
          // The target centre in the box, turned back the other way.
          const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
          const double lx = c.at.pivotX + dx * cs - dy * sn, ly = c.at.pivotY + dx * sn + dy * cs;
          const double e = 1e-3;
          const bool in = lx > e && lx < c.at.boxW - e && ly > e && ly < c.at.boxH - e;
          const bool out = lx < -e || lx > c.at.boxW + e || ly < -e || ly > c.at.boxH + e;
          const u32 got = img.at(x, y);
          if (in) {
            ++drawn;
            EXPECT_TRUE(near(got, over(colour, mods, backdrop(x, y)), exact ? 0 : 2)) << x << "," << y;
          } else if (out) {
            EXPECT_EQ(got, backdrop(x, y)) << x << "," << y;
          } else {
            EXPECT_EQ(got >> 24, 255u) << x << "," << y;
          }
        }
      }
      EXPECT_GT(drawn, 0);
      EXPECT_TRUE(img.paddingIntact());
    }
  }
}

TEST(PaintDraw, FarOffAndTinyPlacementsDrawSafely) {
  struct Case {
    const char* name;
    int picW, picH;
    paint::Placement at;
    paint::Area drawn;  // on a 16 x 12 image
    // A picture shrunk to far less than a pixel may be dropped, though never
    // drawn anywhere else or in another colour.
    bool mayVanish = false;
  };
  // A b x b box centred on the centre of pixel (5, 6), turned about it.
  auto dot = [](double b, double angle, bool flipX = false) {
    return paint::Placement{5.5 - b / 2, 6.5 - b / 2, b, b, b / 2, b / 2, angle, flipX};
  };
  const paint::Area all{0, 0, 16, 12}, none{}, pixel{5, 6, 6, 7};
  const Case cases[] = {
      {"far left", 4, 4, {-1e6, 4, 4, 4, 2, 2, 0}, none},
      {"far right, turned", 4, 4, {1e6, 4, 4, 4, 2, 2, 30}, none},
      {"far above", 4, 4, {3, -1e9, 4, 4, 2, 2, 0}, none},
      {"far below, turned", 4, 4, {3, 1e9, 4, 4, 2, 2, -45}, none},
      {"beyond what an int holds", 4, 4, {-1e12, 1e12, 4, 4, 2, 2, 0}, none},
      {"beyond what an int holds, turned", 4, 4, {1e12, -1e12, 4, 4, 2, 2, 15}, none},
      {"turned about a far pivot", 4, 4, {-5e8, -5e8, 4, 4, 5e8, 5e8, 90}, none},
      {"a box far bigger than the image", 4, 4, {-1e5, -1e5, 2e5, 2e5, 1e5, 1e5, 0}, all},
      {"a turned box far bigger than the image", 4, 4, {-1e5, -1e5, 2e5, 2e5, 1e5, 1e5, 10}, all},
      {"a tiny box round a pixel centre", 4, 4, dot(0.01, 0), pixel},
      {"a tiny turned box round a pixel centre", 4, 4, dot(0.01, 30), pixel},
      {"a tiny turned box between pixel centres", 4, 4, {5.1, 6.1, 0.01, 0.01, 0.005, 0.005, 30}, none},
      {"a hairline row", 4, 4, {2, 6.495, 10, 0.01, 0, 0, 0}, {2, 6, 12, 7}},
      {"a hairline row turned a half", 4, 4, {2, 6.495, 10, 0.01, 5, 0.005, 180}, {2, 6, 12, 7}},
      {"an empty box", 4, 4, {5, 5, 0, 3, 0, 0, 0}, none},
      {"a box inside out", 4, 4, {5, 5, -3, -3, 0, 0, 30}, none},
      // A big picture shrunk to nothing, as one popping in or out of sight
      // is: a single target pixel then steps across tens of thousands of
      // its pixels, a stride that has to stay within the fixed point.
      {"a big picture in a tiny box", 256, 256, dot(0.01, 0), pixel, true},
      {"a big picture in a tiny turned box", 256, 256, dot(0.01, 30), pixel, true},
      {"a big picture at 1/64 of a pixel, a quarter turn", 256, 256, dot(1.0 / 64, 90), pixel, true},
      {"a big picture at 1/64 of a pixel, mirrored, a half turn", 256, 256, dot(1.0 / 64, 180, true), pixel, true},
      {"a big picture just over 1/64 of a pixel, a quarter turn", 256, 256, dot(0.01565, 90), pixel, true},
      {"a big picture just over 1/64 of a pixel, a quarter turn back", 256, 256, dot(0.01565, -90), pixel, true},
  };
  const u32 colour = 0xFF3366CC;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels pic(c.picW, c.picH);
    pic.fillWith([&](int, int) { return colour; });
    Pixels img(16, 12);
    img.fillWith(backdrop);
    paint::draw(img.image(), pic.source(true), c.at, {});
    const bool vanished = c.mayVanish && img.at(c.drawn.x0, c.drawn.y0) == backdrop(c.drawn.x0, c.drawn.y0);
    EXPECT_TRUE(
        matches(img, [&](int x, int y) { return inArea(c.drawn, x, y) && !vanished ? colour : backdrop(x, y); }));
  }
}

TEST(PaintDraw, BlendedPicturesLeaveTheSceneOpaque) {
  // Part-clear pixels mixed between neighbours at every kind of placement:
  // whatever the mix, the scene's alpha stays 255.
  const paint::Placement places[] = {
      {1, 1, 5, 3, 0, 0, 0}, {0.3, 0.6, 11.7, 7.2, 0, 0, 0}, {6, 5, 9, 6, 4.5, 3, 33}, {8, 2, 4.2, 8.1, 1, 1, 200}};
  const paint::Mods mods[] = {{}, {255, 255, 255, 77}, {10, 250, 128, 255}};
  Pixels pic(5, 3);
  pic.fillWith(sprite);
  for (const paint::Placement& at : places) {
    for (const paint::Mods& m : mods) {
      Pixels img(16, 12);
      img.fillWith(backdrop);
      paint::draw(img.image(), pic.source(), at, m);
      int changed = 0;
      for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
          EXPECT_EQ(img.at(x, y) >> 24, 255u) << x << "," << y << " angle " << at.angle;
          changed += img.at(x, y) != backdrop(x, y);
        }
      }
      EXPECT_GT(changed, 0) << "angle " << at.angle;
    }
  }
}

// ---------------------------------------------------------------- turn

// Source pixels that say where they came from; the target's own pixels
// have a different alpha, so the two can't be confused.
u32 whereFrom(int x, int y) { return 0xFF000000u | static_cast<u32>(x) << 12 | static_cast<u32>(y); }
u32 frameBehind(int x, int y) { return (backdrop(x, y) & 0xFFFFFF) | 0x33000000u; }

TEST(PaintTurn, UnturnedCopiesTheSourceWhereTheCentresMeet) {
  struct Case {
    const char* name;
    double srcCx, srcCy, dstCx, dstCy;
    int dx, dy;  // target (x, y) shows source (x - dx, y - dy)
  };
  const Case cases[] = {
      {"matching centres", 3, 2, 3, 2, 0, 0},
      {"matching centres off the grid", 3.3, 1.7, 3.3, 1.7, 0, 0},
      {"moved right and down", 3, 2, 5, 3, 2, 1},
      {"moved left and up", 3, 2, 0, 0, -3, -2},
      // Each centre takes the pixel it falls in: x + 0.5 - 1.25 lies in
      // pixel x - 1, y + 0.5 - 0.75 in pixel y - 1.
      {"moved by fractions", 3, 2, 4.25, 2.75, 1, 1},
      {"far away", 3, 2, -1e6, 1e6, -1000000, 1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels src(6, 4);
    src.fillWith(whereFrom);
    {
      // Onto an image the source's own size with matching centres, it is a copy.
      Pixels img(6, 4);
      img.fillWith(frameBehind);
      paint::turn(img.image(), src.source(true), 0, c.srcCx, c.srcCy, c.dstCx, c.dstCy);
      EXPECT_TRUE(matches(img, [&](int x, int y) {
        const int sx = x - c.dx, sy = y - c.dy;
        return sx >= 0 && sx < 6 && sy >= 0 && sy < 4 ? whereFrom(sx, sy) : frameBehind(x, y);
      }));
    }
    Pixels img(9, 7);
    img.fillWith(frameBehind);
    paint::turn(img.image(), src.source(true), 0, c.srcCx, c.srcCy, c.dstCx, c.dstCy);
    EXPECT_TRUE(matches(img, [&](int x, int y) {
      const int sx = x - c.dx, sy = y - c.dy;
      return sx >= 0 && sx < 6 && sy >= 0 && sy < 4 ? whereFrom(sx, sy) : frameBehind(x, y);
    }));
  }
}

TEST(PaintTurn, MarkedSpotLandsWhereTheTurnTakesIt) {
  // A 2 x 2 mark always catches at least one target centre however it is
  // turned; the marked target pixels must sit round the mark's turned
  // centre. Counterclockwise on screen with y down: a point right of the
  // centre moves up.
  const int marks[][2] = {{5, 4}, {33, 7}, {20, 25}, {0, 0}, {38, 28}};
  for (double angle : {2.0, -3.0, 10.0, -25.0, 60.0, 90.0, 135.0, 180.0, -100.0}) {
    for (const auto& mk : marks) {
      SCOPED_TRACE("angle " + std::to_string(angle) + ", mark at " + std::to_string(mk[0]) + "," +
                   std::to_string(mk[1]));
      const u32 base = 0xFF101010, mark = 0xFFFF0000;
      Pixels src(40, 30);
      src.fillWith(
          [&](int x, int y) { return x >= mk[0] && x < mk[0] + 2 && y >= mk[1] && y < mk[1] + 2 ? mark : base; });
      Pixels img(60, 50);
      img.fillWith(frameBehind);
      paint::turn(img.image(), src.source(true), angle, 20, 15, 30, 25);
      const double rad = angle * kPi / 180, c = std::cos(rad), s = std::sin(rad);
      const double px = mk[0] + 1 - 20, py = mk[1] + 1 - 15;
      const double ex = 30 + px * c + py * s, ey = 25 - px * s + py * c;
      int n = 0;
      double sumX = 0, sumY = 0;
      for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
          if (img.at(x, y) != mark) continue;
          ++n, sumX += x + 0.5, sumY += y + 0.5;
          EXPECT_LE(std::hypot(x + 0.5 - ex, y + 0.5 - ey), 1.5) << x << "," << y << " for " << ex << "," << ey;
        }
      }
      ASSERT_GT(n, 0) << "expected near " << ex << "," << ey;
      EXPECT_LE(std::hypot(sumX / n - ex, sumY / n - ey), 0.75) << "expected near " << ex << "," << ey;
    }
  }
}

TEST(PaintTurn, EachPixelTakesTheSourcePixelItsCentreFallsIn) {
  // Every source pixel says where it came from, so each target pixel can be
  // checked against the point its centre turns back to: inside the source
  // it must show that point's pixel, outside it must be left as it was.
  // Centres within a hair of a pixel edge may go either way.
  struct Case {
    const char* name;
    int srcW, srcH;
    double angle, srcCx, srcCy;
    int dstW, dstH;
    double dstCx, dstCy;
  };
  const Case cases[] = {
      {"a camera shake: a slight turn of a bigger scene", 70, 50, 3, 35, 25, 64, 44, 32, 22},
      {"a slight turn the other way", 70, 50, -2.5, 35, 25, 64, 44, 32, 22},
      {"a hair's turn", 70, 50, 0.05, 35, 25, 64, 44, 32, 22},
      {"a small picture turned inside a big image", 9, 6, 30, 4.5, 3, 25, 25, 12.3, 11.8},
      {"a quarter turn", 9, 6, 90, 4.5, 3, 20, 20, 10, 10},
      {"a half turn", 9, 6, 180, 4.5, 3, 20, 20, 10, 10},
      {"almost a half turn back", 9, 6, -170, 4, 2, 20, 20, 9.7, 10.1},
      {"45 degrees over the image's edges", 30, 30, 45, 15, 15, 20, 20, 3, 17},
      {"far from the image", 9, 6, 20, 4.5, 3, 20, 20, 500, -400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pixels src(c.srcW, c.srcH);
    src.fillWith(whereFrom);
    Pixels img(c.dstW, c.dstH);
    img.fillWith(frameBehind);
    paint::turn(img.image(), src.source(true), c.angle, c.srcCx, c.srcCy, c.dstCx, c.dstCy);
    const double rad = c.angle * kPi / 180, cs = std::cos(rad), sn = std::sin(rad), e = 2e-3;
    int bad = 0;
    for (int y = 0; y < img.h; ++y) {
      for (int x = 0; x < img.w; ++x) {
        const double dx = x + 0.5 - c.dstCx, dy = y + 0.5 - c.dstCy;
        const double u = c.srcCx + dx * cs - dy * sn, v = c.srcCy + dx * sn + dy * cs;
        const u32 got = img.at(x, y);
        bool ok;
        if (got == frameBehind(x, y)) {
          ok = !(u > e && u < c.srcW - e && v > e && v < c.srcH - e);
        } else {
          const int sx = static_cast<int>(got >> 12 & 0xFFF), sy = static_cast<int>(got & 0xFFF);
          ok = got >> 24 == 255 && u > sx - e && u < sx + 1 + e && v > sy - e && v < sy + 1 + e;
        }
        if (!ok && ++bad <= 4)
          ADD_FAILURE() << "(" << x << "," << y << ") shows " << hex(got) << ", its centre turns back to " << u << ","
                        << v;
      }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(img.paddingIntact());
  }
}

}  // namespace
}  // namespace mv::test
