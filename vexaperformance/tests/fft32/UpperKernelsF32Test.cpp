// Scaling, recombinations and middle-order complex transforms of levels 4 to 6 (and the level-3
// inverse recombination) against FFTW: double-precision plans as the oracle, single precision
// run beside them under the same bounds.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FFTHarness.h"
#include "fft32/CodeletsF32.h"
#include "fft32/FusedRadixF32.h"
#include "fft32/UpperKernelsF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

std::vector<float> Signal(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(n, seed);
  return std::vector<float>(v.begin(), v.end());
}
long double Norm(const float* z, size_t n) {
  long double s = 0;
  for (size_t i = 0; i < n; ++i) s += (long double)z[i] * z[i];
  return std::sqrt(s);
}
// FFTW's complex DFT of interleaved z, in double (the oracle) and in single precision.
std::vector<long double> FftwDft(const float* z, int64_t n, int sign) {
  std::vector<double> io(z, z + 2 * n);
  fftw_plan p = fftw_plan_dft_1d(int(n), reinterpret_cast<fftw_complex*>(io.data()),
                                 reinterpret_cast<fftw_complex*>(io.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return std::vector<long double>(io.begin(), io.end());
}
std::vector<float> FftwfDft(const float* z, int64_t n, int sign) {
  std::vector<float> io(z, z + 2 * n);
  fftwf_plan p =
      fftwf_plan_dft_1d(int(n), reinterpret_cast<fftwf_complex*>(io.data()),
                        reinterpret_cast<fftwf_complex*>(io.data()), sign, FFTW_ESTIMATE);
  fftwf_execute(p);
  fftwf_destroy_plan(p);
  return io;
}
// FFTW's r2c spectrum of N real values as N/2 + 1 interleaved bins, in double.
std::vector<long double> FftwReal(const std::vector<float>& x) {
  const int n = int(x.size());
  std::vector<double> in(x.begin(), x.end()), out(size_t(n + 2));
  fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()),
                                     FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return std::vector<long double>(out.begin(), out.end());
}

const int kSigns[2] = {FFTW_FORWARD, FFTW_BACKWARD};
const char* const kNames[2] = {"forward", "inverse"};
constexpr float kUntouched = 12345.0f;

// ---- Middle-order complex transforms ----------------------------------------------------------

using Middle = void (*)(const float*, float*, int64_t, const float*, const int32_t*, float*);
struct MiddleLevel {
  int level, firstM, lastM;  // log2 of the sizes served
  Middle fn[2];              // forward, inverse
  float* (*sine)(int32_t, float*);
  float* (*twiddles)(int32_t, const float*, int32_t, float*);
  int32_t* (*index)(int32_t, int32_t*);
};
const MiddleLevel kMiddle[3] = {{4,
                                 3,
                                 17,
                                 {ComplexFFTForwardF32_L4, ComplexFFTInverseF32_L4},
                                 BuildSineTableF32_L4,
                                 BuildMixedRadixTwiddlesF32_L4,
                                 BuildBitReversalIndexTable_L4},
                                {5,
                                 6,
                                 18,
                                 {ComplexFFTForwardF32_L5, ComplexFFTInverseF32_L5},
                                 BuildSineTableF32_L5,
                                 BuildMixedRadixTwiddlesF32_L5,
                                 BuildBitReversalIndexTable_L5},
                                {6,
                                 6,
                                 18,
                                 {ComplexFFTForwardF32_L6, ComplexFFTInverseF32_L6},
                                 BuildSineTableF32_L6,
                                 BuildMixedRadixTwiddlesF32_L6,
                                 BuildBitReversalIndexTable_L6}};

// A level's twiddle and index tables for 2^m points, as its records build them (none for 8).
struct Tables {
  Tables(const MiddleLevel& L, int m)
      : sine(size_t(1) << m),
        twiddles(2 * (size_t(1) << m) + 64),
        index((size_t(1) << m) / 4 + 64) {
    tw = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(twiddles.data()) + 63) &
                                  ~uintptr_t(63));
    if (m < 4) return;
    L.sine(m + 1, sine.data());
    L.twiddles(m, sine.data(), m + 1, tw);
    L.index(m, index.data());
  }
  std::vector<float> sine, twiddles;
  std::vector<int32_t> index;
  float* tw;
};

