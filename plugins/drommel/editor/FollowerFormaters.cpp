#include "FollowerFormaters.h"

namespace drommel {

float PercentFormater::TextToValue(const WideString& text) const {
  const double percent = CStyleValueFormater::TextToValue(text);  // NaN stays NaN
  const double minimum = GetMin(), maximum = GetMax();
  return static_cast<float>(minimum + (maximum - minimum) * percent / 100.0);
}

WideString PercentFormater::ValueToText(double value) const {
  const double minimum = GetMin(), maximum = GetMax();
  // A range without width (none of the settings has one) reads 0%.
  const double percent = maximum != minimum ? (value - minimum) / (maximum - minimum) * 100.0 : 0.0;
  return CStyleValueFormater::ValueToText(percent);
}

}  // namespace drommel
