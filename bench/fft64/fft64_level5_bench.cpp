// Level 5 beside FFTW's complex double plan of the same size (FFTW_MEASURE, one thread): the
// middle-order kernel out of place into an aligned destination, and the large-order forward
// transform at real orders 20 and 22, both on the tables of the level's own record.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <random>

#include "fft64/Level5F64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"

namespace {

using namespace vexaperf;

double* Signal(size_t doubles) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  double* x = fftw_alloc_real(doubles);
  for (size_t i = 0; i < doubles; ++i) x[i] = dist(rng);
  return x;
}

// Arguments (large, log2 n): the kernel (large = 0) or the large-order transform.
void BM_Level5ComplexF64(benchmark::State& state) {
  const bool large = state.range(0) != 0;
  const int m = int(state.range(1));
  if (!ProcessorSupportsLevel(5)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  RealFFTCreateF64_L5(&spec, m + 1, kScaleNone, 0);
  const size_t n = size_t(1) << m;
  double* src = Signal(2 * n);
  double* dst = fftw_alloc_real(2 * n);
  double* work = fftw_alloc_real(size_t(spec->workBytes) / 8 + 8);
  for (auto _ : state) {
    if (large)
      ComplexFFTFwdLargeF64_L5(spec, src, dst, m, work);
    else
      ComplexFFTFwdKernelF64_L5(src, dst, int64_t(n), spec->twiddles, spec->bitReversal, work);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  for (double* p : {src, dst, work}) fftw_free(p);
  RealFFTFreeF64_L5(spec);
}

void BM_Level5FFTWComplexF64(benchmark::State& state) {
  const int n = 1 << state.range(0);
  auto* in = fftw_alloc_complex(size_t(n));
  auto* out = fftw_alloc_complex(size_t(n));
  fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
  double* x = Signal(2 * size_t(n));
  for (int i = 0; i < n; ++i) {
    in[i][0] = x[2 * i];
    in[i][1] = x[2 * i + 1];
  }
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  fftw_destroy_plan(plan);
  for (void* p : {static_cast<void*>(in), static_cast<void*>(out), static_cast<void*>(x)})
    fftw_free(p);
}

BENCHMARK(BM_Level5ComplexF64)
    ->ArgNames({"large", "log2n"})
    ->ArgsProduct({{0}, {10, 14, 17}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5FFTWComplexF64)
    ->ArgName("log2n")
    ->Arg(10)
    ->Arg(14)
    ->Arg(17)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Level5ComplexF64)
    ->ArgNames({"large", "log2n"})
    ->ArgsProduct({{1}, {19, 21}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level5FFTWComplexF64)
    ->ArgName("log2n")
    ->Arg(19)
    ->Arg(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace
