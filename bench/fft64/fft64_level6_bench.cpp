// Level 6 of the double transform: the radix kernel (n = 1024, 16384, 131072) and the large-order
// forward transform (real orders 20 and 22), out of place into 32-byte-aligned arrays on the
// level's own record, unscaled; FFTW's complex plans of the same sizes are the BM_FFTWComplexF64
// rows of fft64_bench.cpp.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <random>

#include "fft64/Level6F64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"

namespace {

using namespace vexaperf;

// Arrays from FFTW's allocator (aligned), the source filled with uniform values.
struct Arrays {
  explicit Arrays(size_t points, size_t workBytes)
      : src(fftw_alloc_real(2 * points)),
        dst(fftw_alloc_real(2 * points)),
        work(fftw_alloc_real(workBytes / 8 + 8)) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (size_t i = 0; i < 2 * points; ++i) src[i] = dist(rng);
  }
  ~Arrays() {
    for (double* p : {src, dst, work}) fftw_free(p);
  }
  double *src, *dst, *work;
};

void BM_Level6RadixKernelF64(benchmark::State& state) {
  const bool inverse = state.range(0) != 0;
  const int m = int(state.range(1));
  if (!ProcessorSupportsLevel(6)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  RealFFTCreateF64_L6(&spec, m + 1, kScaleNone, 0);
  const size_t n = size_t(1) << m;
  Arrays a(n, 16 * n);
  const auto kernel = inverse ? ComplexFFTInvButterfliesF64_L6 : ComplexFFTFwdButterfliesF64_L6;
  for (auto _ : state) {
    kernel(a.src, a.dst, int64_t(n), spec->twiddles, spec->bitReversal, a.work);
    benchmark::DoNotOptimize(a.dst);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  RealFFTFreeF64_L6(spec);
}
BENCHMARK(BM_Level6RadixKernelF64)
    ->ArgNames({"inverse", "log2n"})
    ->ArgsProduct({{0, 1}, {10, 14, 17}});

void BM_Level6LargeForwardF64(benchmark::State& state) {
  const int L = int(state.range(0)) - 1;
  if (!ProcessorSupportsLevel(6)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  RealFFTCreateF64_L6(&spec, L + 1, kScaleNone, 0);
  const size_t n = size_t(1) << L;
  Arrays a(n, size_t(spec->workBytes));
  for (auto _ : state) {
    RealFFTForwardLargeOrderF64_L6(spec, a.src, a.dst, L, a.work);
    benchmark::DoNotOptimize(a.dst);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  RealFFTFreeF64_L6(spec);
}
BENCHMARK(BM_Level6LargeForwardF64)
    ->ArgName("realOrder")
    ->Arg(20)
    ->Arg(22)
    ->Unit(benchmark::kMillisecond);

}  // namespace
