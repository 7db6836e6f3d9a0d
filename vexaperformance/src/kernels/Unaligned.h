// Element loads and stores at any address: kernels accept arrays that are not aligned even to
// their element size, which plain subscripts would not allow.
#pragma once

namespace vexaperf {
namespace {  // internal linkage: each level file keeps its own copy

template <typename T>
inline T Ld(const T* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
inline void St(T* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

}  // namespace
}  // namespace vexaperf