// Per level and size, both directions: out of place into an aligned destination (work buffer
// untouched, source unchanged) against FFTW, then in place and with source or destination 8 bytes
// off giving the same bits; the inverse of the forward gives M times the input; level 4 gives the
// level-2 fused routine's bits.
TEST(MiddleOrdersF32, AgainstFftwAndBitForBitAcrossPaths) {
  for (const MiddleLevel& L : kMiddle) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int m = L.firstM; m <= L.lastM; ++m) {
      const int64_t M = int64_t(1) << m;
      const size_t f = size_t(2 * M);
      const Tables t(L, m);
      const std::vector<float> z = Signal(f, 7400 + uint64_t(m));
      const long double norm = Norm(z.data(), f);
      std::vector<float> forward;
      for (int dir = 0; dir < 2; ++dir) {
        const std::string where = std::string(kNames[dir]) + ", M " + std::to_string(M) +
                                  ", level " + std::to_string(L.level);
        const std::vector<long double> Z = FftwDft(z.data(), M, kSigns[dir]);
        const std::vector<float> single = FftwfDft(z.data(), M, kSigns[dir]);
        ASSERT_TRUE(fftest::WithinTolerance(single.data(), Z, m, norm)) << "FFTW single, " << where;

        OffsetBuffer<float> src(f, 0), dst(f, 0), work(f, 0);
        std::memcpy(src.data(), z.data(), f * 4);
        std::fill(work.data(), work.data() + f, kUntouched);
        L.fn[dir](src.data(), dst.data(), M, t.tw, t.index.data(), work.data());
        ASSERT_TRUE(fftest::WithinTolerance(dst.data(), Z, m, norm)) << where;
        for (size_t i = 0; i < f; ++i) ASSERT_EQ(work[i], kUntouched) << "work, " << where;
        ASSERT_TRUE(fftest::BitwiseEqual(z.data(), src.data(), f)) << "source, " << where;
        ASSERT_TRUE(dst.GuardsIntact()) << where;
        const std::vector<float> ref(dst.data(), dst.data() + f);
        if (dir == 0) forward = ref;

        if (L.level == 4 && m >= 6) {
          using Fused = void (*)(const float*, float*, int, const float*, const int32_t*, float*);
          const Fused fused[2] = {ComplexFFTFusedF32_L2, ComplexFFTInvFusedF32_L2};
          OffsetBuffer<float> d2(f, 0);
          fused[dir](z.data(), d2.data(), int(M), t.tw, t.index.data(), work.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d2.data(), f)) << "level 2, " << where;
        }
        L.fn[dir](src.data(), src.data(), M, t.tw, t.index.data(), work.data());
        ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), src.data(), f)) << "in place, " << where;
        for (size_t sOff : {0, 8})
          for (size_t dOff : {0, 8}) {
            if (sOff == 0 && dOff == 0) continue;
            OffsetBuffer<float> s2(f, sOff), d2(f, dOff);
            std::memcpy(s2.data(), z.data(), f * 4);
            L.fn[dir](s2.data(), d2.data(), M, t.tw, t.index.data(), work.data());
            ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d2.data(), f))
                << "offsets " << sOff << "/" << dOff << ", " << where;
            ASSERT_TRUE(d2.GuardsIntact()) << where;
            if (sOff == 8 && dOff == 8) {  // misaligned in place
              L.fn[dir](s2.data(), s2.data(), M, t.tw, t.index.data(), work.data());
              ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), s2.data(), f)) << "8 off, " << where;
            }
          }
        if (L.level > 4) {  // a work buffer off the 32-byte alignment takes the unaligned passes
          OffsetBuffer<float> s2(f, 0), d2(f, 8), w16(f, 16);
          std::memcpy(s2.data(), z.data(), f * 4);
          L.fn[dir](s2.data(), d2.data(), M, t.tw, t.index.data(), w16.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d2.data(), f)) << "work 16 off, " << where;
          L.fn[dir](s2.data(), s2.data(), M, t.tw, t.index.data(), w16.data());
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), s2.data(), f))
              << "work 16 off, in place, " << where;
          ASSERT_TRUE(d2.GuardsIntact() && w16.GuardsIntact()) << where;
        }
      }
      // Inverse of the forward: M times the input.
      OffsetBuffer<float> back(f, 0), work(f, 0);
      L.fn[1](forward.data(), back.data(), M, t.tw, t.index.data(), work.data());
      std::vector<long double> expect(z.begin(), z.end());
      for (long double& v : expect) v *= (long double)M;
      ASSERT_TRUE(fftest::WithinTolerance(back.data(), expect, m, norm, (long double)M))
          << "round trip, M " << M << ", level " << L.level;
    }
  }
}

