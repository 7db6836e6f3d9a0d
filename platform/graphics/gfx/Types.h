#pragma once
// Value types of the drawing layer. A matrix holds the six numbers of a 2-D affine
// transform in the order m11, m12, m21, m22, dx, dy: (x, y) maps to
// (m11*x + m21*y + dx, m12*x + m22*y + dy).
#include <cstdint>

namespace gfx {

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// The target's device is gone; the owner makes a new target and context.
constexpr HRESULT D2DERR_RECREATE_TARGET = static_cast<HRESULT>(0x8899000Cu);

struct PointF {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const PointF&) const = default;
};

struct SizeF {
  float width = 0.0f;
  float height = 0.0f;
};

struct RectF {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

struct ColorF {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

struct Matrix3x2 {
  float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f, dx = 0.0f, dy = 0.0f;

  PointF Apply(PointF p) const {
    return PointF{m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
  }
  bool IsIdentity() const {
    return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0;
  }
};

enum class FillMode { Alternate, Winding };
enum class FigureBegin { Filled, Hollow };
enum class FigureEnd { Open, Closed };
enum class SweepDirection { CounterClockwise, Clockwise };  // on a y-down screen
enum class ArcSize { Small, Large };
enum class DrawTextOptions { None, Clip };

// Numbered as the original graphics library numbers them.
enum class CapStyle : uint32_t { Flat = 0, Square = 1, Round = 2, Triangle = 3 };
enum class LineJoin : uint32_t { Miter = 0, Bevel = 1, Round = 2, MiterOrBevel = 3 };
enum class DashStyle : uint32_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Custom = 5
};

}  // namespace gfx
