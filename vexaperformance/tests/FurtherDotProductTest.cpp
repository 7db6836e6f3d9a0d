// The further dot-product kernels of every level block against models of their orders, exact
// integer sums, and the scaled members' rounding.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {
namespace {

using namespace vexaperf::testing;

struct Block {
  int32_t level;
  decltype(&DotProductF32ToF64_L1) f32ToF64;
  decltype(&DotProductF32CF32ToCF64_L1) f32cf32ToCF64;
  decltype(&DotProductCF32ToCF64_L1) cf32ToCF64;
  decltype(&DotProductF32CF32_L1) f32cf32;
  decltype(&DotProductCF32_L1) cf32;
  decltype(&DotProductF64CF64_L1) f64cf64;
  decltype(&DotProductCF64_L1) cf64;
  decltype(&DotProductS32Scaled_L1) s32Scaled;
  decltype(&DotProductS32CS32Scaled_L1) s32cs32Scaled;
  decltype(&DotProductCS32Scaled_L1) cs32Scaled;
  decltype(&DotProductS16S32Scaled_L1) s16s32Scaled;
  decltype(&DotProductS16ToS64_L1) s16ToS64;
  decltype(&DotProductS16CS16ToCS64_L1) s16cs16ToCS64;
  decltype(&DotProductCS16ToCS64_L1) cs16ToCS64;
  decltype(&DotProductS16ToS64Ladder_L1) s16Ladder;
};

#define VEXA_BLOCK(N, L)                                                                      \
  Block {                                                                                     \
    N, DotProductF32ToF64_##L, DotProductF32CF32ToCF64_##L, DotProductCF32ToCF64_##L,         \
        DotProductF32CF32_##L, DotProductCF32_##L, DotProductF64CF64_##L, DotProductCF64_##L, \
        DotProductS32Scaled_##L, DotProductS32CS32Scaled_##L, DotProductCS32Scaled_##L,       \
        DotProductS16S32Scaled_##L, DotProductS16ToS64_##L, DotProductS16CS16ToCS64_##L,      \
        DotProductCS16ToCS64_##L, DotProductS16ToS64Ladder_##L                                \
  }

std::vector<Block> Blocks() {
  std::vector<Block> out;
  for (const Block& b : {VEXA_BLOCK(1, L1), VEXA_BLOCK(2, L2), VEXA_BLOCK(4, L4), VEXA_BLOCK(5, L5),
                         VEXA_BLOCK(6, L6)}) {
    if (ProcessorSupportsLevel(b.level))
      out.push_back(b);
    else
      GTEST_LOG_(INFO) << "skipping level " << b.level << ": the processor lacks its instructions";
  }
  return out;
}

bool Al(const void* p, uintptr_t k) { return reinterpret_cast<uintptr_t>(p) % k == 0; }

// ---- models ----------------------------------------------------------------------------------

double ModelF32ToF64(const float* a, const float* b, int64_t n) {
  double v0[2] = {}, v1[2] = {};
  int64_t i = 0;
  auto q = [&](int64_t k) { return double(Ld(a + k)) * double(Ld(b + k)); };
  for (; i + 6 <= n; i += 6)
    for (int k = 0; k < 6; ++k) {
      double* acc = k / 2 == 1 ? v1 : v0;  // pairs go v0, v1, v0
      acc[k % 2] = acc[k % 2] + q(i + k);
    }
  for (; i < n; ++i) v1[0] += q(i);
  return (v0[0] + v1[0]) + (v0[1] + v1[1]);
}

void ModelF32CF32(const float* a, const float* b, int64_t n, float* out) {
  float slot[2][2][2] = {};  // [accumulator][slot][re/im]
  auto c = [&](int acc, int s, int64_t k) {
    slot[acc][s][0] += Ld(a + k) * Ld(b + 2 * k);
    slot[acc][s][1] += Ld(a + k) * Ld(b + 2 * k + 1);
  };
  const bool bPast8 = reinterpret_cast<uintptr_t>(b) % 16 == 8;
  const int64_t block = (!Al(b, 8) || (bPast8 && !Al(a, 4))) ? 6 : 12;
  int64_t i = 0;
  if (bPast8) c(0, 0, i++);
  for (; i + block <= n; i += block)
    for (int64_t k = 0; k < block; ++k) c(int((k / 2) % 2), int(k % 2), i + k);
  for (; i < n; ++i) c(0, 0, i);
  for (int part = 0; part < 2; ++part)
    out[part] = (slot[0][0][part] + slot[1][0][part]) + (slot[0][1][part] + slot[1][1][part]);
}

void ModelCF32(const float* a, const float* b, int64_t n, float* out) {
  // X and Y per slot: [slot][re/im]
  float x[2][2] = {}, y[2][2] = {};
  auto add = [&](int s, int64_t k, bool exchanged) {
    const float ar = Ld(a + 2 * k), ai = Ld(a + 2 * k + 1), br = Ld(b + 2 * k),
                bi = Ld(b + 2 * k + 1);
    const float p = exchanged ? br : ar, q = exchanged ? bi : ai;
    const float r = exchanged ? ar : br, t = exchanged ? ai : bi;
    x[s][0] += p * r, x[s][1] += p * t;
    y[s][0] += q * r, y[s][1] += q * t;
  };
  int64_t first = 0;
  bool exchanged = !Al(a, 16) && Al(b, 16);
  if (!Al(a, 16) && !Al(b, 16) && (Al(a, 8) || Al(b, 8))) {
    add(0, 0, false);
    first = 1;
    exchanged = !Al(a + 2, 16);
  }
  for (int64_t k = first; k < n; ++k) add(int((k - first) % 2), k, exchanged);
  out[0] = (x[0][0] - y[0][1]) + (x[1][0] - y[1][1]);
  out[1] = (x[0][1] + y[0][0]) + (x[1][1] + y[1][0]);
}

void ModelF64CF64(const double* a, const double* b, int64_t n, double* out) {
  double v[4][2] = {};
  auto c = [&](int acc, int64_t k) {
    v[acc][0] += Ld(a + k) * Ld(b + 2 * k);
    v[acc][1] += Ld(a + k) * Ld(b + 2 * k + 1);
  };
  int64_t i = 0;
  if (Al(b, 16))
    for (; i + 4 <= n; i += 4)
      for (int k = 0; k < 4; ++k) c(k, i + k);
  else
    for (; i + 3 <= n; i += 3) c(2, i), c(3, i + 1), c(2, i + 2);
  for (; i < n; ++i) c(0, i);
  for (int p = 0; p < 2; ++p) out[p] = (v[0][p] + v[1][p]) + (v[2][p] + v[3][p]);
}

template <typename T, typename S>
void ModelComplexXY(const T* a, const T* b, int64_t n, S* out) {
  S x[2] = {}, y[2] = {};
  for (int64_t k = 0; k < n; ++k) {
    const S ar = S(Ld(a + 2 * k)), ai = S(Ld(a + 2 * k + 1)), br = S(Ld(b + 2 * k)),
            bi = S(Ld(b + 2 * k + 1));
    x[0] += ar * br, x[1] += ar * bi, y[0] += ai * br, y[1] += ai * bi;
  }
  out[0] = x[0] - y[1];
  out[1] = x[1] + y[0];
}

void ModelF32CF32ToCF64(const float* a, const float* b, int64_t n, double* out) {
  double v[2][2] = {};
  auto c = [&](int acc, int64_t k) {
    v[acc][0] += double(Ld(a + k)) * double(Ld(b + 2 * k));
    v[acc][1] += double(Ld(a + k)) * double(Ld(b + 2 * k + 1));
  };
  int64_t i = 0;
  if (reinterpret_cast<uintptr_t>(a) % 8 == 4) c(0, i++);
  for (; i + 4 <= n; i += 4) c(0, i), c(1, i + 1), c(0, i + 2), c(1, i + 3);
  for (; i < n; ++i) c(1, i);
  out[0] = v[0][0] + v[1][0];
  out[1] = v[0][1] + v[1][1];
}

template <typename T>
bool SameBits(const T* x, const T* y, int count) {
  return std::memcmp(x, y, sizeof(T) * size_t(count)) == 0;
}

TEST(FurtherDotProducts, FloatAndComplexMembersFollowTheirOrders) {
  std::mt19937 rng(5);
  Arena arenaA(4096), arenaB(4096);
  std::vector<float> fa(400), fb(400);
  std::vector<double> da(400), db(400);
  FillSpread(fa.data(), fa.size(), rng);
  FillSpread(fb.data(), fb.size(), rng);
  FillSpread(da.data(), da.size(), rng);
  FillSpread(db.data(), db.size(), rng);
  for (const Block& blk : Blocks())
    for (size_t oa : {0, 4, 8, 12})
      for (size_t ob : {0, 4, 8, 12}) {
        float* a = arenaA.At<float>(oa);
        float* b = arenaB.At<float>(ob);
        std::memcpy(a, fa.data(), 400 * 4);
        std::memcpy(b, fb.data(), 400 * 4);
        for (int64_t n = 1; n <= 100; ++n) {
          double got[2], want[2];
          float fgot[2], fwant[2];
          SCOPED_TRACE(::testing::Message()
                       << "level " << blk.level << " offsets " << oa << "," << ob << " n " << n);
          blk.f32ToF64(a, b, n, got);
          want[0] = ModelF32ToF64(a, b, n);
          ASSERT_TRUE(SameBits(got, want, 1)) << got[0] << " " << want[0];
          blk.f32cf32ToCF64(a, b, n, got);
          ModelF32CF32ToCF64(a, b, n, want);
          ASSERT_TRUE(SameBits(got, want, 2));
          blk.cf32ToCF64(a, b, n, got);
          ModelComplexXY<float, double>(a, b, n, want);
          ASSERT_TRUE(SameBits(got, want, 2));
          blk.f32cf32(a, b, n, fgot);
          ModelF32CF32(a, b, n, fwant);
          ASSERT_TRUE(SameBits(fgot, fwant, 2));
          blk.cf32(a, b, n, fgot);
          ModelCF32(a, b, n, fwant);
          ASSERT_TRUE(SameBits(fgot, fwant, 2));

          double* x = arenaA.At<double>(oa * 2);
          double* y = arenaB.At<double>(ob * 2);
          std::memcpy(x, da.data(), 200 * 8);
          std::memcpy(y, db.data(), 200 * 8);
          const int64_t m = n / 2 + 1;
          blk.f64cf64(x, y, m, got);
          ModelF64CF64(x, y, m, want);
          ASSERT_TRUE(SameBits(got, want, 2));
          blk.cf64(x, y, m, got);
          ModelComplexXY<double, double>(x, y, m, want);
          ASSERT_TRUE(SameBits(got, want, 2));
        }
      }
}

TEST(FurtherDotProducts, ComplexProductsAreNotConjugated) {
  alignas(16) float fa[2] = {1, 2}, fb[2] = {3, 4}, fout[2];
  alignas(16) double da[2] = {1, 2}, db[2] = {3, 4}, dout[2];
  alignas(16) int32_t ia[2] = {1, 2}, ib[2] = {3, 4}, iout[2];
  alignas(16) int16_t sa[2] = {1, 2}, sb[2] = {3, 4};
  alignas(16) int64_t lout[2];
  const double one = 1.0;
  for (const Block& blk : Blocks()) {
    blk.cf32(fa, fb, 1, fout);
    EXPECT_EQ(fout[0], -5.0f);
    EXPECT_EQ(fout[1], 10.0f);
    blk.cf32ToCF64(fa, fb, 1, dout);
    EXPECT_EQ(dout[0], -5.0);
    EXPECT_EQ(dout[1], 10.0);
    blk.cf64(da, db, 1, dout);
    EXPECT_EQ(dout[0], -5.0);
    EXPECT_EQ(dout[1], 10.0);
    blk.cs32Scaled(ia, ib, 1, iout, &one);
    EXPECT_EQ(iout[0], -5);
    EXPECT_EQ(iout[1], 10);
    blk.cs16ToCS64(sa, sb, 1, lout);
    EXPECT_EQ(lout[0], -5);
    EXPECT_EQ(lout[1], 10);
  }
  DotProductCF64_L3(da, db, 1, dout);
  EXPECT_EQ(dout[0], -5.0);
  EXPECT_EQ(dout[1], 10.0);
}

TEST(FurtherDotProducts, Level3ScalarComplexDoubles) {
  std::mt19937 rng(11);
  std::vector<double> a(300), b(300);
  FillSpread(a.data(), a.size(), rng);
  FillSpread(b.data(), b.size(), rng);
  for (uint32_t n = 1; n <= 140; ++n) {
    double got[2], want[2] = {0, 0};
    // Even-offset elements feed (s0, s1), odd ones (s2, s3), each in ascending order.
    double s[4] = {};
    for (uint32_t k = 0; k < n; ++k) {
      s[(k % 2) * 2] += a[k] * b[2 * k];
      s[(k % 2) * 2 + 1] += a[k] * b[2 * k + 1];
    }
    want[0] = s[0] + s[2];
    want[1] = s[1] + s[3];
    DotProductF64CF64_L3(a.data(), b.data(), n, got);
    ASSERT_TRUE(SameBits(got, want, 2)) << n;

    double re[2] = {}, im[2] = {};
    for (uint32_t k = 0; k < n; ++k) {
      const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
      re[k % 2] = (re[k % 2] + ar * br) - ai * bi;
      im[k % 2] = (im[k % 2] + ar * bi) + ai * br;
    }
    want[0] = re[0] + re[1];
    want[1] = im[0] + im[1];
    DotProductCF64_L3(a.data(), b.data(), n, got);
    ASSERT_TRUE(SameBits(got, want, 2)) << n;
  }
}

TEST(FurtherDotProducts, Exact16BitSums) {
  std::mt19937 rng(3);
  Arena arena(8192);
  for (const Block& blk : Blocks()) {
    alignas(16) int16_t minA[16], minB[16];
    for (int i = 0; i < 16; ++i) minA[i] = minB[i] = INT16_MIN;
    int64_t out = 0;
    blk.s16ToS64(minA, minB, 16, &out);
    EXPECT_EQ(out, 16ll << 30);
    blk.s16Ladder(minA, minB, 16, &out);
    EXPECT_EQ(out, 16ll << 30);

    for (size_t off : {0, 1, 2, 6}) {
      int16_t* a = arena.At<int16_t>(off);
      int16_t* b = arena.At<int16_t>(2048 + off * 3);
      for (int i = 0; i < 1000; ++i) {
        St(a + i, int16_t(rng() % 3 == 0 ? INT16_MIN : rng()));
        St(b + i, int16_t(rng() % 3 == 0 ? INT16_MIN : rng()));
      }
      for (int64_t n : {1, 2, 3, 15, 16, 17, 100, 499}) {
        int64_t s = 0, re = 0, im = 0, cre = 0, cim = 0;
        for (int64_t i = 0; i < n; ++i) {
          s += int64_t(Ld(a + i)) * Ld(b + i);
          re += int64_t(Ld(a + i)) * Ld(b + 2 * i);
          im += int64_t(Ld(a + i)) * Ld(b + 2 * i + 1);
          cre += int64_t(Ld(a + 2 * i)) * Ld(b + 2 * i) -
                 int64_t(Ld(a + 2 * i + 1)) * Ld(b + 2 * i + 1);
          cim += int64_t(Ld(a + 2 * i)) * Ld(b + 2 * i + 1) +
                 int64_t(Ld(a + 2 * i + 1)) * Ld(b + 2 * i);
        }
        int64_t got[2];
        blk.s16ToS64(a, b, n, got);
        EXPECT_EQ(got[0], s) << n;
        blk.s16Ladder(a, b, n, got);
        EXPECT_EQ(got[0], s) << n;
        blk.s16cs16ToCS64(a, b, n, got);
        EXPECT_EQ(got[0], re);
        EXPECT_EQ(got[1], im);
        blk.cs16ToCS64(a, b, n, got);
        EXPECT_EQ(got[0], cre);
        EXPECT_EQ(got[1], cim);
      }
    }
  }
}

TEST(FurtherDotProducts, ScaledRoundingAndSaturation) {
  const double nan = std::nan("");
  struct Row {
    int32_t a;
    double scale;
    int32_t expect;
  } rows[] = {
      {5, 0.5, 2},  // 2.5: ties to even
      {7, 0.5, 4},  // 3.5
      {-5, 0.5, -2},
      {1, 2147483647.5, INT32_MAX},  // above the limit
      {1, 2147483647.4, INT32_MAX},  // rounds to the limit itself
      {-1, 2147483648.0, INT32_MIN},
      {-1, 2147483649.0, INT32_MIN},
      {1, nan, INT32_MIN},
      {3, 1e300, INT32_MAX},
  };
  for (const Block& blk : Blocks())
    for (const auto& row : rows) {
      alignas(16) int32_t a[1] = {row.a}, one[1] = {1}, cone[2] = {1, 0}, out[2];
      alignas(16) int16_t a16[1] = {int16_t(row.a)};
      blk.s32Scaled(a, one, 1, out, &row.scale);
      EXPECT_EQ(out[0], row.expect) << row.a << " * " << row.scale;
      blk.s16s32Scaled(a16, one, 1, out, &row.scale);
      EXPECT_EQ(out[0], row.expect);
      blk.s32cs32Scaled(a, cone, 1, out, &row.scale);
      EXPECT_EQ(out[0], row.expect);
      EXPECT_EQ(out[1], std::isnan(row.scale) ? INT32_MIN : 0);
    }
}

TEST(FurtherDotProducts, ScaledMembersRoundToNearestAndRestoreTheCallersMode) {
  const int saved = std::fegetround();
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  alignas(16) int32_t a[1] = {7}, b[1] = {1}, out[1];
  const double half = 0.5;
  for (const Block& blk : Blocks()) {
    blk.s32Scaled(a, b, 1, out, &half);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  }
  std::fesetround(saved);
}

TEST(FurtherDotProducts, ScaledSumsFollowTheirOrders) {
  std::mt19937 rng(17);
  Arena arena(16384);
  const double scale = 1.0 / 1024;
  for (const Block& blk : Blocks())
    for (size_t off : {0, 2, 4, 8}) {
      int32_t* a = arena.At<int32_t>(off * 2);
      int32_t* b = arena.At<int32_t>(8192 + off);
      int16_t* s = arena.At<int16_t>(4096 + off);
      for (int i = 0; i < 600; ++i) {
        St(a + i, int32_t(rng()));
        St(b + i, int32_t(rng()) >> (rng() % 24));
        St(s + i, int16_t(rng()));
      }
      for (int64_t n = 1; n <= 150; ++n) {
        auto q = [&](int64_t k) { return double(Ld(a + k)) * double(Ld(b + k)); };
        double v0[2] = {}, v1[2] = {};
        int64_t i = 0;
        for (; n - i >= 12; i += 6)
          for (int k = 0; k < 6; ++k) {
            double* acc = k / 2 == 1 ? v1 : v0;
            acc[k % 2] = acc[k % 2] + q(i + k);
          }
        for (; i < n; ++i) v0[0] += q(i);
        const double t = ((v0[0] + v1[0]) + (v0[1] + v1[1])) * scale;
        int32_t got[2];
        blk.s32Scaled(a, b, n, got, &scale);
        ASSERT_EQ(got[0], t > INT32_MAX   ? INT32_MAX
                          : t < INT32_MIN ? INT32_MIN
                                          : int32_t(std::nearbyint(t)))
            << n;

        auto r = [&](int64_t k) { return double(Ld(s + k)) * double(Ld(b + k)); };
        double w0[2] = {}, w1[2] = {};
        i = 0;
        for (; i < n && reinterpret_cast<uintptr_t>(s + i) % 16 != 0; ++i) w0[0] += r(i);
        for (; n - i >= 8; i += 8)
          for (int k = 0; k < 8; ++k) {
            double* acc = (k / 2) % 2 ? w1 : w0;  // pairs go w0, w1, w0, w1
            acc[k % 2] = acc[k % 2] + r(i + k);
          }
        for (; i < n; ++i) w0[0] += r(i);
        const double u = ((w0[0] + w1[0]) + (w0[1] + w1[1])) * scale;
        blk.s16s32Scaled(s, b, n, got, &scale);
        ASSERT_EQ(got[0], u > INT32_MAX   ? INT32_MAX
                          : u < INT32_MIN ? INT32_MIN
                                          : int32_t(std::nearbyint(u)))
            << n;
      }
    }
}

}  // namespace
}  // namespace vexaperf
