// Level-5 double complex transforms against long-double FFTW: the middle-order kernels on twiddle
// records laid out here from the pass plans (a plan the kernel does not follow reads wrong or
// NaN-guarded records), the butterfly routines on bit-reversed blocks, the unreached radix-2 join
// and the large orders up to complex order 21 (22 to 27 carry the `large` label).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "FFTOracleF64.h"
#include "Level5F64Check.h"
#include "fft64/Level5F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf {
namespace {

using fft64test::Interleaved;
using fft64test::LComplex;
using fft64test::OffsetDoubles;
using largef64test::SpecHolder;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

uint64_t Reverse(uint64_t i, int bits) { return fft64test::ReverseBits(i, bits); }

// The radices of each size, the untwiddled first pass first.
struct Plan {
  int k;
  std::vector<int> radices;
};
const Plan kPlans[] = {
    {4, {4, 4}},
    {5, {8, 4}},
    {6, {8, 8}},
    {7, {8, 4, 4}},
    {8, {8, 8, 4}},
    {9, {8, 8, 8}},
    {10, {8, 8, 4, 4}},
    {11, {4, 8, 4, 4, 4}},
    {12, {4, 4, 4, 4, 4, 4}},
    {13, {4, 8, 8, 8, 4}},
    {14, {4, 4, 4, 4, 4, 4, 4}},
    {15, {4, 8, 8, 4, 8, 4}},
    {16, {4, 4, 4, 4, 4, 4, 4, 4}},
    {17, {4, 8, 8, 4, 8, 4, 4}},
};

// One record per twiddled pass in plan order: per four butterflies p, for j = 1 .. R-1, four
// cos(2πjp/RL) then four -sin, in long double rounded once; eight NaNs follow the n - R0 points.
struct Records {
  explicit Records(const Plan& plan) : table(2 * ((size_t(1) << plan.k) - plan.radices[0]) + 8, 0) {
    int64_t L = plan.radices[0];
    size_t at = 0;
    for (size_t i = 1; i < plan.radices.size(); ++i) {
      const int64_t R = plan.radices[i], span = R * L;
      for (int64_t g = 0; g < L; g += 4)
        for (int64_t j = 1; j < R; ++j)
          for (int part = 0; part < 2; ++part)
            for (int64_t p = g; p < g + 4; ++p) {
              const long double a = 2 * kPi * double((j * p) % span) / double(span);
              table[at++] = double(part == 0 ? std::cos(a) : -std::sin(a));
            }
      L = span;
    }
    EXPECT_EQ(L, int64_t(1) << plan.k);
    EXPECT_EQ(at, table.size() - 8);
    for (size_t i = at; i < table.size(); ++i) table[i] = std::numeric_limits<double>::quiet_NaN();
  }
  OffsetDoubles table;
};

// Entry 4m: 2·rev(4m) over log2 n - 2 bits; the entries between (never read) hold 0, which a
// reader would take for the end; n/4 closes the table.
std::vector<int32_t> IndexTable(int k) {
  const int64_t q = (int64_t(1) << k) / 4;
  std::vector<int32_t> t(size_t(q + 1), 0);
  for (int64_t i = 0; i < q; i += 4) t[size_t(i)] = int32_t(2 * Reverse(uint64_t(i), k - 2));
  return t;
}

using KernelFn = void (*)(const double*, double*, int64_t, const double*, const int32_t*, double*);
struct Direction {
  int sign;
  KernelFn kernel;
  void (*butterflies)(double*, int64_t, const double*, void*, int32_t);
};
const Direction kDirections[] = {
    {-1, ComplexFFTFwdKernelF64_L5, ComplexFFTFwdButterfliesF64_L5},
    {1, ComplexFFTInvKernelF64_L5, ComplexFFTInvButterfliesF64_L5},
};

std::vector<LComplex> Points(const std::vector<double>& x) {
  std::vector<LComplex> z(x.size() / 2);
  for (size_t i = 0; i < z.size(); ++i) z[i] = {x[2 * i], x[2 * i + 1]};
  return z;
}

bool AllEqual(const OffsetDoubles& b, double v) {
  for (size_t i = 0; i < b.size(); ++i)
    if (!(b.data()[i] == v)) return false;
  return true;
}

// The order of operations written out point by point from the definitions: the kernels and the
// butterfly routines give these bits, which pins the plans, both radix-8 butterflies and √½.
struct Cd {
  double re, im;
};
Cd operator+(Cd a, Cd b) { return {a.re + b.re, a.im + b.im}; }
Cd operator-(Cd a, Cd b) { return {a.re - b.re, a.im - b.im}; }
Cd operator*(double c, Cd a) { return {c * a.re, c * a.im}; }

struct Model {
  bool inv;
  bool blocks;  // the butterfly routines' radix-8 butterfly, else the kernel's
  static constexpr double s = 0x1.6a09e667f3bccp-1;

