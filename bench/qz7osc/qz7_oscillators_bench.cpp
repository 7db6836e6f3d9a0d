// QZ7 oscillators: frames per second of each road (512-frame blocks at 44.1 kHz), and what a
// table set costs to build (the cache exists because of it) against reading it back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qz7/engine/oscillators/BLOscillators.h"
#include "qz7/engine/oscillators/ParabolaOsc.h"
#include "qz7/engine/oscillators/WavetableOsc.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int kBlock = 512;

enum Road { kPlain, kSyncOut, kReset, kFM };

template <class Osc>
void RenderRoad(benchmark::State& state, Osc& osc) {
  osc.SetSampleRate(44100.0f);
  osc.SetFrequency(static_cast<float>(state.range(1)));
  osc.SetShape(0.3f);
  std::vector<float> out(kBlock), fm(kBlock);
  for (int i = 0; i < kBlock; ++i) fm[size_t(i)] = std::sin(0.01f * float(i));
  std::vector<uint8_t> flags(kBlock, 0), sync(kBlock, 0);
  flags[100] = 1;
  for (auto _ : state) {
    switch (state.range(0)) {
      case kPlain: osc.Render(out.data(), nullptr, kBlock); break;
      case kSyncOut: osc.RenderSyncOut(out.data(), nullptr, kBlock, sync.data()); break;
      case kReset: osc.RenderSyncIn(out.data(), nullptr, kBlock, flags.data()); break;
      default: osc.RenderFM(out.data(), nullptr, kBlock, fm.data(), 0.5f); break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

template <class Osc>
void BM_Render(benchmark::State& state) {
  Osc osc;
  RenderRoad(state, osc);
}

void Roads(benchmark::internal::Benchmark* b) {
  for (int road : {kPlain, kSyncOut, kReset, kFM})
    for (int hz : {55, 440, 3520}) b->Args({road, hz});
  b->ArgNames({"road", "hz"});
}

BENCHMARK_TEMPLATE(BM_Render, BLRectangleOsc)->Apply(Roads);
BENCHMARK_TEMPLATE(BM_Render, BLSawtoothOsc)->Apply(Roads);
BENCHMARK_TEMPLATE(BM_Render, ParabolaOsc)->Apply(Roads);

// A factory wavetable with its upper levels loaded: two interpolated reads per sample for the
// aliased oscillator, four for the multi-resolution one.
template <class Osc>
void BM_Wavetable(benchmark::State& state) {
  MultiResWavetable table(std::string(QZ7_FACTORY_WAVETABLES) + "/Basic Shapes.wavetable");
  table.LoadFile();
  table.RequestLoad();
  while (table.BackgroundWorkPending()) std::this_thread::yield();
  Osc osc(&table);
  osc.SetWavePosition(0.4f);
  RenderRoad(state, osc);
  table.ReleaseUse();
  while (table.BackgroundWorkPending()) std::this_thread::yield();
}
BENCHMARK_TEMPLATE(BM_Wavetable, AliasedWavetableOsc)->Apply(Roads);
BENCHMARK_TEMPLATE(BM_Wavetable, MultiResWavetableOsc)->Apply(Roads);

void BM_BuildSet(benchmark::State& state) {
  for (auto _ : state) {
    qz7::BLTableSet set = qz7::BuildBLTableSet(qz7::BLWaveform::kRectangle);
    benchmark::DoNotOptimize(set.waves.data());
  }
}
BENCHMARK(BM_BuildSet)->Unit(benchmark::kMillisecond);

void BM_ReadCache(benchmark::State& state) {
  const std::string path = "/tmp/qz7bench-" + std::to_string(getpid()) + ".rectdata";
  {
    qz7::BinaryFile file;
    file.Open(path, "wb", 1);
    BLRectangleOsc::BuildTables(file);
  }
  for (auto _ : state) {
    qz7::BinaryFile file;
    file.Open(path, "rb", 1);
    qz7::BLTableSet set = qz7::ReadBLTableSet(file);
    benchmark::DoNotOptimize(set.waves.data());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReadCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
