// An outside consumer of libVexaPerformance.so: only the public header and the shared library.
// numpy is the oracle for max, maximum, dot and the interpolation formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Numpy.h"
#include "VexaPerformance/VexaPerformance.h"

namespace {

using vexatest::Numpy;
using namespace VexaPerformance;

constexpr size_t kN = 10000;

template <typename T>
std::vector<T> Random(std::mt19937& rng) {
  std::vector<T> v(kN);
  for (auto& x : v) {
    if constexpr (std::is_floating_point_v<T>)
      x = T(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), int(rng() % 20) - 10));
    else
      x = T(rng());
  }
  return v;
}

// Max over every prefix length 0..10000 against numpy's running maximum (max of each prefix).
template <typename T>
void CheckMax(const Numpy& np, const std::vector<T>& v, const char* name, const char* dtype) {
  np.Write(std::string(name) + ".in", v);
  ASSERT_EQ(np.Run(std::string("a=np.fromfile(d+'") + name + ".in',dtype=np." + dtype + ")\n" +
                   "np.maximum.accumulate(a).tofile(d+'" + name + ".max')\n"),
            0);
  const auto want = np.Read<T>(std::string(name) + ".max");
  ASSERT_EQ(want.size(), kN);
  EXPECT_EQ(Max(v.data(), 0), T(0));
  for (size_t n = 1; n <= kN; ++n) ASSERT_EQ(Max(v.data(), n), want[n - 1]) << name << " n " << n;
}

TEST(Consumer, MaxAgreesWithNumpy) {
  Numpy np;
  std::mt19937 rng(1);
  CheckMax(np, Random<unsigned char>(rng), "u8", "uint8");
  CheckMax(np, Random<short>(rng), "s16", "int16");
  CheckMax(np, Random<unsigned short>(rng), "u16", "uint16");
  CheckMax(np, Random<float>(rng), "f32", "float32");
}

template <typename T>
void CheckPointwise(const Numpy& np, std::mt19937& rng, const char* name, const char* dtype) {
  const auto a = Random<T>(rng), b = Random<T>(rng);
  np.Write(std::string(name) + ".a", a);
  np.Write(std::string(name) + ".b", b);
  ASSERT_EQ(np.Run(std::string("a=np.fromfile(d+'") + name + ".a',dtype=np." + dtype + ")\n" +
                   "b=np.fromfile(d+'" + name + ".b',dtype=np." + dtype + ")\n" +
                   "np.maximum(a,b).tofile(d+'" + name + ".max')\n"),
            0);
  const auto want = np.Read<T>(std::string(name) + ".max");
  ASSERT_EQ(want.size(), kN);
  for (size_t n = 0; n <= kN; n += (n < 80 ? 1 : 97)) {
    std::vector<T> dst(kN + 1, T(7));
    PointwiseMax(a.data(), b.data(), dst.data(), n);
    ASSERT_EQ(std::memcmp(dst.data(), want.data(), n * sizeof(T)), 0) << name << " n " << n;
    ASSERT_EQ(dst[n], T(7)) << "wrote past n";
    std::vector<T> inPlace(a);
    PointwiseMax(inPlace.data(), b.data(), inPlace.data(), n);
    ASSERT_EQ(std::memcmp(inPlace.data(), want.data(), n * sizeof(T)), 0)
        << name << " in place, n " << n;
  }
  std::vector<T> dst(kN);
  PointwiseMax(a.data(), b.data(), dst.data(), kN);
  EXPECT_EQ(std::memcmp(dst.data(), want.data(), kN * sizeof(T)), 0);
}

TEST(Consumer, PointwiseMaxAgreesWithNumpy) {
  Numpy np;
  std::mt19937 rng(2);
  CheckPointwise<unsigned char>(np, rng, "u8", "uint8");
  CheckPointwise<unsigned short>(np, rng, "u16", "uint16");
  CheckPointwise<float>(np, rng, "f32", "float32");
  CheckPointwise<double>(np, rng, "f64", "float64");
}

// DotProduct of every prefix against numpy's dot in double precision (the reference), within
// the bound of a sum of n rounded terms: n * eps * sum |a_i b_i|.
template <typename T>
void CheckDot(const Numpy& np, std::mt19937& rng, const char* name, const char* dtype) {
  const auto a = Random<T>(rng), b = Random<T>(rng);
  np.Write(std::string(name) + ".a", a);
  np.Write(std::string(name) + ".b", b);
  ASSERT_EQ(np.Run(std::string("a=np.fromfile(d+'") + name + ".a',dtype=np." + dtype +
                   ").astype(np.float64)\n" + "b=np.fromfile(d+'" + name + ".b',dtype=np." + dtype +
                   ").astype(np.float64)\n" +
                   "p=a*b\n"
                   "np.array([np.dot(a[:n],b[:n]) for n in range(len(a)+1)]).tofile(d+'" +
                   name +
                   ".dot')\n"
                   "np.concatenate(([0.0],np.cumsum(np.abs(p)))).tofile(d+'" +
                   name + ".abs')\n"),
            0);
  const auto want = np.Read<double>(std::string(name) + ".dot");
  const auto mag = np.Read<double>(std::string(name) + ".abs");
  ASSERT_EQ(want.size(), kN + 1);
  const double eps = std::numeric_limits<T>::epsilon();
  EXPECT_EQ(DotProduct(a.data(), b.data(), 0), T(0));
  for (size_t n = 1; n <= kN; ++n) {
    const double got = double(DotProduct(a.data(), b.data(), n));
    ASSERT_LE(std::fabs(got - want[n]), double(n + 1) * eps * mag[n]) << name << " n " << n;
  }
}

TEST(Consumer, DotProductAgreesWithNumpy) {
  Numpy np;
  std::mt19937 rng(3);
  CheckDot<float>(np, rng, "f32", "float32");
  CheckDot<double>(np, rng, "f64", "float64");
}

