// Double-precision FFT tables of levels 1, 2, 4, 5 and 6. One set of builders takes the level as
// a parameter (stage plan, lanes, thresholds, split tables); each level's named member calls it.
#include "fftrecord/LevelTablesF64.h"

#include "fftrecord/LevelTableCore.h"

namespace vexaperf {

// Entries for m = 7 .. 30; level 1 reads them from m = 15, levels 2 and 4 from 17, level 5 from 18.
const int32_t kSplitOrderF64_L1[24] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4,
                                       6, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF64_L1[24] = {0,  0,  0,  0,  0,  0,  0,  0,  8,  10, 10, 10,
                                             13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
const int32_t kSplitOrderF64_L2[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6,
                                       6, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF64_L2[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  10, 10,
                                             10, 11, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
const int32_t kSplitOrderF64_L4[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6,
                                       8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF64_L4[24] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  10, 10,
                                             13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
const int32_t kSplitOrderF64_L5[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,
                                       4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const int32_t kColumnBlockOrderF64_L5[24] = {0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  9,
                                             9, 9, 9, 13, 13, 13, 13, 13, 13, 13, 13, 13};

namespace {

using namespace levelcore;

int Plan(int level, int m, int* first, int* radices);

struct Layout {
  LargeLayout large;
  int largeFrom;     // first real order of the decomposition
  int twoLevelFrom;  // first real order with two-level recombination tables
  int kernelFrom;    // first real order of the half-length complex kernel
};

constexpr Layout kLayouts[7] = {
    {},
    {{1, kSplitOrderF64_L1, kColumnBlockOrderF64_L1, 14, 19, 6, 131072, 2, Plan}, 16, 18, 7},
    {{2, kSplitOrderF64_L2, kColumnBlockOrderF64_L2, 16, 18, 5, 32768, 2, Plan}, 18, 17, 7},
    {},
    {{4, kSplitOrderF64_L4, kColumnBlockOrderF64_L4, 16, 18, 5, 32768, 2, Plan}, 18, 19, 7},
    // Levels 5 and 6 build the same bytes.
    {{5, kSplitOrderF64_L5, kColumnBlockOrderF64_L5, 17, 18, 5, 32768, 4, Plan}, 19, 17, 8},
    {{6, kSplitOrderF64_L5, kColumnBlockOrderF64_L5, 17, 18, 5, 32768, 4, Plan}, 19, 17, 8},
};

int Plan(int level, int m, int* first, int* radices) {
  bool firstFour;
  if (level == 1)
    firstFour = m == 4 || m == 6;
  else if (level == 2 || level == 4)
    firstFour = m == 4 || m == 5 || m == 7 || m == 8 || m == 10;
  else
    firstFour = m == 4 || m >= 11;
  *first = firstFour ? 2 : 3;
  int n = 0;
  for (int done = *first; done < m;) {
    const int rest = m - done;
    bool eight;
    if (level == 1)
      eight = rest != 2 && rest != 4;
    else if (level == 2 || level == 4)
      eight = rest != 2 && rest != 4 && rest != 5 && rest != 7;
    else
      eight = rest != 2 && rest != 4 &&
              (m < 11 || (m == 11 && done < 5) || m == 13 || (m % 2 == 1 && m >= 15 && done != 8));
    radices[n++] = eight ? 8 : 4;
    done += eight ? 3 : 2;
  }
  return n;
}

// Angles 1 .. `angles` in ascending pairs: the first parts of 2g + 1 and 2g + 2, then their
// second parts. The forward half form is (0.5 cos, 0.5 - 0.5 sin), every other form W_N^a.
double* Recombine(int level, bool forward, int order, const double* T, int s, double* out) {
  const int64_t N = int64_t(1) << order;
  const bool twoLevel = order >= kLayouts[level].twoLevelFrom;
  const bool half = forward && !twoLevel;
  const int64_t angles = twoLevel ? 512 : N / 4;
  double* w = out;
  for (int64_t a = 1; a <= angles; a += 2, w += 4)
    for (int i = 0; i < 2; ++i) {
      double v[2];
      TwiddleFromSine(T, s, order, a + i, v);
      if (half) {
        v[0] = 0.5 * v[0];
        v[1] = 0.5 - 0.5 * T[(a + i) << (s - order)];
      }
      w[i] = v[0];
      w[2 + i] = v[1];
    }
  if (twoLevel)
    for (int64_t j = 0; j < N / 2048; ++j, w += 2) TwiddleFromSine(T, s, order, 512 * j, w);
  return Up64<double>(w);
}

}  // namespace

int MixedRadixPlanF64(int level, int m, int* first, int* radices) {
  return Plan(level, m, first, radices);
}

void LevelTableSizeF64(int level, int order, int64_t* specBytes, int64_t* initBytes,
                       int64_t* workBytes) {
  const Layout& L = kLayouts[level];
  const int m = order - 1;
  *specBytes = *initBytes = *workBytes = 0;
  if (order >= L.largeFrom) {
    LargeSize<double>(L.large, m, specBytes, workBytes);
  } else if (order >= L.kernelFrom) {
    const int64_t M = int64_t(1) << m;
    *specBytes = Ceil64(M + 4) + Ceil64(16 * M + 16);
    *workBytes = 16 * M;
  }
}

uint8_t* BuildLevelTablesF64(int level, RealFFTSpecF64* rec, int order, const double* T, int s,
                             uint8_t* base) {
  const Layout& L = kLayouts[level];
  const int m = order - 1;
  uint8_t* next = base + 192;
  auto* area = reinterpret_cast<int32_t*>(base + kRealFFTHeaderBytes);
  rec->workBytes = 0;
  if (order >= L.largeFrom) {
    rec->bitReversal = area;
    next = Driver(L.large, rec, m, T, s, area);
  } else if (order >= L.kernelFrom) {
    rec->bitReversal = area;
    auto* tw = reinterpret_cast<double*>(IndexTable(m, area));
    rec->twiddles = tw;
    next = reinterpret_cast<uint8_t*>(MixedRadix(L.large, m, T, s, tw));
    rec->workBytes = int32_t(int64_t(16) << m);
  }
  auto* fwd = reinterpret_cast<double*>(next);
  rec->recombineForward = fwd;
  double* inv = Recombine(level, true, order, T, s, fwd);
  rec->recombineInverse = inv;
  return reinterpret_cast<uint8_t*>(Recombine(level, false, order, T, s, inv));
}

#define VEXA_LEVEL_TABLE_MEMBERS_F64(L)                                                            \
  double* BuildSineTableF64_L##L(int32_t order, double* out) {                                     \
    return reinterpret_cast<double*>(BuildSineTableF64(order, reinterpret_cast<uint8_t*>(out)));   \
  }                                                                                                \
  void* BuildMixedRadixTwiddlesF64_L##L(int32_t m, const double* T, int32_t s, void* out) {        \
    return MixedRadix(kLayouts[L].large, m, T, s, static_cast<double*>(out));                      \
  }                                                                                                \
  void* BuildForwardRecombineF64_L##L(int32_t order, const double* T, int32_t s, void* out) {      \
    return Recombine(L, true, order, T, s, static_cast<double*>(out));                             \
  }                                                                                                \
  void* BuildInverseRecombineF64_L##L(int32_t order, const double* T, int32_t s, void* out) {      \
    return Recombine(L, false, order, T, s, static_cast<double*>(out));                            \
  }                                                                                                \
  void* BuildLargeOrderTablesF64_L##L(RealFFTSpecF64* spec, int32_t m, const double* T, int32_t s, \
                                      int32_t* area) {                                             \
    return Driver(kLayouts[L].large, spec, m, T, s, area);                                         \
  }                                                                                                \
  void* BuildLargeOrderLevelF64_L##L(RealFFTSpecF64* spec, int32_t k, const double* T, int32_t s,  \
                                     int32_t depth, void* out) {                                   \
    return Level(kLayouts[L].large, spec, k, T, s, depth, static_cast<uint8_t*>(out));             \
  }                                                                                                \
  void LargeOrderSizeF64_L##L(int32_t m, int32_t* specBytes, int32_t* initBytes,                   \
                              int32_t* workBytes) {                                                \
    int64_t spec = 0, work = 0;                                                                    \
    LargeSize<double>(kLayouts[L].large, m, &spec, &work);                                         \
    *specBytes = int32_t(spec);                                                                    \
    *initBytes = 0;                                                                                \
    *workBytes = int32_t(work);                                                                    \
  }                                                                                                \
  void LargeOrderSizeStepF64_L##L(int32_t k, int32_t /*depth*/, int32_t* specBytes,                \
                                  int32_t* initBytes, int32_t* workBytes) {                        \
    int64_t spec = 0, work = 0;                                                                    \
    SizeStep<double>(kLayouts[L].large, k, &spec, &work);                                          \
    *specBytes = int32_t(spec);                                                                    \
    *initBytes = 0;                                                                                \
    *workBytes = int32_t(work);                                                                    \
  }
VEXA_LEVEL_TABLE_MEMBERS_F64(1)
VEXA_LEVEL_TABLE_MEMBERS_F64(2)
VEXA_LEVEL_TABLE_MEMBERS_F64(4)
VEXA_LEVEL_TABLE_MEMBERS_F64(5)
VEXA_LEVEL_TABLE_MEMBERS_F64(6)
#undef VEXA_LEVEL_TABLE_MEMBERS_F64

}  // namespace vexaperf
