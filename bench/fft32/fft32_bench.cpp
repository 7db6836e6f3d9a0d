// The single-precision real FFT of the vector library at every level beside FFTW's (and through
// the dispatchers with level 6 selected), the creation of its records at levels 0 to 6 beside
// FFTW's planning, and kernels of the higher levels.
// Run: build/release-bench/bin/bench_fft32
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "BenchSignal.h"
#include "dispatch/Operations.h"
#include "fft32/CodeletsF32.h"
#include "fft32/FusedRadixF32.h"
#include "fft32/LargeOrdersF32.h"
#include "fft32/LargeOrdersUpperF32.h"
#include "fft32/RealFFTEntriesF32.h"
#include "fft32/UpperKernelsF32.h"
#include "fftrecord/LevelTablesF32.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"

namespace {

using namespace vexaperf;

// range(0): order. Forward to CCS, caller's work buffer, out of place.
void BM_RealFFTForwardF32(benchmark::State& state) {
  const int order = int(state.range(0));
  RealFFTSpecF32* spec = nullptr;
  RealFFTCreateF32(&spec, order, 8, 0);
  const size_t N = size_t(1) << order;
  std::vector<float> x = BenchSignal(N), y(N + 2);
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
  std::vector<float> x = BenchSignal(N + 2), y(N);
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
  const std::vector<float> x = BenchSignal(N);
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

void BM_FFTWInverseF32(benchmark::State& state) {
  const int order = int(state.range(0));
  const size_t N = size_t(1) << order;
  fftwf_complex* in = fftwf_alloc_complex(N / 2 + 1);
  float* out = fftwf_alloc_real(N);
  // c2r overwrites its input; the plan runs on whatever it left, which costs the same.
  fftwf_plan plan = fftwf_plan_dft_c2r_1d(int(N), in, out, FFTW_MEASURE | FFTW_DESTROY_INPUT);
  const std::vector<float> x = BenchSignal(N + 2);
  std::memcpy(in, x.data(), (N + 2) * 4);
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

// Each level's create and free.
using CreateF32 = int (*)(RealFFTSpecF32**, int, int, int);
using FreeF32 = int (*)(RealFFTSpecF32*);
const CreateF32 kCreates[7] = {RealFFTCreateF32,    RealFFTCreateF32_L1, RealFFTCreateF32_L2,
                               RealFFTCreateF32_L3, RealFFTCreateF32_L4, RealFFTCreateF32_L5,
                               RealFFTCreateF32_L6};
const FreeF32 kFrees[7] = {RealFFTFreeF32,    RealFFTFreeF32_L1, RealFFTFreeF32_L2,
                           RealFFTFreeF32_L3, RealFFTFreeF32_L4, RealFFTFreeF32_L5,
                           RealFFTFreeF32_L6};

// range(0): level 0 to 6, range(1): order. Create and free of one record: every table of the
// level's layout, from the sine table on.
void BM_RealFFTCreateFreeF32(benchmark::State& state) {
  const int level = int(state.range(0)), order = int(state.range(1));
  for (auto _ : state) {
    RealFFTSpecF32* spec = nullptr;
    kCreates[level](&spec, order, 8, 0);
    benchmark::DoNotOptimize(spec);
    kFrees[level](spec);
  }
}

// FFTW's planning of the same real transform (FFTW_ESTIMATE, one thread), plan and destroy.
void BM_FFTWPlanF32(benchmark::State& state) {
  const size_t N = size_t(1) << state.range(0);
  float* in = fftwf_alloc_real(N);
  fftwf_complex* out = fftwf_alloc_complex(N / 2 + 1);
  for (auto _ : state) {
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(int(N), in, out, FFTW_ESTIMATE);
    benchmark::DoNotOptimize(plan);
    fftwf_destroy_plan(plan);
  }
  fftwf_free(in);
  fftwf_free(out);
}

void CreateOrders(benchmark::internal::Benchmark* b) {
  for (int level = 0; level <= 6; ++level)
    for (int order : {10, 16, 20}) b->Args({level, order});
}
BENCHMARK(BM_RealFFTCreateFreeF32)->Apply(CreateOrders);
BENCHMARK(BM_FFTWPlanF32)->Arg(10)->Arg(16)->Arg(20);

void FftOrders(benchmark::internal::Benchmark* b) {
  for (int order : {6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22}) b->Arg(order);
}
BENCHMARK(BM_RealFFTForwardF32)->Apply(FftOrders);
BENCHMARK(BM_RealFFTInverseF32)->Apply(FftOrders);
BENCHMARK(BM_FFTWForwardF32)->Apply(FftOrders);
BENCHMARK(BM_FFTWInverseF32)->Apply(FftOrders);

// The entries of one level with that level's record: forward to CCS or inverse from CCS, out of
// place, with a caller's work buffer. range(0): level, range(1): order, range(2): 0 forward,
// 1 inverse.
using EntryF32 = int (*)(const float*, float*, const RealFFTSpecF32*, uint8_t*);
void RunEntry(benchmark::State& state, EntryF32 entry, const RealFFTSpecF32* spec, int order,
              bool forward) {
  const size_t N = size_t(1) << order;
  // 64-byte-aligned arrays, as FFTW's rows get from fftwf_malloc.
  const std::vector<float> signal = BenchSignal(forward ? N : N + 2);
  float* x = fftwf_alloc_real(N + 2);
  float* y = fftwf_alloc_real(N + 2);
  std::memcpy(x, signal.data(), signal.size() * 4);
  std::vector<uint8_t> work(size_t(spec->workBytes) + 64);
  for (auto _ : state) {
    entry(x, y, spec, work.data());
    benchmark::DoNotOptimize(y);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
  fftwf_free(x);
  fftwf_free(y);
}

void BM_RealFFTLevelF32(benchmark::State& state) {
  const EntryF32 entries[7][2] = {{RealFFTForwardToCCSF32, RealFFTInverseFromCCSF32},
                                  {RealFFTForwardToCCSF32_L1, RealFFTInverseFromCCSF32_L1},
                                  {RealFFTForwardToCCSF32_L2, RealFFTInverseFromCCSF32_L2},
                                  {RealFFTForwardToCCSF32_L3, RealFFTInverseFromCCSF32_L3},
                                  {RealFFTForwardToCCSF32_L4, RealFFTInverseFromCCSF32_L4},
                                  {RealFFTForwardToCCSF32_L5, RealFFTInverseFromCCSF32_L5},
                                  {RealFFTForwardToCCSF32_L6, RealFFTInverseFromCCSF32_L6}};
  const int level = int(state.range(0)), order = int(state.range(1));
  const int direction = int(state.range(2));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF32* spec = nullptr;
  kCreates[level](&spec, order, 8, 0);
  RunEntry(state, entries[level][direction], spec, order, direction == 0);
  kFrees[level](spec);
}

// The dispatched create, transform and free with level 6 selected through the internal hook
// (the library itself stays at level 0). range(0): order, range(1): 0 forward, 1 inverse.
void BM_RealFFTDispatchedLevel6F32(benchmark::State& state) {
  if (!ProcessorSupportsLevel(6)) {
    state.SkipWithError("processor lacks level 6");
    return;
  }
  const ScopedCpuLevel selected(6);
  const int order = int(state.range(0)), direction = int(state.range(1));
  RealFFTSpecF32* spec = nullptr;
  DispatchRealFFTCreateF32(&spec, order, 8, 0);
  RunEntry(state,
           direction == 0 ? DispatchRealFFTForwardToCCSF32 : DispatchRealFFTInverseFromCCSF32, spec,
           order, direction == 0);
  DispatchRealFFTFreeF32(spec);
}

BENCHMARK(BM_RealFFTLevelF32)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, benchmark::CreateDenseRange(6, 22, 1), {0, 1}});
BENCHMARK(BM_RealFFTDispatchedLevel6F32)
    ->ArgsProduct({benchmark::CreateDenseRange(6, 22, 1), {0, 1}});
BENCHMARK(BM_FFTWForwardF32)->DenseRange(6, 22);
BENCHMARK(BM_FFTWInverseF32)->DenseRange(6, 22);

// The forward complex kernel of levels 1 to 3 (fused bit reversal and radix passes, n points)
// beside FFTW's single-precision complex plan of the same size.
using FusedKernel = void (*)(const float*, float*, int, const float*, const int32_t*, float*);
struct KernelLevel {
  FusedKernel fused;
  float* (*sine)(int32_t, float*);
  float* (*twiddles)(int32_t, const float*, int32_t, float*);
  int32_t* (*index)(int32_t, int32_t*);
};
const KernelLevel kKernelLevels[3] = {
    {ComplexFFTFusedF32_L1, BuildSineTableF32_L1, BuildMixedRadixTwiddlesF32_L1,
     BuildBitReversalIndexTable_L1},
    {ComplexFFTFusedF32_L2, BuildSineTableF32_L2, BuildMixedRadixTwiddlesF32_L2,
     BuildBitReversalIndexTable_L2},
    {ComplexFFTFusedF32_L3, BuildSineTableF32_L3, BuildMixedRadixTwiddlesF32_L3,
     BuildBitReversalIndexTable_L3}};

// A level's tables for 2^m complex points and the source, destination and work buffers.
struct ComplexBuffers {
  ComplexBuffers(int m, float* (*sineOf)(int32_t, float*),
                 float* (*twiddlesOf)(int32_t, const float*, int32_t, float*),
                 int32_t* (*indexOf)(int32_t, int32_t*))
      : n(size_t(1) << m) {
    sine = static_cast<float*>(fftwf_malloc(sizeof(float) * (n + 64)));
    tw = static_cast<float*>(fftwf_malloc(sizeof(float) * (2 * n + 64)));
    index = static_cast<int32_t*>(fftwf_malloc(sizeof(int32_t) * (n / 4 + 64)));
    src = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * n));
    dst = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * n));
    work = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * n));
    sineOf(m + 1, sine);
    twiddlesOf(m, sine, m + 1, tw);
    indexOf(m, index);
    for (size_t i = 0; i < 2 * n; ++i) src[i] = float(std::sin(0.37 * double(i)));
  }
  ~ComplexBuffers() {
    for (float* p : {sine, tw, src, dst, work}) fftwf_free(p);
    fftwf_free(index);
  }
  size_t n;
  float *sine, *tw, *src, *dst, *work;
  int32_t* index;
};

