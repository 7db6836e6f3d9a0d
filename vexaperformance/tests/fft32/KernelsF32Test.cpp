// The level-0 complex kernels on their own, over every size they take, against a complex DFT by
// FFTW in double precision: the radix kernel and the inverse middle-order transform (4 to 4096
// points, tables built for the size), the bit-reversal copy, and the radix-2 joins of 1024-point
// blocks in both directions; the fused bit-reversing and joined forms against their steps.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "FFTHarness.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

#ifndef VEXA_LARGE_TESTS

int Rev(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

// Complex DFT of z (interleaved floats), sign -1 forward, +1 inverse, unnormalised.
std::vector<long double> Dft(const std::vector<float>& z, int sign) {
  const int n = int(z.size() / 2);
  fftw_complex* in = fftw_alloc_complex(size_t(n));
  fftw_complex* out = fftw_alloc_complex(size_t(n));
  for (int i = 0; i < n; ++i) {
    in[i][0] = z[size_t(2 * i)];
    in[i][1] = z[size_t(2 * i + 1)];
  }
  fftw_plan p =
      fftw_plan_dft_1d(n, in, out, sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  std::vector<long double> r(size_t(2 * n));
  for (int i = 0; i < n; ++i) {
    r[size_t(2 * i)] = out[i][0];
    r[size_t(2 * i + 1)] = out[i][1];
  }
  fftw_free(in);
  fftw_free(out);
  return r;
}

std::vector<float> Floats(size_t n, uint64_t seed) { return fftest::RandomSignal<float>(n, seed); }

// The bit-reversal list of 2^m complex points, as a record holds it.
std::vector<int32_t> ReversalList(int m) {
  std::vector<int32_t> list(size_t(1 << m) / 4 + 32);
  BuildBitReversalTable(m, reinterpret_cast<uint8_t*>(list.data()));
  return list;
}

// Twiddle tables of a size, from the quarter-wave sine table of that size (the constant table up
// to 1024 points, one built for the size above it).
struct Tables {
  explicit Tables(int m) : sine(size_t(1) << 16), tw(size_t(1) << 16), bits(size_t(1) << 14) {
    const float* T = kSineTable1024F32;
    int s = 10;
    if (m > 10) {
      BuildSineTableF32(m, reinterpret_cast<uint8_t*>(sine.data()));
      T = sine.data();
      s = m;
    }
    BuildRadix4TwiddlesF32(m, T, s, reinterpret_cast<uint8_t*>(tw.data()));
    BuildBitReversalTable(m, reinterpret_cast<uint8_t*>(bits.data()));
  }
  std::vector<float> sine, tw;
  std::vector<int32_t> bits;
};

TEST(KernelsF32, RadixKernelAndInverseMiddleOrderEverySize) {
  for (int m = 2; m <= 12; ++m) {
    const int n = 1 << m;
    Tables t(m);
    const std::vector<float> z = Floats(size_t(2 * n), 300 + uint64_t(m));
    const auto forward = Dft(z, -1), inverse = Dft(z, +1);
    for (size_t off : {size_t(0), size_t(4), size_t(8)}) {
      // The kernels take bit-reversed input.
      fftest::OffsetBuffer<float> a(z.size(), off), b(z.size(), off);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
          a[size_t(2 * i + c)] = b[size_t(2 * i + c)] = z[size_t(2 * Rev(i, m) + c)];
      ComplexFFTButterfliesF32(a.data(), n, t.tw.data());
      ComplexFFTInverseF32(b.data(), n, t.tw.data());
      ASSERT_TRUE(fftest::WithinTolerance(a.data(), forward, m, fftest::Norm2(z)))
          << "forward, n " << n;
      ASSERT_TRUE(fftest::WithinTolerance(b.data(), inverse, m, fftest::Norm2(z)))
          << "inverse, n " << n;
      ASSERT_TRUE(a.GuardsIntact() && b.GuardsIntact());
    }
  }
}

// One or two points: both kernels leave the data as it is and read nothing past it.
TEST(KernelsF32, FewerThanFourPointsAreLeftAlone) {
  for (int n : {1, 2}) {
    fftest::OffsetBuffer<float> a(size_t(2 * n), 4), b(size_t(2 * n), 4);
    for (int i = 0; i < 2 * n; ++i) a[size_t(i)] = b[size_t(i)] = float(i + 1);
    ComplexFFTButterfliesF32(a.data(), n, nullptr);
    ComplexFFTInverseF32(b.data(), n, nullptr);
    for (int i = 0; i < 2 * n; ++i) {
      EXPECT_EQ(float(i + 1), a[size_t(i)]) << n;
      EXPECT_EQ(float(i + 1), b[size_t(i)]) << n;
    }
    EXPECT_TRUE(a.GuardsIntact() && b.GuardsIntact());
  }
}

TEST(KernelsF32, BitReversalCopy) {
  // Below 8 points the list is not read.
  const float src[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  float dst[8];
  BitReverseCopyF32(src, dst, 4, nullptr);
  EXPECT_EQ(std::vector<float>(dst, dst + 8), std::vector<float>({0, 1, 4, 5, 2, 3, 6, 7}));
  BitReverseCopyF32(src, dst, 2, nullptr);
  EXPECT_EQ(std::vector<float>(dst, dst + 4), std::vector<float>({0, 1, 2, 3}));
  BitReverseCopyF32(src, dst, 1, nullptr);
  EXPECT_EQ(dst[0], 0.0f);
  EXPECT_EQ(dst[1], 1.0f);
  for (int m = 3; m <= 17; ++m) {
    const int n = 1 << m;
    const std::vector<int32_t> list = ReversalList(m);
    std::vector<float> in(size_t(2 * n)), out(size_t(2 * n), -1.0f);
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
    BitReverseCopyF32(in.data(), out.data(), n, list.data());
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(out[size_t(2 * i)], float(2 * Rev(i, m))) << n << " " << i;
      ASSERT_EQ(out[size_t(2 * i + 1)], float(2 * Rev(i, m) + 1));
    }
    BitReverseInPlaceF32(in.data(), n, list.data());
    ASSERT_TRUE(fftest::BitwiseEqual(in.data(), out.data(), in.size()));
  }
}

TEST(KernelsF32, RadixTwoJoinsOfBlocks) {
  for (int m : {11, 12, 13}) {
    const int n = 1 << m;
    Tables t10(10), tm(m);
    std::vector<float> quarter(size_t(n) / 2 + 64);
    BuildQuarterWaveTwiddlesF32(m, tm.sine.data(), m, reinterpret_cast<uint8_t*>(quarter.data()));
    const std::vector<float> z = Floats(size_t(2 * n), 500 + uint64_t(m));
    const std::vector<int32_t> list = ReversalList(m);
    for (int sign : {-1, +1}) {
      std::vector<float> a(z);
      BitReverseInPlaceF32(a.data(), n, list.data());
      for (int piece = 0; piece < n; piece += 1024) {
        if (sign < 0)
          ComplexFFTButterfliesF32(a.data() + 2 * piece, 1024, t10.tw.data());
        else
          ComplexFFTInverseF32(a.data() + 2 * piece, 1024, t10.tw.data());
      }
      if (sign < 0)
        ComplexFFTCombineF32(a.data(), n, 1024, quarter.data());
      else
        ComplexFFTInvRadix2PassesF32(a.data(), n, 1024, quarter.data());
      ASSERT_TRUE(fftest::WithinTolerance(a.data(), Dft(z, sign), m, fftest::Norm2(z)))
          << "n " << n << " sign " << sign;
    }
  }
}

// The fused forms (the forward passes reading their input in bit-reversed order, the inverse
// recombination writing it) give the bits of the copy and the kernel one after the other, and
// leave their input and the bytes around the output alone. The inverse recombination walks tiles
// from 8192 points up to the single-level table's last size (2^17).
TEST(KernelsF32, ReversingFormsMatchTheirTwoSteps) {
  for (int m = 3; m <= 17; ++m) {
    const int n = 1 << m;
    Tables t(std::min(m, 10));  // the kernels' twiddles
    const std::vector<int32_t> list = ReversalList(m);
    const std::vector<float> z = Floats(size_t(2 * n), 700 + uint64_t(m));
    const std::vector<float> table = Floats(size_t(n), 800 + uint64_t(m));  // any values do
    fftest::OffsetBuffer<float> src(z.size(), 8), got(z.size(), 0);
    std::copy(z.begin(), z.end(), src.data());
    std::vector<float> want(z.size(), 0.0f);
    // Inverse recombination; point 0 is the caller's.
    std::fill(got.data(), got.data() + z.size(), -1.0f);
    want[0] = got[0] = 3.0f;
    want[1] = got[1] = 5.0f;
    RealFFTRecombineInvF32(src.data(), want.data(), n, -1, table.data());
    BitReverseInPlaceF32(want.data(), n, list.data());
    RealFFTRecombineInvReversedF32(src.data(), got.data(), n, table.data(), list.data());
    ASSERT_TRUE(fftest::BitwiseEqual(got.data(), want.data(), z.size())) << "inverse, n " << n;
    // Forward: the kernel route to 1024 points, 1024-point blocks of larger copies.
    BitReverseCopyF32(src.data(), want.data(), n, list.data());
    if (n <= 1024) {
      ComplexFFTButterfliesF32(want.data(), n, t.tw.data());
      ComplexFFTButterfliesReversingF32(src.data(), got.data(), n, t.tw.data(), list.data());
    } else {
      for (int piece = 0; piece < n; piece += 1024) {
        ComplexFFTButterfliesF32(want.data() + 2 * piece, 1024, t.tw.data());
        ComplexFFTBlockReversingF32(src.data(), got.data() + 2 * piece, piece, n, t.tw.data());
      }
    }
    ASSERT_TRUE(fftest::BitwiseEqual(got.data(), want.data(), z.size())) << "forward, n " << n;
    ASSERT_TRUE(fftest::BitwiseEqual(src.data(), z.data(), z.size()));
    ASSERT_TRUE(src.GuardsIntact() && got.GuardsIntact());
  }
}

// Equal bits, or NaN both: where the pair forms add a negated operand the split-lane forms
// subtract, the same value, but a NaN may come out with the other sign.
::testing::AssertionResult SameValues(const float* a, const float* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
      return ::testing::AssertionFailure() << "at " << i << ": " << a[i] << " vs " << b[i];
  }
  return ::testing::AssertionSuccess();
}

// The routes that keep split lanes between their first and last pass (the kernel sizes 128 to
// 1024, forward from the natural-order input, 256 points on lanes of groups up to the last pass,
// inverse in place; the 2048-point joined blocks)
// give the values of the pair forms run step by step. Inputs: random, with zeros of both signs,
// and with infinities, which tell a column-0 point left alone from one turned by the entry (1, 0)
// (inf times 0 is NaN).
TEST(KernelsF32, SplitRoutesMatchThePairForms) {
  Tables t10(10);
  for (int m = 3; m <= 11; ++m) {
    const int n = 1 << m;
    Tables t(m);
    std::vector<float> quarter(size_t(n) / 2 + 64);
    if (m == 11)
      BuildQuarterWaveTwiddlesF32(m, t.sine.data(), m, reinterpret_cast<uint8_t*>(quarter.data()));
    for (int input = 0; input < 3; ++input) {
      std::vector<float> z = Floats(size_t(2 * n), 1100 + uint64_t(m));
      for (size_t i = 0; input == 1 && i < z.size(); ++i)
        if (i % 3 != 0) z[i] = i % 3 == 1 ? 0.0f : -0.0f;
      if (input == 2) {  // at reversed places 16 and n / 2: twiddled points in column 0
        z[size_t(2 * Rev(16 % n, m))] = INFINITY;
        z[3] = -INFINITY;
      }
      std::vector<float> want(z.size());
      BitReverseCopyF32(z.data(), want.data(), n, t.bits.data());
      const std::vector<float> reversed(want);
      fftest::OffsetBuffer<float> got(z.size(), 4);
      for (int sign : {-1, +1}) {
        want = reversed;
        if (m < 11) {
          if (sign < 0) {
            ComplexFFTButterfliesF32(want.data(), n, t.tw.data());
            ComplexFFTButterfliesReversingF32(z.data(), got.data(), n, t.tw.data(), t.bits.data());
          } else {
            ComplexFFTInverseF32(want.data(), n, t.tw.data());
            std::copy(reversed.begin(), reversed.end(), got.data());
            ComplexFFTInverseSplitF32(got.data(), n, t.tw.data());
          }
        } else {
          for (int piece = 0; piece < n; piece += 1024) {
            if (sign < 0)
              ComplexFFTButterfliesF32(want.data() + 2 * piece, 1024, t10.tw.data());
            else
              ComplexFFTInverseF32(want.data() + 2 * piece, 1024, t10.tw.data());
          }
          std::copy(reversed.begin(), reversed.end(), got.data());
          if (sign < 0) {
            ComplexFFTCombineF32(want.data(), n, 1024, quarter.data());
            ComplexFFTTwoBlocksJoinedF32(z.data(), got.data(), t10.tw.data(), quarter.data());
          } else {
            ComplexFFTInvRadix2PassesF32(want.data(), n, 1024, quarter.data());
            ComplexFFTTwoBlocksJoinedInvF32(got.data(), t10.tw.data(), quarter.data());
          }
        }
        ASSERT_TRUE(SameValues(got.data(), want.data(), z.size()))
            << "n " << n << " sign " << sign << " input " << input;
        ASSERT_TRUE(got.GuardsIntact());
      }
    }
  }
}

// The 2048- and 4096-point block routes with the blocks' last pass and the joins in one sweep
// (4096 points also on split lanes) give the bits of the blocks and the joins run one after the
// other, both directions, forward also from the natural-order input.
TEST(KernelsF32, JoinedBlocksMatchTheirSteps) {
  Tables t10(10);
  for (int m : {11, 12}) {
    const int n = 1 << m;
    Tables tm(m);
    std::vector<float> quarter(size_t(n) / 2 + 64);
    BuildQuarterWaveTwiddlesF32(m, tm.sine.data(), m, reinterpret_cast<uint8_t*>(quarter.data()));
    const std::vector<float> z = Floats(size_t(2 * n), 900 + uint64_t(m));
    for (int sign : {-1, +1}) {
      for (bool fromInput : {false, true}) {
        if (sign > 0 && fromInput) continue;
        std::vector<float> want(z);
        BitReverseInPlaceF32(want.data(), n, tm.bits.data());
        fftest::OffsetBuffer<float> got(z.size(), 4);
        std::copy(fromInput ? z.begin() : want.begin(), fromInput ? z.end() : want.end(),
                  got.data());
        for (int piece = 0; piece < n; piece += 1024) {
          if (sign < 0)
            ComplexFFTButterfliesF32(want.data() + 2 * piece, 1024, t10.tw.data());
          else
            ComplexFFTInverseF32(want.data() + 2 * piece, 1024, t10.tw.data());
        }
        const std::vector<float> in(got.data(), got.data() + z.size());
        const float* src = fromInput ? in.data() : nullptr;
        // 4096 points: the interleaved and the split-lane forms.
        fftest::OffsetBuffer<float> split(z.size(), 4);
        std::copy(got.data(), got.data() + z.size(), split.data());
        if (sign < 0) {
          ComplexFFTCombineF32(want.data(), n, 1024, quarter.data());
          if (m == 11) {
            ComplexFFTTwoBlocksJoinedF32(src, got.data(), t10.tw.data(), quarter.data());
          } else {
            ComplexFFTFourBlocksJoinedF32(src, got.data(), t10.tw.data(), quarter.data());
            ComplexFFTFourBlocksSplitF32(src, split.data(), t10.tw.data(), quarter.data());
          }
        } else {
          ComplexFFTInvRadix2PassesF32(want.data(), n, 1024, quarter.data());
          if (m == 11) {
            ComplexFFTTwoBlocksJoinedInvF32(got.data(), t10.tw.data(), quarter.data());
          } else {
            ComplexFFTFourBlocksJoinedInvF32(got.data(), t10.tw.data(), quarter.data());
            ComplexFFTFourBlocksSplitInvF32(split.data(), t10.tw.data(), quarter.data());
          }
        }
        ASSERT_TRUE(fftest::BitwiseEqual(got.data(), want.data(), z.size()))
            << "n " << n << " sign " << sign << " from input " << fromInput;
        ASSERT_TRUE(got.GuardsIntact());
        if (m == 12) {
          ASSERT_TRUE(fftest::BitwiseEqual(split.data(), want.data(), z.size()))
              << "split, sign " << sign << " from input " << fromInput;
          ASSERT_TRUE(split.GuardsIntact());
        }
      }
    }
  }
}

// The 2048- and 4096-point block routes told that their tables are their record's read split
// copies instead: the bits of the tables themselves, both directions, forward also from the input;
// zeros of both signs and infinities (column 0's points stay untwiddled).
TEST(KernelsF32, BlocksOnTheRecordsSplitCopies) {
  for (int order : {12, 13}) {
    const int n = 1 << (order - 1);
    RealFFTSpecF32* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF32(&spec, order, 8, 0), 0);
    for (int input = 0; input < 2; ++input) {
      std::vector<float> z = Floats(size_t(2 * n), 1300 + uint64_t(input));
      for (size_t i = 0; input == 1 && i < z.size(); ++i)
        z[i] = i % 5 == 0 ? INFINITY : i % 5 == 1 ? -0.0f : i % 5 == 2 ? 0.0f : z[i];
      for (int route = 0; route < 3; ++route) {  // forward from z, forward in place, inverse
        fftest::OffsetBuffer<float> want(z.size(), 4), got(z.size(), 4);
        for (bool copy : {false, true}) {
          float* out = copy ? got.data() : want.data();
          std::copy(z.begin(), z.end(), out);
          const float* src = route == 0 ? z.data() : nullptr;
          if (n == 2048 && route == 2)
            ComplexFFTTwoBlocksJoinedInvF32(out, spec->twiddles, spec->blockTwiddles, copy);
          else if (n == 2048)
            ComplexFFTTwoBlocksJoinedF32(src, out, spec->twiddles, spec->blockTwiddles, copy);
          else if (route == 2)
            ComplexFFTFourBlocksSplitInvF32(out, spec->twiddles, spec->blockTwiddles, false, copy);
          else
            ComplexFFTFourBlocksSplitF32(src, out, spec->twiddles, spec->blockTwiddles, copy);
        }
        ASSERT_TRUE(fftest::BitwiseEqual(got.data(), want.data(), z.size()))
            << "n " << n << " input " << input << " route " << route;
        ASSERT_TRUE(got.GuardsIntact());
      }
    }
    RealFFTFreeF32(spec);
  }
}

