// The real-FFT specification record: size query, initialisation, create and free at every level,
// the worked layouts of particular orders, and the values of the level-0 tables against their
// formulas evaluated in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "dispatch/Operations.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

// One source, two executables: the default one and the one labelled large (VEXA_LARGE_TESTS).
#ifdef VEXA_LARGE_TESTS
#define SMALL_TEST(suite, name) TEST(suite, DISABLED_##name)
#define LARGE_TEST(suite, name) TEST(suite, name)
#else
#define SMALL_TEST(suite, name) TEST(suite, name)
#define LARGE_TEST(suite, name) TEST(suite, DISABLED_##name)
#endif

const bool kSupported[7] = {ProcessorSupportsLevel(0), ProcessorSupportsLevel(1),
                            ProcessorSupportsLevel(2), ProcessorSupportsLevel(3),
                            ProcessorSupportsLevel(4), ProcessorSupportsLevel(5),
                            ProcessorSupportsLevel(6)};

using SizeFn = int (*)(int, int, int, int*, int*, int*);
const SizeFn kSizeF32[7] = {RealFFTGetSizeF32,    RealFFTGetSizeF32_L1, RealFFTGetSizeF32_L2,
                            RealFFTGetSizeF32_L3, RealFFTGetSizeF32_L4, RealFFTGetSizeF32_L5,
                            RealFFTGetSizeF32_L6};
const SizeFn kSizeF64[7] = {RealFFTGetSizeF64,    RealFFTGetSizeF64_L1, RealFFTGetSizeF64_L2,
                            RealFFTGetSizeF64_L3, RealFFTGetSizeF64_L4, RealFFTGetSizeF64_L5,
                            RealFFTGetSizeF64_L6};

struct Sizes {
  int status, spec, init, work;
};
Sizes QueryF32(int order, int flag = 8, int level = 0) {
  Sizes s{0, -1, -1, -1};
  s.status = kSizeF32[level](order, flag, 0, &s.spec, &s.init, &s.work);
  return s;
}
Sizes QueryF64(int order, int flag = 8, int level = 0) {
  Sizes s{0, -1, -1, -1};
  s.status = kSizeF64[level](order, flag, 0, &s.spec, &s.init, &s.work);
  return s;
}

SMALL_TEST(RealFFTSize, FiguresOfTheLevel0Query) {
  struct Row {
    bool f64;
    int order, spec, init, work;
  } rows[] = {
      {false, 0, 208, 0, 0},           {false, 5, 208, 0, 0},       {true, 5, 208, 0, 0},
      {false, 6, 512, 0, 0},           {true, 6, 768, 0, 0},        {false, 10, 9088, 0, 0},
      {true, 10, 17280, 0, 0},         {false, 11, 17792, 2176, 0}, {true, 11, 34176, 4224, 0},
      {true, 13, 139968, 17600, 1088}, {false, 13, -1, -1, 0},      {false, 14, -1, -1, 1024 + 64},
  };
  for (const Row& r : rows) {
    const Sizes s = r.f64 ? QueryF64(r.order) : QueryF32(r.order);
    ASSERT_EQ(s.status, kStatusOk) << r.order;
    if (r.spec >= 0) {
      EXPECT_EQ(s.spec, r.spec) << (r.f64 ? "F64 " : "F32 ") << r.order;
    }
    if (r.init >= 0) {
      EXPECT_EQ(s.init, r.init) << r.order;
    }
    EXPECT_EQ(s.work, r.work) << (r.f64 ? "F64 " : "F32 ") << r.order;
  }
  // The largest orders stay within int32.
  EXPECT_EQ(QueryF32(28).status, kStatusOk);
  EXPECT_GT(QueryF32(28).spec, 0);
  EXPECT_EQ(QueryF64(27).status, kStatusOk);
  EXPECT_GT(QueryF64(27).spec, 0);
  EXPECT_GT(QueryF64(27).init, 0);
  // The complex-kernel scratch of level 1 plus the 64 bytes of alignment.
  EXPECT_EQ(QueryF32(7, 8, 1).work, 576);
}

