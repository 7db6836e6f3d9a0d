// Double-precision FFT tables of levels 1 to 6: two lanes at levels 1, 2 and 4, four at levels 5
// and 6, the level-0 design with its own large orders at level 3. Scalar builders, so every level's
// records can be built on any processor. The index and split bit-reversal tables are those of the
// single-precision set-up of the level.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Split Y and column-block order B of a complex order m; 24 entries for m = 7 .. 30, 0 where the
// level does not split that order.
extern const int32_t kSplitOrderF64_L1[24];
extern const int32_t kColumnBlockOrderF64_L1[24];
extern const int32_t kSplitOrderF64_L2[24];
extern const int32_t kColumnBlockOrderF64_L2[24];
extern const int32_t kSplitOrderF64_L4[24];
extern const int32_t kColumnBlockOrderF64_L4[24];
extern const int32_t kSplitOrderF64_L5[24];
extern const int32_t kColumnBlockOrderF64_L5[24];
extern const int32_t kSplitOrderF64_L3[24];
extern const int32_t kColumnBlockOrderF64_L3[24];
// Level 6 reads level 5's tables: the two levels lay out the same records.
inline constexpr const int32_t (&kSplitOrderF64_L6)[24] = kSplitOrderF64_L5;
inline constexpr const int32_t (&kColumnBlockOrderF64_L6)[24] = kColumnBlockOrderF64_L5;

#define VEXA_LEVEL_TABLE_BUILDERS_F64(L)                                                           \
  double* BuildSineTableF64_L##L(int32_t order, double* out);                                      \
  void* BuildMixedRadixTwiddlesF64_L##L(int32_t m, const double* T, int32_t s, void* out);         \
  void* BuildForwardRecombineF64_L##L(int32_t order, const double* T, int32_t s, void* out);       \
  void* BuildInverseRecombineF64_L##L(int32_t order, const double* T, int32_t s, void* out);       \
  void* BuildLargeOrderTablesF64_L##L(RealFFTSpecF64* spec, int32_t m, const double* T, int32_t s, \
                                      int32_t* area);                                              \
  void* BuildLargeOrderLevelF64_L##L(RealFFTSpecF64* spec, int32_t k, const double* T, int32_t s,  \
                                     int32_t depth, void* out);                                    \
  void LargeOrderSizeF64_L##L(int32_t m, int32_t* specBytes, int32_t* initBytes,                   \
                              int32_t* workBytes);                                                 \
  void LargeOrderSizeStepF64_L##L(int32_t k, int32_t depth, int32_t* specBytes,                    \
                                  int32_t* initBytes, int32_t* workBytes);
VEXA_LEVEL_TABLE_BUILDERS_F64(1)
VEXA_LEVEL_TABLE_BUILDERS_F64(2)
VEXA_LEVEL_TABLE_BUILDERS_F64(4)
VEXA_LEVEL_TABLE_BUILDERS_F64(5)
VEXA_LEVEL_TABLE_BUILDERS_F64(6)
#undef VEXA_LEVEL_TABLE_BUILDERS_F64

// Level 3 keeps the level-0 tables on the kernel path (pair bit reversal, radix-4 triples,
// recombination from angle 0) and splits its large orders into radix-4 column stages.
double* BuildSineTableF64_L3(int32_t order, double* out);
void* BuildRadix4TwiddlesF64_L3(int32_t a, const double* T, int32_t s, void* out);
void* BuildForwardRecombineF64_L3(int32_t order, const double* T, int32_t s, void* out);
void* BuildInverseRecombineF64_L3(int32_t order, const double* T, int32_t s, void* out);
void* BuildLargeOrderTablesF64_L3(RealFFTSpecF64* spec, int32_t m, const double* T, int32_t s,
                                  int32_t* area);
void* BuildLargeOrderLevelF64_L3(RealFFTSpecF64* spec, int32_t k, const double* T, int32_t s,
                                 int32_t depth, void* out);
void LargeOrderSizeF64_L3(int32_t m, int32_t* specBytes, int32_t* initBytes, int32_t* workBytes);
void LargeOrderSizeStepF64_L3(int32_t k, int32_t depth, int32_t* specBytes, int32_t* initBytes,
                              int32_t* workBytes);

// Levels whose double-precision records these builders lay out: all but level 0.
constexpr bool HasLevelTablesF64(int level) { return level >= 1 && level <= 6; }

// The double-precision plan of the level's complex kernel of order m: `first` gets the bits of
// the untwiddled first pass; returns the count of the twiddled stages, whose radices go to
// `radices` (at least 16 entries).
int MixedRadixPlanF64(int level, int m, int* first, int* radices);

// Table part of the level's size query (everything but the header, the recombination tables and
// the sine table): record, init and work bytes, work before its alignment 64.
void LevelTableSizeF64(int level, int order, int64_t* specBytes, int64_t* initBytes,
                       int64_t* workBytes);

// Builds the tables of an initialisation of the level after the header: T of order s, `base` the
// record. Returns the end of the inverse recombination table.
uint8_t* BuildLevelTablesF64(int level, RealFFTSpecF64* rec, int order, const double* T, int s,
                             uint8_t* base);

}  // namespace vexaperf
