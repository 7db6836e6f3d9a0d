// Real FFT and vector operations of the vector library beside their peers.
// Run: build/release-bench/bin/bench_fft
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "fft32/RealFFTEntriesF32.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "vector/VectorOps.h"

namespace {

using namespace vexaperf;

std::vector<float> Signal(size_t n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> v(n);
  for (auto& x : v) x = d(rng);
  return v;
}

// range(0): order. Forward to CCS, caller's work buffer, out of place.
void BM_RealFFTForwardF32(benchmark::State& state) {
  const int order = int(state.range(0));
  RealFFTSpecF32* spec = nullptr;
  RealFFTCreateF32(&spec, order, 8, 0);
  const size_t N = size_t(1) << order;
  std::vector<float> x = Signal(N), y(N + 2);
  std::vector<uint8_t> work(size_t(spec->workBytes) + 64);
  for (auto _ : state) {
    RealFFTForwardToCCSF32(x.data(), y.data(), spec, work.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
  RealFFTFreeF32(spec);
}

void BM_RealFFTInverseF32(benchmark::State& state) {
  const int order = int(state.range(0));
  RealFFTSpecF32* spec = nullptr;
  RealFFTCreateF32(&spec, order, 8, 0);
  const size_t N = size_t(1) << order;
  std::vector<float> x = Signal(N + 2), y(N);
  std::vector<uint8_t> work(size_t(spec->workBytes) + 64);
  for (auto _ : state) {
    RealFFTInverseFromCCSF32(x.data(), y.data(), spec, work.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
  RealFFTFreeF32(spec);
}

void BM_FFTWForwardF32(benchmark::State& state) {
  const int order = int(state.range(0));
  const size_t N = size_t(1) << order;
  float* in = fftwf_alloc_real(N);
  fftwf_complex* out = fftwf_alloc_complex(N / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(int(N), in, out, FFTW_MEASURE);
  const std::vector<float> x = Signal(N);
  std::memcpy(in, x.data(), N * 4);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

void FftOrders(benchmark::internal::Benchmark* b) {
  for (int order : {6, 10, 12, 14, 16, 18, 20, 22}) b->Arg(order);
}
BENCHMARK(BM_RealFFTForwardF32)->Apply(FftOrders);
BENCHMARK(BM_RealFFTInverseF32)->Apply(FftOrders);
BENCHMARK(BM_FFTWForwardF32)->Apply(FftOrders);

// range(0): level (0, 1, 3, 4, 5, 6), range(1): bytes.
using CopyFn = int (*)(const float*, float*, int);
const CopyFn kCopy[7] = {CopyF32,    CopyF32_L1, CopyF32_L3, CopyF32_L3,
                         CopyF32_L4, CopyF32_L5, CopyF32_L6};
using MagFn = int (*)(const float*, float*, int);
const MagFn kMag[7] = {ComplexMagnitudeF32,    ComplexMagnitudeF32_L1, ComplexMagnitudeF32_L3,
                       ComplexMagnitudeF32_L3, ComplexMagnitudeF32_L4, ComplexMagnitudeF32_L5,
                       ComplexMagnitudeF32_L6};

void LevelSizes(benchmark::internal::Benchmark* b) {
  for (int level : {0, 1, 3, 4, 5, 6})
    if (ProcessorSupportsLevel(level))
      for (int n : {4096, 1 << 20, 16 << 20}) b->Args({level, n});
}

void BM_CopyF32(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 4;
  std::vector<float> a = Signal(n), b(n);
  for (auto _ : state) {
    kCopy[state.range(0)](a.data(), b.data(), int(n));
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}

void BM_Memcpy(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 4;
  std::vector<float> a = Signal(n), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n * 4);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}

void BM_ComplexMagnitudeF32(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 8;
  std::vector<float> a = Signal(2 * n), b(n);
  for (auto _ : state) {
    kMag[state.range(0)](a.data(), b.data(), int(n));
    benchmark::DoNotOptimize(b.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_MagnitudePlainLoop(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 8;
  std::vector<float> a = Signal(2 * n), b(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i)
      b[i] = std::sqrt(a[2 * i] * a[2 * i] + a[2 * i + 1] * a[2 * i + 1]);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

BENCHMARK(BM_CopyF32)->Apply(LevelSizes);
BENCHMARK(BM_Memcpy)->Args({0, 4096})->Args({0, 1 << 20})->Args({0, 16 << 20});
BENCHMARK(BM_ComplexMagnitudeF32)->Apply(LevelSizes);
BENCHMARK(BM_MagnitudePlainLoop)->Args({0, 4096})->Args({0, 1 << 20})->Args({0, 16 << 20});

}  // namespace

BENCHMARK_MAIN();