  Cd I(Cd a) const { return inv ? Cd{a.im, -a.re} : Cd{-a.im, a.re}; }  // i·a, -i·a inverse
  Cd Twiddle(Cd x, double wr, double wi) const {
    if (inv) return {x.re * wr + x.im * wi, x.im * wr - x.re * wi};
    return {x.re * wr - x.im * wi, x.im * wr + x.re * wi};
  }
  void R4(const Cd* b, Cd* y) const {
    y[0] = (b[0] + b[2]) + (b[1] + b[3]);
    y[2] = (b[0] + b[2]) - (b[1] + b[3]);
    y[1] = (b[0] - b[2]) - I(b[1] - b[3]);
    y[3] = (b[0] - b[2]) + I(b[1] - b[3]);
  }
  void R8Kernel(const Cd* b, Cd* y) const {
    const Cd s0 = b[0] + b[4], s1 = b[1] + b[5], s2 = b[2] + b[6], s3 = b[3] + b[7];
    const Cd M = s0 + s2, N = s1 + s3, D = s0 - s2, Q = s3 - s1;
    y[0] = M + N, y[4] = M - N, y[2] = D + I(Q), y[6] = D - I(Q);
    const Cd e = b[0] - b[4], J = b[6] - b[2], u = s * (b[1] - b[5]), v = s * (b[7] - b[3]);
    const Cd G = v + u, H = v - u;
    y[1] = (e + G) + I(H + J), y[7] = (e + G) - I(H + J);
    y[3] = (e - G) + I(H - J), y[5] = (e - G) - I(H - J);
  }
  void R8Blocks(const Cd* P, Cd* Z) const {
    const Cd E = (P[0] + P[4]) + (P[2] + P[6]), O = (P[1] + P[5]) + (P[3] + P[7]);
    const Cd F = (P[0] + P[4]) - (P[2] + P[6]), G = (P[1] + P[5]) - (P[3] + P[7]);
    const Cd H = (P[0] - P[4]) - I(P[2] - P[6]), K = (P[0] - P[4]) + I(P[2] - P[6]);
    const Cd A = P[1] - P[5], B = P[3] - P[7], X = A - I(B), Y = A + I(B);
    // X·e^(∓iπ/4) and Y·e^(∓3iπ/4), each part times s before the sum.
    const Cd U = inv ? Cd{s * X.re - s * X.im, s * X.re + s * X.im}
                     : Cd{s * X.re + s * X.im, s * X.im - s * X.re};
    const Cd V = inv ? Cd{-s * Y.re - s * Y.im, s * Y.re - s * Y.im}
                     : Cd{-s * Y.re + s * Y.im, -s * Y.re - s * Y.im};
    Z[0] = E + O, Z[4] = E - O, Z[2] = F - I(G), Z[6] = F + I(G);
    Z[1] = H + U, Z[5] = H - U, Z[3] = K + V, Z[7] = K - V;
  }
  void Dft(int R, const Cd* b, Cd* y) const {
    if (R == 4)
      R4(b, y);
    else if (blocks)
      R8Blocks(b, y);
    else
      R8Kernel(b, y);
  }

