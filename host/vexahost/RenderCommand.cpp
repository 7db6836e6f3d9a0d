// vexahost render: an audio file through an effect, block by block on an audio thread, with
// automation as host ramps and a MIDI file delivered on the host's MIDI thread. The main
// thread reads and writes the files in large pieces and hands frames to and from the audio
// thread through two rings, so small blocks cost render calls, not file calls.
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "Commands.h"
#include "EffectSession.h"
#include "FrameRing.h"
#include "MidiFile.h"
#include "OutputFile.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {
namespace {

// Frames the main thread reads or writes at once, at least; each ring holds four such pieces.
constexpr int64_t kChunkFrames = 16384;
// Frame positions beyond this are no frame count a render can reach.
constexpr double kMaxFrame = 9.0e15;
// A render running this long shows its progress on a terminal, updated this often.
constexpr auto kProgressAfter = std::chrono::seconds(2);
constexpr int kProgressEveryMs = 250;

struct AutomationPoint {
  int64_t frame;
  float value;
};

struct RenderArgs {
  std::string plugin, in, out, midi, preset;
  EffectChoice effect;
  std::optional<int32_t> rate;
  int32_t block = 512;
  bool acceptTruncated = false;
  // id -> points (seconds, value), as given
  std::map<int32_t, std::vector<std::pair<double, double>>> automation;
  double tempo = 120.0;  // beats per minute
  // The transport's changes: {seconds, playing}, in time order; it plays from the start
  // unless told otherwise.
  std::vector<std::pair<double, bool>> transport;
};

// "STATE[@TIME],..." with STATE play or stop and TIME in seconds (0 when left out), times
// in order.
bool ParseTransport(const std::string& text, std::vector<std::pair<double, bool>>& out) {
  size_t at = 0;
  double last = 0.0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t sign = item.find('@');
    const std::string state = item.substr(0, sign);
    double time = 0.0;
    if (sign != std::string::npos && (!ParseNumber(item.substr(sign + 1), time) || time < 0))
      return false;
    if ((state != "play" && state != "stop") || time < last) return false;
    out.emplace_back(time, state == "play");
    last = time;
    at = comma + 1;
  }
  return !out.empty();
}

// "ID:TIME=VALUE,TIME=VALUE,..." with times in seconds.
bool ParseAutomation(const std::string& text, int32_t& id,
                     std::vector<std::pair<double, double>>& points) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), INT32_MIN, INT32_MAX, id))
    return false;
  size_t at = colon + 1;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t eq = item.find('=');
    double time, value;
    if (eq == std::string::npos || !ParseNumber(item.substr(0, eq), time) ||
        !ParseNumber(item.substr(eq + 1), value) || time < 0)
      return false;
    points.emplace_back(time, value);
    at = comma + 1;
  }
  return !points.empty();
}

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
  AddEffectOptions(line, a.effect, "the first whose inputs match the file's channels",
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
              "value V; values as for --set",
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
      .Option("--tempo", "BPM",
              "the host's tempo in beats per minute, 1 to 1000, in 4/4; default 120",
              [&a](const std::string& v) {
                if (!ParseNumber(v, a.tempo) || a.tempo < 1.0 || a.tempo > 1000.0)
                  throw UsageError("bad --tempo '" + v + "' (1 to 1000 beats per minute)");
              })
      .Option("--transport", "play|stop[@S],...",
              "the host's transport: its state from S seconds on (0 when left out), in time "
              "order; a change takes effect from the block holding its time, and a stopped "
              "song position holds; default: playing from the start",
              [&a](const std::string& v) {
                a.transport.clear();
                if (!ParseTransport(v, a.transport))
                  throw UsageError("bad --transport '" + v +
                                   "' (expected play|stop[@SECONDS],... in time order)");
              })
      .Flag("--accept-truncated",
            "render an input that is cut short (fewer frames than its header promises) as far "
            "as it goes, instead of refusing it; the summary says how many frames were missing",
            [&a] { a.acceptTruncated = true; })
      .Notes(
          "Prints one line when done: the frames, blocks, automation slices, MIDI messages and "
          "silent blocks rendered and the value the processor reports. On a terminal, a render "
          "that runs for more than two seconds shows its progress on stderr.")
      .Example(
          "vexahost render build/release/lib/VexaTestProduct.so --in dry.wav --out wet.wav "
          "--set 4=7.5 --automate 1:0.5=0.25,1.0=0");
  return line;
}

