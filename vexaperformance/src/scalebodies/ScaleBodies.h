// In-place multiply-by-constant bodies of double vectors for levels 1 to 4, and the validating
// double zero fill of level 2. The bodies check nothing: their callers have rejected null data,
// counts below 1 and the factors 0.0 (sent to a zero fill) and 1.0 (nothing to do).
#pragma once

#include <cstdint>

namespace vexaperf {

// data[i] := data[i] * factor for i < n, one rounded multiplication each; data may sit at any
// byte address.
void MultiplyConstBodyF64_L1(double factor, double* data, int32_t n);
void MultiplyConstBodyF64_L2(double factor, double* data, int32_t n);
void MultiplyConstBodyF64_L3(double factor, double* data, int32_t n);
void MultiplyConstBodyF64_L4(double factor, double* data, int32_t n);

// -8 null data, -6 n < 1; else the n doubles become +0.0 through the level-2 byte body.
int32_t ZeroFillF64_L2(double* data, int32_t n);

}  // namespace vexaperf
