#pragma once
// Plane geometry as the game uses it: degrees counterclockwise with y down.
#include <vector>

namespace mv {

struct Vec2 {
  double x = 0, y = 0;
};

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

inline constexpr double kPi = 3.14159265358979323846;
// Sine and cosine of degrees. Most things stand at angle 0 and most movers
// head at 0 or 180, so those skip the library call; the values are the
// library's own for those angles, bit for bit.
double dcosAny(double deg);
double dsinAny(double deg);
extern const double kSin180;
inline double dcos(double deg) { return deg == 0 ? 1.0 : deg == 180 ? -1.0 : dcosAny(deg); }
inline double dsin(double deg) { return deg == 0 ? deg : deg == 180 ? kSin180 : dsinAny(deg); }

// Direction from P to Q in degrees [0, 360): atan2(P.y - Q.y, Q.x - P.x).
double pointDirection(double px, double py, double qx, double qy);
double pointDistance(double px, double py, double qx, double qy);
// The offset of a step of length len in direction dir (y down).
inline double lengthdirX(double len, double dir) { return len * dcos(dir); }
inline double lengthdirY(double len, double dir) { return -len * dsin(dir); }

// A convex outline in picture pixels, relative to the picture's origin.
struct Outline {
  std::vector<Vec2> points;  // convex, any winding; empty = nothing to touch
};

// The outline placed in the world: scaled about the origin, rotated by angle
// (degrees counterclockwise), then moved to (x, y).
std::vector<Vec2> placeOutline(const Outline& o, double x, double y, double xscale, double yscale, double angle);
// The same into `out` (cleared first), which keeps its room from call to call.
void placeOutline(const Outline& o, double x, double y, double xscale, double yscale, double angle,
                  std::vector<Vec2>& out);
// Convex hull of a point set (used for the swept shape of fast movers).
std::vector<Vec2> convexHull(std::vector<Vec2> pts);
Box bounds(const std::vector<Vec2>& poly);
// Separating-axis test for two convex polygons; touching edges count.
bool polygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b);
bool polygonContains(const std::vector<Vec2>& poly, Vec2 p);
// Where along a straight move by d convex polygon `a` first touches convex
// polygon `b`: the fraction of the move (0 its start, 1 its end), or -1 when
// it never does within the move. Touching edges count, as in
// polygonsOverlap.
double sweepEntry(const std::vector<Vec2>& a, Vec2 d, const std::vector<Vec2>& b);

}  // namespace mv