SMALL_TEST(RealFFTSize, ChecksInTheirOrder) {
  int a = 0;
  // The order is tested before any pointer.
  EXPECT_EQ(RealFFTGetSizeF32(-1, 8, 0, nullptr, nullptr, nullptr), kStatusBadOrder);
  EXPECT_EQ(RealFFTGetSizeF64(31, 3, 0, nullptr, nullptr, nullptr), kStatusBadOrder);
  EXPECT_EQ(RealFFTGetSizeF32(5, 8, 0, &a, &a, nullptr), kStatusNullPointer);
  EXPECT_EQ(RealFFTGetSizeF32(29, 3, 0, &a, &a, nullptr), kStatusNullPointer);
  for (int flag : {0, 3, 5, 7, 16}) {
    EXPECT_EQ(QueryF32(5, flag).status, kStatusBadFlag) << flag;
  }
  EXPECT_EQ(QueryF32(29, 0).status, kStatusBadFlag);  // the flag before the level's largest order
  EXPECT_EQ(QueryF32(29).status, kStatusBadOrder);
  EXPECT_EQ(QueryF32(29, 8, 1).status, kStatusOk);
  EXPECT_EQ(QueryF32(30, 8, 1).status, kStatusBadOrder);
  EXPECT_EQ(QueryF64(28).status, kStatusBadOrder);
  EXPECT_EQ(QueryF64(28, 8, 1).status, kStatusOk);
  EXPECT_EQ(QueryF64(28, 8, 3).status, kStatusBadOrder);
}

template <typename Real>
struct Block {
  explicit Block(int bytes) : raw(size_t(bytes)) {}
  std::vector<uint8_t> raw;
};

SMALL_TEST(RealFFTInit, HeaderByFlag) {
  struct Row {
    int flag, sf, si;
  } rows[] = {{1, 1, 0}, {2, 0, 1}, {4, 1, 1}, {8, 0, 0}};
  for (int order : {0, 3, 7, 12}) {
    for (const Row& r : rows) {
      const Sizes s32 = QueryF32(order, r.flag);
      std::vector<uint8_t> mem(size_t(s32.spec)), init(size_t(std::max(s32.init, 1)));
      RealFFTSpecF32* spec = nullptr;
      ASSERT_EQ(RealFFTInitF32(&spec, order, r.flag, 77, mem.data(), init.data()), kStatusOk);
      EXPECT_EQ(spec->kind, 6);
      EXPECT_EQ(spec->order, order);
      EXPECT_EQ(spec->scaleForward, r.sf);
      EXPECT_EQ(spec->scaleInverse, r.si);
      EXPECT_EQ(spec->hint, 77);
      EXPECT_EQ(spec->owned, 0);
      const float n = float(1 << order);
      const float expect32 = r.flag == 8   ? 0.0f
                             : r.flag == 4 ? float(1.0 / std::sqrt(double(n)))
                                           : 1.0f / n;
      EXPECT_EQ(spec->scale, expect32) << order << " " << r.flag;
      EXPECT_EQ(spec->reserved[0], 0);
      EXPECT_EQ(spec->reserved[1], 0);

      const Sizes s64 = QueryF64(order, r.flag);
      std::vector<uint8_t> mem64(size_t(s64.spec)), init64(size_t(std::max(s64.init, 1)));
      RealFFTSpecF64* spec64 = nullptr;
      ASSERT_EQ(RealFFTInitF64(&spec64, order, r.flag, 5, mem64.data(), init64.data()), kStatusOk);
      EXPECT_EQ(spec64->kind, 9);
      const double expect64 = r.flag == 8   ? 0.0
                              : r.flag == 4 ? 1.0 / std::sqrt(double(n))
                                            : 1.0 / double(n);
      EXPECT_EQ(spec64->scale, expect64);
      EXPECT_EQ(spec64->scaleForward, r.sf);
      EXPECT_EQ(spec64->scaleInverse, r.si);
    }
  }
}

SMALL_TEST(RealFFTInit, RejectedFlagLeavesAnInvalidZeroedHeader) {
  std::vector<uint8_t> mem(512, 0xFF);
  RealFFTSpecF32* spec = nullptr;
  EXPECT_EQ(RealFFTInitF32(&spec, 6, 3, 9, mem.data(), nullptr), kStatusBadFlag);
  EXPECT_EQ(spec, nullptr);
  auto* rec = reinterpret_cast<RealFFTSpecF32*>(Ceil64(mem.data()));
  EXPECT_EQ(rec->kind, 0);
  EXPECT_EQ(rec->order, 6);
  EXPECT_EQ(rec->hint, 9);
  RealFFTSpecF32 expect{};
  expect.order = 6;
  expect.hint = 9;
  EXPECT_EQ(std::memcmp(rec, &expect, sizeof expect), 0);
}

