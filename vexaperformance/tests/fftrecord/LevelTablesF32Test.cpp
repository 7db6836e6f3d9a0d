// The single-precision records of levels 1 to 6: their worked layouts and size figures, table
// values against an independent evaluation in long double, the recombination kernels of the
// levels run on these tables against FFTW, and the layout word that keeps a record to its level.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "FFTHarness.h"
#include "LevelTableOracle.h"
#include "dispatch/Operations.h"
#include "fft32/KernelsF32.h"
#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/LevelHook.h"
#include "xcorr/CorrelationSupport.h"

namespace vexaperf {
namespace {

using namespace leveltest;

#ifdef VEXA_LARGE_TESTS
constexpr bool kLarge = true;
#else
constexpr bool kLarge = false;
#endif
// Orders from 23 on run only in the executable labelled large.
bool InThisRun(int order) { return (order >= 23) == kLarge; }

using CreateFn = int (*)(RealFFTSpecF32**, int, int, int);
using InitFn = int (*)(RealFFTSpecF32**, int, int, int, uint8_t*, uint8_t*);
using SizeFn = int (*)(int, int, int, int*, int*, int*);
using FreeFn = int (*)(RealFFTSpecF32*);
const CreateFn kCreate[7] = {RealFFTCreateF32,    RealFFTCreateF32_L1, RealFFTCreateF32_L2,
                             RealFFTCreateF32_L3, RealFFTCreateF32_L4, RealFFTCreateF32_L5,
                             RealFFTCreateF32_L6};
const InitFn kInit[7] = {RealFFTInitF32,    RealFFTInitF32_L1, RealFFTInitF32_L2, RealFFTInitF32_L3,
                         RealFFTInitF32_L4, RealFFTInitF32_L5, RealFFTInitF32_L6};
const SizeFn kSize[7] = {RealFFTGetSizeF32,    RealFFTGetSizeF32_L1, RealFFTGetSizeF32_L2,
                         RealFFTGetSizeF32_L3, RealFFTGetSizeF32_L4, RealFFTGetSizeF32_L5,
                         RealFFTGetSizeF32_L6};
const FreeFn kFree[7] = {RealFFTFreeF32,    RealFFTFreeF32_L1, RealFFTFreeF32_L2, RealFFTFreeF32_L3,
                         RealFFTFreeF32_L4, RealFFTFreeF32_L5, RealFFTFreeF32_L6};

struct Record {
  Record(int level, int order, int flag = 8) : level(level) {
    EXPECT_EQ(kCreate[level](&spec, order, flag, 0), kStatusOk) << level << " " << order;
  }
  ~Record() {
    if (spec) {
      EXPECT_EQ(kFree[level](spec), kStatusOk);
    }
  }
  int64_t Off(const void* p) const {
    return p ? reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(spec) : -1;
  }
  int level;
  RealFFTSpecF32* spec = nullptr;
};

// Bytes of a recombination table of the level's form.
int64_t RecombineBytes(int level, int order) {
  const int from[7] = {19, 19, 19, 18, 21, 19, 19};
  const int64_t N = int64_t(1) << order;
  return order >= from[level] ? Ceil64(8 * (1024 + N / 4096)) : 2 * N;
}

TEST(LevelTables, WorkedLayouts) {
  // -1: not checked; stage1 -1 also means "null".
  struct Row {
    int level, order;
    int64_t twiddles, stage0, stage1, work;
    int spec, init, sizeWork;  // size query; -1 not checked
  } rows[] = {
      {1, 7, 256, -1, -1, 512, 1472, 0, 576},
      {1, 18, 131264, 196800, -1, 65536, -1, -1, 65536 + 64},
      {1, 21, 5312, 529600, -1, 524288, -1, -1, 524288 + 64},
      {1, 26, 37056, 626880, 102592, 262144, -1, -1, 262144 + 64},
      {2, 20, 4800, 266944, -1, 262144, -1, -1, 262144 + 64},
      {2, 27, 69824, 1249472, 200896, 131072, -1, -1, 131072 + 64},
      {2, 29, 266432, 4493504, 299200, 131072, -1, -1, 131072 + 64},
      {3, 5, -1, -1, -1, 0, 384, 0, 0},
      {4, 5, -1, -1, -1, 0, 384, 0, 0},
      {3, 7, 256, -1, -1, 512, 1472, 0, 576},
      {4, 7, 256, -1, -1, 512, 1472, 0, 576},
      {3, 12, 2240, -1, -1, 16384, -1, -1, 16384 + 64},
      {3, 17, 65728, 98496, -1, 32768, -1, -1, 32768 + 64},
      {3, 18, 1728, 67264, -1, 65536, -1, -1, 65536 + 64},
      {3, 20, 3264, 68800, -1, 131072, -1, -1, 131072 + 64},
      {3, 22, 9408, 74944, -1, 131072, -1, -1, 131072 + 64},
      {3, 25, 66752, 361664, 99520, 131072, -1, -1, 131072 + 64},
      {4, 19, 262336, 393408, -1, 131072, -1, -1, 131072 + 64},
      {4, 20, 4800, 266944, -1, 262144, -1, -1, 262144 + 64},
      {4, 27, 69824, 1249472, 200896, 131072, -1, -1, 131072 + 64},
      {5, 5, -1, -1, -1, 0, 384, 0, 0},
      {6, 7, -1, -1, -1, 0, 768, 0, 0},
      {5, 8, 320, -1, -1, 1024, 2560, 0, 1024 + 64},
      {6, 12, 2240, -1, -1, 16384, -1, -1, 16384 + 64},
      {5, 19, 262336, -1, -1, 2097152, -1, -1, 2097152 + 64},
      {6, 20, 4800, 266944, -1, 262144, -1, -1, 262144 + 64},
      {5, 24, 12480, 274624, -1, 262144, -1, -1, 262144 + 64},
      {6, 28, 135360, 2494656, 397504, 262144, -1, -1, 262144 + 64},
      {5, 29, 266432, 4985024, 790720, 524288, -1, -1, 524288 + 64},
  };
  for (const Row& r : rows) {
    if (!InThisRun(r.order)) continue;
    SCOPED_TRACE(::testing::Message() << "level " << r.level << " order " << r.order);
    int spec = 0, init = 0, work = 0;
    ASSERT_EQ(kSize[r.level](r.order, 8, 0, &spec, &init, &work), kStatusOk);
    if (r.spec >= 0) {
      EXPECT_EQ(spec, r.spec);
    }
    if (r.init >= 0) {
      EXPECT_EQ(init, r.init);
    }
    EXPECT_EQ(work, r.sizeWork);
    Record rec(r.level, r.order);
    const RealFFTSpecF32* s = rec.spec;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RecordLayout(s), RealFFTLayoutOfLevel(r.level));
    EXPECT_EQ(s->workBytes, r.work);
    EXPECT_EQ(rec.Off(s->bitReversal), r.twiddles < 0 ? -1 : 144);
    EXPECT_EQ(rec.Off(s->twiddles), r.twiddles);
    EXPECT_EQ(rec.Off(s->stageTwiddles[0]), r.stage0);
    EXPECT_EQ(rec.Off(s->stageTwiddles[1]), r.stage1);
    EXPECT_EQ(s->stageTwiddles[2], nullptr);
    EXPECT_EQ(s->blockTwiddles, nullptr);
    EXPECT_EQ(s->wideBlockTwiddles, nullptr);
    for (float* c : s->columnTwiddles) EXPECT_EQ(c, nullptr);
    // The recombination tables follow the last decomposition table (or the twiddles), or start at
    // 192 for the orders without a complex kernel.
    const int m = r.order - 1;
    int64_t fwd = 192;
    if (r.stage0 >= 0)
      fwd = r.stage0 + (int64_t(4) << m);
    else if (r.twiddles >= 0)
      fwd = r.twiddles + (int64_t(8) << m);
    EXPECT_EQ(rec.Off(s->recombineForward), fwd);
    EXPECT_EQ(rec.Off(s->recombineInverse), fwd + RecombineBytes(r.level, r.order));
    // The last table ends inside the block the size query asked for.
    EXPECT_LE(rec.Off(s->recombineInverse) + RecombineBytes(r.level, r.order), spec - 64);
  }
}

TEST(LevelTables, IndexAndSplitBitReversalTables) {
  if (kLarge) GTEST_SKIP();
  const int32_t expect6[17] = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30, 0};
  std::vector<int32_t> t(1 << 16, -7);
  for (auto build : {BuildBitReversalIndexTable_L1, BuildBitReversalIndexTable_L2,
                     BuildBitReversalIndexTable_L3, BuildBitReversalIndexTable_L4,
                     BuildBitReversalIndexTable_L5, BuildBitReversalIndexTable_L6}) {
    int32_t* end = build(6, t.data());
    EXPECT_EQ(std::memcmp(t.data(), expect6, sizeof expect6), 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(end), Ceil64(reinterpret_cast<uint8_t*>(t.data() + 17)));
    EXPECT_EQ(build(1, t.data()), t.data());
  }
  // Split form: 2^(m-2h) block entries rev(i) << h, then the level-0 pair table of order 2h.
  for (int h : {5, 6}) {
    const int m = 2 * h + 7;
    std::fill(t.begin(), t.end(), -7);
    int32_t* end = BuildSplitBitReversalTable_L2(m, h, t.data());
    for (int i = 0; i < 128; ++i) {
      int rev = 0;
      for (int b = 0; b < 7; ++b) rev |= ((i >> b) & 1) << (6 - b);
      ASSERT_EQ(t[size_t(i)], rev << h) << i;
    }
    std::vector<int32_t> pairs(1 << 14);
    BuildBitReversalTable(2 * h, reinterpret_cast<uint8_t*>(pairs.data()));
    const int q = (1 << (2 * h - 2)) + 1;
    EXPECT_EQ(std::memcmp(t.data() + 128, pairs.data(), size_t(q) * 4), 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(end),
              Ceil64(reinterpret_cast<uint8_t*>(t.data() + 128 + q)));
  }
}

