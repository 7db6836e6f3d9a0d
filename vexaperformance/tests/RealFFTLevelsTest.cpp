// The real FFT entries of one precision (VEXA_ENTRY_BITS, 32 or 64) at one processor level
// (VEXA_ENTRY_LEVEL) with records of that level's create: every kind under every flag against
// FFTW in a higher precision (double FFTW for single, long-double FFTW for double; FFTW's own
// error in the tested precision printed beside ours), in and out of place at rotating offsets
// from 64-byte alignment, with and without a caller's work buffer, Pack and CCS inputs of one
// spectrum, the round trip; the status codes; the small single-precision orders against level 0;
// and the dispatched create, transforms and free with the level selected through the internal
// hook. With VEXA_LARGE_TESTS: the large orders of every level.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "FFTHarness.h"
#include "dispatch/Operations.h"
#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/LevelHook.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

#if VEXA_ENTRY_BITS == 32
using Real = float;
#define VEXA_P F32
#define VEXA_OTHER F64
#elif VEXA_ENTRY_BITS == 64
using Real = double;
#define VEXA_P F64
#define VEXA_OTHER F32
#else
#error "VEXA_ENTRY_BITS must be 32 or 64"
#endif

// What differs between the two precisions besides the members' names.
constexpr bool kSingle = sizeof(Real) == 4;
// The oracle is FFTW one precision up; FFTW in the tested precision has its error printed.
constexpr bool kLongDoubleOracle = !kSingle;
constexpr const char* kFftwName = kSingle ? "fftwf" : "fftw";
constexpr size_t kOffsets[4] = {0, sizeof(Real), 2 * sizeof(Real), kSingle ? 16 : 24};
// A value in the spectrum slots the inverse must not read.
constexpr Real kUnread = Real(kSingle ? 1e30 : 1e300);
constexpr Real kZero = 0;
// Each level's first order with scratch on each route that needs it. Single: the fused kernel,
// the split order and the large orders (level 0: the split decomposition from order 14). Double:
// the middle road (level 3 runs it without scratch, and its first large order too) and the
// large orders.
constexpr int kScratchOrders[2][7][3] = {
    {{14}, {7, 17, 18}, {7, 18, 19}, {7, 16, 17}, {7, 19}, {8, 20}, {8, 20}},
    {{12}, {7, 16}, {7, 18}, {15}, {7, 18}, {8, 19}, {8, 19}}};
// The levels and last orders of the large orders: single from level 0, which ends at order 28,
// the others at 29; double from level 1 (level 0's entries have their own test), level 3 ending
// at 27, the others at 28.
constexpr int kFirstLevel = kSingle ? 0 : 1;
[[maybe_unused]] int LastOrder(int level) {
  return kSingle ? (level == 0 ? 28 : 29) : (level == 3 ? 27 : 28);
}

#define VEXA_CAT3_(a, b, c) a##b##c
#define VEXA_CAT3(a, b, c) VEXA_CAT3_(a, b, c)
#define VEXA_OWN(name, suffix) VEXA_CAT3(name, VEXA_P, suffix)
#define VEXA_LEVELS(name)                                                            \
  {                                                                                  \
    VEXA_OWN(name, ), VEXA_OWN(name, _L1), VEXA_OWN(name, _L2), VEXA_OWN(name, _L3), \
        VEXA_OWN(name, _L4), VEXA_OWN(name, _L5), VEXA_OWN(name, _L6)                \
  }
