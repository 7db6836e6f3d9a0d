// The direct correlation kernels of levels 1 to 6, one row per level and role at 64, 512 and
// 4096 terms (ramps of n outputs, full runs of n outputs), beside the level-0 inline sums of the
// same runs and a plain loop. Rate: multiply-adds per nanosecond.
// Run: build/release-bench/bin/bench_xcorr_kernels
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <cstdint>
#include <random>
#include <vector>

#include "levels/CpuLevels.h"
#include "xcorr/CorrKernels.h"

namespace vexaperf {
namespace {
#include "xcorr/DirectCorrelationL0.inc"
}  // namespace
}  // namespace vexaperf

namespace {

using namespace vexaperf;

template <typename T>
using Kernel = void (*)(const T*, const T*, int32_t, T*, int32_t);

template <typename T>
struct Row {
  int level;
  Kernel<T> fn[4];
};

#define VEXA_ROW(T, P, L)                                                         \
  Row<T> {                                                                        \
    L, {                                                                          \
      CorrRampDown##P##_L##L, CorrRampUp##P##_L##L, CorrFullShortFirst##P##_L##L, \
          CorrFullShortSecond##P##_L##L                                           \
    }                                                                             \
  }
const Row<float> kF32[] = {VEXA_ROW(float, F32, 1), VEXA_ROW(float, F32, 3),
                           VEXA_ROW(float, F32, 4), VEXA_ROW(float, F32, 5),
                           VEXA_ROW(float, F32, 6)};
const Row<double> kF64[] = {VEXA_ROW(double, F64, 1), VEXA_ROW(double, F64, 3),
                            VEXA_ROW(double, F64, 4), VEXA_ROW(double, F64, 5),
                            VEXA_ROW(double, F64, 6)};
#undef VEXA_ROW

const CorrRole kRoles[] = {CorrRole::RampDown, CorrRole::RampUp, CorrRole::FullShortFirst,
                           CorrRole::FullShortSecond};
const char* const kRoleNames[] = {"RampDown", "RampUp", "FullShortFirst", "FullShortSecond"};

// Inputs and output of one run of n outputs; level -1 is the level-0 inline sums, -2 a plain loop.
template <typename T>
void Run(benchmark::State& state, int level, Kernel<T> fn, int role) {
  const int32_t n = int32_t(state.range(0));
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<T> a(2 * size_t(n)), b(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  for (auto& x : a) x = T(u(gen));
  for (auto& x : b) x = T(u(gen));
  const bool ramp = role < 2, up = role == 1, second = role == 3;
  const T* aArg = second ? a.data() + n - 1 : a.data();
  T* outArg = up ? out.data() + n - 1 : out.data();
  for (auto _ : state) {
    if (level >= 1) {
      fn(aArg, b.data(), n, outArg, n);
    } else if (level == -1) {
      CorrelationRun(kRoles[role], aArg, b.data(), n, outArg, n);
    } else {
      for (int32_t k = 0; k < n; ++k) {
        T s = 0;
        const int32_t terms = ramp ? n - k : n;
        for (int32_t j = 0; j < terms; ++j) s += (second ? aArg[j - k] : aArg[k + j]) * b[j];
        outArg[up ? -k : k] = s;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double macs = ramp ? double(n) * (n + 1) / 2 : double(n) * n;
  state.counters["MAC/ns"] =
      benchmark::Counter(macs * double(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

template <typename T>
void RegisterAll(const char* precision, const Row<T>* rows, size_t count) {
  for (int role = 0; role < 4; ++role) {
    auto add = [&](const std::string& name, int level, Kernel<T> fn) {
      benchmark::RegisterBenchmark(name.c_str(),
                                   [=](benchmark::State& s) { Run<T>(s, level, fn, role); })
          ->Arg(64)
          ->Arg(512)
          ->Arg(4096);
    };
    const std::string base = std::string("Corr") + kRoleNames[role] + precision;
    add(base + "_PlainLoop", -2, nullptr);
    add(base + "_L0Inline", -1, nullptr);
    for (size_t i = 0; i < count; ++i)
      if (ProcessorSupportsLevel(rows[i].level))
        add(base + "_L" + std::to_string(rows[i].level), rows[i].level, rows[i].fn[role]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll("F32", kF32, std::size(kF32));
  RegisterAll("F64", kF64, std::size(kF64));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