  // The kernel's first pass gathers x[r + t·n/R0] and stores at R0·rev(r); the butterfly
  // routines' takes four consecutive bit-reversed points as inputs 0, 2, 1, 3. Then the twiddled
  // passes of the plan over the records.
  std::vector<Cd> Run(const Plan& plan, const std::vector<Cd>& x, const double* tw,
                      bool gather) const {
    const int64_t n = int64_t(x.size());
    const int R0 = plan.radices[0], bits = plan.k - (R0 == 8 ? 3 : 2);
    std::vector<Cd> y(x.size());
    for (int64_t r = 0; r < n / R0; ++r) {
      Cd b[8];
      for (int t = 0; t < R0; ++t)
        b[t] = gather ? x[size_t(r + t * (n / R0))]
                      : x[size_t(R0 * r + (t == 1   ? 2
                                           : t == 2 ? 1
                                                    : t))];
      const int64_t at = gather ? R0 * int64_t(Reverse(uint64_t(r), bits)) : R0 * r;
      Dft(R0, b, &y[size_t(at)]);
    }
    int64_t L = R0;
    for (size_t i = 1; i < plan.radices.size(); ++i) {
      const int R = plan.radices[i], rbits = R == 8 ? 3 : 2;
      for (int64_t B = 0; B < n; B += R * L)
        for (int64_t p = 0; p < L; ++p) {
          Cd b[8], out[8];
          for (int q = 0; q < R; ++q) {
            const int j = int(Reverse(uint64_t(q), rbits));
            const Cd a = y[size_t(B + q * L + p)];
            const double* w = tw + (p / 4) * 8 * (R - 1) + 8 * (j - 1) + p % 4;
            b[j] = j == 0 ? a : Twiddle(a, w[0], w[4]);
          }
          Dft(R, b, out);
          for (int t = 0; t < R; ++t) y[size_t(B + t * L + p)] = out[t];
        }
      tw += 2 * (R - 1) * L;
      L *= R;
    }
    return y;
  }
};

// Every size from 16 to 131072, both directions: an aligned distinct destination holds the passes
// (work area and source untouched); an 8-byte destination from a source at 24 bytes and the
// in-place call go through the work area and give the same bits. From 128 points also on the
// level-5 record's own tables, within the tolerances.
TEST(Level5F64, KernelsAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(5);
  for (const Plan& plan : kPlans) {
    const int k = plan.k;
    const int64_t n = int64_t(1) << k;
    const size_t doubles = size_t(2 * n);
    const Records rec(plan);
    const std::vector<int32_t> index = IndexTable(k);
    const std::vector<double> x = fft64test::Signal(int64_t(doubles), uint32_t(40 + k));
    const long double norm = fft64test::Norm2(x);
    SpecHolder spec(largef64test::kLevel5, k + 1, kScaleNone);
    for (const Direction& D : kDirections) {
      const std::vector<long double> expect =
          Interleaved(fft64test::OracleComplex(Points(x), D.sign));
      OffsetDoubles src(doubles, 0), dst(doubles, 0), work(doubles, 0);
      std::copy(x.begin(), x.end(), src.data());
      std::fill(work.data(), work.data() + doubles, -7.0);
      D.kernel(src.data(), dst.data(), n, rec.table.data(), index.data(), work.data());
      ASSERT_TRUE(fft64test::WithinTolerance(std::vector<double>(dst.data(), dst.data() + doubles),
                                             expect, norm, k))
          << "n " << n << " sign " << D.sign;
      ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), x.data(), doubles)) << "source written";
      ASSERT_TRUE(AllEqual(work, -7.0)) << "work area touched, n " << n;

      OffsetDoubles src8(doubles, 24), dst8(doubles, 8);
      std::copy(x.begin(), x.end(), src8.data());
      D.kernel(src8.data(), dst8.data(), n, rec.table.data(), index.data(), work.data());
      ASSERT_TRUE(fft64test::BitwiseEqual(dst8.data(), dst.data(), doubles)) << "n " << n;
      ASSERT_FALSE(AllEqual(work, -7.0)) << "work area unused, n " << n;
      ASSERT_TRUE(fft64test::BitwiseEqual(src8.data(), x.data(), doubles));

