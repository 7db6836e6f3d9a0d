// Exact results of the level-0 real FFT at its smallest orders, and the codelets of every level
// and their tables (the entries of every level against FFTW: RealFFTLevelsTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <fftw3.h>

#include <algorithm>

#include "FFTHarness.h"
#include "fft32/CodeletsF32.h"
#include "fft32/RealFFTEntriesF32.h"
#include "fftrecord/RealFFTRecord.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

struct Record {
  explicit Record(int order, int flag) {
    EXPECT_EQ(RealFFTCreateF32(&spec, order, flag, 0), kStatusOk);
  }
  ~Record() {
    if (spec) RealFFTFreeF32(spec);
  }
  RealFFTSpecF32* spec = nullptr;
};

TEST(RealFFTF32, SmallestOrders) {
  const float x[2] = {3.0f, 5.0f};
  float out[4];
  {
    Record s(0, 8);
    ASSERT_EQ(RealFFTForwardToPackF32(x, out, s.spec, nullptr), kStatusOk);
    EXPECT_EQ(out[0], 3.0f);
    out[1] = 9.0f;
    ASSERT_EQ(RealFFTForwardToCCSF32(x, out, s.spec, nullptr), kStatusOk);
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[1], 0.0f);
    ASSERT_EQ(RealFFTInverseFromCCSF32(x, out, s.spec, nullptr), kStatusOk);  // reads only src[0]
    EXPECT_EQ(out[0], 3.0f);
  }
  {
    Record s(1, 8);
    ASSERT_EQ(RealFFTForwardToPackF32(x, out, s.spec, nullptr), kStatusOk);
    EXPECT_EQ(out[0], 8.0f);
    EXPECT_EQ(out[1], -2.0f);
    ASSERT_EQ(RealFFTForwardToCCSF32(x, out, s.spec, nullptr), kStatusOk);
    EXPECT_EQ(out[0], 8.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], -2.0f);
    EXPECT_EQ(out[3], 0.0f);
    const float packed[2] = {8.0f, -2.0f};
    ASSERT_EQ(RealFFTInverseFromPackF32(packed, out, s.spec, nullptr), kStatusOk);
    EXPECT_EQ(out[0], 6.0f);
    EXPECT_EQ(out[1], 10.0f);
  }
  {
    Record s(0, 1);  // N = 1: scale 1
    EXPECT_EQ(s.spec->scale, 1.0f);
  }
}

// ---- Codelets -------------------------------------------------------------------------------

using Plain = void (*)(const float*, float*);
using Scaled = void (*)(const float*, float*, float);

struct RealCodeletRow {
  Plain plain[7][6];  // levels 0..6, orders 0..5
  Scaled scaled[7][6];
};
const RealCodeletRow kForwardReal = {
    {{RealFFT1F32, RealFFT2F32, RealFFT4F32, RealFFT8F32, RealFFT16F32, RealFFT32F32},
     {RealFFT1F32_L1, RealFFT2F32_L1, RealFFT4F32_L1, RealFFT8F32_L1, RealFFT16F32_L1,
      RealFFT32F32_L1},
     {RealFFT1F32_L2, RealFFT2F32_L2, RealFFT4F32_L2, RealFFT8F32_L2, RealFFT16F32_L2,
      RealFFT32F32_L2},
     {RealFFT1F32_L3, RealFFT2F32_L3, RealFFT4F32_L3, RealFFT8F32_L3, RealFFT16F32_L3,
      RealFFT32F32_L3},
     {RealFwdCodeletF32_1_L4, RealFwdCodeletF32_2_L4, RealFwdCodeletF32_4_L4,
      RealFwdCodeletF32_8_L4, RealFwdCodeletF32_16_L4, RealFwdCodeletF32_32_L4},
     {RealFwdCodeletF32_1_L5, RealFwdCodeletF32_2_L5, RealFwdCodeletF32_4_L5,
      RealFwdCodeletF32_8_L5, RealFwdCodeletF32_16_L5, RealFwdCodeletF32_32_L5},
     {RealFwdCodeletF32_1_L6, RealFwdCodeletF32_2_L6, RealFwdCodeletF32_4_L6,
      RealFwdCodeletF32_8_L6, RealFwdCodeletF32_16_L6, RealFwdCodeletF32_32_L6}},
    {{RealFFT1ScaledF32, RealFFT2ScaledF32, RealFFT4ScaledF32, RealFFT8ScaledF32,
      RealFFT16ScaledF32, RealFFT32ScaledF32},
     {RealFFT1ScaledF32_L1, RealFFT2ScaledF32_L1, RealFFT4ScaledF32_L1, RealFFT8ScaledF32_L1,
      RealFFT16ScaledF32_L1, RealFFT32ScaledF32_L1},
     {RealFFT1ScaledF32_L2, RealFFT2ScaledF32_L2, RealFFT4ScaledF32_L2, RealFFT8ScaledF32_L2,
      RealFFT16ScaledF32_L2, RealFFT32ScaledF32_L2},
     {RealFFT1ScaledF32_L3, RealFFT2ScaledF32_L3, RealFFT4ScaledF32_L3, RealFFT8ScaledF32_L3,
      RealFFT16ScaledF32_L3, RealFFT32ScaledF32_L3},
     {RealFwdCodeletScaledF32_1_L4, RealFwdCodeletScaledF32_2_L4, RealFwdCodeletScaledF32_4_L4,
      RealFwdCodeletScaledF32_8_L4, RealFwdCodeletScaledF32_16_L4, RealFwdCodeletScaledF32_32_L4},
     {RealFwdCodeletScaledF32_1_L5, RealFwdCodeletScaledF32_2_L5, RealFwdCodeletScaledF32_4_L5,
      RealFwdCodeletScaledF32_8_L5, RealFwdCodeletScaledF32_16_L5, RealFwdCodeletScaledF32_32_L5},
     {RealFwdCodeletScaledF32_1_L6, RealFwdCodeletScaledF32_2_L6, RealFwdCodeletScaledF32_4_L6,
      RealFwdCodeletScaledF32_8_L6, RealFwdCodeletScaledF32_16_L6, RealFwdCodeletScaledF32_32_L6}}};

