// FFTComputer against FFTW in long double: windows, windowed forward transforms to half spectra
// and magnitudes, the scaled inverse, the split-form transforms both ways; one point; sizes and
// window types it refuses, and set-up failures that leave nothing behind.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include "Signals.h"
#include "VexaPerformance/FFTComputer.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"
#include "util/AlignedAlloc.h"

namespace {

// VEXA_FFTCOMPUTER_LEVEL=k runs the suite at processor level k, selected through the internal
// hook (ctest runs the single-precision cases once a level); without it the process stays at
// level 0, where the library starts.
class LevelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* level = std::getenv("VEXA_FFTCOMPUTER_LEVEL");
    if (!level) {
      ASSERT_EQ(vexaperf::g_cpuLevel, 0);
      return;
    }
    const int k = std::atoi(level);
    if (!vexaperf::ProcessorSupportsLevel(k)) GTEST_SKIP() << "processor lacks level " << k;
    vexaperf::SetCpuLevelForTesting(k);
  }
  void TearDown() override { vexaperf::SetCpuLevelForTesting(0); }
};
[[maybe_unused]] const auto* const kLevelEnvironment =
    ::testing::AddGlobalTestEnvironment(new LevelEnvironment);

using LComplex = std::complex<long double>;

// X[k], k = 0 .. N/2, of a real signal.
std::vector<LComplex> OracleForward(const std::vector<long double>& x) {
  const int n = int(x.size());
  std::vector<long double> in(x);
  std::vector<fftwl_complex> out(n / 2 + 1);
  fftwl_plan p = fftwl_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
  fftwl_execute(p);
  fftwl_destroy_plan(p);
  std::vector<LComplex> X(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) X[k] = {out[k][0], out[k][1]};
  return X;
}

// Unscaled real inverse of X[k], k = 0 .. N/2 (imaginary parts of X[0] and X[N/2] ignored).
std::vector<long double> OracleInverse(std::vector<LComplex> X, int n) {
  X[0] = X[0].real();
  X[n / 2] = X[n / 2].real();
  std::vector<fftwl_complex> in(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) {
    in[k][0] = X[k].real();
    in[k][1] = X[k].imag();
  }
  std::vector<long double> out(n);
  fftwl_plan p = fftwl_plan_dft_c2r_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
  fftwl_execute(p);
  fftwl_destroy_plan(p);
  return out;
}

template <typename T>
std::vector<T> Random(int n, uint32_t seed) {
  return vexatest::RandomSignal<T>(size_t(n), seed);
}
using vexatest::Norm2;

// Error allowed on every value of a transform of N points of a signal of norm `norm`.
template <typename T>
long double Bound(int n, long double norm) {
  return 8 * (std::numeric_limits<T>::epsilon() / 2) * std::max(1.0, std::log2(double(n))) *
         std::max(norm, 1.0L);
}

template <typename T>
class FFTComputerTest : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FFTComputerTest, Elements);

TYPED_TEST(FFTComputerTest, RefusesSizesAndWindowsItCannotServe) {
  using T = TypeParam;
  for (size_t n : {size_t(0), size_t(3), size_t(6), size_t(12), size_t(1000), (size_t(1) << 32) + 4,
                   size_t(1) << 29, size_t(1) << 32, size_t(1) << 40})
    EXPECT_THROW(FFTComputer<T>(n, kRectangularWindow), std::invalid_argument) << n;
  for (int type : {1, 3, -1, 255})
    EXPECT_THROW(FFTComputer<T>(8, WindowType(type)), std::invalid_argument) << type;
}

