// The single-precision real FFT entries of one processor level (VEXA_ENTRY_LEVEL, 0 to 6) with
// records of that level's create: every kind under every flag against FFTW (double precision as
// the oracle, single precision's own error printed beside ours), in and out of place at rotating
// offsets from 64-byte alignment, with and without a caller's work buffer; the status codes; the
// small orders against level 0; and the dispatched create, transforms and free with the level
// selected through the internal hook. With VEXA_LARGE_TESTS: orders 23 to 28 of level 0 and 23
// to 29 of the others.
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
#include "fftrecord/RealFFTRecord.h"
#include "levels/LevelHook.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using EntryF32 = int (*)(const float*, float*, const RealFFTSpecF32*, uint8_t*);
using CreateF32 = int (*)(RealFFTSpecF32**, int, int, int);
using FreeF32 = int (*)(RealFFTSpecF32*);

const EntryF32 kEntries[7][4] = {{RealFFTForwardToPackF32, RealFFTForwardToCCSF32,
                                  RealFFTInverseFromPackF32, RealFFTInverseFromCCSF32},
                                 {RealFFTForwardToPackF32_L1, RealFFTForwardToCCSF32_L1,
                                  RealFFTInverseFromPackF32_L1, RealFFTInverseFromCCSF32_L1},
                                 {RealFFTForwardToPackF32_L2, RealFFTForwardToCCSF32_L2,
                                  RealFFTInverseFromPackF32_L2, RealFFTInverseFromCCSF32_L2},
                                 {RealFFTForwardToPackF32_L3, RealFFTForwardToCCSF32_L3,
                                  RealFFTInverseFromPackF32_L3, RealFFTInverseFromCCSF32_L3},
                                 {RealFFTForwardToPackF32_L4, RealFFTForwardToCCSF32_L4,
                                  RealFFTInverseFromPackF32_L4, RealFFTInverseFromCCSF32_L4},
                                 {RealFFTForwardToPackF32_L5, RealFFTForwardToCCSF32_L5,
                                  RealFFTInverseFromPackF32_L5, RealFFTInverseFromCCSF32_L5},
                                 {RealFFTForwardToPackF32_L6, RealFFTForwardToCCSF32_L6,
                                  RealFFTInverseFromPackF32_L6, RealFFTInverseFromCCSF32_L6}};
const CreateF32 kCreate[7] = {RealFFTCreateF32,    RealFFTCreateF32_L1, RealFFTCreateF32_L2,
                              RealFFTCreateF32_L3, RealFFTCreateF32_L4, RealFFTCreateF32_L5,
                              RealFFTCreateF32_L6};
const FreeF32 kFree[7] = {RealFFTFreeF32,    RealFFTFreeF32_L1, RealFFTFreeF32_L2,
                          RealFFTFreeF32_L3, RealFFTFreeF32_L4, RealFFTFreeF32_L5,
                          RealFFTFreeF32_L6};
const EntryF32 kDispatched[4] = {DispatchRealFFTForwardToPackF32, DispatchRealFFTForwardToCCSF32,
                                 DispatchRealFFTInverseFromPackF32,
                                 DispatchRealFFTInverseFromCCSF32};

#ifdef VEXA_LARGE_TESTS
#define SMALL_TEST(suite, name) TEST(suite, DISABLED_##name)
#else
#define SMALL_TEST(suite, name) TEST(suite, name)
constexpr int kLevel = VEXA_ENTRY_LEVEL;
#endif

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
  RealFFTSpecF32* spec = nullptr;
};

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

