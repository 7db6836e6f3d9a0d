// The level-0 cross-correlation of two 4096-element inputs for windows on both sides of the
// road threshold (direct sums up to 383 / 511 outputs, the real FFT above), beside a plain loop
// of the same direct sums. Run: build/release-bench/bin/bench_xcorr
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "xcorr/CrossCorrelation.h"

namespace {

constexpr int32_t kLen = 4096;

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
void BM_CrossCorrelation(benchmark::State& state) {
  const auto x = Signal<T>(1), y = Signal<T>(2);
  std::vector<T> dst(size_t(state.range(0)));
  for (auto _ : state) {
    if constexpr (sizeof(T) == 4)
      vexaperf::CrossCorrelationF32_L0(x.data(), kLen, y.data(), kLen, dst.data(),
                                       int32_t(dst.size()), 0);
    else
      vexaperf::CrossCorrelationF64_L0(x.data(), kLen, y.data(), kLen, dst.data(),
                                       int32_t(dst.size()), 0);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrossCorrelation<float>)->Apply(Windows);
BENCHMARK(BM_CrossCorrelation<double>)->Apply(Windows);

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
