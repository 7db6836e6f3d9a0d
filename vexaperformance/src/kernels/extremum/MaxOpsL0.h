// Level-0 bodies of the maximum operations (SSE2): they check their arguments and do the work.
#pragma once

#include <cstdint>

#include "dispatch/Operations.h"

namespace vexaperf {

int32_t MaxU8Op_L0(const uint8_t* src, int32_t step, ImageSize size, uint8_t* out);
int32_t MaxS16Op_L0(const int16_t* src, int32_t step, ImageSize size, int16_t* out);
int32_t MaxU16Op_L0(const uint16_t* src, int32_t step, ImageSize size, uint16_t* out);
int32_t MaxF32Op_L0(const float* src, int32_t step, ImageSize size, float* out);

// The level-0 maximum of one row of floats: -8 for a null pointer, -6 for n < 1.
int32_t MaxRowF32_L0(const float* src, int32_t n, float* out);

}  // namespace vexaperf