long double RelativeError(const float* got, const std::vector<long double>& expect) {
  long double e2 = 0, r2 = 0;
  for (size_t i = 0; i < expect.size(); ++i) {
    const long double e = got[i] - expect[i];
    e2 += e * e;
    r2 += expect[i] * expect[i];
  }
  return r2 > 0 ? std::sqrt(e2 / r2) : std::sqrt(e2);
}
// The same for single-precision FFTW's r2c (forward) or c2r (inverse) on the same input.
long double FftwfError(const std::vector<float>& in, const std::vector<long double>& expect, int N,
                       bool forward) {
  std::vector<float> out(size_t(N) + 2);
  std::vector<float> input(in);
  fftwf_plan p =
      forward ? fftwf_plan_dft_r2c_1d(N, input.data(), reinterpret_cast<fftwf_complex*>(out.data()),
                                      FFTW_ESTIMATE)
              : fftwf_plan_dft_c2r_1d(N, reinterpret_cast<fftwf_complex*>(input.data()), out.data(),
                                      FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  return RelativeError(out.data(), expect);
}

constexpr size_t kOffsets[4] = {0, 4, 8, 16};

// One order at one level: every kind under every flag, out of place at rotating offsets and in
// place, against the oracle; one of the two calls passes a caller's work buffer at a rotating
// misalignment, the other none, and both give the same bits; the buffer is touched only in the
// record's work size from its first 64-byte boundary.
[[maybe_unused]] void CheckOrder(int level, int order) {
  const int N = 1 << order;
  const std::vector<double> signal =
      fftest::RandomSignal<double>(size_t(N), 1000 + uint64_t(order));
  std::vector<float> xf(signal.begin(), signal.end());
  std::vector<long double> x(xf.begin(), xf.end());
  const auto X = fftest::ForwardOracle(x, false);
  const long double xNorm = fftest::Norm2(x);

  const std::vector<double> spectrumValues =
      fftest::RandomSignal<double>(size_t(N) + 2, 2000 + uint64_t(order));
  std::vector<float> ccs(size_t(N) + 2);
  for (size_t i = 0; i < ccs.size(); ++i) ccs[i] = float(spectrumValues[i]);
  ccs[1] = 1e30f;  // the imaginary parts of bins 0 and N/2 are not read
  if (N > 1) ccs[size_t(N) + 1] = -1e30f;
  const auto H = fftest::FromCCS(ccs.data(), N);
  const auto packedLong = fftest::ToPacked(H, N);
  const std::vector<float> packed(packedLong.begin(), packedLong.end());
  const auto y = fftest::InverseOracle(H, N, false);
  const long double hNorm = fftest::SpectrumNorm2(H, N);

  for (int flag : {1, 2, 4, 8}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    const long double scale = s.spec->scale;
    const long double fwd = s.spec->scaleForward ? scale : 1.0L,
                      inv = s.spec->scaleInverse ? scale : 1.0L;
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
      const float* input = forward ? xf.data() : kind == 2 ? packed.data() : ccs.data();
      const int turn = order + kind + flag;
      OffsetBuffer<float> src(inCount, kOffsets[turn % 4]),
          dst(outCount, kOffsets[(turn / 2 + kind) % 4]);
      std::memcpy(src.data(), input, inCount * 4);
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
      ASSERT_EQ(std::memcmp(src.data(), input, inCount * 4), 0) << "source changed, " << where;
      if (flag == 8 && (kind == 1 || kind == 3) && order >= 2) {
        const std::vector<float> in(input, input + inCount);
        std::printf("level %d order %2d %s: our relative L2 error %.3g, fftwf's %.3g\n", level,
                    order, forward ? "forward" : "inverse",
                    double(RelativeError(dst.data(), expect)),
                    double(FftwfError(in, expect, N, forward)));
      }
      OffsetBuffer<float> both(std::max(inCount, outCount), kOffsets[(turn + 1) % 4]);
      std::memcpy(both.data(), input, inCount * 4);
      ASSERT_EQ(kEntries[level][kind](both.data(), both.data(), s.spec,
                                      callerOutOfPlace ? nullptr : work.data()),
                kStatusOk)
          << where;
      ASSERT_TRUE(fftest::BitwiseEqual(both.data(), dst.data(), outCount)) << "in place, " << where;
      ASSERT_TRUE(both.GuardsIntact()) << where;
      ASSERT_TRUE(work.Intact()) << "work buffer outside its use, " << where;
    }
  }
}

#ifndef VEXA_LARGE_TESTS
class RealFFTF32LevelOrders : public ::testing::TestWithParam<int> {};

TEST_P(RealFFTF32LevelOrders, AllKindsAndFlagsAgreeWithFFTW) {
  VEXA_REQUIRE_LEVEL(kLevel);
  CheckOrder(kLevel, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Level, RealFFTF32LevelOrders, ::testing::Range(0, 23),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "L" + std::to_string(kLevel) + "_order" + std::to_string(i.param);
                         });

#if VEXA_ENTRY_LEVEL != 0
// The forward transforms of orders 0 to 4 run one real-codelet computation at levels 0 to 5, so
// they give level 0's bits; level 6 fuses multiply-adds from order 4 on and matches to order 3.
SMALL_TEST(RealFFTF32Level, SmallForwardOrdersGiveLevelZerosBits) {
  VEXA_REQUIRE_LEVEL(kLevel);
  const int last = kLevel == 6 ? 3 : 4;
  for (int order = 0; order <= last; ++order) {
    const int N = 1 << order;
    const std::vector<double> v = fftest::RandomSignal<double>(size_t(N), 40 + uint64_t(order));
    const std::vector<float> x(v.begin(), v.end());
    for (int flag : {1, 2, 4, 8}) {
      Record mine(kLevel, order, flag), base(0, order, flag);
      for (int kind = 0; kind < 2; ++kind) {
        std::vector<float> a(OutputCount(kind, N)), b(OutputCount(kind, N));
        ASSERT_EQ(kEntries[kLevel][kind](x.data(), a.data(), mine.spec, nullptr), kStatusOk);
        ASSERT_EQ(kEntries[0][kind](x.data(), b.data(), base.spec, nullptr), kStatusOk);
        EXPECT_TRUE(fftest::BitwiseEqual(a.data(), b.data(), a.size()))
            << "order " << order << " flag " << flag << " kind " << kind;
      }
    }
  }
}
#endif