void BM_ComplexFusedF32(benchmark::State& state) {
  const KernelLevel& L = kKernelLevels[state.range(0) - 1];
  ComplexBuffers b(int(state.range(1)), L.sine, L.twiddles, L.index);
  for (auto _ : state) {
    L.fused(b.src, b.dst, int(b.n), b.tw, b.index, b.work);
    benchmark::DoNotOptimize(b.dst);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComplexFusedF32)->ArgsProduct({{1, 2, 3}, {8, 10, 12, 16}});

void BM_FFTWComplexF32(benchmark::State& state) {
  const int n = 1 << state.range(0);
  auto* in = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * size_t(n)));
  auto* out = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * size_t(n)));
  fftwf_plan plan = fftwf_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
  for (int i = 0; i < n; ++i) {
    in[i][0] = float(std::sin(0.37 * 2 * i));
    in[i][1] = float(std::sin(0.37 * (2 * i + 1)));
  }
  for (auto _ : state) {
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(BM_FFTWComplexF32)->Arg(8)->Arg(10)->Arg(12)->Arg(16)->Arg(17)->Arg(18)->Arg(19)->Arg(21);

// The large-order complex transforms of levels 1 to 6 behind the real orders 18 (19 at level 2)
// to 22, through the level's unscaled record, out of place.
// range(0): level, range(1): real order, range(2): 0 forward, 1 inverse.
using LargeTransform = void (*)(const RealFFTSpecF32*, const float*, float*, int, float*);
const struct {
  int (*create)(RealFFTSpecF32**, int, int, int);
  int (*release)(RealFFTSpecF32*);
  LargeTransform forward, inverse;
} kLargeLevels[6] = {
    {RealFFTCreateF32_L1, RealFFTFreeF32_L1, ComplexFFTLargeF32_L1, ComplexFFTLargeInverseF32_L1},
    {RealFFTCreateF32_L2, RealFFTFreeF32_L2, ComplexFFTLargeF32_L2, ComplexFFTLargeInverseF32_L2},
    {RealFFTCreateF32_L3, RealFFTFreeF32_L3, ComplexFFTLargeF32_L3, ComplexFFTLargeInverseF32_L3},
    {RealFFTCreateF32_L4, RealFFTFreeF32_L4, ComplexFFTLargeForwardF32_L4,
     ComplexFFTLargeInverseF32_L4},
    {RealFFTCreateF32_L5, RealFFTFreeF32_L5, ComplexFFTLargeForwardF32_L5,
     ComplexFFTLargeInverseF32_L5},
    {RealFFTCreateF32_L6, RealFFTFreeF32_L6, ComplexFFTLargeForwardF32_L6,
     ComplexFFTLargeInverseF32_L6}};

void BM_ComplexLargeF32(benchmark::State& state) {
  const auto& L = kLargeLevels[state.range(0) - 1];
  const int order = int(state.range(1)), n = 1 << (order - 1);
  const LargeTransform run = state.range(2) == 0 ? L.forward : L.inverse;
  RealFFTSpecF32* spec = nullptr;
  L.create(&spec, order, 8, 0);
  auto* src = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * size_t(n)));
  auto* dst = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * size_t(n)));
  auto* work = static_cast<float*>(fftwf_malloc(size_t(spec->workBytes)));
  for (int i = 0; i < 2 * n; ++i) src[i] = float(std::sin(0.37 * i));
  for (auto _ : state) {
    run(spec, src, dst, order - 1, work);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  for (float* p : {src, dst, work}) fftwf_free(p);
  L.release(spec);
}
BENCHMARK(BM_ComplexLargeF32)
    ->Args({1, 18, 0})
    ->Args({1, 20, 0})
    ->Args({1, 22, 0})
    ->Args({2, 19, 0})
    ->Args({2, 20, 0})
    ->Args({2, 22, 0})
    ->Args({3, 18, 0})
    ->Args({3, 20, 0})
    ->Args({3, 22, 0})
    ->Args({1, 18, 1})
    ->Args({1, 20, 1})
    ->Args({1, 22, 1})
    ->Args({2, 19, 1})
    ->Args({2, 20, 1})
    ->Args({2, 22, 1})
    ->Args({3, 20, 1})
    ->Args({3, 22, 1});