      OffsetDoubles io(doubles, 0);
      std::copy(x.begin(), x.end(), io.data());
      std::fill(work.data(), work.data() + doubles, -7.0);
      D.kernel(io.data(), io.data(), n, rec.table.data(), index.data(), work.data());
      ASSERT_TRUE(fft64test::BitwiseEqual(io.data(), dst.data(), doubles)) << "in place, n " << n;
      ASSERT_TRUE(src.GuardsIntact() && dst.GuardsIntact() && work.GuardsIntact() &&
                  src8.GuardsIntact() && dst8.GuardsIntact() && io.GuardsIntact());

      if (k >= 7) {
        ASSERT_EQ(spec.status, 0);
        D.kernel(src.data(), dst.data(), n, spec.spec->twiddles, spec.spec->bitReversal,
                 work.data());
        ASSERT_TRUE(fft64test::WithinTolerance(
            std::vector<double>(dst.data(), dst.data() + doubles), expect, norm, k))
            << "record tables, n " << n;
      }
    }
  }
}

// Kernels at every size and butterflies from 2^11: the model's bits in both directions.
TEST(Level5F64, OperationOrderOfEveryPlan) {
  VEXA_REQUIRE_LEVEL(5);
  for (const Plan& plan : kPlans) {
    const int64_t n = int64_t(1) << plan.k;
    const size_t doubles = size_t(2 * n);
    const Records rec(plan);
    const std::vector<int32_t> index = IndexTable(plan.k);
    const std::vector<double> x = fft64test::Signal(int64_t(doubles), uint32_t(60 + plan.k));
    std::vector<Cd> z(static_cast<size_t>(n));
    for (size_t i = 0; i < z.size(); ++i) z[i] = {x[2 * i], x[2 * i + 1]};
    OffsetDoubles out(doubles, 0), work(doubles, 0);
    for (const Direction& D : kDirections) {
      const bool inv = D.sign > 0;
      D.kernel(x.data(), out.data(), n, rec.table.data(), index.data(), work.data());
      const std::vector<Cd> k = Model{inv, false}.Run(plan, z, rec.table.data(), true);
      ASSERT_TRUE(fft64test::BitwiseEqual(out.data(), &k[0].re, doubles))
          << "kernel, n " << n << " sign " << D.sign;
      if (plan.k < 11) continue;
      std::copy(x.begin(), x.end(), out.data());
      D.butterflies(out.data(), n, rec.table.data(), work.data(), 1);
      const std::vector<Cd> b = Model{inv, true}.Run(plan, z, rec.table.data(), false);
      ASSERT_TRUE(fft64test::BitwiseEqual(out.data(), &b[0].re, doubles))
          << "butterflies, n " << n << " sign " << D.sign;
    }
  }
}

// A tone e^(2πijf/n) gives n at f forward and at (n - f) mod n inverse, zero elsewhere (its whole
// energy in one output: the element bound is taken on the output's norm n); the inverse of the
// forward returns n times the input.
TEST(Level5F64, KernelTonesAndRoundTrip) {
  VEXA_REQUIRE_LEVEL(5);
  for (const Plan& plan : kPlans) {
    const int k = plan.k;
    if (k != 4 && k != 5 && k != 10 && k != 11 && k != 13 && k != 17) continue;
    const int64_t n = int64_t(1) << k;
    const size_t doubles = size_t(2 * n);
    const Records rec(plan);
    const std::vector<int32_t> index = IndexTable(k);
    OffsetDoubles in(doubles, 0), out(doubles, 0), back(doubles, 0), work(doubles, 0);
    for (int64_t f : {int64_t(1), n / 2 - 3, n - 1}) {
      for (int64_t j = 0; j < n; ++j) {
        const long double a = 2 * kPi * double((j * f) % n) / double(n);
        in[size_t(2 * j)] = double(std::cos(a));
        in[size_t(2 * j + 1)] = double(std::sin(a));
      }
      const long double norm = (long double)n;
      for (const Direction& D : kDirections) {
        std::vector<long double> expect(doubles, 0.0L);
        expect[size_t(2 * (D.sign < 0 ? f : (n - f) % n))] = (long double)n;
        D.kernel(in.data(), out.data(), n, rec.table.data(), index.data(), work.data());
        EXPECT_TRUE(fft64test::WithinTolerance(
            std::vector<double>(out.data(), out.data() + doubles), expect, norm, k))
            << "n " << n << " f " << f << " sign " << D.sign;
      }
    }
    const std::vector<double> x = fft64test::Signal(int64_t(doubles), uint32_t(90 + k));
    std::copy(x.begin(), x.end(), in.data());
    ComplexFFTFwdKernelF64_L5(in.data(), out.data(), n, rec.table.data(), index.data(),
                              work.data());
    ComplexFFTInvKernelF64_L5(out.data(), back.data(), n, rec.table.data(), index.data(),
                              work.data());
    std::vector<long double> expect(x.begin(), x.end());
    for (long double& v : expect) v *= n;
    EXPECT_TRUE(fft64test::WithinTolerance(std::vector<double>(back.data(), back.data() + doubles),
                                           expect, n * fft64test::Norm2(x), 2 * k))
        << "round trip, n " << n;
  }
}

