// The QZ7 editor's paint cost, the largest editor of the family, opened as `vexahost editor`
// opens it (the plug-in library, its bundle, the window layer) at 96 and 192 DPI while the
// host's audio thread renders held chords through the same effect, so voices, envelopes,
// modulated controls and meters move:
// - BM_FullRepaint: the whole window invalidated and painted into its surface;
// - BM_IdleTick: the refresh tick after a tick's worth of idle time (the panes poll the
//   kernel and invalidate what changed) and the paint it leads to.
// Each iteration is timed on its own; mean_ms, p50_ms, p99_ms and max_ms are over the
// iterations of one run, in real time, and cpu_* the same in the GUI thread's processor time
// (what the work costs when no other process takes the core). The goal is a real-time p99
// under 8 ms for the full repaint at 96 DPI.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngine.h"
#include "EditorSession.h"
#include "EffectSession.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "win/MessageQueue.h"
#include "win/SystemSettings.h"
#include "win/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
using vexahost::Ref;

constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 512;
constexpr int kTickMs = 33;  // the window layer's refresh period
// The modulation column's level meter shows the selected modulator: LFO 1, in the fourth row.
constexpr int32_t kModulatorSelection = 16386, kLfo1Row = 3;

// A chord of four notes held for 1.5 s in every 2 s, played round and round.
std::vector<vexahost::TimedMidiMessage> HeldChords() {
  std::vector<vexahost::TimedMidiMessage> midi;
  for (uint8_t note : {48, 55, 60, 64}) midi.push_back({0.0, {0x90, note, 100}});
  for (uint8_t note : {48, 55, 60, 64}) midi.push_back({1.5, {0x80, note, 0}});
  return midi;
}

// The build's plug-in, or the library VEXA_BENCH_QZ7 names (another build of it, to compare).
std::string PluginPath() {
  const char* other = std::getenv("VEXA_BENCH_QZ7");
  return other && *other ? other : VEXA_BENCH_QZ7;
}

struct Plugin {
  vexahost::PluginLibrary library{PluginPath()};
  vexahost::ClassSession cls{library, 0};
};

Plugin& ThePlugin() {
  static Plugin plugin;
  return plugin;
}

// One effect of the plug-in with its editor open at a DPI and the audio thread rendering through
// its processor, paced in real time, for as long as one benchmark runs.
class RunningEditor {
 public:
  explicit RunningEditor(int dpi) {
    win::SystemSettings settings = win::GetSystemSettings();
    settings.systemDpi = win::UINT(dpi);
    win::SetSystemSettings(settings);
    vexahost::HostModel::Get().SetSampleRate(kRate);
    vexahost::HostModel::Get().SetBlockSize(kBlock);
    Plugin& plugin = ThePlugin();
    const int32_t variant = plugin.cls.ChooseVariant(std::nullopt);
    fEffect = std::make_unique<vexahost::EffectSession>(plugin.cls, variant);
    fEffect->SetValue(kModulatorSelection, kLfo1Row);
    fEditor = std::make_unique<vexahost::EditorSession>(*fEffect);
    if (!fEditor->Window()) throw std::runtime_error("the editor made no window");

    int32_t inputs = 0, outputs = 0;
    plugin.cls.Class()->GetVariantChannels(variant, &inputs, &outputs);
    vexahost::EngineConfig config;
    config.channels = std::max(inputs, 1);
    config.inputs = inputs;
    config.outputs = outputs;
    config.block = kBlock;
    config.rate = kRate;
    config.paced = true;
    config.midiLoop = int64_t(2 * kRate);
    vexahost::AddMidi(config, HeldChords());
    fContext.blockSize = kBlock;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    fProc = Ref<IZunEffectProc>(fEffect->Effect()->CreateProc(&error, &fContext, 0));
    if (!fProc) throw std::runtime_error("cannot make the processor");
    config.midiPorts = vexahost::PortsOf(fEffect->Effect());
    if (config.midiPorts.empty()) throw std::runtime_error("the effect takes no MIDI");
    fSource = std::make_unique<vexahost::LoopSource>(std::vector<float>(), config.channels);
    fEngine = std::make_unique<vexahost::AudioEngine>(
        fProc.get(), fEffect->Settings()->GetRampSet(), config, *fSource, nullptr);
    fFeeder = std::thread([this] {
      try {
        fEngine->Run();
      } catch (const std::exception&) {
        fFailed = true;
      }
    });
    // The first paints and ticks, and notes sounding before anything is timed.
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    do vexahost::ServeGuiThread(100);
    while (fEngine->Rendered() < 8 * kBlock && !fFailed && Clock::now() < giveUp);
    vexahost::ServeGuiThread(300);
  }

  ~RunningEditor() {
    fEngine->Stop();
    fFeeder.join();
    fEngine.reset();
    fProc = Ref<IZunEffectProc>();
    fEditor.reset();
    vexahost::ServeGuiThread(0);  // what the closed window left queued
    fEffect.reset();
  }

  win::HWND Window() const { return fEditor->Window(); }
  bool AudioFailed() const { return fFailed; }
  int64_t Rendered() const { return fEngine->Rendered(); }

 private:
  std::unique_ptr<vexahost::EffectSession> fEffect;
  std::unique_ptr<vexahost::EditorSession> fEditor;
  vexahost::HostProcessingContext fContext;
  Ref<IZunEffectProc> fProc;
  std::unique_ptr<vexahost::LoopSource> fSource;
  std::unique_ptr<vexahost::AudioEngine> fEngine;
  std::thread fFeeder;
  std::atomic<bool> fFailed{false};
};