SMALL_TEST(RealFFTInit, PlacementAndPointerChecks) {
  std::vector<uint8_t> mem(20000), init(3000);
  RealFFTSpecF32* spec = nullptr;
  EXPECT_EQ(RealFFTInitF32(nullptr, 6, 8, 0, mem.data(), nullptr), kStatusNullPointer);
  EXPECT_EQ(RealFFTInitF32(&spec, 29, 8, 0, nullptr, nullptr), kStatusBadOrder);
  EXPECT_EQ(RealFFTInitF32(&spec, 6, 8, 0, nullptr, nullptr), kStatusNullPointer);
  // From order 11 the init buffer is required; the header is written by then.
  EXPECT_EQ(RealFFTInitF32(&spec, 11, 8, 0, mem.data() + 1, nullptr), kStatusNullPointer);
  EXPECT_EQ(spec, nullptr);
  EXPECT_EQ(reinterpret_cast<RealFFTSpecF32*>(Ceil64(mem.data() + 1))->kind, 6);
  for (int offset : {0, 1, 17, 63}) {
    ASSERT_EQ(RealFFTInitF32(&spec, 11, 8, 0, mem.data() + offset, init.data() + 3), kStatusOk);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(spec), Ceil64(mem.data() + offset));
  }
}

template <typename Real>
const uint8_t* Base(const RealFFTSpec<Real>* s) {
  return reinterpret_cast<const uint8_t*>(s);
}
template <typename Real, typename P>
ptrdiff_t Off(const RealFFTSpec<Real>* s, P* p) {
  return p ? reinterpret_cast<const uint8_t*>(p) - Base(s) : -1;
}

template <typename Real>
struct Built {
  std::vector<uint8_t> mem, init;
  RealFFTSpec<Real>* spec = nullptr;
  int specBytes = 0;
};

template <typename Real>
void Build(Built<Real>& b, int order, int flag = 8) {
  int s = 0, i = 0, w = 0;
  const bool f32 = sizeof(Real) == 4;
  ASSERT_EQ(f32 ? RealFFTGetSizeF32(order, flag, 0, &s, &i, &w)
                : RealFFTGetSizeF64(order, flag, 0, &s, &i, &w),
            kStatusOk);
  // Exactly sized heap blocks with the record at an unaligned start: the sanitizer reports any
  // byte written past the reservations.
  b.mem.assign(size_t(s), 0);
  b.init.assign(size_t(i), 0);
  b.specBytes = s;
  int status;
  if constexpr (sizeof(Real) == 4)
    status = RealFFTInitF32(&b.spec, order, flag, 0, b.mem.data(), i ? b.init.data() : nullptr);
  else
    status = RealFFTInitF64(&b.spec, order, flag, 0, b.mem.data(), i ? b.init.data() : nullptr);
  ASSERT_EQ(status, kStatusOk) << order;
}