// Inverse codelets of 4 to 32 points, levels 0 to 2: real, real scaled, complex, complex scaled.
const Plain kInvReal[3][4] = {
    {RealInvCodeletF32_4, RealInvCodeletF32_8, RealInvCodeletF32_16, RealInvCodeletF32_32},
    {RealInvCodeletF32_4_L1, RealInvCodeletF32_8_L1, RealInvCodeletF32_16_L1,
     RealInvCodeletF32_32_L1},
    {RealInvCodeletF32_4_L2, RealInvCodeletF32_8_L2, RealInvCodeletF32_16_L2,
     RealInvCodeletF32_32_L2}};
const Scaled kInvRealScaled[3][4] = {
    {RealInvCodeletScaledF32_4, RealInvCodeletScaledF32_8, RealInvCodeletScaledF32_16,
     RealInvCodeletScaledF32_32},
    {RealInvCodeletScaledF32_4_L1, RealInvCodeletScaledF32_8_L1, RealInvCodeletScaledF32_16_L1,
     RealInvCodeletScaledF32_32_L1},
    {RealInvCodeletScaledF32_4_L2, RealInvCodeletScaledF32_8_L2, RealInvCodeletScaledF32_16_L2,
     RealInvCodeletScaledF32_32_L2}};
const Plain kInvComplex[3][4] = {{ComplexInvCodeletF32_4, ComplexInvCodeletF32_8,
                                  ComplexInvCodeletF32_16, ComplexInvCodeletF32_32},
                                 {ComplexInvCodeletF32_4_L1, ComplexInvCodeletF32_8_L1,
                                  ComplexInvCodeletF32_16_L1, ComplexInvCodeletF32_32_L1},
                                 {ComplexInvCodeletF32_4_L2, ComplexInvCodeletF32_8_L2,
                                  ComplexInvCodeletF32_16_L2, ComplexInvCodeletF32_32_L2}};
const Scaled kInvComplexScaled[3][4] = {
    {ComplexInvCodeletScaledF32_4, ComplexInvCodeletScaledF32_8, ComplexInvCodeletScaledF32_16,
     ComplexInvCodeletScaledF32_32},
    {ComplexInvCodeletScaledF32_4_L1, ComplexInvCodeletScaledF32_8_L1,
     ComplexInvCodeletScaledF32_16_L1, ComplexInvCodeletScaledF32_32_L1},
    {ComplexInvCodeletScaledF32_4_L2, ComplexInvCodeletScaledF32_8_L2,
     ComplexInvCodeletScaledF32_16_L2, ComplexInvCodeletScaledF32_32_L2}};

std::vector<float> Floats(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(n, seed);
  return std::vector<float>(v.begin(), v.end());
}

// The complex DFT of interleaved z from its definition in long double: sign -1 forward, +1
// inverse, unnormalised.
std::vector<long double> DefinitionDft(const std::vector<float>& z, int sign) {
  const int N = int(z.size() / 2);
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<long double> y(z.size(), 0.0L);
  for (int n = 0; n < N; ++n)
    for (int k = 0; k < N; ++k) {
      const long double a = sign * 2 * pi * ((long double)(k * n % N)) / N;
      const long double re = z[size_t(2 * k)], im = z[size_t(2 * k + 1)];
      y[size_t(2 * n)] += re * std::cos(a) - im * std::sin(a);
      y[size_t(2 * n + 1)] += re * std::sin(a) + im * std::cos(a);
    }
  return y;
}

long double ComplexNorm(const std::vector<float>& z) {
  long double s = 0;
  for (float v : z) s += (long double)v * v;
  return std::sqrt(s);
}

TEST(Codelets, ForwardRealCodeletsOfLevelsOneToSixEqualLevelZero) {
  for (int level = 1; level <= 6; ++level) {
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    for (int order = 0; order <= 5; ++order) {
      if (level == 6 && order >= 4) continue;  // fused rotations: the next test
      const size_t N = size_t(1) << order;
      for (uint64_t seed = 1; seed <= 8; ++seed) {
        const std::vector<float> x = Floats(N, seed);
        std::vector<float> a(N), b(N);
        kForwardReal.plain[0][order](x.data(), a.data());
        kForwardReal.plain[level][order](x.data(), b.data());
        ASSERT_TRUE(fftest::BitwiseEqual(a.data(), b.data(), N))
            << "level " << level << " order " << order;
        kForwardReal.scaled[0][order](x.data(), a.data(), 0.3f);
        kForwardReal.scaled[level][order](x.data(), b.data(), 0.3f);
        ASSERT_TRUE(fftest::BitwiseEqual(a.data(), b.data(), N))
            << "scaled, level " << level << " order " << order;
      }
    }
  }
}

