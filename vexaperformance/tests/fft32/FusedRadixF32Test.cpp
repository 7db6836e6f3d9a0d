// The level-1 complex kernels against FFTW's complex DFT (double as the oracle, single precision
// run beside it under the same bound), and the bit-for-bit agreements between their paths.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FFTHarness.h"
#include "fft32/BitReverseF32.h"
#include "fft32/FusedRadixF32.h"
#include "fftrecord/LevelTablesF32.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;

struct LevelBuilders {
  float* (*sine)(int32_t, float*);
  float* (*twiddles)(int32_t, const float*, int32_t, float*);
  int32_t* (*index)(int32_t, int32_t*);
};
const LevelBuilders kBuilders[3] = {
    {BuildSineTableF32_L1, BuildMixedRadixTwiddlesF32_L1, BuildBitReversalIndexTable_L1},
    {BuildSineTableF32_L2, BuildMixedRadixTwiddlesF32_L2, BuildBitReversalIndexTable_L2},
    {BuildSineTableF32_L3, BuildMixedRadixTwiddlesF32_L3, BuildBitReversalIndexTable_L3}};

// A level's twiddle and index tables for 2^m points, built as its records build them.
struct Tables {
  Tables(int level, int m)
      : sine(size_t(1) << m),
        twiddles(2 * (size_t(1) << m) + 64),
        index((size_t(1) << m) / 4 + 64) {
    const LevelBuilders& B = kBuilders[level - 1];
    B.sine(m + 1, sine.data());
    tw_ = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(twiddles.data()) + 63) &
                                   ~uintptr_t(63));
    B.twiddles(m, sine.data(), m + 1, tw_);
    B.index(m, index.data());
  }
  std::vector<float> sine, twiddles;
  std::vector<int32_t> index;
  float* tw_;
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
using Copy = void (*)(const float*, float*, int64_t, const int32_t*);
struct Level {
  int level;
  int lastFused, lastButterflies;  // largest m of each routine
  Copy reverse;
  Fused fused[2];  // forward, inverse
  Butterflies butterflies[2];
};
const Level kLevels[3] = {{1,
                           15,
                           16,
                           BitReverseCopyF32_L1,
                           {ComplexFFTFusedF32_L1, ComplexFFTInvFusedF32_L1},
                           {ComplexFFTButterfliesF32_L1, ComplexFFTInvButterfliesF32_L1}},
                          {2,
                           17,
                           17,
                           BitReverseCopyF32_L2,
                           {ComplexFFTFusedF32_L2, ComplexFFTInvFusedF32_L2},
                           {ComplexFFTButterfliesF32_L2, ComplexFFTInvButterfliesF32_L2}},
                          {3,
                           17,
                           17,
                           BitReverseCopyF32_L3,
                           {ComplexFFTFusedF32_L3, ComplexFFTInvFusedF32_L3},
                           {ComplexFFTButterfliesF32_L3, ComplexFFTInvButterfliesF32_L3}}};
const int kSigns[2] = {FFTW_FORWARD, FFTW_BACKWARD};
const char* const kNames[2] = {"forward", "inverse"};

constexpr float kUntouched = 12345.0f;