SMALL_TEST(RealFFTLayout, WorkedLayouts) {
  {
    Built<float> b;
    Build(b, 6);
    EXPECT_EQ(b.spec->bitReversal, nullptr);
    EXPECT_EQ(b.spec->twiddles, nullptr);
    EXPECT_EQ(Off(b.spec, b.spec->recombineForward), 192);
    EXPECT_EQ(Off(b.spec, b.spec->recombineInverse), 320);
    EXPECT_LE(448 + (Base(b.spec) - b.mem.data()), b.specBytes);
  }
  {
    Built<float> b;
    Build(b, 14);
    const RealFFTSpecF32* s = b.spec;
    EXPECT_EQ(Off(s, s->bitReversal), 144);
    EXPECT_EQ(Off(s, s->twiddles), 8384);
    EXPECT_EQ(Off(s, s->columnTwiddles[0]), 9984);
    EXPECT_EQ(Off(s, s->stageTwiddles[0]), 10240);
    EXPECT_EQ(Off(s, s->recombineForward), 75776);
    EXPECT_EQ(Off(s, s->recombineInverse), 108544);
    EXPECT_EQ(s->workBytes, 1024);
    EXPECT_EQ(s->blockTwiddles, nullptr);
    EXPECT_EQ(s->columnTwiddles[1], nullptr);
    EXPECT_EQ(s->wideBlockTwiddles, nullptr);
  }
  {
    Built<float> b;
    Build(b, 13);  // not split: 1024-point blocks joined by a 1024-entry quarter-wave table
    const RealFFTSpecF32* s = b.spec;
    EXPECT_EQ(s->workBytes, 0);
    EXPECT_EQ(Off(s, s->recombineForward) - Off(s, s->blockTwiddles), 1024 * 8);
    EXPECT_EQ(s->columnTwiddles[0], nullptr);
  }
  {
    Built<float> b;
    Build(b, 19);  // first two-level recombination table: 1024 fine and 128 coarse entries
    EXPECT_EQ(Off(b.spec, b.spec->recombineInverse) - Off(b.spec, b.spec->recombineForward),
              (1024 + 128) * 8);
    Built<double> d;
    Build(d, 18);
    EXPECT_EQ(Off(d.spec, d.spec->recombineInverse) - Off(d.spec, d.spec->recombineForward),
              (512 + 128) * 16);
    Built<double> e;
    Build(e, 17);
    EXPECT_EQ(Off(e.spec, e.spec->recombineInverse) - Off(e.spec, e.spec->recombineForward),
              (1 << 15) * 16);
  }
}

SMALL_TEST(RealFFTLayout, TwoLevelDecompositionOfOrder24) {
  Built<float> b;
  Build(b, 24);
  const RealFFTSpecF32* s = b.spec;
  EXPECT_EQ(s->workBytes, 32 * 256);
  ASSERT_NE(s->columnTwiddles[1], nullptr);
  EXPECT_LT(s->columnTwiddles[1], s->columnTwiddles[0]);
  EXPECT_LT(s->stageTwiddles[1], s->columnTwiddles[0]);
  EXPECT_EQ(s->columnTwiddles[2], nullptr);
  EXPECT_EQ(s->wideBlockTwiddles, nullptr);
}

// Every record of the default orders fits its reservation, has its tables where the level-0
// transforms look for them, and holds no negative zero.
template <typename Real>
void CheckOrders(int last) {
  for (int order = 0; order <= last; ++order) {
    Built<Real> b;
    Build(b, order);
    const RealFFTSpec<Real>* s = b.spec;
    EXPECT_EQ(Off(s, s), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % 64, 0u);
    const bool tables = order >= 6, kernel = order >= 7;
    EXPECT_EQ(s->recombineForward != nullptr, tables) << order;
    EXPECT_EQ(s->bitReversal != nullptr, kernel) << order;
    EXPECT_EQ(s->twiddles != nullptr, kernel) << order;
    if (kernel) {
      EXPECT_EQ(Off(s, s->bitReversal), 144);
    }
    for (const Real* p :
         {s->twiddles, s->blockTwiddles, s->recombineForward, s->recombineInverse,
          s->columnTwiddles[0], s->columnTwiddles[1], s->stageTwiddles[0], s->stageTwiddles[1]})
      if (p) {
        EXPECT_EQ(Off(s, p) % 64, 0) << order;
      }
    const Real* first = reinterpret_cast<const Real*>(Base(s) + kRealFFTHeaderBytes);
    const Real* end = reinterpret_cast<const Real*>(b.mem.data() + b.mem.size());
    for (const Real* p = first; p < end; ++p)
      if (*p == 0) {
        ASSERT_FALSE(std::signbit(*p)) << "order " << order << " at byte " << Off(s, p);
      }
  }
}

SMALL_TEST(RealFFTLayout, RecordsFitTheirReservations) {
  CheckOrders<float>(22);
  CheckOrders<double>(22);
}

// ---- Table values ---------------------------------------------------------------------------

