// Complex points of the level-0 single-precision kernels, read from and written to interleaved
// float arrays, and the two twiddle products. Baseline code only: nothing here may be included by
// a translation unit built for a higher level.
#pragma once

namespace vexaperf::fft32 {

struct C2 {
  float re, im;
};

inline C2 Load(const float* p) { return {p[0], p[1]}; }
inline void Store(float* p, C2 v) {
  p[0] = v.re;
  p[1] = v.im;
}
// v * w, w stored as (re, im).
inline C2 Mul(C2 v, const float* w) {
  return {v.re * w[0] - v.im * w[1], v.re * w[1] + v.im * w[0]};
}
// conj(w) * v
inline C2 MulConj(C2 v, const float* w) {
  return {w[0] * v.re + w[1] * v.im, w[0] * v.im - w[1] * v.re};
}

}  // namespace vexaperf::fft32
