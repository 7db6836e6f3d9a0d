// vexahost render: an audio file through an effect, block by block on an audio thread, with
// automation as host ramps and a MIDI file delivered on the host's MIDI thread.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "EffectSession.h"
#include "MidiFile.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {
namespace {

struct AutomationPoint {
  int64_t frame;
  float value;
};

struct RenderArgs {
  std::string plugin, in, out, midi, preset;
  int32_t classIndex = 0;
  bool hasVariant = false;
  int32_t variant = 0;
  double rate = 0.0;
  int32_t block = 512;
  std::vector<std::pair<int32_t, double>> values;
  // id -> points in seconds, as given
  std::map<int32_t, std::vector<std::pair<double, double>>> automation;
  double tempo = 120.0;  // beats per minute
  // The transport's changes: {seconds, playing}, in time order; it plays from the start
  // unless told otherwise.
  std::vector<std::pair<double, bool>> transport;
};

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt(const std::string& text, int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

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
  if (colon == std::string::npos || !ParseInt(text.substr(0, colon), id)) return false;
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

int Usage(const char* why, const std::string& what) {
  std::fprintf(stderr, "vexahost render: %s%s\n", why, what.c_str());
  std::fprintf(stderr,
               "usage: vexahost render PLUGIN.so --in in.wav --out out.wav [--class N] [--variant "
               "V] [--rate R]\n"
               "       [--block B] [--set ID=VALUE ...] [--automate ID:TIME=VALUE,... ...] [--midi "
               "file.mid]\n"
               "       [--preset FILE] [--tempo BPM] [--transport play|stop[@SECONDS],...]\n");
  return 2;
}

int Parse(const Args& args, RenderArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& o = args[i];
    const bool next = i + 1 < args.size();
    if (o == "--in" && next) {
      a.in = args[++i];
    } else if (o == "--out" && next) {
      a.out = args[++i];
    } else if (o == "--midi" && next) {
      a.midi = args[++i];
    } else if (o == "--preset" && next) {
      a.preset = args[++i];
    } else if (o == "--class" && next) {
      if (!ParseInt(args[++i], a.classIndex) || a.classIndex < 0)
        return Usage("bad class index ", args[i]);
    } else if (o == "--variant" && next) {
      a.hasVariant = true;
      if (!ParseInt(args[++i], a.variant)) return Usage("bad variant ", args[i]);
    } else if (o == "--rate" && next) {
      if (!ParseNumber(args[++i], a.rate) || a.rate < 1000.0 || a.rate > 768000.0)
        return Usage("bad rate ", args[i]);
    } else if (o == "--block" && next) {
      if (!ParseInt(args[++i], a.block) || a.block < 1 || a.block > 65536)
        return Usage("bad block size ", args[i]);
    } else if (o == "--set" && next) {
      int32_t id;
      double v;
      if (!ParseIdValue(args[++i], id, v)) return Usage("bad --set (expected ID=VALUE): ", args[i]);
      a.values.emplace_back(id, v);
    } else if (o == "--automate" && next) {
      int32_t id;
      std::vector<std::pair<double, double>> points;
      if (!ParseAutomation(args[++i], id, points))
        return Usage("bad --automate (expected ID:TIME=VALUE,...): ", args[i]);
      auto& all = a.automation[id];
      all.insert(all.end(), points.begin(), points.end());
    } else if (o == "--tempo" && next) {
      if (!ParseNumber(args[++i], a.tempo) || a.tempo < 1.0 || a.tempo > 1000.0)
        return Usage("bad tempo (1 to 1000 beats per minute) ", args[i]);
    } else if (o == "--transport" && next) {
      a.transport.clear();
      if (!ParseTransport(args[++i], a.transport))
        return Usage("bad --transport (expected play|stop[@SECONDS],... in time order): ", args[i]);
    } else if (o.rfind("--", 0) == 0 || !a.plugin.empty()) {
      return Usage("unexpected argument ", o);
    } else {
      a.plugin = o;
    }
  }
  if (a.plugin.empty() || a.in.empty() || a.out.empty())
    return Usage("", "PLUGIN.so, --in and --out are needed");
  return 0;
}

struct SndFile {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  ~SndFile() {
    if (file) sf_close(file);
  }
};

// A file made next to `target` (same folder, so the final rename stays on one file system);
// removed unless committed.
struct TemporaryBeside {
  std::string target, name;
  int fd = -1;
  bool committed = false;

