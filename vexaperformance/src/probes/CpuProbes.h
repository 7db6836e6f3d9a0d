// Processor probes: identification queries, the time-stamp counter, the x87 and SSE control
// state and two classifications of a double. Every probe lives in the code section "RT_CODE".
#pragma once

#include <cstdint>

namespace vexaperf {

// The four registers of the processor-identification instruction, in this order.
// As input, eax holds the leaf and ecx the sub-leaf.
struct CpuidRegisters {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

// Filled by GetCpuInfo; field order is part of the record's layout.
struct CpuInfo {
  int32_t family;
  int32_t stepping;
  int32_t model;
  int32_t processorType;
  int32_t featureFlags;
  int32_t leaf2Eax;
  int32_t leaf2Edx;
  int32_t hasMmx;
  int32_t reserved;  // never written
  int32_t hasSse;
  int32_t hasSse2;
  int32_t hasHyperThreading;
  int32_t hasSse3;
  int32_t hasLongMode;
  int32_t hasSsse3;
  int32_t coresPerPackage;
  int32_t hasSse41;
  int32_t hasSse42;
  int32_t extendedFamily;
  int32_t extendedModel;
  int32_t hasMovbe;
  int32_t hasAvx;
  int32_t hasOsxsave;
};
static_assert(sizeof(CpuInfo) == 23 * 4);

// One entry of a cache-descriptor table; a table ends with descriptor 0.
struct CacheDescriptor {
  uint32_t descriptor;
  int32_t size;
};

// Identification.
int32_t IsCpuidSupported();
uint32_t GetMaxCpuidLeaf();
int32_t HasTsc();
int32_t HasMmx();
int32_t HasSse();
int32_t HasSse2();
int32_t HasHyperThreading();
int32_t HasSse3();
int32_t HasLongMode();
int32_t HasSsse3();
int32_t HasSse41();
int32_t HasSse42();
int32_t HasMovbe();
int32_t IsAvxUsable();
int32_t GetCoresPerPackage();
void GetCpuInfo(CpuInfo* info);
uint64_t ReadTimeStampCounter();
int32_t IsGenuineIntel();
int32_t LookupCacheDescriptor(const CacheDescriptor* table);

// SSE control and status register.
uint32_t ResetMxcsr();
uint32_t SetMxcsrBits(uint32_t value, uint32_t mask);
uint32_t GetMxcsr();
void SetMxcsr(uint32_t value);
uint32_t SetSseRoundingMode(uint32_t mode);
int32_t IsDazSupported();

// x87 control and status words.
uint32_t GetX87ControlWord();
void SetX87ControlWord(uint16_t value);
uint32_t SetX87ControlBits(uint32_t value, uint32_t mask);
void SetX87ControlBitsIfChanged(uint32_t value, uint32_t mask);
uint32_t GetX87StatusWord();
uint32_t ClearX87Status();

// Abstract x87 control encoding (independent of the hardware bit layout).
enum : uint32_t {
  kX87Invalid = 0x10,
  kX87ZeroDivide = 0x08,
  kX87Overflow = 0x04,
  kX87Underflow = 0x02,
  kX87Inexact = 0x01,
  kX87Denormal = 0x80000,
  kX87RoundMask = 0x300,
  kX87RoundDown = 0x100,
  kX87RoundUp = 0x200,
  kX87RoundZero = 0x300,
  kX87PrecisionMask = 0x30000,
  kX87Precision24 = 0x20000,
  kX87Precision53 = 0x10000,
  kX87Precision64 = 0,
  kX87Infinity = 0x40000,
};
uint32_t ControlX87(uint32_t value, uint32_t mask);
uint32_t GetX87StatusAbstract();
uint32_t ClearX87StatusAbstract();

// Classifications of a double.
int32_t IsNaN(double x);
int32_t IsFinite(double x);

// Test seam: replaces the identification instruction and XGETBV with table-driven fakes, so
// that detection and selection can be tried on processors other than the one running the
// tests. Null restores the real instructions. Not exported.
struct ProbeHooks {
  void (*cpuid)(uint32_t leaf, uint32_t subLeaf, CpuidRegisters* out);
  uint64_t (*xgetbv0)();
};
void SetProbeHooksForTesting(const ProbeHooks* hooks);

// Runs the identification instruction (or the test hook).
void QueryCpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters* out);

}  // namespace vexaperf
