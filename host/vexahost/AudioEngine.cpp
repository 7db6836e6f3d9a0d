#include "AudioEngine.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>

#include "CommandSupport.h"
#include "core/settings/IZunEffectSettings.h"
#include "host/AudioThread.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {

int64_t LoopSource::Read(float* interleaved, int64_t frames) {
  const size_t total = fFrames.size() / size_t(fChannels);
  for (int64_t i = 0; i < frames; ++i) {
    for (int32_t c = 0; c < fChannels; ++c)
      interleaved[size_t(i) * size_t(fChannels) + size_t(c)] =
          total ? fFrames[fAt * size_t(fChannels) + size_t(c)] : 0.0f;
    if (total) fAt = (fAt + 1) % total;
  }
  return frames;
}

namespace {
// Frames the feeding thread reads or writes at once, at least; each ring holds four pieces.
constexpr int64_t kChunkFrames = 16384;
// Blocks the MIDI runs ahead of the audio thread: a host sends the events of the next few
// blocks, not of the whole song (the plug-in's queue holds what is early).
constexpr int64_t kMidiAheadBlocks = 4;
}  // namespace

Wakeup::Wakeup() { sem_init(&fSem, 0, 0); }
Wakeup::~Wakeup() { sem_destroy(&fSem); }
void Wakeup::Post() { sem_post(&fSem); }
void Wakeup::Wait() {
  while (sem_wait(&fSem) != 0 && errno == EINTR) {
  }
}
void Wakeup::WaitFor(int ms) {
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

void AddAutomation(EngineConfig& config, const AutomationArgs& automation) {
  for (const auto& [id, points] : automation) {
    auto& out = config.automation[id];
    for (auto [time, value] : points)
      out.emplace_back(static_cast<int64_t>(std::llround(time * config.rate)), float(value));
    std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.first < y.first; });
  }
}

void AddMidi(EngineConfig& config, const std::vector<TimedMidiMessage>& midi) {
  for (const TimedMidiMessage& m : midi)
    config.midi.emplace_back(static_cast<int64_t>(std::llround(m.seconds * config.rate)), m.bytes);
  std::stable_sort(config.midi.begin(), config.midi.end(),
                   [](auto& x, auto& y) { return x.first < y.first; });
}

std::vector<int32_t> PortsOf(const void* effect) {
  std::vector<int32_t> ports;
  const auto all = HostMidi::Get().Ports();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].open && all[i].context == effect) ports.push_back(static_cast<int32_t>(i));
  return ports;
}

AudioEngine::AudioEngine(IZunEffectProc* proc, ZunRampSet* ramps, EngineConfig config,
                         BlockSource& source, BlockSink* sink)
    : fProc(proc),
      fRamps(ramps),
      fConfig(std::move(config)),
      fSource(source),
      fSink(sink),
      // Rings a whole number of blocks long, so that a block never straddles their wrap.
      fChunk((kChunkFrames + fConfig.block - 1) / fConfig.block * fConfig.block),
      fHasMidi(!fConfig.midi.empty() && !fConfig.midiPorts.empty()),
      fIn(std::max(fConfig.channels, 1), 4 * fChunk),
      fOut(std::max(fConfig.outputs, 1), 4 * fChunk) {
  const size_t slots = size_t(std::max({fConfig.inputs, fConfig.outputs, 1}));
  fBuffers.assign(slots, nullptr);
  fStatus.assign(slots, 0);
  fTimeline.samplesPerBeat = 60.0 * fConfig.rate / fConfig.tempo;
  fTimeline.samplePosition = double(fConfig.startPosition);
  fMidiReady.store(fHasMidi ? 0 : INT64_MAX, std::memory_order_relaxed);

  // A stepped parameter without a ramp (a bridged plug-in's) takes its steps as values the
  // host schedules at timeline positions: all of them now, before the audio thread runs.
  for (auto it = fConfig.automation.begin(); it != fConfig.automation.end();) {
    if (!HostModel::SchedulesValues(fRamps, it->first)) {
      ++it;
      continue;
    }
    for (const auto& [frame, value] : it->second)
      HostModel::ScheduleValue(fRamps, it->first, value, TimelineAt(frame));
    it = fConfig.automation.erase(it);
  }
  // The automation as one table in frame order; a parameter's points keep their order, so
  // that of two at one frame the later one holds.
  for (const auto& [id, steps] : fConfig.automation) {
    const int32_t slot = static_cast<int32_t>(fIds.size());
    fIds.push_back(id);
    for (const auto& [frame, value] : steps) fPoints.push_back({frame, slot, value});
  }
  std::stable_sort(fPoints.begin(), fPoints.end(),
                   [](const Point& a, const Point& b) { return a.frame < b.frame; });
  fCurrent.assign(fIds.size(), 0.0f);
  fHasValue.assign(fIds.size(), 0);
  const size_t cuts = std::min(size_t(fConfig.block), fPoints.size()) + 1;
  if (!fIds.empty()) HostModel::Get().ReserveScript(fRamps, cuts, cuts * fIds.size());
}