// Null record -8; a double record, a freed one and one of another level -17, also with null
// arrays; then null source and null destination -8. The destination is never touched.
SMALL_TEST(RealFFTF32Level, StatusCodesInTheirOrder) {
  VEXA_REQUIRE_LEVEL(kLevel);
  Record s(kLevel, 4, 8);
  float src[16] = {}, dst[18];
  for (float& v : dst) v = 7.0f;
  RealFFTSpecF64* d = nullptr;
  ASSERT_EQ(RealFFTCreateF64(&d, 4, 8, 0), kStatusOk);
  std::vector<uint8_t> mem(512);
  RealFFTSpecF32* freed = nullptr;
  ASSERT_EQ(RealFFTInitF32_L1(&freed, 4, 8, 0, mem.data(), nullptr), kStatusOk);
  ASSERT_EQ(RealFFTFreeF32_L1(freed), kStatusOk);
  std::vector<const RealFFTSpecF32*> refused = {reinterpret_cast<const RealFFTSpecF32*>(d), freed};
  std::deque<Record> others;
  for (int other = 0; other < 7; ++other) {
    // Levels 5 and 6 build the same records and take each other's.
    if (RealFFTLayoutOfLevel(other) == RealFFTLayoutOfLevel(kLevel)) continue;
    others.emplace_back(other, 4, 8);
    refused.push_back(others.back().spec);
  }
  for (const EntryF32 entry : kEntries[kLevel]) {
    EXPECT_EQ(entry(src, dst, nullptr, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(nullptr, nullptr, nullptr, nullptr), kStatusNullPointer);
    for (const RealFFTSpecF32* r : refused) {
      EXPECT_EQ(entry(src, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, dst, r, nullptr), kStatusBadSpec);
      EXPECT_EQ(entry(nullptr, nullptr, r, nullptr), kStatusBadSpec);
    }
    EXPECT_EQ(entry(nullptr, dst, s.spec, nullptr), kStatusNullPointer);
    EXPECT_EQ(entry(src, nullptr, s.spec, nullptr), kStatusNullPointer);
  }
  for (float v : dst) EXPECT_EQ(v, 7.0f);
  RealFFTFreeF64(d);
}

// A failed scratch allocation gives -9 on every route that needs scratch, with the destination
// untouched; with a caller's buffer the same call succeeds.
SMALL_TEST(RealFFTF32Level, AllocationFailureLeavesTheOutputAlone) {
  VEXA_REQUIRE_LEVEL(kLevel);
  // The first order with scratch on each route that needs it: the fused kernel, the split order
  // and the large orders (level 0: the split decomposition from order 14).
  const std::vector<int> orders[7] = {{14},    {7, 17, 18}, {7, 18, 19}, {7, 16, 17},
                                      {7, 19}, {8, 20},     {8, 20}};
  for (int order : orders[kLevel]) {
    Record s(kLevel, order, 8);
    ASSERT_GT(s.spec->workBytes, 0) << order;
    const int N = 1 << order;
    const std::vector<float> x(size_t(N) + 2, 1.0f);
    std::vector<float> out(size_t(N) + 2, 5.0f);
    const AllocatorHooks saved = g_allocatorHooks;
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    for (const EntryF32 entry : kEntries[kLevel])
      EXPECT_EQ(entry(x.data(), out.data(), s.spec, nullptr), kStatusNoMemory) << order;
    g_allocatorHooks = saved;
    for (float v : out) ASSERT_EQ(v, 5.0f) << order;
    std::vector<uint8_t> work(size_t(s.spec->workBytes) + 64);
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    const int status = kEntries[kLevel][1](x.data(), out.data(), s.spec, work.data());
    g_allocatorHooks = saved;
    EXPECT_EQ(status, kStatusOk) << order;
  }
}

// The library starts at level 0 and selects no level itself: a dispatched create gives a level-0
// record. With the level selected through the internal hook, the dispatched create builds the
// level's record, the four dispatched transforms agree with FFTW on every route, free releases
// it, and a level-0 record is refused.
SMALL_TEST(RealFFTF32Level, ThroughTheDispatchers) {
  ASSERT_EQ(g_cpuLevel, 0);
  RealFFTSpecF32* zero = nullptr;
  ASSERT_EQ(DispatchRealFFTCreateF32(&zero, 12, 8, 0), kStatusOk);
  EXPECT_EQ(RecordLayout(zero), 0);
  VEXA_REQUIRE_LEVEL(kLevel);
  {
    ScopedCpuLevel selected(kLevel);
    float a[4096], b[4096];
    std::fill(a, a + 4096, 1.0f);
    if (kLevel != 0) {
      EXPECT_EQ(DispatchRealFFTForwardToPackF32(a, b, zero, nullptr), kStatusBadSpec);
    }
    for (int order : {3, 6, 7, 12, 16, 17, 18, 19, 20}) {
      RealFFTSpecF32* spec = nullptr;
      ASSERT_EQ(DispatchRealFFTCreateF32(&spec, order, 1, 0), kStatusOk) << order;
      EXPECT_EQ(RecordLayout(spec), RealFFTLayoutOfLevel(kLevel));
      const int N = 1 << order;
      const std::vector<double> v = fftest::RandomSignal<double>(size_t(N), 60 + uint64_t(order));
      const std::vector<float> x(v.begin(), v.end());
      const std::vector<long double> xl(x.begin(), x.end());
      auto X = fftest::ForwardOracle(xl, false);
      for (auto& c : X) c *= (long double)spec->scale;
      std::vector<float> pack(static_cast<size_t>(N)), ccs(static_cast<size_t>(N) + 2),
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
      const auto y = fftest::InverseOracle(H, N, false);
      const long double hNorm = fftest::SpectrumNorm2(H, N);
      ASSERT_EQ(kDispatched[2](pack.data(), back.data(), spec, nullptr), kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      ASSERT_EQ(kDispatched[3](ccs.data(), back.data(), spec, nullptr), kStatusOk);
      EXPECT_TRUE(fftest::WithinTolerance(back.data(), y, order, hNorm)) << order;
      EXPECT_EQ(DispatchRealFFTFreeF32(spec), kStatusOk);
    }
  }
  EXPECT_EQ(g_cpuLevel, 0);
  EXPECT_EQ(DispatchRealFFTFreeF32(zero), kStatusOk);
}

#else
// Orders 23 to 29 with lean buffers: the forward transform against FFTW (double precision,
// compared on the fly) and the round trip back to N x in both formats, unscaled and with the
// inverse scaled by 1/N.
void CheckLargeOrder(int level, int order) {
  const size_t N = size_t(1) << order;
  std::vector<float> x(N);
  {
    const std::vector<double> v = fftest::RandomSignal<double>(N, 3000 + uint64_t(order));
    for (size_t i = 0; i < N; ++i) x[i] = float(v[i]);
  }
  std::vector<double> oracle(N + 2);
  for (size_t i = 0; i < N; ++i) oracle[i] = x[i];
  long double xNorm2 = 0;
  for (float v : x) xNorm2 += (long double)v * v;
  {
    fftw_plan p = fftw_plan_dft_r2c_1d(
        int(N), oracle.data(), reinterpret_cast<fftw_complex*>(oracle.data()), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
  }
  const long double u = fftest::kUnit<float>, L = order;
  for (int flag : {8, 2}) {
    Record s(level, order, flag);
    ASSERT_NE(s.spec, nullptr);
    std::vector<float> out(N + 2);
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
      EXPECT_LE(std::sqrt(err2 / ref2), 2 * u * L) << where;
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

// Level 0 ends at order 28, the other levels at 29.
std::vector<std::tuple<int, int>> LargeCases() {
  std::vector<std::tuple<int, int>> cases;
  for (int level = 0; level < 7; ++level)
    for (int order = 23; order <= (level == 0 ? 28 : 29); ++order) cases.emplace_back(level, order);
  return cases;
}
class RealFFTF32LevelLargeOrders : public ::testing::TestWithParam<std::tuple<int, int>> {};
TEST_P(RealFFTF32LevelLargeOrders, AgainstFFTWAndRoundTrip) {
  const int level = std::get<0>(GetParam());
  VEXA_REQUIRE_LEVEL(level);
  CheckLargeOrder(level, std::get<1>(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(Levels, RealFFTF32LevelLargeOrders, ::testing::ValuesIn(LargeCases()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return "L" + std::to_string(std::get<0>(i.param)) + "_order" +
                                  std::to_string(std::get<1>(i.param));
                         });
#endif

}  // namespace
}  // namespace vexaperf
