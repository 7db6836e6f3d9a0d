#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "CpuInfo.h"
#include "FakeCpu.h"
#include "probes/CpuProbes.h"

extern "C" char __start_RT_CODE[];
extern "C" char __stop_RT_CODE[];

namespace vexaperf {
namespace {

using testing::FakeCpu;
using vexatest::ProcCpuFlags;

template <typename Fn>
bool InRtCode(Fn* fn) {
  auto* p = reinterpret_cast<char*>(fn);
  return p >= __start_RT_CODE && p < __stop_RT_CODE;
}

TEST(CpuProbes, LiveInTheirOwnSection) {
  EXPECT_TRUE(InRtCode(&IsGenuineIntel));
  EXPECT_TRUE(InRtCode(&ControlX87));
  EXPECT_TRUE(InRtCode(&LookupCacheDescriptor));
  EXPECT_TRUE(InRtCode(&IsNaN));
  EXPECT_TRUE(InRtCode(&ReadTimeStampCounter));
}

TEST(CpuProbes, IdentificationAgreesWithProcCpuinfo) {
  const auto flags = ProcCpuFlags();
  ASSERT_FALSE(flags.empty());
  const struct {
    const char* flag;
    int32_t (*probe)();
  } rows[] = {
      {"tsc", HasTsc},      {"mmx", HasMmx},     {"sse", HasSse},      {"sse2", HasSse2},
      {"pni", HasSse3},     {"lm", HasLongMode}, {"ssse3", HasSsse3},  {"sse4_1", HasSse41},
      {"sse4_2", HasSse42}, {"movbe", HasMovbe}, {"avx", IsAvxUsable},
  };
  for (const auto& row : rows) EXPECT_EQ(row.probe(), flags.count(row.flag) ? 1 : 0) << row.flag;

  const bool intel = vexatest::ProcCpuVendor() == "GenuineIntel";
  EXPECT_EQ(IsGenuineIntel(), intel ? 1 : 0);
  EXPECT_EQ(IsCpuidSupported(), 1);
  EXPECT_GE(GetMaxCpuidLeaf(), 1u);

  CpuInfo info;
  info.reserved = 0x5A5A;
  GetCpuInfo(&info);
  EXPECT_EQ(info.reserved, 0x5A5A);
  EXPECT_EQ(info.hasSse2, 1);
  EXPECT_EQ(info.hasSse41, HasSse41());
  EXPECT_EQ(info.hasMovbe, HasMovbe());
  EXPECT_EQ(info.hasLongMode, HasLongMode());
  EXPECT_EQ(info.hasHyperThreading, HasHyperThreading());
  EXPECT_EQ(info.coresPerPackage, GetCoresPerPackage());
}

TEST(CpuProbes, TimeStampCounterAdvances) {
  const uint64_t a = ReadTimeStampCounter();
  volatile double x = 1;
  for (int i = 0; i < 1000; ++i) x = x * 1.0001;
  EXPECT_GT(ReadTimeStampCounter(), a);
}

TEST(CpuProbes, FakeProcessorFields) {
  FakeCpu cpu;
  // family 6, model 0xA, stepping 3, type 1, extended model 2, extended family 0x12;
  // logical count 2 with HTT; OSXSAVE and AVX.
  cpu.SetLeaf1(0x012216A3u, (1u << 27) | (1u << 28) | 1u, (1u << 28) | (1u << 23) | (1u << 4), 4);
  cpu.Set(1, 0,
          {0x012216A3u, 0x00020000u, (1u << 27) | (1u << 28) | 1u,
           (1u << 28) | (1u << 23) | (1u << 4)});
  cpu.Set(4, 0, {(5u << 26) | 1u, 0, 0, 0});
  cpu.Set(2, 0, {0x00000001u, 0, 0, 0x00EC0000u});
  CpuInfo info{};
  GetCpuInfo(&info);
  EXPECT_EQ(info.family, 6);
  EXPECT_EQ(info.model, 0xA);
  EXPECT_EQ(info.stepping, 3);
  EXPECT_EQ(info.processorType, 1);
  EXPECT_EQ(info.extendedModel, 2);
  EXPECT_EQ(info.extendedFamily, 0x12);
  EXPECT_EQ(info.hasHyperThreading, 1);
  EXPECT_EQ(info.hasSse3, 1);
  EXPECT_EQ(info.hasMmx, 1);
  EXPECT_EQ(info.hasAvx, 1);
  EXPECT_EQ(info.hasOsxsave, 1);
  EXPECT_EQ(info.coresPerPackage, 6);
  EXPECT_EQ(info.leaf2Eax, 1);
  EXPECT_EQ(info.leaf2Edx, 0x00EC0000);
  EXPECT_EQ(HasTsc(), 1);
  EXPECT_EQ(HasLongMode(), 0);  // no leaf 0x80000001

  cpu.SetXcr0(0x3);  // the operating system has not enabled the AVX state
  EXPECT_EQ(IsAvxUsable(), 0);
  cpu.SetXcr0(0x7);
  EXPECT_EQ(IsAvxUsable(), 1);

  cpu.Set(0x80000000u, 0, {0x80000001u, 0, 0, 0});
  cpu.Set(0x80000001u, 0, {0, 0, 0, 1u << 29});
  EXPECT_EQ(HasLongMode(), 1);
}

TEST(CpuProbes, LookupCacheDescriptor) {
  const CacheDescriptor table[] = {{0x1EC, 24 << 20}, {0x4D, 16 << 20}, {0x21, 256 << 10}, {0, 0}};
  const CacheDescriptor empty[] = {{0, 0}};
  struct Row {
    CpuidRegisters leaf2;
    int32_t expect;
  } rows[] = {
      {{0x00210001u, 0, 0, 0}, 256 << 10},            // byte 2 of EAX
      {{0x00210001u, 0, 0, 0x4D000000u}, 16 << 20},   // table order decides, not position
      {{0x00210001u, 0, 0x80EC0000u, 0}, 256 << 10},  // ECX bit 31: no descriptors there
      {{0xEC000002u, 0, 0, 0}, -1},                   // must be queried twice: refused
      {{0x00000001u, 0xEC, 0, 0}, 24 << 20},          // only the low byte of an entry counts
      {{0x80000001u, 0x80000000u, 0x80000000u, 0x80000000u}, -1},
  };
  FakeCpu cpu;
  for (const auto& row : rows) {
    cpu.Set(2, 0, row.leaf2);
    EXPECT_EQ(LookupCacheDescriptor(table), row.expect) << std::hex << row.leaf2.eax;
  }
  cpu.Set(2, 0, {0x00210001u, 0, 0, 0});
  EXPECT_EQ(LookupCacheDescriptor(empty), -1);
}

TEST(CpuProbes, Mxcsr) {
  const uint32_t saved = GetMxcsr();
  SetMxcsr(0x9FC0);  // flush-to-zero, denormals-are-zero, all masked
  EXPECT_EQ(ResetMxcsr(), 0x9FC0u);
  EXPECT_EQ(GetMxcsr(), 0x1F80u);

  EXPECT_EQ(SetMxcsrBits(0x6000, 0x6000), 0x1F80u);
  EXPECT_EQ(GetMxcsr(), 0x7F80u);
  EXPECT_EQ(SetSseRoundingMode(0x2000), 0x7F80u);
  EXPECT_EQ(GetMxcsr(), 0x3F80u);

  // Mode already in force: MXCSR is not written, so a sticky flag set meanwhile survives.
  SetMxcsr(0x3F80 | 0x20);
  EXPECT_EQ(SetSseRoundingMode(0x2000), 0x3FA0u);
  EXPECT_EQ(GetMxcsr(), 0x3FA0u);

  EXPECT_EQ(IsDazSupported(), 1);  // every x86-64 processor since the early SSE2 parts
  SetMxcsr(saved);
}

TEST(CpuProbes, X87ControlAndStatus) {
  const uint32_t saved = GetX87ControlWord();
  SetX87ControlWord(0x037F);
  EXPECT_EQ(GetX87ControlWord(), 0x037Fu);
  EXPECT_EQ(SetX87ControlBits(0x0C00, 0x0C00), 0x037Fu);
  EXPECT_EQ(GetX87ControlWord(), 0x0F7Fu);
  SetX87ControlBitsIfChanged(0x0000, 0x0C00);
  EXPECT_EQ(GetX87ControlWord(), 0x037Fu);

  // Mask 0 reports the current state: all masked, 64-bit precision, to nearest.
  EXPECT_EQ(ControlX87(0, 0), 0x8001Fu);
  EXPECT_EQ(GetX87ControlWord() & ~0x40u, 0x033Fu);  // bit 6 is reserved and reads as 1

  EXPECT_EQ(ControlX87(kX87Precision24 | kX87RoundZero, kX87PrecisionMask | kX87RoundMask),
            0x8001Fu | 0x20000u | 0x300u);
  EXPECT_EQ(GetX87ControlWord() & ~0x40u, 0x0C3Fu);
  EXPECT_EQ(ControlX87(kX87Precision53 | kX87Infinity, kX87PrecisionMask | kX87Infinity),
            0x8001Fu | 0x10000u | 0x300u | 0x40000u);
  EXPECT_EQ(GetX87ControlWord() & ~0x40u, 0x1E3Fu);
  // Unmask zero-divide only.
  EXPECT_EQ(ControlX87(0, kX87ZeroDivide) & 0x8001Fu, 0x80017u);
  EXPECT_EQ(GetX87ControlWord() & 0x3F, 0x3Bu);

  SetX87ControlWord(0x037F);
  ClearX87Status();
  volatile long double zero = 0.0L, one = 1.0L;
  volatile long double r = one / zero;  // x87 zero-divide
  (void)r;
  EXPECT_TRUE(GetX87StatusAbstract() & kX87ZeroDivide);
  EXPECT_TRUE(GetX87StatusWord() & 0x4);
  EXPECT_TRUE(ClearX87StatusAbstract() & kX87ZeroDivide);
  EXPECT_EQ(GetX87StatusAbstract(), 0u);
  SetX87ControlWord(uint16_t(saved));
}

TEST(CpuProbes, DoubleClassification) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double x;
    int32_t nan, finite;
  } rows[] = {
      {0.0, 0, 1},          {-1.5, 0, 1}, {DBL_MAX, 0, 1},
      {DBL_TRUE_MIN, 0, 1}, {inf, 0, 0},  {-inf, 0, 0},
      {nan, 1, 0},          {-nan, 1, 0}, {std::numeric_limits<double>::signaling_NaN(), 1, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(IsNaN(row.x), row.nan) << row.x;
    EXPECT_EQ(IsFinite(row.x), row.finite) << row.x;
  }
}

}  // namespace
}  // namespace vexaperf