TEST(LevelTables, StagePlansFollowTheirRules) {
  if (kLarge) GTEST_SKIP();
  // Radices of the twiddled stages, m = 4 .. 17, as digits; level 1 stops at 16.
  const char* level1[] = {"4",   "8",    "44",   "84",   "444",   "484",  "884",
                          "888", "4884", "8884", "8888", "48884", "48888"};
  const char* level2[] = {"4",   "8",    "44",   "48",   "88",    "448",   "488",
                          "888", "4488", "4888", "8888", "44888", "48888", "88888"};
  // Levels 5 and 6, m = 7 .. 18.
  const char* level5[] = {"48",    "444",    "484",    "488",     "4844",    "44444",
                          "48444", "444444", "484444", "4444444", "4844444", "44444444"};
  for (int level = 1; level <= 6; ++level)
    for (int m = level >= 5 ? 7 : 4; m <= (level == 1 ? 16 : level >= 5 ? 18 : 17); ++m) {
      int radices[16];
      const int n = MixedRadixPlanF32(level, m, radices);
      std::string got;
      for (int i = 0; i < n; ++i) got += char('0' + radices[i]);
      EXPECT_EQ(got, level >= 5   ? level5[m - 7]
                     : level == 1 ? level1[m - 4]
                                  : level2[m - 4])
          << level << " " << m;
    }
}

