// The large-order complex transforms of levels 1 to 3 against FFTW's complex DFT (double
// precision as the oracle), through each level's own record of the order: forward in place and
// out of place, inverse in place, scaled and unscaled, destination 8 bytes off a 16-byte
// boundary. Orders up to 22 by default; 23 to 29 with VEXA_LARGE_TESTS, and there the level-2
// zero fill of more than 2^29 floats.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FFTHarness.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using Create = int (*)(RealFFTSpecF32**, int, int, int);
using Free = int (*)(RealFFTSpecF32*);
using Large = void (*)(const RealFFTSpecF32*, const float*, float*, int, float*);

struct Level {
  int level, firstOrder;
  Create create;
  Free release;
  Large forward, inverse;  // no inverse at level 3 yet
};
const Level kLevels[3] = {
    {1, 18, RealFFTCreateF32_L1, RealFFTFreeF32_L1, ComplexFFTLargeF32_L1,
     ComplexFFTLargeInverseF32_L1},
    {2, 19, RealFFTCreateF32_L2, RealFFTFreeF32_L2, ComplexFFTLargeF32_L2,
     ComplexFFTLargeInverseF32_L2},
    {3, 17, RealFFTCreateF32_L3, RealFFTFreeF32_L3, ComplexFFTLargeF32_L3, nullptr}};

#ifdef VEXA_LARGE_TESTS
constexpr int kFirstRun = 23, kLastRun = 29;
#else
constexpr int kFirstRun = 0, kLastRun = 22;
#endif

// The DFT of n complex floats in double precision, interleaved.
std::vector<double> Oracle(const std::vector<float>& x, int sign) {
  std::vector<double> io(x.begin(), x.end());
  const int n = int(x.size() / 2);
  fftw_plan p = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(io.data()),
                                 reinterpret_cast<fftw_complex*>(io.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return io;
}

// Relative L2 error within 2 u log2 n, every value within 8 u log2 n ||x|| (times the scale).
::testing::AssertionResult Close(const float* got, const std::vector<double>& X, int bits,
                                 double norm, double scale) {
  const long double u = 0x1p-24L;
  long double err2 = 0, ref2 = 0, worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < X.size(); ++i) {
    const long double want = (long double)X[i] * scale;
    const long double e = std::fabs((long double)got[i] - want);
    if (!(e <= worst)) worst = std::isnan(double(e)) ? INFINITY : e, at = i;
    err2 += e * e;
    ref2 += want * want;
  }
  const long double rel = std::sqrt(err2 / ref2), limit = 8 * u * bits * norm * scale;
  if (rel <= 2 * u * bits && worst <= limit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "relative L2 error " << double(rel) << " (limit " << double(2 * u * bits) << "), value "
         << at << " off by " << double(worst) << " (limit " << double(limit) << ")";
}

size_t Hash(const float* p, size_t n) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(p), n * sizeof(float)));
}

struct Record {
  Record(const Level& L, int order, int flag) : release(L.release) {
    status = L.create(&spec, order, flag, 0);
    if (status == 0) work.emplace(size_t(spec->workBytes) / 4 + 16, 0);
  }
  ~Record() {
    if (spec) release(spec);
  }
  RealFFTSpecF32* spec = nullptr;
  int status = -1;
  Free release;
  std::optional<OffsetBuffer<float>> work;
};

TEST(LargeOrdersF32Levels, AgainstFftw) {
  for (const Level& L : kLevels) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int order = std::max(L.firstOrder, kFirstRun); order <= kLastRun; ++order) {
      const int index = order - 1;
      const size_t n = size_t(1) << index, f = 2 * n;
      const std::string where =
          "level " + std::to_string(L.level) + ", order " + std::to_string(order);
      std::vector<float> x(f);
      {
        const std::vector<double> v = fftest::RandomSignal<double>(f, 900 + uint64_t(order));
        for (size_t i = 0; i < f; ++i) x[i] = float(v[i]);
      }
      double norm2 = 0;
      for (float v : x) norm2 += double(v) * v;
      const double norm = std::sqrt(norm2);
      const size_t before = Hash(x.data(), f);

      std::vector<double> X = Oracle(x, FFTW_FORWARD);
      OffsetBuffer<float> dst(f, 8), same(f, 8);
      {
        Record r(L, order, kScaleNone);
        ASSERT_EQ(r.status, 0) << where;
        L.forward(r.spec, x.data(), dst.data(), index, r.work->data());
        ASSERT_EQ(Hash(x.data(), f), before) << "source changed, " << where;
        ASSERT_TRUE(Close(dst.data(), X, index, norm, 1.0)) << "out of place, " << where;
        ASSERT_TRUE(dst.GuardsIntact() && r.work->GuardsIntact()) << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.forward(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(fftest::BitwiseEqual(dst.data(), same.data(), f)) << "in place, " << where;
      }
      {
        Record r(L, order, kScaleForwardByN);
        ASSERT_EQ(r.status, 0) << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.forward(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(Close(same.data(), X, index, norm, r.spec->scale)) << "scaled, " << where;
      }
      if (!L.inverse) continue;
      X = Oracle(x, FFTW_BACKWARD);
      for (int flag : {kScaleNone, kScaleInverseByN}) {
        Record r(L, order, flag);
        ASSERT_EQ(r.status, 0) << where;
        std::memcpy(same.data(), x.data(), f * 4);
        L.inverse(r.spec, same.data(), same.data(), index, r.work->data());
        ASSERT_TRUE(Close(same.data(), X, index, norm, flag == kScaleNone ? 1.0 : r.spec->scale))
            << "inverse, flag " << flag << ", " << where;
        ASSERT_TRUE(same.GuardsIntact()) << where;
      }
    }
  }
}

#ifdef VEXA_LARGE_TESTS
// From 2^29 floats on the byte count no longer fits 32 bits: every float is still cleared.
TEST(LargeOrdersF32Levels, LevelTwoZeroFillPastTwoGigabytes) {
  const int count = (1 << 29) + 24;
  OffsetBuffer<float> b(size_t(count), 4);
  std::fill(b.data(), b.data() + count, 1.5f);
  ASSERT_EQ(ZeroF32_L2(b.data(), count), 0);
  const float* p = std::find_if(b.data(), b.data() + count, [](float v) { return v != 0.0f; });
  ASSERT_EQ(p - b.data(), count);
  ASSERT_TRUE(b.GuardsIntact());
}
#endif

}  // namespace
}  // namespace vexaperf
