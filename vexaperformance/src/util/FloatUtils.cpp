#include "VexaPerformance/FloatUtils.h"

#include <cfenv>
#include <cmath>

namespace FloatUtils {

bool AlmostEqualRelative(double a, double b, double maxRelDiff) {
  // An infinity is never "almost" a finite number, though inf * maxRelDiff >= inf would say
  // so; inf against inf gives a NaN difference and so false as well.
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  const double diff = std::fabs(a - b);
  const double fa = std::fabs(a);
  const double fb = std::fabs(b);
  const double largest = fb > fa ? fb : fa;
  return largest * maxRelDiff >= diff;
}

void ClearSignalingNAN() { std::feclearexcept(FE_ALL_EXCEPT); }

}  // namespace FloatUtils
