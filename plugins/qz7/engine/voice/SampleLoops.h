#pragma once
// The voice kernels' sample loops: four samples per pass, then the tail of 0 to 3.
#include <cstdint>

namespace VEXA_QXR_Lumora {

// f(i) for i = start .. start + count - 1.
template <class F>
inline void ForEach4(int32_t start, int32_t count, F&& f) {
  const int32_t end = start + count;
  int32_t i = start;
  for (; i + 4 <= end; i += 4) {
    f(i);
    f(i + 1);
    f(i + 2);
    f(i + 3);
  }
  for (; i < end; ++i) f(i);
}

}  // namespace VEXA_QXR_Lumora
