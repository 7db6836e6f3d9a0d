#include "BatteryHost.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "core/com/InterfaceIDs.h"
#include "host/AudioThread.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/VexaAudioSystem.h"

namespace battery {

using vexahost::HostMidi;
using vexahost::HostModel;

AudioThreadRunner::AudioThreadRunner(std::function<void()> job) : fJob(std::move(job)) {
  fThread = std::thread([this] {
    vexahost::NameAudioThread();
    uint32_t seen = 0;
    for (;;) {
      fRequest.wait(seen, std::memory_order_acquire);
      seen = fRequest.load(std::memory_order_acquire);
      if (fStop.load(std::memory_order_acquire)) return;
      {
        vexahost::AudioBlockScope block;
        fJob();
      }
      fDone.store(seen, std::memory_order_release);
      fDone.notify_one();
    }
  });
}

AudioThreadRunner::~AudioThreadRunner() {
  fStop.store(true, std::memory_order_release);
  fRequest.fetch_add(1, std::memory_order_acq_rel);
  fRequest.notify_one();
  fThread.join();
}

void AudioThreadRunner::RunBlock() {
  const uint32_t request = fRequest.fetch_add(1, std::memory_order_acq_rel) + 1;
  fRequest.notify_one();
  for (uint32_t done = fDone.load(std::memory_order_acquire); done != request;
       done = fDone.load(std::memory_order_acquire))
    fDone.wait(done, std::memory_order_acquire);
}

Instance::Instance(vexahost::ClassSession& owner, int32_t variant, double rate, int32_t blockSize)
    : fOwner(owner), fBlock(blockSize), fRate(rate) {
  HostModel::Get().SetSampleRate(rate);
  HostModel::Get().SetBlockSize(blockSize);
  owner.Class()->GetVariantChannels(variant, &fInputs, &fOutputs);
  fEffect = std::make_unique<vexahost::EffectSession>(owner, variant);
  fContext.blockSize = blockSize;
  fError = VexaCOM::FreshErrorInfo();
  fProc = vexahost::Ref<IZunEffectProc>(fEffect->Effect()->CreateProc(&fError, &fContext, 0));
  if (!fProc) throw std::runtime_error("cannot make the processor: " + vexahost::ErrorText(fError));
  const auto ports = HostMidi::Get().Ports();
  for (size_t i = 0; i < ports.size(); ++i)
    if (ports[i].open && ports[i].context == fEffect->Effect())
      fPorts.push_back(static_cast<int32_t>(i));
  const size_t slots = size_t(std::max({fInputs, fOutputs, 1}));
  fBuffers.assign(slots, nullptr);
  fStatus.assign(slots, 0);
}

Instance::~Instance() {
  fProc = vexahost::Ref<IZunEffectProc>();
  fEffect.reset();
}

void Instance::Settle() {
  if (!fEffect->HearsValuesOnlyWhileProcessing()) return;
  const double at = fTimeline.samplePosition;
  // The first block plays the values, the second makes the plug-in's answers due for its
  // controller.
  Rendered quiet;
  Render(Channels(), 0, 2 * int64_t(fBlock), Plan(), quiet);
  vexahost::HostServices::Get().RunIdleChores(true);
  fTimeline.samplePosition = at;
}

void Instance::ChangeBlockSize(int32_t samples) {
  if (samples == fBlock) return;
  fBlock = samples;
  HostModel::Get().SetBlockSize(samples);
  fContext.blockSize = samples;
  fProc->Query(1, 0, nullptr);
}

void Instance::ChangeRate(double rate) {
  if (rate == fRate) return;
  fRate = rate;
  HostModel::Get().SetSampleRate(rate);
  fOwner.Class()->HandleClassEvent(1);
}

void Instance::RenderBlock() {
  fProc->Render(&fError, fBuffers.data(), fStatus.data(), fGivesTimeline ? &fTimeline : nullptr);
}

void Instance::Render(const Channels& input, int64_t from, int64_t frames, const Plan& plan,
                      Rendered& out) {
  HostModel::Get().SetSampleRate(fRate);
  HostModel::Get().SetBlockSize(fBlock);
  out.channels.resize(size_t(fOutputs));
  ZunRampSet* ramps = fEffect->Settings()->GetRampSet();
  size_t points = 0;
  for (const auto& [id, steps] : plan.automation) points += steps.size();
  int32_t largest = fBlock;
  for (int32_t b : plan.blockSizes) largest = std::max(largest, b);
  const size_t slices = std::min<size_t>(size_t(largest), points) + 1;
  HostModel::Get().ReserveScript(ramps, slices, slices * plan.automation.size());

  std::unique_ptr<AudioThreadRunner> runner;
  auto newRunner = [&] {
    runner.reset();
    if (plan.onAudioThread) runner = std::make_unique<AudioThreadRunner>([this] { RenderBlock(); });
  };
  newRunner();
  std::map<int32_t, size_t> next;
  std::map<int32_t, float> current;
  size_t nextMidi = 0;
  while (nextMidi < plan.midi.size() && plan.midi[nextMidi].first < from) ++nextMidi;
  size_t blockIndex = 0;
  for (int64_t done = 0; done < frames;) {
    if (!plan.blockSizes.empty()) {
      const int32_t wanted = plan.blockSizes[std::min(blockIndex, plan.blockSizes.size() - 1)];
      if (wanted != fBlock) {
        ChangeBlockSize(wanted);
        newRunner();  // a new configuration: its first block may set up again
      }
    }
    ++blockIndex;
    const int32_t B = fBlock;
    const int64_t start = from + done;
    const int32_t n = int32_t(std::min<int64_t>(B, frames - done));
    if (plan.beforeBlock) plan.beforeBlock(start);

    for (int32_t c = 0; c < fInputs; ++c) {
      VexaErrorInfo e = VexaCOM::FreshErrorInfo();
      float* b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
      if (!b) throw std::runtime_error("the host has no buffer left");
      bool silent = true;
      const std::vector<float>* source = size_t(c) < input.size() ? &input[size_t(c)] : nullptr;
      for (int32_t i = 0; i < n; ++i) {
        const int64_t at = start + i;
        b[i] = source && at < int64_t(source->size()) ? (*source)[size_t(at)] : 0.0f;
        if (b[i] != 0.0f) silent = false;
      }
      fBuffers[size_t(c)] = b;
      fStatus[size_t(c)] = silent ? 1 : 0;
    }
    for (size_t c = size_t(fInputs); c < fStatus.size(); ++c) fStatus[c] = 0;

    if (!plan.automation.empty()) {
      // A stepped parameter without a ramp (a bridged plug-in's) gets its steps in this block
      // as values scheduled at their sample times on the timeline; the rest ride the slices.
      for (const auto& [id, steps] : plan.automation) {
        if (!HostModel::SchedulesValues(ramps, id)) continue;
        for (size_t& k = next[id]; k < steps.size() && steps[k].first < start + B; ++k)
          HostModel::ScheduleValue(ramps, id, steps[k].second,
                                   fTimeline.samplePosition + double(steps[k].first - start));
      }
      // Slices: a new one at each step inside the block.
      std::vector<int32_t> cuts{0};
      for (const auto& [id, steps] : plan.automation)
        for (size_t j = next[id]; j < steps.size() && steps[j].first < start + B; ++j)
          if (steps[j].first > start) cuts.push_back(int32_t(steps[j].first - start));
      std::sort(cuts.begin(), cuts.end());
      cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
      HostModel::BeginScript(ramps);
      for (size_t s = 0; s < cuts.size(); ++s) {
        const int32_t end = s + 1 < cuts.size() ? cuts[s + 1] : B;
        HostModel::AddSlice(ramps, cuts[s], end - cuts[s]);
        for (const auto& [id, steps] : plan.automation) {
          size_t& k = next[id];
          while (k < steps.size() && steps[k].first <= start + cuts[s])
            current[id] = steps[k++].second;
          if (current.count(id)) HostModel::AddSliceValue(ramps, id, current[id]);
        }
      }
    }

    if (!fPorts.empty()) {
      // The host stamps events in its timeline's time: the block's position on, which is the
      // frame itself unless the transport has jumped.
      const int64_t base = fTimeline.SamplesToEventTime(fTimeline.samplePosition) - start;
      std::vector<ZunMIDIEventRecord> records;
      while (nextMidi < plan.midi.size() && plan.midi[nextMidi].first < start + B) {
        records.push_back(
            HostMidi::MakeRecord(base + plan.midi[nextMidi].first, plan.midi[nextMidi].second));
        ++nextMidi;
      }
      if (!records.empty()) {
        for (int32_t port : fPorts) HostMidi::Get().Send(port, records);
        HostMidi::Get().WaitDelivered();
      }
    }

    fError = VexaCOM::FreshErrorInfo();
    if (runner)
      runner->RunBlock();
    else
      RenderBlock();
    if (fError.code != 0) {
      for (float*& b : fBuffers) ZunEffectHelper_FreeBuffer(nullptr, std::exchange(b, nullptr));
      throw std::runtime_error("the render call failed at frame " + std::to_string(start) + ": " +
                               vexahost::ErrorText(fError));
    }
    out.blockSizes.push_back(B);
    std::vector<uint8_t> flags(static_cast<size_t>(fOutputs), 0);
    for (int32_t c = 0; c < fOutputs; ++c) {
      flags[size_t(c)] = fStatus[size_t(c)] & 1;
      const float* b = fBuffers[size_t(c)];
      auto& channel = out.channels[size_t(c)];
      for (int32_t i = 0; i < n; ++i) channel.push_back(b ? b[i] : 0.0f);
    }
    out.silent.push_back(std::move(flags));
    for (float*& b : fBuffers) ZunEffectHelper_FreeBuffer(nullptr, std::exchange(b, nullptr));
    fTimeline.Advance(B);
    done += n;
  }
}

Channels TestSignal(int32_t channels, int64_t frames, double rate, uint32_t seed) {
  Channels out(size_t(std::max(channels, 0)), std::vector<float>(size_t(frames)));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
  for (int32_t c = 0; c < channels; ++c)
    for (int64_t i = 0; i < frames; ++i)
      out[size_t(c)][size_t(i)] =
          0.3f * float(std::sin(2.0 * M_PI * 220.0 * (c + 1) * double(i) / rate)) + noise(rng);
  return out;
}

std::vector<std::pair<int64_t, std::vector<uint8_t>>> TestNotes(int64_t frames, double rate) {
  std::vector<std::pair<int64_t, std::vector<uint8_t>>> notes;
  const int64_t step = std::max<int64_t>(1, int64_t(rate / 8));
  uint8_t key = 48;
  for (int64_t at = 0; at < frames; at += step) {
    const int64_t end = std::min(at + step, frames);
    notes.push_back({at, {0x90, key, 100}});
    if (at + step / 3 < end - 1) notes.push_back({at + step / 3, {0xB0, 1, uint8_t(key & 0x7F)}});
    notes.push_back({end - 1, {0x80, key, 0}});
    key = uint8_t(48 + (key - 48 + 7) % 24);
  }
  return notes;
}

}  // namespace battery
