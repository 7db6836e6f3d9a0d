// QZ7 effect modules: frames per second in 512-frame stereo blocks at 48 kHz. A steady block
// runs the loop without ramp bookkeeping and reads whole-sample delays; a ramping one reads
// interpolated delays and walks the filter coefficients per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "qz7/engine/filters/DelayModule.h"
#include "qz7/engine/filters/ModulatedDelayModule.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int kBlock = 512;
constexpr float kRate = 48000.0f;

struct Stereo {
  std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
  std::vector<float> scratch = std::vector<float>(kBlock);
  float* channels[2] = {};
  uint8_t silent[2] = {0, 0};

  EffectBlock Next() {
    for (int i = 0; i < kBlock; ++i) {
      left[size_t(i)] = std::sin(0.07f * float(i));
      right[size_t(i)] = std::sin(0.05f * float(i));
    }
    channels[0] = left.data();
    channels[1] = right.data();
    silent[0] = silent[1] = 0;
    EffectBlock b;
    b.n = kBlock;
    b.channels = channels;
    b.silent = silent;
    b.scratch = scratch.data();
    return b;
  }
};

// range(0): filter mode; range(1): 1 when the delays and the filter angle ramp in every block.
void BM_Delay(benchmark::State& state) {
  DelayModule d;
  d.SetSampleRate(kRate);
  d.Allocate();
  d.SetEnabled(true);
  d.SetFilterMode(int32_t(state.range(0)));
  d.SetResonance(0.5f, 0);
  d.SetFreq1(2000.0f, 0);
  d.SetFreq2(3000.0f, 0);
  d.SetTime1Ms(250.0f, 0);
  d.SetTime2Ms(375.0f, 0);
  d.SetFeedback(0.5f, 0);
  d.SetMix(0.5f, 0);
  const bool ramping = state.range(1) != 0;
  Stereo io;
  bool up = false;
  for (auto _ : state) {
    if (ramping) {
      up = !up;
      d.SetTime1Ms(up ? 260.0f : 250.0f, kBlock);
      d.SetFreq1(up ? 2500.0f : 2000.0f, kBlock);
    }
    d.RenderStereo(io.Next());
    benchmark::DoNotOptimize(io.left.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Delay)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

template <class Module>
void BM_Modulated(benchmark::State& state) {
  Module m;
  m.SetSampleRate(kRate);
  m.Allocate();
  m.SetEnabled(true);
  m.SetRate(0.7f);
  m.SetDepth(0.8f, 0);
  m.SetMix(0.5f, 0);
  Stereo io;
  for (auto _ : state) {
    m.RenderStereo(io.Next());
    benchmark::DoNotOptimize(io.left.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Modulated<ChorusModule>);
BENCHMARK(BM_Modulated<FlangerModule>);

// One block of a gradual clear: two 10000-sample slices, the block passed through.
void BM_DelayClearingBlock(benchmark::State& state) {
  DelayModule d;
  d.SetSampleRate(kRate);
  d.Allocate();
  d.SetEnabled(true);
  Stereo io;
  for (auto _ : state) {
    d.Reset();
    d.RenderStereo(io.Next());
    benchmark::DoNotOptimize(d.Line(0).Data());
  }
}
BENCHMARK(BM_DelayClearingBlock);

}  // namespace

BENCHMARK_MAIN();