// The editor for one benchmark, or null with the benchmark skipped saying why.
std::unique_ptr<RunningEditor> Open(benchmark::State& state, int dpi) {
  try {
    return std::make_unique<RunningEditor>(dpi);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// The GUI thread's own processor time, which other processes' load leaves alone.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// One iteration's real and processor time.
class Stopwatch {
 public:
  Stopwatch() : fStart(Clock::now()), fThreadStart(ThreadSeconds()) {}
  double Real() const { return std::chrono::duration<double>(Clock::now() - fStart).count(); }
  double Thread() const { return ThreadSeconds() - fThreadStart; }

 private:
  Clock::time_point fStart;
  double fThreadStart;
};

// Mean, median, 99th percentile and maximum of the iterations, in milliseconds, as counters
// named with `prefix`.
void Report(benchmark::State& state, const std::string& prefix, std::vector<double> seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  auto at = [&](double q) {
    const size_t i = size_t(std::ceil(q * double(seconds.size()))) - 1;
    return 1e3 * seconds[std::min(i, seconds.size() - 1)];
  };
  const double mean =
      1e3 * std::accumulate(seconds.begin(), seconds.end(), 0.0) / double(seconds.size());
  state.counters[prefix + "mean_ms"] = mean;
  state.counters[prefix + "p50_ms"] = at(0.50);
  state.counters[prefix + "p99_ms"] = at(0.99);
  state.counters[prefix + "max_ms"] = 1e3 * seconds.back();
}

// Each iteration's real and processor time, for the counters at the end.
class Samples {
 public:
  void Add(benchmark::State& state, const Stopwatch& watch) {
    fCpu.push_back(watch.Thread());
    fReal.push_back(watch.Real());
    state.SetIterationTime(fReal.back());
  }
  void Report(benchmark::State& state) {
    ::Report(state, "", std::move(fReal));
    ::Report(state, "cpu_", std::move(fCpu));
  }

 private:
  std::vector<double> fReal, fCpu;
};

void CheckSize(benchmark::State& state, win::HWND window, int dpi) {
  win::RECT r{};
  win::GetWindowRect(window, &r);
  state.counters["width_px"] = double(r.right - r.left);
  state.counters["height_px"] = double(r.bottom - r.top);
  state.SetLabel(std::to_string(dpi) + " dpi");
}

void BM_FullRepaint(benchmark::State& state) {
  const int dpi = int(state.range(0));
  const std::unique_ptr<RunningEditor> editor = Open(state, dpi);
  if (!editor) return;
  const win::HWND window = editor->Window();
  Samples samples;
  for (auto _ : state) {
    vexahost::ServeGuiThread(0);  // what the editor and the timers queued meanwhile
    const Stopwatch watch;
    win::InvalidateRect(window, nullptr, 0);
    win::UpdateWindow(window);
    samples.Add(state, watch);
  }
  if (editor->AudioFailed()) state.SkipWithError("the audio render failed");
  samples.Report(state);
  CheckSize(state, window, dpi);
}

void BM_IdleTick(benchmark::State& state) {
  const int dpi = int(state.range(0));
  const std::unique_ptr<RunningEditor> editor = Open(state, dpi);
  if (!editor) return;
  const win::HWND window = editor->Window();
  Samples samples;
  int64_t painted = 0, ticks = 0;
  const int64_t renderedBefore = editor->Rendered();
  for (auto _ : state) {
    // The GUI thread idles for a tick's time while the audio thread renders on.
    vexahost::ServeGuiThread(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
    const Stopwatch watch;
    win::SendMessageW(window, win::WM_USER, 0, 0);  // the refresh timer's tick
    const bool dirty = win::GetUpdateRect(window, nullptr, 0) != 0;
    win::UpdateWindow(window);
    samples.Add(state, watch);
    painted += dirty;
    ++ticks;
  }
  if (editor->AudioFailed()) state.SkipWithError("the audio render failed");
  if (editor->Rendered() == renderedBefore) state.SkipWithError("the audio did not run");
  samples.Report(state);
  state.counters["painted"] = ticks ? double(painted) / double(ticks) : 0.0;
  CheckSize(state, window, dpi);
}

BENCHMARK(BM_FullRepaint)
    ->Arg(96)
    ->Arg(192)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleTick)
    ->Arg(96)
    ->Arg(192)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The plug-in reads its bundle and factory bank from the build's program-data folder unless
// told otherwise; what it writes for the user goes to a folder of its own.
class Folders {
 public:
  Folders() {
    setenv("VEXA_PROGRAMDATA", VEXA_BENCH_PROGRAMDATA, 0);
    char pattern[] = "/tmp/bench_qz7editor.XXXXXX";
    if (const char* made = mkdtemp(pattern)) fRoot = made;
    for (const char* var : {"VEXA_APPDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS"})
      if (!fRoot.empty()) setenv(var, (fRoot / var).c_str(), 1);
  }
  ~Folders() {
    std::error_code ignored;
    if (!fRoot.empty()) std::filesystem::remove_all(fRoot, ignored);
  }

 private:
  std::filesystem::path fRoot;
};

}  // namespace

int main(int argc, char** argv) {
  Folders folders;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