// Blocks of 2^11 to 2^17 bit-reversed points on the kernel's records of the record for that size:
// mode 1 against FFTW, mode 0 the same numbers in quad-split order, a block at 16 modulo 32 the
// same bits through the work area (an aligned one leaves it alone); forward in mode 1, bit
// reversal, inverse in mode 1 returns n times the input.
TEST(Level5F64, ButterfliesOnBitReversedBlocks) {
  VEXA_REQUIRE_LEVEL(5);
  for (int k = 11; k <= 17; ++k) {
    const int64_t n = int64_t(1) << k;
    const size_t doubles = size_t(2 * n);
    SpecHolder spec(largef64test::kLevel5, k + 1, kScaleNone);
    ASSERT_EQ(spec.status, 0);
    const double* tw = spec.spec->twiddles;
    const std::vector<double> y = fft64test::Signal(int64_t(doubles), uint32_t(170 + k));
    const long double norm = fft64test::Norm2(y);
    std::vector<double> reversed(doubles);
    for (int64_t p = 0; p < n; ++p)
      for (int h = 0; h < 2; ++h)
        reversed[size_t(2 * p + h)] = y[size_t(2 * Reverse(uint64_t(p), k) + h)];
    for (const Direction& D : kDirections) {
      const std::vector<long double> expect =
          Interleaved(fft64test::OracleComplex(Points(y), D.sign));
      std::vector<double> reference;
      for (size_t off : {0, 16})
        for (int mode : {1, 0}) {
          OffsetDoubles block(doubles, off), work(doubles, 0);
          std::copy(reversed.begin(), reversed.end(), block.data());
          std::fill(work.data(), work.data() + doubles, -7.0);
          D.butterflies(block.data(), n, tw, work.data(), mode);
          std::vector<double> got(block.data(), block.data() + doubles);
          if (mode == 0)  // quads [re × 4, im × 4] back to points
            for (int64_t g = 0; g < n; g += 4)
              for (int l = 0; l < 4; ++l) {
                got[size_t(2 * (g + l))] = block[size_t(2 * g + l)];
                got[size_t(2 * (g + l) + 1)] = block[size_t(2 * g + 4 + l)];
              }
          if (reference.empty()) {
            ASSERT_TRUE(fft64test::WithinTolerance(got, expect, norm, k))
                << "n " << n << " sign " << D.sign;
            reference = got;
          } else {
            ASSERT_TRUE(fft64test::BitwiseEqual(got.data(), reference.data(), doubles))
                << "n " << n << " offset " << off << " mode " << mode;
          }
          ASSERT_EQ(AllEqual(work, -7.0), off == 0) << "work area use, offset " << off;
          ASSERT_TRUE(block.GuardsIntact() && work.GuardsIntact());
        }
    }
    OffsetDoubles block(doubles, 0), work(doubles, 0);
    std::copy(reversed.begin(), reversed.end(), block.data());
    ComplexFFTFwdButterfliesF64_L5(block.data(), n, tw, work.data(), 1);
    const std::vector<double> Y(block.data(), block.data() + doubles);
    for (int64_t p = 0; p < n; ++p)
      for (int h = 0; h < 2; ++h)
        block[size_t(2 * p + h)] = Y[size_t(2 * Reverse(uint64_t(p), k) + h)];
    ComplexFFTInvButterfliesF64_L5(block.data(), n, tw, work.data(), 1);
    std::vector<long double> expect(y.begin(), y.end());
    for (long double& v : expect) v *= n;
    EXPECT_TRUE(fft64test::WithinTolerance(
        std::vector<double>(block.data(), block.data() + doubles), expect, n * norm, 2 * k))
        << "round trip, n " << n;
  }
}

