// Definitions of one level's extremum members over the walkers of ExtremumCore.inl.
#include "kernels/extremum/ExtremumCore.inl"
#include "kernels/extremum/ExtremumKernels.h"
#include "kernels/extremum/MaxKernels.inl"

#define VEXA_DEF_IMAGE(T, Name, L, Op, C, exitMask, reported)                            \
  void Name##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* out) { \
    Extreme<T, Op, C>(src, step, width, height, out, exitMask, reported);                \
    VEXA_LEAVE_AVX();                                                                    \
  }
#define VEXA_DEF_MINMAX(T, Name, L, C, exitMask, reported)                                \
  void Name##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outMin, \
                  T* outMax) {                                                            \
    MinMax<T, C>(src, step, width, height, outMin, outMax, exitMask, reported);           \
    VEXA_LEAVE_AVX();                                                                     \
  }
#define VEXA_DEF_ROW(T, Name, L, Op, C, reported)         \
  void Name##_##L(const T* row, uint32_t count, T* out) { \
    RowExtreme<T, Op, C>(row, count, out, reported);      \
    VEXA_LEAVE_AVX();                                     \
  }
// One-channel members: each family's own walks (MaxKernels.inl).
#define VEXA_DEF_ONE_CHANNEL(T, S, L)                                                              \
  void Min##S##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* out) {         \
    S##Extreme<MinOp>(src, step, width, height, out);                                              \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void Max##S##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* out) {         \
    S##Extreme<MaxOp>(src, step, width, height, out);                                              \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void MinIndex##S##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outValue, \
                         int32_t* outX, int32_t* outY) {                                           \
    S##Index<MinOp>(src, step, width, height, outValue, outX, outY);                               \
    VEXA_LEAVE_AVX();                                                                              \
  }                                                                                                \
  void MaxIndex##S##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outValue, \
                         int32_t* outX, int32_t* outY) {                                           \
    S##Index<MaxOp>(src, step, width, height, outValue, outX, outY);                               \
    VEXA_LEAVE_AVX();                                                                              \
  }
#define VEXA_DEF_ONE_CHANNEL_MINMAX(T, S, L)                                                   \
  void MinMax##S##_##L(const T* src, int32_t step, uint32_t width, uint32_t height, T* outMin, \
                       T* outMax) {                                                            \
    S##MinMax(src, step, width, height, outMin, outMax);                                       \
    VEXA_LEAVE_AVX();                                                                          \
  }

