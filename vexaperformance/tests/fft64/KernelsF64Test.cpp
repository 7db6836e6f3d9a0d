// Bit reversal, radix-4 butterflies, scaling and the two recombinations of the level-0 double
// transform, each checked on its own with tables written here from their formats.
#include "fft64/KernelsF64.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "FFTOracleF64.h"
#include "fft64/LargeOrdersF64.h"

namespace vexaperf {
namespace {

using fft64test::LComplex;
using fft64test::WithinTolerance;

const long double kPi = std::acos(-1.0L);

int Reverse(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

// Pairs (4k, 4·rev(k)) for k < rev(k), a 0, the self-reversed 4k descending, a 0.
std::vector<int32_t> PairTable(int m) {
  const int q = (1 << m) / 4;
  std::vector<int32_t> pairs, singles;
  for (int k = 1; k < q; ++k) {
    const int r = Reverse(k, m - 2);
    if (k < r) {
      pairs.push_back(4 * k);
      pairs.push_back(4 * r);
    } else if (k == r) {
      singles.insert(singles.begin(), 4 * k);
    }
  }
  pairs.push_back(0);
  pairs.insert(pairs.end(), singles.begin(), singles.end());
  pairs.push_back(0);
  return pairs;
}

std::vector<double> Radix4Table(int n) {
  std::vector<double> t;
  for (int j = 0; j <= n / 4; ++j)
    for (int p = 1; p <= 3; ++p) {
      const long double a = 2 * kPi * p * j / n;
      t.push_back(static_cast<double>(std::cos(a)));
      t.push_back(static_cast<double>(-std::sin(a)));
    }
  return t;
}

std::vector<double> RecombineTable(int N, bool forward) {
  std::vector<double> t;
  auto add = [&](long double re, long double im) {
    t.push_back(static_cast<double>(re));
    t.push_back(static_cast<double>(im));
  };
  if (N < (1 << 18)) {
    for (int k = 0; k < N / 4; ++k) {
      const long double a = 2 * kPi * k / N;
      if (forward)
        add(0.5L * std::cos(a), 0.5L - 0.5L * std::sin(a));
      else
        add(std::cos(a), -std::sin(a));
    }
  } else {
    for (int f = 0; f < 512; ++f) add(std::cos(2 * kPi * f / N), -std::sin(2 * kPi * f / N));
    for (int c = 0; c < N / 2048; ++c)
      add(std::cos(2 * kPi * 512 * c / N), -std::sin(2 * kPi * 512 * c / N));
  }
  return t;
}

std::vector<double> Points(int n) {
  std::vector<double> x(2 * n);
  for (int p = 0; p < n; ++p) {
    x[2 * p] = p;
    x[2 * p + 1] = -p - 0.5;
  }
  return x;
}

TEST(BitReverseF64, InPlaceAndCopyGiveTheFullReversal) {
  for (int m = 0; m <= 12; ++m) {
    const int n = 1 << m;
    const auto table = m >= 2 ? PairTable(m) : std::vector<int32_t>{};
    std::vector<double> inPlace = Points(n), copy(2 * n, std::nan(""));
    BitReverseInPlaceF64(inPlace.data(), n, table.empty() ? nullptr : table.data());
    const auto src = Points(n);
    BitReverseCopyF64(src.data(), copy.data(), n, m >= 3 ? table.data() : nullptr);
    for (int p = 0; p < n; ++p) {
      const int r = Reverse(p, m);
      ASSERT_EQ(inPlace[2 * r], p) << "n=" << n;
      ASSERT_EQ(inPlace[2 * r + 1], -p - 0.5) << "n=" << n;
    }
    EXPECT_TRUE(fft64test::BitwiseEqual(inPlace.data(), copy.data(), 2 * n)) << "n=" << n;
  }
}

class ButterfliesF64 : public ::testing::TestWithParam<int> {};

TEST_P(ButterfliesF64, MatchTheDftOfTheUnreversedInput) {
  const int m = GetParam();
  const int n = 1 << m;
  const auto twiddles = Radix4Table(n);
  const auto x = fft64test::Signal(2 * n, 7 + m);
  std::vector<LComplex> z(n);
  for (int p = 0; p < n; ++p) z[p] = {x[2 * p], x[2 * p + 1]};
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  for (int sign : {-1, +1}) {
    std::vector<double> data(2 * n);
    for (int p = 0; p < n; ++p) {
      data[2 * Reverse(p, m)] = x[2 * p];
      data[2 * Reverse(p, m) + 1] = x[2 * p + 1];
    }
    if (sign < 0)
      ComplexFFTButterfliesF64(data.data(), n, twiddles.data());
    else
      ComplexFFTInvButterfliesF64(data.data(), n, twiddles.data());
    const auto Z = fft64test::OracleComplex(z, sign);
    std::vector<long double> ref(2 * n);
    for (int k = 0; k < n; ++k) {
      ref[2 * k] = Z[k].real();
      ref[2 * k + 1] = Z[k].imag();
    }
    EXPECT_TRUE(WithinTolerance(data, ref, norm, m)) << "n=" << n << " sign " << sign;
  }
}

INSTANTIATE_TEST_SUITE_P(AllSizes, ButterfliesF64, ::testing::Range(2, 13));

// The forms that read the natural order themselves against their two steps, a bit reversal
// then the butterflies (of each block), bit for bit, in place and from another array.
TEST(ButterfliesF64, GatheringFormsEqualTheirTwoSteps) {
  struct Case {
    int m, blockOrder;  // blockOrder 0: one block, the plain forms
  };
  for (const Case c :
       {Case{5, 0}, Case{6, 0}, Case{7, 0}, Case{8, 0}, Case{11, 0}, Case{12, 0}, Case{8, 5},
        Case{8, 7}, Case{9, 8}, Case{11, 10}, Case{11, 9}, Case{12, 10}}) {
    const int n = 1 << c.m, block = c.blockOrder != 0 ? 1 << c.blockOrder : n;
    const auto table = PairTable(c.m);
    const auto twiddles = Radix4Table(block);
    const auto x = fft64test::Signal(2 * n, 3 + c.m);
    for (bool inverse : {false, true}) {
      std::vector<double> expected = x;
      BitReverseInPlaceF64(expected.data(), n, table.data());
      for (int b = 0; b < n; b += block) {
        if (inverse)
          ComplexFFTInvButterfliesF64(expected.data() + 2 * b, block, twiddles.data());
        else
          ComplexFFTButterfliesF64(expected.data() + 2 * b, block, twiddles.data());
      }
      std::vector<double> inPlace = x, copied(2 * n, std::nan(""));
      if (c.blockOrder != 0) {
        auto run = inverse ? ComplexFFTInvBlocksFromF64 : ComplexFFTBlocksFromF64;
        run(inPlace.data(), inPlace.data(), n, block, twiddles.data());
        run(x.data(), copied.data(), n, block, twiddles.data());
      } else {
        auto natural =
            inverse ? ComplexFFTInvButterfliesNaturalF64 : ComplexFFTButterfliesNaturalF64;
        natural(inPlace.data(), n, table.data(), twiddles.data(), nullptr);
        (inverse ? ComplexFFTInvButterfliesFromF64 : ComplexFFTButterfliesFromF64)(
            x.data(), copied.data(), n, table.data(), twiddles.data(), nullptr);
      }
      const std::string at = "n=" + std::to_string(n) + " block " + std::to_string(block) +
                             (inverse ? " inverse" : " forward");
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), inPlace.data(), 2 * n)) << at;
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), copied.data(), 2 * n)) << at;
      if (block != n / 2) continue;
      // Two blocks: their last pass run together with the radix-2 join.
      std::vector<double> join;
      for (int t = 0; t < n / 4; ++t) {
        join.push_back(static_cast<double>(std::cos(2 * kPi * t / n)));
        join.push_back(static_cast<double>(-std::sin(2 * kPi * t / n)));
      }
      if (inverse)
        ComplexFFTRadix2CombineF64(expected.data(), n, block, join.data());
      else
        ComplexFFTCombinePassesF64(expected.data(), n, block, join.data());
      inPlace = x;
      auto joined = inverse ? ComplexFFTInvBlocksJoinedF64 : ComplexFFTBlocksJoinedF64;
      joined(inPlace.data(), inPlace.data(), n, twiddles.data(), join.data(), nullptr);
      joined(x.data(), copied.data(), n, twiddles.data(), join.data(), nullptr);
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), inPlace.data(), 2 * n))
          << at << " joined";
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), copied.data(), 2 * n))
          << at << " joined";
    }
  }
}

