// Forward and inverse double real FFTs of the vector library at every level and through the
// dispatch with level 6 selected, the small-order codelets
// of levels 0 to 4 and the small forward orders of levels 5 and 6, beside FFTW's r2c/c2r plans of
// the same size; the middle-order complex kernels and the large-order forward and inverse
// transforms of levels 1 to 4 beside FFTW's complex plan; the separate-array kernels of levels 2
// and 4 beside FFTW's split-array plan.
// Run: build/<config>/bin/bench_fft64
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dispatch/Operations.h"
#include "fft64/CodeletsF64.h"
#include "fft64/InverseLargeOrdersF64.h"
#include "fft64/KernelsF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/Level3F64.h"
#include "fft64/Level4F64.h"
#include "fft64/MiddleOrdersF64.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fft64/SplitKernelsF64.h"
#include "fftrecord/LevelTablesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"

namespace {

using namespace vexaperf;

std::vector<double> Signal(size_t n) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n + 2);
  for (auto& v : x) v = dist(rng);
  return x;
}

// Entry rows: range(0) the level (0 to 6; 7: the dispatched entries with level 6 selected through
// the internal hook), range(1) the order; out of place with a caller's work buffer.
using EntryF64 = int32_t (*)(const double*, double*, const RealFFTSpecF64*, uint8_t*);
using CreateF64 = int (*)(RealFFTSpecF64**, int, int, int);
using FreeF64 = int (*)(RealFFTSpecF64*);
constexpr int kDispatchedRow = 7;
const CreateF64 kCreate[8] = {RealFFTCreateF64,    RealFFTCreateF64_L1,     RealFFTCreateF64_L2,
                              RealFFTCreateF64_L3, RealFFTCreateF64_L4,     RealFFTCreateF64_L5,
                              RealFFTCreateF64_L6, DispatchRealFFTCreateF64};
const FreeF64 kFree[8] = {RealFFTFreeF64,    RealFFTFreeF64_L1,     RealFFTFreeF64_L2,
                          RealFFTFreeF64_L3, RealFFTFreeF64_L4,     RealFFTFreeF64_L5,
                          RealFFTFreeF64_L6, DispatchRealFFTFreeF64};
const EntryF64 kForwardCCS[8] = {RealFFTForwardToCCSF64,    RealFFTForwardToCCSF64_L1,
                                 RealFFTForwardToCCSF64_L2, RealFFTForwardToCCSF64_L3,
                                 RealFFTForwardToCCSF64_L4, RealFFTForwardToCCSF64_L5,
                                 RealFFTForwardToCCSF64_L6, DispatchRealFFTForwardToCCSF64};
const EntryF64 kInverseCCS[8] = {RealFFTInverseFromCCSF64,    RealFFTInverseFromCCSF64_L1,
                                 RealFFTInverseFromCCSF64_L2, RealFFTInverseFromCCSF64_L3,
                                 RealFFTInverseFromCCSF64_L4, RealFFTInverseFromCCSF64_L5,
                                 RealFFTInverseFromCCSF64_L6, DispatchRealFFTInverseFromCCSF64};

void EntryRow(benchmark::State& state, const EntryF64* entries) {
  const int row = int(state.range(0)), order = int(state.range(1));
  const int level = row == kDispatchedRow ? 6 : row;
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  ScopedCpuLevel selected(row == kDispatchedRow ? 6 : 0);
  RealFFTSpecF64* spec = nullptr;
  kCreate[row](&spec, order, 8, 0);
  const auto in = Signal(size_t(1) << order);
  std::vector<double> out(in.size());
  std::vector<uint8_t> work(size_t(spec->workBytes) + 64);
  for (auto _ : state) {
    entries[row](in.data(), out.data(), spec, work.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t(1) << order));
  kFree[row](spec);
}
void BM_VexaForwardCCS(benchmark::State& state) { EntryRow(state, kForwardCCS); }
void BM_VexaInverseCCS(benchmark::State& state) { EntryRow(state, kInverseCCS); }
void EntryArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "order"});
  for (int row = 0; row <= kDispatchedRow; ++row)
    for (int order = 4; order <= 22; ++order) b->Args({row, order});
}

