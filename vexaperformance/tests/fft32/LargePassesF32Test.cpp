// Row movers, radix passes and scaling bodies of the large-order transforms at every level:
// passes against FFTW's DFT with twiddles computed here from their definition, agreements
// between levels, and the movers and bodies against plain element loops.
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FFTHarness.h"
#include "fft32/KernelsF32.h"
#include "fft32/LargePassesF32.h"

namespace vexaperf {
namespace {

using fftest::OffsetBuffer;
using Cd = std::complex<double>;

using Gather = void (*)(const float*, float*, int, int, int);
using Scatter = void (*)(float*, const float*, int, int, int, int);
using Pass = void (*)(float*, float*, int, int, const float*);
struct Level {
  int level, lanes;
  Gather gather;
  Scatter scatter;
  Pass radix8[2], radix4[2];  // forward, inverse
};
const Level kLevels[6] = {{1,
                           4,
                           GatherRowsF32_L1,
                           ScatterRowsF32_L1,
                           {ComplexFFTRadix8PassF32_L1, ComplexFFTInvRadix8PassF32_L1},
                           {ComplexFFTRadix4PassF32_L1, ComplexFFTInvRadix4PassF32_L1}},
                          {2,
                           4,
                           GatherRowsF32_L2,
                           ScatterRowsF32_L2,
                           {ComplexFFTRadix8PassF32_L2, ComplexFFTInvRadix8PassF32_L2},
                           {ComplexFFTRadix4PassF32_L2, ComplexFFTInvRadix4PassF32_L2}},
                          {3,
                           4,
                           GatherRowsF32_L3,
                           ScatterRowsF32_L3,
                           {ComplexFFTRadix8PassF32_L3, ComplexFFTInvRadix8PassF32_L3},
                           {ComplexFFTRadix4PassF32_L3, ComplexFFTInvRadix4PassF32_L3}},
                          {4,
                           4,
                           GatherRowsF32_L4,
                           ScatterRowsF32_L4,
                           {ComplexFFTRadix8PassF32_L4, ComplexFFTInvRadix8PassF32_L4},
                           {ComplexFFTRadix4PassF32_L4, ComplexFFTInvRadix4PassF32_L4}},
                          {5,
                           8,
                           GatherRowsF32_L5,
                           ScatterRowsF32_L5,
                           {ComplexFFTRadix8PassF32_L5, ComplexFFTInvRadix8PassF32_L5},
                           {ComplexFFTRadix4PassF32_L5, ComplexFFTInvRadix4PassF32_L5}},
                          {6,
                           8,
                           GatherRowsF32_L6,
                           ScatterRowsF32_L6,
                           {ComplexFFTRadix8PassF32_L6, ComplexFFTInvRadix8PassF32_L6},
                           {ComplexFFTRadix4PassF32_L6, ComplexFFTInvRadix4PassF32_L6}}};
const char* const kDir[2] = {"forward", "inverse"};

bool Skip(const Level& L) {
  if (fftest::LevelAvailable(L.level)) return false;
  std::printf("skipping level %d: processor lacks it\n", L.level);
  return true;
}

int Rev(int v, int bits) {
  int r = 0;
  for (int b = 0; b < bits; ++b) r |= ((v >> b) & 1) << (bits - 1 - b);
  return r;
}

// Interleaved complex values <-> the lane-split layout of W lanes.
std::vector<float> ToLanes(const std::vector<std::complex<float>>& z, int W) {
  std::vector<float> b(2 * z.size());
  for (size_t p = 0; p < z.size(); ++p) {
    b[2 * W * (p / W) + p % W] = z[p].real();
    b[2 * W * (p / W) + W + p % W] = z[p].imag();
  }
  return b;
}
std::vector<std::complex<float>> FromLanes(const float* b, size_t n, int W) {
  std::vector<std::complex<float>> z(n);
  for (size_t p = 0; p < n; ++p)
    z[p] = {b[2 * W * (p / W) + p % W], b[2 * W * (p / W) + W + p % W]};
  return z;
}

// A pass table from its factors: f[c][e] is the factor of entry e of column c; per W columns
// the entries one after another, each as W real then W imaginary parts.
std::vector<float> TableOf(const std::vector<std::vector<Cd>>& f, int W) {
  std::vector<float> t;
  for (size_t c0 = 0; c0 < f.size(); c0 += size_t(W))
    for (size_t e = 0; e < f[c0].size(); ++e) {
      for (int k = 0; k < W; ++k) t.push_back(float(f[c0 + k][e].real()));
      for (int k = 0; k < W; ++k) t.push_back(float(f[c0 + k][e].imag()));
    }
  return t;
}

std::vector<Cd> Dft(const std::vector<Cd>& x, int sign) {
  std::vector<Cd> y(x);
  fftw_plan p = fftw_plan_dft_1d(int(y.size()), reinterpret_cast<fftw_complex*>(y.data()),
                                 reinterpret_cast<fftw_complex*>(y.data()), sign, FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return y;
}

std::vector<Cd> RandomComplex(size_t n, uint64_t seed) {
  const std::vector<double> v = fftest::RandomSignal<double>(2 * n, seed);
  std::vector<Cd> z(n);
  for (size_t i = 0; i < n; ++i) z[i] = {double(float(v[2 * i])), double(float(v[2 * i + 1]))};
  return z;
}

// 16-byte aligned float storage (the passes of levels 1 to 4 use aligned accesses).
struct Block {
  explicit Block(const std::vector<float>& v) : buf(v.size(), 0) {
    std::memcpy(buf.data(), v.data(), v.size() * 4);
  }
  float* data() { return buf.data(); }
  OffsetBuffer<float> buf;
};

// The DFT of the r rows of every column, the rows holding their inputs in bit-reversed order.
std::vector<Cd> ColumnDfts(const std::vector<Cd>& rows, int r, int cols, int sign) {
  std::vector<Cd> out(rows.size());
  for (int c = 0; c < cols; ++c) {
    std::vector<Cd> col(static_cast<size_t>(r));
    for (int s = 0; s < r; ++s) col[size_t(Rev(s, r == 8 ? 3 : 2))] = rows[size_t(s * cols + c)];
    const std::vector<Cd> X = Dft(col, sign);
    for (int k = 0; k < r; ++k) out[size_t(k * cols + c)] = X[size_t(k)];
  }
  return out;
}

std::vector<std::complex<float>> ToFloat(const std::vector<Cd>& z) {
  return std::vector<std::complex<float>>(z.begin(), z.end());
}

// With every factor 1 a pass turns each group's rows (inputs in bit-reversed order) into their
// DFT in natural order, column by column; every group alike. (The one-group radix-4 pass turns
// its second half of columns: the next test.)
TEST(LargePassesF32, UnitTwiddlesGiveTheSmallDft) {
  for (const Level& L : kLevels) {
    if (Skip(L)) continue;
    for (int r : {4, 8})
      for (int groups : {1, 3})
        for (int dir = 0; dir < 2; ++dir) {
          if (r == 4 && groups == 1) continue;
          const int cols = 2 * L.lanes;
          const size_t per = size_t(r * cols);
          const std::vector<Cd> y = RandomComplex(per, 77 + uint64_t(r));
          const std::vector<std::vector<Cd>> ones(size_t(cols),
                                                  std::vector<Cd>(size_t(r - 1), 1.0));
          const std::vector<float> t = TableOf(ones, L.lanes);
          std::vector<float> all;
          for (int g = 0; g < groups; ++g) {
            const std::vector<float> one = ToLanes(ToFloat(y), L.lanes);
            all.insert(all.end(), one.begin(), one.end());
          }
          Block b(all);
          (r == 8 ? L.radix8[dir] : L.radix4[dir])(b.data(), b.data(), cols, groups, t.data());
          const std::vector<Cd> X = ColumnDfts(y, r, cols, dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD);
          for (int g = 0; g < groups; ++g) {
            const auto out = FromLanes(b.data() + size_t(g) * 2 * per, per, L.lanes);
            for (size_t i = 0; i < per; ++i)
              ASSERT_LE(std::abs(Cd(out[i]) - X[i]), 4e-7 * r * (1 + std::abs(X[i])))
                  << kDir[dir] << " radix " << r << " groups " << groups << " level " << L.level
                  << " value " << i;
          }
          ASSERT_TRUE(b.buf.GuardsIntact());
        }
  }
}

// The last pass's second half of columns: with every stored factor 1 the factors of positions 1,
// 2 and 3 there are e^(-i pi/4), -i and e^(-3i pi/4) (conjugates in the inverse).
TEST(LargePassesF32, LastRadix4DerivesTheSecondHalf) {
  for (const Level& L : kLevels) {
    if (Skip(L)) continue;
    for (int dir = 0; dir < 2; ++dir) {
      const int cols = 2 * L.lanes, half = L.lanes;
      const std::vector<Cd> y = RandomComplex(size_t(4 * cols), 91);
      const std::vector<std::vector<Cd>> ones(size_t(half), std::vector<Cd>(2, 1.0));
      const std::vector<float> t = TableOf(ones, L.lanes);
      Block b(ToLanes(ToFloat(y), L.lanes));
      L.radix4[dir](b.data(), b.data(), cols, 1, t.data());
      const auto out = FromLanes(b.data(), size_t(4 * cols), L.lanes);
      const double sg = dir == 0 ? -1 : 1;
      for (int c = 0; c < cols; ++c) {
        // Rows hold positions 0, 2, 1, 3.
        Cd w[4] = {1, 1, 1, 1};
        if (c >= half)
          for (int p = 1; p < 4; ++p) w[p] = std::polar(1.0, sg * M_PI * p / 4);
        const Cd in[4] = {y[size_t(c)], y[size_t(2 * cols + c)], y[size_t(cols + c)],
                          y[size_t(3 * cols + c)]};
        for (int k = 0; k < 4; ++k) {
          Cd X = 0;
          for (int p = 0; p < 4; ++p) X += in[p] * w[p] * std::polar(1.0, sg * M_PI * p * k / 2);
          ASSERT_LE(std::abs(Cd(out[size_t(k * cols + c)]) - X), 2e-6)
              << kDir[dir] << " level " << L.level << " column " << c << " row " << k;
        }
      }
    }
  }
}

// The single-group pass with its derived second half against the many-group form given every
// factor in full (a second identical group makes it many-group).
TEST(LargePassesF32, LastRadix4EqualsTheFullTableForm) {
  for (const Level& L : kLevels) {
    if (Skip(L)) continue;
    for (int dir = 0; dir < 2; ++dir) {
      const int cols = 4 * L.lanes, half = cols / 2;
      const std::vector<Cd> y = RandomComplex(size_t(4 * cols), 5);
      const std::vector<Cd> ang = RandomComplex(size_t(half), 6);
      std::vector<std::vector<Cd>> stored(static_cast<size_t>(half)),
          full(static_cast<size_t>(cols));
      for (int c = 0; c < half; ++c) {
        const Cd A = std::polar(1.0, 3 * ang[size_t(c)].real());
        const Cd B = std::polar(1.0, 3 * ang[size_t(c)].imag());
        const Cd Af = Cd(float(A.real()), float(A.imag())),
                 Bf = Cd(float(B.real()), float(B.imag()));
        stored[size_t(c)] = {Af, Bf};
        full[size_t(c)] = {Af, Bf, Af * Bf};
        const Cd A2 = Af * std::polar(1.0, -M_PI / 4), B2 = Bf * Cd(0, -1);
        full[size_t(c + half)] = {A2, B2, A2 * B2};
      }
      const std::vector<float> ts = TableOf(stored, L.lanes), tf = TableOf(full, L.lanes);
      const std::vector<float> one = ToLanes(ToFloat(y), L.lanes);
      Block a(one);
      std::vector<float> two(one);
      two.insert(two.end(), one.begin(), one.end());
      Block b(two);
      L.radix4[dir](a.data(), a.data(), cols, 1, ts.data());
      L.radix4[dir](b.data(), b.data(), cols, 2, tf.data());
      for (int g = 0; g < 2; ++g)
        for (size_t i = 0; i < one.size(); ++i)
          ASSERT_NEAR(a.data()[i], b.data()[g * one.size() + i], 4e-6f)
              << kDir[dir] << " level " << L.level << " float " << i;
    }
  }
}

// The factors of the passes that finish `rows` rows of row length n2 in tiles of l columns: per
// tile, per pass, factor u of position p = q l + c is W^(u e), e = q n2 + tile start + c,
// W = e^(-2 pi i / (radix x rows done x n2)); the last pass keeps u = 1, 2 for its first half.
std::vector<float> SequenceTable(int s, int n2, int l, int W) {
  std::vector<float> t;
  for (int c0 = 0; c0 < n2; c0 += l) {
    int done = 0, L = 1;
    while (done < s) {
      const int left = s - done;
      const int R = (left == 2 || left == 4 || left == 6) ? 4 : 8;
      const bool last = R == 4 && L * R == (1 << s);
      const int m = L * l, positions = last ? m / 2 : m;
      std::vector<std::vector<Cd>> f(static_cast<size_t>(positions));
      for (int p = 0; p < positions; ++p) {
        const int64_t e = int64_t(p / l) * n2 + c0 + p % l;
        for (int u = 1; u <= (last ? 2 : R - 1); ++u)
          f[size_t(p)].push_back(std::polar(1.0, -2 * M_PI * double(u * e) / (double(R) * L * n2)));
      }
      const std::vector<float> part = TableOf(f, W);
      t.insert(t.end(), part.begin(), part.end());
      done += R == 4 ? 2 : 3;
      L *= R;
    }
  }
  return t;
}

// Rows of length n2 holding the DFTs of x[t rows + rev(j)] go through the passes tile by tile:
// the result, row k column c, is X[k n2 + c], checked against FFTW over 16, 64 and 256 rows. The
// forward passes of levels 1 to 5 give the same bits.
TEST(LargePassesF32, PassSequencesGiveTheFullDft) {
  for (int s : {4, 6, 8})
    for (int dir = 0; dir < 2; ++dir) {
      const int rows = 1 << s, n2 = 64, l = 32, N = rows * n2;
      const int sign = dir == 0 ? FFTW_FORWARD : FFTW_BACKWARD;
      const std::vector<Cd> x = RandomComplex(size_t(N), 300 + uint64_t(s));
      std::vector<Cd> rowData(static_cast<size_t>(N));
      for (int j = 0; j < rows; ++j) {
        std::vector<Cd> sub(static_cast<size_t>(n2));
        for (int t = 0; t < n2; ++t) sub[size_t(t)] = x[size_t(t * rows + Rev(j, s))];
        const std::vector<Cd> S = Dft(sub, sign);
        for (int t = 0; t < n2; ++t)
          rowData[size_t(j * n2 + t)] = Cd(float(S[size_t(t)].real()), float(S[size_t(t)].imag()));
      }
      const std::vector<Cd> X = Dft(x, sign);
      std::vector<long double> expect(2 * size_t(N));
      long double norm2 = 0;
      for (int i = 0; i < N; ++i) {
        expect[2 * size_t(i)] = X[size_t(i)].real();
        expect[2 * size_t(i) + 1] = X[size_t(i)].imag();
        norm2 += std::norm(x[size_t(i)]);
      }
      std::vector<float> first;
      for (const Level& L : kLevels) {
        if (Skip(L)) continue;
        const std::vector<float> table = SequenceTable(s, n2, l, L.lanes);
        const float* M = table.data();
        std::vector<float> result(2 * size_t(N));
        for (int c0 = 0; c0 < n2; c0 += l) {
          std::vector<std::complex<float>> tile(size_t(rows * l));
          for (int j = 0; j < rows; ++j)
            for (int c = 0; c < l; ++c)
              tile[size_t(j * l + c)] = std::complex<float>(rowData[size_t(j * n2 + c0 + c)]);
          Block b(ToLanes(tile, L.lanes));
          int span = l, groups = rows;
          for (int done = 0; done < s;) {
            const int left = s - done;
            if (left == 2 || left == 4 || left == 6) {
              groups /= 4;
              L.radix4[dir](b.data(), b.data(), span, groups, M);
              M += groups == 1 ? 2 * span : 6 * span;
              span *= 4;
              done += 2;
            } else {
              groups /= 8;
              L.radix8[dir](b.data(), b.data(), span, groups, M);
              M += 14 * span;
              span *= 8;
              done += 3;
            }
          }
          const auto out = FromLanes(b.data(), size_t(rows * l), L.lanes);
          for (int k = 0; k < rows; ++k)
            for (int c = 0; c < l; ++c) {
              result[2 * size_t(k * n2 + c0 + c)] = out[size_t(k * l + c)].real();
              result[2 * size_t(k * n2 + c0 + c) + 1] = out[size_t(k * l + c)].imag();
            }
        }
        ASSERT_EQ(M, table.data() + table.size()) << "table consumption, level " << L.level;
        const std::string where = std::string(kDir[dir]) + ", rows " + std::to_string(rows) +
                                  ", level " + std::to_string(L.level);
        ASSERT_TRUE(fftest::WithinTolerance(result.data(), expect, s + 6, std::sqrt(norm2)))
            << where;
        if (dir == 0 && L.level <= 5) {
          if (first.empty())
            first = result;
          else
            ASSERT_TRUE(fftest::BitwiseEqual(first.data(), result.data(), result.size())) << where;
        }
      }
    }
}

// Gather then scatter (mode 0) restores strided rows bit for bit and leaves the gaps alone; a
// source or destination only 8-byte aligned moves the same values; mode 1 writes the lane-split
// block interleaved.
TEST(LargePassesF32, RowMoversCopyAndInterleave) {
  for (const Level& L : kLevels) {
    if (Skip(L)) continue;
    const int rows = 5, len = 32, stride = 40;
    const size_t span = size_t(2 * stride * rows);
    const std::vector<double> v = fftest::RandomSignal<double>(span, 17);
    for (size_t off : {0, 8}) {
      OffsetBuffer<float> src(span, off), dst(span, off), back(span, 8 - off);
      for (size_t i = 0; i < span; ++i) src[i] = float(v[i]), dst[i] = -7.0f, back[i] = -7.0f;
      OffsetBuffer<float> block(size_t(2 * rows * len), 0);
      L.gather(src.data(), block.data(), stride, rows, len);
      for (int r = 0; r < rows; ++r)
        for (int j = 0; j < 2 * len; ++j)
          ASSERT_EQ(block[size_t(r * 2 * len + j)], src[size_t(r * 2 * stride + j)])
              << "gather, level " << L.level << " offset " << off;
      L.scatter(dst.data(), block.data(), stride, rows, len, 0);
      L.scatter(back.data(), block.data(), stride, rows, len, 1);
      for (int r = 0; r < rows; ++r) {
        const auto z = FromLanes(block.data() + r * 2 * len, size_t(len), L.lanes);
        for (int j = 0; j < 2 * stride; ++j) {
          const size_t i = size_t(r * 2 * stride + j);
          ASSERT_EQ(dst[i], j < 2 * len ? src[i] : -7.0f) << "scatter, level " << L.level;
          const float want =
              j < 2 * len ? (j % 2 ? z[size_t(j / 2)].imag() : z[size_t(j / 2)].real()) : -7.0f;
          ASSERT_EQ(back[i], want) << "interleave, level " << L.level;
        }
      }
      ASSERT_TRUE(block.GuardsIntact() && dst.GuardsIntact() && back.GuardsIntact());
    }
    // One row of eight values whose floats are 1 .. 16.
    OffsetBuffer<float> one(16, 0), out(16, 0);
    for (int i = 0; i < 16; ++i) one[size_t(i)] = float(i + 1);
    L.scatter(out.data(), one.data(), 8, 1, 8, 1);
    const float four[16] = {1, 5, 2, 6, 3, 7, 4, 8, 9, 13, 10, 14, 11, 15, 12, 16};
    const float eight[16] = {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16};
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(out[size_t(i)], (L.lanes == 4 ? four : eight)[i]) << "level " << L.level;
  }
}

using Body = void (*)(float, float*, int);
const struct {
  int level;
  Body body;
} kBodies[4] = {{1, MultiplyConstBodyF32_L1},
                {2, MultiplyConstBodyF32_L2},
                {3, MultiplyConstBodyF32_L3},
                {4, MultiplyConstBodyF32_L4}};

// Every path of the bodies (short runs, the aligned loop after a head, the unaligned loop at
// addresses off a 4-byte boundary) multiplies each value once, as a plain loop does.
TEST(LargePassesF32, ScalingBodiesMultiplyEachValueOnce) {
  const std::vector<double> v = fftest::RandomSignal<double>(1200, 23);
  for (const auto& B : kBodies) {
    if (!fftest::LevelAvailable(B.level)) continue;
    for (int count : {1, 10, 11, 12, 19, 300, 1031})
      for (size_t off : {0, 4, 8, 12, 1, 3}) {
        std::vector<uint8_t> raw(size_t(count) * 4 + 96, 0xA5);
        uint8_t* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw.data()) + 63) &
                                                   ~uintptr_t(63));
        float* p = reinterpret_cast<float*>(base + off);
        const float f = -0.3721f;
        for (int i = 0; i < count; ++i) {
          const float x = float(v[size_t(i)]);
          std::memcpy(base + off + 4 * size_t(i), &x, 4);
        }
        B.body(f, p, count);
        for (int i = 0; i < count; ++i) {
          float got;
          std::memcpy(&got, base + off + 4 * size_t(i), 4);
          const float want = float(v[size_t(i)]) * f;
          ASSERT_EQ(std::memcmp(&got, &want, 4), 0)
              << "level " << B.level << " count " << count << " offset " << off << " at " << i;
        }
        for (size_t k = off + 4 * size_t(count); base + k < raw.data() + raw.size(); ++k)
          ASSERT_EQ(base[k], 0xA5);
      }
  }
}

TEST(LargePassesF32, LevelTwoZeroFill) {
  EXPECT_EQ(ZeroF32_L2(nullptr, 0), -8);
  OffsetBuffer<float> b(37, 4);
  for (size_t i = 0; i < 37; ++i) b[i] = 2.5f;
  EXPECT_EQ(ZeroF32_L2(b.data(), 0), -6);
  EXPECT_EQ(b[0], 2.5f);
  EXPECT_EQ(ZeroF32_L2(b.data(), 37), 0);
  for (size_t i = 0; i < 37; ++i) ASSERT_EQ(b[i], 0.0f);
  EXPECT_TRUE(b.GuardsIntact());
  for (size_t i = 0; i < 37; ++i) b[i] = 2.5f;
  EXPECT_EQ(MultiplyConstInPlaceF32_L2(0.0f, b.data(), 37), 0);
  for (size_t i = 0; i < 37; ++i) ASSERT_EQ(b[i], 0.0f);
  EXPECT_EQ(MultiplyConstInPlaceF32_L2(3.0f, b.data(), 0), -6);
  EXPECT_EQ(MultiplyConstInPlaceF32_L2(3.0f, nullptr, 5), -8);
}

}  // namespace
}  // namespace vexaperf