long double Pi() { return 3.141592653589793238462643383279502884L; }
int Rev(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

SMALL_TEST(FFTTables, ConstantSineTables) {
  for (int k = 0; k <= 256; ++k) {
    const long double exact = k == 256 ? 1.0L : std::sin(2 * Pi() * k / 1024);
    EXPECT_EQ(kSineTable1024F32[k], float(exact)) << k;
    EXPECT_NEAR(kSineTable1024F64[k], double(exact), std::ldexp(1.0, -53)) << k;
  }
  EXPECT_EQ(kSineTable1024F32[256], 1.0f);
  EXPECT_EQ(kSineTable1024F64[256], 1.0);
}

SMALL_TEST(FFTTables, BitReversalPairTables) {
  const std::vector<std::vector<int32_t>> expect = {
      {0, 0},
      {0, 4, 0},
      {4, 8, 0, 12, 0},
      {4, 16, 12, 24, 0, 28, 20, 8, 0},
      {4, 32, 8, 16, 12, 48, 20, 40, 28, 56, 44, 52, 0, 60, 36, 24, 0}};
  for (int a = 2; a <= 6; ++a) {
    std::vector<int32_t> t(size_t(1 << a) / 4 + 1 + 16, -1);
    uint8_t* end = BuildBitReversalTable(a, reinterpret_cast<uint8_t*>(t.data()));
    EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + (1 << a) / 4 + 1), expect[size_t(a - 2)])
        << a;
    EXPECT_EQ(end, Ceil64(reinterpret_cast<uint8_t*>(t.data() + (1 << a) / 4 + 1)));
  }
  // Driving the in-place permutation gives the full reversal; twice gives the input back.
  for (int a = 2; a <= 14; ++a) {
    const int n = 1 << a;
    std::vector<int32_t> t(size_t(n) / 4 + 32);
    BuildBitReversalTable(a, reinterpret_cast<uint8_t*>(t.data()));
    std::vector<float> x(2 * size_t(n));
    std::vector<double> y(2 * size_t(n));
    std::iota(x.begin(), x.end(), 0.0f);
    std::iota(y.begin(), y.end(), 0.0);
    BitReverseInPlaceF32(x.data(), n, t.data());
    BitReverseInPlaceF64(y.data(), n, t.data());
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(x[2 * size_t(i)], float(2 * Rev(i, a))) << a << " " << i;
      ASSERT_EQ(x[2 * size_t(i) + 1], float(2 * Rev(i, a) + 1));
      ASSERT_EQ(y[2 * size_t(i)], double(2 * Rev(i, a)));
    }
    BitReverseInPlaceF32(x.data(), n, t.data());
    for (int i = 0; i < 2 * n; ++i) {
      ASSERT_EQ(x[size_t(i)], float(i));
    }
  }
}

// W_A^x as (cos, -sin) in long double.
void Exact(long double x, long double A, long double* re, long double* im) {
  *re = std::cos(2 * Pi() * x / A);
  *im = -std::sin(2 * Pi() * x / A);
}

template <typename Real>
void ExpectTwiddle(const Real* w, long double x, long double A, const char* what) {
  long double re, im;
  Exact(x, A, &re, &im);
  const long double tol = sizeof(Real) == 4 ? 6e-8L : 2e-16L;
  ASSERT_NEAR(w[0], re, tol) << what << " x " << double(x) << " of " << double(A);
  ASSERT_NEAR(w[1], im, tol) << what << " x " << double(x) << " of " << double(A);
}