double AudioEngine::TimelineAt(int64_t frame) const {
  // A transport change governs the block that holds its frame and those after it.
  const int64_t B = fConfig.block, block = frame / B;
  bool playing = fTimeline.playing;
  int64_t from = 0, played = 0;
  for (const auto& [at, state] : fConfig.transport) {
    if (at / B > block) break;
    if (playing) played += at / B - from;
    from = at / B;
    playing = state;
  }
  if (playing) played += block - from;
  const double start = double(fConfig.startPosition) + double(played) * double(B);
  return playing ? start + double(frame - block * B) : start;
}

AudioEngine::~AudioEngine() {
  if (fAudio.joinable()) {
    Stop();
    fAudio.join();
  }
}

void AudioEngine::Stop() {
  fStop.store(true, std::memory_order_release);
  fWakeAudio.Post();
  fWakeMain.Post();
}

// On the audio thread: the block's slices, a new one at each automation point inside it.
void AudioEngine::Script(int64_t start) {
  const int32_t B = fConfig.block;
  if (fIds.empty()) {
    ++fSlices;
    return;
  }
  HostModel::BeginScript(fRamps);
  for (int32_t offset = 0; offset < B;) {
    for (; fNextPoint < fPoints.size() && fPoints[fNextPoint].frame <= start + offset;
         ++fNextPoint) {
      const Point& p = fPoints[fNextPoint];
      fCurrent[size_t(p.slot)] = p.value;
      fHasValue[size_t(p.slot)] = 1;
    }
    const int32_t end = fNextPoint < fPoints.size() && fPoints[fNextPoint].frame < start + B
                            ? static_cast<int32_t>(fPoints[fNextPoint].frame - start)
                            : B;
    HostModel::AddSlice(fRamps, offset, end - offset);
    for (size_t slot = 0; slot < fIds.size(); ++slot)
      if (fHasValue[slot]) HostModel::AddSliceValue(fRamps, fIds[slot], fCurrent[slot]);
    ++fSlices;
    offset = end;
  }
}

// On the audio thread, between its block marks: no heap, lock or file call.
bool AudioEngine::RenderBlock(int64_t start, int32_t frames) {
  const int32_t B = fConfig.block, inputs = fConfig.inputs, outputs = fConfig.outputs;
  const int channels = std::max(fConfig.channels, 1);
  int64_t span = frames;
  const float* dry = fIn.ReadSpan(span);
  for (int32_t c = 0; c < inputs; ++c) {
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    float* b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
    if (!b) {
      std::snprintf(fFailure, sizeof fFailure, "the host has no buffer left");
      return false;
    }
    const size_t from = size_t(std::min(c, channels - 1));
    bool silent = true;
    for (int32_t i = 0; i < B; ++i) {
      b[i] = i < frames ? dry[size_t(i) * size_t(channels) + from] : 0.0f;
      if (b[i] != 0.0f) silent = false;
    }
    fBuffers[size_t(c)] = b;
    fStatus[size_t(c)] = silent ? 1 : 0;
  }
  for (size_t c = size_t(inputs); c < fStatus.size(); ++c) fStatus[c] = 0;
  Script(start);
  while (fNextTransport < fConfig.transport.size() &&
         fConfig.transport[fNextTransport].first < start + B)
    fTimeline.playing = fConfig.transport[fNextTransport++].second;
  if (fConfig.timecode) fConfig.timecode->Stamp(fTimeline);

  VexaErrorInfo e = VexaCOM::FreshErrorInfo();
  fProc->Render(&e, fBuffers.data(), fStatus.data(), &fTimeline);
  auto freeAll = [&] {
    for (float*& b : fBuffers) {
      ZunEffectHelper_FreeBuffer(nullptr, b);
      b = nullptr;
    }
  };
  if (e.code != 0) {
    freeAll();
    std::snprintf(fFailure, sizeof fFailure, "render failed at frame %lld: %.200s (error %d)",
                  static_cast<long long>(start), e.text3[0] ? e.text3 : e.text2, e.code);
    return false;
  }
  // A bypassed effect passes its input through, as the host plays it; an output the effect
  // flags silent is silence, whatever its buffer holds.
  const bool bypassed = fConfig.bypassSwitch && fConfig.bypassSwitch->IsBypassed();
  int64_t room = frames;
  float* wet = fOut.WriteSpan(room);
  bool allSilent = true;
  for (int32_t c = 0; c < outputs; ++c) {
    const float* b = fBuffers[size_t(c)];
    const bool silent = (fStatus[size_t(c)] & 1) != 0 || !b;
    const size_t from = size_t(std::min(c, channels - 1));
    for (int32_t i = 0; i < frames; ++i) {
      float v = 0.0f;
      if (bypassed)
        v = inputs > 0 ? dry[size_t(i) * size_t(channels) + from] : 0.0f;
      else if (!silent)
        v = b[i];
      wet[size_t(i) * size_t(outputs) + size_t(c)] = v;
    }
    if (!silent) allSilent = false;
  }
  freeAll();
  fIn.Release(frames);
  fOut.Publish(frames);
  if (allSilent) ++fSilentBlocks;
  if (bypassed) ++fBypassedBlocks;
  ++fBlocks;
  if (fTimeline.playing) fTimeline.Advance(B);  // stopped, the song position holds
  return true;
}