// The split-lane form of the 256-point rows of the large orders gives the bits of the interleaved
// passes in both directions, once its quads are interleaved again; zeros of both signs and
// infinities included, since the first quad keeps point 0 untwiddled where a product by the
// entry 1 + 0i could turn a zero's sign or an infinity into NaN.
TEST(KernelsF32, SplitRowMatchesTheInterleavedPasses) {
  constexpr int n = 256;
  Tables t(8);
  std::vector<float> special = Floats(2 * n, 1200);
  for (size_t i = 0; i < special.size(); i += 3) special[i] = (i / 3) % 2 ? -0.0f : 0.0f;
  special[0] = -0.0f;
  special[17] = INFINITY;
  const std::vector<float> negativeZeros(2 * n, -0.0f);
  for (const std::vector<float>& z : {Floats(2 * n, 1100), special, negativeZeros}) {
    for (bool inverse : {false, true}) {
      std::vector<float> want(z);
      if (inverse)
        ComplexFFTInverseF32(want.data(), n, t.tw.data());
      else
        ComplexFFTButterfliesF32(want.data(), n, t.tw.data());
      fftest::OffsetBuffer<float> got(z.size(), 4);
      std::copy(z.begin(), z.end(), got.data());
      ComplexFFTRowSplitF32(got.data(), t.tw.data(), inverse);
      std::vector<float> joined(z.size());
      for (int q = 0; q < n / 4; ++q)
        for (int l = 0; l < 4; ++l)
          for (int part = 0; part < 2; ++part)
            joined[size_t(2 * (4 * q + l) + part)] = got[size_t(8 * q + 4 * part + l)];
      ASSERT_TRUE(fftest::BitwiseEqual(joined.data(), want.data(), z.size()))
          << "inverse " << inverse;
      ASSERT_TRUE(got.GuardsIntact());
    }
  }
}

