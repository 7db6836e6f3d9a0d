// The plug-in's own in-place add: every instance against the element-wise sum, at every
// alignment of either array, with its argument checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VectorAdd.h"
#include "VectorAddLevels.h"

using namespace ovrane;

namespace {

struct Instance {
  const char* name;
  AddFloatInPlaceFn fn;
  bool available;
};

std::vector<Instance> Instances() {
  return {{"dispatched", AddFloatInPlace, true},
          {"sse", AddFloatInPlace_SSE, true},
          {"avx", AddFloatInPlace_AVX, __builtin_cpu_supports("avx") != 0}};
}

float At(const std::vector<unsigned char>& bytes, size_t offset, int32_t i) {
  float v;
  std::memcpy(&v, bytes.data() + offset + size_t(i) * 4, 4);
  return v;
}

}  // namespace

TEST(OvraneVectorAdd, MatchesElementwiseSumAtEveryAlignment) {
  for (const Instance& inst : Instances()) {
    if (!inst.available) continue;
    for (int32_t n : {1, 2, 7, 8, 10, 11, 16, 17, 31, 33, 64, 100, 1001}) {
      for (size_t dstOffset : {0u, 1u, 2u, 3u, 4u, 8u, 12u, 16u, 20u, 28u}) {
        for (size_t srcOffset : {0u, 3u, 4u, 12u}) {
          // 64-byte aligned storage; the arrays start `offset` bytes in, zero bytes around.
          alignas(64) static unsigned char src[4096 + 64], dst[4096 + 64];
          std::memset(src, 0, sizeof src);
          std::memset(dst, 0, sizeof dst);
          for (int32_t i = 0; i < n; ++i) {
            const float a = float(i) * 0.37f - 5.0f, b = 1.0f / float(i + 3);
            std::memcpy(src + srcOffset + size_t(i) * 4, &a, 4);
            std::memcpy(dst + dstOffset + size_t(i) * 4, &b, 4);
          }
          std::vector<unsigned char> before(dst, dst + sizeof dst);
          const std::vector<unsigned char> srcBytes(src, src + sizeof src);
          auto* s = reinterpret_cast<const float*>(src + srcOffset);
          auto* d = reinterpret_cast<float*>(dst + dstOffset);
          ASSERT_EQ(inst.fn(s, d, n), 0);
          const std::vector<unsigned char> after(dst, dst + sizeof dst);
          for (int32_t i = 0; i < n; ++i) {
            const float expected = At(srcBytes, srcOffset, i) + At(before, dstOffset, i);
            ASSERT_EQ(At(after, dstOffset, i), expected)
                << inst.name << " n " << n << " dst+" << dstOffset << " src+" << srcOffset
                << " element " << i;
          }
          // Nothing outside the n elements moved.
          ASSERT_EQ(std::memcmp(after.data(), before.data(), dstOffset), 0);
          const size_t end = dstOffset + size_t(n) * 4;
          ASSERT_EQ(std::memcmp(after.data() + end, before.data() + end, sizeof dst - end), 0);
        }
      }
    }
  }
}

TEST(OvraneVectorAdd, ChecksItsArguments) {
  for (const Instance& inst : Instances()) {
    if (!inst.available) continue;
    float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    EXPECT_EQ(inst.fn(nullptr, b, 4), -8) << inst.name;
    EXPECT_EQ(inst.fn(a, nullptr, 4), -8) << inst.name;
    EXPECT_EQ(inst.fn(nullptr, nullptr, 0), -8) << inst.name;  // pointers are checked first
    for (int32_t n : {0, -1, -100}) EXPECT_EQ(inst.fn(a, b, n), -6) << inst.name;
    EXPECT_EQ(b[0], 5.0f);
    EXPECT_EQ(b[3], 8.0f);
    // src = dst doubles every element.
    std::vector<float> same(37);
    for (size_t i = 0; i < same.size(); ++i) same[i] = float(i) - 3.5f;
    EXPECT_EQ(inst.fn(same.data(), same.data(), 37), 0);
    for (size_t i = 0; i < same.size(); ++i) EXPECT_EQ(same[i], 2.0f * (float(i) - 3.5f));
  }
}

TEST(OvraneVectorAdd, LevelZeroRunsTheSseInstance) {
  EXPECT_EQ(gCpuLevel, 0);
  for (int level = 0; level < 5; ++level)
    EXPECT_EQ(kAddFloatInPlaceTable[level], AddFloatInPlace_SSE);
  EXPECT_EQ(kAddFloatInPlaceTable[5], AddFloatInPlace_AVX);
  CpuidRegisters r{};
  Cpuid(&r, 0, 0);
  EXPECT_GT(r.eax, 0u);  // the highest leaf
}
