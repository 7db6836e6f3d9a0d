// The inverse codelets of levels 3 to 6 against FFTW's unnormalised inverse (double plans as the
// oracle): real members of orders 2 to 5 from the head-packed spectrum, complex members of 4 to 32
// points (64 at levels 5 and 6); in place, alignments, scaling, exact cases, and the levels that
// must give each other's bits.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include <fftw3.h>

#include "FFTHarness.h"
#include "fft32/CodeletsF32.h"
#include "fft32/UpperKernelsF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using Plain = void (*)(const float*, float*);
using Scaled = void (*)(const float*, float*, float);

struct InverseLevel {
  int level;
  Plain real[4];
  Scaled realScaled[4];
  Plain complex[5];  // 4 .. 64 points; 64 from level 5 on
  Scaled complexScaled[5];
};

#define VEXA_INV_ROW(L, C64, S64)                                                               \
  {                                                                                             \
    L,                                                                                          \
        {RealFFTInvCodeletF32_Order2_L##L, RealFFTInvCodeletF32_Order3_L##L,                    \
         RealFFTInvCodeletF32_Order4_L##L, RealFFTInvCodeletF32_Order5_L##L},                   \
        {RealFFTInvCodeletScaledF32_Order2_L##L, RealFFTInvCodeletScaledF32_Order3_L##L,        \
         RealFFTInvCodeletScaledF32_Order4_L##L, RealFFTInvCodeletScaledF32_Order5_L##L},       \
        {ComplexFFTInvCodeletF32_Size4_L##L, ComplexFFTInvCodeletF32_Size8_L##L,                \
         ComplexFFTInvCodeletF32_Size16_L##L, ComplexFFTInvCodeletF32_Size32_L##L, C64},        \
    {                                                                                           \
      ComplexFFTInvCodeletScaledF32_Size4_L##L, ComplexFFTInvCodeletScaledF32_Size8_L##L,       \
          ComplexFFTInvCodeletScaledF32_Size16_L##L, ComplexFFTInvCodeletScaledF32_Size32_L##L, \
          S64                                                                                   \
    }                                                                                           \
  }
const InverseLevel kLevels[4] = {
    VEXA_INV_ROW(3, nullptr, nullptr), VEXA_INV_ROW(4, nullptr, nullptr),
    VEXA_INV_ROW(5, ComplexFFTInvCodeletF32_Size64_L5, ComplexFFTInvCodeletScaledF32_Size64_L5),
    VEXA_INV_ROW(6, ComplexFFTInvCodeletF32_Size64_L6, ComplexFFTInvCodeletScaledF32_Size64_L6)};
#undef VEXA_INV_ROW

std::vector<float> Floats(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(n, seed);
  return std::vector<float>(v.begin(), v.end());
}

// The half spectrum a head-packed array stands for: X[0] = R0, X[N/2] = R(N/2), X[k] = Rk + i Ik.
std::vector<std::complex<long double>> HeadPacked(const std::vector<float>& p) {
  const size_t N = p.size();
  std::vector<std::complex<long double>> H(N / 2 + 1);
  H[0] = p[0];
  H[N / 2] = p[1];
  for (size_t k = 1; k < N / 2; ++k) H[k] = {p[2 * k], p[2 * k + 1]};
  return H;
}

// FFTW's backward complex DFT (positive exponent, unnormalised) in double precision.
std::vector<long double> FftwBackward(const std::vector<float>& z) {
  const int M = int(z.size() / 2);
  std::vector<double> io(z.begin(), z.end());
  fftw_plan p =
      fftw_plan_dft_1d(M, reinterpret_cast<fftw_complex*>(io.data()),
                       reinterpret_cast<fftw_complex*>(io.data()), FFTW_BACKWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return std::vector<long double>(io.begin(), io.end());
}

long double Norm(const std::vector<float>& v) {
  long double s = 0;
  for (float x : v) s += (long double)x * x;
  return std::sqrt(s);
}

bool AllZero(const float* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0.0f) return false;
  return true;
}

// Real members: within the bounds of FFTW's c2r, in place, factor 1 and 0, scaled; level 4 gives
// level 3's bits and level 5 level 4's (the same scalar operations).
TEST(InverseCodeletsUpperF32, RealMembersAgainstFFTW) {
  for (int b = 2; b <= 5; ++b) {
    const size_t N = size_t(1) << b;
    for (uint64_t seed = 40; seed < 44; ++seed) {
      const std::vector<float> s = Floats(N, seed + 10 * uint64_t(b));
      const auto H = HeadPacked(s);
      const std::vector<long double> y = fftest::InverseOracle(H, int(N), false);
      const long double norm = fftest::SpectrumNorm2(H, int(N));
      std::vector<float> previous, previousScaled;
      for (const InverseLevel& L : kLevels) {
        if (!fftest::LevelAvailable(L.level)) {
          std::printf("skipping level %d: processor lacks it\n", L.level);
          continue;
        }
        const std::string where = "level " + std::to_string(L.level) + ", N " + std::to_string(N);
        std::vector<float> out(N), two(N), scaled(N);
        L.real[b - 2](s.data(), out.data());
        ASSERT_TRUE(fftest::WithinTolerance(out.data(), y, b, norm)) << where;
        two = s;
        L.real[b - 2](two.data(), two.data());
        ASSERT_TRUE(fftest::BitwiseEqual(out.data(), two.data(), N)) << where;
        L.realScaled[b - 2](s.data(), two.data(), 1.0f);
        ASSERT_TRUE(fftest::BitwiseEqual(out.data(), two.data(), N)) << where;
        L.realScaled[b - 2](s.data(), two.data(), 0.0f);
        ASSERT_TRUE(AllZero(two.data(), N)) << where;
        const float f = 1.0f / float(N);
        scaled = s;
        L.realScaled[b - 2](scaled.data(), scaled.data(), f);
        std::vector<long double> ys(y);
        for (auto& v : ys) v *= f;
        ASSERT_TRUE(fftest::WithinTolerance(scaled.data(), ys, b, norm, f)) << where;
        if (L.level <= 5 && !previous.empty()) {
          ASSERT_TRUE(fftest::BitwiseEqual(previous.data(), out.data(), N)) << where;
          ASSERT_TRUE(fftest::BitwiseEqual(previousScaled.data(), scaled.data(), N)) << where;
        }
        previous = out;
        previousScaled = scaled;
      }
    }
  }
}

// The exact cases: order 2 by its formula, R0 only, R(N/2) only, R1 only and I1 only.
TEST(InverseCodeletsUpperF32, RealMembersExactCases) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (const InverseLevel& L : kLevels) {
    if (!fftest::LevelAvailable(L.level)) continue;
    float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    L.real[0](four, four);
    EXPECT_TRUE(four[0] == 9.0f && four[1] == -9.0f && four[2] == -3.0f && four[3] == 7.0f)
        << "level " << L.level;
    for (int b = 2; b <= 5; ++b) {
      const size_t N = size_t(1) << b;
      for (size_t slot : {size_t(0), size_t(1), size_t(2), size_t(3)}) {
        std::vector<float> s(N, 0.0f), x(N);
        s[slot] = 0.75f;
        L.real[b - 2](s.data(), x.data());
        for (size_t n = 0; n < N; ++n) {
          const long double a = 2 * pi * (long double)n / (long double)N;
          const long double expect = slot == 0   ? 0.75L
                                     : slot == 1 ? (n % 2 ? -0.75L : 0.75L)
                                     : slot == 2 ? 1.5L * std::cos(a)
                                                 : -1.5L * std::sin(a);
          if (slot < 2)
            ASSERT_EQ(x[n], float(expect)) << "level " << L.level << " N " << N << " n " << n;
          else
            ASSERT_NEAR(x[n], double(expect), 4e-7)
                << "level " << L.level << " N " << N << " slot " << slot << " n " << n;
        }
      }
    }
  }
}

// Complex members: within the bounds of FFTW's backward DFT; their own bits at every 4-byte
// offset of either buffer and in place; factor 1 and 0; scaled; level 4 gives level 3's bits,
// level 5 level 4's at 4 points and level 6 level 5's at 4 and 8 points (the same code).
TEST(InverseCodeletsUpperF32, ComplexMembersAgainstFFTW) {
  for (int c = 2; c <= 6; ++c) {
    const size_t M = size_t(1) << c, n = 2 * M;
    const std::vector<float> z = Floats(n, 70 + uint64_t(c));
    const std::vector<long double> y = FftwBackward(z);
    const long double norm = Norm(z);
    std::vector<float> previous;
    for (const InverseLevel& L : kLevels) {
      const Plain plain = L.complex[c - 2];
      const Scaled scaled = L.complexScaled[c - 2];
      if (!plain || !fftest::LevelAvailable(L.level)) continue;
      const std::string where = "level " + std::to_string(L.level) + ", M " + std::to_string(M);
      OffsetBuffer<float> ref(n, 0);
      plain(z.data(), ref.data());
      ASSERT_TRUE(fftest::WithinTolerance(ref.data(), y, c, norm)) << where;
      ASSERT_TRUE(ref.GuardsIntact()) << where;
      std::vector<float> refScaled(n);
      scaled(z.data(), refScaled.data(), 0.3f);
      for (size_t offIn : {0, 4, 8, 12, 16})
        for (size_t offOut : {0, 4, 8, 12, 16}) {
          OffsetBuffer<float> a(n, offIn), d(n, offOut);
          std::memcpy(a.data(), z.data(), n * 4);
          plain(a.data(), d.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d.data(), n))
              << where << " offsets " << offIn << "/" << offOut;
          ASSERT_TRUE(d.GuardsIntact()) << where;
          scaled(a.data(), d.data(), 0.3f);
          ASSERT_TRUE(fftest::BitwiseEqual(refScaled.data(), d.data(), n))
              << where << " scaled, offsets " << offIn << "/" << offOut;
          if (offOut == 0) {
            plain(a.data(), a.data());
            ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), a.data(), n))
                << where << " in place at " << offIn;
            ASSERT_TRUE(a.GuardsIntact()) << where;
          }
        }
      std::vector<float> out(n);
      scaled(z.data(), out.data(), 1.0f);
      ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), out.data(), n)) << where;
      scaled(z.data(), out.data(), 0.0f);
      ASSERT_TRUE(AllZero(out.data(), n)) << where;
      const float f = 1.0f / float(M);
      scaled(z.data(), out.data(), f);
      std::vector<long double> ys(y);
      for (auto& v : ys) v *= f;
      ASSERT_TRUE(fftest::WithinTolerance(out.data(), ys, c, norm, f)) << where;
      if (!previous.empty() &&
          (L.level == 4 || (L.level == 5 && M == 4) || (L.level == 6 && M <= 8))) {
        ASSERT_TRUE(fftest::BitwiseEqual(previous.data(), ref.data(), n)) << where;
      }
      previous.assign(ref.data(), ref.data() + n);
    }
  }
}