// The n + 1 points a recombination reads: random, and for input 1 with zeros of both signs in two
// floats of three.
std::vector<float> HalfSpectrum(int n, int input, uint64_t seed) {
  std::vector<float> z = Floats(size_t(2 * n + 2), seed);
  for (size_t i = 0; input == 1 && i < z.size(); ++i)
    if (i % 3 != 0) z[i] = i % 3 == 1 ? 0.0f : -0.0f;
  return z;
}

// The recombinations take four pairs a step on split lanes: the forward one gives the bits of the
// scalar pair's operations, the inverse one into bit-reversed order those of the pair form
// followed by the bit reversal (up to 4096 points walked in order, larger by tiles). Inputs:
// random, zeros of both signs, infinities.
TEST(KernelsF32, QuadRecombinationsMatchThePairForms) {
  for (int m = 5; m <= 16; ++m) {
    const int n = 1 << m;
    const std::vector<int32_t> list = ReversalList(m);
    const std::vector<float> table = Floats(size_t(n) + 2, 1300 + uint64_t(m));  // any values do
    for (int input = 0; input < 3; ++input) {
      std::vector<float> z = HalfSpectrum(n, input, 1400 + uint64_t(m));
      if (input == 2) {
        z[6] = INFINITY;                         // point 3
        z[size_t(2 * (n - 5) + 1)] = -INFINITY;  // point n - 5
        z[size_t(n + 8)] = INFINITY;             // point n/2 + 4
      }
      // Forward, in place: pairs k and n - k, k = 1 .. n/2 - 1, then point n/2 conjugated.
      std::vector<float> want(z);
      for (int k = 1; k < n / 2; ++k) {
        float* a = want.data() + 2 * k;
        float* b = want.data() + 2 * (n - k);
        const float ar = a[0], ai = a[1], br = b[0], bi = b[1];
        const float A = table[size_t(2 * k)], B = table[size_t(2 * k + 1)];
        const float s = ar - br, t = ai + bi;
        const float p = A * t + B * s, q = B * t - A * s;
        a[0] = br + p;
        a[1] = q - bi;
        b[0] = ar - p;
        b[1] = q - ai;
      }
      want[size_t(n + 1)] = -want[size_t(n + 1)];
      fftest::OffsetBuffer<float> got(z.size(), 4);
      std::copy(z.begin(), z.end(), got.data());
      RealFFTRecombineF32(got.data(), n, table.data());
      ASSERT_TRUE(SameValues(got.data(), want.data(), z.size()))
          << "forward, n " << n << " input " << input;
      // Inverse into bit-reversed order; point 0 is the caller's.
      std::fill(want.begin(), want.end(), -1.0f);
      std::fill(got.data(), got.data() + z.size(), -1.0f);
      RealFFTRecombineInvF32(z.data(), want.data(), n, -1, table.data());
      BitReverseInPlaceF32(want.data(), n, list.data());
      RealFFTRecombineInvReversedF32(z.data(), got.data(), n, table.data(), list.data());
      ASSERT_TRUE(SameValues(got.data(), want.data(), size_t(2 * n)))
          << "inverse, n " << n << " input " << input;
      ASSERT_TRUE(got.GuardsIntact());
    }
  }
}