// Level 6's real members of 16 and 32 points against FFTW's r2c (double as the oracle) in codelet
// order, in place, scaled; factor 1 keeps the unscaled bits (the same fusion choices).
TEST(Codelets, LevelSixRealCodeletsWithFusedRotations) {
  if (!fftest::LevelAvailable(6)) GTEST_SKIP() << "processor lacks level 6";
  for (int order = 4; order <= 5; ++order) {
    const int N = 1 << order;
    for (uint64_t seed = 20; seed <= 24; ++seed) {
      const std::vector<float> x = Floats(size_t(N), seed);
      const std::vector<long double> xl(x.begin(), x.end());
      const auto X = fftest::ForwardOracle(xl, false);
      std::vector<long double> expect(static_cast<size_t>(N));
      expect[0] = X[0].real();
      expect[1] = X[size_t(N / 2)].real();
      for (int k = 1; k < N / 2; ++k) {
        expect[size_t(2 * k)] = X[size_t(k)].real();
        expect[size_t(2 * k + 1)] = X[size_t(k)].imag();
      }
      const long double norm = fftest::Norm2(xl);
      std::vector<float> out(static_cast<size_t>(N)), two(static_cast<size_t>(N));
      kForwardReal.plain[6][order](x.data(), out.data());
      ASSERT_TRUE(fftest::WithinTolerance(out.data(), expect, order, norm)) << N;
      kForwardReal.scaled[6][order](x.data(), two.data(), 1.0f);
      ASSERT_TRUE(fftest::BitwiseEqual(out.data(), two.data(), size_t(N))) << N;
      two = x;
      kForwardReal.plain[6][order](two.data(), two.data());
      ASSERT_TRUE(fftest::BitwiseEqual(out.data(), two.data(), size_t(N))) << N;
      for (float f : {0.125f, 1.0f / float(N), 3.0f}) {
        kForwardReal.scaled[6][order](x.data(), two.data(), f);
        std::vector<long double> scaled(expect);
        for (auto& v : scaled) v *= f;
        ASSERT_TRUE(fftest::WithinTolerance(two.data(), scaled, order, norm, f)) << N << " " << f;
      }
    }
  }
}

// Exact cases of the real members of levels 4 to 6: an impulse, a constant, an alternating input;
// one point copies NaN payloads and -0.0, two points give the sum and the difference in place.
TEST(Codelets, ForwardRealCodeletsOfLevelsFourToSixExactCases) {
  for (int level = 4; level <= 6; ++level) {
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    for (int order = 1; order <= 5; ++order) {
      const int N = 1 << order;
      std::vector<float> x(static_cast<size_t>(N), 0.0f), out(static_cast<size_t>(N));
      x[0] = 1.0f;
      kForwardReal.plain[level][order](x.data(), out.data());
      for (int i = 0; i < N; ++i)
        ASSERT_EQ(out[size_t(i)], (i < 2 || i % 2 == 0) ? 1.0f : 0.0f)
            << "impulse, level " << level << " N " << N << " float " << i;
      std::fill(x.begin(), x.end(), 0.75f);
      kForwardReal.plain[level][order](x.data(), out.data());
      for (int i = 0; i < N; ++i)
        ASSERT_EQ(out[size_t(i)], i == 0 ? 0.75f * float(N) : 0.0f)
            << "constant, level " << level << " N " << N << " float " << i;
      for (int i = 0; i < N; ++i) x[size_t(i)] = i % 2 ? -1.0f : 1.0f;
      kForwardReal.plain[level][order](x.data(), out.data());
      for (int i = 0; i < N; ++i)
        ASSERT_EQ(out[size_t(i)], i == 1 ? float(N) : 0.0f)
            << "alternating, level " << level << " N " << N << " float " << i;
    }
    for (uint32_t bits : {0x7FC01234u, 0xFFA00001u, 0x80000000u}) {
      float v, got = 0.0f;
      std::memcpy(&v, &bits, 4);
      kForwardReal.plain[level][0](&v, &got);
      ASSERT_EQ(std::memcmp(&v, &got, 4), 0) << std::hex << bits << ", level " << level;
    }
    float two[2] = {3.0f, 0.5f};
    kForwardReal.plain[level][1](two, two);
    ASSERT_TRUE(two[0] == 3.5f && two[1] == 2.5f) << "level " << level;
  }
}

TEST(Codelets, ForwardRealCodeletProperties) {
  for (int order = 0; order <= 5; ++order) {
    const int N = 1 << order;
    std::vector<float> impulse(size_t(N), 0.0f), out(static_cast<size_t>(N)),
        out2(static_cast<size_t>(N));
    impulse[0] = 1.0f;
    kForwardReal.plain[0][order](impulse.data(), out.data());
    for (int i = 0; i < N; ++i)
      EXPECT_EQ(out[size_t(i)], (i == 0 || (i == 1 && N > 1) || i % 2 == 0) ? 1.0f : 0.0f)
          << order << " " << i;
    // Scale 1.0 gives the unscaled bits; in place gives the out-of-place bits.
    const std::vector<float> x = Floats(size_t(N), 99);
    kForwardReal.plain[0][order](x.data(), out.data());
    kForwardReal.scaled[0][order](x.data(), out2.data(), 1.0f);
    EXPECT_TRUE(fftest::BitwiseEqual(out.data(), out2.data(), size_t(N)));
    std::vector<float> inPlace(x);
    kForwardReal.plain[0][order](inPlace.data(), inPlace.data());
    EXPECT_TRUE(fftest::BitwiseEqual(out.data(), inPlace.data(), size_t(N)));
  }
}

