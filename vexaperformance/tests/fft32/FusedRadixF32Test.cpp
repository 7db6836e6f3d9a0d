// The level-1 complex kernels against FFTW's complex DFT (double as the oracle, single precision
// run beside it under the same bound), and the bit-for-bit agreements between their paths.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FFTHarness.h"
#include "fft32/BitReverseF32.h"
#include "fft32/FusedRadixF32.h"
#include "fftrecord/LevelTablesF32.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

struct Tables {
  explicit Tables(int m)
      : sine(size_t(1) << m),
        twiddles(2 * (size_t(1) << m) + 64),
        index((size_t(1) << m) / 4 + 64) {
    BuildSineTableF32_L1(m + 1, sine.data());
    float* tw = Align(twiddles.data());
    BuildMixedRadixTwiddlesF32_L1(m, sine.data(), m + 1, tw);
    tw_ = tw;
    BuildBitReversalIndexTable_L1(m, index.data());
  }
  static float* Align(float* p) {
    return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t(63));
  }
  std::vector<float> sine, twiddles;
  std::vector<int32_t> index;
  const float* tw_;
};

std::vector<long double> FftwDft(const std::vector<float>& z, int sign) {
  const int n = int(z.size() / 2);
  std::vector<double> io(z.begin(), z.end());
  fftw_plan p = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(io.data()),
                                 reinterpret_cast<fftw_complex*>(io.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return std::vector<long double>(io.begin(), io.end());
}
std::vector<float> FftwfDft(std::vector<float> z, int sign) {
  const int n = int(z.size() / 2);
  fftwf_plan p = fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(z.data()),
                                   reinterpret_cast<fftwf_complex*>(z.data()), sign, FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  return z;
}

std::vector<float> Signal(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(n, seed);
  return std::vector<float>(v.begin(), v.end());
}

long double Norm(const std::vector<float>& z) {
  long double s = 0;
  for (float v : z) s += (long double)v * v;
  return std::sqrt(s);
}

// Blocked split (four real parts, four imaginary parts per block) to interleaved.
std::vector<float> FromBlocked(const float* b, int64_t n) {
  std::vector<float> x(size_t(2 * n));
  for (int64_t p = 0; p < n; ++p) {
    x[size_t(2 * p)] = b[8 * (p / 4) + p % 4];
    x[size_t(2 * p + 1)] = b[8 * (p / 4) + 4 + p % 4];
  }
  return x;
}

using Fused = void (*)(const float*, float*, int, const float*, const int32_t*, float*);
using Butterflies = void (*)(float*, int, const float*, float*, int);
struct Direction {
  const char* name;
  int sign;
  Fused fused;
  Butterflies butterflies;
};
const Direction kDirections[2] = {
    {"forward", FFTW_FORWARD, ComplexFFTFusedF32_L1, ComplexFFTButterfliesF32_L1},
    {"inverse", FFTW_BACKWARD, ComplexFFTInvFusedF32_L1, ComplexFFTInvButterfliesF32_L1}};

constexpr float kUntouched = 12345.0f;

TEST(FusedRadixF32L1, AgainstFftwAndBitForBitAcrossPaths) {
  if (!fftest::LevelAvailable(1)) {
    std::printf("skipping level 1: processor lacks it\n");
    return;
  }
  for (int m = 6; m <= 16; ++m) {
    const int n = 1 << m;
    const size_t f = size_t(2 * n);
    const Tables t(m);
    const std::vector<float> z = Signal(f, 4000 + uint64_t(m));
    const long double norm = Norm(z);
    for (const Direction& d : kDirections) {
      const std::vector<long double> Z = FftwDft(z, d.sign);
      const std::vector<float> single = FftwfDft(z, d.sign);
      ASSERT_TRUE(fftest::WithinTolerance(single.data(), Z, m, norm)) << "FFTW single, n " << n;

      // Butterflies on bit-reversed data, interleaved output.
      OffsetBuffer<float> rev(f, 0), work(f, 0);
      BitReverseCopyF32_L1(z.data(), rev.data(), n, t.index.data());
      std::vector<float> permuted(rev.data(), rev.data() + f);
      d.butterflies(rev.data(), n, t.tw_, work.data(), 1);
      ASSERT_TRUE(fftest::WithinTolerance(rev.data(), Z, m, norm)) << d.name << " n " << n;
      const std::vector<float> ref(rev.data(), rev.data() + f);
      for (int format : {0, 2}) {  // blocked split, same values
        std::memcpy(rev.data(), permuted.data(), f * 4);
        d.butterflies(rev.data(), n, t.tw_, work.data(), format);
        const std::vector<float> x = FromBlocked(rev.data(), n);
        ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), x.data(), f)) << "format " << format;
      }
      for (size_t off : {4, 8}) {  // data off 16-byte alignment: through the work buffer
        OffsetBuffer<float> u(f, off);
        std::memcpy(u.data(), permuted.data(), f * 4);
        d.butterflies(u.data(), n, t.tw_, work.data(), 1);
        ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), u.data(), f)) << "offset " << off;
        ASSERT_TRUE(u.GuardsIntact());
      }
      if (m > 15) continue;

      // Fused: out of place (work untouched), in place, destination or source 8 bytes off.
      OffsetBuffer<float> src(f, 0), dst(f, 0), w(f, 0);
      std::memcpy(src.data(), z.data(), f * 4);
      std::fill(w.data(), w.data() + f, kUntouched);
      d.fused(src.data(), dst.data(), n, t.tw_, t.index.data(), w.data());
      ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), dst.data(), f)) << d.name << " fused n " << n;
      for (size_t i = 0; i < f; ++i) ASSERT_EQ(w.data()[i], kUntouched) << "work touched";
      ASSERT_TRUE(fftest::BitwiseEqual(z.data(), src.data(), f)) << "source changed";
      d.fused(src.data(), src.data(), n, t.tw_, t.index.data(), w.data());
      ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), src.data(), f)) << "in place";
      for (size_t sOff : {0, 8})
        for (size_t dOff : {0, 8}) {
          OffsetBuffer<float> s2(f, sOff), d2(f, dOff);
          std::memcpy(s2.data(), z.data(), f * 4);
          d.fused(s2.data(), d2.data(), n, t.tw_, t.index.data(), w.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d2.data(), f))
              << "offsets " << sOff << "/" << dOff;
          ASSERT_TRUE(d2.GuardsIntact());
        }
    }
  }
}