// The sine table of a record of the order: the constant one up to order 10.
std::vector<float> SineOf(int order, int* s) {
  *s = order <= 10 ? 10 : order;
  std::vector<float> T(size_t((1 << *s) / 4 + 1));
  if (order <= 10)
    std::copy(kSineTable1024F32, kSineTable1024F32 + 257, T.begin());
  else
    BuildSineTableF32(order, reinterpret_cast<uint8_t*>(T.data()));
  return T;
}

// The mixed-radix table from its plan: stage, group of lanes, multiple.
Expected MixedRadixExpected(int level, int m) {
  Expected ex;
  int radices[16];
  const int n = MixedRadixPlanF32(level, m, radices);
  int done = 2;
  for (int i = 0; i < n; ++i) {
    const int e = done + (radices[i] == 8 ? 3 : 2);
    // Levels 5 and 6: eight lanes after the four-position first stage.
    const int lanes = level >= 5 && i > 0 ? 8 : 4;
    for (int64_t j = 0; j < (int64_t(1) << e) / radices[i]; j += lanes)
      for (int t = 1; t < radices[i]; ++t) ex.Group(e, t, j, lanes);
    done = e;
  }
  return ex;
}

TEST(LevelTables, TwiddleAndStageValues) {
  struct Case {
    int level, order;
  } cases[] = {{1, 7},  {2, 8},  {3, 9},  {4, 12}, {1, 15}, {2, 19}, {3, 18}, {3, 20},
               {4, 21}, {1, 22}, {2, 24}, {1, 26}, {3, 25}, {5, 8},  {6, 9},  {5, 10},
               {6, 13}, {5, 19}, {6, 20}, {5, 22}, {6, 24}, {5, 25}, {6, 26}};
  for (const Case& c : cases) {
    if (!InThisRun(c.order)) continue;
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " order " << c.order);
    int s = 0;
    const std::vector<float> T = SineOf(c.order, &s);
    Record rec(c.level, c.order);
    const RealFFTSpecF32* spec = rec.spec;
    ASSERT_NE(spec->twiddles, nullptr);
    // The innermost rows' order: the twiddle area runs to the first stage table (or 8 x 2^m).
    const int m = c.order - 1;
    int g = m;
    const float* afterTwiddles =
        spec->stageTwiddles[1] ? spec->stageTwiddles[1] : spec->stageTwiddles[0];
    if (afterTwiddles) g = int(std::log2(double(afterTwiddles - spec->twiddles) * 4 / 8));
    const Expected mr = MixedRadixExpected(c.level, g);
    EXPECT_EQ(mr.v.size(), (size_t(2) << g) - 8);
    ExpectFromSine(spec->twiddles, mr, T, 0x1p-23L, "twiddles");
    // The rest of the 8 x 2^g reservation holds zeros.
    for (size_t i = mr.v.size(); i < (size_t(2) << g); ++i) ASSERT_EQ(spec->twiddles[i], 0.0f) << i;
    const int32_t* split[7] = {nullptr,           kSplitOrderF32_L1, kSplitOrderF32_L2,
                               kSplitOrderF32_L3, kSplitOrderF32_L4, kSplitOrderF32_L5,
                               kSplitOrderF32_L6};
    const int32_t* block[7] = {nullptr,
                               kColumnBlockOrderF32_L1,
                               kColumnBlockOrderF32_L2,
                               kColumnBlockOrderF32_L3,
                               kColumnBlockOrderF32_L4,
                               kColumnBlockOrderF32_L5,
                               kColumnBlockOrderF32_L6};
    for (int depth = 0, k = m; depth < 2 && spec->stageTwiddles[depth]; ++depth) {
      const int Y = split[c.level][k - 7], B = block[c.level][k - 7];
      const Expected st = StageExpected(k, Y, B, c.level >= 5 ? 8 : 4);
      EXPECT_EQ(st.v.size(), ((size_t(1) << (k - 1)) - (size_t(1) << (k - Y))) * 2);
      ExpectFromSine(spec->stageTwiddles[depth], st, T, 0x1p-23L, "stage table");
      k -= Y;
    }
    // Recombination tables: no -0.0 anywhere.
    const int64_t floats = RecombineBytes(c.level, c.order) / 4;
    for (const float* t : {spec->recombineForward, spec->recombineInverse})
      for (int64_t i = 0; i < floats; ++i) ASSERT_FALSE(t[i] == 0 && std::signbit(t[i])) << i;
  }
}