TEST(Codelets, InverseCodeletsOfLevelsZeroToTwo) {
  for (int i = 0; i < 4; ++i) {
    const int N = 4 << i;
    // Real: the forward codelet's spectrum comes back as N x.
    const std::vector<float> x = Floats(size_t(N), 5 + uint64_t(i));
    std::vector<float> spectrum(static_cast<size_t>(N));
    kForwardReal.plain[0][i + 2](x.data(), spectrum.data());
    std::vector<long double> expect(static_cast<size_t>(N));
    // Oracle of the inverse of exactly this spectrum (codelet order: X0, X(N/2), Re X1, Im X1...).
    std::vector<std::complex<long double>> H(size_t(N / 2 + 1));
    H[0] = spectrum[0];
    H[size_t(N / 2)] = spectrum[1];
    for (int k = 1; k < N / 2; ++k)
      H[size_t(k)] = {spectrum[size_t(2 * k)], spectrum[size_t(2 * k + 1)]};
    const auto y = fftest::InverseOracle(H, N, false);
    const long double norm = fftest::SpectrumNorm2(H, N);
    // Complex: oracle by the definition in long double.
    const std::vector<float> z = Floats(size_t(2 * N), 50 + uint64_t(i));
    const std::vector<long double> zy = DefinitionDft(z, +1);
    const long double zNorm = ComplexNorm(z);
    std::vector<float> real0(static_cast<size_t>(N));
    kInvReal[0][i](spectrum.data(), real0.data());
    for (int level = 0; level <= 2; ++level) {
      if (!fftest::LevelAvailable(level)) continue;
      std::vector<float> out(static_cast<size_t>(N)), scaledOut(static_cast<size_t>(N));
      kInvReal[level][i](spectrum.data(), out.data());
      ASSERT_TRUE(fftest::WithinTolerance(out.data(), y, i + 2, norm)) << "real, level " << level;
      ASSERT_TRUE(fftest::BitwiseEqual(out.data(), real0.data(), size_t(N)))
          << "real, level " << level;
      kInvRealScaled[level][i](spectrum.data(), scaledOut.data(), 1.0f);
      ASSERT_TRUE(fftest::BitwiseEqual(out.data(), scaledOut.data(), size_t(N)));
      std::vector<float> inPlace(spectrum);
      kInvReal[level][i](inPlace.data(), inPlace.data());
      ASSERT_TRUE(fftest::BitwiseEqual(out.data(), inPlace.data(), size_t(N)));
      const float f = 1.0f / float(N);
      kInvRealScaled[level][i](spectrum.data(), scaledOut.data(), f);
      std::vector<long double> ys(y);
      for (auto& v : ys) v *= f;
      ASSERT_TRUE(fftest::WithinTolerance(scaledOut.data(), ys, i + 2, norm, f))
          << "real scaled, level " << level;

      // Complex, at 16-byte-aligned and 4-byte-aligned addresses, out of place and in place.
      for (size_t off : {size_t(0), size_t(4)}) {
        OffsetBuffer<float> in(size_t(2 * N), off), o(size_t(2 * N), off), o2(size_t(2 * N), 0);
        std::memcpy(in.data(), z.data(), z.size() * 4);
        kInvComplex[level][i](in.data(), o.data());
        ASSERT_TRUE(fftest::WithinTolerance(o.data(), zy, i + 2, zNorm))
            << "complex, level " << level;
        ASSERT_TRUE(o.GuardsIntact());
        std::memcpy(o2.data(), z.data(), z.size() * 4);
        kInvComplex[level][i](o2.data(), o2.data());
        ASSERT_TRUE(fftest::BitwiseEqual(o.data(), o2.data(), size_t(2 * N)))
            << "complex in place, level " << level;
        kInvComplexScaled[level][i](in.data(), o2.data(), 1.0f);
        ASSERT_TRUE(fftest::BitwiseEqual(o.data(), o2.data(), size_t(2 * N)))
            << "complex scale 1, level " << level;
        kInvComplexScaled[level][i](in.data(), o2.data(), f);
        std::vector<long double> zs(zy);
        for (auto& v : zs) v *= f;
        ASSERT_TRUE(fftest::WithinTolerance(o2.data(), zs, i + 2, zNorm, f))
            << "complex scaled, level " << level;
      }
    }
  }
}

