// Level 5 beside FFTW's complex double plan of the same size (FFTW_MEASURE, one thread), forward
// and out of place into an aligned destination: the middle-order kernel at n = 1024, 16384 and
// 131072 and the large-order transform at real orders 20 and 22 (n = 2^19, 2^21), both on the
// tables of the level's own record.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <random>

#include "fft64/Level5F64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"

namespace {

using namespace vexaperf;

enum Runner { kKernel, kLarge, kFFTW };

// Arguments (runner, log2 n).
void BM_Level5ComplexF64(benchmark::State& state) {
  const auto runner = Runner(state.range(0));
  const int m = int(state.range(1));
  if (runner != kFFTW && !ProcessorSupportsLevel(5)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const size_t n = size_t(1) << m;
  auto* src = fftw_alloc_complex(n);
  auto* dst = fftw_alloc_complex(n);
  RealFFTSpecF64* spec = nullptr;
  fftw_plan plan = nullptr;
  double* work = nullptr;
  if (runner == kFFTW) {
    plan = fftw_plan_dft_1d(int(n), src, dst, FFTW_FORWARD, FFTW_MEASURE);
  } else {
    RealFFTCreateF64_L5(&spec, m + 1, kScaleNone, 0);
    work = fftw_alloc_real(size_t(spec->workBytes) / 8 + 8);
  }
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (size_t i = 0; i < n; ++i) src[i][0] = dist(rng), src[i][1] = dist(rng);
  const double* x = &src[0][0];
  double* y = &dst[0][0];
  for (auto _ : state) {
    if (runner == kFFTW)
      fftw_execute(plan);
    else if (runner == kLarge)
      ComplexFFTFwdLargeF64_L5(spec, x, y, m, work);
    else
      ComplexFFTFwdKernelF64_L5(x, y, int64_t(n), spec->twiddles, spec->bitReversal, work);
    benchmark::DoNotOptimize(y);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  if (plan) fftw_destroy_plan(plan);
  if (spec) RealFFTFreeF64_L5(spec);
  fftw_free(work);
  fftw_free(src);
  fftw_free(dst);
}

BENCHMARK(BM_Level5ComplexF64)
    ->ArgNames({"runner", "log2n"})
    ->ArgsProduct({{kKernel, kFFTW}, {10, 14, 17}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5ComplexF64)
    ->ArgNames({"runner", "log2n"})
    ->ArgsProduct({{kLarge, kFFTW}, {19, 21}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
