#include "RoutingCodes.h"

#include <algorithm>
#include <cmath>

namespace ovrane {

namespace {
// The code below a filter's first stored value: Filter 1 starts at Filter 2, Filter 2 at the
// amplifier.
int32_t CodeOffset(int32_t routingId) {
  if (routingId == kFilter1RoutId) return 1;
  if (routingId == kFilter2RoutId) return 2;
  return 0;
}
}  // namespace

int32_t RoutingMaxValue(int32_t routingId) { return kRoutedToOutput - CodeOffset(routingId); }

int32_t RoutingCodeFromValue(int32_t routingId, double value) {
  if (!(value >= 1.0)) return kRoutedNowhere;  // NaN included
  const double top = RoutingMaxValue(routingId);
  const int32_t stored = static_cast<int32_t>(std::min(std::trunc(value), top));
  return stored + CodeOffset(routingId);
}

int32_t RoutingValueFromCode(int32_t routingId, int32_t code) {
  if (code <= kRoutedNowhere || code > kRoutedToOutput) return 0;
  const int32_t stored = code - CodeOffset(routingId);
  return stored >= 1 ? stored : 0;
}

}  // namespace ovrane