// From 8192 points the inverse recombination into bit-reversed order can run the rows' inverse
// 4-point pass as well: that form and then the rows without their 4-point pass give the values of
// the plain recombination and the whole rows (rows of 8, 16, 256 and 512 points), out of
// place and in place. Inputs: random, zeros of both signs, infinities; point 0 is the caller's.
TEST(KernelsF32, RecombinationWithFourPointPassMatchesItsSteps) {
  for (int m = 13; m <= 17; ++m) {
    const int n = 1 << m;
    ASSERT_TRUE(InverseRecombineRunsPoints4F32(n)) << "n " << n;
    const std::vector<int32_t> list = ReversalList(m);
    const std::vector<float> table = Floats(size_t(n) + 2, 1500 + uint64_t(m));  // any values do
    for (int input = 0; input < 3; ++input) {
      std::vector<float> z = HalfSpectrum(n, input, 1600 + uint64_t(m));
      if (input == 2) {
        z[6] = INFINITY;                             // point 3
        z[size_t(2 * (n / 4 - 1))] = -INFINITY;      // point n/4 - 1
        z[size_t(2 * (n / 16) + 1)] = INFINITY;      // point n/16 (a middle run)
        z[size_t(2 * (n - n / 16 - 1))] = INFINITY;  // point n - n/16 - 1
      }
      const std::vector<float> in(z);
      std::vector<float> steps(z.size(), -1.0f);
      steps[0] = 3.0f;
      steps[1] = 5.0f;
      RealFFTRecombineInvReversedF32(z.data(), steps.data(), n, table.data(), list.data());
      fftest::OffsetBuffer<float> fused(z.size(), 4);
      std::fill(fused.data(), fused.data() + z.size(), -1.0f);
      fused[0] = 3.0f;
      fused[1] = 5.0f;
      RealFFTRecombineInvPoints4F32(z.data(), fused.data(), n, table.data(), list.data());
      ASSERT_TRUE(fused.GuardsIntact()) << "n " << n;
      ASSERT_EQ(0, std::memcmp(z.data(), in.data(), z.size() * sizeof(float)));
      // In place (the packed input): the recombination, the bit reversal and the pass.
      std::vector<float> inPlace(z);
      inPlace[0] = 3.0f;
      inPlace[1] = 5.0f;
      RealFFTRecombineInvPoints4F32(inPlace.data(), inPlace.data(), n, table.data(), list.data());
      ASSERT_TRUE(SameValues(inPlace.data(), fused.data(), size_t(2 * n)))
          << "in place, n " << n << " input " << input;
      // The runs as quads, out of place and in place.
      std::vector<float> quads(z.size(), -1.0f);
      quads[0] = 3.0f;
      quads[1] = 5.0f;
      RealFFTRecombineInvPoints4F32(z.data(), quads.data(), n, table.data(), list.data(), true);
      std::vector<float> quadsInPlace(z);
      quadsInPlace[0] = 3.0f;
      quadsInPlace[1] = 5.0f;
      RealFFTRecombineInvPoints4F32(quadsInPlace.data(), quadsInPlace.data(), n, table.data(),
                                    list.data(), true);
      ASSERT_TRUE(SameValues(quadsInPlace.data(), quads.data(), size_t(2 * n)));
      auto interleave = [n](const std::vector<float>& q) {
        std::vector<float> v(size_t(2 * n));
        for (int c = 0; c < n; c += 4)
          for (int i = 0; i < 4; ++i) {
            v[size_t(2 * (c + i))] = q[size_t(2 * c + i)];
            v[size_t(2 * (c + i) + 1)] = q[size_t(2 * c + 4 + i)];
          }
        return v;
      };
      ASSERT_TRUE(SameValues(interleave(quads).data(), fused.data(), size_t(2 * n)))
          << "quads, n " << n << " input " << input;
      for (int r : {3, 4, 8, 9}) {  // both parities, the large routes' rows
        const int M = 1 << r;
        Tables t(r);
        std::vector<float> want(steps.begin(), steps.begin() + 2 * n);
        std::vector<float> got(fused.data(), fused.data() + 2 * n);
        for (int row = 0; row < n; row += M) {
          ComplexFFTInverseF32(want.data() + 2 * row, M, t.tw.data());
          ComplexFFTInverseAfterPoints4F32(got.data() + 2 * row, M, t.tw.data());
        }
        ASSERT_TRUE(SameValues(got.data(), want.data(), size_t(2 * n)))
            << "n " << n << " rows " << M << " input " << input;
        if (r % 2 == 1) continue;
        // Even rows from quads: the pass of 16-point blocks alone, its outputs as quads.
        std::vector<float> next(fused.data(), fused.data() + 2 * n), fromQuads(quads);
        for (int row = 0; row < n; row += M) {
          ComplexFFTInverseAfterPoints4F32(next.data() + 2 * row, M, t.tw.data(), true);
          ComplexFFTInverseSplitRunsF32(fromQuads.data() + 2 * row, M, t.tw.data());
        }
        const std::vector<float> back = interleave(fromQuads);
        ASSERT_TRUE(SameValues(back.data(), next.data(), size_t(2 * n)))
            << "quads, n " << n << " rows " << M << " input " << input;
      }
    }
  }
}

