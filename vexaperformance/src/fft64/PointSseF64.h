// One complex point a register for the level-0 double-precision kernels: lane 0 the real part,
// lane 1 the imaginary part. Every lane computes the scalar expression its comment names, in
// the same order; a - b is formed as a + (-b), which IEEE arithmetic defines to be the same value.
// Baseline code only.
#pragma once

#include <emmintrin.h>

namespace vexaperf::fft64 {

using V = __m128d;
inline V Ld(const double* p, int i) { return _mm_loadu_pd(p + 2 * i); }
inline void St(double* p, int i, V v) { _mm_storeu_pd(p + 2 * i, v); }
inline V Swap(V v) { return _mm_shuffle_pd(v, v, 1); }
inline V NegLo() { return _mm_set_pd(0.0, -0.0); }
inline V NegHi() { return _mm_set_pd(-0.0, 0.0); }
// (wr·zr - wi·zi, wr·zi + wi·zr) from the broadcast parts of w.
inline V MulV(V wr, V wi, V z) {
  return _mm_add_pd(_mm_mul_pd(wr, z), _mm_xor_pd(_mm_mul_pd(wi, Swap(z)), NegLo()));
}
// conj(w)·z: (wr·zr + wi·zi, wr·zi - wi·zr).
inline V MulConjV(V wr, V wi, V z) {
  return _mm_add_pd(_mm_mul_pd(wr, z), _mm_xor_pd(_mm_mul_pd(wi, Swap(z)), NegHi()));
}
// a - i·b = (a.re + b.im, a.im - b.re) = a + e and a + i·b = a - e, e = (b.im, -b.re).
inline void PlusMinusIV(V a, V b, V& minusI, V& plusI) {
  const V e = _mm_xor_pd(Swap(b), NegHi());
  minusI = _mm_add_pd(a, e);
  plusI = _mm_sub_pd(a, e);
}

}  // namespace vexaperf::fft64