TEST(LevelTables, RecombinationFormsOnBothSidesOfTheirThresholds) {
  if (kLarge) GTEST_SKIP();
  struct Case {
    int level, lastHalf;
  } cases[] = {{1, 18}, {2, 18}, {3, 17}, {4, 20}, {5, 18}, {6, 18}};
  for (const Case& c : cases)
    for (int order : {c.lastHalf, c.lastHalf + 1}) {
      Record rec(c.level, order);
      const RealFFTSpecF32* s = rec.spec;
      const int64_t N = int64_t(1) << order;
      const bool two = order > c.lastHalf;
      EXPECT_EQ(rec.Off(s->recombineInverse) - rec.Off(s->recombineForward),
                two ? Ceil64(8 * (1024 + N / 4096)) : 2 * N)
          << c.level << " " << order;
      // The two-level tables are identical; the half forms differ by the 0.5 scaling.
      const bool same =
          std::memcmp(s->recombineForward, s->recombineInverse, size_t(8 * (1024 + N / 4096))) == 0;
      EXPECT_EQ(same, two) << c.level << " " << order;
    }
}

TEST(LevelTables, EightLaneLevelsWorkedValues) {
  if (kLarge) GTEST_SKIP();
  const float* T = kSineTable1024F32;
  for (int level : {5, 6}) {
    SCOPED_TRACE(::testing::Message() << "level " << level);
    {
      // Order 5: pair-swapped entries from k = 1, the constant table read at stride 32.
      Record rec(level, 5);
      const float* f = rec.spec->recombineForward;
      EXPECT_EQ(rec.Off(f), 192);
      EXPECT_EQ(f[0], 0.5f * T[192]);
      EXPECT_EQ(f[1], float(0.5 - 0.5 * double(T[64])));
      EXPECT_EQ(f[12], 0.0f);
      EXPECT_EQ(f[13], 0.0f);
      EXPECT_FALSE(std::signbit(f[12]) || std::signbit(f[13]));
      EXPECT_EQ(rec.spec->recombineInverse[2], T[224]);
      EXPECT_EQ(rec.spec->recombineInverse[3], -T[32]);
    }
    {
      // Order 8: 33 index entries, twice the 5-bit reversal, then 0; the four-lane first stage.
      Record rec(level, 8);
      const int32_t* b = rec.spec->bitReversal;
      for (int i = 0; i < 32; ++i) {
        int rev = 0;
        for (int k = 0; k < 5; ++k) rev |= ((i >> k) & 1) << (4 - k);
        ASSERT_EQ(b[i], 2 * rev) << i;
      }
      EXPECT_EQ(b[32], 0);
      const float* w = rec.spec->twiddles;
      for (int t = 1; t <= 3; ++t)
        for (int k = 0; k < 4; ++k) {
          const double a = 2 * M_PI * t * k / 16;
          EXPECT_NEAR(w[8 * (t - 1) + k], std::cos(a), 0x1p-24) << t << " " << k;
          EXPECT_NEAR(w[8 * (t - 1) + 4 + k], -std::sin(a), 0x1p-24) << t << " " << k;
        }
      EXPECT_FALSE(std::signbit(w[4]));
    }
    {
      // Order 20: split bit reversal with h = 6, then the column-pass table's block layout.
      Record rec(level, 20);
      const int32_t* b = rec.spec->bitReversal;
      const int32_t head[5] = {0, 4096, 2048, 6144, 1024};
      const int32_t pairs[6] = {4, 2048, 8, 1024, 12, 3072};
      const int32_t tail[5] = {528, 480, 288, 192, 0};
      EXPECT_EQ(std::memcmp(b, head, sizeof head), 0);
      EXPECT_EQ(std::memcmp(b + 128, pairs, sizeof pairs), 0);
      EXPECT_EQ(std::memcmp(b + 128 + 1020, tail, sizeof tail), 0);
      const float* st = rec.spec->stageTwiddles[0];
      for (int p = 0; p < 8; ++p) {
        EXPECT_NEAR(st[p], std::cos(2 * M_PI * p / 0x1p17), 0x1p-24);
        EXPECT_NEAR(st[384 + p], std::cos(2 * M_PI * p / 0x1p19), 0x1p-24);
        EXPECT_NEAR(st[896 + p], std::cos(2 * M_PI * (64 + p) / 0x1p17), 0x1p-24);
      }
    }
  }
}

