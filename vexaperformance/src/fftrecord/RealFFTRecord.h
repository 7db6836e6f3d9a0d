// The real-FFT record and the builders of its level-0 tables.
//
// One record carries everything a transform of N = 2^order real samples needs besides the data:
// a 144-byte header and, behind it in the same 64-byte-aligned block, the tables the header points
// to. Both precisions share one layout; only `scale` differs in width, and the single-precision
// record pads two reserved words after `owned` so that every pointer sits at the same offset.
//
// These are the names every part of the library uses for the record, its fields and its builders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "levels/Status.h"

namespace vexaperf {

inline constexpr int32_t kRealFFTKindF32 = 6;
inline constexpr int32_t kRealFFTKindF64 = 9;
inline constexpr int kRealFFTHeaderBytes = 144;

// Scaling flags of create and init.
inline constexpr int kScaleForwardByN = 1;
inline constexpr int kScaleInverseByN = 2;
inline constexpr int kScaleBothBySqrtN = 4;
inline constexpr int kScaleNone = 8;

template <typename Real>
struct RealFFTSpec;

template <>
struct RealFFTSpec<float> {
  int32_t kind;          // 6 valid, 0 freed or flag rejected
  int32_t order;         // log2 N
  int32_t scaleForward;  // 1: forward output multiplied by scale
  int32_t scaleInverse;  // 1: inverse output multiplied by scale
  float scale;           // 1/N or 1/sqrt(N); 0 when neither direction scales
  int32_t hint;          // stored, never read
  int32_t workBytes;     // scratch one transform call needs (0: none)
  int32_t owned;         // 1: the block came from create and free releases it
  int32_t reserved[2];   // [0]: the layout the record was built for (RealFFTLayoutOfLevel)
  void* allocation;
  int32_t* bitReversal;      // exchange-pair table of the half-length complex transform
  float* twiddles;           // radix-4 twiddles of the complex kernel / innermost rows
  float* blockTwiddles;      // quarter-wave table joining 1024-point blocks into a row
  float* wideBlockTwiddles;  // joins 16384-point blocks; never set at level 0
  float* recombineForward;
  float* recombineInverse;
  float* columnTwiddles[3];  // radix-4 twiddles of the column transforms, per depth
  float* stageTwiddles[3];   // inter-stage twiddles of the decomposition, per depth
};

template <>
struct RealFFTSpec<double> {
  int32_t kind;  // 9 valid, 0 freed or flag rejected
  int32_t order;
  int32_t scaleForward;
  int32_t scaleInverse;
  double scale;
  int32_t hint;
  int32_t workBytes;
  int32_t owned;
  int32_t reserved;  // the layout the record was built for (RealFFTLayoutOfLevel)
  void* allocation;
  int32_t* bitReversal;
  double* twiddles;
  double* blockTwiddles;
  double* wideBlockTwiddles;
  double* recombineForward;
  double* recombineInverse;
  double* columnTwiddles[3];
  double* stageTwiddles[3];
};

using RealFFTSpecF32 = RealFFTSpec<float>;
using RealFFTSpecF64 = RealFFTSpec<double>;

static_assert(sizeof(RealFFTSpecF32) == kRealFFTHeaderBytes);
static_assert(sizeof(RealFFTSpecF64) == kRealFFTHeaderBytes);
static_assert(offsetof(RealFFTSpecF32, allocation) == 40 &&
              offsetof(RealFFTSpecF64, allocation) == 40);
static_assert(offsetof(RealFFTSpecF32, bitReversal) == 48 &&
              offsetof(RealFFTSpecF64, bitReversal) == 48);
static_assert(offsetof(RealFFTSpecF32, recombineForward) == 80);
static_assert(offsetof(RealFFTSpecF64, workBytes) == 28);
static_assert(offsetof(RealFFTSpecF64, stageTwiddles) == 120);
static_assert(offsetof(RealFFTSpecF32, reserved) == 32 && offsetof(RealFFTSpecF64, reserved) == 36);

// Each level lays its tables out for its own kernels, so a record is read only by the entries of
// the level that built it. The level is kept in a header word that is otherwise zero; levels 5
// and 6 build identical records and share one value. Level 0 keeps 0.
inline constexpr int32_t RealFFTLayoutOfLevel(int level) { return level >= 5 ? 5 : level; }
inline int32_t& RecordLayout(RealFFTSpecF32* s) { return s->reserved[0]; }
inline int32_t& RecordLayout(RealFFTSpecF64* s) { return s->reserved; }
inline int32_t RecordLayout(const RealFFTSpecF32* s) { return s->reserved[0]; }
inline int32_t RecordLayout(const RealFFTSpecF64* s) { return s->reserved; }
// A valid record of the precision (kind word) laid out for `level`: what every entry asks first.
inline bool IsRecordOfLevel(const RealFFTSpecF32* s, int level) {
  return s->kind == kRealFFTKindF32 && RecordLayout(s) == RealFFTLayoutOfLevel(level);
}
inline bool IsRecordOfLevel(const RealFFTSpecF64* s, int level) {
  return s->kind == kRealFFTKindF64 && RecordLayout(s) == RealFFTLayoutOfLevel(level);
}

// ---- Constant tables --------------------------------------------------------------------------

// sin(2 pi k / 1024) for k = 0 .. 256; the last entry is exactly 1.
extern const float kSineTable1024F32[257];
extern const double kSineTable1024F64[257];

// Column order b into which a 2^m-point complex transform is split (0: not split), m = 11 .. 27.
inline constexpr int kSplitOrderFirst = 11;
extern const int kSplitOrderF32[17];  // m = 11 .. 27
extern const int kSplitOrderF64[16];  // m = 11 .. 26
int SplitOrderF32(int m);             // 0 outside the table
int SplitOrderF64(int m);

// ---- Size query, initialisation, create and free, one member per level ------------------------

// Size query: bytes of the record's block, of the temporary init buffer, of one call's scratch
// (+64 for aligning a caller's buffer; 0 when none is needed).
int RealFFTGetSizeF32(int order, int flag, int hint, int* specBytes, int* initBytes,
                      int* workBytes);
int RealFFTGetSizeF64(int order, int flag, int hint, int* specBytes, int* initBytes,
                      int* workBytes);
int RealFFTInitF32(RealFFTSpecF32** spec, int order, int flag, int hint, uint8_t* specMemory,
                   uint8_t* initBuffer);
int RealFFTInitF64(RealFFTSpecF64** spec, int order, int flag, int hint, uint8_t* specMemory,
                   uint8_t* initBuffer);
int RealFFTCreateF32(RealFFTSpecF32** spec, int order, int flag, int hint);
int RealFFTCreateF64(RealFFTSpecF64** spec, int order, int flag, int hint);
int RealFFTFreeF32(RealFFTSpecF32* spec);
int RealFFTFreeF64(RealFFTSpecF64* spec);

#define VEXA_REALFFT_LEVEL_MEMBERS(L)                                                       \
  int RealFFTGetSizeF32_L##L(int order, int flag, int hint, int* specBytes, int* initBytes, \
                             int* workBytes);                                               \
  int RealFFTGetSizeF64_L##L(int order, int flag, int hint, int* specBytes, int* initBytes, \
                             int* workBytes);                                               \
  int RealFFTInitF32_L##L(RealFFTSpecF32** spec, int order, int flag, int hint,             \
                          uint8_t* specMemory, uint8_t* initBuffer);                        \
  int RealFFTInitF64_L##L(RealFFTSpecF64** spec, int order, int flag, int hint,             \
                          uint8_t* specMemory, uint8_t* initBuffer);                        \
  int RealFFTCreateF32_L##L(RealFFTSpecF32** spec, int order, int flag, int hint);          \
  int RealFFTCreateF64_L##L(RealFFTSpecF64** spec, int order, int flag, int hint);          \
  int RealFFTFreeF32_L##L(RealFFTSpecF32* spec);                                            \
  int RealFFTFreeF64_L##L(RealFFTSpecF64* spec);
