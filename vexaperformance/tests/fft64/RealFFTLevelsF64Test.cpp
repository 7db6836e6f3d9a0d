// The double-precision real FFT entries of one processor level (VEXA_ENTRY_LEVEL, 1 to 6) with
// records of that level's create: every kind under every flag against FFTW in long double
// (double-precision FFTW's own error printed beside ours), in and out of place at rotating offsets
// from 64-byte alignment, with and without a caller's work buffer, Pack and CCS inputs of one
// spectrum, the round trip; the status codes; and the dispatched create, transforms and free with
// the level selected through the internal hook. With VEXA_LARGE_TESTS: orders 23 to 28 (27 at
// level 3) of every level.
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
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using EntryF64 = int32_t (*)(const double*, double*, const RealFFTSpecF64*, uint8_t*);
using CreateF64 = int (*)(RealFFTSpecF64**, int, int, int);
using FreeF64 = int (*)(RealFFTSpecF64*);

#define VEXA_LEVEL_ENTRIES(S)                                                            \
  {                                                                                      \
    RealFFTForwardToPackF64##S, RealFFTForwardToCCSF64##S, RealFFTInverseFromPackF64##S, \
        RealFFTInverseFromCCSF64##S                                                      \
  }
const EntryF64 kEntries[7][4] = {VEXA_LEVEL_ENTRIES(),    VEXA_LEVEL_ENTRIES(_L1),
                                 VEXA_LEVEL_ENTRIES(_L2), VEXA_LEVEL_ENTRIES(_L3),
                                 VEXA_LEVEL_ENTRIES(_L4), VEXA_LEVEL_ENTRIES(_L5),
                                 VEXA_LEVEL_ENTRIES(_L6)};
#undef VEXA_LEVEL_ENTRIES
const CreateF64 kCreate[7] = {RealFFTCreateF64,    RealFFTCreateF64_L1, RealFFTCreateF64_L2,
                              RealFFTCreateF64_L3, RealFFTCreateF64_L4, RealFFTCreateF64_L5,
                              RealFFTCreateF64_L6};
const FreeF64 kFree[7] = {RealFFTFreeF64,    RealFFTFreeF64_L1, RealFFTFreeF64_L2,
                          RealFFTFreeF64_L3, RealFFTFreeF64_L4, RealFFTFreeF64_L5,
                          RealFFTFreeF64_L6};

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
  RealFFTSpecF64* spec = nullptr;
};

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

long double RelativeError(const double* got, const std::vector<long double>& expect) {
  long double e2 = 0, r2 = 0;
  for (size_t i = 0; i < expect.size(); ++i) {
    const long double e = got[i] - expect[i];
    e2 += e * e;
    r2 += expect[i] * expect[i];
  }
  return r2 > 0 ? std::sqrt(e2 / r2) : std::sqrt(e2);
}
// The same for double-precision FFTW's r2c (forward, CCS out) or c2r (inverse, CCS in).
long double FftwError(const std::vector<double>& in, const std::vector<long double>& expect, int N,
                      bool forward) {
  std::vector<double> out(size_t(N) + 2);
  std::vector<double> input(in);
  fftw_plan p =
      forward ? fftw_plan_dft_r2c_1d(N, input.data(), reinterpret_cast<fftw_complex*>(out.data()),
                                     FFTW_ESTIMATE)
              : fftw_plan_dft_c2r_1d(N, reinterpret_cast<fftw_complex*>(input.data()), out.data(),
                                     FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return RelativeError(out.data(), expect);
}

constexpr size_t kOffsets[4] = {0, 8, 16, 24};

// One order at one level: every kind under every flag, out of place at rotating offsets and in
// place, against the oracle; one of the two calls passes a caller's work buffer at a rotating
// misalignment, the other none, and both give the same bits; the buffer is touched only in the
// record's work size from its first 64-byte boundary. The two inverse kinds give the same bits
// for one spectrum, and a scaled round trip returns the signal.
void CheckOrder(int level, int order) {
  const int N = 1 << order;
  const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 1000 + uint64_t(order));
  const std::vector<long double> xl(x.begin(), x.end());
  const auto X = fftest::ForwardOracle(xl, true);
  const long double xNorm = fftest::Norm2(xl);

  std::vector<double> ccs = fftest::RandomSignal<double>(size_t(N) + 2, 2000 + uint64_t(order));
  ccs[1] = 1e300;  // the imaginary parts of bins 0 and N/2 are not read
  if (N > 1) ccs[size_t(N) + 1] = -1e300;
  const auto H = fftest::FromCCS(ccs.data(), N);
  const auto packedLong = fftest::ToPacked(H, N);
  const std::vector<double> packed(packedLong.begin(), packedLong.end());
  const auto y = fftest::InverseOracle(H, N, true);
  const long double hNorm = fftest::SpectrumNorm2(H, N);

  for (int flag : {1, 2, 4, 8}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    const long double scale = s.spec->scale;
    const long double fwd = s.spec->scaleForward ? scale : 1.0L,
                      inv = s.spec->scaleInverse ? scale : 1.0L;
    std::vector<double> inverseOut[2];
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
      const double* input = forward ? x.data() : kind == 2 ? packed.data() : ccs.data();
      const int turn = order + kind + flag;
      OffsetBuffer<double> src(inCount, kOffsets[turn % 4]),
          dst(outCount, kOffsets[(turn / 2 + kind) % 4]);
      std::memcpy(src.data(), input, inCount * 8);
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
      ASSERT_EQ(std::memcmp(src.data(), input, inCount * 8), 0) << "source changed, " << where;
      if (flag == 8 && (kind == 1 || kind == 3) && order >= 2) {
        const std::vector<double> in(input, input + inCount);
        std::printf("level %d order %2d %s: our relative L2 error %.3g, fftw's %.3g\n", level,
                    order, forward ? "forward" : "inverse",
                    double(RelativeError(dst.data(), expect)),
                    double(FftwError(in, expect, N, forward)));
      }
      if (!forward) inverseOut[kind - 2].assign(dst.data(), dst.data() + outCount);
      OffsetBuffer<double> both(std::max(inCount, outCount), kOffsets[(turn + 1) % 4]);
      std::memcpy(both.data(), input, inCount * 8);
      ASSERT_EQ(kEntries[level][kind](both.data(), both.data(), s.spec,
                                      callerOutOfPlace ? nullptr : work.data()),
                kStatusOk)
          << where;
      ASSERT_TRUE(fftest::BitwiseEqual(both.data(), dst.data(), outCount)) << "in place, " << where;
      ASSERT_TRUE(both.GuardsIntact()) << where;
      ASSERT_TRUE(work.Intact()) << "work buffer outside its use, " << where;
    }
    ASSERT_TRUE(fftest::BitwiseEqual(inverseOut[0].data(), inverseOut[1].data(), size_t(N)))
        << "Pack and CCS input, level " << level << " order " << order << " flag " << flag;
    // Flag 2 (1/N on the inverse) and flag 4 (1/sqrt N both ways) bring the signal back.
    if (flag == 2 || flag == 4) {
      for (int kind : {0, 1}) {
        std::vector<double> spectrum(size_t(N) + 2), back(size_t(N) + 2);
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

class RealFFTF64LevelOrders : public ::testing::TestWithParam<int> {};

TEST_P(RealFFTF64LevelOrders, AllKindsAndFlagsAgreeWithFFTW) {
  VEXA_REQUIRE_LEVEL(kLevel);
  CheckOrder(kLevel, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Level, RealFFTF64LevelOrders, ::testing::Range(0, 23),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "L" + std::to_string(kLevel) + "_order" + std::to_string(i.param);
                         });

// Null record -8; a single-precision record, a freed one and one of every other level -17, also
// with null arrays; then null source and null destination -8. The destination is never touched.
TEST(RealFFTF64Level, StatusCodesInTheirOrder) {
  VEXA_REQUIRE_LEVEL(kLevel);
  Record s(kLevel, 4, 8);
  double src[16] = {}, dst[18];
  for (double& v : dst) v = 7.0;
  RealFFTSpecF32* single = nullptr;
  ASSERT_EQ(RealFFTCreateF32(&single, 4, 8, 0), kStatusOk);
  alignas(64) uint8_t memory[512];
  RealFFTSpecF64* freed = nullptr;
  ASSERT_EQ(RealFFTInitF64(&freed, 4, 8, 0, memory, nullptr), kStatusOk);
  ASSERT_EQ(RealFFTFreeF64(freed), kStatusOk);
  std::vector<const RealFFTSpecF64*> refused = {reinterpret_cast<const RealFFTSpecF64*>(single),
                                                freed};
  std::deque<Record> others;
  for (int other = 0; other < 7; ++other) {
    // Levels 5 and 6 build the same records and take each other's.
    if (RealFFTLayoutOfLevel(other) == RealFFTLayoutOfLevel(kLevel)) continue;
    others.emplace_back(other, 4, 8);
    refused.push_back(others.back().spec);
  }
  for (const EntryF64 entry : kEntries[kLevel]) {
    EXPECT_EQ(entry(src, dst, nullptr, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(nullptr, nullptr, nullptr, nullptr), kStatusNullPointer);
    for (const RealFFTSpecF64* r : refused) {
      EXPECT_EQ(entry(src, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, nullptr, r, nullptr), kStatusBadSpec);
    }
    EXPECT_EQ(entry(nullptr, dst, s.spec, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(src, nullptr, s.spec, nullptr), kStatusNullPointer);
  }
  for (double v : dst) EXPECT_EQ(v, 7.0);
  RealFFTFreeF32(single);
}

// A failed scratch allocation gives -9 on every road that needs scratch, with the destination
// untouched; with a caller's buffer the same call succeeds.
TEST(RealFFTF64Level, AllocationFailureLeavesTheOutputAlone) {
  VEXA_REQUIRE_LEVEL(kLevel);
  // The first order with scratch on each road that needs it: the middle road (level 3 runs it
  // without scratch, and its first large order too) and the large orders.
  const std::vector<int> orders[7] = {{12}, {7, 16}, {7, 18}, {15}, {7, 18}, {8, 19}, {8, 19}};
  for (int order : orders[kLevel]) {
    Record s(kLevel, order, 8);
    ASSERT_GT(s.spec->workBytes, 0) << order;
    const int N = 1 << order;
    const std::vector<double> x(size_t(N) + 2, 1.0);
    std::vector<double> out(size_t(N) + 2, 5.0);
    const AllocatorHooks saved = g_allocatorHooks;
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    for (const EntryF64 entry : kEntries[kLevel])
      EXPECT_EQ(entry(x.data(), out.data(), s.spec, nullptr), kStatusNoMemory) << order;
    g_allocatorHooks = saved;
    for (double v : out) ASSERT_EQ(v, 5.0) << order;
    std::vector<uint8_t> work(size_t(s.spec->workBytes) + 64);
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    const int status = kEntries[kLevel][1](x.data(), out.data(), s.spec, work.data());
    g_allocatorHooks = saved;
    EXPECT_EQ(status, kStatusOk) << order;
  }
}

// The library starts at level 0 and selects no level itself: a dispatched create gives a level-0
// record. With the level selected through the internal hook, the dispatched create builds the
// level's record, the four dispatched transforms agree with FFTW on every road, free releases
// it, and a level-0 record is refused.
TEST(RealFFTF64Level, ThroughTheDispatchers) {
  ASSERT_EQ(g_cpuLevel, 0);
  RealFFTSpecF64* zero = nullptr;
  ASSERT_EQ(DispatchRealFFTCreateF64(&zero, 12, 8, 0), kStatusOk);
  EXPECT_EQ(RecordLayout(zero), 0);
  VEXA_REQUIRE_LEVEL(kLevel);
  {
    ScopedCpuLevel selected(kLevel);
    std::vector<double> a(4096, 1.0), b(4096);
    EXPECT_EQ(DispatchRealFFTForwardToPackF64(a.data(), b.data(), zero, nullptr), kStatusBadSpec);
    for (int order : {3, 5, 6, 7, 8, 12, 14, 16, 18, 19, 20}) {
      RealFFTSpecF64* spec = nullptr;
      ASSERT_EQ(DispatchRealFFTCreateF64(&spec, order, 1, 0), kStatusOk) << order;
      EXPECT_EQ(RecordLayout(spec), RealFFTLayoutOfLevel(kLevel));
      const int N = 1 << order;
      const std::vector<double> x = fftest::RandomSignal<double>(size_t(N), 60 + uint64_t(order));
      const std::vector<long double> xl(x.begin(), x.end());
      auto X = fftest::ForwardOracle(xl, true);
      for (auto& c : X) c *= (long double)spec->scale;
      std::vector<double> pack(static_cast<size_t>(N)), ccs(static_cast<size_t>(N) + 2),
          back(static_cast<size_t>(N));
      ASSERT_EQ(DispatchRealFFTForwardToPackF64(x.data(), pack.data(), spec, nullptr), kStatusOk);
      ASSERT_EQ(DispatchRealFFTForwardToCCSF64(x.data(), ccs.data(), spec, nullptr), kStatusOk);
      const long double fwdNorm = fftest::Norm2(xl);
      EXPECT_TRUE(
          fftest::WithinTolerance(pack.data(), fftest::ToPacked(X, N), order, fwdNorm, spec->scale))
          << order;
      EXPECT_TRUE(
          fftest::WithinTolerance(ccs.data(), fftest::ToCCS(X, N), order, fwdNorm, spec->scale))
          << order;
      // Flag 1 leaves the inverse unscaled.
      const auto H = fftest::FromCCS(ccs.data(), N);
      const auto y = fftest::InverseOracle(H, N, true);
      const long double hNorm = fftest::SpectrumNorm2(H, N);
      ASSERT_EQ(DispatchRealFFTInverseFromPackF64(pack.data(), back.data(), spec, nullptr),
                kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      ASSERT_EQ(DispatchRealFFTInverseFromCCSF64(ccs.data(), back.data(), spec, nullptr),
                kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      EXPECT_EQ(DispatchRealFFTFreeF64(spec), kStatusOk);
    }
  }
  EXPECT_EQ(g_cpuLevel, 0);
  EXPECT_EQ(DispatchRealFFTFreeF64(zero), kStatusOk);
}

#else
// Orders 23 to 28 with lean buffers: the forward transform against double-precision FFTW
// (compared on the fly) and the round trip back to the signal in both layouts, unscaled and with
// the inverse scaled by 1/N.
void CheckLargeOrder(int level, int order) {
  const size_t N = size_t(1) << order;
  const std::vector<double> x = fftest::RandomSignal<double>(N, 3000 + uint64_t(order));
  std::vector<double> oracle(N + 2);
  std::copy(x.begin(), x.end(), oracle.begin());
  long double xNorm2 = 0;
  for (double v : x) xNorm2 += (long double)v * v;
  {
    fftw_plan p = fftw_plan_dft_r2c_1d(
        int(N), oracle.data(), reinterpret_cast<fftw_complex*>(oracle.data()), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
  }
  const long double u = fftest::kUnit<double>, L = order;
  for (int flag : {8, 2}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    std::vector<double> out(N + 2);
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
      // The oracle rounds in double too: both errors add up.
      EXPECT_LE(std::sqrt(err2 / ref2), 4 * u * L) << where;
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

// Level 3 ends at order 27, the others at 28.
std::vector<std::tuple<int, int>> LargeCases() {
  std::vector<std::tuple<int, int>> cases;
  for (int level = 1; level < 7; ++level)
    for (int order = 23; order <= (level == 3 ? 27 : 28); ++order) cases.emplace_back(level, order);
  return cases;
}
class RealFFTF64LevelLargeOrders : public ::testing::TestWithParam<std::tuple<int, int>> {};
TEST_P(RealFFTF64LevelLargeOrders, AgainstFFTWAndRoundTrip) {
  const int level = std::get<0>(GetParam());
  VEXA_REQUIRE_LEVEL(level);
  CheckLargeOrder(level, std::get<1>(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Levels, RealFFTF64LevelLargeOrders, ::testing::ValuesIn(LargeCases()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return "L" + std::to_string(std::get<0>(i.param)) + "_order" +
                                  std::to_string(std::get<1>(i.param));
                         });
#endif

}  // namespace
}  // namespace vexaperf
