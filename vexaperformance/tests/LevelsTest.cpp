#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "CpuInfo.h"
#include "FakeCpu.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"

namespace vexaperf {
namespace {

using testing::FakeCpu;
using vexatest::ProcCpuFlags;

class CpuLevels : public ::testing::Test {
 protected:
  void SetUp() override { ResetCpuStateForTesting(); }
  void TearDown() override { ResetCpuStateForTesting(); }
};

// Leaf-1 ECX/EDX words and leaf-7 EBX of a fake processor.
constexpr uint32_t kEdxBase = (1u << 23) | (1u << 25) | (1u << 26);
constexpr uint32_t kSse3 = 1u << 0, kSsse3 = 1u << 9, kMovbe = 1u << 22, kSse41 = 1u << 19,
                   kFma = 1u << 12, kOsxsave = 1u << 27, kAvx = 1u << 28;
constexpr uint32_t kL7Avx2Bmi = (1u << 5) | (1u << 3) | (1u << 8);

TEST_F(CpuLevels, StartsAtLevelZero) {
  EXPECT_EQ(g_cpuLevel, 0);
  EXPECT_EQ(GetEnabledCpuFeatures(), 0x7u);
}

TEST_F(CpuLevels, DetectedFeaturesAgreeWithProcCpuinfo) {
  const auto flags = ProcCpuFlags();
  ASSERT_FALSE(flags.empty());
  uint64_t w = 0;
  ASSERT_EQ(GetCpuFeatures(&w, nullptr), kStatusOk);
  auto has = [&](const char* f) { return flags.count(f) != 0; };
  const struct {
    int bit;
    bool expect;
  } rows[] = {
      {0, has("mmx")},
      {1, has("sse")},
      {2, has("sse2")},
      {3, has("pni")},
      {4, has("ssse3")},
      {5, has("movbe")},
      {6, has("sse4_1")},
      {7, has("sse4_2")},
      {8, has("avx")},
      // Linux lists avx only when the operating system has enabled its state.
      {9, has("avx")},
      {10, has("aes")},
      {11, has("pclmulqdq")},
      {13, has("rdrand")},
      {14, has("f16c")},
      {15, has("fma") && has("avx2") && has("bmi1") && has("bmi2")},
      {16, has("adx")},
      {18, has("3dnowprefetch")},
  };
  for (const auto& row : rows)
    EXPECT_EQ(((w >> row.bit) & 1) != 0, row.expect) << "bit " << row.bit;
  // Linux hides RDSEED on processors whose RDSEED is known to be faulty, while the
  // processor still reports it: only the flag's presence is conclusive.
  if (has("rdseed")) {
    EXPECT_TRUE(w & kCpuRdseed);
  }
  EXPECT_EQ(w & ~0x8007FFFFull, 0u);
}

TEST_F(CpuLevels, DetectionIsCachedAndCommitReplacesIt) {
  uint64_t first = 0, again = 0;
  ASSERT_EQ(DetectCpuFeatures(&first), 1);
  {
    FakeCpu cpu;  // a different processor: the cache answers without asking it
    cpu.SetLeaf1(0, 0, kEdxBase);
    ASSERT_EQ(DetectCpuFeatures(&again), 1);
    EXPECT_EQ(cpu.queries(), 0);
  }
  EXPECT_EQ(first, again);
  SetEnabledCpuFeatures(0x1F);
  EXPECT_EQ(IsCpuFeatureEnabled(0x11), 1);
  EXPECT_EQ(IsCpuFeatureEnabled(0x21), 0);
  EXPECT_EQ(CommitCpuFeatures(), 0x1Fu);
  ASSERT_EQ(DetectCpuFeatures(&again), 1);
  EXPECT_EQ(again, 0x1Fu);
}

TEST_F(CpuLevels, GetCpuFeaturesRequestTag) {
  FakeCpu cpu;
  cpu.SetLeaf1(0x306A9, kSse3, kEdxBase);
  EXPECT_EQ(GetCpuFeatures(nullptr, nullptr), kStatusNullPointer);
  cpu.Set(7, 0, {0x77, 0x88, 0x99, 0xAA});
  uint64_t w;
  std::memcpy(&w, "getinfoa", 8);
  CpuidRegisters info{7, 0, 0, 0};
  ASSERT_EQ(GetCpuFeatures(&w, &info), kStatusOk);
  EXPECT_EQ(w, 0xFu);
  EXPECT_EQ(info.eax, 0x77u);
  EXPECT_EQ(info.edx, 0xAAu);
  w = 12345;
  info = {7, 0, 0, 0};
  ASSERT_EQ(GetCpuFeatures(&w, &info), kStatusOk);
  EXPECT_EQ(info.eax, 0x306A9u);  // leaf 1
}

TEST_F(CpuLevels, FeatureWordOfFakeProcessors) {
  struct Row {
    const char* what;
    uint32_t eax, ecx, l7, maxLeaf;
    uint64_t xcr0;
    uint64_t expect;
  } rows[] = {
      {"sse2 only", 0, 0, 0, 7, 7, 0x7},
      {"avx without os support", 0, kAvx, 0, 7, 7, 0x107},
      {"avx, os state off", 0, kAvx | kOsxsave, 0, 7, 0x3, 0x107},
      {"avx usable", 0, kAvx | kOsxsave, 0, 7, 7, 0x307},
      {"avx2 without fma", 0, kAvx | kOsxsave, kL7Avx2Bmi, 7, 7, 0x307},
      {"avx2 fma bmi", 0, kAvx | kOsxsave | kFma, kL7Avx2Bmi, 7, 7, 0x8307},
      {"no leaf 7", 0, kAvx | kOsxsave | kFma, kL7Avx2Bmi | (1u << 19), 6, 7, 0x307},
      {"adx rdseed", 0, 0, (1u << 19) | (1u << 18), 7, 7, 0x30007},
      {"family 0xB model 1", 0xB10, 0, 0, 7, 7, 0x80001007ull},
  };
  for (const auto& row : rows) {
    FakeCpu cpu;
    cpu.SetLeaf1(row.eax, row.ecx, kEdxBase, row.maxLeaf);
    cpu.SetLeaf7Ebx(row.l7);
    cpu.SetXcr0(row.xcr0);
    cpu.Set(0x20000001u, 0, {0, 0, 0, 2});
    EXPECT_EQ(ReadProcessorFeatures(), row.expect) << row.what;
  }
}

TEST_F(CpuLevels, AutomaticSelection) {
  struct Row {
    const char* what;
    uint32_t ecx, l7;
    const char* vendor;
    int32_t level;
    uint64_t enabled;
    int32_t status;
  } rows[] = {
      {"sse2", 0, 0, "GenuineIntel", 0, 0x7, 0},
      {"sse3", kSse3, 0, "GenuineIntel", 1, 0xF, 0},
      {"ssse3", kSse3 | kSsse3, 0, "GenuineIntel", 2, 0x1F, 0},
      {"ssse3 movbe", kSse3 | kSsse3 | kMovbe, 0, "GenuineIntel", 3, 0x3F, 0},
      // SSE4.1 is tested before MOVBE; level 4's mask drops MOVBE.
      {"sse4.1 movbe", kSse3 | kSsse3 | kMovbe | kSse41, 0, "GenuineIntel", 4, 0x5F, 0},
      {"avx not enabled", kSse3 | kSsse3 | kSse41 | kAvx, 0, "GenuineIntel", 4, 0x5F, 0},
      {"avx", kSse3 | kSsse3 | kSse41 | kAvx | kOsxsave, 0, "GenuineIntel", 5, 0x35F, 0},
      {"avx2", kSse3 | kSsse3 | kSse41 | kAvx | kOsxsave | kFma, kL7Avx2Bmi, "GenuineIntel", 6,
       0x835F, 0},
      {"other vendor", kSse3 | kSsse3, 0, "AuthenticAMD", 2, 0x1F, kStatusNotGenuineIntel},
  };
  for (const auto& row : rows) {
    ResetCpuStateForTesting();
    FakeCpu cpu;
    cpu.SetVendor(row.vendor);
    cpu.SetLeaf1(0, row.ecx, kEdxBase);
    cpu.SetLeaf7Ebx(row.l7);
    EXPECT_EQ(SelectCpuLevel(-1), row.status) << row.what;
    EXPECT_EQ(g_cpuLevel, row.level) << row.what;
    EXPECT_EQ(GetEnabledCpuFeatures(), row.enabled) << row.what;
  }
}

TEST_F(CpuLevels, SelectionByCode) {
  struct Row {
    int32_t code;
    int32_t status, level;
    uint64_t enabled;
  } rows[] = {
      {0, 0, 0, 0x7},     {96, 0, 0, 0x7},     {32, 0, 1, 0xF},   {66, 0, 1, 0xF},
      {33, 0, 2, 0x1F},   {34, 0, 2, 0x1F},    {67, 0, 2, 0x1F},  {36, 0, 3, 0x3F},
      {35, 0, 4, 0x5F},   {68, 0, 4, 0x5F},    {37, 0, 4, 0xDF},  {69, 0, 4, 0xDF},
      {38, 0, 4, 0xCDF},  {71, 0, 4, 0xCDF},   {70, 0, 5, 0xFDF}, {73, 0, 5, 0x6FDF},
      {74, 0, 6, 0xEFFF}, {75, 0, 6, 0x7EFFF}, {97, 21, 0, 0x7},  {-2, 21, 0, 0x7},
      {12, 21, 0, 0x7},   {31, 21, 0, 0x7},    {39, 21, 0, 0x7},  {63, 21, 0, 0x7},
      {72, 21, 0, 0x7},   {76, 21, 0, 0x7},    {95, 21, 0, 0x7},
  };
  for (const auto& row : rows) {
    ResetCpuStateForTesting();
    if (row.status == 0 && !ProcessorSupportsLevel(row.level)) {
      GTEST_LOG_(INFO) << "skipping code " << row.code << ": processor lacks level " << row.level;
      continue;
    }
    EXPECT_EQ(SelectCpuLevel(row.code), row.status) << row.code;
    EXPECT_EQ(g_cpuLevel, row.level) << row.code;
    EXPECT_EQ(GetEnabledCpuFeatures(), row.enabled) << row.code;
    uint64_t w = 0;
    ASSERT_EQ(GetCpuFeatures(&w, nullptr), 0);
    if (row.status == 0) {
      EXPECT_EQ(w, row.enabled) << "committed as the detected word, code " << row.code;
    }
  }
}

TEST_F(CpuLevels, CodesThatCommitWithoutALevel) {
  for (int32_t code : {1, 5, 11, 64, 65}) {
    ResetCpuStateForTesting();
    SetCpuLevelForTesting(2);
    SetEnabledCpuFeatures(0x1F);
    EXPECT_EQ(SelectCpuLevel(code), kStatusNoCpuInfo) << code;
    EXPECT_EQ(g_cpuLevel, 2);
    uint64_t w = 0;
    GetCpuFeatures(&w, nullptr);
    EXPECT_EQ(w, 0x1Fu);
  }
}

TEST_F(CpuLevels, RefusesALevelTheProcessorLacks) {
  FakeCpu cpu;
  cpu.SetLeaf1(0, kSse3 | kSsse3, kEdxBase);  // no MOVBE, no SSE4.1, no AVX
  EXPECT_TRUE(ProcessorSupportsLevel(2));
  EXPECT_FALSE(ProcessorSupportsLevel(3));
  for (int32_t code : {36, 38, 73, 75}) {
    EXPECT_EQ(SelectCpuLevel(code), kStatusUnknownCpuCode) << code;
    EXPECT_EQ(g_cpuLevel, 0);
    EXPECT_EQ(GetEnabledCpuFeatures(), 0x7u);
  }
  EXPECT_EQ(SelectCpuLevel(33), kStatusOk);
  EXPECT_EQ(g_cpuLevel, 2);
  // Even after a commit has replaced the detected word, the processor itself decides.
  EXPECT_EQ(SelectCpuLevel(75), kStatusUnknownCpuCode);
  EXPECT_EQ(g_cpuLevel, 2);
}

TEST_F(CpuLevels, CpuidReturnsEax) {
  CpuidRegisters r{};
  EXPECT_EQ(Cpuid(&r, 0, 0), r.eax);
  EXPECT_GE(r.eax, 1u);
}

TEST_F(CpuLevels, ScopedLevelRestores) {
  {
    ScopedCpuLevel at(4);
    EXPECT_EQ(g_cpuLevel, 4);
  }
  EXPECT_EQ(g_cpuLevel, 0);
}

}  // namespace
}  // namespace vexaperf
