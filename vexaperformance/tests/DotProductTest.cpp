// Dot products of every level against a scalar model of each level's summation order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "dispatch/Operations.h"
#include "kernels/dot/DotProductKernels.h"

namespace vexaperf {
namespace {

using namespace vexaperf::testing;

// ---- the model: lanes as plain arrays, following each level's stated order -------------------

template <typename T>
struct Model {
  const T* a;
  const T* b;
  int32_t n;

  T p(int32_t i) const { return Ld(a + i) * Ld(b + i); }
  static bool Al(const void* q, uintptr_t k) { return reinterpret_cast<uintptr_t>(q) % k == 0; }
  T Seq(int32_t from, int32_t to, T s) const {
    for (int32_t i = from; i < to; ++i) s += p(i);
    return s;
  }
  void Swap() { std::swap(a, b); }
};

float F32Level0(Model<float> m) {
  const int32_t n = m.n;
  if (n < 8 || !m.Al(m.b, 4)) return m.Seq(0, n, 0.0f);
  int32_t h = 0;
  while (!m.Al(m.b + h, 16)) ++h;
  if (n < h + 8) return m.Seq(0, n, 0.0f);
  float v0[4] = {m.Seq(0, h, 0.0f), 0, 0, 0}, v1[4] = {0, 0, 0, 0};
  const int32_t end = n - ((n - h) % 8);
  for (int32_t i = h; i < end; i += 8)
    for (int k = 0; k < 4; ++k) {
      v0[k] += m.p(i + k);
      v1[k] += m.p(i + 4 + k);
    }
  float v[4];
  for (int k = 0; k < 4; ++k) v[k] = v0[k] + v1[k];
  return m.Seq(end, n, (v[0] + v[2]) + (v[1] + v[3]));
}

struct Lanes16 {
  float v[4][4] = {};
  void Block16(const Model<float>& m, int32_t i) {
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) v[r][k] += m.p(i + 4 * r + k);
  }
  void Block12(const Model<float>& m, int32_t i) {
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) v[r][k] += m.p(i + 4 * r + k);
  }
  void Pairs(const Model<float>& m, int32_t i) {
    for (; i < m.n; ++i) v[0][i % 2 == 0 ? 0 : 1] += m.p(i);  // relative parity is what counts
  }
  float Final() const {
    float t[4];
    for (int k = 0; k < 4; ++k) t[k] = (v[0][k] + v[1][k]) + (v[2][k] + v[3][k]);
    return (t[0] + t[2]) + (t[1] + t[3]);
  }
};

// Pairs starting at `from`: lane 0 takes offsets from, from+2, ..., lane 1 the others.
void PairsFrom(Lanes16& l, const Model<float>& m, int32_t from) {
  for (int32_t i = from; i < m.n; ++i) l.v[0][(i - from) % 2] += m.p(i);
}

float F32Short(const Model<float>& m) {
  float e = 0, o = 0;
  for (int32_t i = 0; i < m.n; ++i) {
    if (i % 2 == 0 && i + 1 < m.n)
      e += m.p(i);
    else
      o += m.p(i);  // odd offsets, and an odd count's last element
  }
  return o + e;
}

float F32Level1(Model<float> m) {
  if (m.n <= 15) return F32Short(m);
  Lanes16 l;
  int32_t i = 0;
  if (!(m.Al(m.a, 16) && m.Al(m.b, 16))) {
    if (!m.Al(m.b, 4) && m.Al(m.a, 4)) m.Swap();
    for (; i < m.n && !m.Al(m.b + i, 16); ++i) l.v[0][0] += m.p(i);
  }
  for (; m.n - i >= 16; i += 16) l.Block16(m, i);
  PairsFrom(l, m, i);
  return l.Final();
}

float F32Level2(Model<float> m) {
  if (m.n <= 15) return F32Short(m);
  Lanes16 l;
  int32_t i = 0;
  if (m.Al(m.a, 16) && m.Al(m.b, 16)) {
    for (; m.n - i >= 16; i += 16) l.Block16(m, i);
  } else if (!m.Al(m.a, 4) || !m.Al(m.b, 4)) {
  } else {
    if (!m.Al(m.b, 16) && m.Al(m.a, 16)) m.Swap();
    for (; i < m.n && !m.Al(m.b + i, 16); ++i) l.v[0][0] += m.p(i);
    if (m.Al(m.a + i, 16)) {
      for (; m.n - i >= 16; i += 16) l.Block16(m, i);
    } else {
      for (int k = 0; k < 4; ++k) l.v[0][k] += m.p(i + k);
      i += 4;
      for (; m.n - i >= 16; i += 12) l.Block12(m, i);
    }
  }
  PairsFrom(l, m, i);
  return l.Final();
}

