// Bit reversals of complex doubles (levels 1 to 3) against rev(i), and the building blocks of the
// double large-order transforms (levels 1 to 6): gather/scatter geometry and layouts, the passes'
// butterflies, and whole strip schedules against long-double FFTW with twiddle streams computed
// here from the combining formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FFTOracleF64.h"
#include "fft64/BitReverseF64.h"
#include "fft64/LargeBlocksF64.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::LComplex;
using fft64test::OffsetDoubles;

uint64_t Reverse(uint64_t i, int bits) { return fft64test::ReverseBits(i, bits); }

// Element i holds the distinct doubles (i, -i - 0.5).
void Fill(double* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    x[2 * i] = double(i);
    x[2 * i + 1] = -double(i) - 0.5;
  }
}

::testing::AssertionResult IsReversed(const double* y, int f) {
  const int64_t n = int64_t(1) << f;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t r = Reverse(uint32_t(i), f);
    if (y[2 * r] != double(i) || y[2 * r + 1] != -double(i) - 0.5)
      return ::testing::AssertionFailure() << "n = " << n << ": element " << i << " not at " << r;
  }
  return ::testing::AssertionSuccess();
}

struct BitReverseLevel {
  int level;
  void (*inPlace)(double*, int64_t, const int32_t*);
  void (*copy)(const double*, double*, int64_t, const int32_t*);
  void (*tile)(double*, int64_t, const int32_t*);
};
const BitReverseLevel kBitReverse[] = {
    {1, BitReverseInPlaceF64_L1, BitReverseCopyF64_L1, BitReverseTileF64_L1},
    {2, BitReverseInPlaceF64_L2, BitReverseCopyF64_L2, BitReverseTileF64_L2},
    {3, nullptr, nullptr, BitReverseTileF64_L3},
    {4, BitReverseInPlaceF64_L4, BitReverseCopyF64_L4, BitReverseTileF64_L4},
    {5, BitReverseInPlaceF64_L5, BitReverseCopyF64_L5, BitReverseTileF64_L5},
    {6, BitReverseInPlaceF64_L6, BitReverseCopyF64_L6, BitReverseTileF64_L6},
};

// n = 8 reads no table; the copy's two walks meet at 65536 / 131072; 8-byte offsets move the same.
TEST(BitReverseF64Levels, QuarterTableRoutinesReverseAtBothAlignments) {
  for (const BitReverseLevel& R : kBitReverse) {
    if (!R.inPlace) continue;
    ASSERT_TRUE(fftest::LevelAvailable(R.level)) << "level " << R.level;
    for (int f = 3; f <= 20; ++f) {
      const int64_t n = int64_t(1) << f;
      std::vector<int32_t> table(size_t(n / 4 + 64), -1);
      BuildBitReversalIndexTable_L1(f, table.data());
      const int32_t* t = f == 3 ? nullptr : table.data();
      for (size_t off : {0, 8}) {
        OffsetDoubles x(size_t(2 * n), off);
        Fill(x.data(), n);
        R.inPlace(x.data(), n, t);
        ASSERT_TRUE(IsReversed(x.data(), f)) << "in place, offset " << off << ", level " << R.level;
        ASSERT_TRUE(x.GuardsIntact());
        for (size_t dOff : {0, 8}) {
          OffsetDoubles d(size_t(2 * n), dOff);
          R.copy(x.data(), d.data(), n, t);
          // The copy reverses the reversed source back into natural order.
          OffsetDoubles y(size_t(2 * n), 0);
          Fill(y.data(), n);
          ASSERT_TRUE(fft64test::BitwiseEqual(d.data(), y.data(), size_t(2 * n)))
              << "copy n " << n << ", offsets " << off << "/" << dOff << ", level " << R.level;
          ASSERT_TRUE(d.GuardsIntact());
        }
        ASSERT_TRUE(IsReversed(x.data(), f)) << "copy wrote its source";
      }
    }
  }
}

// The exchange-pair list of every order up to the 64 × 64 tile; n = 4 with the list (0, 0) swaps
// elements 1 and 2; below 4 nothing moves and the list is not read.
TEST(BitReverseF64Levels, TileRoutineFollowsTheExchangeList) {
  for (const BitReverseLevel& R : kBitReverse) {
    ASSERT_TRUE(fftest::LevelAvailable(R.level)) << "level " << R.level;
    for (int f = 0; f <= 14; ++f) {
      const int64_t n = int64_t(1) << f;
      std::vector<int32_t> list(size_t(n / 4 + 64), -1);
      if (f == 2)
        list[0] = list[1] = 0;
      else if (f > 2)
        BuildBitReversalTable(f, reinterpret_cast<uint8_t*>(list.data()));
      for (size_t off : {0, 8}) {
        OffsetDoubles a(size_t(2 * n), off);
        Fill(a.data(), n);
        R.tile(a.data(), n, f < 2 ? nullptr : list.data());
        ASSERT_TRUE(IsReversed(a.data(), f)) << "offset " << off << ", level " << R.level;
        ASSERT_TRUE(a.GuardsIntact());
      }
    }
  }
}