// An impulse gives exactly 1 + 0i everywhere; ones give exactly M at bin 0 and 0 elsewhere.
TEST(MiddleOrdersF32, ExactResults) {
  for (const MiddleLevel& L : kMiddle) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int m = L.firstM; m <= std::min(L.lastM, 14); ++m) {
      const int64_t M = int64_t(1) << m;
      const size_t f = size_t(2 * M);
      const Tables t(L, m);
      OffsetBuffer<float> x(f, 0), y(f, 0), w(f, 0);
      for (int dir = 0; dir < 2; ++dir) {
        std::fill(x.data(), x.data() + f, 0.0f);
        x[0] = 1.0f;
        L.fn[dir](x.data(), y.data(), M, t.tw, t.index.data(), w.data());
        for (int64_t k = 0; k < M; ++k)
          ASSERT_TRUE(y[size_t(2 * k)] == 1.0f && y[size_t(2 * k + 1)] == 0.0f)
              << kNames[dir] << " impulse M " << M << " bin " << k << " level " << L.level;
        for (size_t i = 0; i < f; i += 2) x[i] = 1.0f;
        L.fn[dir](x.data(), y.data(), M, t.tw, t.index.data(), w.data());
        for (int64_t k = 0; k < M; ++k)
          ASSERT_TRUE(y[size_t(2 * k)] == (k == 0 ? float(M) : 0.0f) &&
                      y[size_t(2 * k + 1)] == 0.0f)
              << kNames[dir] << " ones M " << M << " bin " << k << " level " << L.level;
      }
    }
  }
}

// Level 6 rounds each twiddle product once less than level 5: on a random signal some bits differ
// (both are held to FFTW's bounds above).
TEST(MiddleOrdersF32, LevelSixFusesItsProducts) {
  if (!fftest::LevelAvailable(6)) GTEST_SKIP() << "processor lacks level 6";
  for (int m : {7, 12}) {
    const int64_t M = int64_t(1) << m;
    const size_t f = size_t(2 * M);
    const Tables t5(kMiddle[1], m), t6(kMiddle[2], m);
    const std::vector<float> z = Signal(f, 7600 + uint64_t(m));
    for (int dir = 0; dir < 2; ++dir) {
      OffsetBuffer<float> y5(f, 0), y6(f, 0), w(f, 0);
      kMiddle[1].fn[dir](z.data(), y5.data(), M, t5.tw, t5.index.data(), w.data());
      kMiddle[2].fn[dir](z.data(), y6.data(), M, t6.tw, t6.index.data(), w.data());
      EXPECT_FALSE(fftest::BitwiseEqual(y5.data(), y6.data(), f)) << kNames[dir] << ", M " << M;
    }
  }
}

// ---- Recombinations -----------------------------------------------------------------------------

struct Record {
  Record(int level, int order) : level(level) {
    using Create = int (*)(RealFFTSpecF32**, int, int, int);
    const Create creates[7] = {nullptr,
                               nullptr,
                               nullptr,
                               RealFFTCreateF32_L3,
                               RealFFTCreateF32_L4,
                               RealFFTCreateF32_L5,
                               RealFFTCreateF32_L6};
    EXPECT_EQ(creates[level](&spec, order, 8, 0), kStatusOk);
  }
  ~Record() {
    using Free = int (*)(RealFFTSpecF32*);
    const Free frees[7] = {nullptr,           nullptr,           nullptr,
                           RealFFTFreeF32_L3, RealFFTFreeF32_L4, RealFFTFreeF32_L5,
                           RealFFTFreeF32_L6};
    frees[level](spec);
  }
  int level;
  RealFFTSpecF32* spec = nullptr;
};

const int kOrders[] = {5, 6, 7, 9, 12, 16, 17, 18, 19, 20, 21};

