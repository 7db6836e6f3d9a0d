#include "shell/ZunVST3SupportProc.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "core/com/HostText.h"
#include "core/midi/ZunPluginHostMIDI.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "host/ZunTimeline.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"
#include "shell/VSTWrapper.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kEverything = 2251799813685247.0;  // 2^51 - 1: every owed note-off

// The host's MIDI output through the effect's endpoint.
struct EndpointSink final : bridge::MidiOutSink {
  VexaPluginFramework::ZunPluginMIDI* endpoint;
  explicit EndpointSink(VexaPluginFramework::ZunPluginMIDI* e) : endpoint(e) {}
  void Send(const ZunMIDIEventRecord* packets, int32_t count) override {
    endpoint->SendOutput(packets, count);
  }
};

ZunBlockTiming ReadTiming(IZunTimeline* timeline) {
  ZunBlockTiming t;
  if (!timeline) return t;
  double position = 0.0;
  if (timeline->GetSamplePosition(&position)) t.samplePosition = position;
  t.sampleCount = t.samplePosition;
  int64_t project = 0;  // kind 0: the project's own sample position, when the host keeps one
  if (timeline->Query(0, &project)) {
    t.hasProjectPosition = true;
    t.projectSamplePosition = static_cast<double>(project);
  }
  uint8_t playing = 0, recording = 0;
  if (timeline->GetTransportState(&playing, &recording)) {
    t.playing = playing != 0;
    t.recording = recording != 0;
  }
  double tempo[2] = {};
  if (timeline->GetTempo(tempo) && tempo[1] > 0.0) {
    t.samplesPerQuarter = tempo[1];
    t.samplesPerTick = tempo[1] / 480.0;
  }
  double ticks[3] = {};
  if (timeline->GetTickPosition(ticks)) t.ticks = ticks[0];
  uint8_t meter[8] = {};
  if (timeline->GetMeter(meter) && meter[4] > 0 && meter[5] > 0) {
    t.numerator = meter[4];
    t.denominator = meter[5];
  }
  return t;
}

}  // namespace

ZunVST3SupportProc::ZunVST3SupportProc(ZunVST3ProcOwner& owner, IZunProcessingContext* callback,
                                       int32_t numIns, int32_t numOuts, int32_t blockSize,
                                       uint64_t hostHandle)
    : fOwner(owner),
      fCallback(callback),
      fVST(owner.Wrapper()),
      fAutomationMgr(owner.AutomationMgr()),
      fHostHandle(hostHandle),
      fNumIns(numIns),
      fNumOuts(numOuts),
      fData(std::make_unique<ZUNProcessData>()),
      fBlockSize(blockSize),
      fOutputChanges(kReservedNodes) {
  if (!fVST) bridge::ReportAssert("fVST");
  const int32_t auxIns = fVST ? fVST->GetAuxChannelCount(VSTWrapper::kInput) : 0;
  const int32_t auxOuts = fVST ? fVST->GetAuxChannelCount(VSTWrapper::kOutput) : 0;
  try {
    fAuxInputs.assign(static_cast<size_t>(auxIns), nullptr);
    fAuxInputFlags.assign(static_cast<size_t>(auxIns), 0);
    fAuxOutputs.assign(static_cast<size_t>(auxOuts), nullptr);
    fAuxOutputFlags.assign(static_cast<size_t>(auxOuts), 0);
    fFlags.assign(static_cast<size_t>(std::max({0, numIns, numOuts})), 0);
    Steinberg::Vst::IEditController* controller = fVST ? fVST->Controller() : nullptr;
    const int32_t parameters = controller ? std::max(controller->getParameterCount(), 0) : 0;
    fData->Reserve(parameters);
    // A slot for each of the controller's parameters, for output changes the idle work has
    // not taken yet.
    std::vector<uint32_t> ids;
    ids.reserve(static_cast<size_t>(parameters));
    for (int32_t i = 0; i < parameters; ++i) {
      Steinberg::Vst::ParameterInfo info{};
      if (controller->getParameterInfo(i, info) == Steinberg::kResultOk) ids.push_back(info.id);
    }
    fOutputChanges.SetIds(std::move(ids));
    fMidiIn.Reserve(std::max(fVST ? fVST->GetEventInputBusCount() : 0, 1), kMidiPortRoom);
  } catch (const std::bad_alloc&) {
    ThrowPluginError(kBridgeOutOfMemory, 1, "");
  }
  UpdateLatency();
  if (fVST)
    fData->Setup(fVST->Component(), hostHandle, ZunEffectHelper_SampleRate(hostHandle),
                 fProcessMode, fBlockSize);
  uint8_t compensates = 0;
  if (!Ask(kCompensatesLatency, 0, &compensates) || !compensates)
    fSampleTimeOffset = fLatency.load(std::memory_order_acquire);
  for (int32_t i = 0; i < auxOuts; ++i) Ask(kAnnounceAuxOutput, i, nullptr);
  for (int32_t i = 0; i < auxIns; ++i) {
    Ask(kAnnounceAuxInput, i, nullptr);
    const std::string name = fVST->GetAuxInputBusName(i);
    if (!name.empty()) {
      HostTextRecord record{const_cast<char*>(name.c_str()), 1,
                            static_cast<int32_t>(name.size() + 1)};
      Ask(kNameAuxInput, i, &record);
    }
    fAuxInputs[static_cast<size_t>(i)] = nullptr;
  }
  UpdateProcessMode();
}