void BM_FftwForward(benchmark::State& state) {
  const int n = 1 << state.range(0);
  double* in = fftw_alloc_real(size_t(n));
  fftw_complex* out = fftw_alloc_complex(size_t(n / 2 + 1));
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  const auto x = Signal(size_t(n));
  std::copy(x.begin(), x.begin() + n, in);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * n);
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}

void BM_FftwInverse(benchmark::State& state) {
  const int n = 1 << state.range(0);
  fftw_complex* in = fftw_alloc_complex(size_t(n / 2 + 1));
  double* out = fftw_alloc_real(size_t(n));
  // c2r overwrites its input; the plan runs on whatever it left, which costs the same.
  fftw_plan plan = fftw_plan_dft_c2r_1d(n, in, out, FFTW_MEASURE | FFTW_DESTROY_INPUT);
  const auto X = Signal(size_t(n) + 2);
  for (int k = 0; k <= n / 2; ++k) {
    in[k][0] = X[size_t(2 * k)];
    in[k][1] = X[size_t(2 * k + 1)];
  }
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * n);
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}

// Codelet rows: arguments (level, inverse, order); orders 2 to 5 run the real codelet, order 6
// the 32-point complex codelet the entries use for 64 doubles.
const CodeletSlotF64* CodeletTable(int level, bool inverse) {
  static const CodeletSlotF64* const kForward[] = {
      ForwardCodeletTableF64, ForwardCodeletTableF64_L1, ForwardCodeletTableF64_L2,
      ForwardCodeletTableF64_L3};
  static const CodeletSlotF64* const kInverse[] = {
      InverseCodeletTableF64, InverseCodeletTableF64_L1, InverseCodeletTableF64_L2,
      InverseCodeletTableF64_L3, InverseCodeletTableF64_L4};
  return inverse ? kInverse[level] : kForward[level];
}

void BM_Codelet(benchmark::State& state) {
  const int level = int(state.range(0));
  const bool inverse = state.range(1) != 0;
  const int order = int(state.range(2));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const auto codelet = CodeletTable(level, inverse)[order <= 5 ? order : 17].plain;
  const auto x = Signal(size_t(1) << order);
  std::vector<double> y(x.size());
  for (auto _ : state) {
    codelet(x.data(), y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t(1) << order));
}

void CodeletArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "inverse", "order"});
  for (int inverse = 0; inverse < 2; ++inverse)
    for (int level = 0; level <= (inverse ? 4 : 3); ++level)
      for (int order = 2; order <= 6; ++order) b->Args({level, inverse, order});
}

void SmallOrders(benchmark::internal::Benchmark* b) { b->DenseRange(2, 6); }

// The recombination table of a small order of level 5 or 6 (orders 5 to 7), from the 1024-point
// sine table as the record's set-up builds it.
const double* WideRecombineTable(int level, int order, bool inverse) {
  alignas(64) static double table[128];
  if (order < 5) return table;
  std::vector<double> sine(kSineTable1024F64, kSineTable1024F64 + 257);
  using Builder = void* (*)(int32_t, const double*, int32_t, void*);
  const Builder build =
      inverse ? (level == 5 ? BuildInverseRecombineF64_L5 : BuildInverseRecombineF64_L6)
              : (level == 5 ? BuildForwardRecombineF64_L5 : BuildForwardRecombineF64_L6);
  build(order, sine.data(), 10, table);
  return table;
}

// The small orders of levels 5 and 6 as their forward entries run them: the real codelet up to
// order 4; from order 5 the complex codelet of 2^(order-1) points, the DC and Nyquist step and
// the forward recombination on the level's table. Arguments (level, order).
void BM_WideForward(benchmark::State& state) {
  const int level = int(state.range(0));
  const int order = int(state.range(1));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const CodeletSlotF64* table = level == 5 ? ForwardCodeletTableF64_L5 : ForwardCodeletTableF64_L6;
  const auto recombine = level == 5 ? RealFFTForwardRecombineF64_L5 : RealFFTForwardRecombineF64_L6;
  const int n = 1 << order;
  const double* recombineTable = WideRecombineTable(level, order, false);
  const auto x = Signal(size_t(n));
  std::vector<double> y(x.size());
  for (auto _ : state) {
    if (order <= 4) {
      table[order].plain(x.data(), y.data());
    } else {
      table[order + 11].plain(x.data(), y.data());
      const double re = y[0], im = y[1];
      y[0] = re + im;
      y[1] = re - im;
      recombine(y.data(), n / 2, 1, recombineTable);
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void WideArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "order"});
  for (int level = 5; level <= 6; ++level)
    for (int order = 2; order <= 7; ++order) b->Args({level, order});
}

