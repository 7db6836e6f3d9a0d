#pragma once
// Pane rectangles: signed 16-bit, in the parent's coordinates, y downwards. Nothing keeps
// left <= right or top <= bottom.
#include <cstdint>

#include "gui/geometry/CGRect.h"
#include "gui/geometry/QDPoint.h"

namespace QD {

struct Rect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;

  Rect() = default;
  Rect(int t, int l, int b, int r) { Set(t, l, b, r); }

  void Set(int t, int l, int b, int r) {
    top = static_cast<int16_t>(t);
    left = static_cast<int16_t>(l);
    bottom = static_cast<int16_t>(b);
    right = static_cast<int16_t>(r);
  }
  int16_t Width() const { return static_cast<int16_t>(right - left); }
  int16_t Height() const { return static_cast<int16_t>(bottom - top); }
  // Only a zero width or height is empty; an inverted rectangle is not.
  bool IsEmpty() const { return left == right || top == bottom; }
  // All four edges count as inside.
  bool Contains(const Point& p) const {
    return left <= p.h && p.h <= right && top <= p.v && p.v <= bottom;
  }
  bool operator==(const Rect& o) const {
    return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
  Rect operator+(const Point& p) const {
    return Rect(top + p.v, left + p.h, bottom + p.v, right + p.h);
  }
  Rect& operator+=(const Point& p) { return *this = *this + p; }
  Rect operator-(const Point& p) const {
    return Rect(top - p.v, left - p.h, bottom - p.v, right - p.h);
  }
  // False, with `out` zeroed, when the overlap is empty (rectangles sharing only an edge
  // do not intersect).
  bool Intersect(const Rect& other, Rect& out) const;
  // x = left, y = bottom (the bottom edge), width = right - left, height = bottom - top.
  CG::Rect ToCGRect() const;
};

}  // namespace QD
