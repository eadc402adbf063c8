#pragma once
// Drawing into 32-bit pixels on the CPU: how the window game draws when it
// has no graphics card. SDL's own software renderer turns, stretches and
// fades a picture through two or three temporary copies made for each
// call, at 5 to 20 ns a pixel; these draw each picture in one pass straight
// into the scene.
//
// Pixels are 0xAARRGGBB words (SDL's ARGB8888), `stride` words a row. The
// scene is always opaque: every pixel drawn gets alpha 255. Pictures carry
// straight (not premultiplied) alpha. Blending is "source over", to 1/255.
//
//   paint::Image scene{pixels, 1056, 784, stride};
//   paint::fill(scene, {0, 0, 1056, 784}, 0x000000, 255);
//   paint::copy(scene, picture, 40, 60, {});                 // 1:1, blended
//   paint::draw(scene, picture, {x, y, w * 1.5, h * 1.5, px, py, 30}, {});
//   paint::turn(frame, scene, 5, 528, 392, 480, 320);         // a camera shake
//   paint::darken(scene, {0, 0, 48, 784}, ramp, true);        // toward black, column by column
#include <cstdint>

namespace mv::paint {

struct Image {
  std::uint32_t* px = nullptr;
  int w = 0, h = 0, stride = 0;
};

struct Source {
  const std::uint32_t* px = nullptr;
  int w = 0, h = 0, stride = 0;
  bool opaque = false;  // every pixel's alpha is 255: copied without blending where nothing fades it
};

// Pixels x0..x1-1, y0..y1-1.
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Multipliers per channel (255 leaves it be): a picture's tint and fade.
struct Mods {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool tinted() const { return (r & g & b) != 255; }
};

// A picture placed on the image: its pixels stretched over a box boxW x
// boxH whose top-left is (left, top), mirrored within the box, then turned
// `angle` degrees counterclockwise on screen about the point (pivotX,
// pivotY) of the box, measured from the box's top-left. Target pixels whose
// centres land inside the turned box are drawn, sampled between the
// picture's four nearest pixels (the picture's edge pixels carried on, so a
// stretched edge stays as sharp as the box).
struct Placement {
  double left = 0, top = 0, boxW = 0, boxH = 0;
  double pivotX = 0, pivotY = 0;
  double angle = 0;
  bool flipX = false, flipY = false;
};

// Fills `area` (clipped to the image) with colour 0xRRGGBB at alpha `a`.
void fill(Image dst, Area area, std::uint32_t rgb, std::uint8_t a);

// Copies `src` pixel for pixel with its top-left at (x, y), mirrored in
// place if asked, tinted, faded and blended over the image; clipped to the
// image.
void copy(Image dst, const Source& src, int x, int y, Mods mods, bool flipX = false, bool flipY = false);

// Draws `src` as placed, tinted, faded and blended; clipped to the image.
void draw(Image dst, const Source& src, const Placement& at, Mods mods);

// Darkens `area` (clipped to the image) toward black along a ramp: the
// column area.x0 + i (or the row area.y0 + i, when not `across`) is mixed
// with black by ramp[i] / 255. `ramp` holds a value for every column (row)
// of the whole area. An even mix of bytes, many at a time.
void darken(Image dst, Area area, const std::uint8_t* ramp, bool across);

// The whole of `src` turned `angle` degrees counterclockwise: the source
// point (srcCx, srcCy) lands on the target point (dstCx, dstCy), each target
// pixel takes the source pixel its centre falls in, unblended. Target
// pixels that fall outside the source are left as they are.
void turn(Image dst, const Source& src, double angle, double srcCx, double srcCy, double dstCx, double dstCy);

}  // namespace mv::paint