VEXA_REALFFT_LEVEL_MEMBERS(1)
VEXA_REALFFT_LEVEL_MEMBERS(2)
VEXA_REALFFT_LEVEL_MEMBERS(3)
VEXA_REALFFT_LEVEL_MEMBERS(4)
VEXA_REALFFT_LEVEL_MEMBERS(5)
VEXA_REALFFT_LEVEL_MEMBERS(6)
#undef VEXA_REALFFT_LEVEL_MEMBERS

// Header zeroing of each level's initialisation: -8 null, -6 count below 1, else 0.
int ClearBytes_L0(void* p, int n);
int ClearBytes_L1(void* p, int n);
int ClearBytes_L2(void* p, int n);
int ClearBytes_L3(void* p, int n);
int ClearBytes_L4(void* p, int n);
int ClearBytes_L5(void* p, int n);
int ClearBytes_L6(void* p, int n);

// Per-level aligned allocation wrappers: null for n <= 0, else AlignedMalloc(n).
void* AlignedMalloc_L0(int n);
void* AlignedMalloc_L1(int n);
void* AlignedMalloc_L2(int n);
void* AlignedMalloc_L3(int n);
void* AlignedMalloc_L4(int n);
void* AlignedMalloc_L5(int n);
void* AlignedMalloc_L6(int n);
void AlignedFree_L0(void* p);
void AlignedFree_L1(void* p);
void AlignedFree_L2(void* p);
void AlignedFree_L3(void* p);
void AlignedFree_L4(void* p);
void AlignedFree_L5(void* p);
void AlignedFree_L6(void* p);

