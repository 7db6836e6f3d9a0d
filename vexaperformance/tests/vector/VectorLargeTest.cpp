// Element counts whose byte counts pass 2^31: every level copies and zeroes all of them (the
// bodies take 32-bit byte counts, so the entries go in pieces). Gigabytes of memory: label large.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

}  // namespace
}  // namespace vexaperf