  explicit TemporaryBeside(const std::string& path) : target(path) {
    const std::filesystem::path p(path);
    std::string hidden = ".";
    hidden += p.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (p.parent_path() / hidden).string();
    fd = mkstemp(pattern.data());
    if (fd < 0) throw CommandError(path + ": cannot write audio: " + std::strerror(errno));
    name = pattern;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  void Commit() {
    if (std::rename(name.c_str(), target.c_str()) != 0)
      throw CommandError(target + ": cannot write audio: " + std::strerror(errno));
    committed = true;
  }
  ~TemporaryBeside() {
    if (fd >= 0) ::close(fd);
    if (!committed) ::unlink(name.c_str());
  }
};

int OutputFormat(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == ".wav") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (ext == ".aif" || ext == ".aiff") return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  throw CommandError(path + ": unknown output format (use .wav, .aiff or .flac)");
}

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

int Render(const RenderArgs& a) {
  SndFile in;
  {
    std::error_code ec;
    if (!std::filesystem::exists(a.in, ec)) throw CommandError(a.in + ": no such file");
  }
  in.file = sf_open(a.in.c_str(), SFM_READ, &in.info);
  if (!in.file) throw CommandError(a.in + ": cannot read audio: " + sf_strerror(nullptr));
  if (in.info.channels < 1 || in.info.channels > 64)
    throw CommandError(a.in + ": unsupported channel count");
  const double rate = a.rate > 0 ? a.rate : in.info.samplerate;
  if (static_cast<int>(rate) != in.info.samplerate)
    throw CommandError(a.in + " is at " + std::to_string(in.info.samplerate) +
                       " Hz; --rate asks for " + FormatNumber(rate) + " Hz (no resampling)");
  std::vector<TimedMidiMessage> midi;
  if (!a.midi.empty()) midi = ReadMidiFile(a.midi);

  HostModel& host = HostModel::Get();
  host.SetSampleRate(rate);
  host.SetBlockSize(a.block);
  PluginLibrary library(a.plugin);
  ClassSession session(library, a.classIndex);

  // The variant: as asked, else the first one whose inputs match the file.
  int32_t variant = 0;
  int32_t inputs = 0, outputs = 0;
  if (a.hasVariant) {
    variant = a.variant;
    const auto ids = session.VariantIds();
    if (std::find(ids.begin(), ids.end(), variant) == ids.end())
      throw CommandError("the plug-in has no variant " + std::to_string(variant));
    session.Class()->GetVariantChannels(variant, &inputs, &outputs);
  } else {
    bool found = false;
    for (int32_t id : session.VariantIds()) {
      int32_t i = 0, o = 0;
      session.Class()->GetVariantChannels(id, &i, &o);
      if (i == in.info.channels) {
        variant = id, inputs = i, outputs = o, found = true;
        break;
      }
    }
    if (!found)
      throw CommandError("no variant takes " + std::to_string(in.info.channels) +
                         " input channels (see vexahost list)");
  }
  if (inputs != in.info.channels && inputs != 0)
    throw CommandError("variant " + std::to_string(variant) + " takes " + std::to_string(inputs) +
                       " input channels, " + a.in + " has " + std::to_string(in.info.channels));
  if (outputs < 1 || outputs > 64)
    throw CommandError("variant " + std::to_string(variant) + " has no outputs");

  EffectSession effect(session, variant);
  if (!a.preset.empty()) {
    Ref<MemoryVexaStream> settings = SettingsFromFile(session, a.preset);
    effect.ApplySettingsList(settings.get());
  }
  for (auto [id, value] : a.values) effect.SetValue(id, value);

  // Automation: step points in frames, for ramped parameters only.
  std::map<int32_t, std::vector<AutomationPoint>> automation;
  for (const auto& [id, points] : a.automation) {
    uint16_t type = 0, flags = 0;
    char name[256] = {};
    HostTextRecord text{name, 1, sizeof name};
    session.Class()->GetParameterInfo(id, &text, &type, &flags);
    if (!(flags & 0x8000))
      throw CommandError("parameter " + std::to_string(id) + " cannot be automated");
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
  const std::vector<int32_t> ports = PortsOf(effect.Effect());
  if (!midi.empty() && ports.empty())
    throw CommandError("variant " + std::to_string(variant) + " takes no MIDI");

  // The output goes to a temporary file beside it and replaces the target only when the render
  // succeeded: a failed render keeps an earlier file, and --out naming the input cannot empty it.
  SndFile out;
  out.info.samplerate = static_cast<int>(rate);
  out.info.channels = outputs;
  out.info.format = OutputFormat(a.out);
  TemporaryBeside temporary(a.out);
  out.file = sf_open_fd(temporary.fd, SFM_WRITE, &out.info, SF_TRUE);
  if (!out.file) throw CommandError(a.out + ": cannot write audio: " + sf_strerror(nullptr));
  temporary.fd = -1;  // closed with the sound file

  const int64_t total = in.info.frames;
  std::atomic<int64_t> done{0};
  std::atomic<bool> finished{false};
  std::string failure;
  int64_t blocks = 0, slices = 0, midiSent = 0, silentBlocks = 0;

  // The audio thread: one render call per block.
  std::thread audio([&] {
    try {
      const int32_t B = a.block;
      const int32_t slots = std::max(inputs, outputs);
      std::vector<float> interleaved(static_cast<size_t>(B) *
                                     size_t(std::max(in.info.channels, outputs)));
      std::vector<float*> buffers(static_cast<size_t>(slots), nullptr);
      std::vector<uint64_t> status(static_cast<size_t>(slots), 0);
      HostTimeline timeline;
      timeline.samplesPerBeat = 60.0 * rate / a.tempo;
      size_t nextTransport = 0;
      size_t nextMidi = 0;
      std::map<int32_t, size_t> nextPoint;
      std::map<int32_t, float> current;
      for (int64_t start = 0; start < total; start += B) {
        const int32_t frames = static_cast<int32_t>(std::min<int64_t>(B, total - start));
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);
        if (sf_readf_float(in.file, interleaved.data(), frames) != frames)
          throw CommandError(a.in + ": read error");
        for (int32_t c = 0; c < inputs; ++c) {
          VexaErrorInfo e = VexaCOM::FreshErrorInfo();
          float* b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
          if (!b) throw CommandError("the host has no buffer left");
          bool silent = true;
          for (int32_t i = 0; i < B; ++i) {
            b[i] =
                i < frames ? interleaved[size_t(i) * size_t(in.info.channels) + size_t(c)] : 0.0f;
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
        bool allSilent = true;
        for (int32_t c = 0; c < outputs; ++c) {
          if (!(status[size_t(c)] & 1)) allSilent = false;
          const float* b = buffers[size_t(c)];
          for (int32_t i = 0; i < frames; ++i)
            interleaved[size_t(i) * size_t(outputs) + size_t(c)] = b ? b[i] : 0.0f;
        }
        if (allSilent) ++silentBlocks;
        FreeAll(buffers);
        if (sf_writef_float(out.file, interleaved.data(), frames) != frames)
          throw CommandError(a.out + ": write error: " + sf_strerror(out.file));
        if (timeline.playing) timeline.Advance(B);
        ++blocks;
        done = start + frames;
      }
    } catch (const std::exception& ex) {
      failure = ex.what();
    } catch (...) {
      failure = "render failed";
    }
    finished = true;
  });

  // A progress line on a terminal, for renders long enough to want one.
  const bool terminal = isatty(STDERR_FILENO);
  auto started = std::chrono::steady_clock::now();
  bool shown = false;
  while (!finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (terminal && total > 0 &&
        std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500)) {
      std::fprintf(stderr, "\rrendering %s: %3d%%", a.out.c_str(),
                   static_cast<int>(100 * done / total));
      shown = true;
    }
  }
  audio.join();
  if (shown) std::fprintf(stderr, "\r%*s\r", static_cast<int>(a.out.size()) + 20, "");
  const int32_t reported = proc->GetReportedValue();
  proc = Ref<IZunEffectProc>();
  if (!failure.empty()) throw CommandError(failure);
  const int closed = sf_close(out.file);
  out.file = nullptr;
  if (closed != 0) throw CommandError(a.out + ": write error");
  temporary.Commit();
  std::printf(
      "rendered %lld frames of %s through variant %d into %s: %lld blocks of %d, %lld slices, %lld "
      "MIDI "
      "messages, %lld silent blocks; the processor reports %d\n",
      static_cast<long long>(total), a.in.c_str(), variant, a.out.c_str(),
      static_cast<long long>(blocks), a.block, static_cast<long long>(slices),
      static_cast<long long>(midiSent), static_cast<long long>(silentBlocks), reported);
  return 0;
}

}  // namespace

int RunRender(const Args& args) {
  RenderArgs a;
  if (int status = Parse(args, a)) return status;
  try {
    return Render(a);
  } catch (const LoadError& e) {
    std::fprintf(stderr, "vexahost render: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexahost render: %s\n", e.what());
    return 1;
  }
}

}  // namespace vexahost