// ---- Level-0 table builders --------------------------------------------------------------------
// Each writes at `out` and returns where the next table may begin: its end moved up to the next
// multiple of 64. Every value comes from the quarter-wave sine table T of order s; a negated
// value is formed as 0 - x, so no table holds -0.0.

uint8_t* BuildSineTableF32(int order, uint8_t* buffer);
uint8_t* BuildSineTableF64(int order, uint8_t* buffer);
uint8_t* BuildBitReversalTable(int a, uint8_t* out);
uint8_t* BuildRadix4TwiddlesF32(int a, const float* T, int s, uint8_t* out);
uint8_t* BuildRadix4TwiddlesF64(int a, const double* T, int s, uint8_t* out);
uint8_t* BuildQuarterWaveTwiddlesF32(int a, const float* T, int s, uint8_t* out);
uint8_t* BuildQuarterWaveTwiddlesF64(int a, const double* T, int s, uint8_t* out);
uint8_t* BuildForwardRecombineF32(int order, const float* T, int s, uint8_t* out);
uint8_t* BuildForwardRecombineF64(int order, const double* T, int s, uint8_t* out);
uint8_t* BuildInverseRecombineF32(int order, const float* T, int s, uint8_t* out);
uint8_t* BuildInverseRecombineF64(int order, const double* T, int s, uint8_t* out);
uint8_t* BuildLargeOrderTablesF32(RealFFTSpecF32* spec, int m, const float* T, int s, uint8_t* out,
                                  uint8_t* scratch);
uint8_t* BuildLargeOrderTablesF64(RealFFTSpecF64* spec, int m, const double* T, int s, uint8_t* out,
                                  uint8_t* scratch);
uint8_t* BuildLargeOrderLevelF32(RealFFTSpecF32* spec, int m, const float* T, int s, int depth,
                                 uint8_t* out, uint8_t* scratch);
uint8_t* BuildLargeOrderLevelF64(RealFFTSpecF64* spec, int m, const double* T, int s, int depth,
                                 uint8_t* out, uint8_t* scratch);

// Level 0's private copies of record tables (twiddles in the layouts its kernels load), made
// when a record is set up so that no transform has to make them: the first call on an audio
// thread must not pay for it.
void PrepareLevel0CopiesF32(const RealFFTSpecF32* spec);
void PrepareLevel0CopiesF64(const RealFFTSpecF64* spec);

// Reservations of the large-order tables of complex order m (m >= 11) for the size query.
void LargeOrderSizeF32(int m, int* specBytes, int* initBytes, int* workBytes);
void LargeOrderSizeF64(int m, int* specBytes, int* initBytes, int* workBytes);
void LargeOrderSizeStepF32(int m, int* rowBytes, int* initBytes, int* workBytes);
void LargeOrderSizeStepF64(int m, int* rowBytes, int* initBytes, int* workBytes);

// In-place bit reversal of n complex values driven by an exchange-pair table (n below 4: nothing).
void BitReverseInPlaceF32(float* x, int n, const int32_t* table);
void BitReverseInPlaceF64(double* x, int n, const int32_t* table);

inline uint8_t* Ceil64(uint8_t* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t(63));
}
inline constexpr int64_t Ceil64(int64_t n) { return (n + 63) & ~int64_t(63); }

}  // namespace vexaperf