ZunVST3SupportProc::~ZunVST3SupportProc() {
  if (fVST) fVST->Deactivate();
  ReleaseUntakenAuxOutputs();
  fOwner.ProcessorGone();
}

bool ZunVST3SupportProc::Ask(int32_t selector, intptr_t word, void* out) {
  return fCallback && fCallback->Query(selector, word, out);
}

bool ZunVST3SupportProc::UpdateLatency() {
  IAudioProcessor* processor = fVST ? fVST->AudioProcessor() : nullptr;
  const auto latency = static_cast<int32_t>(processor ? processor->getLatencySamples() : 0);
  if (fLatency.exchange(latency, std::memory_order_acq_rel) == latency) return false;
  uint8_t compensates = 0;
  if (!Ask(kCompensatesLatency, 0, &compensates) || !compensates) fSampleTimeOffset = latency;
  return true;
}

void ZunVST3SupportProc::UpdateProcessMode() {
  if (!fOwner.InstanceNamed() || !ZunEffectHelper_CurrentDriverIsRealtime(fHostHandle)) {
    fProcessMode = kOffline;
    return;
  }
  if (!fOwner.AllowsPrefetch() || !fCallback) {
    fProcessMode = kRealtime;
    return;
  }
  int32_t supported = 0;
  if (!Ask(kAskPrefetch, 0, &supported) || supported == 0) {
    fProcessMode = kRealtime;
    return;
  }
  int32_t second = 0;
  fProcessMode = (!Ask(kAskPrefetch, 1, &second) || second == 0) ? kPrefetch : kRealtime;
}

void ZunVST3SupportProc::ReleaseUntakenAuxOutputs() {
  for (float*& buffer : fAuxOutputs) {
    if (!buffer) continue;
    if (!Ask(ZunContextQuery::kGiveBackBuffer, reinterpret_cast<intptr_t>(buffer), nullptr))
      ZunEffectHelper_FreeBuffer(nullptr, buffer);
    buffer = nullptr;
  }
}

void ZunVST3SupportProc::ForgetAuxBuffers() {
  HoldRendering();
  std::fill(fAuxInputs.begin(), fAuxInputs.end(), nullptr);
  std::fill(fAuxOutputs.begin(), fAuxOutputs.end(), nullptr);
  ResumeRendering();
}

float* ZunVST3SupportProc::TakeAuxOutput(VexaErrorInfo* error, int32_t channel, uint32_t* status) {
  return GuardWithRecord(error, static_cast<float*>(nullptr), [&]() -> float* {
    if (channel < 0 || channel >= static_cast<int32_t>(fAuxOutputs.size()))
      ThrowPluginError(-1, 0, "Aux out index out of range");
    if (status) *status = fAuxOutputFlags[static_cast<size_t>(channel)];
    return std::exchange(fAuxOutputs[static_cast<size_t>(channel)], nullptr);
  });
}

