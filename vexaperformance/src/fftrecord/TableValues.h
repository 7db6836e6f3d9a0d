// Reading twiddles from a quarter-wave sine table: shared by the table builders of every level.
#pragma once

#include <cstdint>

namespace vexaperf {

// W_A^x = (cos 2 pi x/A, -sin 2 pi x/A) for 0 <= x < A, A = 2^a, read from T (order s >= a) by
// quadrant.
template <typename Real>
inline void TwiddleFromSine(const Real* T, int s, int a, int64_t x, Real* out) {
  const int64_t Q = (int64_t(1) << a) / 4;
  const int shift = s - a;
  auto t = [&](int64_t j) { return T[j << shift]; };
  const Real zero = Real(0);
  if (a < 2) {  // A = 1 or 2: angles 0 and pi only
    const bool half = (a == 1 && x == 1);
    out[0] = half ? Real(-1) : Real(1);
    out[1] = zero;
    return;
  }
  if (x <= Q) {
    out[0] = t(Q - x);
    out[1] = zero - t(x);
  } else if (x <= 2 * Q) {
    const int64_t r = x - Q;
    out[0] = zero - t(r);
    out[1] = zero - t(Q - r);
  } else if (x <= 3 * Q) {
    const int64_t r = x - 2 * Q;
    out[0] = zero - t(Q - r);
    out[1] = t(r);
  } else {
    const int64_t r = x - 3 * Q;
    out[0] = t(r);
    out[1] = t(Q - r);
  }
}

// The bit reversal of k + 1 over log2(q) bits from c, the reversal of k (q a power of 2).
inline int64_t NextReversed(int64_t c, int64_t q) {
  int64_t d = q / 2;
  while (d > 0 && c >= d) {
    c -= d;
    d /= 2;
  }
  return c + d;
}

}  // namespace vexaperf