// Fed FFTW's complex DFT of the packed input, the forward recombination gives FFTW's r2c spectrum
// (floats 0 and 1 left as the entry wrote them) at every alignment; bin N/4 becomes conj Z[N/4]
// in the direct layout; levels 4 and 5 agree bit for bit where their layouts agree.
TEST(RecombineUpperF32, ForwardGivesTheRealSpectrum) {
  using Fn = void (*)(float*, int, int, const float*);
  const Fn fns[3] = {RealFFTRecombineFwdF32_L4, RealFFTRecombineFwdF32_L5,
                     RealFFTRecombineFwdF32_L6};
  for (int order : kOrders) {
    const int64_t N = int64_t(1) << order;
    const int half = int(N / 2);
    const std::vector<float> x = Signal(size_t(N), 900 + uint64_t(order));
    const long double norm = Norm(x.data(), x.size());
    const std::vector<long double> Zd = FftwDft(x.data(), half, FFTW_FORWARD);
    const std::vector<long double> X = FftwReal(x);
    std::vector<float> Z(Zd.begin(), Zd.end());
    const float r = Z[0], s = Z[1];
    Z[0] = r + s;
    Z[1] = r - s;
    // Expected: X[0], X[N/2], then bins 1 .. N/2-1.
    std::vector<long double> expect(X.begin(), X.begin() + N);
    expect[0] = Z[0];
    expect[1] = Z[1];
    std::vector<float> level4;
    for (int i = 0; i < 3; ++i) {
      const int level = 4 + i;
      if (!fftest::LevelAvailable(level)) {
        std::printf("skipping level %d: processor lacks it\n", level);
        continue;
      }
      const Record rec(level, order);
      const bool direct = order < (level == 4 ? 21 : 19);
      for (size_t off : {size_t(0), size_t(8), size_t(4)}) {
        const std::string where = "level " + std::to_string(level) + ", order " +
                                  std::to_string(order) + ", offset " + std::to_string(off);
        OffsetBuffer<float> d(size_t(N), off);
        std::memcpy(d.data(), Z.data(), size_t(N) * 4);
        fns[i](d.data(), half, 1, rec.spec->recombineForward);
        ASSERT_TRUE(d.GuardsIntact()) << where;
        ASSERT_EQ(d[0], Z[0]) << where;
        ASSERT_EQ(d[1], Z[1]) << where;
        ASSERT_TRUE(fftest::WithinTolerance(d.data(), expect, order, norm)) << where;
        const size_t q = size_t(half);  // bin N/4
        if (direct) {
          ASSERT_EQ(d[q], Z[q]) << where;
          ASSERT_EQ(d[q + 1], -Z[q + 1]) << where;
        }
        if (level == 4 && off == 0) level4.assign(d.data(), d.data() + N);
        if (level == 5 && !level4.empty() && (order < 19 || order >= 21)) {
          ASSERT_TRUE(fftest::BitwiseEqual(level4.data(), d.data(), size_t(N))) << where;
        }
      }
    }
  }
}

