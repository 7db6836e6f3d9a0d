#include "VexaPerformance/FloatUtils.h"

#include <xmmintrin.h>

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

void ClearSignalingNAN() {
  std::feclearexcept(FE_ALL_EXCEPT);
  // FE_ALL_EXCEPT leaves out the denormal-operand flag, which the SSE register keeps otherwise.
  _mm_setcsr(_mm_getcsr() & ~0x3Fu);
}

}  // namespace FloatUtils