template <typename Real>
void CheckTableValues(int order) {
  Built<Real> b;
  Build(b, order);
  const RealFFTSpec<Real>* s = b.spec;
  const int64_t N = int64_t(1) << order;
  const int m = order - 1;
  const int64_t F = sizeof(Real) == 4 ? 1024 : 512;
  const bool twoLevel = order >= (sizeof(Real) == 4 ? 19 : 18);
  // Recombination tables.
  const Real* fwd = s->recombineForward;
  const Real* inv = s->recombineInverse;
  if (!twoLevel) {
    EXPECT_EQ(fwd[0], Real(0.5));
    EXPECT_EQ(fwd[1], Real(0.5));
    EXPECT_EQ(inv[0], Real(1));
    EXPECT_EQ(inv[1], Real(0));
    for (int64_t k = 0; k < N / 4; ++k) {
      ExpectTwiddle(inv + 2 * k, k, N, "inverse recombination");
      const long double tol = sizeof(Real) == 4 ? 6e-8L : 2e-16L;
      ASSERT_NEAR(fwd[2 * k], 0.5L * std::cos(2 * Pi() * k / N), tol) << k;
      ASSERT_NEAR(fwd[2 * k + 1], 0.5L - 0.5L * std::sin(2 * Pi() * k / N), tol) << k;
    }
  } else {
    for (int64_t k = 0; k < F; ++k) ExpectTwiddle(fwd + 2 * k, k, N, "fine");
    for (int64_t t = 0; t < N / (4 * F); ++t) ExpectTwiddle(fwd + 2 * (F + t), F * t, N, "coarse");
    EXPECT_EQ(std::memcmp(fwd, inv, size_t(F + N / (4 * F)) * 2 * sizeof(Real)), 0);
  }
  if (m < 6) return;
  // Radix-4 twiddles of the complex kernel (or of the innermost rows).
  const int split = sizeof(Real) == 4 ? SplitOrderF32(m) : SplitOrderF64(m);
  int rowOrder = m <= 10 ? m : 10;
  if (split) {
    int r = m - split;
    while (r > 10 && (sizeof(Real) == 4 ? SplitOrderF32(r) : SplitOrderF64(r)))
      r -= sizeof(Real) == 4 ? SplitOrderF32(r) : SplitOrderF64(r);
    rowOrder = r > 10 ? 10 : r;
  }
  const int64_t A = int64_t(1) << rowOrder;
  for (int64_t j = 0; j <= A / 4; ++j)
    for (int q = 1; q <= 3; ++q)
      ExpectTwiddle(s->twiddles + 6 * j + 2 * (q - 1), q * j, A, "radix-4");
  // Inter-stage table of depth 0: entry (g 2^b + p) 4 + l = W^(rev_b(p) (4g + l)).
  if (split) {
    const int64_t B = int64_t(1) << split, M = int64_t(1) << m;
    const int64_t groups = (M / B) / 4;
    for (int64_t g = 0; g < groups; g += std::max<int64_t>(1, groups / 64))
      for (int64_t p = 0; p < B; ++p)
        for (int l = 0; l < 4; ++l)
          ExpectTwiddle(s->stageTwiddles[0] + 2 * ((g * B + p) * 4 + l),
                        Rev(int(p), split) * (4 * g + l), M, "stage");
    const int64_t cb = B;
    for (int64_t j = 0; j <= cb / 4; ++j)
      for (int q = 1; q <= 3; ++q)
        ExpectTwiddle(s->columnTwiddles[0] + 6 * j + 2 * (q - 1), q * j, cb, "column");
  }
  if (s->blockTwiddles) {
    int r = m;
    if (split) r = m - split;
    const int64_t R = int64_t(1) << r;
    for (int64_t k = 0; k < R / 4; ++k) ExpectTwiddle(s->blockTwiddles + 2 * k, k, R, "block");
  }
}

SMALL_TEST(FFTTables, SmallOrdersReadTheConstantTableWithTheirStride) {
  // Order 7: radix-4 table of M = 64 points; W_64^j comes from constant entries 256 - 16j and 16j.
  Built<float> b;
  Build(b, 7);
  for (int j = 0; j <= 16; ++j) {
    EXPECT_EQ(b.spec->twiddles[6 * j], kSineTable1024F32[256 - 16 * j]) << j;
    EXPECT_EQ(b.spec->twiddles[6 * j + 1], 0.0f - kSineTable1024F32[16 * j]) << j;
  }
  Built<double> d;
  Build(d, 9);  // M = 256: stride 4
  for (int j = 0; j <= 64; ++j) {
    EXPECT_EQ(d.spec->twiddles[6 * j], kSineTable1024F64[256 - 4 * j]) << j;
    EXPECT_EQ(d.spec->twiddles[6 * j + 1], 0.0 - kSineTable1024F64[4 * j]) << j;
  }
}

SMALL_TEST(FFTTables, ValuesFollowTheirFormulas) {
  for (int order : {6, 7, 8, 10, 11, 12, 13, 14, 17, 19, 22}) CheckTableValues<float>(order);
  for (int order : {6, 7, 9, 11, 12, 13, 16, 18, 21}) CheckTableValues<double>(order);
}

// ---- Create and free ----------------------------------------------------------------------