// z[0] = 1 gives ones, z[1] = 1 gives e^(+2 pi i n / M), M ones give M at 0.
TEST(InverseCodeletsUpperF32, ComplexMembersExactCases) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (const InverseLevel& L : kLevels) {
    if (!fftest::LevelAvailable(L.level)) continue;
    for (int c = 2; c <= 6; ++c) {
      if (!L.complex[c - 2]) continue;
      const size_t M = size_t(1) << c, n = 2 * M;
      std::vector<float> z(n, 0.0f), y(n);
      z[0] = 1.0f;
      L.complex[c - 2](z.data(), y.data());
      for (size_t k = 0; k < M; ++k)
        ASSERT_TRUE(y[2 * k] == 1.0f && y[2 * k + 1] == 0.0f) << "impulse, level " << L.level;
      for (size_t k = 0; k < n; k += 2) z[k] = 1.0f;
      L.complex[c - 2](z.data(), y.data());
      for (size_t k = 0; k < M; ++k)
        ASSERT_TRUE(y[2 * k] == (k == 0 ? float(M) : 0.0f) && y[2 * k + 1] == 0.0f)
            << "ones, level " << L.level << " M " << M << " bin " << k;
      std::fill(z.begin(), z.end(), 0.0f);
      z[2] = 1.0f;
      L.complex[c - 2](z.data(), y.data());
      for (size_t k = 0; k < M; ++k) {
        const long double a = 2 * pi * (long double)k / (long double)M;
        ASSERT_NEAR(y[2 * k], double(std::cos(a)), 2.4e-7) << "level " << L.level << " M " << M;
        ASSERT_NEAR(y[2 * k + 1], double(std::sin(a)), 2.4e-7) << "level " << L.level;
      }
    }
  }
}

