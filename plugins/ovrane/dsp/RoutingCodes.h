#pragma once
// The six routing parameters as the voice and the editor read them: one code per source,
// 0 nowhere, 1 into Filter 1, 2 into Filter 2, 3 into the amplifier, 4 to the output.
// The four sources store the code itself. The filters store shorter lists, as the host shows
// them (Filter 1: none, Filter 2, amplifier, output; Filter 2: none, amplifier, output), so a
// filter can only route forward; these two functions are the one place that converts.
#include <cstdint>

namespace ovrane {

enum RoutingCode : int32_t {
  kRoutedNowhere = 0,
  kRoutedIntoFilter1 = 1,
  kRoutedIntoFilter2 = 2,
  kRoutedIntoAmp = 3,
  kRoutedToOutput = 4,
};

// Parameter ids of the six routings.
enum RoutingParamId : int32_t {
  kSubOctaveRoutId = 82,
  kGuitarRoutId = 83,
  kOctaveRoutId = 84,
  kSquareRoutId = 85,
  kFilter1RoutId = 86,
  kFilter2RoutId = 87,
};

// The largest stored value of a routing parameter (4, 3 for Filter 1, 2 for Filter 2).
int32_t RoutingMaxValue(int32_t routingId);
// The code of a stored value: truncated and held inside the parameter's range first (NaN
// reads as 0).
int32_t RoutingCodeFromValue(int32_t routingId, double value);
// The stored value of a code; a code the parameter cannot hold (a filter into itself or
// backwards) gives 0, no routing.
int32_t RoutingValueFromCode(int32_t routingId, int32_t code);

}  // namespace ovrane
