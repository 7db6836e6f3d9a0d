// The k-bit reversal of an index, for the tiled bit-reversal walks.
#pragma once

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

}  // namespace vexaperf
