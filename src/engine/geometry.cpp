#include "engine/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace mv {

double dcosAny(double deg) { return std::cos(deg * kPi / 180.0); }
double dsinAny(double deg) { return std::sin(deg * kPi / 180.0); }
const double kSin180 = dsinAny(180);

double pointDirection(double px, double py, double qx, double qy) {
  double d = std::atan2(py - qy, qx - px) * 180.0 / kPi;
  if (d < 0) d += 360.0;
  return d;
}

double pointDistance(double px, double py, double qx, double qy) { return std::hypot(qx - px, qy - py); }

std::vector<Vec2> placeOutline(const Outline& o, double x, double y, double xscale, double yscale, double angle) {
  std::vector<Vec2> out;
  placeOutline(o, x, y, xscale, yscale, angle, out);
  return out;
}

void placeOutline(const Outline& o, double x, double y, double xscale, double yscale, double angle,
                  std::vector<Vec2>& out) {
  out.clear();
  out.reserve(o.points.size());
  const double c = dcos(angle), s = dsin(angle);
  for (const Vec2& p : o.points) {
    const double sx = p.x * xscale, sy = p.y * yscale;
    // Counterclockwise on screen with y down.
    out.push_back({x + sx * c + sy * s, y - sx * s + sy * c});
  }
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
  if (pts.size() < 3) return pts;
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> h(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  h.resize(k - 1);
  return h;
}

Box bounds(const std::vector<Vec2>& poly) {
  Box b{1e300, 1e300, -1e300, -1e300};
  for (const Vec2& p : poly) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

namespace {
// The extent of a shape's projection on the normal (nx, ny).
void project(const std::vector<Vec2>& shape, double nx, double ny, double& lo, double& hi) {
  lo = 1e300;
  hi = -1e300;
  for (const Vec2& v : shape) {
    const double d = v.x * nx + v.y * ny;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// True when some edge normal of `a` separates the two shapes.
bool separatedBy(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  const std::size_t n = a.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = a[i], q = a[(i + 1) % n];
    const double nx = q.y - p.y, ny = p.x - q.x;
    if (nx == 0 && ny == 0) continue;
    double amin, amax, bmin, bmax;
    project(a, nx, ny, amin, amax);
    project(b, nx, ny, bmin, bmax);
    if (amax < bmin || bmax < amin) return true;
  }
  return false;
}

// Narrows [lo, hi], the fractions of the move by d at which `a` and `b`
// overlap along every edge normal of `axes` seen so far. False once empty.
bool narrowSweep(const std::vector<Vec2>& axes, const std::vector<Vec2>& a, Vec2 d, const std::vector<Vec2>& b,
                 double& lo, double& hi, int& used) {
  const std::size_t n = axes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = axes[i], q = axes[(i + 1) % n];
    const double nx = q.y - p.y, ny = p.x - q.x;
    if (nx == 0 && ny == 0) continue;
    ++used;
    double amin, amax, bmin, bmax;
    project(a, nx, ny, amin, amax);
    project(b, nx, ny, bmin, bmax);
    // Along this normal a moves by vel per whole move; the projections
    // overlap while amin + vel t <= bmax and amax + vel t >= bmin.
    const double vel = d.x * nx + d.y * ny;
    if (vel == 0) {
      if (amax < bmin || bmax < amin) return false;
      continue;
    }
    double t0 = (bmin - amax) / vel, t1 = (bmax - amin) / vel;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}
}  // namespace

double sweepEntry(const std::vector<Vec2>& a, Vec2 d, const std::vector<Vec2>& b) {
  if (a.empty() || b.empty()) return -1;
  // The overlap region of a moving convex shape is bounded by the edge
  // normals of both shapes alone (those of their Minkowski difference).
  // Two bare points (shapes scaled to nothing) touch nothing.
  double lo = 0, hi = 1;
  int used = 0;
  if (!narrowSweep(a, a, d, b, lo, hi, used) || !narrowSweep(b, a, d, b, lo, hi, used) || used == 0) return -1;
  return lo;
}

bool polygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.empty() || b.empty()) return false;
  if (a.size() == 1 && b.size() == 1) return a[0].x == b[0].x && a[0].y == b[0].y;
  if (a.size() == 1) return polygonContains(b, a[0]);
  if (b.size() == 1) return polygonContains(a, b[0]);
  return !separatedBy(a, b) && !separatedBy(b, a);
}

bool polygonContains(const std::vector<Vec2>& poly, Vec2 p) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % n];
    const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c == 0) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

}  // namespace mv