// The forms that leave their output as pairs of points (real parts of points j and j + 1, then
// their imaginary parts) hold exactly the interleaved forms' values.
TEST(ButterfliesF64, PairedFormsHoldTheInterleavedValues) {
  for (int m = 5; m <= 12; ++m) {
    const int n = 1 << m;
    const auto twiddles = Radix4Table(n);
    const auto x = fft64test::Signal(2 * n, 11 + m);
    for (bool inverse : {false, true}) {
      std::vector<double> expected = x, paired = x;
      (inverse ? ComplexFFTInvButterfliesF64 : ComplexFFTButterfliesF64)(expected.data(), n,
                                                                         twiddles.data());
      (inverse ? ComplexFFTInvButterfliesPairedF64 : ComplexFFTButterfliesPairedF64)(
          paired.data(), n, twiddles.data());
      std::vector<double> points(2 * n);
      for (int j = 0; j < n; j += 2) {
        const double* p = paired.data() + 2 * j;
        points[2 * j] = p[0];
        points[2 * j + 1] = p[2];
        points[2 * j + 2] = p[1];
        points[2 * j + 3] = p[3];
      }
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), points.data(), 2 * n))
          << "n=" << n << (inverse ? " inverse" : " forward");
      if (inverse) {
        // The last pass's twiddles from the split copy: the same pairs.
        std::vector<double> lastSplit(3 * n / 2), split = x;
        SplitLastPassF64(twiddles.data(), lastSplit.data(), n);
        ComplexFFTInvButterfliesPairedSplitF64(split.data(), n, twiddles.data(), lastSplit.data());
        EXPECT_TRUE(fft64test::BitwiseEqual(paired.data(), split.data(), 2 * n))
            << "n=" << n << " inverse, split last pass";
      }
    }
  }
}

// Points j, j + 1 (j even) from their pair (re, re, im, im) back to interleaved points.
std::vector<double> PairsAsPoints(const std::vector<double>& paired) {
  std::vector<double> points(paired.size());
  for (size_t j = 0; j + 3 < paired.size(); j += 4) {
    points[j] = paired[j];
    points[j + 1] = paired[j + 2];
    points[j + 2] = paired[j + 1];
    points[j + 3] = paired[j + 3];
  }
  return points;
}

// The forward's complex spectrum left as pairs (points j, j + 1 as re, re, im, im) holds the
// interleaved one's values, and the paired recombination of the record's split forward table gives
// what the DC split and the interleaved recombination give.
void ExpectPairsRecombineAsPoints(std::vector<double> plain, std::vector<double> paired, int n,
                                  const RealFFTSpecF64* spec, const double* forwardSplit,
                                  const std::string& at) {
  std::vector<double> points(2 * n);
  for (int j = 0; j < n; j += 2)
    for (int k = 0; k < 2; ++k) {
      points[2 * (j + k)] = paired[2 * j + k];
      points[2 * (j + k) + 1] = paired[2 * j + 2 + k];
    }
  EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), points.data(), 2 * n)) << at << " pairs";
  const double re = plain[0], im = plain[1];
  plain[0] = re + im;
  plain[1] = re - im;
  RealFFTForwardRecombineF64(plain.data(), n, spec->recombineForward);
  RealFFTForwardRecombinePairedF64(paired.data(), n, forwardSplit);
  EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), paired.data(), 2 * n)) << at << " recombined";
}

// The inverse recombination reading the record's split inverse table gives what it gives on the
// record's own table (points 1 on; point 0 is the entry's merged DC and Nyquist terms).
void ExpectSplitInverseRecombinationEqual(const std::vector<double>& x, int n,
                                          const RealFFTSpecF64* spec, const double* inverseSplit,
                                          const std::string& at) {
  std::vector<double> expected(2 * n), got(2 * n);
  RealFFTInverseRecombineF64(x.data(), expected.data(), n, -1, spec->recombineInverse);
  RealFFTInverseRecombineSplitF64(x.data(), got.data(), n, spec->recombineInverse, inverseSplit);
  EXPECT_TRUE(fft64test::BitwiseEqual(expected.data() + 2, got.data() + 2, 2 * n - 2))
      << at << " inverse recombination";
  std::vector<double> byTwo(2 * n, std::nan(""));
  RealFFTInverseRecombineSplitByTwoF64(x.data(), byTwo.data(), n, spec->recombineInverse,
                                       inverseSplit);
  EXPECT_TRUE(fft64test::BitwiseEqual(expected.data() + 2, byTwo.data() + 2, 2 * n - 2))
      << at << " inverse recombination two steps a turn";
}

