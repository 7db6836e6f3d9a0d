#include <algorithm>
#include <cmath>

#include "gui/geometry/CGAffineTransform.h"
#include "gui/geometry/QDRect.h"

namespace CG {

QD::Point Point::ToQDPoint() const {
  // Through a wide integer first: a float beyond 16 bits is kept in 16 bits, not undefined.
  auto h = static_cast<int16_t>(static_cast<int64_t>(std::trunc(std::clamp(x, -1e18f, 1e18f))));
  auto v = static_cast<int16_t>(static_cast<int64_t>(std::trunc(std::clamp(y, -1e18f, 1e18f))));
  return QD::Point(v, h);
}

float Distance(const Point& p, const Point& q) {
  float dx = p.x - q.x, dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

Point AffineTransform::Apply(const Point& p) const {
  double x = p.x, y = p.y;
  return Point(static_cast<float>(double(a) * x + double(c) * y + tx),
               static_cast<float>(double(b) * x + double(d) * y + ty));
}

AffineTransform AffineTransform::Concat(const AffineTransform& t) const {
  const double a1 = a, b1 = b, c1 = c, d1 = d, x1 = tx, y1 = ty;
  const double a2 = t.a, b2 = t.b, c2 = t.c, d2 = t.d, x2 = t.tx, y2 = t.ty;
  return AffineTransform(
      static_cast<float>(a1 * a2 + b1 * c2), static_cast<float>(a1 * b2 + b1 * d2),
      static_cast<float>(c1 * a2 + d1 * c2), static_cast<float>(c1 * b2 + d1 * d2),
      static_cast<float>(x1 * a2 + y1 * c2 + x2), static_cast<float>(x1 * b2 + y1 * d2 + y2));
}

void AffineTransform::Translate(float dx, float dy) {
  tx = static_cast<float>(double(tx) + double(a) * dx + double(c) * dy);
  ty = static_cast<float>(double(ty) + double(b) * dx + double(d) * dy);
}

void AffineTransform::Scale(float sx, float sy) {
  a = static_cast<float>(double(a) * sx);
  b = static_cast<float>(double(b) * sx);
  c = static_cast<float>(double(c) * sy);
  d = static_cast<float>(double(d) * sy);
}

void AffineTransform::Rotate(float radians) {
  const float s = std::sin(radians), k = std::cos(radians);
  const double a0 = a, b0 = b, c0 = c, d0 = d;
  a = static_cast<float>(k * a0 + s * c0);
  b = static_cast<float>(k * b0 + s * d0);
  c = static_cast<float>(k * c0 - s * a0);
  d = static_cast<float>(k * d0 - s * b0);
}

Rect AffineTransform::ApplyToRect(const Rect& r) const {
  const Point corners[4] = {Apply(Point(r.x, r.y)), Apply(Point(r.x + r.width, r.y)),
                            Apply(Point(r.x, r.y + r.height)),
                            Apply(Point(r.x + r.width, r.y + r.height))};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace CG

namespace QD {

bool Rect::Intersect(const Rect& o, Rect& out) const {
  Rect r;
  r.top = std::max(top, o.top);
  r.bottom = std::min(bottom, o.bottom);
  if (r.bottom <= r.top) {
    out = Rect();
    return false;
  }
  r.left = std::max(left, o.left);
  r.right = std::min(right, o.right);
  if (r.right <= r.left) {
    out = Rect();
    return false;
  }
  out = r;
  return true;
}

CG::Rect Rect::ToCGRect() const {
  return CG::Rect(static_cast<float>(left), static_cast<float>(bottom),
                  static_cast<float>(right - left), static_cast<float>(bottom - top));
}

}  // namespace QD
