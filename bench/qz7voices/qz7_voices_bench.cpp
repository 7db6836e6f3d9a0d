// The synthesizer's engine and voice render: cost of one 512-frame block at 48 kHz with 1 and
// 8 held voices of a heavy patch (three oscillators with ring modulation, filter layout
// "-((F-D)||(F-D))-" with a fourth- and a second-order filter, chorus, delay and pattern gate),
// without and with stereo detune (which renders every oscillator a second time for the right
// side). "x_realtime" is seconds of audio rendered per second; the goal for 8 voices is at
// least 25.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "qz7/engine/notes/Engine.h"
#include "qz7/engine/voice/StereoProc.h"

using namespace VEXA_QXR_Lumora;

namespace {

constexpr int32_t kBlock = 512;
constexpr double kRate = 48000.0;

struct BenchSound : EngineSound {
  std::unique_ptr<AnalogSynth::StereoProc> proc;
  VoiceProc* GetProc() override { return proc.get(); }
  void FormatChanged() override { proc->SetSampleRate(); }
};

const std::pair<int32_t, float> kPatch[] = {
    // oscillators: band-limited sawtooth, band-limited rectangle, sine
    {1000, 1},
    {1008, 1},
    {1006, 0.5f},
    {1002, 1},
    {1005, 0.5f},
    {1020, 2},
    {1028, 1},
    {1026, 0.5f},
    {1022, 1},
    {1025, 0.4f},
    {1040, 0},
    {1048, 1},
    {1046, 0.5f},
    {1042, 1},
    {1045, 0.5f},
    // ring, volume, filter layout 10, drive, filter mix, two channels
    {1104, 0.2f},
    {1107, -6},
    {1111, 0},
    {1112, 10},
    {1113, 0.3f},
    {1114, 0.5f},
    {1115, 1},
    // filter 1: low-pass order 4; filter 2: high-pass order 2
    {1200, 0},
    {1201, 4},
    {1202, 1},
    {1203, 1200},
    {1204, 0.3f},
    {1210, 3},
    {1211, 2},
    {1212, 1},
    {1213, -1200},
    {1214, 0.2f},
    // amplitude envelope
    {1300, 0},
    {1302, 5},
    {1303, 200},
    {1304, 0.7f},
    {1306, 300},
    // chorus, delay, pattern gate, gate first
    {1917, 0},
    {1900, 1},
    {1901, 0.5f},
    {1902, 10},
    {1903, 0.5f},
    {1904, 0.5f},
    {1918, 0},
    {1905, 1},
    {1906, 250},
    {1907, 375},
    {1908, 0.4f},
    {1913, 0.3f},
    {1916, 0},
    {1927, 1},
    {1928, 0.5f},
    {1929, 12},
    {1931, 16},
    {1932, 21845},
    {1940, 4},
};

void BM_Voices(benchmark::State& state) {
  AnalogSynth::Engine engine;
  engine.SetSampleRate(kRate);
  engine.SetMaxBlockSize(kBlock);
  engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
  auto sound = std::make_unique<BenchSound>();
  sound->proc = std::make_unique<AnalogSynth::StereoProc>(&engine, nullptr);
  for (const auto& [id, v] : kPatch) sound->proc->OnPropertyChanged(id, v, 0.0f);
  sound->proc->OnPropertyChanged(1101, state.range(1) != 0 ? 10.0f : 0.0f, 0.0f);
  sound->proc->ActivateEffects();
  engine.SetSound(std::move(sound));
  engine.SetPolyphony(8);
  engine.Start(0, 0, 0);
  const auto voices = static_cast<int32_t>(state.range(0));
  for (int32_t v = 0; v < voices; ++v) engine.NoteOn(MakeNoteID(48 + 5 * v, nullptr), 0.8f, 0);
  std::vector<float> left(kBlock), right(kBlock);
  float* outputs[2] = {left.data(), right.data()};
  uint8_t silent[2] = {};
  uint64_t now = 0;
  auto block = [&] {
    engine.Render(outputs, silent, 2, nullptr, kBlock, 0);
    now += kBlock;
    engine.SetNow(now);
  };
  for (int i = 0; i < 20; ++i) block();  // past the attack, every voice sounding
  for (auto _ : state) {
    block();
    benchmark::DoNotOptimize(left.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
  state.counters["voices"] = static_cast<double>(engine.SoundingNoteCount());
}
// range(0): voices; range(1): 1 with stereo detune.
BENCHMARK(BM_Voices)->Args({1, 0})->Args({8, 0})->Args({1, 1})->Args({8, 1});

}  // namespace

BENCHMARK_MAIN();