TEST(LevelTables, LevelsFiveAndSixBuildIdenticalRecords) {
  for (int order : {5, 8, 13, 19, 20, 24, 28, 29}) {
    if (!InThisRun(order)) continue;
    for (int flag : {1, 8}) {
      SCOPED_TRACE(::testing::Message() << "order " << order << " flag " << flag);
      int bytes = 0, init = 0, work = 0;
      ASSERT_EQ(kSize[5](order, flag, 0, &bytes, &init, &work), kStatusOk);
      int bytes6 = 0, init6 = 0, work6 = 0;
      ASSERT_EQ(kSize[6](order, flag, 0, &bytes6, &init6, &work6), kStatusOk);
      EXPECT_EQ(bytes, bytes6);
      EXPECT_EQ(init, init6);
      EXPECT_EQ(work, work6);
      Record five(5, order, flag), six(6, order, flag);
      std::vector<uint8_t> mem(size_t(bytes), 0x5A), buf(size_t(init) + 1, 0xA5);
      RealFFTSpecF32* placed = nullptr;
      ASSERT_EQ(kInit[6](&placed, order, flag, 0, mem.data(), init ? buf.data() : nullptr),
                kStatusOk);
      const RealFFTSpecF32* a = five.spec;
      for (const RealFFTSpecF32* b : {static_cast<const RealFFTSpecF32*>(six.spec),
                                      static_cast<const RealFFTSpecF32*>(placed)}) {
        // Scalar header fields, layout word, every table pointer's offset, every table byte.
        EXPECT_EQ(std::memcmp(a, b, 28), 0);
        EXPECT_EQ(RecordLayout(a), RecordLayout(b));
        EXPECT_EQ(a->workBytes, b->workBytes);
        auto off = [](const RealFFTSpecF32* r, const void* p) {
          return p ? reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(r) : -1;
        };
        EXPECT_EQ(off(a, a->bitReversal), off(b, b->bitReversal));
        EXPECT_EQ(off(a, a->twiddles), off(b, b->twiddles));
        for (int d = 0; d < 3; ++d)
          EXPECT_EQ(off(a, a->stageTwiddles[d]), off(b, b->stageTwiddles[d]));
        EXPECT_EQ(off(a, a->recombineForward), off(b, b->recombineForward));
        EXPECT_EQ(off(a, a->recombineInverse), off(b, b->recombineInverse));
        // The index or split bit-reversal entries, then every table from the next one on (the
        // alignment gap after the entries is not part of any table).
        const int m = order - 1;
        const int64_t entries = order < 8    ? 0
                                : order < 20 ? (int64_t(1) << (m - 2)) + 1
                                             : (int64_t(1) << (m - 12)) + 1025;
        if (entries > 0) {
          EXPECT_EQ(std::memcmp(a->bitReversal, b->bitReversal, size_t(entries) * 4), 0);
        }
        const void* first =
            a->twiddles ? static_cast<const void*>(a->twiddles) : a->recombineForward;
        const int64_t start = off(a, first);
        const int64_t end = off(a, a->recombineInverse) + RecombineBytes(5, order);
        EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(a) + start,
                              reinterpret_cast<const uint8_t*>(b) + start, size_t(end - start)),
                  0);
      }
      EXPECT_EQ(kFree[5](placed), kStatusOk);
    }
  }
}

