// Shared harness of the real-FFT tests: FFTW as the oracle (in a precision
// above the one under test), the error measures and tolerances, bitwise comparison, buffers at
// chosen offsets from 64-byte alignment with guard bytes, and the level skip.
//
// Tolerances, u the unit roundoff of the precision under test and L = log2 N:
//   relative L2 error      ||y - oracle||_2 / ||oracle||_2 <= 2 u L
//   every element          |y_k - oracle_k| <= 8 u L ||input||_2 (times the scale when scaled)
// where ||input|| is the L2 norm of the signal (forward) or of the full conjugate-symmetric
// spectrum (inverse).
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Signals.h"

namespace vexaperf::fftest {

template <typename Real>
constexpr long double kUnit = sizeof(Real) == 4 ? 0x1p-24L : 0x1p-53L;

using vexatest::Norm2;
using vexatest::RandomSignal;

// Forward real DFT of x (N = x.size() values): bins 0..N/2, unnormalised, exponent -2 pi i jk/N.
// Computed by FFTW in double precision (for single-precision results) or long double (for
// double-precision results).
std::vector<std::complex<long double>> ForwardOracle(const std::vector<long double>& x,
                                                     bool longDouble);
// Inverse of a half spectrum (bins 0..N/2; the imaginary parts of bins 0 and N/2 ignored):
// N samples, unnormalised, exponent +2 pi i jk/N.
std::vector<long double> InverseOracle(const std::vector<std::complex<long double>>& X, int N,
                                       bool longDouble);

// Spectrum layouts of N real samples.
template <typename Real>
std::vector<std::complex<long double>> FromPacked(const Real* p, int N);
template <typename Real>
std::vector<std::complex<long double>> FromCCS(const Real* p, int N);
std::vector<long double> ToPacked(const std::vector<std::complex<long double>>& X, int N);
std::vector<long double> ToCCS(const std::vector<std::complex<long double>>& X, int N);

// Norm of the full spectrum that a half spectrum stands for.
long double SpectrumNorm2(const std::vector<std::complex<long double>>& X, int N);

// Compares `got` with `expect` element by element under the tolerances above.
template <typename Real>
::testing::AssertionResult WithinTolerance(const Real* got, const std::vector<long double>& expect,
                                           int order, long double inputNorm,
                                           long double scale = 1.0L);

template <typename Real>
::testing::AssertionResult BitwiseEqual(const Real* a, const Real* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (std::memcmp(a + i, b + i, sizeof(Real)) != 0)
      return ::testing::AssertionFailure()
             << "element " << i << ": " << double(a[i]) << " vs " << double(b[i]);
  return ::testing::AssertionSuccess();
}

// `count` elements starting `offsetBytes` past a 64-byte boundary, with guard bytes around them.
template <typename Real>
class OffsetBuffer {
 public:
  OffsetBuffer(size_t count, size_t offsetBytes)
      : count_(count), raw_(count * sizeof(Real) + offsetBytes + 256) {
    const uintptr_t base = (reinterpret_cast<uintptr_t>(raw_.data()) + 63 + 64) & ~uintptr_t(63);
    data_ = reinterpret_cast<Real*>(base + offsetBytes);
    std::memset(raw_.data(), kGuard, raw_.size());
  }
  Real* data() { return data_; }
  const Real* data() const { return data_; }
  Real& operator[](size_t i) { return data_[i]; }
  size_t size() const { return count_; }
  // The bytes outside the elements still hold the guard pattern.
  bool GuardsIntact() const {
    const auto* b = reinterpret_cast<const uint8_t*>(data_);
    const auto* e = reinterpret_cast<const uint8_t*>(data_ + count_);
    for (const uint8_t* p = raw_.data(); p < b; ++p)
      if (*p != kGuard) return false;
    for (const uint8_t* p = e; p < raw_.data() + raw_.size(); ++p)
      if (*p != kGuard) return false;
    return true;
  }

 private:
  static constexpr uint8_t kGuard = 0xC5;
  size_t count_;
  std::vector<uint8_t> raw_;
  Real* data_;
};

// Whether the processor runs the level (asked before any test fakes the processor).
bool LevelAvailable(int level);

}  // namespace vexaperf::fftest

// Skips the rest of a test, with a message, when the processor lacks the level.
#define VEXA_REQUIRE_LEVEL(level)                          \
  do {                                                     \
    if (!::vexaperf::fftest::LevelAvailable(level))        \
      GTEST_SKIP() << "processor lacks level " << (level); \
  } while (0)