// Multi-channel members, row members and searches of every family (the generic walker); exit
// masks name the channels that must all reach the bound before a walk ends early (0: never).
#define VEXA_DEF_COMMON(T, S, L, exit3, exit4, exit3of4)          \
  VEXA_DEF_IMAGE(T, Min##S##x3, L, MinOp, 3, exit3, 3)            \
  VEXA_DEF_IMAGE(T, Min##S##x4, L, MinOp, 4, exit4, 4)            \
  VEXA_DEF_IMAGE(T, Min##S##x3of4, L, MinOp, 4, exit3of4, 3)      \
  VEXA_DEF_IMAGE(T, Max##S##x3, L, MaxOp, 3, exit3, 3)            \
  VEXA_DEF_IMAGE(T, Max##S##x4, L, MaxOp, 4, exit4, 4)            \
  VEXA_DEF_IMAGE(T, Max##S##x3of4, L, MaxOp, 4, exit3of4, 3)      \
  const T* Find##S##_##L(const T* row, uint32_t count, T value) { \
    return Find(row, count, value);                               \
  }                                                               \
  VEXA_DEF_ROW(T, MinRow##S##x3, L, MinOp, 3, 3)                  \
  VEXA_DEF_ROW(T, MaxRow##S##x3, L, MaxOp, 3, 3)                  \
  VEXA_DEF_ROW(T, MinRow##S##x4, L, MinOp, 4, 4)                  \
  VEXA_DEF_ROW(T, MaxRow##S##x4, L, MaxOp, 4, 4)                  \
  VEXA_DEF_ROW(T, MinRow##S##x3of4, L, MinOp, 4, 3)               \
  VEXA_DEF_ROW(T, MaxRow##S##x3of4, L, MaxOp, 4, 3)

// 8-bit: MinMaxU8x3 never ends early; the three-of-four members test channels 0 to 2 only.
#define VEXA_DEF_U8_FAMILY(L)                                                            \
  VEXA_DEF_COMMON(uint8_t, U8, L, 0x7, 0xF, 0x7)                                         \
  VEXA_DEF_ONE_CHANNEL(uint8_t, U8, L)                                                   \
  VEXA_DEF_ONE_CHANNEL_MINMAX(uint8_t, U8, L)                                            \
  VEXA_DEF_MINMAX(uint8_t, MinMaxU8x3, L, 3, 0x0, 3)                                     \
  VEXA_DEF_MINMAX(uint8_t, MinMaxU8x4, L, 4, 0xF, 4)                                     \
  VEXA_DEF_MINMAX(uint8_t, MinMaxU8x3of4, L, 4, 0x7, 3)                                  \
  void FindU8x3_##L(const uint8_t* row, uint32_t count, uint8_t value, int32_t* index) { \
    *index = FindPixel<uint8_t, 3>(row, count, value);                                   \
    VEXA_LEAVE_AVX();                                                                    \
  }                                                                                      \
  void FindU8x4_##L(const uint8_t* row, uint32_t count, uint8_t value, int32_t* index) { \
    *index = FindPixel<uint8_t, 4>(row, count, value);                                   \
    VEXA_LEAVE_AVX();                                                                    \
  }

// Signed 16-bit: the three-of-four members test channel 3 as well before ending early.
#define VEXA_DEF_S16_FAMILY(L)                                                               \
  VEXA_DEF_COMMON(int16_t, S16, L, 0x7, 0xF, 0xF)                                            \
  VEXA_DEF_ONE_CHANNEL(int16_t, S16, L)                                                      \
  VEXA_DEF_MINMAX(int16_t, MinMaxS16x3, L, 3, 0x7, 3)                                        \
  VEXA_DEF_MINMAX(int16_t, MinMaxS16x4, L, 4, 0xF, 4)                                        \
  VEXA_DEF_MINMAX(int16_t, MinMaxS16x3of4, L, 4, 0xF, 3)                                     \
  int32_t FindS16x3_##L(const int16_t* row, uint32_t count, int32_t value, int32_t* index) { \
    *index = FindPixel<int16_t, 3>(row, count, int16_t(value));                              \
    VEXA_LEAVE_AVX();                                                                        \
    return *index;                                                                           \
  }                                                                                          \
  int32_t FindS16x4_##L(const int16_t* row, uint32_t count, int32_t value, int32_t* index) { \
    *index = FindPixel<int16_t, 4>(row, count, int16_t(value));                              \
    VEXA_LEAVE_AVX();                                                                        \
    return *index;                                                                           \
  }
#define VEXA_DEF_S16_MINMAX1(L) VEXA_DEF_ONE_CHANNEL_MINMAX(int16_t, S16, L)

#define VEXA_DEF_U16_MAX(L)                                                         \
  void MaxU16_##L(const uint16_t* src, int32_t step, int32_t width, int32_t height, \
                  uint16_t* out) {                                                  \
    MaxU16Walk(src, step, width, height, out);                                      \
    VEXA_LEAVE_AVX();                                                               \
  }

// Float: no member ends early.
#define VEXA_DEF_F32_FAMILY(L)                                                               \
  VEXA_DEF_COMMON(float, F32, L, 0, 0, 0)                                                    \
  VEXA_DEF_ONE_CHANNEL(float, F32, L)                                                        \
  void FindF32x3_##L(const float* row, uint32_t count, const float* value, int32_t* index) { \
    *index = FindPixel<float, 3>(row, count, *value);                                        \
    VEXA_LEAVE_AVX();                                                                        \
  }                                                                                          \
  void FindF32x4_##L(const float* row, uint32_t count, const float* value, int32_t* index) { \
    *index = FindPixel<float, 4>(row, count, *value);                                        \
    VEXA_LEAVE_AVX();                                                                        \
  }
#define VEXA_DEF_F32_MINMAX(L)                    \
  VEXA_DEF_ONE_CHANNEL_MINMAX(float, F32, L)      \
  VEXA_DEF_MINMAX(float, MinMaxF32x3, L, 3, 0, 3) \
  VEXA_DEF_MINMAX(float, MinMaxF32x4, L, 4, 0, 4) \
  VEXA_DEF_MINMAX(float, MinMaxF32x3of4, L, 4, 0, 3)
