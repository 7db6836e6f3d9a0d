// The inverse large orders of levels 5 and 6 at real orders 20 and 22 (2^19 and 2^21 points), in
// place on the level's own unscaled record; FFTW's backward complex plans of the same sizes
// (FFTW_MEASURE, one thread) are the BM_FFTWComplexF64 rows with sign 1. Repeated unscaled runs
// grow the data to infinities, which costs the vector units nothing extra (only subnormals do).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <random>

#include "fft64/Level5F64.h"
#include "fft64/Level6F64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"

namespace {

using namespace vexaperf;

// Arguments (level, real order).
void BM_WideInverseLargeF64(benchmark::State& state) {
  const int level = int(state.range(0));
  const int K = int(state.range(1)) - 1;
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  (level == 5 ? RealFFTCreateF64_L5 : RealFFTCreateF64_L6)(&spec, K + 1, kScaleNone, 0);
  const auto inverse = level == 5 ? ComplexFFTInvLargeF64_L5 : ComplexFFTInvLargeF64_L6;
  const size_t n = size_t(1) << K;
  double* data = fftw_alloc_real(2 * n);
  double* work = fftw_alloc_real(size_t(spec->workBytes) / 8 + 8);
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (size_t i = 0; i < 2 * n; ++i) data[i] = dist(rng);
  for (auto _ : state) {
    inverse(spec, data, K, work);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  (level == 5 ? RealFFTFreeF64_L5 : RealFFTFreeF64_L6)(spec);
  fftw_free(work);
  fftw_free(data);
}
BENCHMARK(BM_WideInverseLargeF64)
    ->ArgNames({"level", "realOrder"})
    ->ArgsProduct({{5, 6}, {20, 22}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