// The record's tables split (the last pass's, both recombinations'), and the forward left as pairs
// with the recombination that reads them (or run with its last pass): the middle orders' records,
// their tables as the entries pass them, against the interleaved steps bit for bit; special values
// in the input.
TEST(ButterfliesF64, SplitTwiddlesAndPairedForwardEqualTheInterleavedSteps) {
  for (int order = 7; order <= 11; ++order) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&spec, order, 8, 0), 0);
    const int n = 1 << (order - 1);
    const RecordSplitTablesF64 tables = SplitTablesOfRecordF64(n);
    const double* split = tables.lastPass;
    ASSERT_NE(split, nullptr) << n;
    for (const bool special : {false, true})
      for (bool inverse : {false, true}) {
        auto x = fft64test::Signal(2 * n, order);
        if (special) {
          x[6] = std::numeric_limits<double>::infinity();
          x[2 * n - 3] = -0.0;
        }
        auto natural =
            inverse ? ComplexFFTInvButterfliesNaturalF64 : ComplexFFTButterfliesNaturalF64;
        std::vector<double> plain = x, viaSplit = x;
        natural(plain.data(), n, spec->bitReversal, spec->twiddles, nullptr);
        natural(viaSplit.data(), n, spec->bitReversal, spec->twiddles, split);
        const std::string at = "n=" + std::to_string(n) + (inverse ? " inverse" : " forward") +
                               (special ? " special" : "");
        EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), viaSplit.data(), 2 * n)) << at;
        std::vector<double> from(2 * n, std::nan(""));
        (inverse ? ComplexFFTInvButterfliesFromF64 : ComplexFFTButterfliesFromF64)(
            x.data(), from.data(), n, spec->bitReversal, spec->twiddles, split);
        EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), from.data(), 2 * n)) << at << " from";
        if (inverse) {
          // Compiled for each n: the same values, with the split last pass and without.
          for (const double* last : {split, static_cast<const double*>(nullptr)}) {
            std::vector<double> fixed(2 * n, std::nan(""));
            ASSERT_TRUE(ComplexFFTInvButterfliesFixedFromF64(x.data(), fixed.data(), n,
                                                             spec->twiddles, last));
            EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), fixed.data(), 2 * n))
                << at << " fixed n" << (last == nullptr ? ", record's table" : "");
          }
          ExpectSplitInverseRecombinationEqual(x, n, spec, tables.inverse, at);
          continue;
        }
        // Pairs, in place and from the source: points j, j + 1 as re, re, im, im.
        std::vector<double> paired = x, pairedFrom(2 * n, std::nan(""));
        ComplexFFTButterfliesPairedFromF64(paired.data(), paired.data(), n, spec->bitReversal,
                                           spec->twiddles, split);
        ComplexFFTButterfliesPairedFromF64(x.data(), pairedFrom.data(), n, spec->bitReversal,
                                           spec->twiddles, nullptr);
        EXPECT_TRUE(fft64test::BitwiseEqual(paired.data(), pairedFrom.data(), 2 * n)) << at;
        // Compiled for each n, the blocks walked by a table: as pairs, the points of the walk
        // that follows the reversed bits, with the split last pass and without.
        for (const double* last : {split, static_cast<const double*>(nullptr)}) {
          std::vector<double> fixed(2 * n, std::nan(""));
          ASSERT_TRUE(ComplexFFTButterfliesPairedFixedFromF64(x.data(), fixed.data(), n,
                                                              spec->twiddles, last));
          EXPECT_TRUE(fft64test::BitwiseEqual(from.data(), PairsAsPoints(fixed).data(), 2 * n))
              << at << " fixed n" << (last == nullptr ? ", record's table" : "");
        }
        // The last pass and the recombination together, from the source and in place.
        std::vector<double> recombined = paired, fused(2 * n, std::nan("")), fusedInPlace = x;
        RealFFTForwardRecombinePairedF64(recombined.data(), n, tables.forward);
        ComplexFFTButterfliesRecombinedF64(x.data(), fused.data(), n, spec->bitReversal,
                                           spec->twiddles);
        ComplexFFTButterfliesRecombinedF64(fusedInPlace.data(), fusedInPlace.data(), n,
                                           spec->bitReversal, spec->twiddles);
        EXPECT_TRUE(fft64test::BitwiseEqual(recombined.data(), fused.data(), 2 * n))
            << at << " last pass recombined";
        EXPECT_TRUE(fft64test::BitwiseEqual(recombined.data(), fusedInPlace.data(), 2 * n))
            << at << " last pass recombined in place";
        ExpectPairsRecombineAsPoints(plain, paired, n, spec, tables.forward, at);
      }
    RealFFTFreeF64(spec);
  }
  for (const int h : {32, 4096}) {
    EXPECT_FALSE(ComplexFFTInvButterfliesFixedFromF64(nullptr, nullptr, h, nullptr, nullptr)) << h;
    EXPECT_FALSE(ComplexFFTButterfliesPairedFixedFromF64(nullptr, nullptr, h, nullptr, nullptr))
        << h;
    const RecordSplitTablesF64 none = SplitTablesOfRecordF64(h);
    EXPECT_TRUE(none.lastPass == nullptr && none.forward == nullptr && none.inverse == nullptr &&
                none.join == nullptr);
  }
}

// The same for the record of real order 12, whose two blocks of 1024 points run their last pass
// with the join: the split copies against the record's own tables, the pairs left for the
// recombination, in place and from the source. Special values: signed zeros and subnormals (an
// infinity would make NaNs, whose sign bit the compiler's operand order of a commutative add may
// pick either way).
TEST(ButterfliesF64, JoinedBlocksOnSplitTablesEqualTheInterleavedSteps) {
  constexpr int kOrder = 12, n = 1 << (kOrder - 1);
  RealFFTSpecF64* spec = nullptr;
  ASSERT_EQ(RealFFTCreateF64(&spec, kOrder, 8, 0), 0);
  const RecordSplitTablesF64 split = SplitTablesOfRecordF64(n);
  ASSERT_TRUE(split.lastPass != nullptr && split.join != nullptr && split.forward != nullptr &&
              split.inverse != nullptr);
  for (const bool special : {false, true})
    for (bool inverse : {false, true}) {
      auto x = fft64test::Signal(2 * n, kOrder);
      if (special) {
        x[10] = std::numeric_limits<double>::denorm_min();
        x[11] = -0.0;
        x[2 * n - 5] = -0.0;
      }
      const std::string at =
          std::string(inverse ? "inverse" : "forward") + (special ? " special" : "");
      auto joined = inverse ? ComplexFFTInvBlocksJoinedF64 : ComplexFFTBlocksJoinedF64;
      std::vector<double> plain(2 * n, std::nan("")), viaSplit(2 * n, std::nan("")), inPlace = x;
      joined(x.data(), plain.data(), n, spec->twiddles, spec->blockTwiddles, nullptr);
      joined(x.data(), viaSplit.data(), n, spec->twiddles, spec->blockTwiddles, &split);
      joined(inPlace.data(), inPlace.data(), n, spec->twiddles, spec->blockTwiddles, &split);
      EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), viaSplit.data(), 2 * n)) << at;
      EXPECT_TRUE(fft64test::BitwiseEqual(plain.data(), inPlace.data(), 2 * n)) << at;
      if (inverse) {
        ExpectSplitInverseRecombinationEqual(x, n, spec, split.inverse, at);
        continue;
      }
      std::vector<double> paired(2 * n, std::nan("")), pairedInPlace = x;
      ComplexFFTBlocksJoinedPairedF64(x.data(), paired.data(), n, spec->twiddles,
                                      spec->blockTwiddles, &split);
      ComplexFFTBlocksJoinedPairedF64(pairedInPlace.data(), pairedInPlace.data(), n, spec->twiddles,
                                      spec->blockTwiddles, nullptr);
      EXPECT_TRUE(fft64test::BitwiseEqual(paired.data(), pairedInPlace.data(), 2 * n)) << at;
      ExpectPairsRecombineAsPoints(plain, paired, n, spec, split.forward, at);
      // The last pass, the join and the recombination together, from the source and in place.
      std::vector<double> recombined = paired, fused(2 * n, std::nan("")), fusedInPlace = x;
      RealFFTForwardRecombinePairedF64(recombined.data(), n, split.forward);
      RealFFTForwardJoinedF64(x.data(), fused.data(), spec->twiddles);
      RealFFTForwardJoinedF64(fusedInPlace.data(), fusedInPlace.data(), spec->twiddles);
      EXPECT_TRUE(fft64test::BitwiseEqual(recombined.data(), fused.data(), 2 * n)) << at;
      EXPECT_TRUE(fft64test::BitwiseEqual(recombined.data(), fusedInPlace.data(), 2 * n)) << at;
    }
  // Infinities and signed zeros: the forward from a source apart, its blocks walked by a table,
  // against in place, where the same kernels walk them by groups.
  auto x = fft64test::Signal(2 * n, kOrder + 1);
  x[6] = std::numeric_limits<double>::infinity();
  x[301] = -std::numeric_limits<double>::infinity();
  x[11] = -0.0;
  x[2 * n - 5] = -0.0;
  std::vector<double> fused(2 * n, std::nan("")), fusedInPlace = x;
  RealFFTForwardJoinedF64(x.data(), fused.data(), spec->twiddles);
  RealFFTForwardJoinedF64(fusedInPlace.data(), fusedInPlace.data(), spec->twiddles);
  EXPECT_TRUE(fft64test::BitwiseEqual(fused.data(), fusedInPlace.data(), 2 * n)) << "infinities";
  RealFFTFreeF64(spec);
}