BENCHMARK(BM_ComplexLargeF32)->ArgsProduct({{4, 5, 6}, {20, 22}, {0, 1}});

// The middle-order complex transforms of levels 4 to 6, forward and inverse, out of place into an
// aligned destination, beside FFTW's single-precision complex plan of the same size.
// range(0): level, range(1): log2 M, range(2): 0 forward, 1 inverse.
using MiddleKernel = void (*)(const float*, float*, int64_t, const float*, const int32_t*, float*);
const struct {
  MiddleKernel forward, inverse;
  float* (*sine)(int32_t, float*);
  float* (*twiddles)(int32_t, const float*, int32_t, float*);
  int32_t* (*index)(int32_t, int32_t*);
} kMiddleLevels[3] = {{ComplexFFTForwardF32_L4, ComplexFFTInverseF32_L4, BuildSineTableF32_L4,
                       BuildMixedRadixTwiddlesF32_L4, BuildBitReversalIndexTable_L4},
                      {ComplexFFTForwardF32_L5, ComplexFFTInverseF32_L5, BuildSineTableF32_L5,
                       BuildMixedRadixTwiddlesF32_L5, BuildBitReversalIndexTable_L5},
                      {ComplexFFTForwardF32_L6, ComplexFFTInverseF32_L6, BuildSineTableF32_L6,
                       BuildMixedRadixTwiddlesF32_L6, BuildBitReversalIndexTable_L6}};

