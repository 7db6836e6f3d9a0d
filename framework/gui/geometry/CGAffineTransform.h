#pragma once
// A 2-D affine transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty). The six values,
// in this order, are also the graphics library's 3x2 matrix. Arithmetic is done in double
// and stored as float.
#include "gui/geometry/CGPoint.h"
#include "gui/geometry/CGRect.h"

namespace CG {

struct AffineTransform {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  AffineTransform() = default;
  AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  Point Apply(const Point& p) const;
  // This transform first, then `t2`.
  AffineTransform Concat(const AffineTransform& t2) const;
  void ConcatInPlace(const AffineTransform& t2) { *this = Concat(t2); }
  // In place; each happens before the existing transform (in its own axes).
  void Translate(float dx, float dy);
  void Scale(float sx, float sy);
  void Rotate(float radians);
  // The smallest axis-aligned rectangle holding the four mapped corners.
  Rect ApplyToRect(const Rect& r) const;

  bool operator==(const AffineTransform&) const = default;
};

}  // namespace CG