// The inverse recombination run with the first passes (real orders 8 to 11: blocks of partner
// points recombined together and run side by side) against the recombination into a buffer and
// the butterflies gathering from it, bit for bit, with the split last pass and without. Special
// values in points of the blocks run side by side and of the edge blocks (bases 0, S/2, 1, S - 1
// for S = h/8 or h/16 blocks): infinities whose differences make NaNs, signed zeros, a NaN.
TEST(RecombineF64, InverseRecombinedWithFirstPassesEqualsRecombinationThenButterflies) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const int order : {8, 9, 10, 11}) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&spec, order, 8, 0), 0);
    const int h = 1 << (order - 1), S = h / (order % 2 == 0 ? 8 : 16);
    const RecordSplitTablesF64 split = SplitTablesOfRecordF64(h);
    ASSERT_TRUE(split.inverse != nullptr && split.lastPass != nullptr);
    struct Special {
      int at;  // index into the CCS input (point at/2)
      double value;
    };
    const std::vector<std::vector<Special>> cases = {
        {},
        {{2 * 2, inf}, {2 * (h - 2) + 1, -inf}, {2 * (S + 3), -0.0}},
        {{2 * 3 + 1, inf}, {2 * (2 * S + 3) + 1, inf}, {2 * (h - 3), inf}, {2 * 5, -0.0}},
        {{2 * 1, -inf}, {2 * (h - 1) + 1, inf}, {2 * S, inf}, {2 * (7 * S), -inf}},
        {{2 * (S / 2), inf}, {2 * (S / 2 + 7 * S) + 1, inf}, {2 * (4 * S), -0.0}, {2 * h, inf}},
        {{2 * (S - 1) + 1, -inf}, {2 * (S + 2), std::nan("")}, {2 * (h / 2 + 1), -0.0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
      auto x = fft64test::Signal(2 * h + 2, 7 * order + static_cast<int>(c));
      x[1] = 0.0;
      x[2 * h + 1] = 0.0;
      for (const Special& v : cases[c]) x[v.at] = v.value;
      for (const double* last : {split.lastPass, static_cast<const double*>(nullptr)}) {
        const std::string at = "order " + std::to_string(order) + " case " + std::to_string(c) +
                               (last == nullptr ? ", record's table" : "");
        std::vector<double> recombined(2 * h, std::nan("")), expected(2 * h, std::nan(""));
        recombined[0] = x[0] + x[2 * h];  // the merged DC and Nyquist terms, as the entry makes
        recombined[1] = x[0] - x[2 * h];
        RealFFTInverseRecombineSplitByTwoF64(x.data(), recombined.data(), h, spec->recombineInverse,
                                             split.inverse);
        ASSERT_TRUE(ComplexFFTInvButterfliesFixedFromF64(recombined.data(), expected.data(), h,
                                                         spec->twiddles, last));
        std::vector<double> got(2 * h, std::nan(""));
        got[0] = recombined[0];
        got[1] = recombined[1];
        ASSERT_TRUE(RealFFTInverseRecombinedFromF64(x.data(), got.data(), h, spec->recombineInverse,
                                                    spec->twiddles, last));
        EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), got.data(), 2 * h)) << at;
      }
    }
    RealFFTFreeF64(spec);
  }
  for (const int h : {32, 64, 2048})
    EXPECT_FALSE(RealFFTInverseRecombinedFromF64(nullptr, nullptr, h, nullptr, nullptr, nullptr))
        << h;
}

