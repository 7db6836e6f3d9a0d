// Element counts whose byte counts pass 2^31: every level copies and zeroes all of them (the
// bodies take 32-bit byte counts, so the entries go in pieces), and the complex magnitude reads
// inputs of more than 2^31 elements. Gigabytes of memory: label large.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

struct Members {
  int level;
  int (*copyF32)(const float*, float*, int);
  int (*zeroF32)(float*, int);
  int (*zeroF64)(double*, int);
};
const Members kLevels[] = {
    {0, CopyF32, ZeroF32, ZeroF64},          {1, CopyF32_L1, ZeroF32_L1, ZeroF64_L1},
    {3, CopyF32_L3, ZeroF32_L3, ZeroF64_L3}, {4, CopyF32_L4, ZeroF32_L4, ZeroF64_L4},
    {5, CopyF32_L5, ZeroF32_L5, ZeroF64_L5}, {6, CopyF32_L6, ZeroF32_L6, ZeroF64_L6}};

TEST(VectorLarge, CountsPastTwoGigabytesAreCopiedAndZeroedWhole) {
  const int n = 0x20000000 + 5;  // 2 GB + 20 bytes of floats
  const size_t bytes = size_t(n) * 4;
  // Freed on every way out, a failed assertion's included.
  const std::unique_ptr<float, decltype(&std::free)> aBlock(static_cast<float*>(std::malloc(bytes)),
                                                            &std::free);
  const std::unique_ptr<float, decltype(&std::free)> bBlock(
      static_cast<float*>(std::malloc(bytes + 64)), &std::free);
  float* const a = aBlock.get();
  float* const b = bBlock.get();
  ASSERT_TRUE(a && b);
  for (size_t i = 0; i < size_t(n); i += 4096) a[i] = float(i % 1000);
  a[n - 1] = 42.0f;
  for (const Members& m : kLevels) {
    if (!ProcessorSupportsLevel(m.level)) {
      std::printf("skipping level %d: processor lacks it\n", m.level);
      continue;
    }
    b[n] = -1.0f;
    ASSERT_EQ(m.copyF32(a, b, n), kStatusOk);
    for (size_t i = 0; i < size_t(n); i += 4096) ASSERT_EQ(b[i], a[i]) << m.level << " " << i;
    ASSERT_EQ(b[n - 1], 42.0f);
    ASSERT_EQ(b[0x1ffffff8], a[0x1ffffff8]);
    ASSERT_EQ(b[n], -1.0f);
    ASSERT_EQ(m.zeroF32(b, n), kStatusOk);
    for (size_t i = 0; i < size_t(n); i += 1021) ASSERT_EQ(b[i], 0.0f) << m.level << " " << i;
    ASSERT_EQ(b[n - 1], 0.0f);
    ASSERT_EQ(b[n], -1.0f);
    b[n - 1] = 1.0f;
    const int nd = n / 2;  // 2 GB of doubles
    ASSERT_EQ(m.zeroF64(reinterpret_cast<double*>(b), nd), kStatusOk);
    ASSERT_EQ(reinterpret_cast<double*>(b)[nd - 1], 0.0);
    ASSERT_EQ(b[n - 1], 1.0f);
  }
}

// More than 2^30 complex values: the elements 2i and 2i + 1 of the last ones lie past 2^31. Only
// the values around 2^30 and the last 16 are non-zero. The double members take the same path but
// would need 24 GB.
TEST(VectorLarge, MagnitudesOfMoreThanTwoToThe30Values) {
  struct Row {
    int level;
    int (*op)(const float*, float*, int);
  } rows[] = {{0, ComplexMagnitudeF32},    {1, ComplexMagnitudeF32_L1},
              {3, ComplexMagnitudeF32_L3}, {4, ComplexMagnitudeF32_L4},
              {5, ComplexMagnitudeF32_L5}, {6, ComplexMagnitudeF32_L6}};
  const int n = (1 << 30) + 37;
  const size_t big = size_t(1) << 30;
  const std::unique_ptr<float, decltype(&std::free)> inBlock(
      static_cast<float*>(std::calloc(2 * size_t(n), sizeof(float))), &std::free);
  const std::unique_ptr<float, decltype(&std::free)> outBlock(
      static_cast<float*>(std::malloc((size_t(n) + 1) * sizeof(float))), &std::free);
  float* const src = inBlock.get();
  float* const dst = outBlock.get();
  ASSERT_TRUE(src && dst);
  std::vector<std::pair<size_t, float>> expect = {{0, 0.0f}, {big / 2, 0.0f}};
  for (size_t i : {big - 1, big}) {
    src[2 * i] = 6, src[2 * i + 1] = 8;
    expect.push_back({i, 10.0f});
  }
  for (int k = 1; k <= 16; ++k) {
    const size_t i = size_t(n) - size_t(k);
    src[2 * i] = float(3 * k), src[2 * i + 1] = float(4 * k);
    expect.push_back({i, float(5 * k)});
  }
  for (const Row& r : rows) {
    if (!ProcessorSupportsLevel(r.level)) {
      std::printf("skipping level %d: processor lacks it\n", r.level);
      continue;
    }
    for (const auto& e : expect) dst[e.first] = -1.0f;
    dst[n] = -1.0f;
    ASSERT_EQ(r.op(src, dst, n), kStatusOk) << r.level;
    // Levels 1 to 6 use an estimate of the square root.
    const double tolerance = r.level == 0 ? 0.0 : 0x1p-20;
    for (const auto& e : expect)
      EXPECT_NEAR(dst[e.first], e.second, tolerance * e.second)
          << "level " << r.level << " value " << e.first;
    EXPECT_EQ(dst[n], -1.0f) << r.level;
  }
}

}  // namespace
}  // namespace vexaperf
