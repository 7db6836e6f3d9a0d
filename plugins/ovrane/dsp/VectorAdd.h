#pragma once
// The plug-in library's own in-place float add, dispatched by processor level like the vector
// library's operations but with a level of its own. Nothing selects a level: it stays 0, and
// every call runs the SSE instance.
#include <cstdint>

namespace ovrane {

// dst[i] = src[i] + dst[i] for i < n. Returns -8 for a null pointer, -6 for n < 1, else 0.
int32_t AddFloatInPlace(const float* src, float* dst, int32_t n);

}  // namespace ovrane
