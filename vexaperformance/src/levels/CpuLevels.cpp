#include "levels/CpuLevels.h"

#include "levels/LevelHook.h"

namespace vexaperf {

// Process-wide state; plain data, as the dispatchers read it on every call.
int32_t g_cpuLevel = 0;

namespace {

uint64_t g_enabledFeatures = 0x7;
uint64_t g_detectedFeatures = 0;
int32_t g_detectionDone = 0;

constexpr uint64_t kGetInfoTag = 0x616F666E69746567ull;  // "getinfoa", little-endian

inline uint64_t If(uint32_t word, int bit, uint64_t feature) {
  return ((word >> bit) & 1u) ? feature : 0;
}

// Level and enabled word of each processor code that names a level; level -1 marks the codes
// that commit without changing the level, -2 the unknown ones.
struct CodeEntry {
  int32_t level;
  uint64_t enabled;
};

CodeEntry LookupCode(int32_t code) {
  switch (code) {
    case 0:
    case 96: return {0, 0x7};
    case 32:
    case 66: return {1, 0xF};
    case 33:
    case 34:
    case 67: return {2, 0x1F};
    case 36: return {3, 0x3F};
    case 35:
    case 68: return {4, 0x5F};
    case 37:
    case 69: return {4, 0xDF};
    case 38:
    case 71: return {4, 0xCDF};
    case 70: return {5, 0xFDF};
    case 73: return {5, 0x6FDF};
    case 74: return {6, 0xEFFF};
    case 75: return {6, 0x7EFFF};
    default: break;
  }
  if ((code >= 1 && code <= 11) || code == 64 || code == 65) return {-1, 0};
  return {-2, 0};
}

}  // namespace

uint32_t Cpuid(CpuidRegisters* out, int32_t leaf, int32_t subLeaf) {
  QueryCpuid(uint32_t(leaf), uint32_t(subLeaf), out);
  return out->eax;
}

uint64_t ReadProcessorFeatures() {
  CpuidRegisters r0, rx, r1;
  QueryCpuid(0, 0, &r0);
  QueryCpuid(0x80000000u, 0, &rx);
  QueryCpuid(1, 0, &r1);
  const uint32_t maxLeaf = r0.eax;
  const uint32_t maxExtended = rx.eax;

  uint64_t w = 0;
  w |= If(r1.edx, 23, kCpuMmx) | If(r1.edx, 25, kCpuSse) | If(r1.edx, 26, kCpuSse2);
  w |= If(r1.ecx, 0, kCpuSse3) | If(r1.ecx, 9, kCpuSsse3) | If(r1.ecx, 22, kCpuMovbe);
  w |= If(r1.ecx, 19, kCpuSse41) | If(r1.ecx, 20, kCpuSse42) | If(r1.ecx, 28, kCpuAvx);
  if (((r1.ecx >> 27) & 1) && ((r1.ecx >> 28) & 1) && IsAvxUsable()) w |= kCpuAvxOsEnabled;
  w |= If(r1.ecx, 25, kCpuAes) | If(r1.ecx, 1, kCpuPclmulqdq);
  if (((r1.eax >> 8) & 0xF) == 0xB) {
    CpuidRegisters r;
    QueryCpuid(0x20000001u, 0, &r);
    w |= If(r.edx, 1, kCpuLeaf20000001);
  }
  w |= If(r1.ecx, 30, kCpuRdrand) | If(r1.ecx, 29, kCpuF16c);
  if (maxLeaf >= 7) {
    CpuidRegisters r7;
    QueryCpuid(7, 0, &r7);
    w |= If(r7.ebx, 19, kCpuAdx) | If(r7.ebx, 18, kCpuRdseed);
    const bool fma = (r1.ecx >> 12) & 1;
    const bool avx2 = (r7.ebx >> 5) & 1;
    const bool bmi = ((r7.ebx >> 3) & 1) && ((r7.ebx >> 8) & 1);
    if (fma && avx2 && bmi) w |= kCpuAvx2FmaBmi;
  }
  if (maxExtended >= 0x80000001u) {
    CpuidRegisters r;
    QueryCpuid(0x80000001u, 0, &r);
    w |= If(r.ecx, 8, kCpuPrefetchw);
  }
  if (((r1.eax >> 4) & 0xFF) == 0xB1) w |= kCpuFamilyB1;
  return w;
}

int32_t DetectCpuFeatures(uint64_t* out) {
  if (g_detectionDone) {
    *out = g_detectedFeatures;
    return 1;
  }
  if (!IsCpuidSupported()) return 0;
  g_detectedFeatures = ReadProcessorFeatures();
  g_detectionDone = 1;
  *out = g_detectedFeatures;
  return 1;
}

int32_t GetCpuFeatures(uint64_t* features, CpuidRegisters* info) {
  uint64_t detected = 0;
  if (!DetectCpuFeatures(&detected)) return kStatusNoCpuInfo;
  if (!features) return kStatusNullPointer;
  const uint64_t tag = *features;
  *features = detected;
  if (!info) return kStatusOk;
  if (tag == kGetInfoTag)
    Cpuid(info, int32_t(info->eax), int32_t(info->ecx));
  else
    Cpuid(info, 1, 0);
  return kStatusOk;
}

int32_t SetEnabledCpuFeatures(uint64_t features) {
  g_enabledFeatures = features;
  return kStatusOk;
}

uint64_t GetEnabledCpuFeatures() { return g_enabledFeatures; }

int32_t IsCpuFeatureEnabled(uint64_t mask) { return (g_enabledFeatures & mask) == mask ? 1 : 0; }

uint64_t CommitCpuFeatures() {
  g_detectedFeatures = g_enabledFeatures;
  g_detectionDone = 1;
  return g_enabledFeatures;
}

LevelChoice ChooseCpuLevel(uint64_t w) {
  if ((w & kCpuAvx) && (w & kCpuAvxOsEnabled)) {
    if (w & kCpuAvx2FmaBmi) return {6, w & kLevelEnabledMask[6]};
    return {5, w & kLevelEnabledMask[5]};
  }
  if (w & kCpuSse41) return {4, w & kLevelEnabledMask[4]};
  if ((w & kCpuMovbe) && (w & kCpuSsse3)) return {3, w & kLevelEnabledMask[3]};
  if (w & kCpuSsse3) return {2, w & kLevelEnabledMask[2]};
  if (w & kCpuSse3) return {1, w & kLevelEnabledMask[1]};
  return {0, w & kLevelEnabledMask[0]};
}

int32_t SelectCpuLevelAuto() {
  uint64_t features = 0;  // not the request tag
  CpuidRegisters info{};
  const int32_t status = GetCpuFeatures(&features, &info);
  LevelChoice choice{0, 0x7};
  if (status == kStatusOk) choice = ChooseCpuLevel(features);
  SetEnabledCpuFeatures(choice.enabled);
  g_cpuLevel = choice.level;
  if (IsCpuidSupported() && IsGenuineIntel()) return status;
  return kStatusNotGenuineIntel;
}

bool ProcessorSupportsLevel(int32_t level) {
  if (level < 0 || level >= kCpuLevelCount) return false;
  const uint64_t need = kLevelRequired[level];
  return (ReadProcessorFeatures() & need) == need;
}

int32_t SelectCpuLevel(int32_t code) {
  if (code < -1 || code > 96) return kStatusUnknownCpuCode;
  if (code == -1) return SelectCpuLevelAuto();
  const CodeEntry entry = LookupCode(code);
  if (entry.level == -2) return kStatusUnknownCpuCode;
  if (entry.level == -1) {
    CommitCpuFeatures();
    return kStatusNoCpuInfo;
  }
  // A level whose instructions the processor lacks would fault on the next dispatched call:
  // refuse it and change nothing.
  if (!ProcessorSupportsLevel(entry.level)) return kStatusUnknownCpuCode;
  SetEnabledCpuFeatures(entry.enabled);
  g_cpuLevel = entry.level;
  CommitCpuFeatures();
  return kStatusOk;
}

int32_t SetCpuLevelForTesting(int32_t level) {
  const int32_t previous = g_cpuLevel;
  if (level >= 0 && level < kCpuLevelCount) g_cpuLevel = level;
  return previous;
}

void ResetCpuStateForTesting() {
  g_cpuLevel = 0;
  g_enabledFeatures = 0x7;
  g_detectedFeatures = 0;
  g_detectionDone = 0;
}

}  // namespace vexaperf