void BM_ComplexMiddleF32(benchmark::State& state) {
  const auto& L = kMiddleLevels[state.range(0) - 4];
  const MiddleKernel run = state.range(2) == 0 ? L.forward : L.inverse;
  ComplexBuffers b(int(state.range(1)), L.sine, L.twiddles, L.index);
  for (auto _ : state) {
    run(b.src, b.dst, int64_t(b.n), b.tw, b.index, b.work);
    benchmark::DoNotOptimize(b.dst);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComplexMiddleF32)->ArgsProduct({{4, 5, 6}, {9, 12, 16}, {0, 1}});
BENCHMARK(BM_FFTWComplexF32)->Arg(9);

// The forward codelet route of levels 4 to 6 as the entries run it: the real codelet up to order 4,
// above it the complex codelet of half the size, the X[0]/X[N/2] step and the recombination;
// beside FFTW's single-precision r2c plan of the same size. range(0): level, range(1): order.
using PlainCodelet = void (*)(const float*, float*);
const struct {
  PlainCodelet real[5], complex[3];
  void (*recombine)(float*, int, int, const float*);
  int (*create)(RealFFTSpecF32**, int, int, int);
  int (*free)(RealFFTSpecF32*);
} kCodeletLevels[3] = {
    {{RealFwdCodeletF32_1_L4, RealFwdCodeletF32_2_L4, RealFwdCodeletF32_4_L4,
      RealFwdCodeletF32_8_L4, RealFwdCodeletF32_16_L4},
     {ComplexFwdCodeletF32_16_L4, ComplexFwdCodeletF32_32_L4, nullptr},
     RealFFTRecombineFwdF32_L4,
     RealFFTCreateF32_L4,
     RealFFTFreeF32_L4},
    {{RealFwdCodeletF32_1_L5, RealFwdCodeletF32_2_L5, RealFwdCodeletF32_4_L5,
      RealFwdCodeletF32_8_L5, RealFwdCodeletF32_16_L5},
     {ComplexFwdCodeletF32_16_L5, ComplexFwdCodeletF32_32_L5, ComplexFwdCodeletF32_64_L5},
     RealFFTRecombineFwdF32_L5,
     RealFFTCreateF32_L5,
     RealFFTFreeF32_L5},
    {{RealFwdCodeletF32_1_L6, RealFwdCodeletF32_2_L6, RealFwdCodeletF32_4_L6,
      RealFwdCodeletF32_8_L6, RealFwdCodeletF32_16_L6},
     {ComplexFwdCodeletF32_16_L6, ComplexFwdCodeletF32_32_L6, ComplexFwdCodeletF32_64_L6},
     RealFFTRecombineFwdF32_L6,
     RealFFTCreateF32_L6,
     RealFFTFreeF32_L6}};

// One codelet route per iteration on y (2^order floats) with the level's record: route(x, y, spec).
template <typename Route>
void RunCodeletRoute(benchmark::State& state, int (*create)(RealFFTSpecF32**, int, int, int),
                     int (*free)(RealFFTSpecF32*), Route route) {
  if (!ProcessorSupportsLevel(int(state.range(0)))) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const int order = int(state.range(1));
  RealFFTSpecF32* spec = nullptr;
  create(&spec, order, 8, 0);
  const std::vector<float> x = BenchSignal(size_t(1) << order);
  std::vector<float> y(x.size());
  for (auto _ : state) {
    route(x, y, spec);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(x.size()));
  free(spec);
}

void BM_ForwardCodeletF32(benchmark::State& state) {
  const auto& L = kCodeletLevels[state.range(0) - 4];
  const int order = int(state.range(1)), n = 1 << order;
  RunCodeletRoute(state, L.create, L.free, [&](const auto& x, auto& y, RealFFTSpecF32* spec) {
    if (order <= 4) {
      L.real[order](x.data(), y.data());
    } else {
      L.complex[order - 5](x.data(), y.data());
      const float re = y[0], im = y[1];
      y[0] = re + im;
      y[1] = re - im;
      L.recombine(y.data(), n / 2, 1, spec->recombineForward);
    }
  });
}
void CodeletOrders(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "order"});
  for (int level = 4; level <= 6; ++level)
    for (int order = 3; order <= (level == 4 ? 6 : 7); ++order) b->Args({level, order});
}
BENCHMARK(BM_ForwardCodeletF32)->Apply(CodeletOrders);
BENCHMARK(BM_FFTWForwardF32)->DenseRange(3, 7);

