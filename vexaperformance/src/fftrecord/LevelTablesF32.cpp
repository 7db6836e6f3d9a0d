// Single-precision FFT tables of levels 1 to 6. The levels share their shapes and differ in a
// few rules (stage plan, lane width, recombination interleaving, thresholds, split tables), so one
// set of builders takes the level as a parameter and each level's named member calls it.
#include "fftrecord/LevelTablesF32.h"

#include <algorithm>
#include <cstring>

#include "fftrecord/LevelTableCore.h"

namespace vexaperf {

// Entries for m = 7 .. 30; level 1 reads them from m = 17, level 2 from 18.
const int32_t kSplitOrderF32_L1[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4,
                                       4, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF32_L1[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  9,  10,
                                             10, 10, 13, 15, 15, 15, 15, 15, 15, 15, 15, 15};
const int32_t kSplitOrderF32_L2[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                       4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF32_L2[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  10,
                                             10, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
// Level 3 reads them for m = 16 .. 28, level 4 for 18 .. 28.
const int32_t kSplitOrderF32_L3[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4,
                                       6, 6, 8, 8, 8, 8, 8, 8, 8, 8, 0, 0};
const int32_t kColumnBlockOrderF32_L3[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  10, 10, 10,
                                             14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 0,  0};
const int32_t kSplitOrderF32_L4[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                       4, 8, 8, 8, 8, 8, 8, 8, 8, 8, 0, 0};
const int32_t kColumnBlockOrderF32_L4[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 10,
                                             10, 14, 14, 14, 14, 14, 14, 14, 14, 14, 0, 0};
// Levels 5 and 6 read them from m = 19; m = 29 and 30 repeat m = 28.
const int32_t kSplitOrderF32_L5[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF32_L5[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                             10, 10, 10, 10, 14, 14, 14, 14, 14, 14, 14, 14};

namespace {

using namespace levelcore;

enum class PlanRule { kLevelOne, kRadix8Last, kEightLane };

int Plan(int level, int m, int* first, int* radices);

// The rules in which the levels differ.
struct Layout {
  LargeLayout large;
  int largeFrom;     // first real order of the decomposition
  int twoLevelFrom;  // first real order with two-level recombination tables
  bool splitLanes;   // recombination in groups of four (else swapped pairs)
  PlanRule plan;     // radices of the complex kernel's stages
  int kernelFrom;    // first real order of the half-length complex kernel
};

constexpr Layout kLayouts[7] = {
    {},
    {{1, kSplitOrderF32_L1, kColumnBlockOrderF32_L1, 16, 20, 6, 65536, 4, Plan},
     18,
     19,
     true,
     PlanRule::kLevelOne,
     7},
    {{2, kSplitOrderF32_L2, kColumnBlockOrderF32_L2, 17, 19, 6, 65536, 4, Plan},
     19,
     19,
     false,
     PlanRule::kRadix8Last,
     7},
    {{3, kSplitOrderF32_L3, kColumnBlockOrderF32_L3, 15, 17, 5, 0, 4, Plan},
     17,
     18,
     true,
     PlanRule::kRadix8Last,
     7},
    {{4, kSplitOrderF32_L4, kColumnBlockOrderF32_L4, 17, 19, 6, 0, 4, Plan},
     19,
     21,
     false,
     PlanRule::kRadix8Last,
     7},
    // Levels 5 and 6 build the same bytes.
    {{5, kSplitOrderF32_L5, kColumnBlockOrderF32_L5, 18, 19, 6, 65536, 8, Plan},
     20,
     19,
     false,
     PlanRule::kEightLane,
     8},
    {{6, kSplitOrderF32_L5, kColumnBlockOrderF32_L5, 18, 19, 6, 65536, 8, Plan},
     20,
     19,
     false,
     PlanRule::kEightLane,
     8},
};

// The first pass always takes two bits.
int Plan(int level, int m, int* first, int* radices) {
  *first = 2;
  int n = 0;
  if (m <= 3) return 0;
  for (int done = 2; done < m;) {
    const int rest = m - done;
    bool eight = false;
    switch (kLayouts[level].plan) {
      case PlanRule::kLevelOne:
        eight = rest == 3 || (rest > 4 && done > 2) ||
                (done == 2 && (m == 7 || m == 10 || m == 11 || m == 13 || m == 14));
        break;
      case PlanRule::kRadix8Last: eight = rest % 3 == 0; break;
      case PlanRule::kEightLane:
        eight = rest == 3 || (rest > 4 && done >= 3 && m <= 11) || (done == 4 && m % 2 == 1);
        break;
    }
    radices[n++] = eight ? 8 : 4;
    done += eight ? 3 : 2;
  }
  return n;
}

// One recombination entry of angle a (first quadrant), forward half form scaled by 0.5.
void Entry(bool halfForward, int order, const float* T, int s, int64_t a, float* e) {
  float v[2];
  TwiddleFromSine(T, s, order, a, v);
  if (!halfForward) {
    e[0] = v[0];
    e[1] = v[1];
    return;
  }
  const float sine = T[a << (s - order)];
  e[0] = 0.5f * v[0];
  e[1] = float(0.5 - 0.5 * double(sine));
}

float* Recombine(int level, bool forward, int order, const float* T, int s, float* out) {
  const Layout& L = kLayouts[level];
  const int64_t N = int64_t(1) << order;
  const bool twoLevel = order >= L.twoLevelFrom;
  const bool half = forward && !twoLevel;
  const int64_t angles = twoLevel ? 1024 : N / 4;
  float* w = out;
  if (L.splitLanes) {
    for (int64_t g = 0; g < angles / 4; ++g) {
      const int64_t a[4] = {4 * g + 2, 4 * g + 1, 4 * g + 4, 4 * g + 3};
      for (int i = 0; i < 4; ++i) {
        float e[2];
        Entry(half, order, T, s, a[i], e);
        w[i] = e[0];
        w[4 + i] = e[1];
      }
      w += 8;
    }
  } else {
    for (int64_t g = 0; g < angles / 2; ++g) {
      Entry(half, order, T, s, 2 * g + 2, w);
      Entry(half, order, T, s, 2 * g + 1, w + 2);
      w += 4;
    }
  }
  if (twoLevel)
    for (int64_t j = 0; j < N / 4096; ++j, w += 2) TwiddleFromSine(T, s, order, 1024 * j, w);
  return Up64<float>(w);
}

uint8_t* Level(int level, RealFFTSpecF32* spec, int k, const float* T, int s, int depth,
               uint8_t* out) {
  return levelcore::Level(kLayouts[level].large, spec, k, T, s, depth, out);
}

uint8_t* Driver(int level, RealFFTSpecF32* spec, int m, const float* T, int s, int32_t* area) {
  return levelcore::Driver(kLayouts[level].large, spec, m, T, s, area);
}

float* MixedRadix(int level, int m, const float* T, int s, float* out) {
  return levelcore::MixedRadix(kLayouts[level].large, m, T, s, out);
}

void SizeStep(int level, int k, int64_t* spec, int64_t* work) {
  levelcore::SizeStep<float>(kLayouts[level].large, k, spec, work);
}

void LargeSize(int level, int m, int64_t* spec, int64_t* work) {
  levelcore::LargeSize<float>(kLayouts[level].large, m, spec, work);
}

}  // namespace

int MixedRadixPlanF32(int level, int m, int* radices) {
  int first = 0;
  return Plan(level, m, &first, radices);
}

float* BuildLevelSineTableF32(int /*level*/, int order, float* out) {
  // The same table at every level.
  return reinterpret_cast<float*>(BuildSineTableF32(order, reinterpret_cast<uint8_t*>(out)));
}

void LevelTableSizeF32(int level, int order, int64_t* specBytes, int64_t* initBytes,
                       int64_t* workBytes) {
  const Layout& L = kLayouts[level];
  const int m = order - 1;
  *specBytes = *initBytes = *workBytes = 0;
  if (order >= L.largeFrom) {
    LargeSize(level, m, specBytes, workBytes);
  } else if (order >= L.kernelFrom) {
    const int64_t M = int64_t(1) << m;
    *specBytes = Ceil64(M + 4) + Ceil64(8 * M + 8);
    *workBytes = Ceil64(8 * M);
  }
}

uint8_t* BuildLevelTablesF32(int level, RealFFTSpecF32* rec, int order, const float* T, int s,
                             uint8_t* base, uint8_t* /*scratch*/) {
  const Layout& L = kLayouts[level];
  const int m = order - 1;
  uint8_t* next = base + 192;
  auto* area = reinterpret_cast<int32_t*>(base + kRealFFTHeaderBytes);
  if (order >= L.largeFrom) {
    rec->bitReversal = area;
    next = Driver(level, rec, m, T, s, area);
  } else if (order >= L.kernelFrom) {
    rec->bitReversal = area;
    auto* tw = reinterpret_cast<float*>(IndexTable(m, area));
    rec->twiddles = tw;
    next = reinterpret_cast<uint8_t*>(MixedRadix(level, m, T, s, tw));
    rec->workBytes = int32_t(Ceil64(int64_t(8) << m));
  } else {
    rec->workBytes = 0;
  }
  rec->recombineForward = reinterpret_cast<float*>(next);
  float* inv = Recombine(level, true, order, T, s, rec->recombineForward);
  rec->recombineInverse = inv;
  return reinterpret_cast<uint8_t*>(Recombine(level, false, order, T, s, inv));
}

#define VEXA_LEVEL_TABLE_MEMBERS(L)                                                                \
  float* BuildSineTableF32_L##L(int32_t order, float* out) {                                       \
    return BuildLevelSineTableF32(L, order, out);                                                  \
  }                                                                                                \
  int32_t* BuildBitReversalIndexTable_L##L(int32_t m, int32_t* out) { return IndexTable(m, out); } \
  float* BuildMixedRadixTwiddlesF32_L##L(int32_t m, const float* T, int32_t s, float* out) {       \
    return MixedRadix(L, m, T, s, out);                                                            \
  }                                                                                                \
  float* BuildForwardRecombineF32_L##L(int32_t order, const float* T, int32_t s, float* out) {     \
    return Recombine(L, true, order, T, s, out);                                                   \
  }                                                                                                \
  float* BuildInverseRecombineF32_L##L(int32_t order, const float* T, int32_t s, float* out) {     \
    return Recombine(L, false, order, T, s, out);                                                  \
  }                                                                                                \
  int32_t* BuildBitReversalTable_L##L(int32_t a, int32_t* out) { return PairTable(a, out); }       \
  int32_t* BuildSplitBitReversalTable_L##L(int32_t m, int32_t h, int32_t* out) {                   \
    return SplitTable(m, h, out);                                                                  \
  }                                                                                                \
  void LargeOrderSizeF32_L##L(int32_t m, int32_t* specBytes, int32_t* initBytes,                   \
                              int32_t* workBytes) {                                                \
    int64_t spec = 0, work = 0;                                                                    \
    LargeSize(L, m, &spec, &work);                                                                 \
    *specBytes = int32_t(spec);                                                                    \
    *initBytes = 0;                                                                                \
    *workBytes = int32_t(work);                                                                    \
  }                                                                                                \
  void LargeOrderSizeStepF32_L##L(int32_t k, int32_t /*depth*/, int32_t* specBytes,                \
                                  int32_t* initBytes, int32_t* workBytes) {                        \
    int64_t spec = 0, work = 0;                                                                    \
    SizeStep(L, k, &spec, &work);                                                                  \
    *specBytes = int32_t(spec);                                                                    \
    *initBytes = 0;                                                                                \
    *workBytes = int32_t(work);                                                                    \
  }