// The half-size complex codelets of 16, 32 (and 64 at levels 5 and 6) points, the X[0]/X[N/2]
// step and the level's recombination give FFTW's real spectrum of orders 5, 6 (and 7), unscaled
// and scaled.
TEST(RecombineUpperF32, HalfSizeCodeletsThenRecombinationGiveTheRealSpectrum) {
  using Fn = void (*)(float*, int, int, const float*);
  using Plain = void (*)(const float*, float*);
  using Scaled = void (*)(const float*, float*, float);
  struct Level {
    int level;
    Fn recombine;
    Plain plain[3];
    Scaled scaled[3];
  };
  const Level levels[3] = {
      {4,
       RealFFTRecombineFwdF32_L4,
       {ComplexFwdCodeletF32_16_L4, ComplexFwdCodeletF32_32_L4, nullptr},
       {ComplexFwdCodeletScaledF32_16_L4, ComplexFwdCodeletScaledF32_32_L4, nullptr}},
      {5,
       RealFFTRecombineFwdF32_L5,
       {ComplexFwdCodeletF32_16_L5, ComplexFwdCodeletF32_32_L5, ComplexFwdCodeletF32_64_L5},
       {ComplexFwdCodeletScaledF32_16_L5, ComplexFwdCodeletScaledF32_32_L5,
        ComplexFwdCodeletScaledF32_64_L5}},
      {6,
       RealFFTRecombineFwdF32_L6,
       {ComplexFwdCodeletF32_16_L6, ComplexFwdCodeletF32_32_L6, ComplexFwdCodeletF32_64_L6},
       {ComplexFwdCodeletScaledF32_16_L6, ComplexFwdCodeletScaledF32_32_L6,
        ComplexFwdCodeletScaledF32_64_L6}}};
  for (const Level& L : levels) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int i = 0; i < 3 && L.plain[i]; ++i) {
      const int order = 5 + i;
      const int N = 1 << order, half = N / 2;
      const Record rec(L.level, order);
      for (uint64_t seed : {1u, 2u, 3u}) {
        const std::vector<float> x = Signal(size_t(N), 950 + seed);
        const long double norm = Norm(x.data(), x.size());
        const std::vector<long double> X = FftwReal(x);
        for (float f : {1.0f, 0.25f, 3.0f}) {
          const std::string where = "level " + std::to_string(L.level) + ", order " +
                                    std::to_string(order) + ", factor " + std::to_string(f);
          std::vector<long double> expect(X.begin(), X.begin() + N);
          expect[1] = X[size_t(N)];
          for (auto& v : expect) v *= f;
          OffsetBuffer<float> d(size_t(N), 0);
          if (f == 1.0f)
            L.plain[i](x.data(), d.data());
          else
            L.scaled[i](x.data(), d.data(), f);
          const float r = d[0], s = d[1];
          d[0] = r + s;
          d[1] = r - s;
          L.recombine(d.data(), half, 1, rec.spec->recombineForward);
          ASSERT_TRUE(d.GuardsIntact()) << where;
          ASSERT_TRUE(fftest::WithinTolerance(d.data(), expect, order, norm, f)) << where;
        }
      }
    }
  }
}

// The inverse recombination gives 2 DFT_{N/2}(x[2n] + i x[2n+1]) from the head-packed spectrum
// of x, in place and out of place from a CCS array whose element N/2 is never read; element 0 of
// the destination stays as written; levels 5 and 6 give the same bits.
TEST(RecombineUpperF32, InverseGivesTwiceTheHalfSpectrum) {
  using Fn = void (*)(const float*, float*, int, const float*);
  const Fn fns[4] = {RealFFTInverseRecombineF32_L3, RealFFTInverseRecombineF32_L4,
                     RealFFTInverseRecombineF32_L5, RealFFTInverseRecombineF32_L6};
  const float nan = std::nanf("");
  for (int order : kOrders) {
    const int64_t N = int64_t(1) << order;
    const int h = int(N / 2);
    const std::vector<float> x = Signal(size_t(N), 300 + uint64_t(order));
    const std::vector<long double> Xd = FftwReal(x);
    std::vector<float> ccs(Xd.begin(), Xd.end());  // N + 2 floats
    ccs[size_t(N)] = nan;                          // element h: never read
    ccs[size_t(N) + 1] = nan;
    std::vector<long double> expect = FftwDft(x.data(), h, FFTW_FORWARD);
    for (long double& v : expect) v *= 2;
    long double spectrum2 = 0;
    for (int64_t i = 0; i < N; ++i) spectrum2 += Xd[size_t(i)] * Xd[size_t(i)];
    const long double norm = std::sqrt(2 * spectrum2);
    std::vector<float> level5;
    for (int i = 0; i < 4; ++i) {
      const int level = 3 + i;
      if (!fftest::LevelAvailable(level)) {
        std::printf("skipping level %d: processor lacks it\n", level);
        continue;
      }
      const Record rec(level, order);
      for (size_t off : {size_t(0), size_t(8), size_t(4)}) {
        const std::string where = "level " + std::to_string(level) + ", order " +
                                  std::to_string(order) + ", offset " + std::to_string(off);
        OffsetBuffer<float> src(size_t(N) + 2, off), dst(size_t(N), off);
        std::memcpy(src.data(), ccs.data(), (size_t(N) + 2) * 4);
        dst[0] = 7.0f;
        dst[1] = -3.0f;
        expect[0] = 7.0f;
        expect[1] = -3.0f;
        fns[i](src.data(), dst.data(), h, rec.spec->recombineInverse);
        ASSERT_TRUE(dst.GuardsIntact()) << where;
        ASSERT_EQ(dst[0], 7.0f) << where;
        ASSERT_EQ(dst[1], -3.0f) << where;
        ASSERT_TRUE(fftest::WithinTolerance(dst.data(), expect, order, norm)) << where;
        // The middle element: (2 R, -2 I).
        ASSERT_EQ(dst[size_t(h)], 2 * ccs[size_t(h)]) << where;
        ASSERT_EQ(dst[size_t(h) + 1], -2 * ccs[size_t(h) + 1]) << where;
        // In place from the head-packed layout: the same bits.
        OffsetBuffer<float> io(size_t(N), off);
        std::memcpy(io.data(), ccs.data(), size_t(N) * 4);
        io[0] = 7.0f;
        io[1] = -3.0f;
        fns[i](io.data(), io.data(), h, rec.spec->recombineInverse);
        ASSERT_TRUE(fftest::BitwiseEqual(dst.data(), io.data(), size_t(N)))
            << "in place, " << where;
        if (level == 5 && off == 0) level5.assign(dst.data(), dst.data() + N);
        if (level == 6 && !level5.empty()) {
          ASSERT_TRUE(fftest::BitwiseEqual(level5.data(), dst.data(), size_t(N))) << where;
        }
      }
    }
  }
}