// 2, 4 and 8 transformed blocks joined into the transform of the whole.
TEST(Level5F64, Radix2CombineJoinsTransformedBlocks) {
  VEXA_REQUIRE_LEVEL(5);
  const int total = 1024;
  std::vector<double> tw(2 * total / 4);
  for (int j = 0; j < total / 4; ++j) {
    tw[size_t(2 * j)] = double(std::cos(2 * kPi * j / total));
    tw[size_t(2 * j + 1)] = double(-std::sin(2 * kPi * j / total));
  }
  const std::vector<double> x = fft64test::Signal(2 * total, 93);
  const std::vector<LComplex> z = Points(x);
  const std::vector<long double> whole = Interleaved(fft64test::OracleComplex(z, -1));
  for (int bits = 1; bits <= 3; ++bits) {
    const int blocks = 1 << bits, span = total / blocks;
    // Block b: the span-point transform of the residue-rev(b) subsequence.
    std::vector<double> data(2 * total);
    for (int b = 0; b < blocks; ++b) {
      std::vector<LComplex> sub(static_cast<size_t>(span));
      for (int t = 0; t < span; ++t)
        sub[size_t(t)] = z[size_t(int(Reverse(uint64_t(b), bits)) + blocks * t)];
      const std::vector<long double> S = Interleaved(fft64test::OracleComplex(sub, -1));
      for (int i = 0; i < 2 * span; ++i) data[size_t(2 * b * span + i)] = double(S[size_t(i)]);
    }
    ComplexFFTRadix2CombineF64_L5(data.data(), total, span, tw.data(), 0, 64);
    EXPECT_TRUE(fft64test::WithinTolerance(data, whole, fft64test::Norm2(x), 10))
        << blocks << " blocks";
  }
}

// Complex orders 18 to 21: tile to tile out of place, leaves of 2^14 to 2^17 points. The step at
// depth 0 on the bit-reversed points gives the whole transform's bits.
TEST(Level5F64, LargeOrdersAgainstFFTW) {
  VEXA_REQUIRE_LEVEL(5);
  for (int m = 18; m <= 21; ++m) {
    largef64test::CheckLargeOrder(largef64test::kLevel5, m);
    if (HasFatalFailure()) return;
  }
  const int m = 18;
  const int64_t n = int64_t(1) << m;
  SpecHolder spec(largef64test::kLevel5, m + 1, kScaleForwardByN);
  ASSERT_EQ(spec.status, 0);
  largef64test::AlignedWork work(spec.spec->workBytes);
  const std::vector<double> x = fft64test::Signal(2 * n, 18);
  OffsetDoubles whole(size_t(2 * n), 0), step(size_t(2 * n), 16);
  ComplexFFTFwdLargeF64_L5(spec.spec, x.data(), whole.data(), m, work.p);
  for (int64_t p = 0; p < n; ++p)
    for (int h = 0; h < 2; ++h)
      step[size_t(2 * p + h)] = x[size_t(2 * Reverse(uint64_t(p), m) + h)];
  ComplexFFTFwdLargeStepF64_L5(spec.spec, step.data(), m, 0, work.p);
  EXPECT_TRUE(fft64test::BitwiseEqual(step.data(), whole.data(), size_t(2 * n)));
}

}  // namespace
}  // namespace vexaperf