// ---- building blocks ----

using Gather = void (*)(const double*, double*, int32_t, int32_t, int32_t);
using Scatter = void (*)(double*, const double*, int32_t, int32_t, int32_t, int32_t);
using Pass = void (*)(double*, const double*, int32_t, int32_t, const double*);

struct TileLevel {
  int level, V;
  Gather gather;
  Scatter scatter;
};
const TileLevel kTiles[] = {
    {1, 2, GatherTileF64_L1, ScatterTileF64_L1}, {2, 2, GatherTileF64_L2, ScatterTileF64_L2},
    {3, 2, GatherTileF64_L3, ScatterTileF64_L3}, {4, 2, GatherTileF64_L4, ScatterTileF64_L4},
    {5, 4, GatherTileF64_L5, ScatterTileF64_L5}, {6, 4, GatherTileF64_L6, ScatterTileF64_L6},
};

struct PassLevel {
  int level, V;
  Pass r8, r4, r8inv, r4inv;
  Scatter scatter;
  Gather gather;
};
const PassLevel kPasses[] = {
    {1, 2, Radix8PassF64_L1, Radix4PassF64_L1, Radix8InversePassF64_L1, Radix4InversePassF64_L1,
     ScatterTileF64_L1, GatherTileF64_L1},
    {2, 2, Radix8PassF64_L2, Radix4PassF64_L2, Radix8InversePassF64_L2, Radix4InversePassF64_L2,
     ScatterTileF64_L2, GatherTileF64_L2},
    {4, 2, Radix8PassF64_L4, Radix4PassF64_L4, Radix8InversePassF64_L4, Radix4InversePassF64_L4,
     ScatterTileF64_L4, GatherTileF64_L4},
    {5, 4, Radix8PassF64_L5, Radix4PassF64_L5, Radix8InversePassF64_L5, Radix4InversePassF64_L5,
     ScatterTileF64_L5, GatherTileF64_L5},
    {6, 4, Radix8PassF64_L6, Radix4PassF64_L6, Radix8InversePassF64_L6, Radix4InversePassF64_L6,
     ScatterTileF64_L6, GatherTileF64_L6},
};

// Gather then mode-0 scatter restores the rows bit for bit; the values between the rows and the
// tile past rows × row length are never touched.
TEST(LargeBlocksF64, GatherAndPlainScatterMoveOnlyTheRows) {
  struct Geometry {
    int32_t stride, rows, len;
  };
  const Geometry kCases[] = {{12, 3, 4}, {10, 3, 7}, {40, 16, 32}, {64, 64, 64}, {200, 5, 128}};
  for (const TileLevel& L : kTiles) {
    ASSERT_TRUE(fftest::LevelAvailable(L.level)) << "level " << L.level;
    for (const Geometry& g : kCases) {
      for (size_t off : {0, 8}) {
        const size_t arr = size_t(2) * size_t(g.stride) * size_t(g.rows);
        const std::vector<double> src = fft64test::Signal(int64_t(arr), uint32_t(g.stride));
        OffsetDoubles a(arr, off);
        std::memcpy(a.data(), src.data(), arr * sizeof(double));
        OffsetDoubles tile(size_t(2) * size_t(g.rows) * size_t(g.len), 0);
        L.gather(a.data(), tile.data(), g.stride, g.rows, g.len);
        ASSERT_TRUE(tile.GuardsIntact());
        OffsetDoubles b(arr, off);
        for (size_t i = 0; i < arr; ++i) b[i] = -1.0;
        L.scatter(b.data(), tile.data(), g.stride, g.rows, g.len, 0);
        for (int32_t r = 0; r < g.rows; ++r)
          for (int32_t k = 0; k < g.stride; ++k) {
            const size_t i = 2 * (size_t(r) * size_t(g.stride) + size_t(k));
            const bool inRow = k < g.len;
            ASSERT_EQ(b[i], inRow ? src[i] : -1.0) << "level " << L.level << " row " << r;
            ASSERT_EQ(b[i + 1], inRow ? src[i + 1] : -1.0) << "level " << L.level;
          }
        L.scatter(a.data(), tile.data(), g.stride, g.rows, g.len, 0);
        ASSERT_TRUE(fft64test::BitwiseEqual(a.data(), src.data(), arr));
        ASSERT_TRUE(a.GuardsIntact() && b.GuardsIntact());
      }
    }
  }
}