#define VEXA_ENTRIES(prefix, suffix)                                                               \
  {                                                                                                \
    VEXA_OWN(prefix##RealFFTForwardToPack, suffix), VEXA_OWN(prefix##RealFFTForwardToCCS, suffix), \
        VEXA_OWN(prefix##RealFFTInverseFromPack, suffix),                                          \
        VEXA_OWN(prefix##RealFFTInverseFromCCS, suffix)                                            \
  }
using Spec = VEXA_OWN(RealFFTSpec, );
using OtherSpec = VEXA_CAT3(RealFFTSpec, VEXA_OTHER, );
using Entry = int (*)(const Real*, Real*, const Spec*, uint8_t*);
constexpr int (*kCreate[7])(Spec**, int, int, int) = VEXA_LEVELS(RealFFTCreate);
constexpr int (*kInit[7])(Spec**, int, int, int, uint8_t*, uint8_t*) = VEXA_LEVELS(RealFFTInit);
constexpr int (*kGetSize[7])(int, int, int, int*, int*, int*) = VEXA_LEVELS(RealFFTGetSize);
constexpr int (*kFree[7])(Spec*) = VEXA_LEVELS(RealFFTFree);
constexpr Entry kEntries[7][4] = {VEXA_ENTRIES(, ),    VEXA_ENTRIES(, _L1), VEXA_ENTRIES(, _L2),
                                  VEXA_ENTRIES(, _L3), VEXA_ENTRIES(, _L4), VEXA_ENTRIES(, _L5),
                                  VEXA_ENTRIES(, _L6)};
constexpr Entry kDispatched[4] = VEXA_ENTRIES(Dispatch, );
constexpr int (*kDispatchedCreate)(Spec**, int, int, int) = VEXA_OWN(DispatchRealFFTCreate, );
constexpr int (*kDispatchedFree)(Spec*) = VEXA_OWN(DispatchRealFFTFree, );
constexpr int (*kOtherCreate)(OtherSpec**, int, int, int) = VEXA_CAT3(RealFFTCreate, VEXA_OTHER, );
constexpr int (*kOtherFree)(OtherSpec*) = VEXA_CAT3(RealFFTFree, VEXA_OTHER, );
#undef VEXA_ENTRIES
#undef VEXA_LEVELS
#undef VEXA_OWN

#define VEXA_SUITE(name) VEXA_CAT3(RealFFT, VEXA_P, name)

// gtest pastes the suite's name as written: one more expansion turns VEXA_SUITE into it.
#define VEXA_TEST(suite, name) TEST(suite, name)
#define VEXA_TEST_P(suite, name) TEST_P(suite, name)
#define VEXA_INSTANTIATE(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

struct Record {
  Record(int level, int order, int flag) : level(level) {
    EXPECT_EQ(kCreate[level](&spec, order, flag, 0), kStatusOk);
  }
  ~Record() {
    if (spec) kFree[level](spec);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  int level;
  Spec* spec = nullptr;
};

template <typename From>
std::vector<Real> ToReal(const std::vector<From>& v) {
  return std::vector<Real>(v.begin(), v.end());
}

#ifndef VEXA_LARGE_TESTS
constexpr int kLevel = VEXA_ENTRY_LEVEL;

size_t InputCount(int kind, int N) { return kind == 3 ? size_t(N) + 2 : size_t(N); }
size_t OutputCount(int kind, int N) { return kind == 1 ? (N == 1 ? 2 : size_t(N) + 2) : size_t(N); }

// A caller's work buffer `offset` bytes past a 64-byte boundary, W + 63 bytes long after the
// offset's next boundary, filled with a pattern; Intact() tells whether anything outside the
// W bytes from that boundary changed (all of it when W is 0).
class CallerWork {
 public:
  CallerWork(int workBytes, size_t offset) : raw_(size_t(std::max(workBytes, 0)) + 256) {
    const uintptr_t base = (reinterpret_cast<uintptr_t>(raw_.data()) + 63) & ~uintptr_t(63);
    at_ = reinterpret_cast<uint8_t*>(base + offset);
    std::memset(raw_.data(), kPattern, raw_.size());
    used_ = workBytes > 0 ? Ceil64(at_) : nullptr;
    usedBytes_ = size_t(std::max(workBytes, 0));
  }
  uint8_t* data() { return at_; }
  bool Intact() const {
    for (size_t i = 0; i < raw_.size(); ++i) {
      const uint8_t* p = raw_.data() + i;
      if (used_ && p >= used_ && p < used_ + usedBytes_) continue;
      if (*p != kPattern) return false;
    }
    return true;
  }

 private:
  static constexpr uint8_t kPattern = 0x5A;
  std::vector<uint8_t> raw_;
  uint8_t* at_;
  uint8_t* used_;
  size_t usedBytes_;
};

template <typename T>
long double RelativeError(const T* got, const std::vector<long double>& expect) {
  long double e2 = 0, r2 = 0;
  for (size_t i = 0; i < expect.size(); ++i) {
    const long double e = got[i] - expect[i];
    e2 += e * e;
    r2 += expect[i] * expect[i];
  }
  return r2 > 0 ? std::sqrt(e2 / r2) : std::sqrt(e2);
}

// The same for FFTW's own r2c (forward, CCS out) or c2r (inverse, CCS in) in the tested precision
// on the same input.
template <typename T>
long double FftwError(const std::vector<T>& in, const std::vector<long double>& expect, int N,
                      bool forward) {
  std::vector<T> out(size_t(N) + 2);
  std::vector<T> input(in);
  if constexpr (sizeof(T) == 4) {
    auto* spectrum = reinterpret_cast<fftwf_complex*>(forward ? out.data() : input.data());
    fftwf_plan p = forward ? fftwf_plan_dft_r2c_1d(N, input.data(), spectrum, FFTW_ESTIMATE)
                           : fftwf_plan_dft_c2r_1d(N, spectrum, out.data(), FFTW_ESTIMATE);
    fftwf_execute(p);
    fftwf_destroy_plan(p);
  } else {
    auto* spectrum = reinterpret_cast<fftw_complex*>(forward ? out.data() : input.data());
    fftw_plan p = forward ? fftw_plan_dft_r2c_1d(N, input.data(), spectrum, FFTW_ESTIMATE)
                          : fftw_plan_dft_c2r_1d(N, spectrum, out.data(), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
  }
  return RelativeError(out.data(), expect);
}

// One order at one level: every kind under every flag, out of place at rotating offsets and in
// place, against the oracle; one of the two calls passes a caller's work buffer at a rotating
// misalignment, the other none, and both give the same bits; the buffer is touched only in the
// record's work size from its first 64-byte boundary. The two inverse kinds give the same bits
// for one spectrum, and a scaled round trip returns the signal.
void CheckOrder(int level, int order) {
  const int N = 1 << order;
  const std::vector<Real> x =
      ToReal(fftest::RandomSignal<double>(size_t(N), 1000 + uint64_t(order)));
  const std::vector<long double> xl(x.begin(), x.end());
  const auto X = fftest::ForwardOracle(xl, kLongDoubleOracle);
  const long double xNorm = fftest::Norm2(xl);

  std::vector<Real> ccs =
      ToReal(fftest::RandomSignal<double>(size_t(N) + 2, 2000 + uint64_t(order)));
  ccs[1] = kUnread;  // the imaginary parts of bins 0 and N/2 are not read
  if (N > 1) ccs[size_t(N) + 1] = -kUnread;
  const auto H = fftest::FromCCS(ccs.data(), N);
  const std::vector<Real> packed = ToReal(fftest::ToPacked(H, N));
  const auto y = fftest::InverseOracle(H, N, kLongDoubleOracle);
  const long double hNorm = fftest::SpectrumNorm2(H, N);

  for (int flag : {1, 2, 4, 8}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    const long double scale = s.spec->scale;
    const long double fwd = s.spec->scaleForward ? scale : 1.0L,
                      inv = s.spec->scaleInverse ? scale : 1.0L;
    std::vector<Real> inverseOut[2];
    for (int kind = 0; kind < 4; ++kind) {
      const std::string where = "level " + std::to_string(level) + " order " +
                                std::to_string(order) + " kind " + std::to_string(kind) + " flag " +
                                std::to_string(flag);
      const bool forward = kind < 2;
      const size_t inCount = InputCount(kind, N), outCount = OutputCount(kind, N);
      std::vector<long double> expect;
      if (forward) {
        std::vector<std::complex<long double>> Xs(X);
        for (auto& v : Xs) v *= fwd;
        expect = kind == 0 ? fftest::ToPacked(Xs, N) : fftest::ToCCS(Xs, N);
      } else {
        expect = y;
        for (auto& v : expect) v *= inv;
      }
      const Real* input = forward ? x.data() : kind == 2 ? packed.data() : ccs.data();
      const int turn = order + kind + flag;
      OffsetBuffer<Real> src(inCount, kOffsets[turn % 4]),
          dst(outCount, kOffsets[(turn / 2 + kind) % 4]);
      std::memcpy(src.data(), input, inCount * sizeof(Real));
      CallerWork work(s.spec->workBytes, size_t(turn * 7 % 64));
      const bool callerOutOfPlace = turn % 2 == 0;
      ASSERT_EQ(kEntries[level][kind](src.data(), dst.data(), s.spec,
                                      callerOutOfPlace ? work.data() : nullptr),
                kStatusOk)
          << where;
      ASSERT_TRUE(fftest::WithinTolerance(dst.data(), expect, order, forward ? xNorm : hNorm,
                                          forward ? fwd : inv))
          << where;
      ASSERT_TRUE(dst.GuardsIntact()) << where;
      // CCS puts exact zeros beside R0 and R(N/2).
      if (kind == 1) {
        ASSERT_TRUE(fftest::BitwiseEqual(dst.data() + 1, &kZero, 1)) << where;
        if (N > 1) {
          ASSERT_TRUE(fftest::BitwiseEqual(dst.data() + N + 1, &kZero, 1)) << where;
        }
      }
      ASSERT_EQ(std::memcmp(src.data(), input, inCount * sizeof(Real)), 0)
          << "source changed, " << where;
      if (flag == 8 && (kind == 1 || kind == 3) && order >= 2) {
        const std::vector<Real> in(input, input + inCount);
        std::printf("level %d order %2d %s: our relative L2 error %.3g, %s's %.3g\n", level, order,
                    forward ? "forward" : "inverse", double(RelativeError(dst.data(), expect)),
                    kFftwName, double(FftwError(in, expect, N, forward)));
      }
      if (!forward) inverseOut[kind - 2].assign(dst.data(), dst.data() + outCount);
      OffsetBuffer<Real> both(std::max(inCount, outCount), kOffsets[(turn + 1) % 4]);
      std::memcpy(both.data(), input, inCount * sizeof(Real));
      ASSERT_EQ(kEntries[level][kind](both.data(), both.data(), s.spec,
                                      callerOutOfPlace ? nullptr : work.data()),
                kStatusOk)
          << where;
      ASSERT_TRUE(fftest::BitwiseEqual(both.data(), dst.data(), outCount)) << "in place, " << where;
      // In place from CCS, the slots past the N samples keep the spectrum's values.
      if (kind == 3) {
        ASSERT_TRUE(
            fftest::BitwiseEqual(both.data() + outCount, input + outCount, inCount - outCount))
            << "in place past the samples, " << where;
      }
      ASSERT_TRUE(both.GuardsIntact()) << where;
      ASSERT_TRUE(work.Intact()) << "work buffer outside its use, " << where;
    }
    ASSERT_TRUE(fftest::BitwiseEqual(inverseOut[0].data(), inverseOut[1].data(), size_t(N)))
        << "Pack and CCS input, level " << level << " order " << order << " flag " << flag;
    // Flag 2 (1/N on the inverse) and flag 4 (1/sqrt N both ways) bring the signal back.
    if (flag == 2 || flag == 4) {
      for (int kind : {0, 1}) {
        std::vector<Real> spectrum(size_t(N) + 2), back(size_t(N) + 2);
        ASSERT_EQ(kEntries[level][kind](x.data(), spectrum.data(), s.spec, nullptr), kStatusOk);
        ASSERT_EQ(kEntries[level][kind + 2](spectrum.data(), back.data(), s.spec, nullptr),
                  kStatusOk);
        // Two transforms' errors: twice the one transform's bounds.
        EXPECT_TRUE(fftest::WithinTolerance(back.data(), xl, 2 * std::max(order, 1), xNorm))
            << "round trip, level " << level << " order " << order << " flag " << flag << " kind "
            << kind;
      }
    }
  }
}

class VEXA_SUITE(LevelOrders) : public ::testing::TestWithParam<int> {};

VEXA_TEST_P(VEXA_SUITE(LevelOrders), AllKindsAndFlagsAgreeWithFFTW) {
  VEXA_REQUIRE_LEVEL(kLevel);
  CheckOrder(kLevel, GetParam());
}
VEXA_INSTANTIATE(Level, VEXA_SUITE(LevelOrders), ::testing::Range(0, 23),
                 [](const ::testing::TestParamInfo<int>& i) {
                   return "L" + std::to_string(kLevel) + "_order" + std::to_string(i.param);
                 });

#if VEXA_ENTRY_BITS == 32 && VEXA_ENTRY_LEVEL != 0
// The single-precision forward transforms of orders 0 to 4 run one real-codelet computation at
// levels 0 to 5, so they give level 0's bits; level 6 fuses multiply-adds from order 4 on and
// matches to order 3.
VEXA_TEST(VEXA_SUITE(Level), SmallForwardOrdersGiveLevelZerosBits) {
  VEXA_REQUIRE_LEVEL(kLevel);
  const int last = kLevel == 6 ? 3 : 4;
  for (int order = 0; order <= last; ++order) {
    const int N = 1 << order;
    const std::vector<Real> x =
        ToReal(fftest::RandomSignal<double>(size_t(N), 40 + uint64_t(order)));
    for (int flag : {1, 2, 4, 8}) {
      Record mine(kLevel, order, flag), base(0, order, flag);
      for (int kind = 0; kind < 2; ++kind) {
        std::vector<Real> a(OutputCount(kind, N)), b(OutputCount(kind, N));
        ASSERT_EQ(kEntries[kLevel][kind](x.data(), a.data(), mine.spec, nullptr), kStatusOk);
        ASSERT_EQ(kEntries[0][kind](x.data(), b.data(), base.spec, nullptr), kStatusOk);
        EXPECT_TRUE(fftest::BitwiseEqual(a.data(), b.data(), a.size()))
            << "order " << order << " flag " << flag << " kind " << kind;
      }
    }
  }
}
#endif

// Null record -8; a record of the other precision, a freed one of this level and one of every
// other level -17, also with null arrays; then null source and null destination -8. The
// destination is never touched.
VEXA_TEST(VEXA_SUITE(Level), StatusCodesInTheirOrder) {
  VEXA_REQUIRE_LEVEL(kLevel);
  Record s(kLevel, 4, 8);
  Real src[16] = {}, dst[18];
  for (Real& v : dst) v = 7;
  OtherSpec* other = nullptr;
  ASSERT_EQ(kOtherCreate(&other, 4, 8, 0), kStatusOk);
  int specBytes = 0, initBytes = 0, workBytes = 0;
  ASSERT_EQ(kGetSize[kLevel](4, 8, 0, &specBytes, &initBytes, &workBytes), kStatusOk);
  std::vector<uint8_t> memory(size_t(specBytes) + 64), init(size_t(initBytes) + 64);
  Spec* freed = nullptr;
  ASSERT_EQ(kInit[kLevel](&freed, 4, 8, 0, Ceil64(memory.data()), Ceil64(init.data())), kStatusOk);
  ASSERT_EQ(kFree[kLevel](freed), kStatusOk);
  std::vector<const Spec*> refused = {reinterpret_cast<const Spec*>(other), freed};
  std::deque<Record> others;
  for (int level = 0; level < 7; ++level) {
    // Levels 5 and 6 build the same records and take each other's.
    if (RealFFTLayoutOfLevel(level) == RealFFTLayoutOfLevel(kLevel)) continue;
    others.emplace_back(level, 4, 8);
    refused.push_back(others.back().spec);
  }
  for (const Entry entry : kEntries[kLevel]) {
    EXPECT_EQ(entry(src, dst, nullptr, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(nullptr, nullptr, nullptr, nullptr), kStatusNullPointer);
    for (const Spec* r : refused) {
      EXPECT_EQ(entry(src, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, nullptr, r, nullptr), kStatusBadSpec);
    }
    EXPECT_EQ(entry(nullptr, dst, s.spec, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(src, nullptr, s.spec, nullptr), kStatusNullPointer);
  }
  for (Real v : dst) EXPECT_EQ(v, Real(7));
  kOtherFree(other);
}

// A failed scratch allocation gives -9 on every route that needs scratch, with the destination
// untouched; with a caller's buffer the same call succeeds.
VEXA_TEST(VEXA_SUITE(Level), AllocationFailureLeavesTheOutputAlone) {
  VEXA_REQUIRE_LEVEL(kLevel);
  for (int order : kScratchOrders[kSingle ? 0 : 1][kLevel]) {
    if (order == 0) break;
    Record s(kLevel, order, 8);
    ASSERT_GT(s.spec->workBytes, 0) << order;
    const int N = 1 << order;
    const std::vector<Real> x(size_t(N) + 2, Real(1));
    std::vector<Real> out(size_t(N) + 2, Real(5));
    const AllocatorHooks saved = g_allocatorHooks;
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    for (const Entry entry : kEntries[kLevel])
      EXPECT_EQ(entry(x.data(), out.data(), s.spec, nullptr), kStatusNoMemory) << order;
    g_allocatorHooks = saved;
    for (Real v : out) ASSERT_EQ(v, Real(5)) << order;
    std::vector<uint8_t> work(size_t(s.spec->workBytes) + 64);
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    const int status = kEntries[kLevel][1](x.data(), out.data(), s.spec, work.data());
    g_allocatorHooks = saved;
    EXPECT_EQ(status, kStatusOk) << order;
  }
}

// The library starts at level 0 and selects no level itself: a dispatched create gives a level-0
// record. With the level selected through the internal hook, the dispatched create builds the
// level's record, the four dispatched transforms agree with FFTW on both sides of every route
// boundary, free releases it, and a level-0 record is refused.
VEXA_TEST(VEXA_SUITE(Level), ThroughTheDispatchers) {
  ASSERT_EQ(g_cpuLevel, 0);
  Spec* zero = nullptr;
  ASSERT_EQ(kDispatchedCreate(&zero, 12, 8, 0), kStatusOk);
  EXPECT_EQ(RecordLayout(zero), 0);
  VEXA_REQUIRE_LEVEL(kLevel);
  {
    ScopedCpuLevel selected(kLevel);
    std::vector<Real> a(4096, Real(1)), b(4096);
    if (kLevel != 0) {
      EXPECT_EQ(kDispatched[0](a.data(), b.data(), zero, nullptr), kStatusBadSpec);
    }
    for (int order : {3, 5, 6, 7, 8, 12, 14, 16, 17, 18, 19, 20}) {
      Spec* spec = nullptr;
      ASSERT_EQ(kDispatchedCreate(&spec, order, 1, 0), kStatusOk) << order;
      EXPECT_EQ(RecordLayout(spec), RealFFTLayoutOfLevel(kLevel));
      const int N = 1 << order;
      const std::vector<Real> x =
          ToReal(fftest::RandomSignal<double>(size_t(N), 60 + uint64_t(order)));
      const std::vector<long double> xl(x.begin(), x.end());
      auto X = fftest::ForwardOracle(xl, kLongDoubleOracle);
      for (auto& c : X) c *= (long double)spec->scale;
      std::vector<Real> pack(static_cast<size_t>(N)), ccs(static_cast<size_t>(N) + 2),
          back(static_cast<size_t>(N));
      ASSERT_EQ(kDispatched[0](x.data(), pack.data(), spec, nullptr), kStatusOk);
      ASSERT_EQ(kDispatched[1](x.data(), ccs.data(), spec, nullptr), kStatusOk);
      const long double fwdNorm = fftest::Norm2(xl);
      EXPECT_TRUE(
          fftest::WithinTolerance(pack.data(), fftest::ToPacked(X, N), order, fwdNorm, spec->scale))
          << order;
      EXPECT_TRUE(
          fftest::WithinTolerance(ccs.data(), fftest::ToCCS(X, N), order, fwdNorm, spec->scale))
          << order;
      // Flag 1 leaves the inverse unscaled: N times the samples of the scaled spectrum's source.
      const auto H = fftest::FromCCS(ccs.data(), N);
      const auto y = fftest::InverseOracle(H, N, kLongDoubleOracle);
      const long double hNorm = fftest::SpectrumNorm2(H, N);
      ASSERT_EQ(kDispatched[2](pack.data(), back.data(), spec, nullptr), kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      ASSERT_EQ(kDispatched[3](ccs.data(), back.data(), spec, nullptr), kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      EXPECT_EQ(kDispatchedFree(spec), kStatusOk);
    }
  }
  EXPECT_EQ(g_cpuLevel, 0);
  EXPECT_EQ(kDispatchedFree(zero), kStatusOk);
}

#else
// The large orders with lean buffers: the forward transform against double-precision FFTW
// (compared on the fly) and the round trip back to N x in both layouts, unscaled and with the
// inverse scaled by 1/N.
void CheckLargeOrder(int level, int order) {
  const size_t N = size_t(1) << order;
  const std::vector<Real> x = ToReal(fftest::RandomSignal<double>(N, 3000 + uint64_t(order)));
  std::vector<double> oracle(N + 2);
  std::copy(x.begin(), x.end(), oracle.begin());
  long double xNorm2 = 0;
  for (Real v : x) xNorm2 += (long double)v * v;
  {
    fftw_plan p = fftw_plan_dft_r2c_1d(
        int(N), oracle.data(), reinterpret_cast<fftw_complex*>(oracle.data()), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
  }
  // The oracle rounds in double too: its own share joins ours in the L2 bound.
  const long double u = fftest::kUnit<Real>, L = order;
  const long double l2Bound = 2 * u * L + 2 * fftest::kUnit<double> * L;
  for (int flag : {8, 2}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    std::vector<Real> out(N + 2);
    for (int kind : {1, 0}) {
      const std::string where = "level " + std::to_string(level) + " order " +
                                std::to_string(order) + " kind " + std::to_string(kind);
      ASSERT_EQ(kEntries[level][kind](x.data(), out.data(), s.spec, nullptr), kStatusOk);
      long double err2 = 0, ref2 = 0, worst = 0;
      for (size_t k = 0; k <= N / 2; ++k) {
        const long double re = oracle[2 * k], im = oracle[2 * k + 1];
        long double gr, gi;
        if (kind == 1) {
          gr = out[2 * k];
          gi = out[2 * k + 1];
        } else {
          gr = k == 0 ? out[0] : k == N / 2 ? out[N - 1] : out[2 * k - 1];
          gi = (k == 0 || k == N / 2) ? 0.0L : out[2 * k];
        }
        const long double e = std::hypot(gr - re, gi - im);
        worst = std::max(worst, e);
        err2 += e * e;
        ref2 += re * re + im * im;
      }
      EXPECT_LE(std::sqrt(err2 / ref2), l2Bound) << where;
      EXPECT_LE(worst, 8 * u * L * std::sqrt(xNorm2)) << where;
      ASSERT_EQ(kEntries[level][kind + 2](out.data(), out.data(), s.spec, nullptr), kStatusOk);
      const long double factor =
          s.spec->scaleInverse ? (long double)s.spec->scale * N : (long double)N;
      long double rt2 = 0, x2 = 0;
      for (size_t i = 0; i < N; ++i) {
        const long double e = out[i] - factor * x[i];
        rt2 += e * e;
        x2 += factor * factor * x[i] * x[i];
      }
      EXPECT_LE(std::sqrt(rt2 / x2), 4 * u * L) << "round trip, " << where;
    }
  }
}

std::vector<std::tuple<int, int>> LargeCases() {
  std::vector<std::tuple<int, int>> cases;
  for (int level = kFirstLevel; level < 7; ++level)
    for (int order = 23; order <= LastOrder(level); ++order) cases.emplace_back(level, order);
  return cases;
}
class VEXA_SUITE(LevelLargeOrders) : public ::testing::TestWithParam<std::tuple<int, int>> {};
VEXA_TEST_P(VEXA_SUITE(LevelLargeOrders), AgainstFFTWAndRoundTrip) {
  const int level = std::get<0>(GetParam());
  VEXA_REQUIRE_LEVEL(level);
  CheckLargeOrder(level, std::get<1>(GetParam()));
}
VEXA_INSTANTIATE(Levels, VEXA_SUITE(LevelLargeOrders), ::testing::ValuesIn(LargeCases()),
                 [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                   return "L" + std::to_string(std::get<0>(i.param)) + "_order" +
                          std::to_string(std::get<1>(i.param));
                 });
#endif

}  // namespace
}  // namespace vexaperf