// The small orders of levels 5 and 6 as their inverse entries will run them: the real codelet up
// to order 4 on the DC-Nyquist-first spectrum; from order 5 the DC pair, the inverse
// recombination on the level's table and the complex codelet of 2^(order-1) points, in place.
// Arguments (level, order); FFTW's c2r plans of the same sizes are the BM_FftwInverse rows.
void BM_WideInverse(benchmark::State& state) {
  const int level = int(state.range(0));
  const int order = int(state.range(1));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const CodeletSlotF64* table = level == 5 ? InverseCodeletTableF64_L5 : InverseCodeletTableF64_L6;
  const auto recombine = level == 5 ? InverseRecombineF64_L5 : InverseRecombineF64_L6;
  const int n = 1 << order;
  const double* recombineTable = WideRecombineTable(level, order, true);
  const auto X = Signal(size_t(n));
  std::vector<double> y(X.size() - 2);
  for (auto _ : state) {
    if (order <= 4) {
      table[order].plain(X.data(), y.data());
    } else {
      y[0] = X[0] + X[1];
      y[1] = X[0] - X[1];
      recombine(X.data(), y.data(), n / 2, -1, recombineTable);
      table[order + 11].plain(y.data(), y.data());
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Codelet)->Apply(CodeletArgs);
BENCHMARK(BM_FftwForward)->Apply(SmallOrders);
BENCHMARK(BM_FftwInverse)->Apply(SmallOrders);
BENCHMARK(BM_WideForward)->Apply(WideArgs);
BENCHMARK(BM_FftwForward)->Arg(7);
BENCHMARK(BM_WideInverse)->Apply(WideArgs);
BENCHMARK(BM_FftwInverse)->Arg(7);
BENCHMARK(BM_VexaForwardCCS)->Apply(EntryArgs);
BENCHMARK(BM_FftwForward)->DenseRange(4, 22);
BENCHMARK(BM_VexaInverseCCS)->Apply(EntryArgs);
BENCHMARK(BM_FftwInverse)->DenseRange(4, 22);

// range(0): level 0 to 6, range(1): order. Create and free of one record: every table of the
// level's layout, from the sine table on.
void BM_RealFFTCreateFreeF64(benchmark::State& state) {
  using Create = int (*)(RealFFTSpecF64**, int, int, int);
  using Free = int (*)(RealFFTSpecF64*);
  const Create creates[7] = {RealFFTCreateF64,    RealFFTCreateF64_L1, RealFFTCreateF64_L2,
                             RealFFTCreateF64_L3, RealFFTCreateF64_L4, RealFFTCreateF64_L5,
                             RealFFTCreateF64_L6};
  const Free frees[7] = {RealFFTFreeF64,    RealFFTFreeF64_L1, RealFFTFreeF64_L2, RealFFTFreeF64_L3,
                         RealFFTFreeF64_L4, RealFFTFreeF64_L5, RealFFTFreeF64_L6};
  const int level = int(state.range(0)), order = int(state.range(1));
  for (auto _ : state) {
    RealFFTSpecF64* spec = nullptr;
    creates[level](&spec, order, 8, 0);
    benchmark::DoNotOptimize(spec);
    frees[level](spec);
  }
}

// FFTW's planning of the same real transform (FFTW_ESTIMATE, one thread), plan and destroy.
void BM_FFTWPlanF64(benchmark::State& state) {
  const size_t N = size_t(1) << state.range(0);
  double* in = fftw_alloc_real(N);
  fftw_complex* out = fftw_alloc_complex(N / 2 + 1);
  for (auto _ : state) {
    fftw_plan plan = fftw_plan_dft_r2c_1d(int(N), in, out, FFTW_ESTIMATE);
    benchmark::DoNotOptimize(plan);
    fftw_destroy_plan(plan);
  }
  fftw_free(in);
  fftw_free(out);
}

void CreateOrders(benchmark::internal::Benchmark* b) {
  for (int level = 0; level <= 6; ++level)
    for (int order : {10, 16, 20}) b->Args({level, order});
}
BENCHMARK(BM_RealFFTCreateFreeF64)->Apply(CreateOrders);
BENCHMARK(BM_FFTWPlanF64)->Arg(10)->Arg(16)->Arg(20);

// Middle-order complex kernels, arguments (level, inverse, log2 n), out of place into an aligned
// destination, on the tables of the level's record of order log2 n + 1.
void BM_MiddleKernelF64(benchmark::State& state) {
  using Kernel = void (*)(const double*, double*, uint64_t, const double*, const int32_t*, void*);
  const int level = int(state.range(0));
  const bool inverse = state.range(1) != 0;
  const int m = int(state.range(2));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  const Kernel kernels[2][2] = {{ComplexFFTFusedForwardF64_L1, ComplexFFTFusedInverseF64_L1},
                                {ComplexFFTFwdKernelF64_L2, ComplexFFTInvKernelF64_L2}};
  RealFFTSpecF64* spec = nullptr;
  (level == 1 ? RealFFTCreateF64_L1 : RealFFTCreateF64_L2)(&spec, m + 1, 8, 0);
  const size_t n = size_t(1) << m;
  auto* src = fftw_alloc_real(2 * n);
  auto* dst = fftw_alloc_real(2 * n);
  auto* work = fftw_alloc_real(2 * n);
  const auto x = Signal(2 * n);
  std::copy(x.begin(), x.begin() + 2 * n, src);
  const Kernel kernel = kernels[level - 1][inverse ? 1 : 0];
  for (auto _ : state) {
    kernel(src, dst, n, spec->twiddles, spec->bitReversal, work);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  for (double* p : {src, dst, work}) fftw_free(p);
  (level == 1 ? RealFFTFreeF64_L1 : RealFFTFreeF64_L2)(spec);
}

// Level 1 runs its kernel up to 16384 points (larger orders are its large-order transform).
void MiddleKernelArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "inverse", "log2n"});
  for (int level = 1; level <= 2; ++level)
    for (int inverse = 0; inverse < 2; ++inverse)
      for (int m : {8, 12, level == 1 ? 14 : 16}) b->Args({level, inverse, m});
}
BENCHMARK(BM_MiddleKernelF64)->Apply(MiddleKernelArgs);