TEST(LevelTables, InitInCallerMemoryEqualsCreate) {
  if (kLarge) GTEST_SKIP();
  for (int level = 1; level <= 6; ++level)
    for (int order : {4, 5, 7, 8, 9, 12, 16, 18, 20}) {
      int bytes = 0, init = 0, work = 0;
      ASSERT_EQ(kSize[level](order, 2, 0, &bytes, &init, &work), kStatusOk);
      std::vector<uint8_t> mem(size_t(bytes), 0xAB), buf(size_t(init) + 1, 0xCD);
      RealFFTSpecF32* a = nullptr;
      ASSERT_EQ(kInit[level](&a, order, 2, 0, mem.data(), init ? buf.data() : nullptr), kStatusOk);
      Record b(level, order, 2);
      // The header's scalar fields before `owned`, and every table from the twiddles (or the
      // recombination tables) on, which follow one another without gaps.
      EXPECT_EQ(std::memcmp(a, b.spec, 28), 0) << level << " " << order;
      EXPECT_EQ(RecordLayout(a), RealFFTLayoutOfLevel(level));
      if (order > 4) {
        const float* from = b.spec->twiddles ? b.spec->twiddles : b.spec->recombineForward;
        const int64_t start = b.Off(from);
        const int64_t end = b.Off(b.spec->recombineInverse) + RecombineBytes(level, order);
        EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(a) + start,
                              reinterpret_cast<uint8_t*>(b.spec) + start, size_t(end - start)),
                  0)
            << level << " " << order;
      }
      EXPECT_EQ(kFree[level](a), kStatusOk);
    }
}

TEST(LevelTables, RecordsFitTheirReservations) {
  for (int level = 1; level <= 6; ++level)
    for (int order = 0; order <= 29; ++order) {
      if (!InThisRun(order)) continue;
      int bytes = 0, init = 0, work = 0;
      ASSERT_EQ(kSize[level](order, 8, 0, &bytes, &init, &work), kStatusOk);
      Record rec(level, order);
      const RealFFTSpecF32* s = rec.spec;
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(work, s->workBytes > 0 ? s->workBytes + 64 : 0) << level << " " << order;
      if (order <= 4) {
        EXPECT_EQ(s->recombineForward, nullptr);
        continue;
      }
      // 63 bytes for a caller's unaligned memory.
      EXPECT_LE(rec.Off(s->recombineInverse) + RecombineBytes(level, order) + 63, bytes)
          << level << " " << order;
      EXPECT_EQ(init, order >= 11 ? int(Ceil64(4 * ((int64_t(1) << order) / 4 + 1)) + 64) : 0);
    }
}

// ---- The level kernels on these tables, against FFTW ------------------------------------------