// The large inverse route after that recombination (rows without their 4-point pass; unscaled
// rows of 256 points from runs held as quads, their last pass in the column step) gives the bits
// of the plain recombination and the route from there, for records of 8192 to 131072 complex
// points, unscaled and scaled.
TEST(KernelsF32, LargeInverseAfterFourPointPassMatchesThePlainRoute) {
  for (int m = 13; m <= 17; ++m) {
    const int n = 1 << m;
    for (int flag : {kScaleNone, kScaleInverseByN}) {
      RealFFTSpecF32* spec = nullptr;
      ASSERT_EQ(RealFFTCreateF32(&spec, m + 1, flag, 0), 0);
      std::vector<float> work(size_t(spec->workBytes) / sizeof(float) + 16);
      const std::vector<float> z = Floats(size_t(2 * n + 2), 1700 + uint64_t(m));
      std::vector<float> want(size_t(2 * n)), got(size_t(2 * n));
      want[0] = got[0] = z[0];
      want[1] = got[1] = z[1];
      RealFFTRecombineInvReversedF32(z.data(), want.data(), n, spec->recombineInverse,
                                     spec->bitReversal);
      ComplexFFTLargeInverseReversedF32(spec, want.data(), m, work.data());
      RealFFTRecombineInvPoints4F32(z.data(), got.data(), n, spec->recombineInverse,
                                    spec->bitReversal, ComplexFFTInverseRowsSplitF32(m));
      ComplexFFTLargeInverseReversedF32(spec, got.data(), m, work.data(), true);
      ASSERT_TRUE(SameValues(got.data(), want.data(), size_t(2 * n)))
          << "n " << n << " flag " << flag;
      RealFFTFreeF32(spec);
    }
  }
}