// A wake-up call between the two render threads: a POSIX semaphore, whose post takes no lock
// and allocates nothing.
class Wakeup {
 public:
  Wakeup() { sem_init(&fSem, 0, 0); }
  ~Wakeup() { sem_destroy(&fSem); }
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;
  void Post() { sem_post(&fSem); }
  void Wait() {
    while (sem_wait(&fSem) != 0 && errno == EINTR) {
    }
  }
  // Until posted, or `ms` milliseconds passed.
  void WaitFor(int ms) {
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
      until.tv_sec += 1;
      until.tv_nsec -= 1000000000L;
    }
    while (sem_clockwait(&fSem, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
    }
  }

 private:
  sem_t fSem;
};

// What the two threads share: input frames in, rendered frames out, and the state words.
struct Exchange {
  Exchange(int inChannels, int outChannels, int64_t capacity)
      : in(inChannels, capacity), out(outChannels, capacity) {}
  FrameRing in, out;
  std::atomic<bool> inputEnded{false};  // main: every input frame is in the ring
  std::atomic<bool> stop{false};        // main: give up (a file failed)
  std::atomic<bool> finished{false};    // audio: done, or failed (then `failure` says why)
  std::string failure;
  Wakeup wakeAudio, wakeMain;
};

// The ports the processor opened on the host's MIDI service for this effect.
std::vector<int32_t> PortsOf(const void* effect) {
  std::vector<int32_t> ports;
  const auto all = HostMidi::Get().Ports();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].open && all[i].context == effect) ports.push_back(static_cast<int32_t>(i));
  return ports;
}

// Frees host buffers the render call handed back.
void FreeAll(std::vector<float*>& buffers) {
  for (float*& b : buffers) {
    ZunEffectHelper_FreeBuffer(nullptr, b);
    b = nullptr;
  }
}

