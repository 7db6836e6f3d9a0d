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

// Level 3, m = 7 .. 30: read from m = 13 (0: not split).
const int32_t kSplitOrderF64_L3[24] = {0, 0, 0, 0, 0, 0, 0, 4, 6, 6, 6, 6,
                                       4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
const int32_t kColumnBlockOrderF64_L3[24] = {0,  0,  0,  0,  0,  0,  0,  10, 10, 10, 10, 10,
                                             10, 10, 10, 12, 12, 12, 12, 12, 12, 12, 12, 12};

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

// ---- Level 3: the level-0 tables on the kernel path, radix-4 column stages for large orders ----

constexpr int kLongestRowsL3 = 12;  // rows of more bits are split again; rows run in place

int SplitL3(int k) { return kSplitOrderF64_L3[k - kSplitFirst]; }

// The level-0 radix-4 table with its alignment padding zeroed, so that init into caller memory
// gives the same bytes as create.
uint8_t* Radix4L3(int a, const double* T, int s, uint8_t* out) {
  uint8_t* end = BuildRadix4TwiddlesF64(a, T, s, out);
  ZeroRest(out + 48 * ((int64_t(1) << a) / 4 + 1), end);
  return end;
}
int BlockL3(int k) { return kColumnBlockOrderF64_L3[k - kSplitFirst]; }

// Per column block, radix-4 stage, sub-block and column: W_E^x, W_E^2x, W_E^3x. 2^k entries
// are reserved.
void StageTableL3(int k, int Y, int B, const double* T, int s, double* out) {
  const int r = k - Y;
  const int64_t A = int64_t(1) << r, C = int64_t(1) << (B - Y);
  double* w = out;
  for (int64_t b0 = 0; b0 < A; b0 += C)
    for (int i = 0; i < Y / 2; ++i) {
      const int e = r + 2 * i + 2;
      for (int64_t u = 0; u < (int64_t(1) << (2 * i)); ++u)
        for (int64_t c = b0; c < b0 + C; ++c, w += 6) {
          const int64_t x = c + u * A;
          for (int t = 1; t <= 3; ++t) TwiddleFromSine(T, s, e, t * x, w + 2 * (t - 1));
        }
    }
  ZeroRest(w, out + 2 * (int64_t(1) << k));
}

uint8_t* LevelL3(RealFFTSpecF64* spec, int k, const double* T, int s, int depth, uint8_t* out) {
  const int Y = SplitL3(k), B = BlockL3(k), r = k - Y;
  uint8_t* q;
  if (r <= kLongestRowsL3) {
    spec->twiddles = reinterpret_cast<double*>(out);
    q = Radix4L3(r, T, s, out);
    spec->workBytes = 0;
  } else {
    q = LevelL3(spec, r, T, s, depth + 1, out);
  }
  spec->stageTwiddles[depth] = reinterpret_cast<double*>(q);
  StageTableL3(k, Y, B, T, s, reinterpret_cast<double*>(q));
  spec->workBytes = std::max<int32_t>(spec->workBytes, int32_t(16) << B);
  return q + (int64_t(16) << k);
}

uint8_t* DriverL3(RealFFTSpecF64* spec, int m, const double* T, int s, int32_t* area) {
  int32_t* p = m < 14 ? PairTable(m, area) : SplitTable(m, 5, area);
  auto* at = reinterpret_cast<uint8_t*>(p);
  uint8_t* result;
  if (SplitL3(m) != 0) {
    result = LevelL3(spec, m, T, s, 0, at);
  } else {
    // Not split: the rows of 4096 points and the quarter-wave table joining them.
    spec->twiddles = reinterpret_cast<double*>(at);
    uint8_t* block = Radix4L3(12, T, s, at);
    spec->blockTwiddles = reinterpret_cast<double*>(block);
    result = BuildQuarterWaveTwiddlesF64(m, T, s, block);
    spec->workBytes = 0;
  }
  if (m > 13) spec->workBytes = std::max<int32_t>(spec->workBytes, 32768);
  return result;
}

void SizeStepL3(int k, int64_t* spec, int64_t* work) {
  const int Y = SplitL3(k), B = BlockL3(k), r = k - Y;
  if (r <= kLongestRowsL3) {
    *spec = Ceil64((int64_t(16) << r) + 16);
    *work = 0;
  } else {
    SizeStepL3(r, spec, work);
  }
  *spec += int64_t(16) << k;
  *work = std::max(*work, int64_t(16) << B);
}

void LargeSizeL3(int m, int64_t* spec, int64_t* work) {
  if (SplitL3(m) == 0) {
    *spec = Ceil64(16 * (int64_t(1) << m) / 4) + 65600;
    *work = 0;
  } else {
    SizeStepL3(m, spec, work);
  }
  if (m < 14) {
    *spec += Ceil64((int64_t(1) << m) + 4);
  } else {
    *spec += (int64_t(4) << (m - 10)) + 1088;
    *work = std::max<int64_t>(*work, 32768);
  }
}

}  // namespace

