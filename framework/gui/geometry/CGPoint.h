#pragma once
// Drawing coordinates: float points in the drawing context's user space.
namespace QD {
struct Point;
}

namespace CG {

struct Point {
  float x = 0.0f;
  float y = 0.0f;

  Point() = default;
  Point(float x_, float y_) : x(x_), y(y_) {}

  // Each coordinate truncated towards zero and kept in 16 bits.
  QD::Point ToQDPoint() const;
  bool operator==(const Point&) const = default;
};

float Distance(const Point& p, const Point& q);

}  // namespace CG