// The progress line on a terminal: a thread of its own shows how many frames the audio thread
// rendered, once the render has run a while (also while a slow input holds the main thread),
// and clears the line at the end. Nothing when stderr is no terminal.
class Progress {
 public:
  Progress(const std::string& out, int64_t total, int rate, const FrameRing& rendered)
      : fOut(out), fTotal(total), fRate(rate), fRendered(rendered) {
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
      const int64_t done = std::min(fRendered.Published(), fTotal);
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
  const FrameRing& fRendered;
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

  // The variant: as asked, else the first one whose inputs match the file.
  int32_t variant = 0;
  int32_t inputs = 0, outputs = 0;
  if (a.effect.variant) {
    variant = session.ChooseVariant(a.effect.variant);
    session.Class()->GetVariantChannels(variant, &inputs, &outputs);
  } else {
    bool found = false;
    for (int32_t id : session.VariantIds()) {
      int32_t i = 0, o = 0;
      session.Class()->GetVariantChannels(id, &i, &o);
      if (i == in.Channels()) {
        variant = id, inputs = i, outputs = o, found = true;
        break;
      }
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

  // Automation: step points in frames.
  std::map<int32_t, std::vector<AutomationPoint>> automation;
  for (const auto& [id, points] : a.automation) {
    auto& out = automation[id];
    for (auto [time, value] : points)
      out.push_back({static_cast<int64_t>(std::llround(time * rate)), float(value)});
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.frame < y.frame; });
  }

  HostProcessingContext context;
  context.blockSize = a.block;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  Ref<IZunEffectProc> proc(effect.Effect()->CreateProc(&error, &context, 0));
  if (!proc) throw CommandError("cannot make the processor: " + ErrorText(error));
  ZunRampSet* ramps = effect.Settings()->GetRampSet();
  IZunEffectSettings* settings = effect.Settings();
  const std::vector<int32_t> ports = PortsOf(effect.Effect());
  if (!midi.empty() && ports.empty())
    throw CommandError("variant " + std::to_string(variant) + " takes no MIDI");

  OutputFile file(a.out);
  std::unique_ptr<AudioOutput> output = MakeAudioOutput(file, outputs, rate, promised);

  // Rings a whole number of blocks long, so a block never straddles their wrap.
  const int32_t B = a.block;
  const int64_t chunk = (kChunkFrames + B - 1) / B * B;
  Exchange x(in.Channels(), outputs, 4 * chunk);
  int64_t blocks = 0, slices = 0, midiSent = 0, silentBlocks = 0, bypassedBlocks = 0;

  // The audio thread: one render call per block. It touches no file; it waits on the rings
  // only when the main thread falls behind.
  std::thread audio([&] {
    try {
      const int32_t slots = std::max(inputs, outputs);
      const int channels = in.Channels();
      std::vector<float*> buffers(static_cast<size_t>(slots), nullptr);
      std::vector<uint64_t> status(static_cast<size_t>(slots), 0);
      HostTimeline timeline;
      timeline.samplesPerBeat = 60.0 * rate / a.tempo;
      size_t nextTransport = 0;
      size_t nextMidi = 0;
      std::map<int32_t, size_t> nextPoint;
      std::map<int32_t, float> current;
      for (const auto& [id, points] : automation) nextPoint[id] = 0;
      int64_t sinceWake = 0;
      for (int64_t start = 0;; start += B) {
        // The block's input, and room for its output.
        while (x.in.Readable() < B && !x.inputEnded.load(std::memory_order_acquire) &&
               !x.stop.load()) {
          x.wakeMain.Post();
          x.wakeAudio.Wait();
        }
        const int64_t ready = std::min<int64_t>(B, x.in.Readable());
        if (x.stop.load() || ready == 0) break;
        const int32_t frames = static_cast<int32_t>(ready);
        while (x.out.Writable() < frames && !x.stop.load()) {
          x.wakeMain.Post();
          x.wakeAudio.Wait();
        }
        if (x.stop.load()) break;
        int64_t span = frames;
        const float* dry = x.in.ReadSpan(span);

        for (int32_t c = 0; c < inputs; ++c) {
          VexaErrorInfo e = VexaCOM::FreshErrorInfo();
          float* b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
          if (!b) throw CommandError("the host has no buffer left");
          bool silent = true;
          for (int32_t i = 0; i < B; ++i) {
            b[i] = i < frames ? dry[size_t(i) * size_t(channels) + size_t(c)] : 0.0f;
            if (b[i] != 0.0f) silent = false;
          }
          buffers[size_t(c)] = b;
          status[size_t(c)] = silent ? 1 : 0;
        }
        for (int32_t c = inputs; c < slots; ++c) status[size_t(c)] = 0;

        // Slices: a new one at each automation point inside the block.
        std::vector<ScriptedSlice> script;
        std::vector<int32_t> cuts{0};
        for (auto& [id, points] : automation) {
          size_t& k = nextPoint[id];
          for (size_t j = k; j < points.size() && points[j].frame < start + B; ++j)
            if (points[j].frame > start)
              cuts.push_back(static_cast<int32_t>(points[j].frame - start));
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t s = 0; s < cuts.size(); ++s) {
          const int32_t offset = cuts[s];
          const int32_t end = s + 1 < cuts.size() ? cuts[s + 1] : B;
          ScriptedSlice slice{offset, end - offset, {}};
          for (auto& [id, points] : automation) {
            size_t& k = nextPoint[id];
            while (k < points.size() && points[k].frame <= start + offset)
              current[id] = points[k++].value;
            if (current.count(id)) slice.values[id] = current[id];
          }
          script.push_back(slice);
        }
        slices += static_cast<int64_t>(script.size());
        HostModel::Get().ScriptSlices(ramps, script);

        // The block's MIDI goes out on the host's MIDI thread before the block renders.
        std::vector<ZunMIDIEventRecord> records;
        while (nextMidi < midi.size() && midi[nextMidi].seconds * rate < double(start + B)) {
          const int64_t at = std::max<int64_t>(start, std::llround(midi[nextMidi].seconds * rate));
          records.push_back(HostMidi::MakeRecord(at, midi[nextMidi].bytes));
          ++nextMidi;
        }
        if (!records.empty()) {
          midiSent += static_cast<int64_t>(records.size());
          for (int32_t port : ports) HostMidi::Get().Send(port, records);
          HostMidi::Get().WaitDelivered();
        }

        // A transport change counts from the block that holds its time; a stopped song
        // position holds.
        while (nextTransport < a.transport.size() &&
               a.transport[nextTransport].first * rate < double(start + B))
          timeline.playing = a.transport[nextTransport++].second;

        VexaErrorInfo e = VexaCOM::FreshErrorInfo();
        proc->Render(&e, buffers.data(), status.data(), &timeline);
        if (e.code != 0) {
          FreeAll(buffers);
          throw CommandError("render failed at frame " + std::to_string(start) + ": " +
                             ErrorText(e));
        }
        // A bypassed effect passes its input through, as the host plays it; an output the
        // effect flags silent is silence, whatever its buffer holds.
        const bool bypassed = bypass && settings->IsBypassed();
        int64_t room = frames;
        float* wet = x.out.WriteSpan(room);
        bool allSilent = true;
        for (int32_t c = 0; c < outputs; ++c) {
          const float* b = buffers[size_t(c)];
          const bool silent = (status[size_t(c)] & 1) != 0 || !b;
          const int from = std::min(c, channels - 1);
          for (int32_t i = 0; i < frames; ++i) {
            float v = 0.0f;
            if (bypassed)
              v = inputs > 0 ? dry[size_t(i) * size_t(channels) + size_t(from)] : 0.0f;
            else if (!silent)
              v = b[i];
            wet[size_t(i) * size_t(outputs) + size_t(c)] = v;
          }
          if (!silent) allSilent = false;
        }
        if (allSilent) ++silentBlocks;
        if (bypassed) ++bypassedBlocks;
        FreeAll(buffers);
        x.in.Release(frames);
        x.out.Publish(frames);
        if (timeline.playing) timeline.Advance(B);
        ++blocks;
        if ((sinceWake += frames) >= chunk) {
          sinceWake = 0;
          x.wakeMain.Post();
        }
      }
    } catch (const std::exception& ex) {
      x.failure = ex.what();
    } catch (...) {
      x.failure = "render failed";
    }
    x.finished.store(true, std::memory_order_release);
    x.wakeMain.Post();
  });
  // On any way out the audio thread is told to stop and joined before the rings go.
  struct Join {
    Exchange& x;
    std::thread& t;
    ~Join() {
      x.stop.store(true);
      x.wakeAudio.Post();
      if (t.joinable()) t.join();
    }
  } join{x, audio};

  // The main thread: the files, in large pieces, and the progress line.
  Progress progress(a.out, promised, rate, x.out);
  int64_t read = 0, written = 0;
  bool inputDone = false;
  for (;;) {
    while (!inputDone && x.in.Writable() >= chunk) {
      int64_t room = chunk;
      float* span = x.in.WriteSpan(room);
      const int64_t n = in.Read(span, room);
      x.in.Publish(n);
      read += n;
      if (n < room || (lengthKnown && read >= available)) {
        inputDone = true;
        const bool missing = (lengthKnown && read < available) || !in.Failure().empty();
        if (missing && !a.acceptTruncated)
          throw CommandError(a.in + " is cut short" +
                             (in.Failure().empty() ? "" : " (" + in.Failure() + ")") +
                             ": its header promises " + std::to_string(available) +
                             " frames, the file ends after " + std::to_string(read) +
                             " (--accept-truncated renders what is there)");
        x.inputEnded.store(true, std::memory_order_release);
      }
      x.wakeAudio.Post();
    }
    const bool audioDone = x.finished.load(std::memory_order_acquire);
    while (x.out.Readable() >= chunk || (audioDone && x.out.Readable() > 0)) {
      int64_t n = chunk;
      const float* span = x.out.ReadSpan(n);
      output->Write(span, n);
      x.out.Release(n);
      written += n;
      x.wakeAudio.Post();
    }
    if (audioDone) break;
    x.wakeMain.Wait();
  }
  audio.join();
  const int32_t reported = proc->GetReportedValue();
  proc = Ref<IZunEffectProc>();
  if (!x.failure.empty()) throw CommandError(x.failure);
  output->Finish();
  file.Commit();
  std::string notes;
  if (bypassedBlocks > 0) notes += ", " + std::to_string(bypassedBlocks) + " bypassed";
  if (written < promised)
    notes += "; the input was cut short: " + std::to_string(promised - written) + " of " +
             std::to_string(promised) + " frames missing";
  else if (!in.Failure().empty())
    notes += "; the input ended early (" + in.Failure() + ")";
  std::printf(
      "rendered %lld frames of %s through variant %d into %s: %lld blocks of %d, %lld slices, %lld "
      "MIDI messages, %lld silent blocks%s; the processor reports %d\n",
      static_cast<long long>(written), a.in.c_str(), variant, a.out.c_str(),
      static_cast<long long>(blocks), a.block, static_cast<long long>(slices),
      static_cast<long long>(midiSent), static_cast<long long>(silentBlocks), notes.c_str(),
      reported);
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