// Counts the blocks obtained and released through the library's allocation hooks, and fails the
// allocation whose number is `failAt` (1 = the first).
struct CountingHooks {
  static inline int allocations = 0, releases = 0, failAt = 0;
  static inline std::vector<size_t> sizes;
  static void* Allocate(size_t n) {
    ++allocations;
    sizes.push_back(n);
    if (allocations == failAt) return nullptr;
    // Fresh blocks hold different garbage, so that nothing left uncleared goes unnoticed.
    auto* p = static_cast<uint8_t*>(std::malloc(n));
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(i * 7 + size_t(allocations) * 13);
    return p;
  }
  static void Free(void* p) {
    ++releases;
    std::free(p);
  }
  explicit CountingHooks(int fail = 0) : saved(g_allocatorHooks) {
    allocations = releases = 0;
    failAt = fail;
    sizes.clear();
    g_allocatorHooks.allocate = Allocate;
    g_allocatorHooks.free = Free;
  }
  ~CountingHooks() { g_allocatorHooks = saved; }
  AllocatorHooks saved;
};

SMALL_TEST(RealFFTCreate, OwnsAnAlignedBlockAndFreesIt) {
  for (int order : {0, 5, 6, 10, 11, 14}) {
    CountingHooks hooks;
    RealFFTSpecF32* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF32(&spec, order, 2, 0), kStatusOk);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(spec) % 64, 0u);
    EXPECT_EQ(spec->owned, 1);
    EXPECT_EQ(spec->allocation, spec);
    EXPECT_EQ(spec->scaleInverse, 1);
    // Orders up to 10 obtain only the record; from 11 on an init buffer too, released at once.
    EXPECT_EQ(hooks.allocations, order >= 11 ? 2 : 1);
    EXPECT_EQ(hooks.releases, order >= 11 ? 1 : 0);
    if (order == 11) {
      EXPECT_EQ(hooks.sizes[1], size_t(2176 + 72));
    }
    ASSERT_EQ(RealFFTFreeF32(spec), kStatusOk);
    EXPECT_EQ(hooks.releases, hooks.allocations);
  }
  CountingHooks hooks;
  RealFFTSpecF64* spec64 = nullptr;
  ASSERT_EQ(RealFFTCreateF64(&spec64, 11, 8, 0), kStatusOk);
  EXPECT_EQ(hooks.sizes[1], size_t(4224 + 72));
  EXPECT_EQ(RealFFTFreeF64(spec64), kStatusOk);
}

SMALL_TEST(RealFFTCreate, RecordsBuiltAlikeAreIdenticalByteForByte) {
  for (int order : {4, 6, 9, 12, 15}) {
    int bytes = 0, i = 0, w = 0;
    ASSERT_EQ(RealFFTGetSizeF32(order, 4, 0, &bytes, &i, &w), kStatusOk);
    CountingHooks hooks;
    RealFFTSpecF32 *a = nullptr, *b = nullptr;
    ASSERT_EQ(RealFFTCreateF32(&a, order, 4, 3), kStatusOk);
    ASSERT_EQ(RealFFTCreateF32(&b, order, 4, 3), kStatusOk);
    // Equal apart from the pointers into their own blocks: compare the block behind the header
    // and the header's scalar fields.
    EXPECT_EQ(std::memcmp(reinterpret_cast<uint8_t*>(a) + 144, reinterpret_cast<uint8_t*>(b) + 144,
                          size_t(bytes - 144 - 64)),
              0)
        << order;
    EXPECT_EQ(std::memcmp(a, b, 40), 0);
    RealFFTFreeF32(a);
    RealFFTFreeF32(b);
  }
}

SMALL_TEST(RealFFTCreate, FailuresLeaveNothingBehind) {
  RealFFTSpecF32* keep = reinterpret_cast<RealFFTSpecF32*>(uintptr_t(0x1234));
  {
    CountingHooks hooks(1);
    EXPECT_EQ(RealFFTCreateF32(&keep, 8, 8, 0), kStatusNoMemory);
    EXPECT_EQ(keep, reinterpret_cast<RealFFTSpecF32*>(uintptr_t(0x1234)));
  }
  {
    CountingHooks hooks(2);  // the init buffer of order 12
    EXPECT_EQ(RealFFTCreateF32(&keep, 12, 8, 0), kStatusNoMemory);
    EXPECT_EQ(hooks.releases, 1);
    EXPECT_EQ(keep, reinterpret_cast<RealFFTSpecF32*>(uintptr_t(0x1234)));
  }
  EXPECT_EQ(RealFFTCreateF32(nullptr, 8, 8, 0), kStatusNullPointer);
  EXPECT_EQ(RealFFTCreateF32(&keep, 29, 8, 0), kStatusBadOrder);
  EXPECT_EQ(RealFFTCreateF64(reinterpret_cast<RealFFTSpecF64**>(&keep), 28, 8, 0), kStatusBadOrder);
  EXPECT_EQ(RealFFTCreateF32(&keep, 8, 16, 0), kStatusBadFlag);
  EXPECT_EQ(keep, reinterpret_cast<RealFFTSpecF32*>(uintptr_t(0x1234)));
}