// A scalar model of the kernels' arithmetic on bit-reversed data: the radix-4 first pass, then
// twiddled radix-4/8 passes by the level's schedule, each product and sum rounded to float in
// the stated order. Returns interleaved natural order.
std::vector<float> ScalarModel(const std::vector<float>& y, int m, const float* tw, int level,
                               bool inverse) {
  const int64_t n = int64_t(1) << m;
  std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
  for (int64_t p = 0; p < n; ++p) {
    re[size_t(p)] = y[size_t(2 * p)];
    im[size_t(p)] = y[size_t(2 * p + 1)];
  }
  struct C {
    float r, i;
  };
  auto add = [](C a, C b) { return C{a.r + b.r, a.i + b.i}; };
  auto sub = [](C a, C b) { return C{a.r - b.r, a.i - b.i}; };
  auto subI = [](C z, C w) { return C{z.r + w.i, z.i - w.r}; };  // z - i w
  auto addI = [](C z, C w) { return C{z.r - w.i, z.i + w.r}; };  // z + i w
  auto minusI = [&](C z, C w) { return inverse ? addI(z, w) : subI(z, w); };
  auto plusI = [&](C z, C w) { return inverse ? subI(z, w) : addI(z, w); };
  uint32_t rBits = 0x3F3504F4u;
  float r;
  std::memcpy(&r, &rBits, 4);
  auto radix4 = [&](const C* b, C* z) {
    const C s0 = add(b[0], b[1]), d0 = sub(b[0], b[1]), s1 = add(b[2], b[3]), d1 = sub(b[2], b[3]);
    z[0] = add(s0, s1);
    z[2] = sub(s0, s1);
    z[1] = minusI(d0, d1);
    z[3] = plusI(d0, d1);
  };
  auto radix8 = [&](const C* b, C* z) {
    C S[4], D[4];
    for (int j = 0; j < 4; ++j) {
      S[j] = add(b[2 * j], b[2 * j + 1]);
      D[j] = sub(b[2 * j], b[2 * j + 1]);
    }
    const C e0 = add(S[0], S[1]), o0 = add(S[2], S[3]);
    z[0] = add(e0, o0);
    z[4] = sub(e0, o0);
    const C e2 = sub(S[0], S[1]), o2 = sub(S[2], S[3]);
    z[2] = minusI(e2, o2);
    z[6] = plusI(e2, o2);
    const C e1 = minusI(D[0], D[1]), o1 = minusI(D[2], D[3]);
    const C t1 = inverse ? C{r * o1.r - r * o1.i, r * o1.i + r * o1.r}
                         : C{r * o1.r + r * o1.i, r * o1.i - r * o1.r};
    z[1] = add(e1, t1);
    z[5] = sub(e1, t1);
    const C e3 = plusI(D[0], D[1]), o3 = plusI(D[2], D[3]);
    const float a3 = -r * o3.r, b3 = -r * o3.i;
    const C t3 = inverse ? C{a3 + b3, b3 - a3} : C{a3 - b3, b3 + a3};
    z[3] = add(e3, t3);
    z[7] = sub(e3, t3);
  };
  auto span = [&](int64_t base, int64_t L, int R, C* b) {
    for (int o = 0; o < R; ++o) b[o] = {re[size_t(base + o * L)], im[size_t(base + o * L)]};
  };
  auto put = [&](int64_t base, int64_t L, int R, const C* z) {
    for (int u = 0; u < R; ++u) {
      re[size_t(base + u * L)] = z[u].r;
      im[size_t(base + u * L)] = z[u].i;
    }
  };
  C b[8], z[8];
  for (int64_t q = 0; q < n / 4; ++q) {
    span(4 * q, 1, 4, b);
    radix4(b, z);
    put(4 * q, 1, 4, z);
  }
  for (int c = 2; c < m;) {
    bool eight = (m - c) % 3 == 0;
    if (level == 1)
      eight = m - c == 3 || (m - c > 4 && c > 2) ||
              (c == 2 && (m == 7 || m == 10 || m == 11 || m == 13 || m == 14));
    const int R = eight ? 8 : 4;
    const int64_t L = int64_t(1) << c, E = R * L;
    for (int64_t h = 0; h < n / E; ++h)
      for (int64_t k = 0; k < L; ++k) {
        span(h * E + k, L, R, b);
        for (int o = 1; o < R; ++o) {
          const int e = R == 4 ? (o & 1) * 2 + (o >> 1) : (o & 1) * 4 + (o & 2) + (o >> 2);
          const float* g = tw + (k / 4) * 8 * (R - 1) + 8 * (e - 1) + k % 4;
          const float co = g[0], si = g[4];
          const C v = b[o];
          b[o] = inverse ? C{v.r * co + v.i * si, co * v.i - si * v.r}
                         : C{v.r * co - v.i * si, co * v.i + si * v.r};
        }
        if (R == 4)
          radix4(b, z);
        else
          radix8(b, z);
        put(h * E + k, L, R, z);
      }
    tw += (L / 4) * 8 * (R - 1);
    c += R == 8 ? 3 : 2;
  }
  std::vector<float> out(size_t(2 * n));
  for (int64_t p = 0; p < n; ++p) {
    out[size_t(2 * p)] = re[size_t(p)];
    out[size_t(2 * p + 1)] = im[size_t(p)];
  }
  return out;
}

