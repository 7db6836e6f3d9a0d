// Dot products, point-wise maxima and maxima of the vector library per processor level, beside
// plain loops. Run: build/release-bench/bin/bench_vexaperformance
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "dispatch/Operations.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"

namespace {

using namespace vexaperf;

template <typename T>
T* AlignedArray(size_t n, uint32_t seed) {
  T* p = static_cast<T*>(std::aligned_alloc(64, (n * sizeof(T) + 63) / 64 * 64 + 64));
  std::mt19937 rng(seed);
  for (size_t i = 0; i < n; ++i) p[i] = T(std::uniform_real_distribution<double>(0, 100)(rng));
  return p;
}

// range(0): level, range(1): element count.
void LevelArgs(benchmark::internal::Benchmark* b) {
  for (int level = 0; level < kCpuLevelCount; ++level)
    if (ProcessorSupportsLevel(level))
      for (int n : {256, 4096, 65536}) b->Args({level, n});
}

template <typename T, int32_t (*Op)(const T*, const T*, int32_t, T*)>
void BM_DotProduct(benchmark::State& state) {
  ScopedCpuLevel at(int32_t(state.range(0)));
  const auto n = int32_t(state.range(1));
  T* a = AlignedArray<T>(size_t(n), 1);
  T* b = AlignedArray<T>(size_t(n), 2);
  T out = 0;
  for (auto _ : state) {
    Op(a, b, n, &out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * n);
  std::free(a);
  std::free(b);
}
BENCHMARK(BM_DotProduct<float, DotProductF32Op>)->Apply(LevelArgs);
BENCHMARK(BM_DotProduct<double, DotProductF64Op>)->Apply(LevelArgs);

template <typename T>
void BM_PlainDot(benchmark::State& state) {
  const auto n = size_t(state.range(0));
  T* a = AlignedArray<T>(n, 1);
  T* b = AlignedArray<T>(n, 2);
  for (auto _ : state) benchmark::DoNotOptimize(std::inner_product(a, a + n, b, T(0)));
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  std::free(a);
  std::free(b);
}
BENCHMARK(BM_PlainDot<float>)->Arg(256)->Arg(4096)->Arg(65536);
BENCHMARK(BM_PlainDot<double>)->Arg(256)->Arg(4096)->Arg(65536);

template <typename T, int32_t (*Op)(const T*, const T*, T*, uint32_t)>
void BM_PointwiseMax(benchmark::State& state) {
  ScopedCpuLevel at(int32_t(state.range(0)));
  const auto n = uint32_t(state.range(1));
  T* a = AlignedArray<T>(n, 1);
  T* b = AlignedArray<T>(n, 2);
  T* d = AlignedArray<T>(n, 3);
  for (auto _ : state) {
    Op(a, b, d, n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(n) * int64_t(sizeof(T)) * 3);
  std::free(a);
  std::free(b);
  std::free(d);
}
BENCHMARK(BM_PointwiseMax<float, PointwiseMaxF32Op>)->Apply(LevelArgs);
BENCHMARK(BM_PointwiseMax<uint8_t, PointwiseMaxU8Op>)->Apply(LevelArgs);

void BM_PlainPointwiseMaxF32(benchmark::State& state) {
  const auto n = size_t(state.range(0));
  float* a = AlignedArray<float>(n, 1);
  float* b = AlignedArray<float>(n, 2);
  float* d = AlignedArray<float>(n, 3);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) d[i] = a[i] > b[i] ? a[i] : b[i];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(n) * 12);
  std::free(a);
  std::free(b);
  std::free(d);
}
BENCHMARK(BM_PlainPointwiseMaxF32)->Arg(256)->Arg(4096)->Arg(65536);

template <typename T, int32_t (*Op)(const T*, int32_t, ImageSize, T*)>
void BM_Max(benchmark::State& state) {
  ScopedCpuLevel at(int32_t(state.range(0)));
  const auto n = int32_t(state.range(1));
  T* a = AlignedArray<T>(size_t(n), 1);
  T out{};
  for (auto _ : state) {
    Op(a, n, ImageSize{n, 1}, &out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(n) * int64_t(sizeof(T)));
  std::free(a);
}
BENCHMARK(BM_Max<uint8_t, MaxU8Op>)->Apply(LevelArgs);
BENCHMARK(BM_Max<int16_t, MaxS16Op>)->Apply(LevelArgs);
BENCHMARK(BM_Max<uint16_t, MaxU16Op>)->Apply(LevelArgs);
BENCHMARK(BM_Max<float, MaxF32Op>)->Apply(LevelArgs);

void BM_PlainMaxF32(benchmark::State& state) {
  const auto n = size_t(state.range(0));
  float* a = AlignedArray<float>(n, 1);
  for (auto _ : state) benchmark::DoNotOptimize(*std::max_element(a, a + n));
  state.SetBytesProcessed(state.iterations() * int64_t(n) * 4);
  std::free(a);
}
BENCHMARK(BM_PlainMaxF32)->Arg(256)->Arg(4096)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
