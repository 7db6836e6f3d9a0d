// The double-precision transform tests on the shared FFT harness (tests/support/FFTHarness.h):
// long-double FFTW as the oracle, its seeded signals, tolerances, bitwise comparison and offset
// buffers, plus the complex DFT oracle that the codelet and kernel tests need.
#pragma once

#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <vector>

#include "FFTHarness.h"

namespace fft64test {

using LComplex = std::complex<long double>;
using OffsetDoubles = vexaperf::fftest::OffsetBuffer<double>;
using vexaperf::fftest::Norm2;

// i with its low `bits` bits reversed.
inline uint64_t ReverseBits(uint64_t i, int bits) {
  uint64_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
  return r;
}

inline std::vector<double> Signal(int64_t n, uint32_t seed) {
  return vexaperf::fftest::RandomSignal<double>(size_t(n), uint64_t(seed));
}

// X[k] for k = 0..N/2 of a real signal, in long double.
inline std::vector<LComplex> OracleRealForward(const std::vector<double>& x) {
  return vexaperf::fftest::ForwardOracle(std::vector<long double>(x.begin(), x.end()), true);
}

// Complex DFT in long double; sign -1 forward, +1 inverse (unnormalised).
inline std::vector<LComplex> OracleComplex(const std::vector<LComplex>& z, int sign) {
  const int n = static_cast<int>(z.size());
  std::vector<fftwl_complex> buf(z.size());
  for (int i = 0; i < n; ++i) {
    buf[i][0] = z[i].real();
    buf[i][1] = z[i].imag();
  }
  fftwl_plan plan = fftwl_plan_dft_1d(n, buf.data(), buf.data(),
                                      sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD, FFTW_ESTIMATE);
  fftwl_execute(plan);
  fftwl_destroy_plan(plan);
  std::vector<LComplex> out(z.size());
  for (int i = 0; i < n; ++i) out[i] = {buf[i][0], buf[i][1]};
  return out;
}

// z as interleaved (re, im) values.
inline std::vector<long double> Interleaved(const std::vector<LComplex>& z) {
  std::vector<long double> v;
  v.reserve(2 * z.size());
  for (const LComplex& c : z) {
    v.push_back(c.real());
    v.push_back(c.imag());
  }
  return v;
}

// The harness's tolerances with L = log2n (0 demands exact results).
inline ::testing::AssertionResult WithinTolerance(const std::vector<double>& actual,
                                                  const std::vector<long double>& reference,
                                                  long double inputNorm, int log2n) {
  if (actual.size() != reference.size()) return ::testing::AssertionFailure() << "size mismatch";
  return vexaperf::fftest::WithinTolerance<double>(actual.data(), reference, log2n, inputNorm);
}

inline ::testing::AssertionResult BitwiseEqual(const double* a, const double* b, size_t n) {
  return vexaperf::fftest::BitwiseEqual<double>(a, b, n);
}

}  // namespace fft64test
