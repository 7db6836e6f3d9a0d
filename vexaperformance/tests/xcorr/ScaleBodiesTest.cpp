// Zero-fill and scaling bodies: the level-0 and level-1 byte zero bodies clear exactly their
// bytes at every offset and around their size thresholds; the multiply bodies of levels 1 to 4
// scale every element once on every path (scalar, unaligned, 8- but not 16-byte aligned,
// aligned); the level-2 validating zero fill checks its arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "levels/CpuLevels.h"
#include "levels/Status.h"
#include "scalebodies/ScaleBodies.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

constexpr uint8_t kFill = 0xA5;

// Runs body(p, n) on n bytes at every offset 0..15 from a 64-byte boundary; every byte of the
// range must become 0 and the 64 bytes on either side must keep their pattern.
template <typename Body>
void ExpectClearsExactly(Body body, int n) {
  std::vector<uint8_t> buf(size_t(n) + 256);
  uint8_t* base = buf.data() + (64 - reinterpret_cast<uintptr_t>(buf.data()) % 64) % 64 + 64;
  for (int off = 0; off < 16; ++off) {
    std::fill(buf.begin(), buf.end(), kFill);
    body(base + off, n);
    for (int i = -64; i < n + 64; ++i) {
      const uint8_t want = i >= 0 && i < n ? 0 : kFill;
      ASSERT_EQ(base[off + i], want) << "n " << n << " offset " << off << " byte " << i;
    }
  }
}

TEST(ZeroBodies, LevelZeroClearsExactlyItsBytes) {
  for (int n : {1, 3, 4, 15, 16, 17, 31, 32, 33, 47, 64, 100, 1000})
    ExpectClearsExactly([](uint8_t* p, int k) { ZeroBytes_L0(p, k); }, n);
  uint8_t b = kFill;
  ZeroBytes_L0(&b, 0);
  ZeroBytes_L0(&b, -5);
  EXPECT_EQ(b, kFill);
}

TEST(ZeroBodies, LevelOneClearsExactlyItsBytes) {
  if (!ProcessorSupportsLevel(1)) GTEST_SKIP() << "no SSE3";
  std::vector<int> sizes;
  for (int n = 1; n <= 64; ++n) sizes.push_back(n);
  for (int n : {100, 0x80000, 0x80001}) sizes.push_back(n);
  for (int n : sizes) ExpectClearsExactly([](uint8_t* p, int k) { ZeroBytes_L1(p, k); }, n);
}

TEST(ZeroBodies, LevelTwoValidatingDoubleFill) {
  if (!ProcessorSupportsLevel(2)) GTEST_SKIP() << "no SSSE3";
  EXPECT_EQ(ZeroFillF64_L2(nullptr, 3), kStatusNullPointer);
  double d[4] = {1, 2, 3, 4};
  EXPECT_EQ(ZeroFillF64_L2(d, 0), kStatusBadSize);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(ZeroFillF64_L2(d, 3), kStatusOk);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[2], 0.0);
  EXPECT_FALSE(std::signbit(d[1]));
  EXPECT_EQ(d[3], 4.0);
}

struct BodyAtLevel {
  int level;
  void (*body)(double, double*, int32_t);
};
const BodyAtLevel kBodies[] = {{1, MultiplyConstBodyF64_L1},
                               {2, MultiplyConstBodyF64_L2},
                               {3, MultiplyConstBodyF64_L3},
                               {4, MultiplyConstBodyF64_L4}};

TEST(MultiplyConstBodies, ScaleEveryElementOnceOnEveryPath) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(-100, 100);
  for (const BodyAtLevel& b : kBodies) {
    if (!ProcessorSupportsLevel(b.level)) {
      GTEST_LOG_(INFO) << "skipping level " << b.level;
      continue;
    }
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 31, 1000}) {
      // Byte offsets: aligned, 8 but not 16, and off an 8-byte boundary.
      for (int off : {0, 8, 4, 1, 13}) {
        std::vector<uint8_t> buf(size_t(n) * 8 + 160, kFill);
        uint8_t* base =
            buf.data() + (64 - reinterpret_cast<uintptr_t>(buf.data()) % 64) % 64 + 64 + off;
        std::vector<double> before(n);
        for (auto& v : before) v = u(gen);
        std::memcpy(base, before.data(), size_t(n) * 8);
        const double factor = -0.7310585786300049;
        b.body(factor, reinterpret_cast<double*>(base), n);
        for (int i = 0; i < n; ++i) {
          double got;
          std::memcpy(&got, base + 8 * i, 8);
          ASSERT_EQ(got, before[i] * factor)
              << "level " << b.level << " n " << n << " offset " << off << " i " << i;
        }
        for (int i = 1; i <= 16; ++i) {
          ASSERT_EQ(base[-i], kFill);
          ASSERT_EQ(base[8 * n + i - 1], kFill);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vexaperf
