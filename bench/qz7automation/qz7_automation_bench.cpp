// QZ7 rendering 512-frame blocks at 48 kHz with a held four-note chord while the host automates
// K parameters (spread over the automatable ones), each stepped every M frames. "aligned"
// steps all K at the same frames (one slice carries K changes); "spread" staggers them, so
// that a slice starts at nearly every change. Counters: changes per second of wall time and
// x_realtime; the cost of one change is (time per block - time per block with K = 0) over the
// changes per block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "PluginLibrary.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;

// VEXA_BENCH_QZ7 names another QZ7.so to measure (an older build).
vexahost::ClassSession& Qz7() {
  static const char* other = std::getenv("VEXA_BENCH_QZ7");
  static vexahost::PluginLibrary library(other && *other ? other : QZ7_PATH);
  static vexahost::ClassSession cls(library, 0);
  return cls;
}

float RandomIn(const vexahost::ParamInfo& p, std::mt19937& rng) {
  std::uniform_real_distribution<double> d(0.0, 1.0);
  const double v = p.minimum + (p.maximum - p.minimum) * d(rng);
  return float(p.TakesWholeNumbers() ? std::clamp(std::round(v), p.minimum, p.maximum) : v);
}

// range(0): K parameters, range(1): M frames between steps of one parameter, range(2): 1 for
// spread steps, 0 for aligned ones.
void BM_Automation(benchmark::State& state) {
  const auto count = int32_t(state.range(0));
  const auto every = int32_t(state.range(1));
  const bool spread = state.range(2) != 0;
  vexahost::ClassSession& cls = Qz7();
  vexahost::HostModel::Get().SetSampleRate(kRate);
  vexahost::HostModel::Get().SetBlockSize(kBlock);
  const int32_t variant = cls.VariantIds().front();
  int32_t inputs = 0, outputs = 0;
  cls.Class()->GetVariantChannels(variant, &inputs, &outputs);
  vexahost::EffectSession effect(cls, variant);
  vexahost::HostProcessingContext context;
  context.blockSize = kBlock;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  vexahost::Ref<IZunEffectProc> proc(effect.Effect()->CreateProc(&error, &context, 0));
  if (!proc) {
    state.SkipWithError("cannot make the processor");
    return;
  }
  std::vector<const vexahost::ParamInfo*> automatable;
  for (const vexahost::ParamInfo& p : cls.Params())
    if ((p.flags & 0x8000) && p.IsNumber() && p.maximum > p.minimum &&
        (!cls.BypassParam() || p.id != *cls.BypassParam()))
      automatable.push_back(&p);
  if (count > int32_t(automatable.size())) {
    state.SkipWithError("fewer automatable parameters than asked");
    return;
  }
  // Evenly over the list, each with a few seeded values to step through.
  struct Lane {
    int32_t id;
    int32_t phase;
    std::vector<float> values;
  };
  std::vector<Lane> lanes;
  std::mt19937 rng(7);
  for (int32_t k = 0; k < count; ++k) {
    const vexahost::ParamInfo& p = *automatable[size_t(k) * automatable.size() / size_t(count)];
    Lane lane{p.id, spread ? int32_t(int64_t(k) * every / count) : 0, {}};
    for (int i = 0; i < 16; ++i) lane.values.push_back(RandomIn(p, rng));
    lanes.push_back(std::move(lane));
  }

  ZunRampSet* ramps = effect.Settings()->GetRampSet();
  const size_t room = size_t(kBlock) + 1;
  vexahost::HostModel::Get().ReserveScript(ramps, room, room * std::max<size_t>(lanes.size(), 1));

  std::vector<float*> buffers(size_t(std::max({inputs, outputs, 1})), nullptr);
  std::vector<uint64_t> status(buffers.size(), 0);
  vexahost::HostTimeline timeline;
  std::vector<int32_t> ports;
  const auto all = vexahost::HostMidi::Get().Ports();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].open && all[i].context == effect.Effect()) ports.push_back(int32_t(i));
  auto send = [&](std::vector<std::vector<uint8_t>> messages) {
    std::vector<ZunMIDIEventRecord> records;
    const int64_t at = timeline.SamplesToEventTime(timeline.samplePosition);
    for (const auto& m : messages) records.push_back(vexahost::HostMidi::MakeRecord(at, m));
    for (int32_t port : ports) vexahost::HostMidi::Get().Send(port, records);
    vexahost::HostMidi::Get().WaitDelivered();
  };
  int64_t position = 0;
  std::vector<int32_t> cuts;
  int64_t changes = 0;
  auto block = [&] {
    if (!lanes.empty()) {
      // Cuts at each step inside the block; each slice carries the values that step at its start.
      cuts.assign(1, 0);
      for (const Lane& lane : lanes)
        for (int64_t at = position + ((lane.phase - position) % every + every) % every;
             at < position + kBlock; at += every)
          cuts.push_back(int32_t(at - position));
      std::sort(cuts.begin(), cuts.end());
      cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
      vexahost::HostModel::BeginScript(ramps);
      for (size_t s = 0; s < cuts.size(); ++s) {
        const int32_t end = s + 1 < cuts.size() ? cuts[s + 1] : kBlock;
        vexahost::HostModel::AddSlice(ramps, cuts[s], end - cuts[s]);
        const int64_t at = position + cuts[s];
        for (const Lane& lane : lanes)
          if ((at - lane.phase) % every == 0 && at >= lane.phase) {
            const auto n = size_t((at - lane.phase) / every);
            vexahost::HostModel::AddSliceValue(ramps, lane.id, lane.values[n % lane.values.size()]);
            ++changes;
          }
      }
    }
    for (int32_t c = 0; c < inputs; ++c) buffers[size_t(c)] = nullptr;
    proc->Render(&error, buffers.data(), status.data(), &timeline);
    benchmark::DoNotOptimize(buffers[0]);
    for (float*& b : buffers) {
      ZunEffectHelper_FreeBuffer(nullptr, b);
      b = nullptr;
    }
    timeline.Advance(kBlock);
    position += kBlock;
  };
  send({{0x90, 48, 100}, {0x90, 55, 100}, {0x90, 60, 100}, {0x90, 64, 100}});
  for (int i = 0; i < 20; ++i) block();  // the first values and the chord's attack
  changes = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    block();
    frames += kBlock;
  }
  state.counters["x_realtime"] =
      benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
  state.counters["changes_per_block"] =
      benchmark::Counter(double(changes) / double(std::max<int64_t>(1, frames / kBlock)));
  send({{0xB0, 123, 0}});
}

// K = 0 is the reference; then a few parameters every few frames, many at once, and all of
// them spread as the battery's real-time row steps them.
BENCHMARK(BM_Automation)
    ->ArgNames({"K", "M", "spread"})
    ->Args({0, 512, 0})
    ->Args({1, 32, 0})
    ->Args({1, 4, 0})
    ->Args({16, 32, 0})
    ->Args({16, 32, 1})
    ->Args({64, 64, 1})
    ->Args({256, 512, 1})
    ->Args({256, 1500, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
