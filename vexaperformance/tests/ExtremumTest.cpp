// Image extremum kernels of every family, member and level against a scalar reference, on random
// images with odd starts and positive, zero and negative row steps, and against guard pages that
// catch any read outside the image or past an early exit.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <utility>

#include "TestSupport.h"
#include "dispatch/Operations.h"
#include "kernels/extremum/ExtremumKernels.h"
#include "kernels/extremum/MaxOpsL0.h"

namespace vexaperf {
namespace {

using namespace vexaperf::testing;

// ---- function tables per family and level ----------------------------------------------------

template <typename T>
using ImageFn = void (*)(const T*, int32_t, uint32_t, uint32_t, T*);
template <typename T>
using MinMaxFn = void (*)(const T*, int32_t, uint32_t, uint32_t, T*, T*);
template <typename T>
using IndexFn = void (*)(const T*, int32_t, uint32_t, uint32_t, T*, int32_t*, int32_t*);
template <typename T>
using RowFn = void (*)(const T*, uint32_t, T*);
template <typename T>
using FindFn = const T* (*)(const T*, uint32_t, T);

// Layouts: channels per pixel and channels reported.
struct Layout {
  int channels, reported;
  const char* name;
};
constexpr Layout kLayouts[4] = {{1, 1, "x1"}, {3, 3, "x3"}, {4, 4, "x4"}, {4, 3, "x3of4"}};

template <typename T>
struct Family {
  int32_t level;
  ImageFn<T> min[4], max[4];
  MinMaxFn<T> minMax[4];  // null where the level has no such member
  IndexFn<T> minIndex, maxIndex;
  RowFn<T> minRow[4], maxRow[4];  // [0] unused
  FindFn<T> find;
  std::function<int32_t(const T*, uint32_t, T)> findPixel[4];  // [1] x3, [2] x4
};

#define VEXA_IMAGES(Op, S, L) \
  { Op##S##_##L, Op##S##x3_##L, Op##S##x4_##L, Op##S##x3of4_##L }
#define VEXA_ROWS(Op, S, L) \
  { nullptr, Op##Row##S##x3_##L, Op##Row##S##x4_##L, Op##Row##S##x3of4_##L }

template <typename T>
std::vector<Family<T>> Runnable(std::vector<Family<T>> all) {
  std::vector<Family<T>> out;
  for (auto& f : all) {
    if (ProcessorSupportsLevel(f.level))
      out.push_back(f);
    else
      GTEST_LOG_(INFO) << "skipping level " << f.level << ": the processor lacks its instructions";
  }
  return out;
}

#define VEXA_U8_FAMILY_ROW(N, L)                                                           \
  Family<uint8_t> {                                                                        \
    N, VEXA_IMAGES(Min, U8, L), VEXA_IMAGES(Max, U8, L),                                   \
        {MinMaxU8_##L, MinMaxU8x3_##L, MinMaxU8x4_##L, MinMaxU8x3of4_##L}, MinIndexU8_##L, \
        MaxIndexU8_##L, VEXA_ROWS(Min, U8, L), VEXA_ROWS(Max, U8, L), FindU8_##L, {        \
      nullptr,                                                                             \
          [](const uint8_t* r, uint32_t n, uint8_t v) {                                    \
            int32_t i = -1;                                                                \
            FindU8x3_##L(r, n, v, &i);                                                     \
            return i;                                                                      \
          },                                                                               \
          [](const uint8_t* r, uint32_t n, uint8_t v) {                                    \
            int32_t i = -1;                                                                \
            FindU8x4_##L(r, n, v, &i);                                                     \
            return i;                                                                      \
          },                                                                               \
          nullptr                                                                          \
    }                                                                                      \
  }

std::vector<Family<uint8_t>> U8Families() {
  return Runnable<uint8_t>({VEXA_U8_FAMILY_ROW(1, L1), VEXA_U8_FAMILY_ROW(2, L2),
                            VEXA_U8_FAMILY_ROW(4, L4), VEXA_U8_FAMILY_ROW(5, L5)});
}

#define VEXA_S16_FAMILY_ROW(N, L, MM1)                                                  \
  Family<int16_t> {                                                                     \
    N, VEXA_IMAGES(Min, S16, L), VEXA_IMAGES(Max, S16, L),                              \
        {MM1, MinMaxS16x3_##L, MinMaxS16x4_##L, MinMaxS16x3of4_##L}, MinIndexS16_##L,   \
        MaxIndexS16_##L, VEXA_ROWS(Min, S16, L), VEXA_ROWS(Max, S16, L), FindS16_##L, { \
      nullptr,                                                                          \
          [](const int16_t* r, uint32_t n, int16_t v) {                                 \
            int32_t i = -1;                                                             \
            int32_t k = FindS16x3_##L(r, n, v, &i);                                     \
            return k == i ? i : -2;                                                     \
          },                                                                            \
          [](const int16_t* r, uint32_t n, int16_t v) {                                 \
            int32_t i = -1;                                                             \
            int32_t k = FindS16x4_##L(r, n, v, &i);                                     \
            return k == i ? i : -2;                                                     \
          },                                                                            \
          nullptr                                                                       \
    }                                                                                   \
  }

std::vector<Family<int16_t>> S16Families() {
  return Runnable<int16_t>(
      {VEXA_S16_FAMILY_ROW(1, L1, MinMaxS16_L1), VEXA_S16_FAMILY_ROW(2, L2, MinMaxS16_L2),
       VEXA_S16_FAMILY_ROW(4, L4, MinMaxS16_L4), VEXA_S16_FAMILY_ROW(5, L5, MinMaxS16_L5),
       VEXA_S16_FAMILY_ROW(6, L6, nullptr)});
}

#define VEXA_F32_FAMILY_ROW(N, L, MM)                                                            \
  Family<float> {                                                                                \
    N, VEXA_IMAGES(Min, F32, L), VEXA_IMAGES(Max, F32, L), MM, MinIndexF32_##L, MaxIndexF32_##L, \
        VEXA_ROWS(Min, F32, L), VEXA_ROWS(Max, F32, L), FindF32_##L, {                           \
      nullptr,                                                                                   \
          [](const float* r, uint32_t n, float v) {                                              \
            int32_t i = -1;                                                                      \
            FindF32x3_##L(r, n, &v, &i);                                                         \
            return i;                                                                            \
          },                                                                                     \
          [](const float* r, uint32_t n, float v) {                                              \
            int32_t i = -1;                                                                      \
            FindF32x4_##L(r, n, &v, &i);                                                         \
            return i;                                                                            \
          },                                                                                     \
          nullptr                                                                                \
    }                                                                                            \
  }
#define VEXA_F32_MM(L) \
  { MinMaxF32_##L, MinMaxF32x3_##L, MinMaxF32x4_##L, MinMaxF32x3of4_##L }
#define VEXA_F32_NO_MM(L) \
  {}

std::vector<Family<float>> F32Families() {
  return Runnable<float>(
      {VEXA_F32_FAMILY_ROW(1, L1, VEXA_F32_MM(L1)), VEXA_F32_FAMILY_ROW(2, L2, VEXA_F32_MM(L2)),
       VEXA_F32_FAMILY_ROW(4, L4, VEXA_F32_MM(L4)), VEXA_F32_FAMILY_ROW(5, L5, VEXA_F32_NO_MM(L5)),
       VEXA_F32_FAMILY_ROW(6, L6, VEXA_F32_NO_MM(L6))});
}

// ---- images and the reference ---------------------------------------------------------------

template <typename T>
struct Image {
  const T* src;
  int32_t step;
  uint32_t width, height;
  int channels;
  T At(uint32_t r, uint32_t x, int c) const {
    const char* row = reinterpret_cast<const char*>(src) + int64_t(step) * r;
    return Ld(reinterpret_cast<const T*>(row) + uint64_t(x) * channels + c);
  }
};

template <typename T>
constexpr bool kFloat = std::numeric_limits<T>::has_infinity;

template <typename T>
T Lowest() {
  return kFloat<T> ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::lowest();
}
template <typename T>
T Highest() {
  return kFloat<T> ? std::numeric_limits<T>::infinity() : std::numeric_limits<T>::max();
}

// Extreme of channel c; for floats NaN exactly when the first pixel's channel is NaN, NaN
// elsewhere ignored.
template <typename T>
T RefExtreme(const Image<T>& img, int c, bool max) {
  if constexpr (kFloat<T>)
    if (std::isnan(img.At(0, 0, c))) return img.At(0, 0, c);
  T m = max ? Lowest<T>() : Highest<T>();
  for (uint32_t r = 0; r < img.height; ++r)
    for (uint32_t x = 0; x < img.width; ++x) {
      const T v = img.At(r, x, c);
      if (max ? v > m : v < m) m = v;
    }
  return m;
}

template <typename T>
bool Same(T a, T b) {
  if constexpr (kFloat<T>)
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

template <typename T>
T RandomValue(std::mt19937& rng, bool extremes) {
  if constexpr (kFloat<T>) {
    switch (extremes ? rng() % 24 : 99) {
      case 0: return std::numeric_limits<T>::quiet_NaN();
      case 1: return std::numeric_limits<T>::infinity();
      case 2: return -std::numeric_limits<T>::infinity();
      case 3: return T(0.0);
      case 4: return -T(0.0);
      default: return T(std::uniform_real_distribution<double>(-1000, 1000)(rng));
    }
  } else {
    // Mostly inside the range, so that walks do not always end at the first row.
    if (extremes && rng() % 400 == 0)
      return rng() % 2 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
    const int64_t lo = int64_t(std::numeric_limits<T>::lowest()) + 1,
                  hi = int64_t(std::numeric_limits<T>::max()) - 1;
    return T(lo + int64_t(rng() % uint64_t(hi - lo + 1)));
  }
}

// A random image inside `arena`: rows of `width` pixels at `step`, the first sample at an offset
// chosen so that every row lies inside the arena whatever the step's sign.
template <typename T>
Image<T> MakeImage(Arena& arena, size_t arenaBytes, std::mt19937& rng, uint32_t width,
                   uint32_t height, int channels, int32_t step, size_t misalign) {
  const int64_t rowBytes = int64_t(width) * channels * int64_t(sizeof(T));
  const int64_t span = int64_t(height - 1) * step;
  size_t start = size_t((span < 0 ? -span : 0)) + misalign;
  EXPECT_LE(start + size_t(span > 0 ? span : 0) + size_t(rowBytes), arenaBytes);
  T* src = arena.At<T>(start);
  for (uint32_t r = 0; r < height; ++r) {
    char* row = arena.data() + start + int64_t(r) * step;
    for (int64_t i = 0; i < int64_t(width) * channels; ++i)
      St(reinterpret_cast<T*>(row) + i, RandomValue<T>(rng, true));
  }
  return Image<T>{src, step, width, height, channels};
}

template <typename T>
std::string Describe(const Image<T>& img, int32_t level, const char* what) {
  std::ostringstream s;
  s << what << " level " << level << " width " << img.width << " height " << img.height << " step "
    << img.step << " channels " << img.channels << " start%16 "
    << (reinterpret_cast<uintptr_t>(img.src) % 16);
  return s.str();
}

// Runs every member of one family level on one image and compares with the reference.
template <typename T>
void CheckFamily(const Family<T>& f, const Image<T>& img, int layoutIndex) {
  const Layout& lay = kLayouts[layoutIndex];
  T want[2][4] = {};
  for (int c = 0; c < lay.reported; ++c) {
    want[0][c] = RefExtreme(img, c, false);
    want[1][c] = RefExtreme(img, c, true);
  }
  const T poison = T(77);
  T got[2][5];
  auto reset = [&] {
    for (auto& side : got)
      for (auto& v : side) v = poison;
  };
  reset();
  f.min[layoutIndex](img.src, img.step, img.width, img.height, got[0]);
  f.max[layoutIndex](img.src, img.step, img.width, img.height, got[1]);
  for (int side = 0; side < 2; ++side) {
    for (int c = 0; c < lay.reported; ++c)
      ASSERT_TRUE(Same(got[side][c], want[side][c]))
          << Describe(img, f.level, side ? "max" : "min") << " " << lay.name << " channel " << c
          << ": " << +got[side][c] << " vs " << +want[side][c];
    ASSERT_TRUE(Same(got[side][lay.reported], poison)) << "wrote past its result";
  }
  if (f.minMax[layoutIndex]) {
    reset();
    f.minMax[layoutIndex](img.src, img.step, img.width, img.height, got[0], got[1]);
    for (int side = 0; side < 2; ++side)
      for (int c = 0; c < lay.reported; ++c)
        ASSERT_TRUE(Same(got[side][c], want[side][c]))
            << Describe(img, f.level, "minmax") << " " << lay.name;
  }
  if (layoutIndex > 0) {
    // Row members over row 0 alone.
    Image<T> row0 = img;
    row0.height = 1;
    reset();
    f.minRow[layoutIndex](img.src, img.width, got[0]);
    f.maxRow[layoutIndex](img.src, img.width, got[1]);
    for (int side = 0; side < 2; ++side)
      for (int c = 0; c < lay.reported; ++c)
        ASSERT_TRUE(Same(got[side][c], RefExtreme(row0, c, side == 1)))
            << Describe(img, f.level, "row") << " " << lay.name;
    if (layoutIndex < 3) {
      const T value = img.At(0, img.width - 1, 0);
      uint32_t first = 0;
      // A NaN equals nothing: it is not found.
      while (first < img.width && !(img.At(0, first, 0) == value)) ++first;
      ASSERT_EQ(f.findPixel[layoutIndex](img.src, img.width, value), int32_t(first))
          << Describe(img, f.level, "find");
    }
  } else {
    for (int side = 0; side < 2; ++side) {
      T v = poison;
      int32_t x = -1, y = -1;
      (side ? f.maxIndex : f.minIndex)(img.src, img.step, img.width, img.height, &v, &x, &y);
      ASSERT_TRUE(Same(v, want[side][0])) << Describe(img, f.level, "index");
      ASSERT_GE(x, 0);
      ASSERT_LT(uint32_t(x), img.width);
      ASSERT_GE(y, 0);
      ASSERT_LT(uint32_t(y), img.height);
      if (!(kFloat<T> && std::isnan(v))) {
        // First occurrence in walking order: no earlier row, and no earlier column of
        // that row, holds the value.
        ASSERT_TRUE(Same(img.At(uint32_t(y), uint32_t(x), 0), v))
            << Describe(img, f.level, "index");
        for (uint32_t r = 0; r < uint32_t(y); ++r)
          for (uint32_t c = 0; c < img.width; ++c)
            ASSERT_FALSE(img.At(r, c, 0) == v) << Describe(img, f.level, "index: earlier row");
        for (uint32_t c = 0; c < uint32_t(x); ++c)
          ASSERT_FALSE(img.At(uint32_t(y), c, 0) == v)
              << Describe(img, f.level, "index: earlier column");
      } else {
        ASSERT_EQ(x, 0);
        ASSERT_EQ(y, 0);
      }
    }
  }
}

template <typename T>
void RandomImages(const std::vector<Family<T>>& families) {
  std::mt19937 rng(2024);
  const size_t arenaBytes = 64 * 1024;
  Arena arena(arenaBytes);
  const uint32_t widths[] = {1,  2,  3,  4,  5,  7,  8,  9,  15,  16,  17,
                             31, 32, 33, 47, 48, 63, 64, 65, 100, 129, 300};
  for (const auto& f : families)
    for (int layout = 0; layout < 4; ++layout)
      for (uint32_t width : widths) {
        const int ch = kLayouts[layout].channels;
        const int32_t rowBytes = int32_t(width * ch * sizeof(T));
        for (uint32_t height : {1u, 2u, 5u})
          for (int32_t step : {rowBytes, rowBytes + 3, 0, -rowBytes - 5, rowBytes / 2 + 1})
            for (size_t misalign : {0u, 1u, 2u, 4u, 8u, 13u}) {
              const Image<T> img =
                  MakeImage<T>(arena, arenaBytes, rng, width, height, ch, step, misalign);
              CheckFamily(f, img, layout);
              if (::testing::Test::HasFatalFailure()) return;
            }
      }
}

TEST(Extremum, U8FamilyMatchesTheReference) { RandomImages(U8Families()); }
TEST(Extremum, S16FamilyMatchesTheReference) { RandomImages(S16Families()); }
TEST(Extremum, F32FamilyMatchesTheReference) { RandomImages(F32Families()); }

// ---- the maxima reached through the dispatch tables -------------------------------------------

template <typename T>
using MaxOpFn = int32_t (*)(const T*, int32_t, ImageSize, T*);

template <typename T>
void CheckMaxOp(MaxOpFn<T> op, bool levelZeroFloatRule) {
  std::mt19937 rng(31);
  const size_t arenaBytes = 64 * 1024;
  Arena arena(arenaBytes);
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    for (uint32_t width : {1u, 2u, 7u, 10u, 11u, 15u, 16u, 31u, 32u, 33u, 64u, 65u, 100u, 1000u})
      for (uint32_t height : {1u, 3u})
        for (int32_t step : {int32_t(width * sizeof(T)) + 5, 0, -int32_t(width * sizeof(T)) - 3})
          for (size_t misalign : {0u, 1u, 2u, 4u, 12u, 32u + 8u}) {
            const Image<T> img =
                MakeImage<T>(arena, arenaBytes, rng, width, height, 1, step, misalign);
            T got = T(5);
            ASSERT_EQ(op(img.src, img.step, ImageSize{int32_t(width), int32_t(height)}, &got),
                      kStatusOk);
            (void)levelZeroFloatRule;
            ASSERT_TRUE(Same(got, RefExtreme(img, 0, true)))
                << Describe(img, level, "max op") << ": " << +got;
          }
    T out = T(9);
    T one = T(1);
    EXPECT_EQ(op(nullptr, 0, ImageSize{1, 1}, &out), kStatusNullPointer);
    EXPECT_EQ(op(&one, 0, ImageSize{1, 1}, nullptr), kStatusNullPointer);
    EXPECT_EQ(op(&one, 0, ImageSize{0, 1}, &out), kStatusBadSize);
    EXPECT_EQ(op(&one, 0, ImageSize{1, 0}, &out), kStatusBadSize);
    EXPECT_EQ(op(&one, 0, ImageSize{-1, 1}, &out), kStatusBadSize);
    EXPECT_TRUE(Same(out, T(9)));
  }
}

TEST(MaxOps, U8EveryLevel) { CheckMaxOp<uint8_t>(MaxU8Op, false); }
TEST(MaxOps, S16EveryLevel) { CheckMaxOp<int16_t>(MaxS16Op, false); }
TEST(MaxOps, U16EveryLevel) { CheckMaxOp<uint16_t>(MaxU16Op, false); }
TEST(MaxOps, F32EveryLevel) { CheckMaxOp<float>(MaxF32Op, true); }

TEST(MaxOps, FloatRulesAtEveryLevel) {
  const float nan = std::numeric_limits<float>::quiet_NaN(),
              inf = std::numeric_limits<float>::infinity();
  struct Row {
    std::vector<float> v;
    float want;
  } rows[] = {
      {{nan, 1, 2}, nan},
      {{1, nan, 2}, 2},
      {{1, 2, 3, 4, 5, 6, nan, 8}, 8},
      {{nan, 1}, nan},
      {{1, nan}, 1},
      {{-inf, -inf, -inf}, -inf},
      {{5, -inf, inf}, inf},
      {{-1, -2, nan, nan, nan, nan, nan, nan, nan, nan, -3}, -1},
  };
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    for (const auto& row : rows) {
      alignas(16) float data[16];
      std::copy(row.v.begin(), row.v.end(), data);
      float got = 0;
      ASSERT_EQ(MaxF32Op(data, 0, ImageSize{int32_t(row.v.size()), 1}, &got), kStatusOk);
      EXPECT_TRUE(Same(got, row.want)) << "level " << level << " first " << row.v[0] << ": " << got;
    }
  }
}

// Equal values keep the incoming one (the accumulator is the first operand and wins only when
// strictly better), and the lanes reduce as max(c1, c0) with c0 = max(a0, a2), c1 = max(a1, a3):
// so the order decides the sign of a zero result. Expected signs from a model of that walk;
// `offset` is the row start's byte distance past a 16-byte boundary.
TEST(Extremum, F32ZeroSignsFollowTheLaneOrder) {
  const float n = -0.0f, p = +0.0f;
  struct Row {
    std::vector<float> v;
    size_t offset;
    bool maxNegative, minNegative;
  } rows[] = {
      {{n, p}, 0, true, true},
      {{p, n}, 0, false, false},
      {{p, p, n, n}, 0, true, true},
      {{n, n, p, p}, 0, false, false},
      {{n, p, p, n, n, p, p, n, n}, 0, false, false},
      {{n, p, p, n, n, p, p, n, n}, 4, false, false},
      {{n, p, p, n, n, p, p, n, n}, 8, true, true},
      {{n, p, p, n, n, p, p, n, n}, 12, true, true},
      {{p, p, p, p, p, n, n, n, n, n, n}, 4, true, true},
      {{n, n, n, p, p, p, p, p, p, p, p, p}, 8, false, false},
  };
  for (const auto& f : F32Families()) {
    for (const auto& row : rows) {
      alignas(16) float data[20];
      float* src = data + row.offset / 4;
      std::copy(row.v.begin(), row.v.end(), src);
      const uint32_t width = uint32_t(row.v.size());
      const std::string what = "level " + std::to_string(f.level) + " width " +
                               std::to_string(width) + " offset " + std::to_string(row.offset);
      float mx = 1, mn = 1, v = 1;
      int32_t x = -1, y = -1;
      f.max[0](src, 0, width, 1, &mx);
      f.min[0](src, 0, width, 1, &mn);
      EXPECT_EQ(std::signbit(mx), row.maxNegative) << "max " << what;
      EXPECT_EQ(std::signbit(mn), row.minNegative) << "min " << what;
      f.maxIndex(src, 0, width, 1, &v, &x, &y);
      EXPECT_EQ(std::signbit(v), row.maxNegative) << "max index " << what;
      f.minIndex(src, 0, width, 1, &v, &x, &y);
      EXPECT_EQ(std::signbit(v), row.minNegative) << "min index " << what;
      if (f.minMax[0]) {
        mx = mn = 1;
        f.minMax[0](src, 0, width, 1, &mn, &mx);
        EXPECT_EQ(std::signbit(mx), row.maxNegative) << "minmax " << what;
        EXPECT_EQ(std::signbit(mn), row.minNegative) << "minmax " << what;
      }
    }
  }
}

// The level entries refuse sizes below 1; the kernels that take signed sizes store 0 for them
// and read nothing (the image here is a single element).
TEST(MaxKernels, SizesBelowOneStoreZeroAndReadNothing) {
  const std::pair<int32_t, int32_t> sizes[] = {{0, 1},  {-1, 1},  {INT32_MIN, 1}, {1, 0},
                                               {1, -1}, {40, -3}, {-5, -5}};
  using U16Fn = void (*)(const uint16_t*, int32_t, int32_t, int32_t, uint16_t*);
  const std::pair<int, U16Fn> u16[] = {
      {1, MaxU16_L1}, {2, MaxU16_L2}, {4, MaxU16_L4}, {5, MaxU16_L5}, {6, MaxU16_L6}};
  const uint16_t one = 7;
  for (auto [level, fn] : u16) {
    if (!ProcessorSupportsLevel(level)) continue;
    for (auto [width, height] : sizes) {
      uint16_t out = 0xABCD;
      fn(&one, 2, width, height, &out);
      EXPECT_EQ(0, out) << "level " << level << " size " << width << " x " << height;
    }
  }
  if (!ProcessorSupportsLevel(6)) return;
  const uint8_t byte = 9;
  for (auto [width, height] : sizes) {
    uint8_t out = 0xAB;
    MaxU8_L6(&byte, 1, width, height, &out);
    EXPECT_EQ(0, out) << "size " << width << " x " << height;
  }
}

TEST(MaxOps, SlotsAndSharedEntries) {
  EXPECT_EQ(MaxU8OpTable[2], MaxU8OpTable[3]);
  EXPECT_EQ(MaxF32OpTable[2], MaxF32OpTable[3]);
  EXPECT_NE(MaxU8OpTable[5], MaxU8OpTable[6]);
  EXPECT_EQ(MaxS16OpTable[7], nullptr);
  EXPECT_EQ(MaxU16OpTable[8], nullptr);
}

TEST(MaxOps, LevelZeroFirstRowOf255EndsTheWalk) {
  // Row 1 lies at a wild address: reading it would fault.
  alignas(16) uint8_t row0[40] = {};
  row0[20] = 255;
  uint8_t out = 0;
  const int32_t wildStep = int32_t(0x40000000);
  ASSERT_EQ(MaxU8Op_L0(row0, wildStep, ImageSize{40, 2}, &out), kStatusOk);
  EXPECT_EQ(out, 255);
  // Signed 16-bit: with a width of 1 the odd running maximum keeps the first element, so a
  // column of 32767 below a 5 is read to its end.
  alignas(16) int16_t column[4] = {5, 32767, 32767, 32767};
  int16_t s = 0;
  ASSERT_EQ(MaxS16Op_L0(column, 2, ImageSize{1, 4}, &s), kStatusOk);
  EXPECT_EQ(s, 32767);
}

// ---- guard pages ------------------------------------------------------------------------------

// Three pages: the first and last are inaccessible.
class GuardedPages {
 public:
  GuardedPages() : page_(size_t(sysconf(_SC_PAGESIZE))) {
    mem_ = static_cast<char*>(
        mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(mem_, page_, PROT_NONE);
    mprotect(mem_ + 2 * page_, page_, PROT_NONE);
  }
  ~GuardedPages() { munmap(mem_, 3 * page_); }
  char* begin() const { return mem_ + page_; }
  char* end() const { return mem_ + 2 * page_; }
  size_t page() const { return page_; }

 private:
  size_t page_;
  char* mem_;
};

template <typename T>
void FillValue(char* p, size_t bytes, T v) {
  for (size_t i = 0; i + sizeof(T) <= bytes; i += sizeof(T)) St(reinterpret_cast<T*>(p + i), v);
}

// Every member on images whose rows touch an inaccessible page on either side.
template <typename T>
void GuardedWalks(const std::vector<Family<T>>& families) {
  GuardedPages pages;
  std::mt19937 rng(8);
  for (const auto& f : families)
    for (int layout = 0; layout < 4; ++layout)
      for (uint32_t width : {1u, 3u, 5u, 8u, 13u, 16u, 31u, 33u, 70u}) {
        const int ch = kLayouts[layout].channels;
        const size_t rowBytes = width * ch * sizeof(T);
        for (int side = 0; side < 2; ++side) {
          // Two rows; the row that ends last ends at the guard page, or the row that
          // starts first starts right after the lower guard page.
          const int32_t step = side ? int32_t(rowBytes) : -int32_t(rowBytes);
          char* src = side ? pages.end() - 2 * rowBytes : pages.begin() + rowBytes;
          if (!side) src = pages.begin() + rowBytes;
          for (size_t i = 0; i < 2 * rowBytes; i += sizeof(T))
            St(reinterpret_cast<T*>((side ? src : pages.begin()) + i), RandomValue<T>(rng, false));
          const Image<T> img{reinterpret_cast<const T*>(src), step, width, 2, ch};
          CheckFamily(f, img, layout);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
}

TEST(ExtremumGuard, U8NeverReadsOutsideTheImage) { GuardedWalks(U8Families()); }
TEST(ExtremumGuard, S16NeverReadsOutsideTheImage) { GuardedWalks(S16Families()); }
TEST(ExtremumGuard, F32NeverReadsOutsideTheImage) { GuardedWalks(F32Families()); }

// The bound in row 0 ends the walk: row 1 lies on an inaccessible page.
TEST(ExtremumGuard, EarlyExitsReadNoLaterRow) {
  GuardedPages pages;
  const uint32_t width = 40;
  for (const auto& f : U8Families()) {
    char* row0 = pages.end() - width * 4;
    const int32_t step = int32_t(width * 4);  // row 1 starts on the guard page
    FillValue<uint8_t>(row0, width * 4, 200);
    row0[17 * 4 / 4] = char(255);
    uint8_t out[4] = {};
    f.max[0](reinterpret_cast<uint8_t*>(row0), step, width * 4, 3, out);
    EXPECT_EQ(out[0], 255);
    FillValue<uint8_t>(row0, width * 4, 255);
    f.max[1](reinterpret_cast<uint8_t*>(row0), step, width * 4 / 3, 3, out);
    f.max[2](reinterpret_cast<uint8_t*>(row0), step, width, 3, out);
    f.max[3](reinterpret_cast<uint8_t*>(row0), step, width, 3, out);
    EXPECT_EQ(out[2], 255);
    FillValue<uint8_t>(row0, width * 4, 0);
    f.min[0](reinterpret_cast<uint8_t*>(row0), step, width * 4, 3, out);
    EXPECT_EQ(out[0], 0);
    row0[3] = char(255);
    uint8_t lo = 1, hi = 1;
    f.minMax[0](reinterpret_cast<uint8_t*>(row0), step, width * 4, 3, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
    int32_t x = -1, y = -1;
    f.maxIndex(reinterpret_cast<uint8_t*>(row0), step, width * 4, 3, &hi, &x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 0);
  }
  for (const auto& f : S16Families()) {
    char* row0 = pages.end() - width * 8;
    const int32_t step = int32_t(width * 8);
    FillValue<int16_t>(row0, width * 8, 32767);
    int16_t out[4] = {};
    for (int layout = 0; layout < 4; ++layout)
      f.max[layout](reinterpret_cast<int16_t*>(row0), step,
                    width * 4 / uint32_t(kLayouts[layout].channels), 3, out);
    EXPECT_EQ(out[0], 32767);
  }
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    char* row0 = pages.end() - 64;
    FillValue<uint16_t>(row0, 64, 65535);
    uint16_t u = 0;
    ASSERT_EQ(MaxU16Op(reinterpret_cast<uint16_t*>(row0), 64, ImageSize{32, 4}, &u), kStatusOk);
    EXPECT_EQ(u, 65535);
    FillValue<uint8_t>(row0, 64, 255);
    uint8_t b = 0;
    ASSERT_EQ(MaxU8Op(reinterpret_cast<uint8_t*>(row0), 64, ImageSize{64, 4}, &b), kStatusOk);
    EXPECT_EQ(b, 255);
    FillValue<int16_t>(row0, 64, 32767);
    int16_t s = 0;
    ASSERT_EQ(MaxS16Op(reinterpret_cast<int16_t*>(row0), 64, ImageSize{32, 4}, &s), kStatusOk);
    EXPECT_EQ(s, 32767);
  }
}

// Spot checks of the cases the families are most likely to get wrong.
TEST(Extremum, ThreeOfFourIgnoresChannelThree) {
  for (const auto& f : U8Families()) {
    alignas(16) uint8_t px[8] = {200, 200, 200, 0, 200, 200, 200, 0};
    uint8_t out[4] = {9, 9, 9, 9};
    f.min[3](px, 8, 2, 1, out);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[2], 200);
    EXPECT_EQ(out[3], 9);
    const uint8_t px2[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    f.max[3](px2, 0, 2, 50, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
  }
  for (const auto& f : F32Families()) {
    if (!f.minMax[3]) continue;
    const float px[8] = {1, 2, 3, 100, 4, 5, 6, -100};
    float lo[4] = {0, 0, 0, 42}, hi[4] = {0, 0, 0, 42};
    f.minMax[3](px, 32, 2, 1, lo, hi);
    EXPECT_EQ(lo[0], 1);
    EXPECT_EQ(lo[2], 3);
    EXPECT_EQ(hi[0], 4);
    EXPECT_EQ(hi[2], 6);
    EXPECT_EQ(lo[3], 42);
  }
}

TEST(Extremum, IndexFirstOccurrenceAndEmptyRows) {
  for (const auto& f : U8Families()) {
    uint8_t img[6][8];
    std::memset(img, 50, sizeof img);
    img[2][5] = 7;
    img[4][0] = 7;
    uint8_t v = 0;
    int32_t x = -1, y = -1;
    f.minIndex(&img[0][0], 8, 8, 6, &v, &x, &y);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    std::memset(img, 0, sizeof img);
    f.maxIndex(&img[0][0], 8, 8, 6, &v, &x, &y);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    int32_t idx = -1;
    EXPECT_EQ(f.findPixel[1](&img[0][0], 0, 1), 0);
    (void)idx;
  }
  const float inf = std::numeric_limits<float>::infinity();
  for (const auto& f : F32Families()) {
    const float all[3][4] = {
        {-inf, -inf, -inf, -inf}, {-inf, -inf, -inf, -inf}, {-inf, -inf, -inf, -inf}};
    float v = 0;
    int32_t x = -1, y = -1;
    f.maxIndex(&all[0][0], 16, 4, 3, &v, &x, &y);
    EXPECT_EQ(v, -inf);  // the infinities start the walk, so the index stays in the image
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    float rowOut[4] = {};
    f.maxRow[2](&all[0][0], 0, rowOut);
    EXPECT_EQ(rowOut[0], -inf);
    f.minRow[1](&all[0][0], 0, rowOut);
    EXPECT_EQ(rowOut[2], inf);
  }
  for (const auto& f : S16Families()) {
    int16_t out[3] = {};
    f.minRow[1](nullptr, 0, out);
    EXPECT_EQ(out[0], 32767);
    f.maxRow[3](nullptr, 0, out);
    EXPECT_EQ(out[2], -32768);
    const int16_t px[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(f.findPixel[1](px, 2, 9), 2);
  }
}

}  // namespace
}  // namespace vexaperf

namespace vexaperf {
namespace {

// The level-6 8-bit maximum (overlapping 32-byte loads) and the unsigned 16-bit maxima, with rows
// touching the guard pages on both sides.
TEST(ExtremumGuard, WholeVectorKernelsStayInsideTheRows) {
  GuardedPages pages;
  std::mt19937 rng(4);
  for (int32_t level : RunnableLevels()) {
    if (level == 0) continue;
    ScopedCpuLevel at(level);
    for (uint32_t width = 1; width <= 100; ++width)
      for (int side = 0; side < 2; ++side) {
        uint8_t* row = reinterpret_cast<uint8_t*>(side ? pages.end() - width : pages.begin());
        uint8_t want = 0;
        for (uint32_t i = 0; i < width; ++i) {
          row[i] = uint8_t(rng() % 255);
          want = row[i] > want ? row[i] : want;
        }
        uint8_t got = 0;
        ASSERT_EQ(MaxU8Op(row, 0, ImageSize{int32_t(width), 2}, &got), kStatusOk);
        ASSERT_EQ(got, want) << "level " << level << " width " << width;
        uint16_t* w = reinterpret_cast<uint16_t*>(side ? pages.end() - 2 * width : pages.begin());
        uint16_t wwant = 0;
        for (uint32_t i = 0; i < width; ++i) {
          w[i] = uint16_t(rng() % 65535);
          wwant = w[i] > wwant ? w[i] : wwant;
        }
        uint16_t wgot = 0;
        ASSERT_EQ(MaxU16Op(w, 0, ImageSize{int32_t(width), 1}, &wgot), kStatusOk);
        ASSERT_EQ(wgot, wwant) << "level " << level << " width " << width;
      }
  }
}

}  // namespace
}  // namespace vexaperf