// The level-0 half-size complex codelets of 1 to 32 points, plain and scaled, out of place and in
// place, against the DFT computed from its definition in long double.
TEST(Codelets, HalfSizeComplexCodeletsAgainstTheDefinition) {
  const Plain plain[6] = {ComplexFFT1F32, ComplexFFT2F32,  ComplexFFT4F32,
                          ComplexFFT8F32, ComplexFFT16F32, ComplexFFT32F32};
  const Scaled scaled[6] = {ComplexFFT1ScaledF32, ComplexFFT2ScaledF32,  ComplexFFT4ScaledF32,
                            ComplexFFT8ScaledF32, ComplexFFT16ScaledF32, ComplexFFT32ScaledF32};
  for (int k = 0; k < 6; ++k) {
    const int M = 1 << k;
    const std::vector<float> z = Floats(size_t(2 * M), 700 + uint64_t(k));
    const std::vector<long double> Z = DefinitionDft(z, -1);
    const long double norm = ComplexNorm(z);
    // A transform of one point has no rounding to allow for; order 1 keeps the tolerance finite.
    const int order = k > 0 ? k : 1;
    OffsetBuffer<float> in(size_t(2 * M), 4), out(size_t(2 * M), 4);
    std::memcpy(in.data(), z.data(), z.size() * 4);
    plain[k](in.data(), out.data());
    ASSERT_TRUE(fftest::WithinTolerance(out.data(), Z, order, norm)) << M << " points";
    ASSERT_TRUE(out.GuardsIntact());
    std::vector<float> inPlace(z);
    plain[k](inPlace.data(), inPlace.data());
    ASSERT_TRUE(fftest::BitwiseEqual(out.data(), inPlace.data(), size_t(2 * M))) << M;
    std::vector<float> one(size_t(2 * M));
    scaled[k](z.data(), one.data(), 1.0f);
    ASSERT_TRUE(fftest::BitwiseEqual(out.data(), one.data(), size_t(2 * M))) << M;
    for (float f : {0.125f, 1.0f / float(M), 3.0f}) {
      scaled[k](z.data(), out.data(), f);
      std::vector<long double> Zs(Z);
      for (auto& v : Zs) v *= f;
      ASSERT_TRUE(fftest::WithinTolerance(out.data(), Zs, order, norm, f))
          << M << " points scaled by " << f;
    }
  }
}

// The vector half-size complex codelets of levels 1 to 6, 1 to 32 points.
const Plain kComplexFwd[6][6] = {
    {ComplexFFT1F32_L1, ComplexFFT2F32_L1, ComplexFFT4F32_L1, ComplexFFT8F32_L1, ComplexFFT16F32_L1,
     ComplexFFT32F32_L1},
    {ComplexFFT1F32_L2, ComplexFFT2F32_L2, ComplexFFT4F32_L2, ComplexFFT8F32_L2, ComplexFFT16F32_L2,
     ComplexFFT32F32_L2},
    {ComplexFFT1F32_L3, ComplexFFT2F32_L3, ComplexFFT4F32_L3, ComplexFFT8F32_L3, ComplexFFT16F32_L3,
     ComplexFFT32F32_L3},
    {ComplexFwdCodeletF32_1_L4, ComplexFwdCodeletF32_2_L4, ComplexFwdCodeletF32_4_L4,
     ComplexFwdCodeletF32_8_L4, ComplexFwdCodeletF32_16_L4, ComplexFwdCodeletF32_32_L4},
    {ComplexFwdCodeletF32_1_L5, ComplexFwdCodeletF32_2_L5, ComplexFwdCodeletF32_4_L5,
     ComplexFwdCodeletF32_8_L5, ComplexFwdCodeletF32_16_L5, ComplexFwdCodeletF32_32_L5},
    {ComplexFwdCodeletF32_1_L6, ComplexFwdCodeletF32_2_L6, ComplexFwdCodeletF32_4_L6,
     ComplexFwdCodeletF32_8_L6, ComplexFwdCodeletF32_16_L6, ComplexFwdCodeletF32_32_L6}};
const Scaled kComplexFwdScaled[6][6] = {
    {ComplexFFT1ScaledF32_L1, ComplexFFT2ScaledF32_L1, ComplexFFT4ScaledF32_L1,
     ComplexFFT8ScaledF32_L1, ComplexFFT16ScaledF32_L1, ComplexFFT32ScaledF32_L1},
    {ComplexFFT1ScaledF32_L2, ComplexFFT2ScaledF32_L2, ComplexFFT4ScaledF32_L2,
     ComplexFFT8ScaledF32_L2, ComplexFFT16ScaledF32_L2, ComplexFFT32ScaledF32_L2},
    {ComplexFFT1ScaledF32_L3, ComplexFFT2ScaledF32_L3, ComplexFFT4ScaledF32_L3,
     ComplexFFT8ScaledF32_L3, ComplexFFT16ScaledF32_L3, ComplexFFT32ScaledF32_L3},
    {ComplexFwdCodeletScaledF32_1_L4, ComplexFwdCodeletScaledF32_2_L4,
     ComplexFwdCodeletScaledF32_4_L4, ComplexFwdCodeletScaledF32_8_L4,
     ComplexFwdCodeletScaledF32_16_L4, ComplexFwdCodeletScaledF32_32_L4},
    {ComplexFwdCodeletScaledF32_1_L5, ComplexFwdCodeletScaledF32_2_L5,
     ComplexFwdCodeletScaledF32_4_L5, ComplexFwdCodeletScaledF32_8_L5,
     ComplexFwdCodeletScaledF32_16_L5, ComplexFwdCodeletScaledF32_32_L5},
    {ComplexFwdCodeletScaledF32_1_L6, ComplexFwdCodeletScaledF32_2_L6,
     ComplexFwdCodeletScaledF32_4_L6, ComplexFwdCodeletScaledF32_8_L6,
     ComplexFwdCodeletScaledF32_16_L6, ComplexFwdCodeletScaledF32_32_L6}};