// Complex DFT (exponent -1) of n complex values in double precision.
std::vector<std::complex<double>> ComplexDFT(const std::vector<std::complex<double>>& z) {
  std::vector<std::complex<double>> in(z), out(z.size());
  fftw_plan p =
      fftw_plan_dft_1d(int(z.size()), reinterpret_cast<fftw_complex*>(in.data()),
                       reinterpret_cast<fftw_complex*>(out.data()), FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return out;
}
std::vector<std::complex<double>> RealDFT(const std::vector<double>& x) {
  std::vector<double> in(x);
  std::vector<std::complex<double>> out(x.size() / 2 + 1);
  fftw_plan p = fftw_plan_dft_r2c_1d(int(x.size()), in.data(),
                                     reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return out;
}

// ||got - expect|| / ||expect|| over bins 1 .. n-1.
double RelativeL2(const float* got, const std::vector<std::complex<double>>& expect, int n) {
  double err = 0, norm = 0;
  for (int k = 1; k < n; ++k) {
    err += std::norm(std::complex<double>(got[2 * k], got[2 * k + 1]) - expect[size_t(k)]);
    norm += std::norm(expect[size_t(k)]);
  }
  return std::sqrt(err / norm);
}

TEST(LevelTables, LevelRecombinationsOnTheseTablesGiveFFTWsSpectrum) {
  using Fwd = void (*)(float*, int, const float*);
  using Inv = void (*)(const float*, float*, int, int, const float*);
  const Fwd fwd[4] = {nullptr, RealFFTRecombineF32_L1, RealFFTRecombineF32_L2,
                      RealFFTRecombineF32_L3};
  const Inv inv[3] = {nullptr, RealFFTRecombineInvF32_L1, RealFFTRecombineInvF32_L2};
  for (int order : {5, 6, 7, 10, 11, 16, 17, 18, 19, 20, 21, 23}) {
    if (!InThisRun(order)) continue;
    const int N = 1 << order, n = N / 2;
    const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 900 + uint64_t(order));
    std::vector<double> xf(x.size());
    for (size_t i = 0; i < x.size(); ++i) xf[i] = double(float(x[i]));
    std::vector<std::complex<double>> z(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) z[size_t(j)] = {xf[size_t(2 * j)], xf[size_t(2 * j + 1)]};
    const std::vector<std::complex<double>> Z = ComplexDFT(z), X = RealDFT(xf);
    const double bound = 2 * 0x1p-24 * order;
    for (int level = 1; level <= 3; ++level) {
      if (!fftest::LevelAvailable(level)) continue;
      SCOPED_TRACE(::testing::Message() << "level " << level << " order " << order);
      Record rec(level, order);
      // Forward: the complex DFT of the packed input, recombined in place, is the r2c spectrum.
      fftest::OffsetBuffer<float> data(size_t(N), 0);
      for (int k = 0; k < n; ++k) {
        data[size_t(2 * k)] = float(Z[size_t(k)].real());
        data[size_t(2 * k + 1)] = float(Z[size_t(k)].imag());
      }
      fwd[level](data.data(), n, rec.spec->recombineForward);
      EXPECT_LE(RelativeL2(data.data(), X, n), bound);
      if (level == 3) continue;
      // Inverse: the r2c spectrum gives twice the complex DFT of the packed input.
      std::vector<float> spectrum(static_cast<size_t>(N)), out(static_cast<size_t>(N), 3.0f);
      for (int k = 0; k < n; ++k) {
        spectrum[size_t(2 * k)] = float(X[size_t(k)].real());
        spectrum[size_t(2 * k + 1)] = float(X[size_t(k)].imag());
      }
      inv[level](spectrum.data(), out.data(), n, -1, rec.spec->recombineInverse);
      std::vector<std::complex<double>> twiceZ(Z);
      for (auto& v : twiceZ) v *= 2.0;
      EXPECT_LE(RelativeL2(out.data(), twiceZ, n), bound);
    }
  }
}

// The eight-lane levels have no recombination kernel on this processor-independent path: apply
// the real-from-half-length formula with each table's W_N^k to FFTW's complex DFT of the packed
// input and compare with FFTW's r2c for k = 1 .. N/4.
TEST(LevelTables, EightLaneRecombinationTablesGiveFFTWsSpectrum) {
  for (int order : {5, 8, 12, 18, 19, 21, 23}) {
    if (!InThisRun(order)) continue;
    const int64_t N = int64_t(1) << order, n = N / 2, q = N / 4;
    const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 500 + uint64_t(order));
    std::vector<std::complex<double>> z(static_cast<size_t>(n));
    for (int64_t j = 0; j < n; ++j) z[size_t(j)] = {x[size_t(2 * j)], x[size_t(2 * j + 1)]};
    const std::vector<std::complex<double>> Z = ComplexDFT(z), X = RealDFT(x);
    for (int level : {5, 6}) {
      SCOPED_TRACE(::testing::Message() << "level " << level << " order " << order);
      Record rec(level, order);
      const bool twoLevel = order >= 19;
      // Entry of k in the pair-swapped order: k = 2t + 2 at 2t, k = 2t + 1 at 2t + 1.
      auto at = [](const float* t, int64_t k) {
        const int64_t i = (k % 2 == 0) ? k - 2 : k;
        return std::complex<double>(t[2 * i], t[2 * i + 1]);
      };
      for (bool forward : {true, false}) {
        const float* t = forward ? rec.spec->recombineForward : rec.spec->recombineInverse;
        double err = 0, norm = 0;
        for (int64_t k = 1; k <= q; ++k) {
          std::complex<double> W;
          if (twoLevel) {
            const int64_t u = (k - 1) / 1024, v = k - 1024 * u;
            W = at(t, v) * std::complex<double>(t[2 * (1024 + u)], t[2 * (1024 + u) + 1]);
          } else if (forward) {
            // (0.5 cos, 0.5 - 0.5 sin) back to W = cos - i sin.
            const std::complex<double> e = at(t, k);
            W = {2 * e.real(), 2 * e.imag() - 1};
          } else {
            W = at(t, k);
          }
          const std::complex<double> a = Z[size_t(k % n)], b = std::conj(Z[size_t(n - k)]);
          const std::complex<double> Xk =
              0.5 * (a + b) - 0.5 * std::complex<double>(0, 1) * W * (a - b);
          err += std::norm(Xk - X[size_t(k)]);
          norm += std::norm(X[size_t(k)]);
        }
        EXPECT_LE(std::sqrt(err / norm), 2 * 0x1p-24 * order) << (forward ? "forward" : "inverse");
      }
    }
  }
}

// ---- A record stays with the level that built it ----------------------------------------------