double* BuildSineTableF64_L3(int32_t order, double* out) {
  return reinterpret_cast<double*>(BuildSineTableF64(order, reinterpret_cast<uint8_t*>(out)));
}
void* BuildRadix4TwiddlesF64_L3(int32_t a, const double* T, int32_t s, void* out) {
  return BuildRadix4TwiddlesF64(a, T, s, static_cast<uint8_t*>(out));
}
void* BuildForwardRecombineF64_L3(int32_t order, const double* T, int32_t s, void* out) {
  return BuildForwardRecombineF64(order, T, s, static_cast<uint8_t*>(out));
}
void* BuildInverseRecombineF64_L3(int32_t order, const double* T, int32_t s, void* out) {
  return BuildInverseRecombineF64(order, T, s, static_cast<uint8_t*>(out));
}
void* BuildLargeOrderTablesF64_L3(RealFFTSpecF64* spec, int32_t m, const double* T, int32_t s,
                                  int32_t* area) {
  return DriverL3(spec, m, T, s, area);
}
void* BuildLargeOrderLevelF64_L3(RealFFTSpecF64* spec, int32_t k, const double* T, int32_t s,
                                 int32_t depth, void* out) {
  return LevelL3(spec, k, T, s, depth, static_cast<uint8_t*>(out));
}
void LargeOrderSizeF64_L3(int32_t m, int32_t* specBytes, int32_t* initBytes, int32_t* workBytes) {
  int64_t spec = 0, work = 0;
  LargeSizeL3(m, &spec, &work);
  *specBytes = int32_t(spec);
  *initBytes = 0;
  *workBytes = int32_t(work);
}
void LargeOrderSizeStepF64_L3(int32_t k, int32_t /*depth*/, int32_t* specBytes, int32_t* initBytes,
                              int32_t* workBytes) {
  int64_t spec = 0, work = 0;
  SizeStepL3(k, &spec, &work);
  *specBytes = int32_t(spec);
  *initBytes = 0;
  *workBytes = int32_t(work);
}

int MixedRadixPlanF64(int level, int m, int* first, int* radices) {
  return Plan(level, m, first, radices);
}

void LevelTableSizeF64(int level, int order, int64_t* specBytes, int64_t* initBytes,
                       int64_t* workBytes) {
  const Layout& L = kLayouts[level];
  const int m = order - 1;
  *specBytes = *initBytes = *workBytes = 0;
  if (level == 3) {
    if (order >= 14) {
      LargeSizeL3(m, specBytes, workBytes);
    } else if (order >= 7) {
      const int64_t M = int64_t(1) << m;
      *specBytes = Ceil64(M + 4) + Ceil64(16 * M + 16);
    }
    return;
  }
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
  if (level == 3) {
    if (order >= 14) {
      rec->bitReversal = area;
      next = DriverL3(rec, m, T, s, area);
    } else if (order >= 7) {
      rec->bitReversal = area;
      next = BuildBitReversalTable(m, reinterpret_cast<uint8_t*>(area));
      rec->twiddles = reinterpret_cast<double*>(next);
      next = Radix4L3(m, T, s, next);
    }
    rec->recombineForward = reinterpret_cast<double*>(next);
    next = BuildForwardRecombineF64(order, T, s, next);
    rec->recombineInverse = reinterpret_cast<double*>(next);
    return BuildInverseRecombineF64(order, T, s, next);
  }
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