// FFTW's forward complex DFT of interleaved floats, in double or in single precision.
std::vector<long double> FftwForward(const std::vector<float>& z) {
  const int M = int(z.size() / 2);
  std::vector<double> io(z.begin(), z.end());
  fftw_plan p =
      fftw_plan_dft_1d(M, reinterpret_cast<fftw_complex*>(io.data()),
                       reinterpret_cast<fftw_complex*>(io.data()), FFTW_FORWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return std::vector<long double>(io.begin(), io.end());
}
std::vector<float> FftwfForward(std::vector<float> z) {
  const int M = int(z.size() / 2);
  fftwf_plan p =
      fftwf_plan_dft_1d(M, reinterpret_cast<fftwf_complex*>(z.data()),
                        reinterpret_cast<fftwf_complex*>(z.data()), FFTW_FORWARD, FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  return z;
}

// Against FFTW (double as the oracle, single beside it under the same bound). Levels 1 to 5 give
// level 1's bits, plain and scaled, except level 5's scaled 16- and 32-point members (the factor
// enters elsewhere) and level 6's fused 16- and 32-point members. Every member gives its own bits
// at any 4-byte alignment of either buffer (16-byte and 32-byte paths) and in place, and a scaled
// member with factor 1 gives its unscaled twin's bits.
TEST(Codelets, VectorHalfSizeComplexCodeletsOfLevelsOneToSix) {
  for (int k = 0; k < 6; ++k) {
    const int M = 1 << k;
    const size_t n = size_t(2 * M);
    const std::vector<float> z = Floats(n, 900 + uint64_t(k));
    const std::vector<long double> Z = FftwForward(z);
    const long double norm = ComplexNorm(z);
    const int order = k > 0 ? k : 1;
    const std::vector<float> single = FftwfForward(z);
    ASSERT_TRUE(fftest::WithinTolerance(single.data(), Z, order, norm)) << "FFTW single " << M;
    std::vector<float> level1, level1Scaled(n);
    kComplexFwdScaled[0][k](z.data(), level1Scaled.data(), 0.3f);
    for (int level = 1; level <= 6; ++level) {
      if (!fftest::LevelAvailable(level)) {
        std::printf("skipping level %d: processor lacks it\n", level);
        continue;
      }
      const Plain plain = kComplexFwd[level - 1][k];
      const Scaled scaled = kComplexFwdScaled[level - 1][k];
      OffsetBuffer<float> in(n, 0), out(n, 0);
      std::memcpy(in.data(), z.data(), n * 4);
      plain(in.data(), out.data());
      ASSERT_TRUE(out.GuardsIntact());
      ASSERT_TRUE(fftest::WithinTolerance(out.data(), Z, order, norm))
          << M << " points, level " << level;
      const std::vector<float> reference(out.data(), out.data() + n);
      std::vector<float> refScaled(n);
      scaled(z.data(), refScaled.data(), 0.3f);
      if (level1.empty()) level1 = reference;
      if (level < 6 || M < 16) {
        ASSERT_TRUE(fftest::BitwiseEqual(level1.data(), reference.data(), n))
            << M << " level " << level;
      }
      if (level < 5 || M < 16) {
        ASSERT_TRUE(fftest::BitwiseEqual(level1Scaled.data(), refScaled.data(), n))
            << M << " scaled, level " << level;
      }
      for (size_t offIn : {0, 4, 8, 12, 16})
        for (size_t offOut : {0, 4, 8, 12, 16}) {
          OffsetBuffer<float> a(n, offIn), b(n, offOut);
          std::memcpy(a.data(), z.data(), n * 4);
          plain(a.data(), b.data());
          ASSERT_TRUE(fftest::BitwiseEqual(reference.data(), b.data(), n))
              << M << " offsets " << offIn << "/" << offOut << " level " << level;
          ASSERT_TRUE(b.GuardsIntact());
          scaled(a.data(), b.data(), 0.3f);
          ASSERT_TRUE(fftest::BitwiseEqual(refScaled.data(), b.data(), n))
              << M << " scaled, offsets " << offIn << "/" << offOut << " level " << level;
          if (offOut == 0) {  // in place at this alignment
            plain(a.data(), a.data());
            ASSERT_TRUE(fftest::BitwiseEqual(reference.data(), a.data(), n))
                << M << " in place at offset " << offIn << ", level " << level;
            ASSERT_TRUE(a.GuardsIntact());
          }
        }
      std::vector<float> one(n);
      scaled(z.data(), one.data(), 1.0f);
      ASSERT_TRUE(fftest::BitwiseEqual(reference.data(), one.data(), n)) << M;
      for (float f : {0.125f, 1.0f / float(M), 3.0f})
        for (size_t off : {0, 8}) {
          OffsetBuffer<float> a(n, off);
          std::memcpy(a.data(), z.data(), n * 4);
          scaled(a.data(), a.data(), f);
          std::vector<long double> Zs(Z);
          for (auto& v : Zs) v *= f;
          ASSERT_TRUE(fftest::WithinTolerance(a.data(), Zs, order, norm, f))
              << M << " points scaled by " << f << ", level " << level;
        }
    }
  }
}

// Exact results: an impulse gives 1 + 0i in every bin, a constant of ones M at bin 0 and 0
// elsewhere, and x[1] = 1 gives W^k.
TEST(Codelets, VectorHalfSizeComplexCodeletsExactCases) {
  for (int level = 1; level <= 6; ++level) {
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    for (int k = 0; k < 6; ++k) {
      const int M = 1 << k;
      const size_t n = size_t(2 * M);
      std::vector<float> x(n, 0.0f), out(n);
      x[0] = 1.0f;
      kComplexFwd[level - 1][k](x.data(), out.data());
      for (int b = 0; b < M; ++b)
        ASSERT_TRUE(out[size_t(2 * b)] == 1.0f && out[size_t(2 * b + 1)] == 0.0f)
            << "impulse, " << M << " points, bin " << b << ", level " << level;
      for (size_t i = 0; i < n; i += 2) x[i] = 1.0f;
      kComplexFwd[level - 1][k](x.data(), out.data());
      for (int b = 0; b < M; ++b)
        ASSERT_TRUE(out[size_t(2 * b)] == (b == 0 ? float(M) : 0.0f) &&
                    out[size_t(2 * b + 1)] == 0.0f)
            << "ones, " << M << " points, bin " << b << ", level " << level;
      if (M < 2) continue;
      std::fill(x.begin(), x.end(), 0.0f);
      x[2] = 1.0f;
      kComplexFwd[level - 1][k](x.data(), out.data());
      for (int b = 0; b < M; ++b) {
        const double a = -2.0 * M_PI * b / M;
        EXPECT_NEAR(out[size_t(2 * b)], std::cos(a), 2.4e-7) << M << " bin " << b;
        EXPECT_NEAR(out[size_t(2 * b + 1)], std::sin(a), 2.4e-7) << M << " bin " << b;
      }
    }
  }
}

// Signed zeros: every member of levels 2 to 5 (and level 6 up to 8 points) gives level 1's bits
// for an input of zeros of both signs; a lane whose twiddle is 1 keeps its value.
TEST(Codelets, VectorHalfSizeComplexCodeletsKeepTheSignsOfZeros) {
  for (int k = 0; k < 6; ++k) {
    const size_t n = size_t(2) << k;
    // z[0] = (-0, -0) and z[M/4] = (0, -0): group 0's first-pass value of k = 1 is (-0, -0).
    std::vector<float> mixed(n, 0.0f), negative(n, -0.0f);
    mixed[0] = mixed[1] = -0.0f;
    if (k >= 2) mixed[n / 4 + 1] = -0.0f;
    for (const std::vector<float>* z : {&mixed, &negative}) {
      std::vector<float> level1(n), out(n);
      kComplexFwd[0][k](z->data(), level1.data());
      for (int level = 2; level <= 6; ++level) {
        if (!fftest::LevelAvailable(level) || (level == 6 && k >= 4)) continue;
        kComplexFwd[level - 1][k](z->data(), out.data());
        ASSERT_TRUE(fftest::BitwiseEqual(level1.data(), out.data(), n))
            << (size_t(1) << k) << " points, level " << level;
      }
    }
  }
}

// The 64-point codelets of levels 5 and 6 against FFTW (double as the oracle): the same bits from
// buffers 4, 8 or 16 bytes off a 32-byte boundary and in place; scale 1 gives the unscaled bits;
// an impulse, ones and an alternating input give exact spectra.
TEST(Codelets, SixtyFourPointComplexCodeletsOfLevelsFiveAndSix) {
  const Plain plains[2] = {ComplexFwdCodeletF32_64_L5, ComplexFwdCodeletF32_64_L6};
  const Scaled scaleds[2] = {ComplexFwdCodeletScaledF32_64_L5, ComplexFwdCodeletScaledF32_64_L6};
  const size_t n = 128;
  for (int i = 0; i < 2; ++i) {
    const int level = 5 + i;
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    for (uint64_t seed : {960u, 961u, 962u}) {
      const std::vector<float> z = Floats(n, seed);
      const std::vector<long double> Z = FftwForward(z);
      const long double norm = ComplexNorm(z);
      OffsetBuffer<float> ref(n, 0);
      plains[i](z.data(), ref.data());
      ASSERT_TRUE(fftest::WithinTolerance(ref.data(), Z, 6, norm)) << "level " << level;
      ASSERT_TRUE(ref.GuardsIntact());
      for (size_t offIn : {0, 4, 8, 16, 32})
        for (size_t offOut : {0, 4, 8, 16, 32}) {
          OffsetBuffer<float> a(n, offIn), b(n, offOut);
          std::memcpy(a.data(), z.data(), n * 4);
          plains[i](a.data(), b.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), b.data(), n))
              << "offsets " << offIn << "/" << offOut << ", level " << level;
          ASSERT_TRUE(b.GuardsIntact());
          scaleds[i](a.data(), b.data(), 1.0f);
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), b.data(), n))
              << "scale 1, offsets " << offIn << "/" << offOut << ", level " << level;
          if (offOut == 0) {
            plains[i](a.data(), a.data());
            ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), a.data(), n))
                << "in place at offset " << offIn << ", level " << level;
            ASSERT_TRUE(a.GuardsIntact());
          }
        }
      for (float f : {0.125f, 1.0f / 64.0f, 3.0f}) {
        OffsetBuffer<float> a(n, 8);
        std::memcpy(a.data(), z.data(), n * 4);
        scaleds[i](a.data(), a.data(), f);
        std::vector<long double> Zs(Z);
        for (auto& v : Zs) v *= f;
        ASSERT_TRUE(fftest::WithinTolerance(a.data(), Zs, 6, norm, f))
            << "scaled by " << f << ", level " << level;
      }
    }
    std::vector<float> x(n, 0.0f), out(n);
    x[0] = 1.0f;
    plains[i](x.data(), out.data());
    for (size_t b = 0; b < 64; ++b)
      ASSERT_TRUE(out[2 * b] == 1.0f && out[2 * b + 1] == 0.0f) << "impulse, bin " << b;
    for (size_t k = 0; k < n; k += 2) x[k] = 1.0f;
    plains[i](x.data(), out.data());
    for (size_t b = 0; b < 64; ++b)
      ASSERT_TRUE(out[2 * b] == (b == 0 ? 64.0f : 0.0f) && out[2 * b + 1] == 0.0f)
          << "ones, bin " << b << ", level " << level;
    for (size_t k = 0; k < n; k += 2) x[k] = (k / 2) % 2 ? -1.0f : 1.0f;
    plains[i](x.data(), out.data());
    for (size_t b = 0; b < 64; ++b)
      ASSERT_TRUE(out[2 * b] == (b == 32 ? 64.0f : 0.0f) && out[2 * b + 1] == 0.0f)
          << "alternating, bin " << b << ", level " << level;
  }
}

