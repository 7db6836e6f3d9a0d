// Size query, initialisation, create and free of the real-FFT record, for both
// precisions and every processor level. The levels share the checks, the header and the create
// and free steps; they differ in their order ranges and in the tables their transforms read.
#include "fftrecord/RealFFTRecord.h"

#include <cmath>
#include <type_traits>

#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/LevelTablesF64.h"
#include "vector/VectorOps.h"

namespace vexaperf {

namespace {

// What distinguishes one level's records in one precision.
struct LevelShape {
  int largestOrder;
  int headerOnlyMax;      // orders 0..headerOnlyMax carry no tables
  int complexKernelFrom;  // first order of the half-length complex kernel
  int largeFrom;          // first order of the large-order decomposition
  int twoLevelFrom;       // first order with two-level recombination tables
};

// Indexed by level; [0] single, [1] double precision.
constexpr LevelShape kShapes[7][2] = {
    {{28, 5, 7, 12, 19}, {27, 5, 7, 12, 18}}, {{29, 4, 7, 18, 19}, {28, 5, 7, 16, 18}},
    {{29, 4, 7, 19, 19}, {28, 5, 7, 18, 17}}, {{29, 4, 7, 17, 18}, {27, 5, 7, 14, 18}},
    {{29, 4, 7, 19, 21}, {28, 5, 7, 18, 19}}, {{29, 4, 8, 20, 19}, {28, 4, 8, 19, 17}},
    {{29, 4, 8, 20, 19}, {28, 4, 8, 19, 17}},
};

using ClearFn = int (*)(void*, int);
using MallocFn = void* (*)(int);
using FreeFn = void (*)(void*);
constexpr ClearFn kClear[7] = {ClearBytes_L0, ClearBytes_L1, ClearBytes_L2, ClearBytes_L3,
                               ClearBytes_L4, ClearBytes_L5, ClearBytes_L6};
constexpr MallocFn kMalloc[7] = {AlignedMalloc_L0, AlignedMalloc_L1, AlignedMalloc_L2,
                                 AlignedMalloc_L3, AlignedMalloc_L4, AlignedMalloc_L5,
                                 AlignedMalloc_L6};
constexpr FreeFn kFree[7] = {AlignedFree_L0, AlignedFree_L1, AlignedFree_L2, AlignedFree_L3,
                             AlignedFree_L4, AlignedFree_L5, AlignedFree_L6};

template <typename Real>
struct Precision;
template <>
struct Precision<float> {
  static constexpr int kIndex = 0;
  static constexpr int32_t kKind = kRealFFTKindF32;
  static constexpr const float* kConstSine = kSineTable1024F32;
  static uint8_t* sine(int order, uint8_t* p) { return BuildSineTableF32(order, p); }
  static void largeSize(int m, int* a, int* b, int* c) { LargeOrderSizeF32(m, a, b, c); }
  static uint8_t* bitRev(int a, uint8_t* p) { return BuildBitReversalTable(a, p); }
  static uint8_t* radix4(int a, const float* T, int s, uint8_t* p) {
    return BuildRadix4TwiddlesF32(a, T, s, p);
  }
  static uint8_t* large(RealFFTSpecF32* r, int m, const float* T, int s, uint8_t* o, uint8_t* w) {
    return BuildLargeOrderTablesF32(r, m, T, s, o, w);
  }
  static uint8_t* fwd(int o, const float* T, int s, uint8_t* p) {
    return BuildForwardRecombineF32(o, T, s, p);
  }
  static uint8_t* inv(int o, const float* T, int s, uint8_t* p) {
    return BuildInverseRecombineF32(o, T, s, p);
  }
  static void prepareLevel0(const RealFFTSpecF32* r) { PrepareLevel0CopiesF32(r); }
  static float inverseN(int order) { return 1.0f / float(int64_t(1) << order); }
  static float inverseSqrtN(int order) {
    return float(1.0 / std::sqrt(double(int64_t(1) << order)));
  }
};
template <>
struct Precision<double> {
  static constexpr int kIndex = 1;
  static constexpr int32_t kKind = kRealFFTKindF64;
  static constexpr const double* kConstSine = kSineTable1024F64;
  static uint8_t* sine(int order, uint8_t* p) { return BuildSineTableF64(order, p); }
  static void largeSize(int m, int* a, int* b, int* c) { LargeOrderSizeF64(m, a, b, c); }
  static uint8_t* bitRev(int a, uint8_t* p) { return BuildBitReversalTable(a, p); }
  static uint8_t* radix4(int a, const double* T, int s, uint8_t* p) {
    return BuildRadix4TwiddlesF64(a, T, s, p);
  }
  static uint8_t* large(RealFFTSpecF64* r, int m, const double* T, int s, uint8_t* o, uint8_t* w) {
    return BuildLargeOrderTablesF64(r, m, T, s, o, w);
  }
  static uint8_t* fwd(int o, const double* T, int s, uint8_t* p) {
    return BuildForwardRecombineF64(o, T, s, p);
  }
  static uint8_t* inv(int o, const double* T, int s, uint8_t* p) {
    return BuildInverseRecombineF64(o, T, s, p);
  }
  static void prepareLevel0(const RealFFTSpecF64* r) { PrepareLevel0CopiesF64(r); }
  static double inverseN(int order) { return 1.0 / double(int64_t(1) << order); }
  static double inverseSqrtN(int order) { return 1.0 / std::sqrt(double(int64_t(1) << order)); }
};

// Levels whose own tables are built (single precision, levels 1 to 6; double precision, levels
// 1, 2, 4, 5 and 6).
template <typename Real>
constexpr bool HasLevelTables(int level) {
  if constexpr (std::is_same_v<Real, float>)
    return level >= 1 && level <= 6;
  else
    return HasLevelTablesF64(level);
}

bool ValidFlag(int flag) { return flag == 1 || flag == 2 || flag == 4 || flag == 8; }

template <typename Real>
int GetSize(int level, int order, int flag, int /*hint*/, int* specBytes, int* initBytes,
            int* workBytes) {
  const LevelShape& shape = kShapes[level][Precision<Real>::kIndex];
  constexpr int64_t E = 2 * sizeof(Real);
  if (static_cast<unsigned>(order) > 30u) return kStatusBadOrder;
  if (!specBytes || !initBytes || !workBytes) return kStatusNullPointer;
  if (!ValidFlag(flag)) return kStatusBadFlag;
  if (order > shape.largestOrder) return kStatusBadOrder;
  if (order <= shape.headerOnlyMax) {
    *specBytes = 208;
    *initBytes = 0;
    *workBytes = 0;
    return kStatusOk;
  }
  const int64_t N = int64_t(1) << order;
  const int64_t M = N / 2;
  int64_t R;
  if (order < shape.twoLevelFrom)
    R = Ceil64(E * N / 4);
  else
    R = E == 8 ? Ceil64(8 * (N >> 12) + 8192) : Ceil64(16 * (N >> 11) + 8192);
  int64_t T = 0, init = 0, work = 0;
  if (HasLevelTables<Real>(level)) {
    if constexpr (std::is_same_v<Real, float>)
      LevelTableSizeF32(level, order, &T, &init, &work);
    else
      LevelTableSizeF64(level, order, &T, &init, &work);
  } else if (level == 0) {
    if (order >= shape.largeFrom) {
      int s = 0, i = 0, w = 0;
      Precision<Real>::largeSize(order - 1, &s, &i, &w);
      T = s;
      init = i;
      work = w;
    } else if (order >= shape.complexKernelFrom) {
      T = Ceil64(M + 4) + Ceil64(E * M + E);
    }
  }
  *specBytes = int(T + 2 * R + 256);
  *initBytes = order >= 11 ? int(Ceil64(int64_t(sizeof(Real)) * (N / 4 + 1)) + init + 64) : 0;
  *workBytes = work > 0 ? int(work + 64) : 0;
  return kStatusOk;
}

template <typename Real>
int Init(int level, RealFFTSpec<Real>** spec, int order, int flag, int hint, uint8_t* specMemory,
         uint8_t* initBuffer) {
  using P = Precision<Real>;
  const LevelShape& shape = kShapes[level][P::kIndex];
  if (!spec) return kStatusNullPointer;
  if (static_cast<unsigned>(order) > 30u || order > shape.largestOrder) return kStatusBadOrder;
  if (!specMemory) return kStatusNullPointer;

  uint8_t* base = Ceil64(specMemory);
  auto* rec = reinterpret_cast<RealFFTSpec<Real>*>(base);
  kClear[level](rec, kRealFFTHeaderBytes);
  rec->order = order;
  rec->hint = hint;
  rec->owned = 0;
  switch (flag) {
    case 1:
      rec->scaleForward = 1;
      rec->scale = P::inverseN(order);
      break;
    case 2:
      rec->scaleInverse = 1;
      rec->scale = P::inverseN(order);
      break;
    case 4:
      rec->scaleForward = rec->scaleInverse = 1;
      rec->scale = P::inverseSqrtN(order);
      break;
    case 8: rec->scale = 0; break;
    default: rec->kind = 0; return kStatusBadFlag;
  }
  rec->kind = P::kKind;
  RecordLayout(rec) = RealFFTLayoutOfLevel(level);
  rec->workBytes = 0;
  if (order <= shape.headerOnlyMax) {
    *spec = rec;
    return kStatusOk;
  }

  const Real* T = P::kConstSine;
  int s = 10;
  uint8_t* scratch = nullptr;
  if (order >= 11) {
    if (!initBuffer) return kStatusNullPointer;
    uint8_t* sineAt = Ceil64(initBuffer);
    scratch = P::sine(order, sineAt);
    T = reinterpret_cast<const Real*>(sineAt);
    s = order;
  }

  if (HasLevelTables<Real>(level)) {
    if constexpr (std::is_same_v<Real, float>)
      BuildLevelTablesF32(level, rec, order, T, s, base, scratch);
    else
      BuildLevelTablesF64(level, rec, order, T, s, base);
    *spec = rec;
    return kStatusOk;
  }

  uint8_t* next = base + 192;
  if (order >= shape.largeFrom) {
    next = P::large(rec, order - 1, T, s, base + kRealFFTHeaderBytes, scratch);
  } else if (order >= shape.complexKernelFrom) {
    rec->bitReversal = reinterpret_cast<int32_t*>(base + kRealFFTHeaderBytes);
    next = P::bitRev(order - 1, base + kRealFFTHeaderBytes);
    rec->twiddles = reinterpret_cast<Real*>(next);
    next = P::radix4(order - 1, T, s, next);
    rec->workBytes = 0;
  }
  rec->recombineForward = reinterpret_cast<Real*>(next);
  next = P::fwd(order, T, s, next);
  rec->recombineInverse = reinterpret_cast<Real*>(next);
  P::inv(order, T, s, next);
  if (level == 0) P::prepareLevel0(rec);
  *spec = rec;
  return kStatusOk;
}

template <typename Real>
int Create(int level, RealFFTSpec<Real>** spec, int order, int flag, int hint) {
  if (!spec) return kStatusNullPointer;
  int specBytes = 0, initBytes = 0, workBytes = 0;
  int status = GetSize<Real>(level, order, flag, hint, &specBytes, &initBytes, &workBytes);
  if (status != kStatusOk) return status;
  auto* block = static_cast<uint8_t*>(kMalloc[level](specBytes));
  if (!block) return kStatusNoMemory;
  uint8_t* initBuffer = nullptr;
  if (initBytes >= 1) {
    initBuffer = static_cast<uint8_t*>(kMalloc[level](initBytes));
    if (!initBuffer) {
      kFree[level](block);
      return kStatusNoMemory;
    }
  }
  // The whole block is cleared so that records built the same way are identical byte for byte.
  kClear[level](block, specBytes);
  RealFFTSpec<Real>* rec = nullptr;
  status = Init<Real>(level, &rec, order, flag, hint, block, initBuffer);
  if (initBuffer) kFree[level](initBuffer);
  if (status != kStatusOk) {
    kFree[level](block);
    return status;
  }
  rec->owned = 1;
  rec->allocation = block;
  *spec = rec;
  return kStatusOk;
}

template <typename Real>
int Free(int level, RealFFTSpec<Real>* spec) {
  if (!spec) return kStatusNullPointer;
  if (!IsRecordOfLevel(spec, level)) return kStatusBadSpec;
  spec->kind = 0;
  if (spec->owned == 1) kFree[level](spec->allocation);
  return kStatusOk;
}

}  // namespace

#define VEXA_REALFFT_MEMBERS(SUFFIX, LEVEL)                                                     \
  int RealFFTGetSizeF32##SUFFIX(int o, int f, int h, int* a, int* b, int* c) {                  \
    return GetSize<float>(LEVEL, o, f, h, a, b, c);                                             \
  }                                                                                             \
  int RealFFTGetSizeF64##SUFFIX(int o, int f, int h, int* a, int* b, int* c) {                  \
    return GetSize<double>(LEVEL, o, f, h, a, b, c);                                            \
  }                                                                                             \
  int RealFFTInitF32##SUFFIX(RealFFTSpecF32** s, int o, int f, int h, uint8_t* m, uint8_t* i) { \
    return Init<float>(LEVEL, s, o, f, h, m, i);                                                \
  }                                                                                             \
  int RealFFTInitF64##SUFFIX(RealFFTSpecF64** s, int o, int f, int h, uint8_t* m, uint8_t* i) { \
    return Init<double>(LEVEL, s, o, f, h, m, i);                                               \
  }                                                                                             \
  int RealFFTCreateF32##SUFFIX(RealFFTSpecF32** s, int o, int f, int h) {                       \
    return Create<float>(LEVEL, s, o, f, h);                                                    \
  }                                                                                             \
  int RealFFTCreateF64##SUFFIX(RealFFTSpecF64** s, int o, int f, int h) {                       \
    return Create<double>(LEVEL, s, o, f, h);                                                   \
  }                                                                                             \
  int RealFFTFreeF32##SUFFIX(RealFFTSpecF32* s) { return Free<float>(LEVEL, s); }               \
  int RealFFTFreeF64##SUFFIX(RealFFTSpecF64* s) { return Free<double>(LEVEL, s); }

VEXA_REALFFT_MEMBERS(, 0)
VEXA_REALFFT_MEMBERS(_L1, 1)
VEXA_REALFFT_MEMBERS(_L2, 2)
VEXA_REALFFT_MEMBERS(_L3, 3)
VEXA_REALFFT_MEMBERS(_L4, 4)
VEXA_REALFFT_MEMBERS(_L5, 5)
VEXA_REALFFT_MEMBERS(_L6, 6)
#undef VEXA_REALFFT_MEMBERS

}  // namespace vexaperf
