#include "AudioEngine.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EffectSession.h"
#include "host/AudioThread.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {

namespace {
constexpr size_t kSlots = 4;  // blocks the feeder may run ahead of the audio thread
enum SlotState : int { kFree, kFilled, kRendered, kEnd };

bool ParseFinite(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt32(const std::string& text, int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}
}  // namespace

// "ID:TIME=VALUE,TIME=VALUE,..." with times in seconds.
bool ParseAutomation(const std::string& text, int32_t& id,
                     std::vector<std::pair<double, double>>& points) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || !ParseInt32(text.substr(0, colon), id)) return false;
  size_t at = colon + 1;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t eq = item.find('=');
    double time, value;
    if (eq == std::string::npos || !ParseFinite(item.substr(0, eq), time) ||
        !ParseFinite(item.substr(eq + 1), value) || time < 0)
      return false;
    points.emplace_back(time, value);
    at = comma + 1;
  }
  return !points.empty();
}

std::vector<int32_t> PortsOf(const void* effect) {
  std::vector<int32_t> ports;
  const auto all = HostMidi::Get().Ports();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].open && all[i].context == effect) ports.push_back(static_cast<int32_t>(i));
  return ports;
}

VariantChoice ChooseVariant(ClassSession& session, bool hasVariant, int32_t variant,
                            int32_t channels) {
  VariantChoice choice;
  const auto ids = session.VariantIds();
  if (hasVariant) {
    if (std::find(ids.begin(), ids.end(), variant) == ids.end())
      throw CommandError("the plug-in has no variant " + std::to_string(variant));
    choice.id = variant;
    session.Class()->GetVariantChannels(variant, &choice.inputs, &choice.outputs);
  } else {
    bool found = false;
    for (int32_t id : ids) {
      int32_t i = 0, o = 0;
      session.Class()->GetVariantChannels(id, &i, &o);
      if (i == channels) {
        choice = {id, i, o};
        found = true;
        break;
      }
    }
    if (!found)
      throw CommandError("no variant takes " + std::to_string(channels) +
                         " input channels (see vexahost list)");
  }
  if (choice.outputs < 1 || choice.outputs > 64)
    throw CommandError("variant " + std::to_string(choice.id) + " has no outputs");
  return choice;
}

EngineConfig MakeEngineConfig(ClassSession& session, const VariantChoice& choice, int32_t block,
                              double rate, const AutomationArgs& automation,
                              const std::vector<TimedMidiMessage>& midi) {
  EngineConfig config;
  config.inputs = choice.inputs;
  config.outputs = choice.outputs;
  config.block = block;
  config.rate = rate;
  // Step points in frames, for ramped parameters only.
  for (const auto& [id, points] : automation) {
    uint16_t type = 0, flags = 0;
    char name[256] = {};
    HostTextRecord text{name, 1, sizeof name};
    session.Class()->GetParameterInfo(id, &text, &type, &flags);
    if (!(flags & 0x8000))
      throw CommandError("parameter " + std::to_string(id) + " cannot be automated");
    auto& out = config.automation[id];
    for (auto [time, value] : points)
      out.emplace_back(static_cast<int64_t>(std::llround(time * rate)), float(value));
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.first < y.first; });
  }
  for (const TimedMidiMessage& m : midi)
    config.midi.emplace_back(static_cast<int64_t>(std::llround(m.seconds * rate)), m.bytes);
  return config;
}

struct AudioEngine::Slot {
  struct Cut {
    int32_t offset, length;
    size_t first, count;
  };
  std::atomic<int> state{kFree};
  int64_t start = 0;
  int32_t frames = 0;
  std::vector<float> in;   // channel after channel, a block each
  std::vector<float> out;  // interleaved
  std::vector<Cut> cuts;
  std::vector<std::pair<int32_t, float>> values;
  bool playing = true;
  bool silent = false;
};

AudioEngine::AudioEngine(IZunEffectProc* proc, ZunRampSet* ramps, EngineConfig config,
                         BlockSource& source, BlockSink* sink)
    : fProc(proc), fRamps(ramps), fConfig(std::move(config)), fSource(source), fSink(sink) {
  const size_t B = size_t(fConfig.block);
  size_t points = 0;
  for (const auto& [id, steps] : fConfig.automation) points += steps.size();
  const size_t cuts = std::min(B, points) + 1, values = cuts * fConfig.automation.size();
  HostModel::Get().ReserveScript(fRamps, cuts, values);
  for (size_t i = 0; i < kSlots; ++i) {
    auto slot = std::make_unique<Slot>();
    slot->in.assign(B * size_t(std::max(fConfig.inputs, 0)), 0.0f);
    slot->out.assign(B * size_t(std::max(fConfig.outputs, 0)), 0.0f);
    slot->cuts.reserve(cuts);
    slot->values.reserve(values);
    fSlots.push_back(std::move(slot));
  }
  fReadBuffer.assign(B * size_t(std::max(fConfig.inputs, 1)), 0.0f);
  const size_t channels = size_t(std::max({fConfig.inputs, fConfig.outputs, 1}));
  fBuffers.assign(channels, nullptr);
  fStatus.assign(channels, 0);
  fTimeline = std::make_unique<HostTimeline>();
  fTimeline->samplesPerBeat = 60.0 * fConfig.rate / fConfig.tempo;
}