// The large forward route of an unscaled record (rows of 256 points, up to 64 of them, leave
// their last pass to the column step) gives the bits of the route that runs each row whole, which
// a record scaling its forward output by exactly 1 takes: complex 4096 to 65536 points, random
// input, zeros of both signs, infinities.
TEST(KernelsF32, LargeForwardRowsLastMatchesTheWholeRows) {
  for (int m = 12; m <= 16; ++m) {
    const int n = 1 << m;
    RealFFTSpecF32* spec = nullptr;
    ASSERT_EQ(RealFFTCreateF32(&spec, m + 1, kScaleNone, 0), 0);
    RealFFTSpecF32 whole = *spec;
    whole.scaleForward = 1;
    whole.scale = 1.0f;
    std::vector<float> work(size_t(spec->workBytes) / sizeof(float) + 16);
    for (int input = 0; input < 3; ++input) {
      std::vector<float> z = HalfSpectrum(n - 1, input, 1800 + uint64_t(m));
      if (input == 2) z[10] = INFINITY, z[size_t(n + 7)] = -INFINITY;
      std::vector<float> want(size_t(2 * n)), got(size_t(2 * n));
      ComplexFFTLargeF32(&whole, z.data(), want.data(), m, work.data());
      ComplexFFTLargeF32(spec, z.data(), got.data(), m, work.data());
      ASSERT_TRUE(SameValues(got.data(), want.data(), size_t(2 * n)))
          << "n " << n << " input " << input;
    }
    RealFFTFreeF32(spec);
  }
}

