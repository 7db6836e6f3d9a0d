// Point-wise maxima of every level, type, alignment and aliasing against the element rule, and
// against numpy's maximum on NaN-free data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include "Numpy.h"
#include "TestSupport.h"
#include "dispatch/Operations.h"

namespace vexaperf {
namespace {

using namespace vexaperf::testing;

template <typename T>
T Rule(T a, T b) {
  return a > b ? a : b;
}

template <typename T>
void RandomValues(T* p, size_t n, std::mt19937& rng, bool specials) {
  for (size_t i = 0; i < n; ++i) {
    T v;
    if constexpr (std::is_integral_v<T>) {
      v = T(rng());
      if (rng() % 8 == 0) v = std::numeric_limits<T>::max();
    } else {
      v = T(std::uniform_real_distribution<double>(-100, 100)(rng));
      if (specials) {
        switch (rng() % 10) {
          case 0: v = std::numeric_limits<T>::quiet_NaN(); break;
          case 1: v = T(0.0); break;
          case 2: v = -T(0.0); break;
          case 3: v = std::numeric_limits<T>::infinity(); break;
          default: break;
        }
      }
    }
    St(p + i, v);
  }
}

template <typename T>
bool SameBits(T x, T y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

template <typename T>
using PointwiseOp = int32_t (*)(const T*, const T*, T*, uint32_t);

enum class Alias { None, DstIsA, DstIsB };

template <typename T>
void Sweep(PointwiseOp<T> op) {
  std::mt19937 rng(99);
  Arena arena(3 * 512 * sizeof(T) + 256);
  const size_t offsets[] = {0, 1, 2, 4, 8, 12, 16, 24};
  const uint32_t lengths[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12,  15,  16,  17,  22,  23,
                              24, 31, 32, 33, 46, 47, 48, 63, 64, 65, 100, 127, 128, 129, 255, 300};
  std::vector<T> a0(300), b0(300);
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    for (uint32_t n : lengths)
      for (size_t oa : offsets)
        for (size_t od : offsets)
          for (Alias alias : {Alias::None, Alias::DstIsA, Alias::DstIsB}) {
            RandomValues(a0.data(), n, rng, true);
            RandomValues(b0.data(), n, rng, true);
            T* a = arena.At<T>(oa);
            T* b = arena.At<T>(512 * sizeof(T) + (oa + od) % 32);
            T* dst = alias == Alias::DstIsA   ? a
                     : alias == Alias::DstIsB ? b
                                              : arena.At<T>(2 * 512 * sizeof(T) + od);
            std::memcpy(a, a0.data(), n * sizeof(T));
            std::memcpy(b, b0.data(), n * sizeof(T));
            ASSERT_EQ(op(a, b, dst, n), kStatusOk);
            for (uint32_t i = 0; i < n; ++i) {
              const T want = Rule(a0[i], b0[i]);
              ASSERT_TRUE(SameBits(Ld(dst + i), want))
                  << "level " << level << " n " << n << " offsets " << oa << "/" << od << " alias "
                  << int(alias) << " at " << i << ": " << +Ld(dst + i) << " vs " << +want;
            }
          }
  }
}

TEST(PointwiseMax, U8EveryLevel) { Sweep<uint8_t>(PointwiseMaxU8Op); }
TEST(PointwiseMax, U16EveryLevel) { Sweep<uint16_t>(PointwiseMaxU16Op); }
TEST(PointwiseMax, F32EveryLevel) { Sweep<float>(PointwiseMaxF32Op); }
TEST(PointwiseMax, F64EveryLevel) { Sweep<double>(PointwiseMaxF64Op); }

TEST(PointwiseMax, NaNAndSignedZeroTakeTheSecondOperand) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  alignas(16) float a[3] = {nan, 1, +0.0f}, b[3] = {1, nan, -0.0f}, d[3];
  alignas(16) double da[2] = {+0.0, -0.0}, db[2] = {-0.0, +0.0}, dd[2];
  alignas(16) uint16_t ua[2] = {65535, 0}, ub[2] = {0, 65535}, ud[2];
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    ASSERT_EQ(PointwiseMaxF32Op(a, b, d, 3), kStatusOk);
    EXPECT_EQ(d[0], 1.0f);
    EXPECT_TRUE(std::isnan(d[1]));
    EXPECT_TRUE(std::signbit(d[2]));
    ASSERT_EQ(PointwiseMaxF64Op(da, db, dd, 2), kStatusOk);
    EXPECT_TRUE(std::signbit(dd[0]));
    EXPECT_FALSE(std::signbit(dd[1]));
    ASSERT_EQ(PointwiseMaxU16Op(ua, ub, ud, 2), kStatusOk);
    EXPECT_EQ(ud[0], 65535);
    EXPECT_EQ(ud[1], 65535);
  }
}

