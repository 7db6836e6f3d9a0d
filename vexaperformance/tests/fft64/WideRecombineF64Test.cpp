// Forward recombination and in-place scaling of the 256-bit levels (5 and 6): the recombination
// against FFTW in long double, the scaling against one product per element.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "FFTOracleF64.h"
#include "fft64/KernelsF64.h"
#include "fftrecord/LevelTablesF64.h"

namespace vexaperf {
namespace {

using fft64test::BitwiseEqual;
using fft64test::LComplex;
using fft64test::WithinTolerance;

constexpr double kFactor = 0.3700000000000001;

// ---- Recombination ---------------------------------------------------------------------------

template <typename T>
struct AlignedFree {
  void operator()(T* p) const { std::free(p); }
};
template <typename T>
std::unique_ptr<T[], AlignedFree<T>> Aligned64(size_t count) {
  return std::unique_ptr<T[], AlignedFree<T>>(
      static_cast<T*>(std::aligned_alloc(64, (count * sizeof(T) + 63) / 64 * 64)));
}

// The record's forward recombination table of a level, built as the record builds it.
std::unique_ptr<double[], AlignedFree<double>> RecombineTable(int level, int order) {
  const int s = order <= 10 ? 10 : order;
  std::vector<double> T(size_t((1 << s) / 4 + 1));
  if (order <= 10)
    std::copy(kSineTable1024F64, kSineTable1024F64 + 257, T.begin());
  else
    BuildSineTableF64(order, reinterpret_cast<uint8_t*>(T.data()));
  auto table = Aligned64<double>((size_t(1) << order) / 2 + 2048);
  if (level == 5)
    BuildForwardRecombineF64_L5(order, T.data(), s, table.get());
  else
    BuildForwardRecombineF64_L6(order, T.data(), s, table.get());
  return table;
}

struct RecombineCase {
  int level;
  int order;
};

class WideRecombine : public ::testing::TestWithParam<RecombineCase> {};

// Fed the complex DFT of the signal read as pairs, the recombination leaves the real spectrum in
// positions 2..N-1 and never touches positions 0 and 1.
TEST_P(WideRecombine, TurnsTheHalfLengthSpectrumIntoTheRealOne) {
  const auto [level, order] = GetParam();
  VEXA_REQUIRE_LEVEL(level);
  const int N = 1 << order, h = N / 2;
  const auto x = fft64test::Signal(N, 1000 + order);
  std::vector<LComplex> z(h);
  for (int n = 0; n < h; ++n) z[n] = {x[2 * n], x[2 * n + 1]};
  const auto Z = fft64test::OracleComplex(z, -1);
  std::vector<double> data(N);
  for (int k = 1; k < h; ++k) {
    data[2 * k] = double(Z[k].real());
    data[2 * k + 1] = double(Z[k].imag());
  }
  const double nan = std::bit_cast<double>(uint64_t{0x7ff8000000000123ULL});
  data[0] = nan;
  data[1] = -0.0;
  const auto table = RecombineTable(level, order);
  (level == 5 ? RealFFTForwardRecombineF64_L5 : RealFFTForwardRecombineF64_L6)(data.data(), h, 1,
                                                                               table.get());
  EXPECT_EQ(std::bit_cast<uint64_t>(data[0]), std::bit_cast<uint64_t>(nan));
  EXPECT_EQ(std::bit_cast<uint64_t>(data[1]), std::bit_cast<uint64_t>(-0.0));

  const auto X = fft64test::OracleRealForward(x);
  std::vector<long double> want(N - 2);
  for (int k = 1; k < h; ++k) {
    want[2 * k - 2] = X[k].real();
    want[2 * k - 1] = X[k].imag();
  }
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  EXPECT_TRUE(
      WithinTolerance(std::vector<double>(data.begin() + 2, data.end()), want, norm, order));
}

std::vector<RecombineCase> RecombineCases() {
  std::vector<RecombineCase> cases;
  for (int level : {5, 6})
    for (int order : {5, 6, 7, 8, 11, 16, 17, 18}) cases.push_back({level, order});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Orders, WideRecombine, ::testing::ValuesIn(RecombineCases()),
                         [](const auto& info) {
                           return "L" + std::to_string(info.param.level) + "Order" +
                                  std::to_string(info.param.order);
                         });

// ---- Scaling ---------------------------------------------------------------------------------

using ScaleFn = int32_t (*)(double, double*, int32_t);

ScaleFn ScaleOf(int level) {
  return level == 5 ? MultiplyConstInPlaceF64_L5 : MultiplyConstInPlaceF64_L6;
}

// Doubles at any byte offset, read and written through memcpy.
struct ByteDoubles {
  std::vector<uint8_t> raw;
  uint8_t* at;
  ByteDoubles(const std::vector<double>& v, size_t offset) : raw(v.size() * 8 + 96, 0xA5) {
    at = raw.data() + ((32 - reinterpret_cast<uintptr_t>(raw.data()) % 32) % 32) + 32 + offset;
    std::memcpy(at, v.data(), v.size() * 8);
  }
  double* data() { return reinterpret_cast<double*>(at); }
  std::vector<double> Values(size_t n) const {
    std::vector<double> v(n);
    std::memcpy(v.data(), at, n * 8);
    return v;
  }
  bool GuardsIntact(size_t n) const {
    for (const uint8_t* p = raw.data(); p < raw.data() + raw.size(); ++p)
      if ((p < at || p >= at + n * 8) && *p != 0xA5) return false;
    return true;
  }
};

// Every count and alignment takes one rounded product per element: the heads, the sixteen- and
// four-wide steps and the tails show nowhere in the results.
TEST(WideScaling, EveryPathMultipliesEachElementOnce) {
  const double nanFactor = std::numeric_limits<double>::quiet_NaN();
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (int count : {1, 3, 15, 16, 17, 19, 20, 23, 31, 32, 36, 100, 1001})
      for (size_t offset : {0, 8, 16, 24, 3})
        for (double factor : {kFactor, -2.5, nanFactor}) {
          const auto in = fft64test::Signal(count, 7 * count + uint32_t(offset));
          ByteDoubles buf(in, offset);
          ASSERT_EQ(ScaleOf(level)(factor, buf.data(), count), 0);
          const auto got = buf.Values(count);
          std::vector<double> want(count);
          for (int i = 0; i < count; ++i) want[i] = in[i] * factor;
          EXPECT_TRUE(BitwiseEqual(got.data(), want.data(), count))
              << "level " << level << " count " << count << " offset " << offset;
          EXPECT_TRUE(buf.GuardsIntact(count));
        }
  }
}

TEST(WideScaling, OneZeroAndBadArguments) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::bit_cast<double>(uint64_t{0xfff4000000000abcULL});
  const std::vector<double> odd = {-1.5,  nan,     -inf, -0.0, inf,  2.0, -3.0, 0.5,  -7.0,
                                   1e300, -1e-300, 4.0,  nan,  -0.0, 8.0, 9.0,  -10.0};
  for (int level : {5, 6}) {
    VEXA_REQUIRE_LEVEL(level);
    for (size_t offset : {0, 8, 3}) {
      // 1.0 keeps every bit, NaN payloads and -0.0 included.
      ByteDoubles one(odd, offset);
      EXPECT_EQ(ScaleOf(level)(1.0, one.data(), int32_t(odd.size())), 0);
      EXPECT_TRUE(BitwiseEqual(one.Values(odd.size()).data(), odd.data(), odd.size()));
      // ±0.0 writes +0.0 over negative, infinite and NaN values.
      for (double zero : {0.0, -0.0}) {
        ByteDoubles z(odd, offset);
        EXPECT_EQ(ScaleOf(level)(zero, z.data(), int32_t(odd.size())), 0);
        for (double v : z.Values(odd.size()))
          EXPECT_EQ(std::bit_cast<uint64_t>(v), 0u) << level << " " << offset;
        EXPECT_TRUE(z.GuardsIntact(odd.size()));
      }
      // Count below 1 and null data touch nothing.
      ByteDoubles untouched(odd, offset);
      EXPECT_EQ(ScaleOf(level)(kFactor, untouched.data(), 0), -6);
      EXPECT_EQ(ScaleOf(level)(0.0, untouched.data(), -4), -6);
      EXPECT_TRUE(BitwiseEqual(untouched.Values(odd.size()).data(), odd.data(), odd.size()));
    }
    EXPECT_EQ(ScaleOf(level)(kFactor, nullptr, 4), -8);
    EXPECT_EQ(ScaleOf(level)(0.0, nullptr, 0), -8);
  }
}

}  // namespace
}  // namespace vexaperf
