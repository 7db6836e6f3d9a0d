// vexahost render: an audio file through an effect, block by block on an audio thread, with
// automation as host ramps and a MIDI file delivered on the host's MIDI thread. The main
// thread reads and writes the files in large pieces and sends the MIDI ahead; the audio
// thread only renders (AudioEngine), so small blocks cost render calls, not file calls.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioEngine.h"
#include "AudioFiles.h"
#include "Commands.h"
#include "EffectSession.h"
#include "HostTimeOptions.h"
#include "MidiFile.h"
#include "OutputFile.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"
#include "host/HostRender.h"

namespace vexahost {
namespace {

// Frame positions beyond this are no frame count a render can reach.
constexpr double kMaxFrame = 9.0e15;
// A render running this long shows its progress on a terminal, updated this often.
constexpr auto kProgressAfter = std::chrono::seconds(2);
constexpr int kProgressEveryMs = 250;

struct RenderArgs {
  std::string plugin, in, out, midi, preset;
  EffectChoice effect;
  std::optional<int32_t> rate;
  int32_t block = 512;
  bool acceptTruncated = false;
  // id -> points (seconds, value), as given
  std::map<int32_t, std::vector<std::pair<double, double>>> automation;
  HostTimeArgs time;
};

CommandLine RenderLine(RenderArgs& a) {
  CommandLine line(
      "render",
      "Renders an audio file through an effect of the plug-in as a host plays it: one render "
      "call a block on an audio thread, parameter changes as automation ramps, MIDI delivered "
      "on the host's MIDI thread. The result goes to a file beside the output and replaces it "
      "only when the render is complete; Ctrl-C leaves the output as it was.");
  line.Positional("PLUGIN.so", "the plug-in library", a.plugin)
      .Required("--in", "FILE",
                "the audio to render: WAV, AIFF, FLAC or any file libsndfile reads, 1 "
                "to 64 channels; its sample rate is the render's",
                [&a](const std::string& v) { a.in = v; })
      .Required("--out", "FILE",
                "where the result goes: .wav or .aiff (32-bit float) or .flac (24-bit); "
                "never one of the input files",
                [&a](const std::string& v) { a.out = v; });
  AddEffectOptions(line, a.effect,
                   "the first whose inputs match the file's channels, else the first without "
                   "inputs (an instrument)",
                   "a parameter's value before rendering (repeatable), in the parameter's own "
                   "units and within its range (see vexahost list); the bypass parameter "
                   "bypasses the effect as a host does: the input passes through unchanged");
  line.Option("--rate", "HZ",
              "the sample rate in Hz, a whole number from 1000 to 768000; it must be the input's "
              "(there is no resampling); default: the input's",
              [&a](const std::string& v) {
                double hz = 0;
                if (!ParseNumber(v, hz) || hz != std::floor(hz) || hz < 1000 || hz > 768000)
                  throw UsageError("bad --rate '" + v + "' (a whole number of Hz, 1000 to 768000)");
                a.rate = static_cast<int32_t>(hz);
              })
      .Option("--block", "FRAMES", "frames per render call, 1 to 65536; default 512",
              [&a](const std::string& v) {
                if (!ParseInt(v, 1, 65536, a.block))
                  throw UsageError("bad block size '" + v + "' (1 to 65536 frames)");
              })
      .Option("--automate", "ID:T=V,...",
              "steps of an automatable parameter (repeatable): from T seconds on it takes the "
              "value V; values as for --set. A bridged VST 3 plug-in's stepped parameter has no "
              "ramp: its steps are scheduled on the host's timeline, so one that falls while the "
              "transport stands still takes effect when it plays again",
              [&a](const std::string& v) {
                int32_t id = 0;
                std::vector<std::pair<double, double>> points;
                if (!ParseAutomation(v, id, points))
                  throw UsageError("bad --automate '" + v +
                                   "' (expected ID:TIME=VALUE,..., times in seconds from 0)");
                auto& all = a.automation[id];
                all.insert(all.end(), points.begin(), points.end());
              })
      .Option("--midi", "FILE",
              "a Standard MIDI File (format 0, 1 or 2) played into the effect from time 0; its "
              "own tempo changes time its events (120 beats per minute until the first)",
              [&a](const std::string& v) { a.midi = v; })
      .Option("--preset", "FILE",
              "a preset file applied before the --set values (as vexahost preset load reads it)",
              [&a](const std::string& v) { a.preset = v; })
      .Flag("--accept-truncated",
            "render an input that is cut short (fewer frames than its header promises) as far "
            "as it goes, instead of refusing it; the summary says how many frames were missing",
            [&a] { a.acceptTruncated = true; });
  AddHostTimeOptions(line, a.time);
  line.Notes(
          "Prints one line when done: the frames, blocks, automation slices, MIDI messages and "
          "silent blocks rendered and the value the processor reports. On a terminal, a render "
          "that runs for more than two seconds shows its progress on stderr.")
      .Example(
          "vexahost render build/release/lib/VexaTestProduct.so --in dry.wav --out wet.wav "
          "--set 4=7.5 --automate 1:0.5=0.25,1.0=0");
  return line;
}

// The progress line on a terminal: a thread of its own shows how many frames the audio thread
// rendered, once the render has run a while (also while a slow input holds the main thread),
// and clears the line at the end. Nothing when stderr is no terminal.
class Progress {
 public:
  Progress(const std::string& out, int64_t total, int rate, const AudioEngine& engine)
      : fOut(out), fTotal(total), fRate(rate), fEngine(engine) {
    if (isatty(STDERR_FILENO) == 1 && total > 0) fTicker = std::thread([this] { Tick(); });
  }
  ~Progress() {
    if (!fTicker.joinable()) return;
    fStop.store(true);
    fWake.Post();
    fTicker.join();
    if (fWidth > 0) std::fprintf(stderr, "\r%*s\r", static_cast<int>(fWidth), "");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  void Tick() {
    const auto start = std::chrono::steady_clock::now();
    std::string last;
    while (!fStop.load()) {
      fWake.WaitFor(kProgressEveryMs);
      if (fStop.load() || std::chrono::steady_clock::now() - start < kProgressAfter) continue;
      const int64_t done = fEngine.Rendered();
      if (done >= fTotal) continue;  // finishing: the line goes in a moment
      char line[512];
      const int n = std::snprintf(line, sizeof line, "\rvexahost render: %s %3d%% (%.1f of %.1f s)",
                                  fOut.c_str(), static_cast<int>(100 * done / fTotal),
                                  double(done) / fRate, double(fTotal) / fRate);
      if (n <= 1 || line == last) continue;
      last = line;
      fWidth = std::max(fWidth, static_cast<size_t>(n - 1));
      std::fputs(line, stderr);
      std::fflush(stderr);
    }
  }

  std::string fOut;
  int64_t fTotal;
  int fRate;
  const AudioEngine& fEngine;
  std::atomic<bool> fStop{false};
  Wakeup fWake;
  size_t fWidth = 0;  // of the longest line shown, written by the ticker before it ends
  std::thread fTicker;
};

int Render(const RenderArgs& a) {
  if (!IsAudioOutputPath(a.out))
    throw UsageError(a.out + ": unknown output format (use .wav, .aiff or .flac)");
  // Refused before anything is written: the output must not be one of the files read.
  const std::pair<const std::string*, const char*> readFiles[] = {
      {&a.in, "--in"}, {&a.midi, "--midi"}, {&a.preset, "--preset"}, {&a.plugin, "the plug-in"}};
  for (auto [path, what] : readFiles)
    if (!path->empty() && SameFile(a.out, *path))
      throw UsageError("--out " + a.out + " is the file " + what + " names; write to another file");

  AudioInput in(a.in);
  const int rate = in.Rate();
  if (a.rate && *a.rate != rate)
    throw CommandError(a.in + " is at " + std::to_string(rate) + " Hz; --rate asks for " +
                       std::to_string(*a.rate) + " Hz (there is no resampling)");
  // Some streams do not say how long they are: then nothing can be found missing.
  const bool lengthKnown = in.Frames() >= 0 && in.Frames() < INT64_MAX / 4;
  const int64_t available = lengthKnown ? in.Frames() : 0;
  const int64_t promised = std::max(available, in.DeclaredFrames().value_or(available));
  if (promised > available && !a.acceptTruncated)
    throw CommandError(a.in + " is cut short: its header promises " + std::to_string(promised) +
                       " frames, the file holds " + std::to_string(available) +
                       " (--accept-truncated renders what is there)");
  std::vector<TimedMidiMessage> midi;
  if (!a.midi.empty()) midi = ReadMidiFile(a.midi);

  HostModel& host = HostModel::Get();
  host.SetSampleRate(rate);
  host.SetBlockSize(a.block);
  PluginLibrary library(a.plugin);
  ClassSession session(library, a.effect.classIndex);

  // The variant: as asked, else the first one whose inputs match the file, else the first
  // without inputs (an instrument, for which the file gives only the length and the rate).
  int32_t variant = 0;
  int32_t inputs = 0, outputs = 0;
  if (a.effect.variant) {
    variant = session.ChooseVariant(a.effect.variant);
    session.Class()->GetVariantChannels(variant, &inputs, &outputs);
  } else {
    bool found = false;
    for (int32_t wanted : {in.Channels(), 0}) {
      for (int32_t id : session.VariantIds()) {
        int32_t i = 0, o = 0;
        session.Class()->GetVariantChannels(id, &i, &o);
        if (i == wanted) {
          variant = id, inputs = i, outputs = o, found = true;
          break;
        }
      }
      if (found) break;
    }
    if (!found)
      throw CommandError("no variant takes " + std::to_string(in.Channels()) +
                         " input channels (see vexahost list)");
  }
  if (inputs != in.Channels() && inputs != 0)
    throw CommandError("variant " + std::to_string(variant) + " takes " + std::to_string(inputs) +
                       " input channels, " + a.in + " has " + std::to_string(in.Channels()));
  if (outputs < 1 || outputs > 64)
    throw CommandError("variant " + std::to_string(variant) + " has no outputs");

  EffectSession effect(session, variant);
  const std::optional<int32_t> bypass = session.BypassParam();
  // Every value is checked before any reaches the effect.
  for (auto [id, value] : a.effect.values) effect.CheckValue(id, value);
  for (const auto& [id, points] : a.automation) {
    for (auto [time, value] : points) {
      effect.CheckValue(id, value);
      if (time * rate > kMaxFrame)
        throw UsageError("--automate " + std::to_string(id) + ": time " + FormatNumber(time) +
                         " s is past any frame a render reaches");
    }
    const ParamInfo& p = effect.CheckValue(id, points.front().second);
    if (!(p.flags & 0x8000)) throw UsageError("parameter " + p.Label() + " cannot be automated");
  }
  if (!a.preset.empty()) LoadPresetFile(session, effect, a.preset);
  for (auto [id, value] : a.effect.values) {
    if (bypass && id == *bypass)
      effect.Settings()->SetBypassed(value != 0.0);  // the host's bypass switch
    else
      effect.SetValue(id, value);
  }

  EngineConfig config;
  config.channels = in.Channels();
  config.inputs = inputs;
  config.outputs = outputs;
  config.block = a.block;
  config.rate = rate;
  config.runsIdleChores = true;  // the main thread plays the host's GUI thread here
  AddAutomation(config, a.automation);
  AddMidi(config, midi);
  ApplyHostTime(a.time, config);
  if (bypass) config.bypassSwitch = effect.Settings();

  HostProcessingContext context;
  context.blockSize = a.block;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  Ref<IZunEffectProc> proc(effect.Effect()->CreateProc(&error, &context, 0));
  if (!proc) throw CommandError("cannot make the processor: " + ErrorText(error));
  config.midiPorts = PortsOf(effect.Effect());
  if (!midi.empty() && config.midiPorts.empty())
    throw CommandError("variant " + std::to_string(variant) + " takes no MIDI");

  OutputFile file(a.out);
  std::unique_ptr<AudioOutput> output = MakeAudioOutput(file, outputs, rate, promised);

  // The input as far as it goes; cut short, an error unless the user accepts it.
  class Source : public BlockSource {
   public:
    Source(AudioInput& in, const RenderArgs& a, bool lengthKnown, int64_t available)
        : fIn(in), fArgs(a), fLengthKnown(lengthKnown), fAvailable(available) {}
    int64_t Read(float* interleaved, int64_t frames) override {
      if (fEnded) return 0;
      const int64_t n = fIn.Read(interleaved, frames);
      fRead += n;
      if (n < frames || (fLengthKnown && fRead >= fAvailable)) {
        fEnded = true;
        const bool missing = (fLengthKnown && fRead < fAvailable) || !fIn.Failure().empty();
        if (missing && !fArgs.acceptTruncated)
          throw CommandError(fArgs.in + " is cut short" +
                             (fIn.Failure().empty() ? "" : " (" + fIn.Failure() + ")") +
                             ": its header promises " + std::to_string(fAvailable) +
                             " frames, the file ends after " + std::to_string(fRead) +
                             " (--accept-truncated renders what is there)");
      }
      return n;
    }

   private:
    AudioInput& fIn;
    const RenderArgs& fArgs;
    bool fLengthKnown;
    int64_t fAvailable;
    int64_t fRead = 0;
    bool fEnded = false;
  } source(in, a, lengthKnown, available);
  class Sink : public BlockSink {
   public:
    explicit Sink(AudioOutput& out) : fOut(out) {}
    void Write(const float* interleaved, int64_t frames) override {
      fOut.Write(interleaved, frames);
    }

   private:
    AudioOutput& fOut;
  } sink(*output);

  AudioEngine engine(proc.get(), effect.Settings()->GetRampSet(), std::move(config), source, &sink);
  {
    Progress progress(a.out, promised, rate, engine);
    engine.Run();
  }
  const int32_t reported = proc->GetReportedValue();
  proc = Ref<IZunEffectProc>();
  output->Finish();
  file.Commit();
  const int64_t written = engine.Written();
  std::string notes;
  if (engine.BypassedBlocks() > 0)
    notes += ", " + std::to_string(engine.BypassedBlocks()) + " bypassed";
  if (written < promised)
    notes += "; the input was cut short: " + std::to_string(promised - written) + " of " +
             std::to_string(promised) + " frames missing";
  else if (!in.Failure().empty())
    notes += "; the input ended early (" + in.Failure() + ")";
  std::printf(
      "rendered %lld frames of %s through variant %d into %s: %lld blocks of %d, %lld slices, %lld "
      "MIDI messages, %lld silent blocks%s; the processor reports %d\n",
      static_cast<long long>(written), a.in.c_str(), variant, a.out.c_str(),
      static_cast<long long>(engine.Blocks()), a.block, static_cast<long long>(engine.Slices()),
      static_cast<long long>(engine.MidiSent()), static_cast<long long>(engine.SilentBlocks()),
      notes.c_str(), reported);
  // What the plug-in told the host meanwhile (late or dropped MIDI, for one).
  for (const std::string& text : HostModel::Get().TextsFromPlugins())
    std::fprintf(stderr, "vexahost render: the plug-in says: %s\n", text.c_str());
  return kExitDone;
}

}  // namespace

int RunRender(const Args& args) {
  RenderArgs a;
  CommandLine line = RenderLine(a);
  return RunCommand("render", [&] {
    if (!line.Parse(args)) return kExitDone;
    return Render(a);
  });
}

}  // namespace vexahost
