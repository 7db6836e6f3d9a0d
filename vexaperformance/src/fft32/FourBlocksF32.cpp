// Level-0 complex transform of 4096 points by four 1024-point blocks on split lanes, their last
// pass and both radix-2 joins in one sweep, with the private split copies of the order-13
// record's tables. A file of its own: the sweep's code and the large orders' column passes no
// longer share one unit's inlining budget.
#include <cstdint>

#include "fft32/ComplexSseF32.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/SplitLanesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft32::Deinterleave;
using fft32::Gather2;
using fft32::Lanes;
using fft32::Ld2;
using fft32::MulL;
using fft32::SplitRadix4;
using fft32::StInterleaved;
using fft32::StQuad;
using fft32::SubL;

inline Lanes MinusI(const Lanes& q) { return {q.im, _mm_xor_ps(q.re, _mm_set1_ps(-0.0f))}; }
inline Lanes PlusI(const Lanes& q) { return {_mm_xor_ps(q.im, _mm_set1_ps(-0.0f)), q.re}; }

#include "fft32/SplitPassesF32.inc"

// The forward passes of 16 and 64 of a 1024-point block already in split quads (a function of
// their own since, through SplitPass in the rows' file, they cost the rows' pass of 64 its
// constant-propagated form).
void ForwardSplitPassesFromQuads(float* x, const SplitTwiddles& t) {
  SplitPassInline<false, false>(x, 1024, 16, t.w);
  SplitPassInline<false, false>(x, 1024, 64, t.w + 4);
}

// Four interleaved values at p, their entries `step` values apart, as lanes.
inline Lanes LdStrided(const float* p, int step) {
  if (step == 1) return Deinterleave(Ld2(p), Ld2(p + 4));
  return Deinterleave(Gather2(p, p + 2 * step), Gather2(p + 4 * step, p + 6 * step));
}

// The entries the last pass and the joins of the 4096-point block route read: from the record's
// interleaved tables, split as they are loaded.
struct RecordEntries {
  static constexpr bool kReload = false;  // split once a step
  const float* tw;
  const float* join;
  // The last pass's twiddles of columns k to k + 3.
  void Twiddles(int k, Lanes* w) const { SplitQuad(tw, k, 1, w); }
  // The first join's entries 2k to 2k + 6, step 2.
  Lanes First(int k) const { return LdStrided(join + 4 * k, 2); }
  // The second join's entries K to K + 3.
  Lanes Second(int K) const { return LdStrided(join + 2 * K, 1); }
  // The twiddles of the blocks' passes of 16 and 64, prepared in `local`.
  const SplitTwiddles& Passes(SplitTwiddles& local) const {
    PrepareSplit(tw, 1024, local);
    return local;
  }
};

// The same entries of the level-0 record of 4096 complex points, already split: aligned quads
// loaded as they are, no shuffles.
struct FourBlockTables {
  SplitTwiddles passes;               // the blocks' passes of 16 and 64
  alignas(16) float last[24 * 64];    // columns 4q to 4q + 3: t[0], t[1], t[2], split
  alignas(16) float second[8 * 256];  // quad q: entries 4q to 4q + 3
  alignas(16) float first[8 * 128];   // quad q: entries 8q, 8q + 2, 8q + 4, 8q + 6
};
// Built from a sine table of order 13 as that record builds its block table (radix-4 entries of
// 1024 points) and its quarter-wave table (4096 points): copies of the same values.
const FourBlockTables& FourBlockTables4096() {
  static const FourBlockTables tables = [] {
    FourBlockTables t;
    alignas(64) float sine[(1 << 13) / 4 + 16];
    alignas(64) float table[6 * (1024 / 4 + 1) + 16];
    alignas(64) float quarter[2 * 1024 + 16];
    BuildSineTableF32(13, reinterpret_cast<uint8_t*>(sine));
    BuildRadix4TwiddlesF32(10, sine, 13, reinterpret_cast<uint8_t*>(table));
    BuildQuarterWaveTwiddlesF32(12, sine, 13, reinterpret_cast<uint8_t*>(quarter));
    const RecordEntries from{table, quarter};
    from.Passes(t.passes);
    for (int k = 0; k < 256; k += 4) {
      Lanes w[3];
      from.Twiddles(k, w);
      for (int i = 0; i < 3; ++i) StQuad(t.last + 6 * k + 8 * i, w[i]);
    }
    for (int K = 0; K < 1024; K += 4) StQuad(t.second + 2 * K, from.Second(K));
    for (int k = 0; k < 512; k += 4) StQuad(t.first + 2 * k, from.First(k));
    return t;
  }();
  return tables;
}

inline Lanes LdAligned(const float* p) { return {_mm_load_ps(p), _mm_load_ps(p + 4)}; }
struct SplitCopies {
  // Loaded again for each block and each slot of the joins, not held in registers across them:
  // GCC then spills fewer of the blocks' outputs.
  static constexpr bool kReload = true;
  const FourBlockTables* t;
  void Twiddles(int k, Lanes* w) const {
    const float* p = t->last + 6 * k;
    asm("" : "+r"(p));  // (kReload: not known to be the same loads)
    for (int i = 0; i < 3; ++i) w[i] = LdAligned(p + 8 * i);
  }
  Lanes First(int k) const {
    const float* p = t->first + 2 * k;
    asm("" : "+r"(p));
    return LdAligned(p);
  }
  Lanes Second(int K) const { return LdAligned(t->second + 2 * K); }
  const SplitTwiddles& Passes(SplitTwiddles&) const { return t->passes; }
};

