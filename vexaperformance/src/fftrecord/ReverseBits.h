// The k-bit reversal of an index and the row-by-row store of a tile, for the tiled bit-reversal
// walks of both precisions.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace vexaperf {

// rev_k(v) for v < 2^k, 0 <= k <= 32.
inline uint32_t ReverseBits(uint32_t v, int k) {
  v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
  v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
  v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
  v = __builtin_bswap32(v);
  return k == 0 ? 0 : v >> (32 - k);
}

// rev_Bits(v) for every v < 2^Bits (Bits <= 8), for walks that look each one up.
template <int Bits>
inline constexpr auto kReversedHigh = [] {
  std::array<uint8_t, 1 << Bits> r{};
  for (int v = 0; v < (1 << Bits); ++v)
    for (int i = 0; i < Bits; ++i) r[v] |= static_cast<uint8_t>(((v >> i) & 1) << (Bits - 1 - i));
  return r;
}();

inline void StoreUnit(float* p, __m128 v) { _mm_storeu_ps(p, v); }
inline void StoreUnit(double* p, __m128d v) { _mm_storeu_pd(p, v); }

// Rows x 4 16-byte units of t, row after row, rows `stride` elements apart: each row's cache
// line is written in one go.
template <int Rows, class Real, class V>
inline void StoreTileRows(Real* d, int64_t stride, const V* t) {
  constexpr int kPerUnit = 16 / sizeof(Real);
#pragma GCC unroll 8
  for (int row = 0; row < Rows; ++row)
#pragma GCC unroll 4
    for (int u = 0; u < 4; ++u) StoreUnit(d + row * stride + kPerUnit * u, t[4 * row + u]);
}

}  // namespace vexaperf