// Per level and size, forward and inverse: butterflies on bit-reversed data against FFTW and
// bit for bit against the scalar model; their blocked output (formats 0 and 2) and unaligned data
// in either format giving the same bits; the fused routine equal to bit reversal plus butterflies
// for an aligned destination (work buffer untouched), in place, and source or destination 8 bytes
// off (the other table walk at levels 2 and 3); level 3 giving level 2's bits.
TEST(FusedRadixF32, AgainstFftwAndBitForBitAcrossPaths) {
  std::vector<std::vector<float>> level2[2];
  for (const Level& L : kLevels) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int m = 6; m <= L.lastButterflies; ++m) {
      const int n = 1 << m;
      const size_t f = size_t(2 * n);
      const Tables t(L.level, m);
      const std::vector<float> z = Signal(f, 4000 + uint64_t(m));
      const long double norm = Norm(z);
      for (int dir = 0; dir < 2; ++dir) {
        const std::vector<long double> Z = FftwDft(z, kSigns[dir]);
        const std::vector<float> single = FftwfDft(z, kSigns[dir]);
        ASSERT_TRUE(fftest::WithinTolerance(single.data(), Z, m, norm)) << "FFTW single, n " << n;
        const Butterflies butterflies = L.butterflies[dir];
        const Fused fused = L.fused[dir];
        const std::string where = std::string(kNames[dir]) + ", n " + std::to_string(n) +
                                  ", level " + std::to_string(L.level);

        OffsetBuffer<float> rev(f, 0), work(f, 0);
        L.reverse(z.data(), rev.data(), n, t.index.data());
        const std::vector<float> permuted(rev.data(), rev.data() + f);
        butterflies(rev.data(), n, t.tw_, work.data(), 1);
        ASSERT_TRUE(fftest::WithinTolerance(rev.data(), Z, m, norm)) << where;
        const std::vector<float> ref(rev.data(), rev.data() + f);
        const std::vector<float> model = ScalarModel(permuted, m, t.tw_, L.level, dir == 1);
        ASSERT_TRUE(fftest::BitwiseEqual(model.data(), ref.data(), f)) << "model, " << where;
        if (L.level == 2) level2[dir].push_back(ref);
        if (L.level == 3) {
          ASSERT_TRUE(fftest::BitwiseEqual(level2[dir][size_t(m - 6)].data(), ref.data(), f))
              << "level 3 against level 2, " << where;
        }
        for (int format : {0, 2}) {
          std::memcpy(rev.data(), permuted.data(), f * 4);
          butterflies(rev.data(), n, t.tw_, work.data(), format);
          const std::vector<float> x = FromBlocked(rev.data(), n);
          ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), x.data(), f))
              << "format " << format << ", " << where;
        }
        for (size_t off : {4, 8})
          for (int format : {1, 0}) {
            OffsetBuffer<float> u(f, off);
            std::memcpy(u.data(), permuted.data(), f * 4);
            butterflies(u.data(), n, t.tw_, work.data(), format);
            const std::vector<float> x =
                format == 1 ? std::vector<float>(u.data(), u.data() + f) : FromBlocked(u.data(), n);
            ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), x.data(), f))
                << off << ", format " << format << ", " << where;
            ASSERT_TRUE(u.GuardsIntact());
          }
        if (m > L.lastFused) continue;

        OffsetBuffer<float> src(f, 0), dst(f, 0), w(f, 0);
        std::memcpy(src.data(), z.data(), f * 4);
        std::fill(w.data(), w.data() + f, kUntouched);
        fused(src.data(), dst.data(), n, t.tw_, t.index.data(), w.data());
        ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), dst.data(), f)) << "fused, " << where;
        for (size_t i = 0; i < f; ++i) ASSERT_EQ(w.data()[i], kUntouched) << "work, " << where;
        ASSERT_TRUE(fftest::BitwiseEqual(z.data(), src.data(), f)) << "source, " << where;
        fused(src.data(), src.data(), n, t.tw_, t.index.data(), w.data());
        ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), src.data(), f)) << "in place, " << where;
        for (size_t sOff : {0, 8})
          for (size_t dOff : {0, 8}) {
            OffsetBuffer<float> s2(f, sOff), d2(f, dOff);
            std::memcpy(s2.data(), z.data(), f * 4);
            fused(s2.data(), d2.data(), n, t.tw_, t.index.data(), w.data());
            ASSERT_TRUE(fftest::BitwiseEqual(ref.data(), d2.data(), f))
                << "offsets " << sOff << "/" << dOff << ", " << where;
            ASSERT_TRUE(d2.GuardsIntact());
          }
      }
    }
  }
}

// The level-3 tables are level 2's, byte for byte.
TEST(FusedRadixF32, LevelThreeTablesAreLevelTwos) {
  for (int m = 6; m <= 17; ++m) {
    const Tables a(2, m), b(3, m);
    const size_t f = size_t(2) << m;
    ASSERT_EQ(std::memcmp(a.tw_, b.tw_, f * 4), 0) << "twiddles, m " << m;
    ASSERT_EQ(a.index, b.index) << "index, m " << m;
  }
}

// An impulse gives exactly 1 + 0i everywhere, ones exactly n at bin 0 and 0 elsewhere.
TEST(FusedRadixF32, ExactResults) {
  for (const Level& L : kLevels) {
    if (!fftest::LevelAvailable(L.level)) {
      std::printf("skipping level %d: processor lacks it\n", L.level);
      continue;
    }
    for (int m = 6; m <= L.lastFused; ++m) {
      const int n = 1 << m;
      const size_t f = size_t(2 * n);
      const Tables t(L.level, m);
      OffsetBuffer<float> x(f, 0), y(f, 0), w(f, 0);
      for (int dir = 0; dir < 2; ++dir) {
        std::fill(x.data(), x.data() + f, 0.0f);
        x[0] = 1.0f;
        L.fused[dir](x.data(), y.data(), n, t.tw_, t.index.data(), w.data());
        for (int k = 0; k < n; ++k)
          ASSERT_TRUE(y[size_t(2 * k)] == 1.0f && y[size_t(2 * k + 1)] == 0.0f)
              << kNames[dir] << " impulse n " << n << " bin " << k << " level " << L.level;
        for (size_t i = 0; i < f; i += 2) x[i] = 1.0f;
        L.fused[dir](x.data(), y.data(), n, t.tw_, t.index.data(), w.data());
        for (int k = 0; k < n; ++k)
          ASSERT_TRUE(y[size_t(2 * k)] == (k == 0 ? float(n) : 0.0f) &&
                      y[size_t(2 * k + 1)] == 0.0f)
              << kNames[dir] << " ones n " << n << " bin " << k << " level " << L.level;
      }
    }
  }
}

}  // namespace
}  // namespace vexaperf
