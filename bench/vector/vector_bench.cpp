// The vector operations of every level beside memcpy and a plain loop.
// Run: build/release-bench/bin/bench_vector
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "BenchSignal.h"
#include "levels/CpuLevels.h"
#include "vector/VectorOps.h"

namespace {

using namespace vexaperf;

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
  std::vector<float> a = BenchSignal(n), b(n);
  for (auto _ : state) {
    kCopy[state.range(0)](a.data(), b.data(), int(n));
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}

void BM_Memcpy(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 4;
  std::vector<float> a = BenchSignal(n), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n * 4);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(1));
}

void BM_ComplexMagnitudeF32(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 8;
  std::vector<float> a = BenchSignal(2 * n), b(n);
  for (auto _ : state) {
    kMag[state.range(0)](a.data(), b.data(), int(n));
    benchmark::DoNotOptimize(b.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_MagnitudePlainLoop(benchmark::State& state) {
  const size_t n = size_t(state.range(1)) / 8;
  std::vector<float> a = BenchSignal(2 * n), b(n);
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