// The inverse codelet route of levels 3 to 6 as the entries run it, in place: the real codelet up
// to order 4, above it R0 +- R(N/2), the inverse recombination and the complex codelet of half
// the size; beside FFTW's single-precision c2r plan. range(0): level, range(1): order.
const struct {
  PlainCodelet real[3], complex[3];
  void (*recombine)(const float*, float*, int, const float*);
  int (*create)(RealFFTSpecF32**, int, int, int);
  int (*free)(RealFFTSpecF32*);
} kInverseCodeletLevels[4] = {
    {{RealFFTInvCodeletF32_Order2_L3, RealFFTInvCodeletF32_Order3_L3,
      RealFFTInvCodeletF32_Order4_L3},
     {ComplexFFTInvCodeletF32_Size16_L3, ComplexFFTInvCodeletF32_Size32_L3, nullptr},
     RealFFTInverseRecombineF32_L3,
     RealFFTCreateF32_L3,
     RealFFTFreeF32_L3},
    {{RealFFTInvCodeletF32_Order2_L4, RealFFTInvCodeletF32_Order3_L4,
      RealFFTInvCodeletF32_Order4_L4},
     {ComplexFFTInvCodeletF32_Size16_L4, ComplexFFTInvCodeletF32_Size32_L4, nullptr},
     RealFFTInverseRecombineF32_L4,
     RealFFTCreateF32_L4,
     RealFFTFreeF32_L4},
    {{RealFFTInvCodeletF32_Order2_L5, RealFFTInvCodeletF32_Order3_L5,
      RealFFTInvCodeletF32_Order4_L5},
     {ComplexFFTInvCodeletF32_Size16_L5, ComplexFFTInvCodeletF32_Size32_L5,
      ComplexFFTInvCodeletF32_Size64_L5},
     RealFFTInverseRecombineF32_L5,
     RealFFTCreateF32_L5,
     RealFFTFreeF32_L5},
    {{RealFFTInvCodeletF32_Order2_L6, RealFFTInvCodeletF32_Order3_L6,
      RealFFTInvCodeletF32_Order4_L6},
     {ComplexFFTInvCodeletF32_Size16_L6, ComplexFFTInvCodeletF32_Size32_L6,
      ComplexFFTInvCodeletF32_Size64_L6},
     RealFFTInverseRecombineF32_L6,
     RealFFTCreateF32_L6,
     RealFFTFreeF32_L6}};

void BM_InverseCodeletF32(benchmark::State& state) {
  const auto& L = kInverseCodeletLevels[state.range(0) - 3];
  const int order = int(state.range(1)), n = 1 << order;
  RunCodeletRoute(state, L.create, L.free, [&](const auto& x, auto& y, RealFFTSpecF32* spec) {
    // The entry's copy into the destination, which the codelet then works on in place.
    std::memcpy(y.data(), x.data(), x.size() * 4);
    if (order <= 4) {
      L.real[order - 2](y.data(), y.data());
    } else {
      const float r0 = y[0], rh = y[1];
      y[0] = r0 + rh;
      y[1] = r0 - rh;
      L.recombine(y.data(), y.data(), n / 2, spec->recombineInverse);
      L.complex[order - 5](y.data(), y.data());
    }
  });
}
void InverseCodeletOrders(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "order"});
  for (int level = 3; level <= 6; ++level)
    for (int order = 3; order <= (level <= 4 ? 6 : 7); ++order) b->Args({level, order});
}
BENCHMARK(BM_InverseCodeletF32)->Apply(InverseCodeletOrders);
BENCHMARK(BM_FFTWInverseF32)->DenseRange(3, 7);

}  // namespace

BENCHMARK_MAIN();
