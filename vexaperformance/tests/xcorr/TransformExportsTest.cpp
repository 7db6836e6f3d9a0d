// An outside consumer of libVexaPerformance.so that sees only the public headers and calls every
// export; numpy is the oracle for the cross-correlation and the FFT computer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Numpy.h"
#include "Signals.h"
#include "VexaPerformance/FFTComputer.h"
#include "VexaPerformance/VexaPerformance.h"

namespace {

using vexatest::Numpy;

template <typename T>
std::vector<T> Random(size_t n, uint32_t seed) {
  return vexatest::RandomSignal<T>(n, seed);
}

template <typename T>
const char* Dtype() {
  return sizeof(T) == 4 ? "np.float32" : "np.float64";
}

template <typename T>
class Consumer : public ::testing::Test {};
using Elements = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Consumer, Elements);

// Windows short enough for the direct sums and long enough for the transform road, with the
// lags past the second input zero.
TYPED_TEST(Consumer, CrossCorrelationMatchesNumpy) {
  using T = TypeParam;
  const std::vector<std::array<size_t, 3>> shapes = {
      {5, 9, 12}, {300, 40, 50}, {2000, 2000, 2100}, {500, 20000, 20000}, {9000, 2500, 2500}};
  Numpy np;
  uint32_t seed = 1;
  for (const auto& s : shapes) {
    const auto a = Random<T>(s[0], seed++), b = Random<T>(s[1], seed++);
    std::vector<T> dst(s[2], T(9));
    VexaPerformance::CrossCorrelation(a.data(), a.size(), b.data(), b.size(), dst.data(),
                                      dst.size());
    np.Write("a", a);
    np.Write("b", b);
    ASSERT_EQ(np.Run(std::string("a=np.fromfile(d+'a',") + Dtype<T>() +
                     ").astype(np.longdouble)\n" + "b=np.fromfile(d+'b'," + Dtype<T>() +
                     ").astype(np.longdouble)\n" + "full=np.convolve(b,a[::-1])\n" + "r=np.zeros(" +
                     std::to_string(s[2]) + ")\n" + "m=min(len(b)," + std::to_string(s[2]) + ")\n" +
                     "r[:m]=full[len(a)-1:len(a)-1+m]\n" + "r.astype(np.float64).tofile(d+'r')\n"),
              0);
    const auto r = np.Read<double>("r");
    ASSERT_EQ(r.size(), dst.size());
    long double na = 0, nb = 0;
    for (T v : a) na += (long double)v * v;
    for (T v : b) nb += (long double)v * v;
    const double bound =
        8 * std::numeric_limits<T>::epsilon() / 2 * 20 * double(std::sqrt(na * nb));
    for (size_t k = 0; k < dst.size(); ++k)
      ASSERT_NEAR(double(dst[k]), r[k], bound) << s[0] << "x" << s[1] << " k " << k;
    for (size_t k = b.size(); k < dst.size(); ++k) ASSERT_EQ(dst[k], T(0));
  }
  // Rejected calls leave dst alone.
  T one = 1, dst = 5;
  VexaPerformance::CrossCorrelation<T>(nullptr, 1, &one, 1, &dst, 1);
  VexaPerformance::CrossCorrelation<T>(&one, 0, &one, 1, &dst, 1);
  EXPECT_EQ(dst, T(5));
}

