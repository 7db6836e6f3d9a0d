// QZ7 voice filter and random sources: frames per second in 512-frame blocks at 48 kHz. The
// block renderers keep coefficients and state in locals with no per-frame branching; the
// baseline ticks the same cascade through the section objects, as a caller without them would
// (in single precision and without the ±4 limit, whose double-precision feedback products the
// low- and high-pass renderers pay for).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "qz7/engine/filters/FilterSection.h"
#include "qz7/engine/oscillators/RandomSources.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int kBlock = 512;

std::vector<float> Signal() {
  std::vector<float> v(kBlock);
  for (int i = 0; i < kBlock; ++i) v[size_t(i)] = std::sin(0.07f * float(i));
  return v;
}

FilterSection Section(int mode, int order) {
  FilterSection f(48000.0f);
  f.SetMode(mode);
  f.SetOrder(order);
  f.SetResonance(0.4f);
  f.SetCutoff(900.0f);
  f.SetModulatedCutoff(3000.0f);
  return f;
}

void BM_Render(benchmark::State& state) {
  FilterSection f = Section(int(state.range(0)), int(state.range(1)));
  const bool modulated = state.range(2) != 0;
  const std::vector<float> in = Signal(), mod = Signal();
  std::vector<float> out(kBlock);
  FilterSectionState st;
  for (auto _ : state) {
    if (modulated)
      f.RenderModulatedTo(in.data(), out.data(), mod.data(), kBlock, st);
    else
      f.RenderTo(in.data(), out.data(), kBlock, st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_Render)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 4}, {0, 1}})
    ->ArgNames({"mode", "order", "modulated"});

// The low-pass cascade of the same section through the section objects' virtual ticks.
void BM_TickSections(benchmark::State& state) {
  const int order = int(state.range(0));
  FilterSection f = Section(0, order);
  FilterSectionState st;
  float x = 0.0f;
  f.Render(&x, 1, st);  // designs set 0
  const FilterCoefficientSet& set = f.GetCoefficientSet(0);
  const Filter* sections[3] = {order >= 2 ? &set.sos[0] : nullptr,
                               order == 4 ? &set.sos[1] : nullptr, order & 1 ? &set.fos : nullptr};
  const std::vector<float> in = Signal();
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    for (int i = 0; i < kBlock; ++i) {
      float y = in[size_t(i)];
      if (sections[0])
        y = static_cast<const DirectForm2TransposeSOS<float>*>(sections[0])->Tick(y, st.v);
      if (sections[1])
        y = static_cast<const DirectForm2TransposeSOS<float>*>(sections[1])->Tick(y, st.v + 2);
      if (sections[2])
        y = static_cast<const DirectForm2TransposeFOS<float>*>(sections[2])->Tick(y, st.v + 4);
      out[size_t(i)] = y;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_TickSections)->Arg(1)->Arg(2)->Arg(4)->ArgName("order");

template <class Source>
void BM_Source(benchmark::State& state) {
  Source source;
  source.SetSampleRate(48000.0f);
  source.SetFrequency(static_cast<float>(state.range(0)));
  std::vector<float> out(kBlock);
  for (auto _ : state) {
    source.Render(out.data(), nullptr, kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK_TEMPLATE(BM_Source, WhiteNoise)->Arg(440);
BENCHMARK_TEMPLATE(BM_Source, PinkNoise)->Arg(440);
BENCHMARK_TEMPLATE(BM_Source, RandomWalkNoise)->Arg(5);
BENCHMARK_TEMPLATE(BM_Source, SampleAndHoldOsc)->Arg(5);
BENCHMARK_TEMPLATE(BM_Source, SampleAndRampOsc)->Arg(5);

}  // namespace

BENCHMARK_MAIN();
