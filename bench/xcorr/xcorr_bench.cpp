// The cross-correlation entries of every level on two 4096-element inputs for windows on both
// sides of the road threshold (direct sums up to 383 / 511 outputs, the real FFT above), beside
// a correlation through FFTW (r2c of both inputs, conjugate product, c2r; FFTW_MEASURE, one
// thread) of the same window and a plain loop of the same direct sums.
// Run: build/release-bench/bin/bench_xcorr
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "levels/CpuLevels.h"
#include "xcorr/CrossCorrelation.h"

namespace {

constexpr int32_t kLen = 4096;
constexpr int kFftwSize = 2 * kLen;  // covers every lag of the two inputs without wrap-around

template <typename T>
std::vector<T> Signal(uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<T> v(kLen);
  for (auto& x : v) x = T(u(gen));
  return v;
}

void Windows(benchmark::internal::Benchmark* b) {
  for (int n : {64, 256, 383, 384, 511, 512, 1024, 4096}) b->Arg(n);
}

template <typename T>
using Entry = int32_t (*)(const T*, int32_t, const T*, int32_t, T*, int32_t, int32_t);

template <typename T>
void BM_Level(benchmark::State& state, int level, Entry<T> entry) {
  if (!vexaperf::ProcessorSupportsLevel(level)) {
    state.SkipWithError("level not on this processor");
    return;
  }
  const auto x = Signal<T>(1), y = Signal<T>(2);
  std::vector<T> dst(size_t(state.range(0)));
  for (auto _ : state) {
    entry(x.data(), kLen, y.data(), kLen, dst.data(), int32_t(dst.size()), 0);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LevelF32(benchmark::State& state, int level, Entry<float> entry) {
  BM_Level(state, level, entry);
}
void BM_LevelF64(benchmark::State& state, int level, Entry<double> entry) {
  BM_Level(state, level, entry);
}

#define VEXA_LEVEL_ROWS(N)                                                                     \
  BENCHMARK_CAPTURE(BM_LevelF32, L##N, N, vexaperf::CrossCorrelationF32_L##N)->Apply(Windows); \
  BENCHMARK_CAPTURE(BM_LevelF64, L##N, N, vexaperf::CrossCorrelationF64_L##N)->Apply(Windows);
VEXA_LEVEL_ROWS(0)
VEXA_LEVEL_ROWS(1)
VEXA_LEVEL_ROWS(3)
VEXA_LEVEL_ROWS(4)
VEXA_LEVEL_ROWS(5)
VEXA_LEVEL_ROWS(6)
#undef VEXA_LEVEL_ROWS

// FFTW in the matching precision: one plan pair per size, made once with FFTW_MEASURE.
template <typename T>
struct Fftw;
template <>
struct Fftw<float> {
  using Plan = fftwf_plan;
  using Complex = fftwf_complex;
  static Plan Forward(int n, float* in, Complex* out) {
    return fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  }
  static Plan Inverse(int n, Complex* in, float* out) {
    return fftwf_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE);
  }
  static void Execute(Plan p) { fftwf_execute(p); }
  static void Destroy(Plan p) { fftwf_destroy_plan(p); }
  static void* Malloc(size_t n) { return fftwf_malloc(n); }
  static void Free(void* p) { fftwf_free(p); }
};
template <>
struct Fftw<double> {
  using Plan = fftw_plan;
  using Complex = fftw_complex;
  static Plan Forward(int n, double* in, Complex* out) {
    return fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  }
  static Plan Inverse(int n, Complex* in, double* out) {
    return fftw_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE);
  }
  static void Execute(Plan p) { fftw_execute(p); }
  static void Destroy(Plan p) { fftw_destroy_plan(p); }
  static void* Malloc(size_t n) { return fftw_malloc(n); }
  static void Free(void* p) { fftw_free(p); }
};

// dst[k] = sum x[i] y[i + k]: X and Y of the zero-padded inputs, Y conj(X), inverse, scaled.
template <typename T>
void BM_Fftw(benchmark::State& state) {
  using F = Fftw<T>;
  const auto x = Signal<T>(1), y = Signal<T>(2);
  const int n = kFftwSize, bins = n / 2 + 1;
  T* rx = static_cast<T*>(F::Malloc(sizeof(T) * n));
  T* ry = static_cast<T*>(F::Malloc(sizeof(T) * n));
  auto* cx = static_cast<typename F::Complex*>(F::Malloc(sizeof(typename F::Complex) * bins));
  auto* cy = static_cast<typename F::Complex*>(F::Malloc(sizeof(typename F::Complex) * bins));
  const auto px = F::Forward(n, rx, cx), py = F::Forward(n, ry, cy), pi = F::Inverse(n, cy, ry);
  std::vector<T> dst(size_t(state.range(0)));
  for (auto _ : state) {
    std::fill(rx, rx + n, T(0));
    std::fill(ry, ry + n, T(0));
    std::copy(x.begin(), x.end(), rx);
    std::copy(y.begin(), y.end(), ry);
    F::Execute(px);
    F::Execute(py);
    for (int k = 0; k < bins; ++k) {
      const std::complex<T> a(cx[k][0], -cx[k][1]), b(cy[k][0], cy[k][1]);
      const std::complex<T> p = a * b;
      cy[k][0] = p.real();
      cy[k][1] = p.imag();
    }
    F::Execute(pi);
    const T scale = T(1) / T(n);
    for (size_t k = 0; k < dst.size(); ++k) dst[k] = ry[k] * scale;
    benchmark::DoNotOptimize(dst.data());
  }
  F::Destroy(px);
  F::Destroy(py);
  F::Destroy(pi);
  F::Free(rx);
  F::Free(ry);
  F::Free(cx);
  F::Free(cy);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Fftw<float>)->Apply(Windows);
BENCHMARK(BM_Fftw<double>)->Apply(Windows);

template <typename T>
void BM_PlainDirect(benchmark::State& state) {
  const auto x = Signal<T>(1), y = Signal<T>(2);
  std::vector<T> dst(size_t(state.range(0)));
  for (auto _ : state) {
    for (int32_t k = 0; k < int32_t(dst.size()); ++k) {
      T s = 0;
      for (int32_t i = 0; i + k < kLen; ++i) s += x[i] * y[i + k];
      dst[k] = s;
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainDirect<float>)->Apply(Windows);
BENCHMARK(BM_PlainDirect<double>)->Apply(Windows);

}  // namespace

BENCHMARK_MAIN();