bool ZunVST3SupportProc::Query(int32_t command, intptr_t, void* out) {
  switch (command) {
    case kReportLatency: fOwner.SetLatencyChanged(); return true;
    case kBlockSizeChanged: fOwner.HostBlockSizeChanged(); return true;
    case kTail: {
      IAudioProcessor* processor = fVST ? fVST->AudioProcessor() : nullptr;
      const auto tail = static_cast<int32_t>(processor ? processor->getTailSamples() : 0);
      if (out) std::memcpy(out, &tail, sizeof tail);
      return true;
    }
    case kRestart: {
      if (fVST && fVST->IsActive()) {
        HoldRendering();
        fVST->Deactivate();
        fVST->Activate(fProcessMode, std::max(fBlockSize.load(), fOwner.MaxBlockSize()),
                       ZunEffectHelper_SampleRate(fHostHandle));
        ResumeRendering();
      }
      fLock.Enter();
      fResetPending = true;
      fLock.Leave();
      fOwner.SetDiscardPending();
      return true;
    }
    case kAllNotesOff:
      fLock.Enter();
      fResetPending = true;
      fLock.Leave();
      return true;
    default: return false;
  }
}

void ZunVST3SupportProc::HoldRendering() {
  for (int32_t idle = 0; !fActivity.compare_exchange_weak(idle, 2, std::memory_order_acq_rel);
       idle = 0)
    std::this_thread::yield();
}

void ZunVST3SupportProc::ResumeRendering() { fActivity.store(0, std::memory_order_release); }

bool ZunVST3SupportProc::TakeResetRequest() {
  if (!fLock.TryEnter()) return false;
  const bool reset = std::exchange(fResetPending, false);
  fLock.Leave();
  return reset;
}

void ZunVST3SupportProc::Render(VexaErrorInfo* error, float** buffers, uint64_t* status,
                                IZunTimeline* timeline) {
  const size_t channels = fFlags.size();
  for (size_t c = 0; c < channels && status; ++c) fFlags[c] = static_cast<uint32_t>(status[c]);
  int32_t idle = 0;
  const bool rendering = fActivity.compare_exchange_strong(idle, 1, std::memory_order_acq_rel);
  try {
    if (rendering) {
      RenderBlock(buffers, timeline);
    } else {
      // A restart is re-activating the plug-in: the block passes silence.
      fData->BeginBlock();
      fData->AttachInputs(fCallback, fNumIns, fNumOuts, buffers, fFlags.data(), nullptr, nullptr,
                          0);
      for (int32_t b = 0; b < fData->data.numOutputs; ++b) {
        AudioBusBuffers& bus = fData->data.outputs[b];
        for (int32_t c = 0; c < bus.numChannels; ++c)
          std::fill_n(bus.channelBuffers32[c], fBlockSize.load(), 0.0f);
        bus.silenceFlags = ~uint64_t{0};
      }
      fData->CollectOutputs(fCallback, fNumOuts, buffers, fFlags.data(), nullptr, nullptr, 0);
    }
  } catch (const VexaException& e) {
    bridge::ReportDebug("ZunVST3SupportProc", "Returning error from process.");
    if (error) *error = e.Info();
  } catch (...) {
    bridge::ReportDebug("ZunVST3SupportProc", "Returning unknown error from process.");
    SetUnknownError(error);
  }
  if (rendering) fActivity.store(0, std::memory_order_release);
  // The host's words keep their other bits; only the silence bit is the processor's.
  for (size_t c = 0; c < channels && status; ++c)
    status[c] = (status[c] & ~uint64_t{0xFFFFFFFF}) | fFlags[c];
}