// Turning by i in the inverse complex codelets is a sign change, so a zero's sign comes through:
// with z0 = z4 = (-0, 0) and z1 = (1, 0), the rotated (1, 0) is (-0, 1), and y[2].re = -0 + -0.
// A subtraction from zero would give +0 there.
TEST(Codelets, InverseComplexTurnsByASignChange) {
  std::vector<float> z(16, 0.0f), y(16);
  z[0] = -0.0f;
  z[8] = -0.0f;
  z[2] = 1.0f;
  ComplexInvCodeletF32_8(z.data(), y.data());
  EXPECT_EQ(0.0f, y[4]);
  EXPECT_TRUE(std::signbit(y[4]));
  EXPECT_EQ(1.0f, y[5]);
}

TEST(Codelets, TablesHoldTheirMembers) {
  for (int kind = 0; kind < 4; ++kind) {
    const AnyCodeletF32* t = kCodeletTableF32[kind];
    EXPECT_EQ(t[0], reinterpret_cast<AnyCodeletF32>(RealFFT1F32));
    EXPECT_EQ(t[7], reinterpret_cast<AnyCodeletF32>(RealFFT2ScaledF32));
    EXPECT_EQ(t[13], reinterpret_cast<AnyCodeletF32>(ComplexFFT2F32));
    EXPECT_EQ(t[19], reinterpret_cast<AnyCodeletF32>(ComplexFFT2ScaledF32));
    for (int slot = 24; slot < kCodeletSlotsL0; ++slot) EXPECT_EQ(t[slot], nullptr);
    const bool forward = kind < 2;
    EXPECT_EQ(t[5], forward ? reinterpret_cast<AnyCodeletF32>(RealFFT32F32)
                            : reinterpret_cast<AnyCodeletF32>(RealInvCodeletF32_32));
    EXPECT_EQ(t[17], forward ? reinterpret_cast<AnyCodeletF32>(ComplexFFT32F32)
                             : reinterpret_cast<AnyCodeletF32>(ComplexInvCodeletF32_32));
    EXPECT_EQ(t[23], forward ? reinterpret_cast<AnyCodeletF32>(ComplexFFT32ScaledF32)
                             : reinterpret_cast<AnyCodeletF32>(ComplexInvCodeletScaledF32_32));
  }
}