AudioEngine::~AudioEngine() {
  if (fAudio.joinable()) {
    Stop();
    for (auto& slot : fSlots) {
      slot->state.store(kEnd, std::memory_order_release);
      slot->state.notify_all();
    }
    fAudio.join();
  }
}

void AudioEngine::Stop() { fStop.store(true, std::memory_order_release); }

// On the feeder: the block's input, its slices and its MIDI.
void AudioEngine::Fill(Slot& slot, int64_t start) {
  const int32_t B = fConfig.block, channels = std::max(fConfig.inputs, 1);
  slot.start = start;
  std::fill(fReadBuffer.begin(), fReadBuffer.end(), 0.0f);
  slot.frames = fSource.Read(fReadBuffer.data(), B);
  for (int32_t c = 0; c < fConfig.inputs; ++c)
    for (int32_t i = 0; i < B; ++i)
      slot.in[size_t(c) * size_t(B) + size_t(i)] =
          fReadBuffer[size_t(i) * size_t(channels) + size_t(c)];

  while (fNextTransport < fConfig.transport.size() &&
         fConfig.transport[fNextTransport].first < start + B)
    fPlaying = fConfig.transport[fNextTransport++].second;
  slot.playing = fPlaying;

  slot.cuts.clear();
  slot.values.clear();
  if (!fConfig.automation.empty()) {
    std::vector<int32_t> cuts{0};
    for (const auto& [id, steps] : fConfig.automation)
      for (size_t j = fNextStep[id]; j < steps.size() && steps[j].first < start + B; ++j)
        if (steps[j].first > start) cuts.push_back(int32_t(steps[j].first - start));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t s = 0; s < cuts.size(); ++s) {
      const int32_t end = s + 1 < cuts.size() ? cuts[s + 1] : B;
      Slot::Cut cut{cuts[s], end - cuts[s], slot.values.size(), 0};
      for (const auto& [id, steps] : fConfig.automation) {
        size_t& k = fNextStep[id];
        while (k < steps.size() && steps[k].first <= start + cuts[s])
          fCurrent[id] = steps[k++].second;
        if (auto it = fCurrent.find(id); it != fCurrent.end()) {
          slot.values.emplace_back(id, it->second);
          ++cut.count;
        }
      }
      slot.cuts.push_back(cut);
    }
    fSlices += int64_t(slot.cuts.size());
  } else {
    ++fSlices;
  }

  // Sent now, stamped with their times: the plug-in's queue holds them until their block.
  std::vector<ZunMIDIEventRecord> records;
  for (;;) {
    if (fNextMidi >= fConfig.midi.size()) {
      if (fConfig.midiLoop <= 0 || fConfig.midi.empty()) break;
      fNextMidi = 0;
      fMidiOffset += fConfig.midiLoop;
    }
    const auto& [frame, message] = fConfig.midi[fNextMidi];
    if (frame + fMidiOffset >= start + B) break;
    records.push_back(HostMidi::MakeRecord(std::max(start, frame + fMidiOffset), message));
    ++fNextMidi;
  }
  if (!records.empty() && !fConfig.midiPorts.empty()) {
    fMidiSent += int64_t(records.size());
    for (int32_t port : fConfig.midiPorts) HostMidi::Get().Send(port, records);
    HostMidi::Get().WaitDelivered();
  }
}