VEXA_LEVEL_TABLE_MEMBERS(1)
VEXA_LEVEL_TABLE_MEMBERS(2)
VEXA_LEVEL_TABLE_MEMBERS(3)
VEXA_LEVEL_TABLE_MEMBERS(4)
VEXA_LEVEL_TABLE_MEMBERS(5)
VEXA_LEVEL_TABLE_MEMBERS(6)
#undef VEXA_LEVEL_TABLE_MEMBERS

void* BuildLargeOrderTablesF32_L1(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* area) {
  return Driver(1, spec, m, T, s, area);
}
void* BuildLargeOrderTablesF32_L2(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* area) {
  return Driver(2, spec, m, T, s, area);
}
void* BuildLargeOrderLevelF32_L1(RealFFTSpecF32* spec, int32_t k, const float* T, int32_t s,
                                 int32_t depth, void* out) {
  return Level(1, spec, k, T, s, depth, static_cast<uint8_t*>(out));
}
void* BuildLargeOrderLevelF32_L2(RealFFTSpecF32* spec, int32_t k, const float* T, int32_t s,
                                 int32_t depth, void* out) {
  return Level(2, spec, k, T, s, depth, static_cast<uint8_t*>(out));
}
void* BuildLargeOrderTablesF32_L3(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out, void* /*scratch*/) {
  return Driver(3, spec, m, T, s, out);
}
void* BuildLargeOrderTablesF32_L4(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out, void* /*scratch*/) {
  return Driver(4, spec, m, T, s, out);
}
void* BuildLargeOrderLevelF32_L3(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out, void* /*scratch*/) {
  return Level(3, spec, m, T, s, depth, static_cast<uint8_t*>(out));
}
void* BuildLargeOrderLevelF32_L4(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out, void* /*scratch*/) {
  return Level(4, spec, m, T, s, depth, static_cast<uint8_t*>(out));
}

void* BuildLargeOrderTablesF32_L5(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out) {
  return Driver(5, spec, m, T, s, out);
}
void* BuildLargeOrderTablesF32_L6(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out) {
  return Driver(6, spec, m, T, s, out);
}
void* BuildLargeOrderLevelF32_L5(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out) {
  return Level(5, spec, m, T, s, depth, static_cast<uint8_t*>(out));
}
void* BuildLargeOrderLevelF32_L6(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out) {
  return Level(6, spec, m, T, s, depth, static_cast<uint8_t*>(out));
}

}  // namespace vexaperf