// The inverse recombination fused with the first passes gives the values of the recombination
// into bit-reversed order and then the passes (128 to 4096 points, 256 by the recombination in
// natural order and the passes on lanes of groups, 2048 and 4096 on their records' tables): random
// input, zeros of both signs, infinities (a column-0 point of a pass left untwiddled, a point of
// the first class, which takes the pair form). Nothing is done in place or at other sizes.
TEST(KernelsF32, FusedInverseMatchesItsSteps) {
  RealFFTSpecF32* spec12 = nullptr;
  RealFFTSpecF32* spec13 = nullptr;
  ASSERT_EQ(RealFFTCreateF32(&spec12, 12, 8, 0), 0);
  ASSERT_EQ(RealFFTCreateF32(&spec13, 13, 8, 0), 0);
  for (int m = 6; m <= 13; ++m) {
    const int n = 1 << m;
    Tables t(std::min(m, 10));
    const RealFFTSpecF32* spec = m == 12 ? spec13 : spec12;
    const float* tw = m >= 11 ? spec->twiddles : t.tw.data();
    const std::vector<int32_t> list = ReversalList(m);
    const std::vector<float> table = Floats(size_t(n) + 2, 1500 + uint64_t(m));  // any values do
    for (int input = 0; input < 3; ++input) {
      std::vector<float> z = HalfSpectrum(n, input, 1600 + uint64_t(m));
      if (input == 2) {
        z[size_t(2 * (n / 16))] = INFINITY;         // point n/16: class 0
        z[size_t(2 * 5 + 1)] = -INFINITY;           // point 5
        z[size_t(2 * (n - n / 8 - 3))] = INFINITY;  // a partner
      }
      fftest::OffsetBuffer<float> want(size_t(2 * n), 4), got(size_t(2 * n), 4);
      std::fill(want.data(), want.data() + 2 * n, -1.0f);
      std::fill(got.data(), got.data() + 2 * n, -1.0f);
      want[0] = got[0] = 3.0f;  // point 0 is the caller's
      want[1] = got[1] = -0.0f;
      const bool fused =
          RealFFTInverseFusedF32(z.data(), got.data(), n, table.data(), tw, spec->blockTwiddles);
      ASSERT_EQ(fused, n >= 128 && n <= 4096) << n;
      if (!fused) {
        ASSERT_EQ(got[2], -1.0f);
        continue;
      }
      RealFFTRecombineInvReversedF32(z.data(), want.data(), n, table.data(), list.data());
      if (n == 4096)
        ComplexFFTFourBlocksSplitInvF32(want.data(), tw, spec->blockTwiddles);
      else if (n == 2048)
        ComplexFFTTwoBlocksJoinedInvF32(want.data(), tw, spec->blockTwiddles, true);
      else
        ComplexFFTInverseSplitF32(want.data(), n, tw);
      ASSERT_TRUE(SameValues(got.data(), want.data(), size_t(2 * n)))
          << "n " << n << " input " << input;
      ASSERT_TRUE(got.GuardsIntact());
    }
  }
  std::vector<float> z = Floats(2 * 256 + 2, 1700);
  ASSERT_FALSE(RealFFTInverseFusedF32(z.data(), z.data(), 256, z.data(), z.data(), z.data()));
  RealFFTFreeF32(spec12);
  RealFFTFreeF32(spec13);
}

#endif

}  // namespace
}  // namespace vexaperf