TEST(LevelTables, EntriesRefuseARecordOfAnotherLevel) {
  if (kLarge) GTEST_SKIP();
  std::vector<float> in(256, 1.0f), out(258);
  for (int level = 1; level <= 4; ++level)
    for (int order : {3, 7, 12}) {
      Record rec(level, order);
      RealFFTSpecF32* s = rec.spec;
      EXPECT_EQ(RealFFTForwardToPackF32(in.data(), out.data(), s, nullptr), kStatusBadSpec);
      EXPECT_EQ(RealFFTForwardToCCSF32(in.data(), out.data(), s, nullptr), kStatusBadSpec);
      EXPECT_EQ(RealFFTInverseFromPackF32(in.data(), out.data(), s, nullptr), kStatusBadSpec);
      EXPECT_EQ(RealFFTInverseFromCCSF32(in.data(), out.data(), s, nullptr), kStatusBadSpec);
      EXPECT_EQ(RealFFTFreeF32(s), kStatusBadSpec);
      int32_t bytes = -1;
      EXPECT_EQ(RealFFTWorkSizeF32(s, &bytes), kStatusBadSpec);
      EXPECT_EQ(bytes, -1);
      for (int other = 1; other <= 6; ++other)
        if (RealFFTLayoutOfLevel(other) != level) {
          const FreeFn frees[7] = {RealFFTFreeF32,    RealFFTFreeF32_L1, RealFFTFreeF32_L2,
                                   RealFFTFreeF32_L3, RealFFTFreeF32_L4, RealFFTFreeF32_L5,
                                   RealFFTFreeF32_L6};
          EXPECT_EQ(frees[other](s), kStatusBadSpec) << level << " " << other;
        }
      EXPECT_EQ(s->kind, kRealFFTKindF32);  // still valid for its own level
    }
  // Double precision: the level-0 entries refuse records of the other levels; each record is
  // freed by its own level's free only.
  std::vector<double> din(256, 1.0), dout(258);
  using CreateF64 = int (*)(RealFFTSpecF64**, int, int, int);
  using FreeF64 = int (*)(RealFFTSpecF64*);
  const struct {
    CreateF64 create;
    FreeF64 wrong, right;
  } doubles[] = {{RealFFTCreateF64_L1, RealFFTFreeF64_L2, RealFFTFreeF64_L1},
                 {RealFFTCreateF64_L3, RealFFTFreeF64_L6, RealFFTFreeF64_L3},
                 {RealFFTCreateF64_L5, RealFFTFreeF64_L4, RealFFTFreeF64_L6}};
  for (const auto& c : doubles) {
    RealFFTSpecF64* d = nullptr;
    ASSERT_EQ(c.create(&d, 7, 8, 0), kStatusOk);
    EXPECT_EQ(RealFFTForwardToPackF64(din.data(), dout.data(), d, nullptr), kStatusBadSpec);
    EXPECT_EQ(RealFFTInverseFromCCSF64(din.data(), dout.data(), d, nullptr), kStatusBadSpec);
    EXPECT_EQ(RealFFTFreeF64(d), kStatusBadSpec);
    int32_t bytes = -1;
    EXPECT_EQ(RealFFTWorkSizeF64(d, &bytes), kStatusBadSpec);
    EXPECT_EQ(c.wrong(d), kStatusBadSpec);
    EXPECT_EQ(c.right(d), kStatusOk);
  }
  // Levels 5 and 6 build the same records and accept each other's.
  RealFFTSpecF32* five = nullptr;
  ASSERT_EQ(RealFFTCreateF32_L5(&five, 9, 8, 0), kStatusOk);
  EXPECT_EQ(RealFFTFreeF32_L6(five), kStatusOk);
}

TEST(LevelTables, DispatchedCreateAndTransformAtEveryLevelMatchFFTW) {
  if (kLarge) GTEST_SKIP();
  using FreeF64Fn = int (*)(RealFFTSpecF64*);
  for (int level = 0; level <= 6; ++level) {
    // Single precision: the level's own create and free beside its own entries.
    EXPECT_EQ(DispatchRealFFTCreateF32Table[level], kCreate[level]);
    EXPECT_EQ(DispatchRealFFTFreeF32Table[level], kFree[level]);
    // Double precision: the level's own free beside its own entries.
    const FreeF64Fn freesF64[7] = {RealFFTFreeF64,    RealFFTFreeF64_L1, RealFFTFreeF64_L2,
                                   RealFFTFreeF64_L3, RealFFTFreeF64_L4, RealFFTFreeF64_L5,
                                   RealFFTFreeF64_L6};
    EXPECT_EQ(DispatchRealFFTFreeF64Table[level], freesF64[level]);
    if (!fftest::LevelAvailable(level)) continue;
    ScopedCpuLevel at(level);
    for (int order : {4, 7, 13}) {
      const int N = 1 << order;
      const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 77 + uint64_t(order));
      std::vector<float> xf(x.begin(), x.end()), packed(static_cast<size_t>(N));
      std::vector<long double> xl(x.size());
      for (size_t i = 0; i < x.size(); ++i) xl[i] = xf[i];
      RealFFTSpecF32* s = nullptr;
      ASSERT_EQ(DispatchRealFFTCreateF32(&s, order, 8, 0), kStatusOk);
      ASSERT_EQ(DispatchRealFFTForwardToPackF32(xf.data(), packed.data(), s, nullptr), kStatusOk);
      const auto X = fftest::ForwardOracle(xl, false);
      EXPECT_TRUE(fftest::WithinTolerance(packed.data(), fftest::ToPacked(X, N), order,
                                          vexatest::Norm2(xl)))
          << "level " << level << " order " << order;
      EXPECT_EQ(DispatchRealFFTFreeF32(s), kStatusOk);
    }
  }
}

}  // namespace
}  // namespace vexaperf