// An impulse gives exactly 1 + 0i everywhere, ones exactly n at bin 0 and 0 elsewhere.
TEST(FusedRadixF32L1, ExactResults) {
  if (!fftest::LevelAvailable(1)) {
    std::printf("skipping level 1: processor lacks it\n");
    return;
  }
  for (int m = 6; m <= 15; ++m) {
    const int n = 1 << m;
    const size_t f = size_t(2 * n);
    const Tables t(m);
    OffsetBuffer<float> x(f, 0), y(f, 0), w(f, 0);
    for (const Direction& d : kDirections) {
      std::fill(x.data(), x.data() + f, 0.0f);
      x[0] = 1.0f;
      d.fused(x.data(), y.data(), n, t.tw_, t.index.data(), w.data());
      for (int k = 0; k < n; ++k)
        ASSERT_TRUE(y[size_t(2 * k)] == 1.0f && y[size_t(2 * k + 1)] == 0.0f)
            << d.name << " impulse n " << n << " bin " << k;
      for (size_t i = 0; i < f; i += 2) x[i] = 1.0f;
      d.fused(x.data(), y.data(), n, t.tw_, t.index.data(), w.data());
      for (int k = 0; k < n; ++k)
        ASSERT_TRUE(y[size_t(2 * k)] == (k == 0 ? float(n) : 0.0f) && y[size_t(2 * k + 1)] == 0.0f)
            << d.name << " ones n " << n << " bin " << k;
    }
  }
}

}  // namespace
}  // namespace vexaperf
