// Test support for the double-precision transforms: FFTW in long double as the oracle, a
// seeded signal generator, the error bounds every transform test applies, and buffers placed
// at chosen offsets from 64-byte alignment.
#pragma once

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace fft64test {

using LComplex = std::complex<long double>;

inline constexpr double kUnitRoundoff = 0x1p-53;

inline std::vector<double> Signal(int64_t n, uint32_t seed) {
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(gen);
  return x;
}

// X[k] for k = 0..N/2 of a real signal, in long double.
inline std::vector<LComplex> OracleRealForward(const std::vector<double>& x) {
  const int64_t n = static_cast<int64_t>(x.size());
  long double* in = fftwl_alloc_real(n);
  fftwl_complex* out = fftwl_alloc_complex(n / 2 + 1);
  fftwl_plan plan = fftwl_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE);
  for (int64_t i = 0; i < n; ++i) in[i] = x[i];
  fftwl_execute(plan);
  std::vector<LComplex> X(n / 2 + 1);
  for (int64_t k = 0; k <= n / 2; ++k) X[k] = {out[k][0], out[k][1]};
  fftwl_destroy_plan(plan);
  fftwl_free(in);
  fftwl_free(out);
  return X;
}

// Complex DFT in long double; sign -1 forward, +1 inverse (unnormalised).
inline std::vector<LComplex> OracleComplex(const std::vector<LComplex>& z, int sign) {
  const int64_t n = static_cast<int64_t>(z.size());
  fftwl_complex* buf = fftwl_alloc_complex(n);
  fftwl_plan plan = fftwl_plan_dft_1d(static_cast<int>(n), buf, buf, sign < 0 ? FFTW_FORWARD : FFTW_BACKWARD,
                                      FFTW_ESTIMATE);
  for (int64_t i = 0; i < n; ++i) {
    buf[i][0] = z[i].real();
    buf[i][1] = z[i].imag();
  }
  fftwl_execute(plan);
  std::vector<LComplex> out(n);
  for (int64_t i = 0; i < n; ++i) out[i] = {buf[i][0], buf[i][1]};
  fftwl_destroy_plan(plan);
  fftwl_free(buf);
  return out;
}

inline long double Norm2(const std::vector<long double>& v) {
  long double s = 0;
  for (long double a : v) s += a * a;
  return std::sqrt(s);
}

// Relative L2 error at most 2·u·log2 N and every element within 8·u·log2 N·‖input‖₂ of the
// reference (log2 N taken as at least 1). Elements are compared as flat reals.
inline ::testing::AssertionResult WithinTolerance(const std::vector<double>& actual,
                                                  const std::vector<long double>& reference,
                                                  long double inputNorm, int log2n) {
  if (actual.size() != reference.size()) return ::testing::AssertionFailure() << "size mismatch";
  const long double lg = std::max(log2n, 1);
  long double err2 = 0, ref2 = 0, worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (!std::isfinite(actual[i])) return ::testing::AssertionFailure() << "non-finite value at " << i;
    const long double e = std::fabs(static_cast<long double>(actual[i]) - reference[i]);
    err2 += e * e;
    ref2 += reference[i] * reference[i];
    if (e > worst) {
      worst = e;
      worstAt = i;
    }
  }
  const long double relL2 = ref2 > 0 ? std::sqrt(err2 / ref2) : std::sqrt(err2);
  const long double relBound = 2 * kUnitRoundoff * lg;
  const long double binBound = 8 * kUnitRoundoff * lg * inputNorm;
  if (relL2 > relBound)
    return ::testing::AssertionFailure() << "relative L2 error " << static_cast<double>(relL2) << " > "
                                         << static_cast<double>(relBound);
  if (worst > binBound)
    return ::testing::AssertionFailure() << "element " << worstAt << " off by " << static_cast<double>(worst)
                                         << " > " << static_cast<double>(binBound);
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult BitwiseEqual(const double* a, const double* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (std::memcmp(a + i, b + i, sizeof(double)) != 0)
      return ::testing::AssertionFailure() << "differs at " << i << ": " << a[i] << " vs " << b[i];
  }
  return ::testing::AssertionSuccess();
}

// Doubles placed `offset` bytes past a 64-byte boundary (offset a multiple of 8).
class OffsetDoubles {
 public:
  OffsetDoubles(size_t count, size_t offset) : count_(count) {
    raw_ = static_cast<uint8_t*>(std::aligned_alloc(64, (count * sizeof(double) + offset + 63) / 64 * 64 + 64));
    data_ = reinterpret_cast<double*>(raw_ + offset);
  }
  ~OffsetDoubles() { std::free(raw_); }
  OffsetDoubles(const OffsetDoubles&) = delete;
  OffsetDoubles& operator=(const OffsetDoubles&) = delete;
  double* data() { return data_; }
  double& operator[](size_t i) { return data_[i]; }
  size_t size() const { return count_; }

 private:
  uint8_t* raw_;
  double* data_;
  size_t count_;
};

}  // namespace fft64test