// Every allocation of the transform set-up failing in turn: the standard allocation exception
// and nothing left allocated, or a working object.
TYPED_TEST(FFTComputerTest, SetUpFailuresLeaveNothingBehind) {
  using T = TypeParam;
  static int live, calls, failAt;
  struct Hooks {
    static void* Allocate(size_t n) {
      if (++calls == failAt) return nullptr;
      ++live;
      return std::malloc(n);
    }
    static void Free(void* p) {
      if (p) --live;
      std::free(p);
    }
  };
  const vexaperf::AllocatorHooks saved = vexaperf::g_allocatorHooks;
  vexaperf::g_allocatorHooks.allocate = Hooks::Allocate;
  vexaperf::g_allocatorHooks.free = Hooks::Free;
  int failures = 0;
  for (failAt = 1; failAt <= 4; ++failAt) {
    live = calls = 0;
    try {
      FFTComputer<T> f(1 << 12, kRaisedCosineWindow);
      EXPECT_EQ(f.GetFFTSize(), 1 << 12);
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    EXPECT_EQ(live, 0) << failAt;
  }
  vexaperf::g_allocatorHooks = saved;
  EXPECT_GE(failures, 1);
}

TYPED_TEST(FFTComputerTest, Windows) {
  using T = TypeParam;
  FFTComputer<T> rect(16, kRectangularWindow);
  EXPECT_EQ(rect.GetFFTSize(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rect.GetWindow()[i], T(1));
  for (int n : {2, 8, 1024}) {
    FFTComputer<T> hann(n, kRaisedCosineWindow);
    const T* w = hann.GetWindow();
    for (int i = 0; i < n; ++i) {
      const long double want =
          0.5L * (1 - std::cos(2 * 3.14159265358979323846264338327950288L * (i + 1) / (n + 1)));
      EXPECT_NEAR((long double)w[i], want, 4 * std::numeric_limits<T>::epsilon()) << n << " " << i;
      EXPECT_GT(w[i], T(0));
    }
  }
}

TYPED_TEST(FFTComputerTest, ForwardTransformsAgainstFFTW) {
  using T = TypeParam;
  for (int order = 1; order <= 13; ++order) {
    const int n = 1 << order;
    for (WindowType type : {kRectangularWindow, kRaisedCosineWindow}) {
      FFTComputer<T> f(n, type);
      const auto x = Random<T>(n, uint32_t(order * 7 + type));
      std::vector<long double> xw(n);
      std::vector<T> xwT(n);
      for (int i = 0; i < n; ++i) xwT[i] = T(f.GetWindow()[i] * x[i]);
      for (int i = 0; i < n; ++i) xw[i] = xwT[i];
      const auto X = OracleForward(xw);
      const long double bound = Bound<T>(n, Norm2(xwT) * std::sqrt((long double)n));
      std::vector<T> re(n / 2 + 1), im(n / 2 + 1), mag(n / 2 + 1);
      f.Transform(x.data(), re.data(), im.data());
      f.TransformMag(x.data(), mag.data());
      for (int k = 0; k <= n / 2; ++k) {
        ASSERT_NEAR((long double)re[k], X[k].real(), bound) << n << " k " << k;
        ASSERT_NEAR((long double)im[k], X[k].imag(), bound) << n << " k " << k;
        ASSERT_NEAR((long double)mag[k], std::abs(X[k]), bound) << n << " k " << k;
      }
      EXPECT_EQ(im[0], T(0));
      EXPECT_EQ(im[n / 2], T(0));
    }
  }
}

// The inverse of a half spectrum, scaled by 1/N; the imaginary parts of the DC and Nyquist bins
// are not read. Back to back with Transform, the windowed input returns.
TYPED_TEST(FFTComputerTest, InverseTransformAgainstFFTW) {
  using T = TypeParam;
  for (int order = 1; order <= 13; ++order) {
    const int n = 1 << order;
    FFTComputer<T> f(n, kRaisedCosineWindow);
    auto re = Random<T>(n / 2 + 1, uint32_t(order));
    auto im = Random<T>(n / 2 + 1, uint32_t(order + 100));
    std::vector<LComplex> X(n / 2 + 1);
    for (int k = 0; k <= n / 2; ++k) X[k] = {(long double)re[k], (long double)im[k]};
    const auto y = OracleInverse(X, n);
    std::vector<T> out(n);
    f.InverseTransform(re.data(), im.data(), out.data());
    const long double bound =
        Bound<T>(n, Norm2(re) + Norm2(im)) * 2 / n + std::numeric_limits<T>::epsilon();
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR((long double)out[i], y[i] / n, bound) << n << " i " << i;

    const auto x = Random<T>(n, uint32_t(order + 200));
    std::vector<T> r(n / 2 + 1), m(n / 2 + 1), back(n);
    f.Transform(x.data(), r.data(), m.data());
    f.InverseTransform(r.data(), m.data(), back.data());
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR(back[i], f.GetWindow()[i] * x[i], 16 * order * std::numeric_limits<T>::epsilon())
          << i;
  }
}

// Split form: the signal x[2j] = re[j], x[2j + 1] = im[j] becomes re[0] = X[0], im[0] = X[N/2],
// re[k] + i im[k] = X[k]; mode 1 scales by 1/N; backwards is the unscaled inverse.
TYPED_TEST(FFTComputerTest, SplitFormAgainstFFTW) {
  using T = TypeParam;
  for (int order = 1; order <= 13; ++order) {
    const int n = 1 << order, h = n / 2;
    FFTComputer<T> f(n, kRaisedCosineWindow);  // the split form applies no window
    const auto re0 = Random<T>(h, uint32_t(order + 300));
    const auto im0 = Random<T>(h, uint32_t(order + 400));
    std::vector<long double> x(n);
    for (int j = 0; j < h; ++j) {
      x[2 * j] = re0[j];
      x[2 * j + 1] = im0[j];
    }
    const auto X = OracleForward(x);
    const long double norm = Norm2(re0) + Norm2(im0);
    for (ScaleMode mode : {kUnscaled, kScaleByInverseSize, ScaleMode(7)}) {
      const long double s = mode == kScaleByInverseSize ? 1.0L / n : 1.0L;
      auto re = re0, im = im0;
      f.VDSPTransformInPlace(re.data(), im.data(), mode);
      const long double bound = Bound<T>(n, norm * std::sqrt((long double)n)) * s;
      ASSERT_NEAR((long double)re[0], X[0].real() * s, bound);
      ASSERT_NEAR((long double)im[0], X[h].real() * s, bound);
      for (int k = 1; k < h; ++k) {
        ASSERT_NEAR((long double)re[k], X[k].real() * s, bound) << n << " k " << k;
        ASSERT_NEAR((long double)im[k], X[k].imag() * s, bound) << n << " k " << k;
      }
      f.VDSPTransformInPlaceBackwards(re.data(), im.data());
      const long double back = mode == kScaleByInverseSize ? 1.0L : n;
      for (int j = 0; j < h; ++j) {
        ASSERT_NEAR((long double)re[j], re0[j] * back,
                    16 * order * back * std::numeric_limits<T>::epsilon())
            << j;
        ASSERT_NEAR((long double)im[j], im0[j] * back,
                    16 * order * back * std::numeric_limits<T>::epsilon())
            << j;
      }
    }
    // Backwards on its own against the unscaled inverse of the split spectrum.
    std::vector<LComplex> S(h + 1);
    S[0] = re0[0];
    S[h] = im0[0];
    for (int k = 1; k < h; ++k) S[k] = {(long double)re0[k], (long double)im0[k]};
    const auto y = OracleInverse(S, n);
    auto re = re0, im = im0;
    f.VDSPTransformInPlaceBackwards(re.data(), im.data());
    const long double bound = Bound<T>(n, 2 * norm * std::sqrt((long double)n));
    for (int j = 0; j < h; ++j) {
      ASSERT_NEAR((long double)re[j], y[2 * j], bound) << n << " j " << j;
      ASSERT_NEAR((long double)im[j], y[2 * j + 1], bound) << n << " j " << j;
    }
  }
}

TYPED_TEST(FFTComputerTest, SmallCases) {
  using T = TypeParam;
  FFTComputer<T> f(8, kRectangularWindow);
  const std::vector<T> ones(8, T(1));
  std::vector<T> re(5), im(5), mag(5);
  f.Transform(ones.data(), re.data(), im.data());
  f.TransformMag(ones.data(), mag.data());
  EXPECT_EQ(re[0], T(8));
  EXPECT_EQ(mag[0], T(8));
  for (int k = 1; k < 5; ++k) {
    EXPECT_NEAR(re[k], 0, 1e-6);
    EXPECT_NEAR(mag[k], 0, 1e-6);
  }
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(im[k], 0, 1e-6);

  FFTComputer<T> two(2, kRectangularWindow);
  T a = T(3.5), b = T(-1.25);
  two.VDSPTransformInPlace(&a, &b, kUnscaled);
  EXPECT_EQ(a, T(2.25));
  EXPECT_EQ(b, T(4.75));
}

// One point is a transform of its own: the spectrum is the windowed sample (both windows are 1
// there), the inverse returns the DC value; the split form holds no values and is left alone.
TYPED_TEST(FFTComputerTest, OnePoint) {
  using T = TypeParam;
  for (WindowType type : {kRectangularWindow, kRaisedCosineWindow}) {
    FFTComputer<T> f(1, type);
    EXPECT_EQ(f.GetFFTSize(), 1);
    EXPECT_EQ(f.GetWindow()[0], T(1)) << type;
    const T x = T(-2.75);
    T re = T(9), im = T(9), mag = T(9), out = T(9);
    f.Transform(&x, &re, &im);
    EXPECT_EQ(re, x);
    EXPECT_EQ(im, T(0));
    f.TransformMag(&x, &mag);
    EXPECT_EQ(mag, T(2.75));
    const T dc = T(1.5), unread = T(1e30);
    f.InverseTransform(&dc, &unread, &out);
    EXPECT_EQ(out, dc);
    T canary[2] = {T(4), T(5)};
    f.VDSPTransformInPlace(&canary[0], &canary[1], kScaleByInverseSize);
    f.VDSPTransformInPlaceBackwards(&canary[0], &canary[1]);
    EXPECT_EQ(canary[0], T(4));
    EXPECT_EQ(canary[1], T(5));
  }
}

// Results depend on the arguments only, not on what earlier calls left in the scratch arrays.
TYPED_TEST(FFTComputerTest, NoStateCarriesBetweenCalls) {
  using T = TypeParam;
  const int n = 256;
  const auto x1 = Random<T>(n, 1), x2 = Random<T>(n, 2);
  FFTComputer<T> used(n, kRaisedCosineWindow), fresh(n, kRaisedCosineWindow);
  std::vector<T> re(n / 2 + 1), im(n / 2 + 1), out(n), r2(n / 2 + 1), i2(n / 2 + 1);
  used.Transform(x1.data(), re.data(), im.data());
  auto sr = Random<T>(n / 2, 3), si = Random<T>(n / 2, 4);
  used.VDSPTransformInPlace(sr.data(), si.data(), kUnscaled);
  used.InverseTransform(re.data(), im.data(), out.data());
  used.Transform(x2.data(), re.data(), im.data());
  fresh.Transform(x2.data(), r2.data(), i2.data());
  EXPECT_EQ(re, r2);
  EXPECT_EQ(im, i2);
}

}  // namespace