// Order 12's inverse from a source apart (the recombination into its even and odd halves, both
// halves' passes and the joined last pass) against the recombination into natural order and the
// joined blocks gathering from it, bit for bit. Special values that
// meet in the last pass's and the join's sums: infinities of both signs in both halves (their sums
// and differences make NaNs), in the edge columns (points 0, 1, h/4, h/2 of the halves), signed
// zeros, a NaN.
TEST(RecombineF64, InverseJoinedFromEqualsRecombinationThenJoinedBlocks) {
  const double inf = std::numeric_limits<double>::infinity();
  constexpr int kOrder = 12, h = 1 << (kOrder - 1);
  RealFFTSpecF64* spec = nullptr;
  ASSERT_EQ(RealFFTCreateF64(&spec, kOrder, 8, 0), 0);
  const RecordSplitTablesF64 tables = SplitTablesOfRecordF64(h);
  ASSERT_TRUE(tables.inverse != nullptr && tables.join != nullptr);
  std::vector<double> split(2 * h);
  CopyAsPairsF64(spec->recombineInverse, split.data(), h);
  struct Special {
    int at;  // index into the CCS input (point at/2)
    double value;
  };
  const std::vector<std::vector<Special>> cases = {
      {},
      {{2 * 6, inf}, {2 * 9 + 1, -inf}},
      {{2 * 1, -inf}, {2 * (h - 1) + 1, inf}, {2 * (h / 2), -0.0}},
      {{2 * (h / 4), inf}, {2 * (h / 4 + 1) + 1, inf}, {2 * (3 * h / 4), -inf}, {2 * h, inf}},
      {{2 * 2, inf}, {2 * 3, -inf}, {2 * 4 + 1, inf}, {2 * 5 + 1, -inf}, {2 * 700, -0.0}},
      {{2 * 511, -inf}, {2 * 1536 + 1, inf}, {2 * 1000, std::nan("")}, {2 * 17, -0.0}},
      {{2 * h, -inf}, {2 * (h / 2) + 1, inf}, {2 * 33 + 1, -inf}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    auto x = fft64test::Signal(2 * h + 2, 31 + static_cast<int>(c));
    x[1] = 0.0;
    x[2 * h + 1] = 0.0;
    for (const Special& v : cases[c]) x[v.at] = v.value;
    std::vector<double> expected(2 * h, std::nan(""));
    expected[0] = x[0] + x[2 * h];  // the merged DC and Nyquist terms, as the entry makes them
    expected[1] = x[0] - x[2 * h];
    std::vector<double> got(expected);
    RealFFTInverseRecombineSplitF64(x.data(), expected.data(), h, spec->recombineInverse,
                                    split.data());
    ComplexFFTInvBlocksJoinedF64(expected.data(), expected.data(), h, spec->twiddles,
                                 spec->blockTwiddles, &tables);
    RealFFTInverseJoinedFromF64(x.data(), got.data(), h, spec->recombineInverse, spec->twiddles,
                                tables);
    EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), got.data(), 2 * h)) << "case " << c;
    size_t nans = 0;
    for (const double v : got) nans += std::isnan(v) ? 1 : 0;
    if (c == 1) {
      EXPECT_GT(nans, size_t{h}) << "the infinities meet in the passes";
    }
  }
  RealFFTFreeF64(spec);
}

// The inverse recombination storing every point at its bit-reversed place against the
// recombination into natural order and the bit-reversal copy, bit for bit, on the records' own
// tables (point 0, the merged DC and Nyquist, keeps its place); special values in the input. At
// order 12 also the recombination and the joined blocks from a source apart against the blocks
// gathering in place from the natural-order recombination.
TEST(RecombineF64, InverseIntoReversedOrderEqualsRecombinationThenReversal) {
  for (int order = 7; order <= 16; ++order) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&spec, order, 8, 0), 0);
    const int h = 1 << (order - 1);
    std::vector<double> split(2 * h);
    CopyAsPairsF64(spec->recombineInverse, split.data(), h);
    for (const bool special : {false, true}) {
      auto x = fft64test::Signal(2 * h + 2, 5 * order);
      if (special) {
        x[10] = std::numeric_limits<double>::infinity();
        x[2 * h - 5] = -0.0;
        x[h + 3] = std::nan("");
      }
      std::vector<double> natural(2 * h), expected(2 * h), reversed(2 * h, std::nan(""));
      natural[0] = reversed[0] = 0.25;
      natural[1] = reversed[1] = -1.5;
      RealFFTInverseRecombineSplitF64(x.data(), natural.data(), h, spec->recombineInverse,
                                      split.data());
      BitReverseCopyF64(natural.data(), expected.data(), h, spec->bitReversal);
      RealFFTInverseRecombineReversedF64(x.data(), reversed.data(), h, spec->recombineInverse,
                                         split.data());
      const std::string at = "order " + std::to_string(order) + (special ? " special" : "");
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), reversed.data(), 2 * h)) << at;
      if (order != 12) continue;
      const RecordSplitTablesF64 tables = SplitTablesOfRecordF64(h);
      ComplexFFTInvBlocksJoinedF64(natural.data(), natural.data(), h, spec->twiddles,
                                   spec->blockTwiddles, &tables);
      std::vector<double> joined(2 * h, std::nan(""));
      joined[0] = 0.25;
      joined[1] = -1.5;
      RealFFTInverseJoinedFromF64(x.data(), joined.data(), h, spec->recombineInverse,
                                  spec->twiddles, tables);
      EXPECT_TRUE(fft64test::BitwiseEqual(natural.data(), joined.data(), 2 * h)) << at << " from";
    }
    RealFFTFreeF64(spec);
  }
}

TEST(ButterfliesF64, OneAndTwoPointsAreLeftAlone) {
  double x[4] = {1, 2, 3, 4};
  ComplexFFTButterfliesF64(x, 2, nullptr);
  ComplexFFTInvButterfliesF64(x, 1, nullptr);
  EXPECT_EQ(x[0], 1);
  EXPECT_EQ(x[3], 4);
}

TEST(MultiplyConstInPlaceF64, ChecksAndSpecialFactors) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::bit_cast<double>(uint64_t{0x7ff8000000000123ULL});
  double x[5] = {1.5, -2, inf, nan, -0.0};
  EXPECT_EQ(MultiplyConstInPlaceF64(2.0, nullptr, 0), -8);
  EXPECT_EQ(MultiplyConstInPlaceF64(2.0, x, 0), -6);
  EXPECT_EQ(MultiplyConstInPlaceF64(2.0, x, -3), -6);
  EXPECT_EQ(x[0], 1.5);

  EXPECT_EQ(MultiplyConstInPlaceF64(1.0, x, 5), 0);
  EXPECT_EQ(x[2], inf);
  EXPECT_EQ(std::bit_cast<uint64_t>(x[3]), std::bit_cast<uint64_t>(nan));

  EXPECT_EQ(MultiplyConstInPlaceF64(-0.5, x, 2), 0);
  EXPECT_EQ(x[0], -0.75);
  EXPECT_EQ(x[1], 1.0);
  EXPECT_EQ(x[2], inf) << "count respected";

  // An odd count: its last element is scaled too, the one after it is not.
  double z[4] = {1.5, -2, 0.1, 7};
  EXPECT_EQ(MultiplyConstInPlaceF64(3.0, z, 3), 0);
  EXPECT_EQ(z[0], 4.5);
  EXPECT_EQ(z[1], -6.0);
  EXPECT_EQ(z[2], 0.1 * 3.0);
  EXPECT_EQ(z[3], 7.0);

  for (double zero : {0.0, -0.0}) {
    double y[5] = {1.5, -2, inf, nan, -0.0};
    EXPECT_EQ(MultiplyConstInPlaceF64(zero, y, 5), 0);
    for (double v : y) EXPECT_EQ(std::bit_cast<uint64_t>(v), 0u);
  }
}

