// Single-precision FFT tables of levels 1 to 6: the layouts their four- and eight-lane kernels
// read. The builders are plain scalar code, so every level's records can be built on any processor.
//
// Every builder writes at the address it is given and returns where the next table may begin.
// Every value is an element of the quarter-wave sine table T of order s or its negation formed as
// 0 - x (no -0.0); only the forward recombination table of the half form does arithmetic.
#pragma once

#include <cstdint>

#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {

// Split Y and column-block order B of a complex order m; 24 entries for m = 7 .. 30, 0 where the
// level does not split that order.
inline constexpr int kLevelSplitFirst = 7;
extern const int32_t kSplitOrderF32_L1[24];
extern const int32_t kColumnBlockOrderF32_L1[24];
extern const int32_t kSplitOrderF32_L2[24];
extern const int32_t kColumnBlockOrderF32_L2[24];
extern const int32_t kSplitOrderF32_L3[24];
extern const int32_t kColumnBlockOrderF32_L3[24];
extern const int32_t kSplitOrderF32_L4[24];
extern const int32_t kColumnBlockOrderF32_L4[24];
extern const int32_t kSplitOrderF32_L5[24];
extern const int32_t kColumnBlockOrderF32_L5[24];
// Level 6 reads level 5's tables: the two levels lay out the same records.
inline constexpr const int32_t (&kSplitOrderF32_L6)[24] = kSplitOrderF32_L5;
inline constexpr const int32_t (&kColumnBlockOrderF32_L6)[24] = kColumnBlockOrderF32_L5;

#define VEXA_LEVEL_TABLE_BUILDERS(L)                                                          \
  float* BuildSineTableF32_L##L(int32_t order, float* out);                                   \
  int32_t* BuildBitReversalIndexTable_L##L(int32_t m, int32_t* out);                          \
  float* BuildMixedRadixTwiddlesF32_L##L(int32_t m, const float* T, int32_t s, float* out);   \
  float* BuildForwardRecombineF32_L##L(int32_t order, const float* T, int32_t s, float* out); \
  float* BuildInverseRecombineF32_L##L(int32_t order, const float* T, int32_t s, float* out); \
  int32_t* BuildBitReversalTable_L##L(int32_t a, int32_t* out);                               \
  int32_t* BuildSplitBitReversalTable_L##L(int32_t m, int32_t h, int32_t* out);               \
  void LargeOrderSizeF32_L##L(int32_t m, int32_t* specBytes, int32_t* initBytes,              \
                              int32_t* workBytes);                                            \
  void LargeOrderSizeStepF32_L##L(int32_t k, int32_t depth, int32_t* specBytes,               \
                                  int32_t* initBytes, int32_t* workBytes);
VEXA_LEVEL_TABLE_BUILDERS(1)
VEXA_LEVEL_TABLE_BUILDERS(2)
VEXA_LEVEL_TABLE_BUILDERS(3)
VEXA_LEVEL_TABLE_BUILDERS(4)
VEXA_LEVEL_TABLE_BUILDERS(5)
VEXA_LEVEL_TABLE_BUILDERS(6)
#undef VEXA_LEVEL_TABLE_BUILDERS

// The large-order drivers (area: the byte after the header, where `bitReversal` points) and their
// recursive level builders; each returns the end of its depth's stage-table reservation.
void* BuildLargeOrderTablesF32_L1(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* area);
void* BuildLargeOrderTablesF32_L2(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* area);
void* BuildLargeOrderLevelF32_L1(RealFFTSpecF32* spec, int32_t k, const float* T, int32_t s,
                                 int32_t depth, void* out);
void* BuildLargeOrderLevelF32_L2(RealFFTSpecF32* spec, int32_t k, const float* T, int32_t s,
                                 int32_t depth, void* out);
// Levels 3 and 4 take the initialisation's scratch and pass it on unused.
void* BuildLargeOrderTablesF32_L3(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out, void* scratch);
void* BuildLargeOrderTablesF32_L4(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out, void* scratch);
void* BuildLargeOrderLevelF32_L3(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out, void* scratch);
void* BuildLargeOrderLevelF32_L4(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out, void* scratch);
void* BuildLargeOrderTablesF32_L5(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out);
void* BuildLargeOrderTablesF32_L6(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                  int32_t* out);
void* BuildLargeOrderLevelF32_L5(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out);
void* BuildLargeOrderLevelF32_L6(RealFFTSpecF32* spec, int32_t m, const float* T, int32_t s,
                                 int32_t depth, void* out);

// The radices of the twiddled stages of a level's complex kernel of order m (after the first
// radix-4 pass); returns their count. `radices` holds at least 16 entries.
int MixedRadixPlanF32(int level, int m, int* radices);

// Table part of the level's size query (everything but the header, the recombination tables and
// the sine table): record, init and work bytes, work before its alignment 64.
void LevelTableSizeF32(int level, int order, int64_t* specBytes, int64_t* initBytes,
                       int64_t* workBytes);

// Builds the tables of an initialisation of the level after the header: T of order s, `base` the
// record. Returns the end of the inverse recombination table.
uint8_t* BuildLevelTablesF32(int level, RealFFTSpecF32* rec, int order, const float* T, int s,
                             uint8_t* base, uint8_t* scratch);
float* BuildLevelSineTableF32(int level, int order, float* out);

}  // namespace vexaperf