void AudioEngine::AudioLoop() {
  NameAudioThread();
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const int32_t B = fConfig.block;
  const long long blockNanos =
      static_cast<long long>(1e9 * double(B) / std::max(fConfig.rate, 1.0));
  const int64_t midiAhead = kMidiAheadBlocks * B;
  // Waits between blocks, outside the block marks: the other side is told first.
  auto wait = [this] {
    fWakeMain.Post();
    fWakeAudio.Wait();
  };
  int64_t sinceWake = 0;
  for (int64_t start = 0;; start += B) {
    while (fIn.Readable() < B && !fInputEnded.load(std::memory_order_acquire) && !Stopped()) wait();
    const int32_t frames = static_cast<int32_t>(std::min<int64_t>(B, fIn.Readable()));
    if (Stopped() || frames == 0) break;
    while (fOut.Writable() < frames && !Stopped()) wait();
    while (fMidiReady.load(std::memory_order_acquire) < start + B && !Stopped()) wait();
    if (Stopped()) break;
    if (fConfig.paced) {
      next.tv_nsec += blockNanos;
      while (next.tv_nsec >= 1000000000L) {
        next.tv_nsec -= 1000000000L;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    bool rendered;
    {
      AudioBlockScope block;
      rendered = RenderBlock(start, frames);
    }
    if (!rendered) {
      fFailed.store(true, std::memory_order_release);
      break;
    }
    fRendered.store(start + frames, std::memory_order_release);
    // The feeding thread hears of each piece done, and in time to send the next MIDI.
    sinceWake += frames;
    if (sinceWake >= fChunk ||
        (fHasMidi && fMidiReady.load(std::memory_order_acquire) - (start + B) <= midiAhead / 2)) {
      sinceWake = 0;
      fWakeMain.Post();
    }
  }
  fFinished.store(true, std::memory_order_release);
  fWakeMain.Post();
}

// On the feeding thread: the MIDI of the next few blocks, stamped on the timeline the blocks
// give as their start (the audio starts at the --start position), so that each event lands
// at its own frame.
void AudioEngine::SendMidiAhead() {
  const int64_t until = Rendered() + kMidiAheadBlocks * fConfig.block;
  if (until <= fMidiReady.load(std::memory_order_relaxed)) return;
  std::vector<ZunMIDIEventRecord> records;
  bool all = false;
  for (;;) {
    if (fNextMidi >= fConfig.midi.size()) {
      if (fConfig.midiLoop <= 0) {
        all = true;
        break;
      }
      fNextMidi = 0;
      fMidiOffset += fConfig.midiLoop;
    }
    const auto& [frame, message] = fConfig.midi[fNextMidi];
    if (frame + fMidiOffset >= until) break;
    records.push_back(HostMidi::MakeRecord(fConfig.startPosition + frame + fMidiOffset, message));
    ++fNextMidi;
  }
  if (!records.empty()) {
    fMidiSent += int64_t(records.size());
    for (int32_t port : fConfig.midiPorts) HostMidi::Get().Send(port, records);
    HostMidi::Get().WaitDelivered();
  }
  fMidiReady.store(all ? INT64_MAX : until, std::memory_order_release);
  fWakeAudio.Post();
}

void AudioEngine::Run() {
  fAudio = std::thread([this] { AudioLoop(); });
  try {
    for (;;) {
      // The input, in large pieces.
      while (!fInputEnded.load(std::memory_order_relaxed) && !Stopped() &&
             fIn.Writable() >= fChunk) {
        int64_t room = fChunk;
        float* span = fIn.WriteSpan(room);
        const int64_t n = fSource.Read(span, room);
        fIn.Publish(n);
        if (n < room) fInputEnded.store(true, std::memory_order_release);
        fWakeAudio.Post();
      }
      if (fHasMidi && !Stopped()) SendMidiAhead();
      // The output, in large pieces; the rest once the audio thread is done.
      const bool done = fFinished.load(std::memory_order_acquire);
      while (fOut.Readable() >= fChunk || (done && fOut.Readable() > 0)) {
        int64_t n = fChunk;
        const float* span = fOut.ReadSpan(n);
        if (fSink) fSink->Write(span, n);
        fOut.Release(n);
        fWritten += n;
        fWakeAudio.Post();
      }
      if (fConfig.runsIdleChores) HostServices::Get().RunIdleChores();
      if (done) break;
      fWakeMain.Wait();
    }
  } catch (...) {
    Stop();
    fAudio.join();
    throw;
  }
  fAudio.join();
  if (fFailed.load(std::memory_order_acquire)) throw CommandError(fFailure);
}

}  // namespace vexahost