SMALL_TEST(RealFFTFree, KindChecksAndCallerMemory) {
  EXPECT_EQ(RealFFTFreeF32(nullptr), kStatusNullPointer);
  EXPECT_EQ(RealFFTFreeF64(nullptr), kStatusNullPointer);
  RealFFTSpecF32* spec = nullptr;
  ASSERT_EQ(RealFFTCreateF32(&spec, 7, 8, 0), kStatusOk);
  EXPECT_EQ(RealFFTFreeF64(reinterpret_cast<RealFFTSpecF64*>(spec)), kStatusBadSpec);
  EXPECT_EQ(spec->kind, 6);  // still valid
  EXPECT_EQ(RealFFTFreeF32(spec), kStatusOk);

  // A record in caller memory is only invalidated; freeing it again is refused.
  CountingHooks hooks;
  std::vector<uint8_t> mem(1024);
  RealFFTSpecF64* rec = nullptr;
  ASSERT_EQ(RealFFTInitF64(&rec, 6, 8, 0, mem.data(), nullptr), kStatusOk);
  EXPECT_EQ(RealFFTFreeF64(rec), kStatusOk);
  EXPECT_EQ(rec->kind, 0);
  EXPECT_EQ(RealFFTFreeF64(rec), kStatusBadSpec);
  EXPECT_EQ(hooks.releases, 0);
}

SMALL_TEST(RealFFTCreate, EveryLevelThroughTheDispatchers) {
  using CreateF32 = int (*)(RealFFTSpecF32**, int, int, int);
  const CreateF32 creates[7] = {RealFFTCreateF32,    RealFFTCreateF32_L1, RealFFTCreateF32_L2,
                                RealFFTCreateF32_L3, RealFFTCreateF32_L4, RealFFTCreateF32_L5,
                                RealFFTCreateF32_L6};
  for (int level = 0; level < 7; ++level) {
    // Each level's own create, beside its own transforms in their dispatch tables.
    EXPECT_EQ(DispatchRealFFTCreateF32Table[level], creates[level]);
    if (!kSupported[level]) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    ScopedCpuLevel at(level);
    for (int order = 0; order <= 4; ++order) {
      RealFFTSpecF32* s = nullptr;
      RealFFTSpecF64* d = nullptr;
      ASSERT_EQ(DispatchRealFFTCreateF32(&s, order, 1, 0), kStatusOk);
      ASSERT_EQ(DispatchRealFFTCreateF64(&d, order, 4, 0), kStatusOk);
      EXPECT_EQ(s->kind, 6);
      EXPECT_EQ(s->scale, 1.0f / float(1 << order));
      EXPECT_EQ(d->kind, 9);
      EXPECT_EQ(RecordLayout(d), RealFFTLayoutOfLevel(level));
      EXPECT_EQ(s->bitReversal, nullptr);
      EXPECT_EQ(DispatchRealFFTFreeF32(s), kStatusOk);
      EXPECT_EQ(DispatchRealFFTFreeF64(d), kStatusOk);
    }
    RealFFTSpecF32* s = nullptr;
    EXPECT_EQ(DispatchRealFFTCreateF32(&s, level == 0 ? 29 : 30, 8, 0), kStatusBadOrder);
  }
  EXPECT_EQ(DispatchRealFFTCreateF32Table[7], nullptr);
  EXPECT_EQ(DispatchRealFFTFreeF64Table[8], nullptr);
}

LARGE_TEST(RealFFTLayout, LargestOrdersFitTheirReservations) {
  for (int order = 23; order <= 28; ++order) {
    Built<float> b;
    Build(b, order);
    EXPECT_EQ(b.spec->kind, 6);
  }
  for (int order = 23; order <= 27; ++order) {
    Built<double> b;
    Build(b, order);
    EXPECT_EQ(b.spec->kind, 9);
  }
  CheckTableValues<float>(28);
  CheckTableValues<double>(27);
}

}  // namespace
}  // namespace vexaperf
