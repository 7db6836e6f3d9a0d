#pragma once
// Stroke styles, as the original graphics library has them: dash lengths and the dash
// offset count in multiples of the stroke width, and the miter limit is a ratio to half the
// stroke width.
#include <memory>
#include <vector>

#include "gfx/Types.h"

namespace gfx {

struct StrokeStyleProperties {
  CapStyle startCap = CapStyle::Flat;
  CapStyle endCap = CapStyle::Flat;
  CapStyle dashCap = CapStyle::Flat;
  LineJoin lineJoin = LineJoin::Miter;
  float miterLimit = 10.0f;
  DashStyle dashStyle = DashStyle::Solid;
  float dashOffset = 0.0f;
};

class StrokeStyle {
 public:
  // Fails (null) for a custom dash style without dashes or with a dash that is negative or
  // not finite, for dashes given with another style, and for a miter limit below 1 or a
  // dash offset that is not finite.
  static std::shared_ptr<StrokeStyle> Create(const StrokeStyleProperties& p, const float* dashes,
                                             int count);
  const StrokeStyleProperties& Properties() const { return fProps; }
  const std::vector<float>& Dashes() const { return fDashes; }

 private:
  StrokeStyleProperties fProps;
  std::vector<float> fDashes;
};

// A solid colour with an opacity that multiplies its alpha.
struct SolidColorBrush {
  ColorF color;
  float opacity = 1.0f;
};

}  // namespace gfx