float F32Level6(Model<float> m) {
  const int32_t n = m.n;
  if (n < 16 || !m.Al(m.b, 4)) return m.Seq(0, n, 0.0f);
  int32_t h = 0;
  while (!m.Al(m.b + h, 32)) ++h;
  if (n < h + 16) return m.Seq(0, n, 0.0f);
  float v0[8] = {m.Seq(0, h, 0.0f)}, v1[8] = {};
  int32_t end = n - ((n - h) % 16);
  for (int32_t i = h; i < end; i += 16)
    for (int k = 0; k < 8; ++k) {
      v0[k] += m.p(i + k);
      v1[k] += m.p(i + 8 + k);
    }
  auto reduce = [](const float* v) {
    float y[4];
    for (int k = 0; k < 4; ++k) y[k] = v[k] + v[k + 4];
    return (y[0] + y[2]) + (y[1] + y[3]);
  };
  float v[8];
  for (int k = 0; k < 8; ++k) v[k] = v0[k] + v1[k];
  float s = reduce(v);
  if (n - end >= 8) {
    float w[8] = {s};
    for (int k = 0; k < 8; ++k) w[k] += m.p(end + k);
    s = reduce(w);
    end += 8;
  }
  return m.Seq(end, n, s);
}

double F64Level0(Model<double> m) {
  const int32_t n = m.n;
  if (n < 8 || !m.Al(m.b, 8)) return m.Seq(0, n, 0.0);
  const int32_t h = m.Al(m.b, 16) ? 0 : 1;
  if (n < h + 8) return m.Seq(0, n, 0.0);
  double v[4][2] = {{m.Seq(0, h, 0.0), 0}};
  const int32_t end = n - ((n - h) % 8);
  for (int32_t i = h; i < end; i += 8)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 2; ++k) v[r][k] += m.p(i + 2 * r + k);
  double t[2];
  for (int k = 0; k < 2; ++k) t[k] = (v[0][k] + v[1][k]) + (v[2][k] + v[3][k]);
  return m.Seq(end, n, t[0] + t[1]);
}

double F64Level1(Model<double> m) {
  double v[4][2] = {};
  int32_t i = 0;
  bool eights = true;
  if (!(m.Al(m.a, 16) && m.Al(m.b, 16))) {
    if (!m.Al(m.b, 8) && m.Al(m.a, 8)) m.Swap();
    for (; i < m.n && !m.Al(m.b + i, 16); ++i) v[0][0] += m.p(i);
    eights = m.Al(m.a + i, 16);
  }
  if (eights) {
    for (; m.n - i >= 8; i += 8)
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k) v[r][k] += m.p(i + 2 * r + k);
    for (; m.n - i >= 2; i += 2)
      for (int k = 0; k < 2; ++k) v[0][k] += m.p(i + k);
  } else {
    for (; m.n - i >= 6; i += 6)
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k) v[r][k] += m.p(i + 2 * r + k);
  }
  for (; i < m.n; ++i) v[0][0] += m.p(i);
  double t[2];
  for (int k = 0; k < 2; ++k) t[k] = (v[0][k] + v[1][k]) + (v[2][k] + v[3][k]);
  return t[0] + t[1];
}

double F64Level3(Model<double> m) {
  double s[4] = {};
  int32_t i = 0;
  for (; m.n - i >= 8; i += 8)
    for (int k = 0; k < 8; ++k) s[k % 4] += m.p(i + k);
  const int32_t left = m.n - i;
  int slot = 0;
  if (left >= 4)
    for (; slot < 4; ++slot) s[slot] += m.p(i++);
  if (m.n - i >= 2) {
    s[0] += m.p(i++);
    s[1] += m.p(i++);
  }
  if (i < m.n) s[0] += m.p(i);
  return (s[0] + s[1]) + (s[2] + s[3]);
}

float ModelF32(int32_t level, Model<float> m) {
  switch (level) {
    case 0: return F32Level0(m);
    case 1: return F32Level1(m);
    case 6: return F32Level6(m);
    default: return F32Level2(m);
  }
}

double ModelF64(int32_t level, Model<double> m) {
  switch (level) {
    case 0: return F64Level0(m);
    case 3: return F64Level3(m);
    default: return F64Level1(m);
  }
}

template <typename T>
uint64_t Bits(T v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof v);
  return u;
}

