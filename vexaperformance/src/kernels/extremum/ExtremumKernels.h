// Extremum kernels over images: the address of the first sample of row 0, a signed row step in
// bytes (added after each row: zero, negative and overlapping steps are walked as given), the
// width in pixels and the height in rows (both at least 1), then the results. Layouts: one
// channel, three interleaved (x3), four interleaved (x4), four of which channels 0 to 2 are
// reported (x3of4). The kernels check nothing; the level entries of the Max operations do.
// Float members ignore NaN elements except in the first pixel: a result is NaN exactly when the
// first pixel's channel is NaN.
#pragma once

#include <cstdint>

namespace vexaperf {

#define VEXA_EXTREMUM_IMAGE(T, Name, L) \
  void Name##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* out);
#define VEXA_EXTREMUM_MINMAX(T, Name, L)                                                  \
  void Name##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outMin, \
                  T* outMax);
#define VEXA_EXTREMUM_INDEX(T, Name, L)                                                     \
  void Name##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outValue, \
                  int32_t* outX, int32_t* outY);
#define VEXA_EXTREMUM_ROW(T, Name, L) void Name##_##L(const T* row, uint32_t count, T* out);

#define VEXA_EXTREMUM_COMMON(T, S, L)                            \
  VEXA_EXTREMUM_IMAGE(T, Min##S, L)                              \
  VEXA_EXTREMUM_IMAGE(T, Min##S##x3, L)                          \
  VEXA_EXTREMUM_IMAGE(T, Min##S##x4, L)                          \
  VEXA_EXTREMUM_IMAGE(T, Min##S##x3of4, L)                       \
  VEXA_EXTREMUM_IMAGE(T, Max##S, L)                              \
  VEXA_EXTREMUM_IMAGE(T, Max##S##x3, L)                          \
  VEXA_EXTREMUM_IMAGE(T, Max##S##x4, L)                          \
  VEXA_EXTREMUM_IMAGE(T, Max##S##x3of4, L)                       \
  const T* Find##S##_##L(const T* row, uint32_t count, T value); \
  VEXA_EXTREMUM_INDEX(T, MinIndex##S, L)                         \
  VEXA_EXTREMUM_INDEX(T, MaxIndex##S, L)                         \
  VEXA_EXTREMUM_ROW(T, MinRow##S##x3, L)                         \
  VEXA_EXTREMUM_ROW(T, MaxRow##S##x3, L)                         \
  VEXA_EXTREMUM_ROW(T, MinRow##S##x4, L)                         \
  VEXA_EXTREMUM_ROW(T, MaxRow##S##x4, L)                         \
  VEXA_EXTREMUM_ROW(T, MinRow##S##x3of4, L)                      \
  VEXA_EXTREMUM_ROW(T, MaxRow##S##x3of4, L)

// 8-bit family: copies for levels 1, 2 (serving 3), 4 and 5.
#define VEXA_U8_FAMILY(L)                                                               \
  VEXA_EXTREMUM_COMMON(uint8_t, U8, L)                                                  \
  VEXA_EXTREMUM_MINMAX(uint8_t, MinMaxU8, L)                                            \
  VEXA_EXTREMUM_MINMAX(uint8_t, MinMaxU8x3, L)                                          \
  VEXA_EXTREMUM_MINMAX(uint8_t, MinMaxU8x4, L)                                          \
  VEXA_EXTREMUM_MINMAX(uint8_t, MinMaxU8x3of4, L)                                       \
  void FindU8x3_##L(const uint8_t* row, uint32_t count, uint8_t value, int32_t* index); \
  void FindU8x4_##L(const uint8_t* row, uint32_t count, uint8_t value, int32_t* index);
VEXA_U8_FAMILY(L1)
VEXA_U8_FAMILY(L2)
VEXA_U8_FAMILY(L4)
VEXA_U8_FAMILY(L5)
// Level 6 has the one-channel maximum only (32-byte vectors), with signed sizes.
void MaxU8_L6(const uint8_t* src, int32_t step, int32_t width, int32_t height, uint8_t* out);

// Signed 16-bit family: levels 1, 2 (serving 3), 4, 5 and 6; level 6 has no MinMaxS16.
#define VEXA_S16_FAMILY(L)                                                                  \
  VEXA_EXTREMUM_COMMON(int16_t, S16, L)                                                     \
  VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16x3, L)                                             \
  VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16x4, L)                                             \
  VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16x3of4, L)                                          \
  int32_t FindS16x3_##L(const int16_t* row, uint32_t count, int32_t value, int32_t* index); \
  int32_t FindS16x4_##L(const int16_t* row, uint32_t count, int32_t value, int32_t* index);
VEXA_S16_FAMILY(L1)
VEXA_S16_FAMILY(L2)
VEXA_S16_FAMILY(L4)
VEXA_S16_FAMILY(L5)
VEXA_S16_FAMILY(L6)
VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16, L1)
VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16, L2)
VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16, L4)
VEXA_EXTREMUM_MINMAX(int16_t, MinMaxS16, L5)

// Unsigned 16-bit: the maximum only, levels 1, 2 (serving 3), 4, 5 and 6. Width and height are
// signed; a kernel given either below 1 stores 0.
#define VEXA_U16_MAX(L) \
  void MaxU16_##L(const uint16_t* src, int32_t step, int32_t width, int32_t height, uint16_t* out);
VEXA_U16_MAX(L1)
VEXA_U16_MAX(L2)
VEXA_U16_MAX(L4)
VEXA_U16_MAX(L5)
VEXA_U16_MAX(L6)

// Float family: levels 1, 2 (serving 3), 4, 5 and 6; levels 5 and 6 have no MinMax members.
#define VEXA_F32_FAMILY(L)                                                                  \
  VEXA_EXTREMUM_COMMON(float, F32, L)                                                       \
  void FindF32x3_##L(const float* row, uint32_t count, const float* value, int32_t* index); \
  void FindF32x4_##L(const float* row, uint32_t count, const float* value, int32_t* index);
#define VEXA_F32_MINMAX(L)                    \
  VEXA_EXTREMUM_MINMAX(float, MinMaxF32, L)   \
  VEXA_EXTREMUM_MINMAX(float, MinMaxF32x3, L) \
  VEXA_EXTREMUM_MINMAX(float, MinMaxF32x4, L) \
  VEXA_EXTREMUM_MINMAX(float, MinMaxF32x3of4, L)
VEXA_F32_FAMILY(L1)
VEXA_F32_FAMILY(L2)
VEXA_F32_FAMILY(L4)
VEXA_F32_FAMILY(L5)
VEXA_F32_FAMILY(L6)
VEXA_F32_MINMAX(L1)
VEXA_F32_MINMAX(L2)
VEXA_F32_MINMAX(L4)

}  // namespace vexaperf
