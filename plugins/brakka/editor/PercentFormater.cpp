#include "PercentFormater.h"

#include <algorithm>

namespace brakka {

namespace {

double Limit(double value, double minimum, double maximum) {
  return std::min(std::max(value, minimum), maximum);  // NaN stays NaN
}

}  // namespace

float PercentFormater::TextToValue(const WideString& text) const {
  const double value = double(CStyleValueFormater::TextToValue(text)) / 100.0;
  if (value != value) return static_cast<float>(value);
  return static_cast<float>(Limit(value, GetMin(), GetMax()));
}

WideString PercentFormater::ValueToText(double value) const {
  return CStyleValueFormater::ValueToText(Limit(value, GetMin(), GetMax()) * 100.0);
}

}  // namespace brakka