// ---- Scaling ---------------------------------------------------------------------------------

// Every path (counts around each level's vector thresholds, long arrays, every 4-byte and three
// odd byte offsets) gives the element-wise product; 1.0 keeps the bits, NaN payloads included;
// +-0.0 writes +0.0 even over NaN and infinity; null data is reported before a bad count.
TEST(ScalingUpperF32, ProductsAndTheSpecialFactors) {
  using Fn = int (*)(float, float*, int);
  const Fn fns[3] = {MultiplyConstInPlaceF32_L4, MultiplyConstInPlaceF32_L5,
                     MultiplyConstInPlaceF32_L6};
  std::vector<int> counts;
  for (int c = 1; c <= 70; ++c) counts.push_back(c);
  for (int c : {262144 + 8 + 5, 262144 + 40}) counts.push_back(c);
  uint32_t payload = 0x7FC01234u;
  float qnan;
  std::memcpy(&qnan, &payload, 4);
  for (int i = 0; i < 3; ++i) {
    const int level = 4 + i;
    if (!fftest::LevelAvailable(level)) {
      std::printf("skipping level %d: processor lacks it\n", level);
      continue;
    }
    float one = 1.0f;
    EXPECT_EQ(fns[i](2.0f, nullptr, 0), kStatusNullPointer);
    EXPECT_EQ(fns[i](2.0f, nullptr, 5), kStatusNullPointer);
    EXPECT_EQ(fns[i](2.0f, &one, 0), kStatusBadSize);
    EXPECT_EQ(fns[i](0.0f, &one, -1), kStatusBadSize);
    EXPECT_EQ(one, 1.0f);
    for (int count : counts)
      for (size_t off : {0, 4, 8, 12, 16, 20, 24, 28, 1, 2, 3}) {
        if (count > 1000 && off != 0 && off != 4 && off != 1) continue;
        const size_t n = size_t(count);
        std::vector<float> v = Signal(n, uint64_t(count) * 31 + off);
        v[0] = qnan;
        if (n > 2) v[n - 1] = -INFINITY;
        std::vector<uint8_t> raw(n * 4 + 160, 0xC5);
        uint8_t* at = reinterpret_cast<uint8_t*>(
                          (reinterpret_cast<uintptr_t>(raw.data()) + 64 + 63) & ~uintptr_t(63)) +
                      off;
        auto* p = reinterpret_cast<float*>(at);
        for (float factor : {0.37f, -3.0f, 1.0f, 0.0f, -0.0f, qnan}) {
          std::memcpy(at, v.data(), n * 4);
          ASSERT_EQ(fns[i](factor, p, count), kStatusOk);
          ASSERT_EQ(at[-1], 0xC5);
          ASSERT_EQ(at[n * 4], 0xC5);
          std::vector<float> out(n);
          std::memcpy(out.data(), at, n * 4);
          for (size_t k = 0; k < n; ++k) {
            float expect = v[k] * factor;
            if (factor == 1.0f) expect = v[k];
            if (factor == 0.0f) expect = 0.0f;
            ASSERT_EQ(std::memcmp(&out[k], &expect, 4), 0)
                << "level " << level << " count " << count << " offset " << off << " factor "
                << factor << " element " << k;
          }
        }
      }
  }
}

}  // namespace
}  // namespace vexaperf