TEST(PointwiseMax, EntriesRefuseNullAndZeroCount) {
  uint8_t x[4] = {1, 2, 3, 4}, d[4] = {9, 9, 9, 9};
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    EXPECT_EQ(PointwiseMaxU8Op(nullptr, x, d, 4), kStatusNullPointer);
    EXPECT_EQ(PointwiseMaxU8Op(x, nullptr, d, 4), kStatusNullPointer);
    EXPECT_EQ(PointwiseMaxU8Op(x, x, nullptr, 4), kStatusNullPointer);
    EXPECT_EQ(PointwiseMaxU8Op(x, x, d, 0), kStatusBadSize);
    EXPECT_EQ(PointwiseMaxF64Op(nullptr, nullptr, nullptr, 0), kStatusNullPointer);
    EXPECT_EQ(d[0], 9);
  }
  EXPECT_EQ(PointwiseMaxF32OpTable[2], PointwiseMaxF32OpTable[3]);
  EXPECT_EQ(PointwiseMaxF32OpTable[7], nullptr);
}

// numpy's maximum as the oracle on NaN-free data, every level.
TEST(PointwiseMax, AgreesWithNumpyMaximum) {
  vexatest::Numpy np;
  std::mt19937 rng(7);
  const uint32_t n = 1000;
  std::vector<float> fa(n), fb(n);
  std::vector<uint8_t> ua(n), ub(n);
  std::vector<uint16_t> wa(n), wb(n);
  std::vector<double> da(n), db(n);
  RandomValues(fa.data(), n, rng, false);
  RandomValues(fb.data(), n, rng, false);
  RandomValues(ua.data(), n, rng, false);
  RandomValues(ub.data(), n, rng, false);
  RandomValues(wa.data(), n, rng, false);
  RandomValues(wb.data(), n, rng, false);
  RandomValues(da.data(), n, rng, false);
  RandomValues(db.data(), n, rng, false);
  np.Write("f32.a", fa);
  np.Write("f32.b", fb);
  np.Write("u8.a", ua);
  np.Write("u8.b", ub);
  np.Write("u16.a", wa);
  np.Write("u16.b", wb);
  np.Write("f64.a", da);
  np.Write("f64.b", db);
  std::ostringstream py;
  for (const auto& [name, dtype] : {std::pair{"f32", "float32"}, std::pair{"u8", "uint8"},
                                    std::pair{"u16", "uint16"}, std::pair{"f64", "float64"}}) {
    const std::string at = std::string("d+'") + name;
    py << "a=np.fromfile(" << at << ".a',dtype=np." << dtype << ")\n"
       << "b=np.fromfile(" << at << ".b',dtype=np." << dtype << ")\n"
       << "np.maximum(a,b).tofile(" << at << ".want')\n";
  }
  ASSERT_EQ(np.Run(py.str()), 0);
  const auto wf = np.Read<char>("f32.want"), wu = np.Read<char>("u8.want"),
             ww = np.Read<char>("u16.want"), wdd = np.Read<char>("f64.want");
  for (int32_t level : RunnableLevels()) {
    ScopedCpuLevel at(level);
    for (uint32_t offset : {0u, 1u, 3u}) {
      const uint32_t m = n - offset;
      std::vector<float> fd(n);
      std::vector<uint8_t> ud(n);
      std::vector<uint16_t> wd(n);
      std::vector<double> dd(n);
      ASSERT_EQ(PointwiseMaxF32Op(fa.data() + offset, fb.data() + offset, fd.data(), m), kStatusOk);
      ASSERT_EQ(PointwiseMaxU8Op(ua.data() + offset, ub.data() + offset, ud.data(), m), kStatusOk);
      ASSERT_EQ(PointwiseMaxU16Op(wa.data() + offset, wb.data() + offset, wd.data(), m), kStatusOk);
      ASSERT_EQ(PointwiseMaxF64Op(da.data() + offset, db.data() + offset, dd.data(), m), kStatusOk);
      ASSERT_EQ(wf.size(), n * 4);
      EXPECT_EQ(std::memcmp(fd.data(), wf.data() + offset * 4, m * 4), 0) << level;
      EXPECT_EQ(std::memcmp(ud.data(), wu.data() + offset, m), 0) << level;
      EXPECT_EQ(std::memcmp(wd.data(), ww.data() + offset * 2, m * 2), 0) << level;
      EXPECT_EQ(std::memcmp(dd.data(), wdd.data() + offset * 8, m * 8), 0) << level;
    }
  }
}

}  // namespace
}  // namespace vexaperf
