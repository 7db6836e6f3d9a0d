// Bit reversals of complex doubles for levels 1 to 3 (one code, built at level 1). Every element is
// one 16-byte unit, so the block-quad transposes are plain reorderings of whole units; aligned
// moves when the arrays allow them, which never changes the result.
#include "dispatch/LevelTarget.h"

#include <cstdint>

#include "fft64/BitReverseF64.h"

namespace vexaperf {
namespace {

#define VEXA_BR inline __attribute__((always_inline))

template <bool Aligned>
VEXA_BR __m128d Load(const double* p) {
  if constexpr (Aligned)
    return _mm_load_pd(p);
  else
    return _mm_loadu_pd(p);
}
template <bool Aligned>
VEXA_BR void Store(double* p, __m128d v) {
  if constexpr (Aligned)
    _mm_store_pd(p, v);
  else
    _mm_storeu_pd(p, v);
}

VEXA_BR bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Block b (four elements) of each of the four quarters (q elements a quarter): u[quarter][element].
struct BlockQuad {
  __m128d u[4][4];
};

template <bool Aligned>
VEXA_BR BlockQuad LoadQuad(const double* x, int64_t q, int64_t b) {
  BlockQuad Q;
  for (int j = 0; j < 4; ++j)
    for (int e = 0; e < 4; ++e) Q.u[j][e] = Load<Aligned>(x + 2 * (j * q + 4 * b + e));
  return Q;
}

// Block b of quarter j receives element (j, b, e) = Q(quarter r(e), element r(j)), r the 2-bit
// reversal.
template <bool Aligned>
VEXA_BR void StoreTransposed(double* x, int64_t q, int64_t b, const BlockQuad& Q) {
  constexpr int r[4] = {0, 2, 1, 3};
  for (int j = 0; j < 4; ++j)
    for (int e = 0; e < 4; ++e) Store<Aligned>(x + 2 * (j * q + 4 * b + e), Q.u[r[e]][r[j]]);
}

template <bool Aligned>
VEXA_BR void Swap(double* x, int64_t i, int64_t k) {
  const __m128d a = Load<Aligned>(x + 2 * i), b = Load<Aligned>(x + 2 * k);
  Store<Aligned>(x + 2 * i, b);
  Store<Aligned>(x + 2 * k, a);
}

template <bool Aligned>
void QuarterInPlace(double* x, int64_t n, const int32_t* table) {
  const int64_t q = n / 4;
  for (int64_t b = n / 16 - 1; b >= 0; --b) {
    const int64_t p = table[b] / 8;
    if (p < b) continue;
    const BlockQuad Qb = LoadQuad<Aligned>(x, q, b);
    if (p == b) {
      StoreTransposed<Aligned>(x, q, b, Qb);
    } else {
      const BlockQuad Qp = LoadQuad<Aligned>(x, q, p);
      StoreTransposed<Aligned>(x, q, p, Qb);
      StoreTransposed<Aligned>(x, q, b, Qp);
    }
  }
}

template <bool Aligned>
void QuarterCopy(const double* s, double* d, int64_t n, const int32_t* table) {
  const int64_t q = n / 4;
  if (n <= 65536) {
    // Scatter walk: sequential reads while the source fits the cache.
    for (int64_t b = n / 16 - 1; b >= 0; --b)
      StoreTransposed<Aligned>(d, q, table[b] / 8, LoadQuad<Aligned>(s, q, b));
  } else {
    // Gather walk: sequential writes.
    for (int64_t b = 0; b < n / 16; ++b)
      StoreTransposed<Aligned>(d, q, b, LoadQuad<Aligned>(s, q, table[b] / 8));
  }
}

void InPlace(double* x, int64_t n, const int32_t* table) {
  if (n == 8) {
    Swap<false>(x, 1, 4);
    Swap<false>(x, 3, 6);
    return;
  }
  if (Aligned16(x))
    QuarterInPlace<true>(x, n, table);
  else
    QuarterInPlace<false>(x, n, table);
}

void Copy(const double* s, double* d, int64_t n, const int32_t* table) {
  if (n == 8) {
    constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int k = 0; k < 8; ++k) _mm_storeu_pd(d + 2 * k, _mm_loadu_pd(s + 2 * order[k]));
    return;
  }
  if (Aligned16(s) && Aligned16(d))
    QuarterCopy<true>(s, d, n, table);
  else
    QuarterCopy<false>(s, d, n, table);
}

// Exchange-pair list: pairs (c, a) of doubled indexes up to a 0, then the self entries up to the
// next 0; every entry moves four elements between the two halves.
template <bool Aligned>
void TileSwaps(double* x, int64_t n, const int32_t* list) {
  const int64_t h = n / 2;
  int64_t i = 0;
  for (; list[i] != 0; i += 2) {
    const int64_t C = list[i] / 2, A = list[i + 1] / 2;
    Swap<Aligned>(x, C, A);
    Swap<Aligned>(x, C + 1, h + A);
    Swap<Aligned>(x, A + 1, h + C);
    Swap<Aligned>(x, h + C + 1, h + A + 1);
  }
  int64_t C = 0;
  for (;;) {
    Swap<Aligned>(x, C + 1, h + C);
    const int32_t s = list[++i];
    if (s == 0) break;
    C = s / 2;
  }
}

void Tile(double* x, int64_t n, const int32_t* list) {
  if (n < 4) return;
  if (Aligned16(x))
    TileSwaps<true>(x, n, list);
  else
    TileSwaps<false>(x, n, list);
}

}  // namespace

void BitReverseInPlaceF64_L1(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseInPlaceF64_L2(double* data, int64_t n, const int32_t* table) {
  InPlace(data, n, table);
}
void BitReverseCopyF64_L1(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseCopyF64_L2(const double* src, double* dst, int64_t n, const int32_t* table) {
  Copy(src, dst, n, table);
}
void BitReverseTileF64_L1(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }
void BitReverseTileF64_L2(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }
void BitReverseTileF64_L3(double* data, int64_t n, const int32_t* list) { Tile(data, n, list); }

}  // namespace vexaperf