// The 8-point members of levels 5 and 6 turn a + ib by e^(i pi/4) as ((a - b) h, (a + b) h) and by
// e^(3i pi/4) as ((a + b) (-h), (b - a) (-h)), h the float nearest sqrt(1/2): with z[1] alone,
// y[1] and y[3] are exactly these.
TEST(InverseCodeletsUpperF32, EightPointTurnsOfLevelsFiveAndSix) {
  const float h = 0.707106769f;
  const std::vector<float> ab = Floats(16, 123);
  for (const InverseLevel& L : kLevels) {
    if (L.level < 5 || !fftest::LevelAvailable(L.level)) continue;
    for (size_t i = 0; i < ab.size(); i += 2) {
      const float a = ab[i], b = ab[i + 1];
      std::vector<float> z(16, 0.0f), y(16);
      z[2] = a;
      z[3] = b;
      L.complex[1](z.data(), y.data());
      const float d = a - b, s = a + b, e = b - a;
      const float expect[4] = {d * h, s * h, s * -h, e * -h};
      ASSERT_TRUE(fftest::BitwiseEqual(expect, y.data() + 2, 2)) << "level " << L.level;
      ASSERT_TRUE(fftest::BitwiseEqual(expect + 2, y.data() + 6, 2)) << "level " << L.level;
    }
  }
}