// Every level, every length 0..300 and a spread of start offsets (element-aligned, 16-byte
// aligned, and not even element-aligned) against the model, bit for bit.
template <typename T, typename Op, typename ModelFn>
void SweepLevels(Op op, ModelFn model, std::initializer_list<size_t> offsets) {
  std::mt19937 rng(1234);
  Arena arenaA(400 * sizeof(T) + 64), arenaB(400 * sizeof(T) + 64);
  std::vector<T> va(340), vb(340);
  FillSpread(va.data(), va.size(), rng);
  FillSpread(vb.data(), vb.size(), rng);
  int differsFromSequential = 0;
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    for (size_t oa : offsets)
      for (size_t ob : offsets) {
        T* a = arenaA.At<T>(oa);
        T* b = arenaB.At<T>(ob);
        std::memcpy(a, va.data(), 340 * sizeof(T));
        std::memcpy(b, vb.data(), 340 * sizeof(T));
        for (int32_t n = 1; n <= 300; ++n) {
          T got = T(-7);
          ASSERT_EQ(op(a, b, n, &got), kStatusOk);
          const T want = model(level, Model<T>{a, b, n});
          ASSERT_EQ(Bits(got), Bits(want)) << "level " << level << " offsets " << oa << "," << ob
                                           << " n " << n << ": " << got << " vs " << want;
          T seq = 0;
          for (int32_t i = 0; i < n; ++i) seq += Ld(a + i) * Ld(b + i);
          differsFromSequential += Bits(seq) != Bits(got);
        }
      }
  }
  // The data makes the summation order visible: a model that had collapsed into one plain
  // sum would not notice a kernel that did the same.
  EXPECT_GT(differsFromSequential, 1000);
}

TEST(DotProduct, F32EveryLevelMatchesItsSummationOrder) {
  SweepLevels<float>(DotProductF32Op, ModelF32, {0, 1, 2, 4, 8, 12, 16, 20, 24, 28});
}

TEST(DotProduct, F64EveryLevelMatchesItsSummationOrder) {
  SweepLevels<double>(DotProductF64Op, ModelF64, {0, 3, 8, 16, 24});
}

TEST(DotProduct, EntriesCheckPointersThenCount) {
  float fa[4] = {1, 2, 3, 4}, out = 42;
  double da[4] = {1, 2, 3, 4}, dout = 42;
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    out = 42;
    dout = 42;
    EXPECT_EQ(DotProductF32Op(nullptr, fa, 0, &out), kStatusNullPointer);
    EXPECT_EQ(DotProductF32Op(fa, nullptr, 4, &out), kStatusNullPointer);
    EXPECT_EQ(DotProductF32Op(fa, fa, 4, nullptr), kStatusNullPointer);
    EXPECT_EQ(DotProductF32Op(fa, fa, 0, &out), kStatusBadSize);
    EXPECT_EQ(DotProductF32Op(fa, fa, -5, &out), kStatusBadSize);
    EXPECT_EQ(out, 42.0f);
    EXPECT_EQ(DotProductF64Op(da, nullptr, 4, &dout), kStatusNullPointer);
    EXPECT_EQ(DotProductF64Op(da, da, 0, &dout), kStatusBadSize);
    EXPECT_EQ(dout, 42.0);
    EXPECT_EQ(DotProductF32Op(fa, fa, 4, &out), kStatusOk);
    EXPECT_EQ(out, 30.0f);
    EXPECT_EQ(DotProductF64Op(da, da, 4, &dout), kStatusOk);
    EXPECT_EQ(dout, 30.0);
  }
}

TEST(DotProduct, NegativeZeroProductGivesPositiveZero) {
  alignas(64) float fa[1] = {-0.0f}, fb[1] = {1.0f};
  alignas(64) double da[1] = {-0.0}, db[1] = {1.0};
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    float f = 1;
    double d = 1;
    DotProductF32Op(fa, fb, 1, &f);
    DotProductF64Op(da, db, 1, &d);
    EXPECT_FALSE(std::signbit(f)) << level;
    EXPECT_FALSE(std::signbit(d)) << level;
  }
}

TEST(DotProduct, SlotsNameTheLevelKernels) {
  // Levels 2 and 3 share the float entry; the double table has one per level.
  EXPECT_EQ(DotProductF32OpTable[2], DotProductF32OpTable[3]);
  EXPECT_NE(DotProductF64OpTable[2], DotProductF64OpTable[3]);
  for (int s = 0; s < 7; ++s) {
    EXPECT_NE(DotProductF32OpTable[s], nullptr);
    EXPECT_NE(DotProductF64OpTable[s], nullptr);
  }
  EXPECT_EQ(DotProductF32OpTable[7], nullptr);
  EXPECT_EQ(DotProductF64OpTable[8], nullptr);
}

}  // namespace
}  // namespace vexaperf
