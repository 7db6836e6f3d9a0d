#pragma once
// Pane coordinates: signed 16-bit, y growing downwards. Note the field order, v first.
#include <cstdint>

#include "gui/geometry/CGPoint.h"

namespace QD {

struct Point {
  int16_t v = 0;
  int16_t h = 0;

  Point() = default;
  Point(int16_t v_, int16_t h_) : v(v_), h(h_) {}

  void Set(int h_, int v_) {  // h first
    h = static_cast<int16_t>(h_);
    v = static_cast<int16_t>(v_);
  }
  Point operator+(const Point& o) const {
    return Point(static_cast<int16_t>(v + o.v), static_cast<int16_t>(h + o.h));
  }
  Point operator-(const Point& o) const {
    return Point(static_cast<int16_t>(v - o.v), static_cast<int16_t>(h - o.h));
  }
  Point& operator+=(const Point& o) { return *this = *this + o; }
  bool operator==(const Point& o) const { return v == o.v && h == o.h; }
  bool operator!=(const Point& o) const { return !(*this == o); }
  CG::Point ToCGPoint() const { return CG::Point(static_cast<float>(h), static_cast<float>(v)); }
};

}  // namespace QD