// Mode 1 writes each group interleaved; mode 2 copies at levels 1-4 and converts at 5-6.
TEST(LargeBlocksF64, ScatterModesWriteTheGroupsInterleaved) {
  for (const TileLevel& L : kTiles) {
    std::vector<double> tile(16);
    for (int i = 0; i < 16; ++i) tile[size_t(i)] = i + 1;
    const std::vector<double> converted =
        L.V == 2 ? std::vector<double>{1, 3, 2, 4, 5, 7, 6, 8, 9, 11, 10, 12, 13, 15, 14, 16}
                 : std::vector<double>{1, 5, 2, 6, 3, 7, 4, 8, 9, 13, 10, 14, 11, 15, 12, 16};
    for (int mode : {0, 1, 2}) {
      std::vector<double> out(16, 0.0);
      L.scatter(out.data(), tile.data(), 8, 1, 8, mode);
      const bool converts = mode == 1 || (mode == 2 && L.V == 4);
      EXPECT_EQ(out, converts ? converted : tile) << "level " << L.level << " mode " << mode;
    }
    // A row of seven points: the whole groups convert, the points after them are copied.
    std::vector<double> row(14), out(14, 0.0);
    for (int i = 0; i < 14; ++i) row[size_t(i)] = i + 1;
    const std::vector<double> rowConverted =
        L.V == 2 ? std::vector<double>{1, 3, 2, 4, 5, 7, 6, 8, 9, 11, 10, 12, 13, 14}
                 : std::vector<double>{1, 5, 2, 6, 3, 7, 4, 8, 9, 10, 11, 12, 13, 14};
    L.scatter(out.data(), row.data(), 7, 1, 7, 1);
    EXPECT_EQ(out, rowConverted) << "level " << L.level << ", seven points";
  }
}

// Interleaved values to the group-split layout of width V.
std::vector<double> ToSplit(const std::vector<LComplex>& z, int V) {
  std::vector<double> s(2 * z.size());
  for (size_t g = 0; g < z.size(); g += size_t(V))
    for (int i = 0; i < V; ++i) {
      s[2 * g + size_t(i)] = double(z[g + size_t(i)].real());
      s[2 * g + size_t(V + i)] = double(z[g + size_t(i)].imag());
    }
  return s;
}

// With every factor 1 one radix-8 block gives the 8-point transform of x_(rev(k)); the inverse
// pass writes to leg q exactly what the forward pass writes to leg (r − q) mod r; every block of
// a radix-4 pass gets the same factors.
TEST(LargeBlocksF64, UnitFactorPassesAreThePlainButterflies) {
  for (const PassLevel& L : kPasses) {
    ASSERT_TRUE(fftest::LevelAvailable(L.level)) << "level " << L.level;
    for (int r : {8, 4}) {
      const int o = 2 * L.V, m = 2;
      const size_t values = size_t(r) * size_t(o) * size_t(m);
      const std::vector<double> sig = fft64test::Signal(int64_t(2 * values), uint32_t(r + L.V));
      std::vector<LComplex> z(values);
      for (size_t i = 0; i < values; ++i) z[i] = {sig[2 * i], sig[2 * i + 1]};
      for (size_t i = values / 2; i < values; ++i) z[i] = z[i - values / 2];  // block 1 = block 0
      const std::vector<double> unit = [&] {
        std::vector<double> w(size_t((r - 1) * 2 * o), 0.0);
        for (int g = 0; g < o / L.V; ++g)
          for (int s = 0; s < r - 1; ++s)
            for (int i = 0; i < L.V; ++i) w[size_t(g * (r - 1) * 2 * L.V + s * 2 * L.V + i)] = 1.0;
        return w;
      }();
      std::vector<double> fwd = ToSplit(z, L.V), inv = fwd;
      (r == 8 ? L.r8 : L.r4)(fwd.data(), fwd.data(), o, m, unit.data());
      (r == 8 ? L.r8inv : L.r4inv)(inv.data(), inv.data(), o, m, unit.data());
      std::vector<double> scattered(2 * values);
      L.scatter(scattered.data(), fwd.data(), int32_t(values), 1, int32_t(values), 1);
      const int bits = r == 8 ? 3 : 2;
      for (int j = 0; j < o; ++j) {
        std::vector<LComplex> seq(static_cast<size_t>(r));
        for (int k = 0; k < r; ++k)
          seq[size_t(k)] = z[size_t(int(Reverse(uint32_t(k), bits)) * o + j)];
        const std::vector<LComplex> X = fft64test::OracleComplex(seq, -1);
        std::vector<long double> expect;
        std::vector<double> got;
        for (int q = 0; q < r; ++q) {
          expect.push_back(X[size_t(q)].real());
          expect.push_back(X[size_t(q)].imag());
          got.push_back(scattered[size_t(2 * (q * o + j))]);
          got.push_back(scattered[size_t(2 * (q * o + j) + 1)]);
        }
        long double norm = 0;
        for (const LComplex& v : seq) norm += std::norm(v);
        ASSERT_TRUE(fft64test::WithinTolerance(got, expect, std::sqrt(norm), bits))
            << "level " << L.level << " radix " << r << " position " << j;
      }
      ASSERT_TRUE(fft64test::BitwiseEqual(fwd.data(), fwd.data() + values, values))
          << "blocks differ, level " << L.level << " radix " << r;
      // Leg q of a block: doubles [2·q·o, 2·(q + 1)·o) in either layout.
      for (int q = 0; q < r; ++q)
        ASSERT_TRUE(fft64test::BitwiseEqual(inv.data() + 2 * q * o,
                                            fwd.data() + 2 * ((r - q) % r) * o, size_t(2 * o)))
            << "level " << L.level << " radix " << r << " leg " << q;
    }
  }
}

