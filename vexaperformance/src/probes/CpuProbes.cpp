#include "probes/CpuProbes.h"

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>

// Every probe is placed in the section "RT_CODE" so that the probes form one unit of code.
#define VEXA_RT_CODE __attribute__((section("RT_CODE"), noinline))

namespace vexaperf {

namespace {

const ProbeHooks* g_hooks = nullptr;

__attribute__((section("RT_CODE"))) uint32_t Bit(uint32_t word, int bit) {
  return (word >> bit) & 1u;
}

VEXA_RT_CODE uint64_t ReadXcr0() {
  if (g_hooks && g_hooks->xgetbv0) return g_hooks->xgetbv0();
  uint32_t lo = 0, hi = 0;
  // Encoded as bytes so that the baseline build needs no XSAVE target option.
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
  return (uint64_t(hi) << 32) | lo;
}

VEXA_RT_CODE CpuidRegisters Leaf(uint32_t leaf, uint32_t subLeaf = 0) {
  CpuidRegisters r;
  QueryCpuid(leaf, subLeaf, &r);
  return r;
}

// x87 exception bits (status and control word share the positions) and their abstract values.
struct X87FlagMap {
  uint32_t hardware;
  uint32_t abstract;
};
constexpr X87FlagMap kX87Flags[] = {
    {1u << 0, kX87Invalid},   {1u << 2, kX87ZeroDivide}, {1u << 3, kX87Overflow},
    {1u << 4, kX87Underflow}, {1u << 5, kX87Inexact},    {1u << 1, kX87Denormal},
};

VEXA_RT_CODE uint32_t FlagsToAbstract(uint32_t word) {
  uint32_t out = 0;
  for (const auto& f : kX87Flags)
    if (word & f.hardware) out |= f.abstract;
  return out;
}

VEXA_RT_CODE uint16_t ReadControlWord() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

VEXA_RT_CODE void LoadControlWord(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

VEXA_RT_CODE uint16_t ReadStatusWord() {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

VEXA_RT_CODE void ClearExceptionFlags() { __asm__ volatile("fnclex"); }

}  // namespace

void SetProbeHooksForTesting(const ProbeHooks* hooks) { g_hooks = hooks; }

VEXA_RT_CODE void QueryCpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters* out) {
  if (g_hooks && g_hooks->cpuid) {
    g_hooks->cpuid(leaf, subLeaf, out);
    return;
  }
  unsigned a, b, c, d;
  __cpuid_count(leaf, subLeaf, a, b, c, d);
  *out = {a, b, c, d};
}

VEXA_RT_CODE int32_t IsCpuidSupported() { return 1; }
VEXA_RT_CODE uint32_t GetMaxCpuidLeaf() { return Leaf(0).eax; }
VEXA_RT_CODE int32_t HasTsc() { return Bit(Leaf(1).edx, 4); }
VEXA_RT_CODE int32_t HasMmx() { return Bit(Leaf(1).edx, 23); }
VEXA_RT_CODE int32_t HasSse() { return Bit(Leaf(1).edx, 25); }
VEXA_RT_CODE int32_t HasSse2() { return Bit(Leaf(1).edx, 26); }

VEXA_RT_CODE int32_t HasHyperThreading() {
  const CpuidRegisters r = Leaf(1);
  return (Bit(r.edx, 28) && ((r.ebx >> 16) & 0xFF) > 1) ? 1 : 0;
}

VEXA_RT_CODE int32_t HasSse3() { return Bit(Leaf(1).ecx, 0); }

VEXA_RT_CODE int32_t HasLongMode() {
  if (Leaf(0x80000000u).eax < 0x80000001u) return 0;
  return Bit(Leaf(0x80000001u).edx, 29);
}

VEXA_RT_CODE int32_t HasSsse3() { return Bit(Leaf(1).ecx, 9); }
VEXA_RT_CODE int32_t HasSse41() { return Bit(Leaf(1).ecx, 19); }
VEXA_RT_CODE int32_t HasSse42() { return Bit(Leaf(1).ecx, 20); }
VEXA_RT_CODE int32_t HasMovbe() { return Bit(Leaf(1).ecx, 22); }

VEXA_RT_CODE int32_t IsAvxUsable() {
  const uint32_t ecx = Leaf(1).ecx;
  if (!Bit(ecx, 27) || !Bit(ecx, 28)) return 0;  // XGETBV exists only with OSXSAVE
  return (ReadXcr0() & 0x6) == 0x6 ? 1 : 0;
}

VEXA_RT_CODE int32_t GetCoresPerPackage() {
  if (int32_t(Leaf(0).eax) < 4) return 1;
  return int32_t(Leaf(4, 0).eax >> 26) + 1;
}

VEXA_RT_CODE void GetCpuInfo(CpuInfo* info) {
  const CpuidRegisters r1 = Leaf(1);
  info->stepping = int32_t(r1.eax & 0xF);
  info->model = int32_t((r1.eax >> 4) & 0xF);
  info->family = int32_t((r1.eax >> 8) & 0xF);
  info->processorType = int32_t((r1.eax >> 12) & 0x3);
  info->extendedModel = int32_t((r1.eax >> 16) & 0xF);
  info->extendedFamily = int32_t((r1.eax >> 20) & 0xFF);
  info->featureFlags = int32_t(r1.edx);
  info->hasSse3 = int32_t(Bit(r1.ecx, 0));
  info->hasSsse3 = int32_t(Bit(r1.ecx, 9));
  info->hasSse41 = int32_t(Bit(r1.ecx, 19));
  info->hasSse42 = int32_t(Bit(r1.ecx, 20));
  info->hasMovbe = int32_t(Bit(r1.ecx, 22));
  info->hasAvx = int32_t(Bit(r1.ecx, 28));
  info->hasOsxsave = int32_t(Bit(r1.ecx, 27));
  info->hasMmx = int32_t(Bit(r1.edx, 23));
  info->hasSse = int32_t(Bit(r1.edx, 25));
  info->hasSse2 = int32_t(Bit(r1.edx, 26));
  info->hasHyperThreading = (Bit(r1.edx, 28) && ((r1.ebx >> 16) & 0xFF) > 1) ? 1 : 0;
  const uint32_t maxExtended = Leaf(0x80000000u).eax;
  info->hasLongMode = maxExtended >= 0x80000001u ? int32_t(Bit(Leaf(0x80000001u).edx, 29)) : 0;
  info->coresPerPackage = int32_t(Leaf(0).eax) >= 4 ? int32_t(Leaf(4, 0).eax >> 26) + 1 : 1;
  const CpuidRegisters r2 = Leaf(2);
  info->leaf2Eax = int32_t(r2.eax);
  info->leaf2Edx = int32_t(r2.edx);
}

VEXA_RT_CODE uint64_t ReadTimeStampCounter() { return __rdtsc(); }

VEXA_RT_CODE int32_t IsGenuineIntel() {
  const CpuidRegisters r = Leaf(0);
  // "Genu" "ineI" "ntel" read as little-endian words.
  return (r.ebx == 0x756E6547u && r.edx == 0x49656E69u && r.ecx == 0x6C65746Eu) ? 1 : 0;
}

VEXA_RT_CODE int32_t LookupCacheDescriptor(const CacheDescriptor* table) {
  const CpuidRegisters r = Leaf(2);
  if ((r.eax & 0xFF) != 1) return -1;
  uint8_t bytes[16];
  int count = 0;
  const uint32_t regs[4] = {r.eax, r.ebx, r.ecx, r.edx};
  for (int i = 0; i < 4; ++i) {
    if (regs[i] & 0x80000000u) continue;  // register holds no descriptors
    for (int b = (i == 0 ? 1 : 0); b < 4; ++b) bytes[count++] = uint8_t(regs[i] >> (8 * b));
  }
  if (count == 0) return -1;
  for (const CacheDescriptor* e = table; e->descriptor != 0; ++e)
    for (int i = 0; i < count; ++i)
      if (uint8_t(e->descriptor) == bytes[i]) return e->size;
  return -1;
}

VEXA_RT_CODE uint32_t ResetMxcsr() {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr(0x1F80);
  return old;
}

VEXA_RT_CODE uint32_t SetMxcsrBits(uint32_t value, uint32_t mask) {
  const uint32_t old = _mm_getcsr();
  _mm_setcsr((old & ~mask) | (value & mask));
  return old;
}

VEXA_RT_CODE uint32_t GetMxcsr() { return _mm_getcsr(); }
VEXA_RT_CODE void SetMxcsr(uint32_t value) { _mm_setcsr(value); }

VEXA_RT_CODE uint32_t SetSseRoundingMode(uint32_t mode) {
  const uint32_t old = _mm_getcsr();
  if ((old & 0x6000) != mode) _mm_setcsr((old & ~0x6000u) | mode);
  return old;
}

VEXA_RT_CODE int32_t IsDazSupported() {
  alignas(16) uint8_t area[512];
  std::memset(area, 0, sizeof area);
  __asm__ volatile("fxsave %0" : "=m"(area));
  uint32_t mask;
  std::memcpy(&mask, area + 28, 4);
  return (mask != 0 && (mask & 0x40)) ? 1 : 0;
}

VEXA_RT_CODE uint32_t GetX87ControlWord() { return ReadControlWord(); }
VEXA_RT_CODE void SetX87ControlWord(uint16_t value) { LoadControlWord(value); }

VEXA_RT_CODE uint32_t SetX87ControlBits(uint32_t value, uint32_t mask) {
  const uint32_t old = ReadControlWord();
  LoadControlWord(uint16_t((old & ~mask) | (value & mask)));
  return old;
}

VEXA_RT_CODE void SetX87ControlBitsIfChanged(uint32_t value, uint32_t mask) {
  const uint32_t old = ReadControlWord();
  if ((old & mask) != value) LoadControlWord(uint16_t((old & ~mask) | value));
}

VEXA_RT_CODE uint32_t GetX87StatusWord() { return ReadStatusWord(); }

VEXA_RT_CODE uint32_t ClearX87Status() {
  const uint32_t sw = ReadStatusWord();
  ClearExceptionFlags();
  return sw;
}

VEXA_RT_CODE uint32_t ControlX87(uint32_t value, uint32_t mask) {
  const uint32_t cw = ReadControlWord();
  uint32_t current = FlagsToAbstract(cw);
  current |= (cw & 0xC00) >> 2;
  switch ((cw >> 8) & 3) {
    case 0: current |= kX87Precision24; break;
    case 2: current |= kX87Precision53; break;
    default: break;  // 64 bits, and the reserved value 1
  }
  if (cw & 0x1000) current |= kX87Infinity;

  const uint32_t next = (value & mask) | (current & ~mask);

  uint32_t out = 0;
  for (const auto& f : kX87Flags)
    if (next & f.abstract) out |= f.hardware;
  out |= (next & kX87RoundMask) << 2;
  switch (next & kX87PrecisionMask) {
    case kX87Precision53: out |= 2u << 8; break;
    case kX87Precision64: out |= 3u << 8; break;
    default: break;  // 24 bits, and 0x30000
  }
  if (next & kX87Infinity) out |= 0x1000;
  LoadControlWord(uint16_t(out));
  return next;
}

VEXA_RT_CODE uint32_t GetX87StatusAbstract() { return FlagsToAbstract(ReadStatusWord()); }

VEXA_RT_CODE uint32_t ClearX87StatusAbstract() {
  const uint32_t flags = FlagsToAbstract(ReadStatusWord());
  ClearExceptionFlags();
  return flags;
}

VEXA_RT_CODE int32_t IsNaN(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, 8);
  return ((bits >> 52) & 0x7FF) == 0x7FF && (bits & 0xFFFFFFFFFFFFFull) != 0 ? 1 : 0;
}

VEXA_RT_CODE int32_t IsFinite(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, 8);
  return ((bits >> 52) & 0x7FF) == 0x7FF ? 0 : 1;
}

}  // namespace vexaperf