// Large-order transforms of levels 1 to 4 at real order b (complex order b - 1), out of place
// into a 16-byte-aligned destination, on the level's own record (unscaled).
using LargeF64 = void (*)(const RealFFTSpecF64*, const double*, double*, int32_t, void*);

void RunLargeF64(benchmark::State& state, const LargeF64 (&byLevel)[4]) {
  const int level = int(state.range(0));
  const int m = int(state.range(1)) - 1;
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  const decltype(&RealFFTCreateF64_L1) create[4] = {RealFFTCreateF64_L1, RealFFTCreateF64_L2,
                                                    RealFFTCreateF64_L3, RealFFTCreateF64_L4};
  create[level - 1](&spec, m + 1, 8, 0);
  const size_t n = size_t(1) << m;
  auto* src = fftw_alloc_real(2 * n);
  auto* dst = fftw_alloc_real(2 * n);
  auto* work = fftw_alloc_real(size_t(spec->workBytes) / 8 + 8);
  const auto x = Signal(2 * n);
  std::copy(x.begin(), x.begin() + 2 * n, src);
  const LargeF64 large = byLevel[level - 1];
  for (auto _ : state) {
    large(spec, src, dst, m, work);
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  for (double* p : {src, dst, work}) fftw_free(p);
  const decltype(&RealFFTFreeF64_L1) release[4] = {RealFFTFreeF64_L1, RealFFTFreeF64_L2,
                                                   RealFFTFreeF64_L3, RealFFTFreeF64_L4};
  release[level - 1](spec);
}

void BM_LargeForwardF64(benchmark::State& state) {
  RunLargeF64(state, {ComplexFFTLargeForwardF64_L1, ComplexFFTFwdLargeF64_L2,
                      ComplexFFTFwdLargeF64_L3, ComplexFFTFwdLargeF64_L4});
}
BENCHMARK(BM_LargeForwardF64)
    ->ArgNames({"level", "realOrder"})
    ->ArgsProduct({{1, 2, 4}, {18, 20, 22}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeForwardF64)
    ->ArgNames({"level", "realOrder"})
    ->ArgsProduct({{3}, {16, 20, 22}})
    ->Unit(benchmark::kMillisecond);

void BM_LargeInverseF64(benchmark::State& state) {
  RunLargeF64(state, {RealFFTInverseLargeOrderF64_L1, RealFFTInverseLargeOrderF64_L2,
                      RealFFTInverseLargeOrderF64_L3, RealFFTInverseLargeOrderF64_L4});
}
BENCHMARK(BM_LargeInverseF64)
    ->ArgNames({"level", "realOrder"})
    ->ArgsProduct({{1, 2, 3, 4}, {18, 20, 22}})
    ->Unit(benchmark::kMillisecond);

// FFTW's complex double plan of the same size (FFTW_MEASURE, one thread), out of place.
void BM_FFTWComplexF64(benchmark::State& state) {
  const int n = 1 << state.range(0);
  const int sign = state.range(1) != 0 ? FFTW_BACKWARD : FFTW_FORWARD;
  auto* in = fftw_alloc_complex(size_t(n));
  auto* out = fftw_alloc_complex(size_t(n));
  fftw_plan plan = fftw_plan_dft_1d(n, in, out, sign, FFTW_MEASURE);
  const auto x = Signal(2 * size_t(n));
  for (int i = 0; i < n; ++i) {
    in[i][0] = x[size_t(2 * i)];
    in[i][1] = x[size_t(2 * i + 1)];
  }
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_FFTWComplexF64)->ArgsProduct({{8, 12, 14, 16}, {0, 1}});
// The complex sizes of the large-order rows (real orders 18, 20, 22), forward and backward.
BENCHMARK(BM_FFTWComplexF64)->ArgsProduct({{17, 19, 21}, {0, 1}})->Unit(benchmark::kMillisecond);

// Level 3: the forward kernel on bit-reversed points (n = 256, 4096), in place on its own output.
void BM_Level3KernelF64(benchmark::State& state) {
  const int m = int(state.range(0));
  if (!ProcessorSupportsLevel(3)) {
    state.SkipWithError("processor lacks the level");
    return;
  }
  RealFFTSpecF64* spec = nullptr;
  RealFFTCreateF64_L3(&spec, m + 1, 8, 0);
  const size_t n = size_t(1) << m;
  auto* data = fftw_alloc_real(2 * n);
  const auto x = Signal(2 * n);
  std::copy(x.begin(), x.begin() + 2 * n, data);
  for (auto _ : state) {
    ComplexFFTFwdKernelF64_L3(data, int32_t(n), spec->twiddles);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  fftw_free(data);
  RealFFTFreeF64_L3(spec);
}
BENCHMARK(BM_Level3KernelF64)->ArgName("log2n")->Arg(8)->Arg(12);

// FFTW at the complex size of real order 16 (19 and 21 are above).
BENCHMARK(BM_FFTWComplexF64)->ArgsProduct({{15}, {0}})->Unit(benchmark::kMillisecond);
// The sizes of the level-6 radix kernel rows (fft64_level6_bench.cpp) that no row above has.
BENCHMARK(BM_FFTWComplexF64)->Args({10, 0})->Args({10, 1})->Args({17, 1});

// Separate-array complex kernels, arguments (level, log2 n), forward, out of place into aligned
// arrays, on the tables of the level's record of order log2 n + 1.
// The record of order log2 n + 1 of level 2 or 4 (arguments level, log2 n), or null after
// skipping the row on a processor without the level.
RealFFTSpecF64* SplitRecord(benchmark::State& state) {
  const int level = int(state.range(0));
  if (!ProcessorSupportsLevel(level)) {
    state.SkipWithError("processor lacks the level");
    return nullptr;
  }
  RealFFTSpecF64* spec = nullptr;
  (level == 2 ? RealFFTCreateF64_L2 : RealFFTCreateF64_L4)(&spec, int(state.range(1)) + 1, 8, 0);
  return spec;
}

void BM_SplitKernelF64(benchmark::State& state) {
  const int level = int(state.range(0));
  RealFFTSpecF64* spec = SplitRecord(state);
  if (spec == nullptr) return;
  const size_t n = size_t(1) << state.range(1);
  double* arrays[4];
  for (double*& p : arrays) p = fftw_alloc_real(n);
  auto* work = fftw_alloc_real(2 * n);
  const auto x = Signal(2 * n);
  std::copy(x.begin(), x.begin() + n, arrays[0]);
  std::copy(x.begin() + n, x.begin() + 2 * n, arrays[1]);
  const auto kernel = level == 2 ? ComplexFFTFwdKernelSplitF64_L2 : ComplexFFTFwdKernelSplitF64_L4;
  for (auto _ : state) {
    kernel(arrays[0], arrays[1], arrays[2], arrays[3], int32_t(n), spec->twiddles,
           spec->bitReversal, work);
    benchmark::DoNotOptimize(arrays[2]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  for (double* p : arrays) fftw_free(p);
  fftw_free(work);
  (level == 2 ? RealFFTFreeF64_L2 : RealFFTFreeF64_L4)(spec);
}
BENCHMARK(BM_SplitKernelF64)->ArgNames({"level", "log2n"})->ArgsProduct({{2, 4}, {12, 16}});

// The separate-array butterfly pair (levels 2 and 4), forward, in place on bit-reversed arrays;
// each call first copies the input back in (two arrays of n doubles, part of the time).
void BM_SplitButterfliesF64(benchmark::State& state) {
  const int level = int(state.range(0));
  RealFFTSpecF64* spec = SplitRecord(state);
  if (spec == nullptr) return;
  const size_t n = size_t(1) << state.range(1);
  double* re = fftw_alloc_real(n);
  double* im = fftw_alloc_real(n);
  auto* work = fftw_alloc_real(2 * n);
  const auto x = Signal(2 * n);
  const auto butterflies =
      level == 2 ? ComplexFFTFwdButterfliesSplitF64_L2 : ComplexFFTFwdButterfliesSplitF64_L4;
  for (auto _ : state) {
    std::copy(x.begin(), x.begin() + n, re);
    std::copy(x.begin() + n, x.end(), im);
    butterflies(re, im, int64_t(n), spec->twiddles, work);
    benchmark::DoNotOptimize(re);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
  fftw_free(re);
  fftw_free(im);
  fftw_free(work);
  (level == 2 ? RealFFTFreeF64_L2 : RealFFTFreeF64_L4)(spec);
}
BENCHMARK(BM_SplitButterfliesF64)->ArgNames({"level", "log2n"})->ArgsProduct({{2, 4}, {12, 16}});

// FFTW's forward split-array plan of the same size (FFTW_MEASURE, one thread), out of place.
void BM_FFTWSplitF64(benchmark::State& state) {
  const int n = 1 << state.range(0);
  double* arrays[4];
  for (double*& p : arrays) p = fftw_alloc_real(size_t(n));
  fftw_iodim dim = {n, 1, 1};
  fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, arrays[0], arrays[1], arrays[2],
                                            arrays[3], FFTW_MEASURE);
  const auto x = Signal(2 * size_t(n));
  std::copy(x.begin(), x.begin() + n, arrays[0]);
  std::copy(x.begin() + n, x.begin() + 2 * n, arrays[1]);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(arrays[2]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  fftw_destroy_plan(plan);
  for (double* p : arrays) fftw_free(p);
}
BENCHMARK(BM_FFTWSplitF64)->Arg(12)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
