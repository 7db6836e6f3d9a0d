// The table-building steps that the level set-ups of both precisions share: bit-reversal tables,
// twiddle runs, the mixed-radix stage blocks and the large-order decomposition. Internal to the
// fftrecord translation units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fftrecord/RealFFTRecord.h"
#include "fftrecord/TableValues.h"

namespace vexaperf::levelcore {

inline constexpr int kSplitFirst = 7;  // per-order tables hold m = 7 .. 30

// The radices of a level's complex kernel of order m: `first` gets the bits of the untwiddled
// first pass, `radices` those of the twiddled stages after it; returns their count.
using PlanFn = int (*)(int level, int m, int* first, int* radices);

// What a level's large-order decomposition reads.
struct LargeLayout {
  int level;
  const int32_t* split;
  const int32_t* block;
  int longestRows;   // rows of more bits are split again
  int splitBitRevM;  // first complex order with the split bit-reversal table
  int splitBitRevH;  // its h (block entries shifted by h, pair table of order 2h)
  int workFloor;     // workBytes at least this with the split table (0: no floor)
  int lanes;         // twiddles per run of cosines or negated sines
  PlanFn plan;
};

template <typename P>
P* Up64(void* p) {
  return reinterpret_cast<P*>(Ceil64(static_cast<uint8_t*>(p)));
}

// Zeroes [from, to): the parts of a reservation a builder does not fill, so that a record
// initialised in caller memory reads exactly like one from create.
inline void ZeroRest(void* from, void* to) {
  auto* a = static_cast<uint8_t*>(from);
  auto* b = static_cast<uint8_t*>(to);
  if (b > a) std::memset(a, 0, size_t(b - a));
}

// The bit reversal of i over `bits` bits, shifted left by `shift`, for every i below 2^bits.
inline void WriteReversedIndices(int bits, int shift, int32_t* out) {
  const int64_t q = int64_t(1) << bits;
  out[0] = 0;
  int64_t c = 0;
  for (int64_t i = 1; i < q; ++i) {
    c = NextReversed(c, q);
    out[i] = int32_t(c << shift);
  }
}

inline int32_t* IndexTable(int m, int32_t* out) {
  if (m < 2) return out;
  const int bits = m - 2;
  WriteReversedIndices(bits, 1, out);
  out[int64_t(1) << bits] = 0;
  return Up64<int32_t>(out + (int64_t(1) << bits) + 1);
}

inline int32_t* PairTable(int a, int32_t* out) {
  return reinterpret_cast<int32_t*>(BuildBitReversalTable(a, reinterpret_cast<uint8_t*>(out)));
}

inline int32_t* SplitTable(int m, int h, int32_t* out) {
  const int bits = m - 2 * h;
  WriteReversedIndices(bits, h, out);
  return PairTable(2 * h, out + (int64_t(1) << bits));
}

// `lanes` cosines then `lanes` negated sines of W_E^(t x) for x = x0 .. x0 + lanes - 1.
template <typename Real>
Real* WriteGroup(const Real* T, int s, int e, int64_t t, int64_t x0, int lanes, Real* w) {
  for (int L = 0; L < lanes; ++L) {
    Real v[2];
    TwiddleFromSine(T, s, e, t * (x0 + L), v);
    w[L] = v[0];
    w[lanes + L] = v[1];
  }
  return w + 2 * lanes;
}

// The stage blocks of the complex kernel of order m, in a reservation of 2^m entries; returns
// the reservation's end moved up to 64. A stage with fewer butterflies than lanes (the float
// eight-lane levels' four-position first stage) is as wide as its butterflies.
template <typename Real>
Real* MixedRadix(const LargeLayout& L, int m, const Real* T, int s, Real* out) {
  if (m <= 3) return out;
  int radices[16];
  int done = 2;
  const int stages = L.plan(L.level, m, &done, radices);
  Real* w = out;
  for (int i = 0; i < stages; ++i) {
    const int R = radices[i];
    const int e = done + (R == 8 ? 3 : 2);
    const int64_t butterflies = (int64_t(1) << e) / R;
    const int lanes = int(std::min<int64_t>(L.lanes, butterflies));
    for (int64_t x0 = 0; x0 < butterflies; x0 += lanes)
      for (int t = 1; t < R; ++t) w = WriteGroup(T, s, e, t, x0, lanes, w);
    done = e;
  }
  Real* end = out + 2 * (int64_t(1) << m);
  ZeroRest(w, end);
  return Up64<Real>(end);
}

// The column-stage table of order k: per column block, per stage, per sub-transform, per group
// of `lanes` columns, per multiple, the cosines then the negated sines. The last (radix-4) stage
// keeps half the sub-transforms and the multiples 1 and 2. 2^(k-1) entries are reserved.
template <typename Real>
void StageTable(int k, int Y, int B, int lanes, const Real* T, int s, Real* out) {
  const int r = k - Y;
  const int64_t A = int64_t(1) << r, C = int64_t(1) << (B - Y);
  Real* w = out;
  for (int64_t b0 = 0; b0 < A; b0 += C) {
    int64_t count = 1;
    for (int j = r; j < k;) {
      const int left = k - j;
      const bool four = left == 2 || left == 4 || left == 6;
      const int R = four ? 4 : 8;
      const int e = j + (four ? 2 : 3);
      const bool last = left == 2;
      const int64_t subs = last ? count / 2 : count;
      const int multiples = last ? 2 : R - 1;
      for (int64_t u = 0; u < subs; ++u)
        for (int64_t c = b0 + u * A; c < b0 + u * A + C; c += lanes)
          for (int t = 1; t <= multiples; ++t) w = WriteGroup(T, s, e, t, c, lanes, w);
      count *= R;
      j = e;
    }
  }
  ZeroRest(w, out + 2 * (int64_t(1) << (k - 1)));
}

inline int SplitOf(const LargeLayout& L, int m) { return L.split[m - kSplitFirst]; }
inline int BlockOf(const LargeLayout& L, int m) { return L.block[m - kSplitFirst]; }

// One level of the decomposition of order k: the rows' tables (or the deeper level), then the
// stage table of this depth. Returns the end of the stage table's reservation.
template <typename Real>
uint8_t* Level(const LargeLayout& L, RealFFTSpec<Real>* spec, int k, const Real* T, int s,
               int depth, uint8_t* out) {
  constexpr int64_t E = 2 * sizeof(Real);
  const int Y = SplitOf(L, k), B = BlockOf(L, k), r = k - Y;
  uint8_t* q;
  if (r <= L.longestRows) {
    spec->twiddles = reinterpret_cast<Real*>(out);
    q = reinterpret_cast<uint8_t*>(MixedRadix(L, r, T, s, reinterpret_cast<Real*>(out)));
    spec->workBytes = int32_t(Ceil64(E << r));
  } else {
    q = Level(L, spec, r, T, s, depth + 1, out);
  }
  auto* stage = reinterpret_cast<Real*>(q);
  spec->stageTwiddles[depth] = stage;
  StageTable(k, Y, B, L.lanes, T, s, stage);
  spec->workBytes = int32_t(std::max<int64_t>(spec->workBytes, E << B));
  return q + (int64_t(sizeof(Real)) << k);
}

template <typename Real>
uint8_t* Driver(const LargeLayout& L, RealFFTSpec<Real>* spec, int m, const Real* T, int s,
                int32_t* area) {
  const bool split = m >= L.splitBitRevM;
  int32_t* p = split ? SplitTable(m, L.splitBitRevH, area) : IndexTable(m, area);
  uint8_t* e = Level(L, spec, m, T, s, 0, reinterpret_cast<uint8_t*>(p));
  if (split) spec->workBytes = std::max<int32_t>(spec->workBytes, L.workFloor);
  return e;
}

// Row part and stage table of a level of order k: record and work bytes.
template <typename Real>
void SizeStep(const LargeLayout& L, int k, int64_t* spec, int64_t* work) {
  constexpr int64_t E = 2 * sizeof(Real);
  const int Y = SplitOf(L, k), B = BlockOf(L, k), r = k - Y;
  if (r <= L.longestRows) {
    *spec = Ceil64((E << r) + E);
    *work = Ceil64(E << r);
  } else {
    SizeStep<Real>(L, r, spec, work);
  }
  *spec += int64_t(sizeof(Real)) << k;
  *work = std::max(*work, E << B);
}

template <typename Real>
void LargeSize(const LargeLayout& L, int m, int64_t* spec, int64_t* work) {
  SizeStep<Real>(L, m, spec, work);
  if (m >= L.splitBitRevM) {
    const int h = L.splitBitRevH;
    *spec += (int64_t(4) << (m - 2 * h)) + Ceil64(4 * ((int64_t(1) << (2 * h - 2)) + 1));
    *work = std::max<int64_t>(*work, L.workFloor);
  } else {
    *spec += Ceil64((int64_t(1) << m) + 4);
  }
}

}  // namespace vexaperf::levelcore
