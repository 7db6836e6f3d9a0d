#include "qz7/engine/filters/FilterSections.h"

#include <cmath>

namespace VEXA_QXR_Lumora {

bool PolesInsideUnitCircle(float a1, float a2) {
  const float d = a1 * a1 - 4.0f * a2;
  if (d < 0.0f) {
    // Complex pair: twice the radius.
    const float root = std::sqrt(-d);
    const float m = std::sqrt(root * root + a1 * a1);
    return m > -2.0f && m < 2.0f;
  }
  const float root = std::sqrt(d);
  const float r1 = root - a1;
  const float r2 = -a1 - root;
  return r1 > -2.0f && r1 < 2.0f && r2 > -2.0f && r2 < 2.0f;
}

}  // namespace VEXA_QXR_Lumora