// Levels 1 to 6: 24 filled slots (26 at levels 5 and 6, with the 64-point members) and nulls
// after them; the two forward kinds share one row and so do the two inverse kinds; the inverse
// row borrows the forward members of orders 0 and 1 and of one and two points, and only them;
// every level has members of its own.
TEST(Codelets, LevelTablesFollowTheSlotLayout) {
  const AnyCodeletF32* rows[7][4];
  for (int kind = 0; kind < 4; ++kind) {
    rows[0][kind] = kCodeletTableF32[kind];
    rows[1][kind] = kCodeletTableF32_L1[kind];
    rows[2][kind] = kCodeletTableF32_L2[kind];
    rows[3][kind] = kCodeletTableF32_L3[kind];
    rows[4][kind] = kCodeletTableF32_L4[kind];
    rows[5][kind] = kCodeletTableF32_L5[kind];
    rows[6][kind] = kCodeletTableF32_L6[kind];
  }
  for (int level = 1; level <= 6; ++level) {
    const bool wide = level >= 5;
    const int slots = wide ? kCodeletSlotsL5 : kCodeletSlotsL0, filled = wide ? 26 : 24;
    const int halfScaled = wide ? 19 : 18;  // first scaled half-size slot
    const AnyCodeletF32 *fwd = rows[level][0], *inv = rows[level][2];
    for (int slot = 0; slot < slots; ++slot) {
      const std::string where = "level " + std::to_string(level) + " slot " + std::to_string(slot);
      EXPECT_EQ(rows[level][1][slot], fwd[slot]) << where;
      EXPECT_EQ(rows[level][3][slot], inv[slot]) << where;
      if (slot >= filled) {
        EXPECT_EQ(fwd[slot], nullptr) << where;
        EXPECT_EQ(inv[slot], nullptr) << where;
        continue;
      }
      ASSERT_NE(fwd[slot], nullptr) << where;
      ASSERT_NE(inv[slot], nullptr) << where;
      const bool borrowed = slot == 0 || slot == 1 || slot == 6 || slot == 7 || slot == 12 ||
                            slot == 13 || slot == halfScaled || slot == halfScaled + 1;
      EXPECT_EQ(inv[slot] == fwd[slot], borrowed) << where;
      for (int other = 0; other < level; ++other) {
        const int otherSlots = other >= 5 ? kCodeletSlotsL5 : kCodeletSlotsL0;
        for (int s = 0; s < otherSlots; ++s) {
          EXPECT_NE(rows[other][0][s], fwd[slot]) << where << " repeats level " << other;
          EXPECT_NE(rows[other][2][s], inv[slot]) << where << " repeats level " << other;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vexaperf