// The single-block radix-4 pass reads factors for the first half of its positions only; with
// exp(−2πi·j/(4o)) and its square there it gives the plain radix-4 step at every position.
TEST(LargeBlocksF64, SingleBlockRadix4DerivesTheSecondHalf) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (const PassLevel& L : kPasses) {
    for (int o : {2 * L.V, 16}) {
      const std::vector<double> sig = fft64test::Signal(8 * o, uint32_t(o + L.level));
      std::vector<LComplex> z(static_cast<size_t>(4 * o));
      for (int i = 0; i < 4 * o; ++i) z[size_t(i)] = {sig[size_t(2 * i)], sig[size_t(2 * i + 1)]};
      std::vector<double> w;
      for (int g = 0; g < o / 2; g += L.V)
        for (int k = 1; k <= 2; ++k) {
          for (int i = 0; i < L.V; ++i)
            w.push_back(double(std::cos(-2 * pi * k * (g + i) / (4 * o))));
          for (int i = 0; i < L.V; ++i)
            w.push_back(double(std::sin(-2 * pi * k * (g + i) / (4 * o))));
        }
      for (int sign : {-1, 1}) {
        std::vector<double> tile = ToSplit(z, L.V), out(8 * size_t(o));
        (sign < 0 ? L.r4 : L.r4inv)(tile.data(), tile.data(), o, 1, w.data());
        L.scatter(out.data(), tile.data(), 4 * o, 1, 4 * o, 1);
        std::vector<long double> expect;
        for (int q = 0; q < 4; ++q)
          for (int j = 0; j < o; ++j) {
            // Leg p holds residue rev(p); output q sums the residues' twiddled values.
            LComplex y = 0;
            for (int p = 0; p < 4; ++p) {
              const int k = int(Reverse(uint64_t(p), 2));
              const long double a = sign * 2 * pi * ((long double)(k)*j / (4 * o) + k * q / 4.0L);
              y += z[size_t(p * o + j)] * LComplex(std::cos(a), std::sin(a));
            }
            expect.push_back(y.real());
            expect.push_back(y.imag());
          }
        ASSERT_TRUE(fft64test::WithinTolerance(out, expect, fft64test::Norm2(sig), 2))
            << "level " << L.level << " o " << o << " sign " << sign;
      }
    }
  }
}

// The combining stream of one strip (columns j0 … j0 + l − 1 of n sub-blocks of e values), pass by
// pass in the order of use, from exp(−2πi·k·J/(r·P·e)); a single-block radix-4 pass gets only the
// first half of its positions and the residues 1 and 2.
struct StripPass {
  int radix, o, m;
};
std::vector<StripPass> Schedule(int c, int l) {
  std::vector<StripPass> s;
  int o = l, m = 1 << c, left = c;
  while (left > 0) {
    const int r = (left == 2 || left == 4 || left == 6) ? 4 : 8;
    m /= r;
    s.push_back({r, o, m});
    o *= r;
    left -= r == 4 ? 2 : 3;
  }
  return s;
}

