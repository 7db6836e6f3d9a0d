#include "FFTHarness.h"

#include <fftw3.h>

#include <cmath>
#include <random>
#include <sstream>

#include "levels/CpuLevels.h"

namespace vexaperf::fftest {

std::vector<std::complex<long double>> ForwardOracle(const std::vector<long double>& x,
                                                     bool longDouble) {
  const int N = int(x.size());
  std::vector<std::complex<long double>> X(size_t(N / 2 + 1));
  if (longDouble) {
    std::vector<long double> in(x);
    std::vector<fftwl_complex> out(X.size());
    fftwl_plan p = fftwl_plan_dft_r2c_1d(N, in.data(), out.data(), FFTW_ESTIMATE);
    fftwl_execute(p);
    fftwl_destroy_plan(p);
    for (size_t k = 0; k < X.size(); ++k) X[k] = {out[k][0], out[k][1]};
  } else {
    std::vector<double> in(x.begin(), x.end());
    fftw_complex* out = fftw_alloc_complex(X.size());
    fftw_plan p = fftw_plan_dft_r2c_1d(N, in.data(), out, FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
    for (size_t k = 0; k < X.size(); ++k) X[k] = {out[k][0], out[k][1]};
    fftw_free(out);
  }
  return X;
}

std::vector<long double> InverseOracle(const std::vector<std::complex<long double>>& X, int N,
                                       bool longDouble) {
  std::vector<long double> x(static_cast<size_t>(N));
  if (N == 1) {
    x[0] = X[0].real();
    return x;
  }
  if (longDouble) {
    std::vector<fftwl_complex> in(X.size());
    for (size_t k = 0; k < X.size(); ++k) {
      in[k][0] = X[k].real();
      in[k][1] = (k == 0 || int(k) == N / 2) ? 0.0L : X[k].imag();
    }
    fftwl_plan p = fftwl_plan_dft_c2r_1d(N, in.data(), x.data(), FFTW_ESTIMATE);
    fftwl_execute(p);
    fftwl_destroy_plan(p);
  } else {
    fftw_complex* in = fftw_alloc_complex(X.size());
    std::vector<double> out(static_cast<size_t>(N));
    for (size_t k = 0; k < X.size(); ++k) {
      in[k][0] = double(X[k].real());
      in[k][1] = (k == 0 || int(k) == N / 2) ? 0.0 : double(X[k].imag());
    }
    fftw_plan p = fftw_plan_dft_c2r_1d(N, in, out.data(), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
    fftw_free(in);
    for (int i = 0; i < N; ++i) x[size_t(i)] = out[size_t(i)];
  }
  return x;
}

template <typename Real>
std::vector<std::complex<long double>> FromPacked(const Real* p, int N) {
  std::vector<std::complex<long double>> X(size_t(N / 2 + 1));
  X[0] = p[0];
  if (N == 1) return X;
  for (int k = 1; k < N / 2; ++k) X[size_t(k)] = {p[2 * k - 1], p[2 * k]};
  X[size_t(N / 2)] = p[N - 1];
  return X;
}

template <typename Real>
std::vector<std::complex<long double>> FromCCS(const Real* p, int N) {
  std::vector<std::complex<long double>> X(size_t(N / 2 + 1));
  for (int k = 0; k <= N / 2; ++k)
    X[size_t(k)] = {p[2 * k], (k == 0 || k == N / 2) ? 0.0L : p[2 * k + 1]};
  return X;
}

std::vector<long double> ToPacked(const std::vector<std::complex<long double>>& X, int N) {
  std::vector<long double> p(static_cast<size_t>(N));
  p[0] = X[0].real();
  if (N == 1) return p;
  for (int k = 1; k < N / 2; ++k) {
    p[size_t(2 * k - 1)] = X[size_t(k)].real();
    p[size_t(2 * k)] = X[size_t(k)].imag();
  }
  p[size_t(N - 1)] = X[size_t(N / 2)].real();
  return p;
}

std::vector<long double> ToCCS(const std::vector<std::complex<long double>>& X, int N) {
  std::vector<long double> p(size_t(N) + 2, 0.0L);
  for (int k = 0; k <= N / 2; ++k) {
    p[size_t(2 * k)] = X[size_t(k)].real();
    p[size_t(2 * k + 1)] = (k == 0 || k == N / 2) ? 0.0L : X[size_t(k)].imag();
  }
  if (N == 1) p.resize(2);
  return p;
}

long double SpectrumNorm2(const std::vector<std::complex<long double>>& X, int N) {
  long double s = 0;
  for (int k = 0; k <= N / 2; ++k) {
    const long double m = std::norm(X[size_t(k)]);
    s += (k == 0 || k == N / 2) ? m : 2 * m;
  }
  return std::sqrt(s);
}

template <typename Real>
::testing::AssertionResult WithinTolerance(const Real* got, const std::vector<long double>& expect,
                                           int order, long double inputNorm, long double scale) {
  const long double u = kUnit<Real>, L = order;
  long double err2 = 0, ref2 = 0, worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < expect.size(); ++i) {
    const long double e = std::fabs((long double)got[i] - expect[i]);
    if (!(e <= worst) || std::isnan(e)) {
      worst = std::isnan(e) ? INFINITY : e;
      worstAt = i;
    }
    err2 += e * e;
    ref2 += expect[i] * expect[i];
  }
  const long double rel = ref2 > 0 ? std::sqrt(err2 / ref2) : std::sqrt(err2);
  const long double perBin = 8 * u * L * inputNorm * std::fabs(scale);
  if (rel <= 2 * u * L && worst <= perBin) return ::testing::AssertionSuccess();
  std::ostringstream msg;
  msg << "order " << order << ": relative L2 error " << double(rel) << " (limit "
      << double(2 * u * L) << "), worst element " << worstAt << " off by " << double(worst)
      << " (limit " << double(perBin) << "), got " << double(got[worstAt]) << " expected "
      << double(expect[worstAt]);
  return ::testing::AssertionFailure() << msg.str();
}

template std::vector<std::complex<long double>> FromPacked<float>(const float*, int);
template std::vector<std::complex<long double>> FromPacked<double>(const double*, int);
template std::vector<std::complex<long double>> FromCCS<float>(const float*, int);
template std::vector<std::complex<long double>> FromCCS<double>(const double*, int);
template ::testing::AssertionResult WithinTolerance<float>(const float*,
                                                           const std::vector<long double>&, int,
                                                           long double, long double);
template ::testing::AssertionResult WithinTolerance<double>(const double*,
                                                            const std::vector<long double>&, int,
                                                            long double, long double);

namespace {
const bool kLevels[7] = {ProcessorSupportsLevel(0), ProcessorSupportsLevel(1),
                         ProcessorSupportsLevel(2), ProcessorSupportsLevel(3),
                         ProcessorSupportsLevel(4), ProcessorSupportsLevel(5),
                         ProcessorSupportsLevel(6)};
}  // namespace

bool LevelAvailable(int level) { return level >= 0 && level < 7 && kLevels[level]; }

}  // namespace vexaperf::fftest