TEST(Consumer, PointwiseInterpolateAgreesWithTheFormulaInNumpy) {
  Numpy np;
  std::mt19937 rng(4);
  const auto a = Random<unsigned short>(rng), b = Random<unsigned short>(rng);
  np.Write("a", a);
  np.Write("b", b);
  const double ts[] = {-1.0, 0.0, 0.001, 0.25, 0.5, 0.7071, 0.999, 1.0, 3.0};
  std::ostringstream py;
  py.precision(17);
  py << "a=np.fromfile(d+'a',dtype=np.uint16).astype(np.int64)\n"
        "b=np.fromfile(d+'b',dtype=np.uint16).astype(np.int64)\n"
        "def interp(t, n):\n"
        "    if t <= 0: return a[:n].copy()\n"
        "    if t >= 1: return b[:n].copy()\n"
        "    wa = int((1 - t) * 65535.0) & 0xFFFF\n"
        "    wb = int(t * 65535.0) & 0xFFFF\n"
        "    m = n - n % 8\n"
        "    head = np.minimum((a[:m] * wa >> 16) + (b[:m] * wb >> 16), 65535)\n"
        "    tail = np.trunc(a[m:n].astype(np.float64) * (1 - t) + b[m:n].astype(np.float64) * "
        "t).astype(np.int64) & 0xFFFF\n"
        "    return np.concatenate((head, tail))\n";
  const size_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 100, 1001, kN};
  int k = 0;
  for (double t : ts)
    for (size_t n : lengths)
      py << "interp(" << t << "," << n << ").astype(np.uint16).tofile(d+'r" << k++ << "')\n";
  ASSERT_EQ(np.Run(py.str()), 0);
  k = 0;
  for (double t : ts)
    for (size_t n : lengths) {
      std::string name = "r";
      name += std::to_string(k++);
      const auto want = np.Read<unsigned short>(name);
      ASSERT_EQ(want.size(), n);
      // Aligned arrays and arrays one element off a 16-byte boundary give the same results.
      for (size_t off : {0u, 1u, 3u}) {
        std::vector<unsigned short> sa(n + 8), sb(n + 8), sd(n + 8, 7);
        std::memcpy(sa.data() + off, a.data(), n * 2);
        std::memcpy(sb.data() + off, b.data(), n * 2);
        PointwiseInterpolate(sa.data() + off, sb.data() + off, sd.data() + (off ? 8 - off : 0), t,
                             n);
        ASSERT_TRUE(n == 0 || std::memcmp(sd.data() + (off ? 8 - off : 0), want.data(), n * 2) == 0)
            << "t " << t << " n " << n << " offset " << off;
      }
    }
}

TEST(Consumer, EdgeCases) {
  const unsigned char u8[] = {3, 255, 7};
  EXPECT_EQ(Max(u8, 3), 255);
  const unsigned short zeros[5] = {};
  EXPECT_EQ(Max(zeros, 5), 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float f1[] = {nan, 1, 2}, f2[] = {1, nan, 2}, f3[] = {-0.0f, +0.0f};
  EXPECT_TRUE(std::isnan(Max(f1, 3)));
  EXPECT_EQ(Max(f2, 3), 2.0f);
  EXPECT_TRUE(std::signbit(Max(f3, 2)));

  float a[3] = {nan, 1, +0.0f};
  const float b[3] = {1, nan, -0.0f};
  float d[3];
  PointwiseMax(a, b, d, 3);
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_TRUE(std::isnan(d[1]));
  EXPECT_TRUE(std::signbit(d[2]));
  PointwiseMax(a, b, a, 3);
  EXPECT_EQ(std::memcmp(a, d, sizeof d), 0);

  alignas(16) unsigned short full[9], full2[9], out[9];
  for (auto& x : full) x = 65535;
  std::memcpy(full2, full, sizeof full);
  PointwiseInterpolate(full, full2, out, 0.5, 9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 65532);
  EXPECT_EQ(out[8], 65535);
  PointwiseInterpolate(full, full2, out, std::nan(""), 9);
  for (auto x : out) EXPECT_EQ(x, 0);
}

TEST(Consumer, BadArgumentsGiveZeroAndWriteNothing) {
  const float f[4] = {1, 2, 3, 4};
  const double g[2] = {1, 2};
  EXPECT_EQ(Max<float>(nullptr, 4), 0.0f);
  EXPECT_EQ(Max<short>(nullptr, 4), 0);
  EXPECT_EQ(DotProduct<float>(nullptr, f, 4), 0.0f);
  EXPECT_EQ(DotProduct(g, g, 0), 0.0);
  // Low 32 bits negative as an int32: refused; 2^32 + 2 counts 2.
  EXPECT_EQ(DotProduct(g, g, size_t(0x80000000u)), 0.0);
  EXPECT_EQ(DotProduct(g, g, (size_t(1) << 32) + 2), 5.0);
  EXPECT_EQ(Max(f, (size_t(1) << 32) + 3), 3.0f);
  float d[4] = {9, 9, 9, 9};
  PointwiseMax<float>(nullptr, f, d, 4);
  PointwiseMax(f, f, d, size_t(1) << 32);  // low 32 bits 0
  EXPECT_EQ(d[0], 9.0f);
}

TEST(Consumer, FloatUtils) {
  // At global scope, as a consumer names it.
  EXPECT_TRUE(::FloatUtils::AlmostEqualRelative(1.0, 1.05, 0.05));
  EXPECT_FALSE(
      ::FloatUtils::AlmostEqualRelative(std::numeric_limits<double>::infinity(), 1.0, 0.5));
  ::FloatUtils::ClearSignalingNAN();
}

}  // namespace