// On the audio thread, between its block marks: no heap, lock or file call.
void AudioEngine::RenderSlot(Slot& slot) {
  const int32_t B = fConfig.block;
  for (int32_t c = 0; c < fConfig.inputs; ++c) {
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    float* b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
    if (!b) {
      std::snprintf(fFailure, sizeof fFailure, "the host has no buffer left");
      fFailed.store(true, std::memory_order_release);
      return;
    }
    const float* in = slot.in.data() + size_t(c) * size_t(B);
    bool silent = true;
    for (int32_t i = 0; i < B; ++i) {
      b[i] = in[i];
      if (in[i] != 0.0f) silent = false;
    }
    fBuffers[size_t(c)] = b;
    fStatus[size_t(c)] = silent ? 1 : 0;
  }
  for (size_t c = size_t(std::max(fConfig.inputs, 0)); c < fStatus.size(); ++c) fStatus[c] = 0;
  if (!fConfig.automation.empty()) {
    HostModel::BeginScript(fRamps);
    for (const Slot::Cut& cut : slot.cuts) {
      HostModel::AddSlice(fRamps, cut.offset, cut.length);
      for (size_t v = cut.first; v < cut.first + cut.count; ++v)
        HostModel::AddSliceValue(fRamps, slot.values[v].first, slot.values[v].second);
    }
  }
  fTimeline->playing = slot.playing;
  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  fProc->Render(&e, fBuffers.data(), fStatus.data(), fTimeline.get());
  bool allSilent = true;
  for (int32_t c = 0; c < fConfig.outputs; ++c) {
    if (!(fStatus[size_t(c)] & 1)) allSilent = false;
    const float* b = fBuffers[size_t(c)];
    for (int32_t i = 0; i < slot.frames; ++i)
      slot.out[size_t(i) * size_t(fConfig.outputs) + size_t(c)] = b ? b[i] : 0.0f;
  }
  for (float*& b : fBuffers) {
    ZunEffectHelper_FreeBuffer(nullptr, b);
    b = nullptr;
  }
  if (e.code != 0) {
    std::snprintf(fFailure, sizeof fFailure, "render failed at frame %lld: %.200s (error %d)",
                  static_cast<long long>(slot.start), e.text3[0] ? e.text3 : e.text2, e.code);
    fFailed.store(true, std::memory_order_release);
    return;
  }
  slot.silent = allSilent;
  if (slot.playing) fTimeline->Advance(B);  // stopped, the song position holds
}

void AudioEngine::AudioLoop() {
  NameAudioThread();
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const long long blockNanos =
      static_cast<long long>(1e9 * double(fConfig.block) / std::max(fConfig.rate, 1.0));
  for (size_t k = 0;; ++k) {
    Slot& slot = *fSlots[k % kSlots];
    int state = slot.state.load(std::memory_order_acquire);
    while (state != kFilled && state != kEnd) {
      slot.state.wait(state, std::memory_order_acquire);
      state = slot.state.load(std::memory_order_acquire);
    }
    if (state == kEnd) return;
    if (fConfig.paced) {
      next.tv_nsec += blockNanos;
      while (next.tv_nsec >= 1000000000L) {
        next.tv_nsec -= 1000000000L;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    if (!fFailed.load(std::memory_order_acquire)) {
      AudioBlockScope block;
      RenderSlot(slot);
    }
    slot.state.store(kRendered, std::memory_order_release);
    slot.state.notify_all();
  }
}

void AudioEngine::Run(const std::function<void(int64_t)>& progress) {
  fAudio = std::thread([this] { AudioLoop(); });
  int64_t start = 0, written = 0;
  size_t k = 0, w = 0;
  auto waitNotFilled = [](Slot& slot) {
    int state = slot.state.load(std::memory_order_acquire);
    while (state == kFilled) {
      slot.state.wait(state, std::memory_order_acquire);
      state = slot.state.load(std::memory_order_acquire);
    }
    return state;
  };
  auto write = [&](Slot& slot) {
    if (!fFailed.load(std::memory_order_acquire) && slot.frames > 0) {
      ++fBlocks;
      if (slot.silent) ++fSilentBlocks;
      if (fSink) fSink->Write(slot.out.data(), slot.frames);
      written += slot.frames;
      if (progress) progress(written);
    }
    ++w;
    slot.state.store(kFree, std::memory_order_release);
  };
  try {
    for (;; ++k) {
      Slot& slot = *fSlots[k % kSlots];
      if (waitNotFilled(slot) == kRendered) write(slot);
      if (fStop.load(std::memory_order_acquire) || fFailed.load(std::memory_order_acquire)) break;
      Fill(slot, start);
      if (slot.frames <= 0) break;
      start += slot.frames;
      slot.state.store(kFilled, std::memory_order_release);
      slot.state.notify_all();
    }
    while (w < k) {
      Slot& slot = *fSlots[w % kSlots];
      waitNotFilled(slot);
      write(slot);
    }
  } catch (...) {
    Stop();
    Slot& end = *fSlots[k % kSlots];
    waitNotFilled(end);
    end.state.store(kEnd, std::memory_order_release);
    end.state.notify_all();
    fAudio.join();
    throw;
  }
  Slot& end = *fSlots[k % kSlots];
  waitNotFilled(end);
  end.state.store(kEnd, std::memory_order_release);
  end.state.notify_all();
  fAudio.join();
  if (fFailed.load(std::memory_order_acquire)) throw CommandError(fFailure);
}

}  // namespace vexahost
