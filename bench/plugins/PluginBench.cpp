// One row per product, class and variant: the render call's cost at 48 kHz in blocks of 512
// (stereo where the variant is), reported as times real time on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;

void RenderCost(benchmark::State& state, vexahost::ClassSession* cls, int32_t variant) {
  vexahost::HostModel::Get().SetSampleRate(kRate);
  vexahost::HostModel::Get().SetBlockSize(kBlock);
  int32_t inputs = 0, outputs = 0;
  cls->Class()->GetVariantChannels(variant, &inputs, &outputs);
  vexahost::EffectSession effect(*cls, variant);
  vexahost::HostProcessingContext context;
  context.blockSize = kBlock;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  vexahost::Ref<IZunEffectProc> proc(effect.Effect()->CreateProc(&error, &context, 0));
  if (!proc) {
    state.SkipWithError("cannot make the processor");
    return;
  }
  std::vector<float> noise(kBlock);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-0.5f, 0.5f);
  for (float& v : noise) v = d(rng);
  std::vector<float*> buffers(size_t(std::max({inputs, outputs, 1})), nullptr);
  std::vector<uint64_t> status(buffers.size(), 0);
  vexahost::HostTimeline timeline;
  int64_t frames = 0;
  for (auto _ : state) {
    for (int32_t c = 0; c < inputs; ++c) {
      buffers[size_t(c)] = ZunEffectHelper_AllocateBuffer(nullptr, &error);
      std::copy(noise.begin(), noise.end(), buffers[size_t(c)]);
      status[size_t(c)] = 0;
    }
    proc->Render(&error, buffers.data(), status.data(), &timeline);
    benchmark::DoNotOptimize(buffers[0]);
    for (float*& b : buffers) {
      ZunEffectHelper_FreeBuffer(nullptr, b);
      b = nullptr;
    }
    timeline.Advance(kBlock);
    frames += kBlock;
  }
  state.counters["x_realtime"] =
      benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::unique_ptr<vexahost::PluginLibrary>> libraries;
  std::vector<std::unique_ptr<vexahost::ClassSession>> classes;
  std::istringstream list(VEXA_BENCH_PLUGINS);
  for (std::string entry; std::getline(list, entry, ',');) {
    const size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    const std::string product = entry.substr(0, eq);
    libraries.push_back(std::make_unique<vexahost::PluginLibrary>(entry.substr(eq + 1)));
    for (int32_t index = 0;; ++index) {
      vexahost::Ref<VexaCOM::IVexaUnknown> probe(libraries.back()->GetClass(index));
      if (!probe) break;
      classes.push_back(std::make_unique<vexahost::ClassSession>(*libraries.back(), index));
      vexahost::ClassSession* cls = classes.back().get();
      for (int32_t variant : cls->VariantIds()) {
        int32_t in = 0, out = 0;
        cls->Class()->GetVariantChannels(variant, &in, &out);
        const std::string name = product + "/class" + std::to_string(index) + "/variant" +
                                 std::to_string(variant) + "(" + std::to_string(in) + "in," +
                                 std::to_string(out) + "out)";
        benchmark::RegisterBenchmark(name.c_str(), RenderCost, cls, variant);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