// The block route of 4096 points on split lanes, unscaled: the four 1024-point blocks' passes
// but the last (from src's bit-reversed copy, forward, when src is given) and their last pass
// with both radix-2 joins in one sweep, as LastPassesJoinedTwice: each point sees the operations
// of the interleaved route in the same order; the joins store interleaved. The last pass's and
// the joins' entries from `entries` (RecordEntries or SplitCopies, the same values).
// firstDone: the blocks' first passes have been run, their outputs left as split quads.
// (src: forward only.)
template <bool Inverse, class Entries>
void FourBlocksSplit(const float* src, float* data, const float* tw, const Entries& entries,
                     bool firstDone = false) {
  constexpr int L = 256, B = 1024;
  SplitTwiddles local;
  const SplitTwiddles& t = entries.Passes(local);
  // Forward from src: the four blocks' first passes in one sweep on lanes, stored split.
  if (src) ComplexFFTFirstPassesLanesF32(src, data, 4096, tw);
  if (Inverse && firstDone) {
    // The passes of 16 and 64 of the four blocks in one sweep each: their groups of 64 and 256
    // points lie within a block, each sees the same operations.
    SplitPass<true, false>(data, 4096, 16, t.w);
    SplitPass<true, false>(data, 4096, 64, t.w + 4);
  }
  for (int piece = 4096 - B; piece >= 0; piece -= B) {
    float* block = data + 2 * piece;
    if (Inverse && firstDone) continue;
    if (!Inverse && src) {
      ForwardSplitPassesFromQuads(block, t);
      continue;
    }
    ComplexFFTFirstPassesF32(block, B, tw, Inverse);
    SplitPasses<Inverse>(block, B, t);
  }
  auto turn = [](const Lanes& z, const Lanes& w) { return MulL<Inverse, true>(z, w); };
  auto quarterTurn = [](const Lanes& v) { return Inverse ? PlusI(v) : MinusI(v); };
  // Columns k to k + 3 of the four blocks; column 0 keeps its point untwiddled (first), so the
  // step of k == 0 runs apart and the loop's steps carry no test of it.
  auto step = [&](int k, bool first) __attribute__((always_inline)) {
    Lanes w[3], firsts[2];
    if constexpr (!Entries::kReload) entries.Twiddles(k, w);
    Lanes o[4][4];
#pragma GCC unroll 4
    for (int m = 0; m < 4; ++m) {
      if constexpr (Entries::kReload) entries.Twiddles(k, w);
      SplitRadix4<Inverse, false, true>(data + 2 * (m * B + k), L, w, first,
                                        [&](int slot, const Lanes& v) { o[m][slot] = v; });
    }
    // The first join's entries: 2K for K below 512, 2(K - 512) above (turned a quarter more).
    if constexpr (!Entries::kReload) firsts[0] = entries.First(k), firsts[1] = entries.First(k + L);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const int K = k + j * L;
      if constexpr (Entries::kReload) firsts[j & 1] = entries.First(k + (j & 1) * L);
      Lanes t1 = turn(o[1][j], firsts[j & 1]), u = turn(o[3][j], firsts[j & 1]);
      if (j >= 2) t1 = quarterTurn(t1), u = quarterTurn(u);
      const Lanes p = o[0][j], r = o[2][j];
      const Lanes a0 = AddLInOrder(p, t1), a1 = SubL(p, t1);
      const Lanes a2 = AddLInOrder(r, u), a3 = SubL(r, u);
      const Lanes v = entries.Second(K);
      const Lanes v2 = turn(a2, v), v3 = quarterTurn(turn(a3, v));
      StInterleaved(data + 2 * K, AddLInOrder(a0, v2));
      StInterleaved(data + 2 * (2 * B + K), SubL(a0, v2));
      StInterleaved(data + 2 * (B + K), AddLInOrder(a1, v3));
      StInterleaved(data + 2 * (3 * B + K), SubL(a1, v3));
    }
  };
  step(0, true);
  for (int k = 4; k < L; k += 4) step(k, false);
}

}  // namespace

void ComplexFFTFourBlocksSplitF32(const float* src, float* data, const float* twiddles,
                                  const float* joinTable, bool recordTables) {
  if (recordTables)
    FourBlocksSplit<false>(src, data, twiddles, SplitCopies{&FourBlockTables4096()});
  else
    FourBlocksSplit<false>(src, data, twiddles, RecordEntries{twiddles, joinTable});
}
void ComplexFFTFourBlocksSplitInvF32(float* data, const float* twiddles, const float* joinTable,
                                     bool firstDone, bool recordTables) {
  if (recordTables)
    FourBlocksSplit<true>(nullptr, data, twiddles, SplitCopies{&FourBlockTables4096()}, firstDone);
  else
    FourBlocksSplit<true>(nullptr, data, twiddles, RecordEntries{twiddles, joinTable}, firstDone);
}
void PrepareFourBlockTablesF32() { FourBlockTables4096(); }

}  // namespace vexaperf