// The inverse road of orders 5 to 7: the head-packed spectrum of x, R0 + R(N/2) and R0 - R(N/2)
// in floats 0 and 1, the level's inverse recombination and the complex codelet of N/2 points in
// place give N x (x with the factor 1/N).
TEST(InverseCodeletsUpperF32, RecombinationThenComplexCodeletGiveTheSamples) {
  using Create = int (*)(RealFFTSpecF32**, int, int, int);
  using Free = int (*)(RealFFTSpecF32*);
  using Recombine = void (*)(const float*, float*, int, const float*);
  const Create creates[4] = {RealFFTCreateF32_L3, RealFFTCreateF32_L4, RealFFTCreateF32_L5,
                             RealFFTCreateF32_L6};
  const Free frees[4] = {RealFFTFreeF32_L3, RealFFTFreeF32_L4, RealFFTFreeF32_L5,
                         RealFFTFreeF32_L6};
  const Recombine recombines[4] = {RealFFTInverseRecombineF32_L3, RealFFTInverseRecombineF32_L4,
                                   RealFFTInverseRecombineF32_L5, RealFFTInverseRecombineF32_L6};
  for (int i = 0; i < 4; ++i) {
    const InverseLevel& L = kLevels[i];
    if (!fftest::LevelAvailable(L.level)) continue;
    for (int b = 5; b <= (L.level >= 5 ? 7 : 6); ++b) {
      const int N = 1 << b, h = N / 2;
      const std::vector<float> x = Floats(size_t(N), 90 + uint64_t(b));
      const auto X = fftest::ForwardOracle(std::vector<long double>(x.begin(), x.end()), false);
      std::vector<float> packed(static_cast<size_t>(N));
      packed[0] = float(X[0].real());
      packed[1] = float(X[size_t(h)].real());
      for (int k = 1; k < h; ++k) {
        packed[size_t(2 * k)] = float(X[size_t(k)].real());
        packed[size_t(2 * k + 1)] = float(X[size_t(k)].imag());
      }
      const auto H = HeadPacked(packed);
      const std::vector<long double> y = fftest::InverseOracle(H, N, false);
      const long double norm = fftest::SpectrumNorm2(H, N);
      RealFFTSpecF32* spec = nullptr;
      ASSERT_EQ(creates[i](&spec, b, 8, 0), kStatusOk);
      for (const bool scaled : {false, true}) {
        const std::string where = "level " + std::to_string(L.level) + ", order " +
                                  std::to_string(b) + (scaled ? ", scaled" : "");
        std::vector<float> io(packed);
        io[0] = packed[0] + packed[1];
        io[1] = packed[0] - packed[1];
        recombines[i](io.data(), io.data(), h, spec->recombineInverse);
        const float f = 1.0f / float(N);
        if (scaled)
          L.complexScaled[b - 3](io.data(), io.data(), f);
        else
          L.complex[b - 3](io.data(), io.data());
        std::vector<long double> expect(y);
        if (scaled)
          for (auto& v : expect) v *= f;
        ASSERT_TRUE(fftest::WithinTolerance(io.data(), expect, b, norm, scaled ? f : 1.0f))
            << where;
      }
      frees[i](spec);
    }
  }
}

}  // namespace
}  // namespace vexaperf