std::vector<double> StripStream(const std::vector<StripPass>& passes, int V, int l, int e, int j0) {
  std::vector<double> w;
  const long double pi = 3.141592653589793238462643383279502884L;
  int P = 1;
  for (const StripPass& p : passes) {
    const bool half = p.radix == 4 && p.m == 1;
    const int positions = half ? p.o / 2 : p.o;
    const int residues = half ? 2 : p.radix - 1;
    for (int g = 0; g < positions; g += V)
      for (int k = 1; k <= residues; ++k) {
        double re[4], im[4];
        for (int i = 0; i < V; ++i) {
          const int j = g + i;
          const long double J = (long double)((j / l) * e + j0 + j % l);
          const long double a = -2 * pi * k * J / ((long double)(p.radix) * P * e);
          re[i] = double(std::cos(a));
          im[i] = double(std::sin(a));
        }
        w.insert(w.end(), re, re + V);
        w.insert(w.end(), im, im + V);
      }
    P *= p.radix;
  }
  return w;
}

// Whole strip schedules (c = 3 … 8 combining stages over sub-blocks of 32 values, strips of 16
// columns) turn the sub-block transforms into the transform of the whole: forward and inverse
// against long-double FFTW, the unfused levels equal to the bit.
TEST(LargeBlocksF64, StripSchedulesCombineSubBlocksIntoTheWholeTransform) {
  const int e = 32, l = 16;
  for (int c = 3; c <= 8; ++c) {
    const int n = 1 << c, N = n * e;
    const std::vector<double> sig = fft64test::Signal(2 * N, uint32_t(100 + c));
    std::vector<LComplex> x(static_cast<size_t>(N));
    long double norm = 0;
    for (int i = 0; i < N; ++i) {
      x[size_t(i)] = {sig[size_t(2 * i)], sig[size_t(2 * i + 1)]};
      norm += std::norm(x[size_t(i)]);
    }
    const std::vector<StripPass> passes = Schedule(c, l);
    for (int sign : {-1, 1}) {
      // Row r: the e-point transform of the residue-rev(r) subsequence.
      std::vector<LComplex> rows(static_cast<size_t>(N));
      for (int r = 0; r < n; ++r) {
        std::vector<LComplex> sub(static_cast<size_t>(e));
        for (int t = 0; t < e; ++t)
          sub[size_t(t)] = x[size_t(int(Reverse(uint32_t(r), c)) + n * t)];
        const std::vector<LComplex> S = fft64test::OracleComplex(sub, sign);
        std::copy(S.begin(), S.end(), rows.begin() + r * e);
      }
      const std::vector<LComplex> X = fft64test::OracleComplex(x, sign);
      std::vector<long double> expect;
      for (const LComplex& v : X) {
        expect.push_back(v.real());
        expect.push_back(v.imag());
      }
      std::vector<double> reference;
      for (const PassLevel& L : kPasses) {
        ASSERT_TRUE(fftest::LevelAvailable(L.level)) << "level " << L.level;
        std::vector<double> a = ToSplit(rows, L.V);
        OffsetDoubles tile(size_t(2 * n * l), 0);
        for (int j0 = 0; j0 < e; j0 += l) {
          const std::vector<double> w = StripStream(passes, L.V, l, e, j0);
          L.gather(a.data() + 2 * j0, tile.data(), e, n, l);
          const double* cursor = w.data();
          for (const StripPass& p : passes) {
            Pass run = p.radix == 8 ? (sign < 0 ? L.r8 : L.r8inv) : (sign < 0 ? L.r4 : L.r4inv);
            run(tile.data(), tile.data(), p.o, p.m, cursor);
            cursor += 2 * p.o * (p.radix == 8 ? 7 : (p.m == 1 ? 1 : 3));
          }
          ASSERT_EQ(cursor, w.data() + w.size()) << "stream not used up";
          L.scatter(a.data() + 2 * j0, tile.data(), e, n, l, 1);
          ASSERT_TRUE(tile.GuardsIntact());
        }
        ASSERT_TRUE(fft64test::WithinTolerance(a, expect, std::sqrt(norm), c + 5))
            << "level " << L.level << " c " << c << " sign " << sign;
        if (L.level == 1) {
          reference = a;
        } else if (L.level != 6) {
          ASSERT_TRUE(fft64test::BitwiseEqual(a.data(), reference.data(), a.size()))
              << "level " << L.level << " differs from level 1, c " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vexaperf