TEST(RecombineF64, TinySizes) {
  double x[4] = {1, 2, 3, 4};
  RealFFTForwardRecombineF64(x, 1, nullptr);
  EXPECT_EQ(x[1], 2);
  RealFFTForwardRecombineF64(x, 2, nullptr);
  const double want[4] = {1, 2, 3, -4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(x[i], want[i]);

  double y[4] = {9, 9, 3, 4}, out[4] = {7, 7, 0, 0};
  RealFFTInverseRecombineF64(y, out, 1, -1, nullptr);
  EXPECT_EQ(out[2], 0);
  RealFFTInverseRecombineF64(y, out, 2, -1, nullptr);
  EXPECT_EQ(out[0], 7) << "positions 0 and 1 are the caller's";
  EXPECT_EQ(out[2], 6);
  EXPECT_EQ(out[3], -8);
}

// The forward recombination turns the oracle's half-length complex DFT into the real spectrum;
// the inverse one turns the real spectrum into a sequence whose inverse DFT is N·x. Orders 17
// and 18 straddle the two table forms.
class RecombineOrders : public ::testing::TestWithParam<int> {};

TEST_P(RecombineOrders, MatchTheOracle) {
  const int b = GetParam();
  const int N = 1 << b, h = N / 2;
  const auto x = fft64test::Signal(N, 50 + b);
  const long double norm = fft64test::Norm2(std::vector<long double>(x.begin(), x.end()));
  std::vector<LComplex> z(h);
  for (int n = 0; n < h; ++n) z[n] = {x[2 * n], x[2 * n + 1]};
  const auto Z = fft64test::OracleComplex(z, -1);
  const auto X = fft64test::OracleRealForward(x);

  // Forward: DC/Nyquist split by hand, then the recombination of positions 2..N-1.
  std::vector<double> data(N);
  for (int k = 0; k < h; ++k) {
    data[2 * k] = static_cast<double>(Z[k].real());
    data[2 * k + 1] = static_cast<double>(Z[k].imag());
  }
  const double re = data[0], im = data[1];
  data[0] = re + im;
  data[1] = re - im;
  const auto fwd = RecombineTable(N, true);
  RealFFTForwardRecombineF64(data.data(), h, fwd.data());
  std::vector<long double> ref(N);
  ref[0] = X[0].real();
  ref[1] = X[h].real();
  for (int k = 1; k < h; ++k) {
    ref[2 * k] = X[k].real();
    ref[2 * k + 1] = X[k].imag();
  }
  EXPECT_TRUE(WithinTolerance(data, ref, norm, b));

  // Inverse, out of place from the head-packed spectrum.
  std::vector<double> spec(N), out(N, 0.0);
  for (int i = 0; i < N; ++i) spec[i] = static_cast<double>(ref[i]);
  out[0] = spec[0] + spec[1];
  out[1] = spec[0] - spec[1];
  const auto inv = RecombineTable(N, false);
  RealFFTInverseRecombineF64(spec.data(), out.data(), h, -1, inv.data());
  std::vector<LComplex> w(h);
  for (int k = 0; k < h; ++k) w[k] = {out[2 * k], out[2 * k + 1]};
  const auto y = fft64test::OracleComplex(w, +1);
  std::vector<double> got(N);
  std::vector<long double> want(N);
  for (int n = 0; n < h; ++n) {
    got[2 * n] = static_cast<double>(y[n].real());
    got[2 * n + 1] = static_cast<double>(y[n].imag());
    want[2 * n] = static_cast<long double>(N) * x[2 * n];
    want[2 * n + 1] = static_cast<long double>(N) * x[2 * n + 1];
  }
  EXPECT_TRUE(WithinTolerance(got, want, norm * std::sqrt(static_cast<long double>(N)), b));

  // In place gives the same bits as out of place.
  std::vector<double> inPlace = spec;
  inPlace[0] = out[0];
  inPlace[1] = out[1];
  RealFFTInverseRecombineF64(inPlace.data(), inPlace.data(), h, -1, inv.data());
  EXPECT_TRUE(fft64test::BitwiseEqual(inPlace.data(), out.data(), N));
}

INSTANTIATE_TEST_SUITE_P(Orders, RecombineOrders, ::testing::Values(3, 4, 6, 9, 12, 17, 18, 19));

// Runs check(spec, m, work, label) on the level-0 record of 2^(m + 1) real points for m = 12 to
// last, plain and scaled by 1/sqrt(N) both ways; work is the record's work buffer, 64-byte aligned.
template <class Check>
void ForLargeRecords(int last, Check&& check) {
  for (int m = 12; m <= last; ++m) {
    for (const int flag : {kScaleNone, kScaleBothBySqrtN}) {
      RealFFTSpecF64* spec = nullptr;
      ASSERT_EQ(RealFFTCreateF64(&spec, m + 1, flag, 0), 0);
      std::vector<uint8_t> work(spec->workBytes + 64);
      uint8_t* w = work.data() + (64 - reinterpret_cast<uintptr_t>(work.data()) % 64) % 64;
      check(spec, m, w, "m=" + std::to_string(m) + " flag " + std::to_string(flag));
      RealFFTFreeF64(spec);
    }
  }
}

// 2n doubles of a signal with signed zeros strewn in and, when `infinite`, an infinity of each
// sign: the routes compiled for one size must give the same bits, the NaNs' signs included.
std::vector<double> SignalWithSpecials(int n, uint32_t seed, bool infinite) {
  auto x = fft64test::Signal(2 * n, seed);
  for (int i = 0; i < 2 * n; i += 7) x[i] = (i / 7) % 2 == 0 ? 0.0 : -0.0;
  if (infinite) {
    x[5] = std::numeric_limits<double>::infinity();
    x[2 * n - 4] = -std::numeric_limits<double>::infinity();
  }
  return x;
}

// The large step from a source apart from the destination (rows filled and transformed a batch
// at a time, the inverse recombination into bit-reversed order) against the in-place road (a bit
// reversal, then rows and columns where they lie), bit for bit, plain and scaled, both
// directions, on the level-0 record.
TEST(LargeStepF64, FromASourceEqualsInPlace) {
  ForLargeRecords(15, [](const RealFFTSpecF64* spec, int m, uint8_t* w, const std::string& at) {
    const int n = 1 << m;
    const auto x = fft64test::Signal(2 * n, 7 + m);
    using Run = void (*)(const RealFFTSpecF64*, const double*, double*, int, uint8_t*);
    const Run runs[3] = {ComplexFFTLargeForwardF64, RealFFTInverseLargeOrderF64,
                         RealFFTInverseLargeFromF64};
    for (int k = 0; k < 3; ++k) {
      std::vector<double> inPlace = x, apart(2 * n, std::nan(""));
      // The recombining form reads the merged DC and Nyquist terms from the destination.
      apart[0] = x[0];
      apart[1] = x[1];
      runs[k](spec, inPlace.data(), inPlace.data(), m, w);
      runs[k](spec, x.data(), apart.data(), m, w);
      EXPECT_TRUE(fft64test::BitwiseEqual(inPlace.data(), apart.data(), 2 * n))
          << at << " route " << k;
    }
  });
}

// a and b bit for bit but where both are NaNs, whose signs and payloads may differ.
::testing::AssertionResult EqualOrBothNaN(const double* a, const double* b, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i]))
      return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " vs " << b[i];
  }
  return ::testing::AssertionSuccess();
}