void ZunVST3SupportProc::RenderBlock(float** buffers, IZunTimeline* timeline) {
  ReleaseUntakenAuxOutputs();
  fData->BeginBlock();
  if (fData->NumAuxInChannels() > 0) {
    for (size_t i = 0; i < fAuxInputs.size(); ++i) {
      fAuxInputs[i] = nullptr;
      try {
        VexaErrorInfo record{};
        float* buffer = fCallback ? fCallback->GetSideChainBuffer(&record, static_cast<int32_t>(i),
                                                                  &fAuxInputFlags[i])
                                  : nullptr;
        ThrowIfErrorRecord(record);
        fAuxInputs[i] = buffer;
      } catch (...) {
        fAuxInputs[i] = nullptr;
      }
    }
  }
  ZunBlockTiming timing = ReadTiming(timeline);
  const double blockStart = timing.samplePosition + fSampleTimeOffset;
  fBlockStart.exchange(blockStart, std::memory_order_acq_rel);
  // The host's event time is its system clock's count.
  if (timeline)
    timing.systemClockSamples = static_cast<uint64_t>(timeline->SamplesToEventTime(blockStart));
  fData->FillContext(blockStart, fProcessMode, fSampleTimeOffset, timing);
  fData->AttachInputs(fCallback, fNumIns, fNumOuts, buffers, fFlags.data(),
                      fAuxInputs.empty() ? nullptr : fAuxInputs.data(),
                      fAuxInputFlags.empty() ? nullptr : fAuxInputFlags.data(),
                      static_cast<int32_t>(fAuxInputs.size()));
  DeliverMidiInput(timeline, blockStart);
  fAutomationMgr.Process(timeline, timing.playing, blockStart, fBlockSize, fData->inputChanges);
  if (IAudioProcessor* processor = fVST ? fVST->AudioProcessor() : nullptr)
    processor->process(fData->data);
  fData->CollectOutputs(fCallback, fNumOuts, buffers, fFlags.data(),
                        fAuxOutputs.empty() ? nullptr : fAuxOutputs.data(),
                        fAuxOutputFlags.empty() ? nullptr : fAuxOutputFlags.data(),
                        static_cast<int32_t>(fAuxOutputs.size()));

  const std::shared_ptr<const VST_MIDI::ControllerToParamMap> map = fOwner.ControllerMap();
  VexaPluginFramework::ZunPluginMIDI* endpoint = fOwner.MidiEndpoint();
  EndpointSink sink(endpoint);
  fMidiOut.DeliverParameters(fData->outputChanges, map.get(), blockStart,
                             endpoint ? &sink : nullptr, fOutputChanges);
  fMidiOut.DeliverEvents(fData->outputEvents, blockStart, endpoint ? &sink : nullptr);
}

void ZunVST3SupportProc::DeliverMidiInput(IZunTimeline* timeline, double blockStart) {
  VexaPluginFramework::ZunPluginMIDI* endpoint = fOwner.MidiEndpoint();
  if (!endpoint) return;
  EndpointSink sink(endpoint);
  const std::shared_ptr<const VST_MIDI::ControllerToParamMap> map = fOwner.ControllerMap();
  const bridge::MidiTargets to{fData->inputEvents, fData->inputChanges};
  const ZunBlockTiming timing = ReadTiming(timeline);
  // The timeline's ticks are those of the host's position; the block starts the sample-time
  // offset later.
  auto ticksAt = [&](double samples) {
    return static_cast<float>(timing.samplesPerTick > 0.0
                                  ? timing.ticks +
                                        (samples - timing.samplePosition) / timing.samplesPerTick
                                  : 0.0);
  };
  if (TakeResetRequest()) {
    const int32_t buses = fVST ? fVST->GetEventInputBusCount() : 0;
    for (int32_t b = 0; b < buses; ++b)
      fMidiIn.SendAllNotesOff(b, 0, ticksAt(blockStart), map.get(), to);
    fMidiOut.FlushScheduledNoteOffs(kEverything, &sink);
  } else {
    fMidiOut.FlushScheduledNoteOffs(blockStart + fBlockSize, &sink);
  }

  CriticalSection* section = endpoint->GetCriticalSection();
  if (!section || !CriticalSection::TryEnter(section)) return;
  try {
    if (Midi::MidiEventQueue* queue = endpoint->GetEventQueue()) {
      queue->ScheduleBlock(timeline, fSampleTimeOffset);
      ZunMIDIEventRecord packet;
      uint8_t port = 0;
      int32_t offset = 0;
      while (queue->NextEventBytes(timeline, packet, port, offset)) {
        const int16_t length = static_cast<int16_t>(std::min<uint16_t>(packet.length, 256));
        fMidiIn.ConvertMidiPacket(port, offset, ticksAt(blockStart + offset), packet.data, length,
                                  false, map.get(), to);
      }
    }
  } catch (...) {
    CriticalSection::Leave(section);
    throw;
  }
  CriticalSection::Leave(section);
}