TYPED_TEST(Consumer, FFTComputerMatchesNumpy) {
  using T = TypeParam;
  const size_t n = 1024;
  FFTComputer<T> fft(n, kRaisedCosineWindow);
  ASSERT_EQ(fft.GetFFTSize(), int32_t(n));
  const auto x = Random<T>(n, 77);
  std::vector<T> re(n / 2 + 1), im(n / 2 + 1), mag(n / 2 + 1), back(n);
  fft.Transform(x.data(), re.data(), im.data());
  fft.TransformMag(x.data(), mag.data());
  fft.InverseTransform(re.data(), im.data(), back.data());
  std::vector<T> sre(x.begin(), x.begin() + n / 2), sim(x.begin() + n / 2, x.end());
  fft.VDSPTransformInPlace(sre.data(), sim.data(), kScaleByInverseSize);
  std::vector<T> window(fft.GetWindow(), fft.GetWindow() + n);

  Numpy np;
  np.Write("x", x);
  np.Write("w", window);
  ASSERT_EQ(
      np.Run(std::string("x=np.fromfile(d+'x',") + Dtype<T>() + ").astype(np.float64)\n" +
             "w=np.fromfile(d+'w'," + Dtype<T>() + ").astype(np.float64)\n" +
             "n=len(x)\nX=np.fft.rfft((w*x)." + "astype(" + Dtype<T>() + ").astype(np.float64))\n" +
             "X.real.tofile(d+'re')\nX.imag.tofile(d+'im')\nnp.abs(X).tofile(d+'mag')\n" +
             "np.hanning(n+2)[1:-1].tofile(d+'hann')\n" +
             "s=np.empty(n)\ns[0::2]=x[:n//2]\ns[1::2]=x[n//2:]\nS=np.fft.rfft(s)/n\n" +
             "np.concatenate(([S[0].real],S[1:n//2].real)).tofile(d+'sre')\n" +
             "np.concatenate(([S[n//2].real],S[1:n//2].imag)).tofile(d+'sim')\n"),
      0);
  const double tol = sizeof(T) == 4 ? 2e-4 : 1e-11;
  const auto nre = np.Read<double>("re"), nim = np.Read<double>("im"),
             nmag = np.Read<double>("mag"), hann = np.Read<double>("hann");
  const auto nsre = np.Read<double>("sre"), nsim = np.Read<double>("sim");
  for (size_t k = 0; k <= n / 2; ++k) {
    ASSERT_NEAR(double(re[k]), nre[k], tol) << k;
    ASSERT_NEAR(double(im[k]), nim[k], tol) << k;
    ASSERT_NEAR(double(mag[k]), nmag[k], tol) << k;
  }
  for (size_t i = 0; i < n; ++i) {
    ASSERT_NEAR(double(window[i]), hann[i], 4 * std::numeric_limits<T>::epsilon()) << i;
    ASSERT_NEAR(double(back[i]), double(window[i] * x[i]), tol) << i;
  }
  for (size_t k = 0; k < n / 2; ++k) {
    ASSERT_NEAR(double(sre[k]), nsre[k], tol / 100) << k;
    ASSERT_NEAR(double(sim[k]), nsim[k], tol / 100) << k;
  }
  fft.VDSPTransformInPlaceBackwards(sre.data(), sim.data());
  for (size_t k = 0; k < n / 2; ++k) ASSERT_NEAR(double(sre[k]), double(x[k]), tol) << k;
  EXPECT_THROW(FFTComputer<T>(1000, kRectangularWindow), std::invalid_argument);
}

// Every other export, once each, through the shared library.
TEST(Consumer, EveryOtherExportAnswers) {
  const unsigned char u8[] = {3, 255, 7};
  const short s16[] = {-4, 9, 2};
  const unsigned short u16[] = {1, 60000, 5};
  const float f32[] = {1.5f, -2.0f, 4.25f};
  const double f64[] = {1.0, 2.0, 3.0};
  EXPECT_EQ(VexaPerformance::Max(u8, 3), 255);
  EXPECT_EQ(VexaPerformance::Max(s16, 3), 9);
  EXPECT_EQ(VexaPerformance::Max(u16, 3), 60000);
  EXPECT_EQ(VexaPerformance::Max(f32, 3), 4.25f);
  unsigned char pu8[3];
  unsigned short pu16[3];
  float pf[3];
  double pd[3];
  const unsigned char u8b[] = {4, 0, 7};
  const unsigned short u16b[] = {2, 1, 6};
  const float f32b[] = {0.5f, -1.0f, 5.0f};
  const double f64b[] = {3.0, 1.0, 3.0};
  VexaPerformance::PointwiseMax(u8, u8b, pu8, 3);
  VexaPerformance::PointwiseMax(u16, u16b, pu16, 3);
  VexaPerformance::PointwiseMax(f32, f32b, pf, 3);
  VexaPerformance::PointwiseMax(f64, f64b, pd, 3);
  EXPECT_EQ(pu8[0], 4);
  EXPECT_EQ(pu16[1], 60000);
  EXPECT_EQ(pf[1], -1.0f);
  EXPECT_EQ(pd[0], 3.0);
  EXPECT_EQ(VexaPerformance::DotProduct(f32, f32b, 3), 1.5f * 0.5f + 2.0f + 4.25f * 5.0f);
  EXPECT_EQ(VexaPerformance::DotProduct(f64, f64b, 3), 3.0 + 2.0 + 9.0);
  unsigned short interp[3];
  VexaPerformance::PointwiseInterpolate(u16, u16b, interp, 0.0, 3);
  EXPECT_EQ(interp[1], 60000);
  EXPECT_TRUE(FloatUtils::AlmostEqualRelative(1.0, 1.05, 0.05));
  FloatUtils::ClearSignalingNAN();
}

}  // namespace