// The checks of PairedTableRoadsEqualTheSteps on one record and input. From m = 13 the forward's
// paired road runs each sum in the order the release build of the steps runs it, which another
// build of the steps need not (RecombineF64.PairedAsPointsKeepsEachSumsOperandOrder checks that
// order): there its NaNs' signs are not compared.
void PairedRoadsEqualTheSteps(const RealFFTSpecF64* spec, int m, uint8_t* w, const std::string& at,
                              const std::vector<double>& x) {
  const int n = 1 << m;
  std::vector<double> forward(2 * n);
  ComplexFFTLargeForwardF64(spec, x.data(), forward.data(), m, w);
  const double re = forward[0], im = forward[1];
  forward[0] = re + im;
  forward[1] = re - im;
  RealFFTForwardRecombineF64(forward.data(), n, spec->recombineForward);
  std::vector<double> inverse = x;
  RealFFTInverseRecombineF64(x.data(), inverse.data(), n, -1, spec->recombineInverse);
  RealFFTInverseLargeOrderF64(spec, inverse.data(), inverse.data(), m, w);

  for (const bool inPlace : {false, true}) {
    std::vector<double> fwd(2 * n, std::nan("")), inv(2 * n, std::nan(""));
    if (inPlace) fwd = inv = x;
    inv[0] = x[0];  // the merged DC and Nyquist terms wait in the destination
    inv[1] = x[1];
    const std::vector<double> untouched = fwd;
    const bool paired =
        RealFFTForwardLargePairedF64(spec, inPlace ? fwd.data() : x.data(), fwd.data(), m, w);
    EXPECT_EQ(paired, m <= 15) << at;
    const double* expected = paired ? forward.data() : untouched.data();
    if (m >= 13)
      EXPECT_TRUE(EqualOrBothNaN(expected, fwd.data(), 2 * n))
          << at << " forward, in place " << inPlace;
    else
      EXPECT_TRUE(fft64test::BitwiseEqual(expected, fwd.data(), 2 * n))
          << at << " forward, in place " << inPlace;
    RealFFTInverseLargeFromF64(spec, inPlace ? inv.data() : x.data(), inv.data(), m, w);
    EXPECT_TRUE(fft64test::BitwiseEqual(inverse.data(), inv.data(), 2 * n))
        << at << " inverse, in place " << inPlace;
  }
}

// The roads that read the record's paired table copies (real orders 13 to 16) against the steps
// they replace, bit for bit: the forward left as pairs and recombined from them against the large
// transform, the DC/Nyquist split and the recombination on the record's table; the inverse with
// its recombination on the copy, into bit-reversed order (apart) or not, against the
// recombination on the record's table and the in-place transform. In place and
// apart, plain and scaled, signed zeros and infinities in or not; order 17 has no copies.
TEST(LargeStepF64, PairedTableRoadsEqualTheSteps) {
  ForLargeRecords(16, [](const RealFFTSpecF64* spec, int m, uint8_t* w, const std::string& at) {
    const int n = 1 << m;
    for (const bool infinite : {false, true}) {
      const auto x = SignalWithSpecials(n, 3 + m, infinite);
      PairedRoadsEqualTheSteps(spec, m, w, at + (infinite ? " infinite" : ""), x);
    }
  });
}

// Scalar sums of the SSE2 rule: of two NaNs the first comes out; one NaN comes out as it is.
struct FirstNaN {
  static double Add(double a, double b) { return std::isnan(a) ? a : std::isnan(b) ? b : a + b; }
  static double Sub(double a, double b) { return std::isnan(a) ? a : std::isnan(b) ? b : a - b; }
  static double Mul(double a, double b) { return std::isnan(a) ? a : std::isnan(b) ? b : a * b; }
};

// A quiet NaN with the given payload and sign.
double PayloadNaN(uint64_t payload, bool negative) {
  const uint64_t bits = 0x7ff8000000000000ULL | (payload & 0x0007ffffffffffffULL) |
                        (negative ? 0x8000000000000000ULL : 0);
  return std::bit_cast<double>(bits);
}

// RealFFTForwardRecombinePairedAsPointsF64 written out point by point with the operand order of
// each sum it keeps (those of the entries' DC/Nyquist split and RealFFTForwardRecombineF64 in the
// release build): z the interleaved points, t the record's table; returns the interleaved result.
std::vector<double> RecombineAsPointsModel(const std::vector<double>& z, int h, const double* t) {
  using F = FirstNaN;
  std::vector<double> x = z;
  x[0] = F::Add(z[0], z[1]);
  x[1] = F::Sub(z[0], z[1]);
  {  // points 1 and h - 1
    const double A = z[2], B = z[3], C = z[2 * h - 2], D = z[2 * h - 1];
    const double ur = F::Add(-C, A), ui = F::Add(D, B);
    const double t0ur = F::Mul(ui, t[2]), t0ui = F::Mul(ur, t[2]);
    const double t1ur = F::Mul(ur, t[3]), t1ui = F::Mul(ui, t[3]);
    const double gr = F::Add(t1ur, t0ur), gi = F::Add(t1ui, -t0ui);
    x[2] = F::Add(C, gr);
    x[3] = F::Add(-D, gi);
    x[2 * h - 2] = F::Add(-gr, A);
    x[2 * h - 1] = F::Add(gi, -B);
  }
  for (int p = 2; p < h / 2; ++p) {
    const int q = h - p;
    const double A = z[2 * p], B = z[2 * p + 1], C = z[2 * q], D = z[2 * q + 1];
    const double wr = t[2 * p], wi = t[2 * p + 1];
    const double amc = F::Sub(A, C);
    const double bpd = p < 4 ? F::Add(D, B) : F::Add(B, D);
    const double g = F::Add(F::Mul(wi, amc), F::Mul(wr, bpd));
    const double f = F::Sub(F::Mul(wi, bpd), F::Mul(wr, amc));
    x[2 * p] = F::Add(C, g);
    x[2 * p + 1] = F::Sub(f, D);
    x[2 * q] = F::Sub(A, g);
    x[2 * q + 1] = F::Sub(f, B);
  }
  x[h + 1] = -z[h + 1];
  return x;
}

