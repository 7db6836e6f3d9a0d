// Processor levels 0 (SSE2) to 6 (AVX2 with FMA and BMI), the processor-feature word and its
// detection, and the two level-selection operations. The current level decides which
// instance a dispatched operation runs (see dispatch/Dispatch.h). It starts at 0 and nothing
// in the library selects another level, so exported calls always run level 0.
#pragma once

#include <cstdint>

#include "levels/Status.h"
#include "probes/CpuProbes.h"

namespace vexaperf {

// CpuFeatureWord bits.
enum : uint64_t {
  kCpuMmx = 1ull << 0,
  kCpuSse = 1ull << 1,
  kCpuSse2 = 1ull << 2,
  kCpuSse3 = 1ull << 3,
  kCpuSsse3 = 1ull << 4,
  kCpuMovbe = 1ull << 5,
  kCpuSse41 = 1ull << 6,
  kCpuSse42 = 1ull << 7,
  kCpuAvx = 1ull << 8,
  kCpuAvxOsEnabled = 1ull << 9,
  kCpuAes = 1ull << 10,
  kCpuPclmulqdq = 1ull << 11,
  kCpuLeaf20000001 = 1ull << 12,
  kCpuRdrand = 1ull << 13,
  kCpuF16c = 1ull << 14,
  kCpuAvx2FmaBmi = 1ull << 15,
  kCpuAdx = 1ull << 16,
  kCpuRdseed = 1ull << 17,
  kCpuPrefetchw = 1ull << 18,
  kCpuFamilyB1 = 1ull << 31,
};

constexpr int32_t kCpuLevelCount = 7;

// Enabled mask of each level (ANDed with the detected word by automatic selection).
constexpr uint64_t kLevelEnabledMask[kCpuLevelCount] = {0x7,   0xF,    0x1F,   0x3F,
                                                        0xCDF, 0x6FDF, 0x7EFFF};

// Features a level's instances execute; a level is never committed without them.
constexpr uint64_t kLevelRequired[kCpuLevelCount] = {
    0,
    kCpuSse3,
    kCpuSsse3,
    kCpuSsse3 | kCpuMovbe,
    kCpuSse41,
    kCpuAvx | kCpuAvxOsEnabled,
    kCpuAvx | kCpuAvxOsEnabled | kCpuAvx2FmaBmi,
};

// The current level: read by every dispatcher as a plain signed 32-bit load.
extern int32_t g_cpuLevel;

uint32_t Cpuid(CpuidRegisters* out, int32_t leaf, int32_t subLeaf);
int32_t DetectCpuFeatures(uint64_t* out);
int32_t GetCpuFeatures(uint64_t* features, CpuidRegisters* info);
int32_t SetEnabledCpuFeatures(uint64_t features);
uint64_t GetEnabledCpuFeatures();
int32_t IsCpuFeatureEnabled(uint64_t mask);
uint64_t CommitCpuFeatures();
int32_t SelectCpuLevel(int32_t code);
int32_t SelectCpuLevelAuto();

// The level automatic selection picks for a detected word, and the enabled word it stores.
struct LevelChoice {
  int32_t level;
  uint64_t enabled;
};
LevelChoice ChooseCpuLevel(uint64_t detected);

// Builds the feature word from the processor, bypassing the detection cache (which a
// selection by code may have overwritten with an enabled word).
uint64_t ReadProcessorFeatures();

// True when the processor running us can execute the instances of `level`.
bool ProcessorSupportsLevel(int32_t level);

}  // namespace vexaperf