// The paired recombination of the large forward (real orders 14 to 16) against its point-by-point
// model, bit for bit: NaNs of many payloads and both signs in both operands of every sum (half of
// the inputs, then a few), infinities and signed zeros.
TEST(RecombineF64, PairedAsPointsKeepsEachSumsOperandOrder) {
  for (int order = 14; order <= 16; ++order) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&spec, order, 8, 0), 0);
    const int h = 1 << (order - 1);
    std::vector<double> split(2 * h);
    CopyAsPairsF64(spec->recombineForward, split.data(), h);
    for (int pattern = 0; pattern < 3; ++pattern) {
      auto z = SignalWithSpecials(h, 29 + order + pattern, pattern == 2);
      uint64_t state = 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(order + 3 * pattern + 1);
      auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
      };
      const int nans = pattern == 0 ? h : 64;
      for (int i = 0; i < nans; ++i) {
        const uint64_t r = next();
        z[r % (2 * h)] = PayloadNaN(r >> 20, ((r >> 19) & 1) != 0);
      }
      const auto expected = RecombineAsPointsModel(z, h, spec->recombineForward);
      std::vector<double> x(2 * h + 2);
      for (int j = 0; j < h; j += 2) {  // as pairs: the real parts of j, j + 1, their imaginary
        x[2 * j] = z[2 * j];
        x[2 * j + 1] = z[2 * j + 2];
        x[2 * j + 2] = z[2 * j + 1];
        x[2 * j + 3] = z[2 * j + 3];
      }
      RealFFTForwardRecombinePairedAsPointsF64(x.data(), h, split.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(expected.data(), x.data(), 2 * h))
          << "order " << order << " pattern " << pattern;
    }
    RealFFTFreeF64(spec);
  }
}

// The inverse recombination into bit-reversed order compiled for the sizes of real orders 13 to
// 16 against the same walk with h read at run time, bit for bit, on the records' tables, signed
// zeros and infinities in.
TEST(RecombineF64, InverseIntoReversedOrderCompiledSizesEqualTheRunTimeSize) {
  for (int order = 13; order <= 16; ++order) {
    RealFFTSpecF64* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF64(&spec, order, 8, 0), 0);
    const int h = 1 << (order - 1);
    std::vector<double> split(2 * h);
    CopyAsPairsF64(spec->recombineInverse, split.data(), h);
    for (const bool infinite : {false, true}) {
      const auto x = SignalWithSpecials(h + 1, 17 + order, infinite);
      std::vector<double> runTime(2 * h, std::nan("")), fixed(2 * h, std::nan(""));
      runTime[0] = fixed[0] = 0.25;
      runTime[1] = fixed[1] = -1.5;
      RealFFTInverseRecombineReversedRunTimeF64(x.data(), runTime.data(), h, spec->recombineInverse,
                                                split.data());
      RealFFTInverseRecombineReversedF64(x.data(), fixed.data(), h, spec->recombineInverse,
                                         split.data());
      EXPECT_TRUE(fft64test::BitwiseEqual(runTime.data(), fixed.data(), 2 * h))
          << "order " << order << (infinite ? " infinite" : "");
    }
    RealFFTFreeF64(spec);
  }
}

// The inverse rows' butterflies compiled for 256 points against the same butterflies with the
// size read at run time, bit for bit.
TEST(ButterfliesF64, InverseSplitRowsOf256EqualTheRunTimeSize) {
  constexpr int n = 256;
  const auto table = Radix4Table(n);
  std::vector<double> split(3 * n / 2);
  SplitLastPassF64(table.data(), split.data(), n);
  for (const bool infinite : {false, true}) {
    const auto x = SignalWithSpecials(n, 11, infinite);
    std::vector<double> runTime = x, fixed = x;
    ComplexFFTInvButterfliesPairedSplitF64(runTime.data(), n, table.data(), split.data());
    ComplexFFTInvButterfliesPairedSplit256F64(fixed.data(), table.data(), split.data());
    EXPECT_TRUE(fft64test::BitwiseEqual(runTime.data(), fixed.data(), 2 * n))
        << "infinite " << infinite;
  }
}

// The large steps of real orders 13 to 16 (rows of 256 points), whose row and column passes are
// compiled for each row count, against the same steps with every size read at run time, bit for
// bit: the forward from a source apart and in place, the inverse with its recombination into
// bit-reversed order (apart) and in place; plain and scaled, signed zeros and infinities in.
TEST(LargeStepF64, CompiledSizesEqualTheRunTimeSizes) {
  ForLargeRecords(15, [](const RealFFTSpecF64* spec, int m, uint8_t* w, const std::string& at) {
    const int n = 1 << m;
    for (const bool infinite : {false, true}) {
      const auto x = SignalWithSpecials(n, 5 + m, infinite);
      const std::string label = at + (infinite ? " infinite" : "");
      std::vector<double> inverse = x;
      RealFFTInverseRecombineF64(x.data(), inverse.data(), n, -1, spec->recombineInverse);
      ComplexFFTLargeRunTimeSizesF64(spec, inverse.data(), inverse.data(), m, w, true);
      for (const bool inPlace : {false, true}) {
        std::vector<double> fwd(2 * n, std::nan("")), inv(2 * n, std::nan(""));
        if (inPlace) fwd = inv = x;
        std::vector<double> forward = fwd;
        ComplexFFTLargeRunTimeSizesF64(spec, inPlace ? forward.data() : x.data(), forward.data(), m,
                                       w, false);
        inv[0] = x[0];  // the merged DC and Nyquist terms wait in the destination
        inv[1] = x[1];
        ComplexFFTLargeForwardF64(spec, inPlace ? fwd.data() : x.data(), fwd.data(), m, w);
        EXPECT_TRUE(fft64test::BitwiseEqual(forward.data(), fwd.data(), 2 * n))
            << label << " forward, in place " << inPlace;
        RealFFTInverseLargeFromF64(spec, inPlace ? inv.data() : x.data(), inv.data(), m, w);
        EXPECT_TRUE(fft64test::BitwiseEqual(inverse.data(), inv.data(), 2 * n))
            << label << " inverse, in place " << inPlace;
      }
    }
  });
}

// The forward's rows of 256 points from a source apart (real orders 13 to 16), whose last pass
// reads the broadcast copy of its twiddles, against the same step with every size read at run
// time (its last pass reading the record's table), bit for bit: plain and scaled (the scale
// applied by the last pass), signed zeros, and infinities sparse or one value in five, so that
// many of the pass's sums and products meet infinities and NaNs.
TEST(LargeStepF64, ForwardRowsOnBroadcastTwiddlesEqualTheTableRoad) {
  ForLargeRecords(15, [](const RealFFTSpecF64* spec, int m, uint8_t* w, const std::string& at) {
    const int n = 1 << m;
    for (const int infinities : {0, 1, 2}) {
      auto x = SignalWithSpecials(n, 41 + m, infinities == 1);
      if (infinities == 2) {
        for (int i = 3; i < 2 * n; i += 5)
          x[i] = (i / 5) % 3 == 0 ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
      }
      std::vector<double> table(2 * n, std::nan("")), broadcast(2 * n, std::nan(""));
      ComplexFFTLargeRunTimeSizesF64(spec, x.data(), table.data(), m, w, false);
      ComplexFFTLargeForwardF64(spec, x.data(), broadcast.data(), m, w);
      EXPECT_TRUE(fft64test::BitwiseEqual(table.data(), broadcast.data(), 2 * n))
          << at << " infinities " << infinities;
    }
  });
}

}  // namespace
}  // namespace vexaperf
