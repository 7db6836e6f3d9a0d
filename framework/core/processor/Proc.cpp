#include "core/processor/Proc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/formats/MultiFormat.h"
#include "core/kernel/Kernel.h"
#include "core/midi/MidiBundleEvents.h"
#include "core/midi/MidiEventQueue.h"
#include "core/midi/ZunPluginHostMIDI.h"
#include "core/plugin/PluginVariant.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/settings/ZunEffectSettings.h"
#include "core/text/UtfConvert.h"
#include "host/ZunEffectInterfaces.h"
#include "host/ZunTimeline.h"

namespace VexaPluginFramework {

namespace {

int32_t BundleChannels(int32_t formatCode) {
  try {
    return MultiFormat::GetFormat(formatCode).GetChannelCount();
  } catch (const std::out_of_range&) {
    return 0;
  }
}

void CheckChannelCount(int32_t count) {
  if (count < 0 || count > ChannelRecord::kMaxChannels)
    throw std::length_error("VexaPluginFramework::Proc: more than 64 channels");
}

HostTextRecord TextOf(std::string& utf8) {
  return HostTextRecord{utf8.data(), 1, static_cast<int32_t>(utf8.size() + 1)};
}

// Ends the host's ramp lock on every way out of the slice loop.
class RampLock {
 public:
  RampLock(ZunRampIter* iter, ZunRampIterState& state) : fState(state) {
    std::memset(&fState, 0, sizeof fState);
    ZunEffectRampIter_FocusAndLock(iter, &fState);
  }
  ~RampLock() {
    if (fState.locked && fState.unlock) fState.unlock(fState.locked, fState.cookie);
  }
  RampLock(const RampLock&) = delete;
  RampLock& operator=(const RampLock&) = delete;

 private:
  ZunRampIterState& fState;
};

}  // namespace

int32_t FrameRateIndexFromHost(uint64_t classHandle) {
  int32_t kind = 0, sub = 0;
  if (!ZunEffectHelper_Hook(classHandle, kZunHookFrameRateKind, nullptr, &kind)) return 0;
  int32_t s = -1;
  if (ZunEffectHelper_Hook(classHandle, kZunHookFrameRateSubKind, nullptr, &sub) && sub >= 0 &&
      sub <= 3)
    s = sub;
  switch (kind) {
    case 0: return 2;
    case 1: return 3;
    case 2: return s == 3 ? 4 : 5;
    case 3: return s == 2 ? 7 : 6;
    case 4: return 1;
    case 5: return s == 3 ? 8 : 9;
    default: return 0;
  }
}

Proc::Proc(ZunRenderer& effect, IZunProcessingContext* context, int32_t mode, RampSetHolder& ramps,
           Kernel& kernel, const PluginVariant& variant)
    : ZunEffectProc(effect, context),
      fRamps(ramps),
      fRampIter(ramps.rampIter),
      fKernel(kernel),
      fVariant(variant) {
  fFrameRateIndex = FrameRateIndexFromHost(GetHostHandle());
  fBlockSize = ReadBlockSize();
  fInputs = variant.GetInputChannelCount();
  fOutputs = variant.GetOutputChannelCount();
  CheckChannelCount(fInputs);
  CheckChannelCount(fOutputs);
  fInput = ChannelRecord(fInputs);
  fAuxOutputRecords.resize(static_cast<size_t>(std::max(0, variant.GetOutputBundleCount())));
  fRampValues.resize(static_cast<size_t>(std::max(0, ramps.reserved)));
  fLastRampValues.resize(fRampValues.size());

  // Side chains: the variant's input bundles while they fit in two channels in all.
  int32_t sideChannel = 0;
  for (int32_t b = 0; b < variant.GetInputBundleCount(); ++b) {
    const auto& bundle = variant.GetInputBundle(b);
    const int32_t n = BundleChannels(bundle.formatCode);
    if (fSideChainChannels + n > 2) break;
    fSideChainChannels += n;
    fSideChainCounts.push_back(n);
    fSideChains.emplace_back(n);
    for (int32_t c = 0; c < n; ++c) {
      WideString name;
      MakeBundleChannelName(bundle.formatCode, c, bundle.name, name);
      NameSideChainChannel(sideChannel++, name);
    }
  }

  fOutput = ChannelRecord(fOutputs);
  int32_t auxChannel = 0;
  for (int32_t b = 0; b < variant.GetOutputBundleCount(); ++b) {
    const auto& bundle = variant.GetOutputBundle(b);
    const int32_t n = BundleChannels(bundle.formatCode);
    CheckChannelCount(n);
    fAuxOutputRecords[static_cast<size_t>(b)] = ChannelRecord(n);
    for (int32_t c = 0; c < n; ++c) {
      WideString name;
      MakeBundleChannelName(bundle.formatCode, c, bundle.name, name);
      NameAuxOutputChannel(auxChannel++, name);
      fAuxOutputs.emplace_back(b, c);
    }
  }

  int32_t contextMode = 0;
  if (mode == 2)
    fMode = 2;
  else if (mode != 0 ||
           (context && context->Query(ZunContextQuery::kProcessingMode, 0, &contextMode) &&
            contextMode != 0))
    fMode = 1;
  else
    fMode = 0;
  fKernel.SetProcessingMode(fMode);

  fOwnBuffers.assign(static_cast<size_t>(fInputs), nullptr);
  fStayedSilent.assign(static_cast<size_t>(fOutputs), 1);
  try {
    if (fMode != 2 && variant.GetMIDIInputBundleCount(fMode) > 0) SetUpMIDI(effect, variant);
    MakeBuffers();
    fKernel.SetMaxFrames(fBlockSize);
    fKernel.Activate();
  } catch (...) {
    ReleaseBuffers();
    fMIDIEvents.reset();
    fMIDI.reset();
    throw;
  }
}

Proc::~Proc() {
  ReportMIDIOverflow();
  ReleaseBuffers();
  try {
    fKernel.Deactivate();
  } catch (...) {
  }
  fMIDIEvents.reset();
  fMIDI.reset();
}

int32_t Proc::GetReportedValue() { return fKernel.GetReportedValue(); }

// The audio thread drops or holds back MIDI past the room reserved for it rather than grow
// its lists; the host hears of it when the processor goes.
void Proc::ReportMIDIOverflow() {
  try {
    const int64_t dropped = fMIDIEvents ? fMIDIEvents->GetDroppedCount() : 0;
    Midi::MidiEventQueue* queue = fMIDI ? fMIDI->GetEventQueue() : nullptr;
    const int64_t late = queue ? queue->GetLateCount() : 0;
    if (dropped == 0 && late == 0) return;
    std::string text = "MIDI: ";
    if (dropped) text += std::to_string(dropped) + " events past the room of a block dropped";
    if (dropped && late) text += "; ";
    if (late) text += std::to_string(late) + " events delivered after their block";
    HostTextRecord record = TextOf(text);
    ZunEffectHelper_Hook(0, kZunHookTextToHost, &record, nullptr);
  } catch (...) {
  }
}

int32_t Proc::ReadBlockSize() {
  int32_t size = 0;
  if (IZunProcessingContext* context = GetContext();
      context && context->Query(ZunContextQuery::kBlockSize, 0, &size))
    return size;
  return GetHostSamplesPerBuffer();
}

int32_t Proc::MIDIExtraLatency() {
  int32_t extra = 0;
  if (!ZunEffectHelper_Hook(0, kZunHookMIDISetupSize, nullptr, &extra))
    extra = static_cast<int32_t>(std::floor(2.5 * fBlockSize));
  int32_t more = 0;
  if (IZunProcessingContext* context = GetContext();
      context && context->Query(ZunContextQuery::kExtraMidiCapacity, 0, &more))
    extra += more;
  return extra;
}

void Proc::SetUpMIDI(ZunRenderer& effect, const PluginVariant& variant) {
  const std::vector<MIDIBundleDescription>& bundles = variant.GetMIDIBundles();
  std::vector<ZunPluginMIDI::PortDescription> ports;
  for (const MIDIBundleDescription& b : bundles) {
    ZunPluginMIDI::PortDescription port;
    port.name = ToUtf8(b.GetName());
    port.flag = 1;
    port.channelMask = b.GetChannelMask();
    for (int32_t c = 0; c < b.GetConnectedChannelCount(); ++c)
      port.channelNames.emplace_back(c, ToUtf8(b.GetChannelName(c)));
    ports.push_back(std::move(port));
  }
  const int32_t extra = MIDIExtraLatency();
  std::string maker = ToUtf8(effect.GetPlugin().GetVariantMgr().GetMakerName());
  std::string product = ToUtf8(effect.GetPlugin().GetVariantMgr().GetName());
  std::string name = ToUtf8(effect.GetName());
  fMIDIEvents = std::make_unique<MidiBundleEvents>();
  fMIDIEvents->Setup(bundles, fKernel);
  fMIDI = std::make_unique<ZunPluginHostMIDI>(static_cast<IZunEffect*>(&effect));
  fMIDI->Connect(TextOf(maker), TextOf(product), 0, TextOf(name), extra, fBlockSize,
                 fKernel.GetSampleRate(), 1024, ports, 0);
}

void Proc::MakeBuffers() {
  for (float*& buffer : fOwnBuffers) buffer = AllocateBuffer();
  for (ChannelRecord& record : fAuxOutputRecords)
    for (int32_t c = 0; c < record.channelCount; ++c) record.buffers[c] = AllocateBuffer();
}

void Proc::ReleaseBuffers() {
  for (float*& buffer : fOwnBuffers) {
    ReleaseBuffer(buffer);
    buffer = nullptr;
  }
  for (ChannelRecord& record : fAuxOutputRecords)
    for (int32_t c = 0; c < record.channelCount; ++c) {
      ReleaseBuffer(record.buffers[c]);
      record.buffers[c] = nullptr;
    }
}

void Proc::KernelProcessorCall(intptr_t a, intptr_t b, intptr_t c) {
  fKernel.OnProcessorCall(a, b, c);
}
void Proc::KernelTailEnded(intptr_t, intptr_t, intptr_t) { fKernel.TailEnded(); }
void Proc::KernelResetQuery(intptr_t a, intptr_t b, intptr_t c) { fKernel.OnResetQuery(a, b, c); }

void Proc::BlockSizeChanged() {
  ReleaseBuffers();
  MakeBuffers();
  fBlockSize = ReadBlockSize();
  fKernel.SetMaxFrames(fBlockSize);
  // The queue cuts the host's MIDI at the block's end: with the old size, events past the
  // new end would be gathered for slices that never reach them.
  if (fMIDI) fMIDI->SetBlockTiming(MIDIExtraLatency(), fBlockSize);
}

void Proc::ForgetBuffers() {
  for (float*& buffer : fOwnBuffers) buffer = nullptr;
  for (ChannelRecord& record : fAuxOutputRecords)
    for (int32_t c = 0; c < record.channelCount; ++c) record.buffers[c] = nullptr;
}

float* Proc::TakeAuxOutputBuffer(int32_t channel, uint32_t* status) {
  if (channel < 0 || static_cast<size_t>(channel) >= fAuxOutputs.size())
    throw std::out_of_range("invalid vector<T> subscript");
  const auto [bus, c] = fAuxOutputs[static_cast<size_t>(channel)];
  ChannelRecord& record = fAuxOutputRecords[static_cast<size_t>(bus)];
  float* fresh = AllocateBuffer();
  float* taken = record.buffers[c];
  record.buffers[c] = fresh;
  if (status) *status = (*status & ~1u) | (record.silent[c] ? 1u : 0u);
  return taken;
}

void Proc::GatherSideChains() {
  int32_t number = 0;
  for (size_t b = 0; b < fSideChains.size(); ++b) {
    ChannelRecord& record = fSideChains[b];
    const int32_t n = fSideChainCounts[b];
    record.channelCount = n;
    int32_t taken = 0;
    try {
      for (; taken < n; ++taken) {
        uint32_t flags = 0;
        float* buffer = QueryBuffer(number + taken, &flags);
        if (!buffer) break;
        record.buffers[taken] = buffer;
        record.silent[taken] = flags & 1u;
      }
    } catch (...) {
    }
    if (taken < n) {
      // The bus sits this block out; what was taken goes back.
      for (int32_t c = 0; c < taken; ++c) {
        ReleaseBuffer(record.buffers[c]);
        record.buffers[c] = nullptr;
      }
      record.channelCount = 0;
    }
    number += n;
  }
}

void Proc::ReleaseSideChains() {
  for (ChannelRecord& record : fSideChains) {
    for (int32_t c = 0; c < record.channelCount; ++c) {
      ReleaseBuffer(record.buffers[c]);
      record.buffers[c] = nullptr;
    }
  }
}

void Proc::ReadTimeInfo(IZunTimeline* timeline) {
  if (!timeline) return;
  double positionA = 0.0, positionB = 0.0;
  int64_t position64 = 0;
  double position = 0.0;
  if (timeline->Query(0, &position64))
    positionA = static_cast<double>(position64);
  else if (timeline->GetSamplePosition(&position))
    positionA = position;
  position = 0.0;
  if (timeline->GetSamplePosition(&position)) positionB = position;
  uint8_t playing = 0, other = 0;
  timeline->GetTransportState(&playing, &other);
  double ticks[3] = {};
  timeline->GetTickPosition(ticks);
  double tempo[2] = {0.0, 96000.0};
  if (!timeline->GetTempo(tempo)) tempo[1] = 96000.0;
  uint8_t meterBytes[8] = {0, 0, 0, 0, 4, 4, 2, 0};
  timeline->GetMeter(meterBytes);
  const int32_t numerator = meterBytes[4];
  const int32_t denominator = meterBytes[5];
  static const double kNoteValue[5] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0};
  const double note = kNoteValue[std::min<uint8_t>(meterBytes[6], 4)];
  const double dotted = meterBytes[7] ? 1.5 : 1.0;
  const double q = 4.0 * note * dotted;
  const double beatsPerBar = denominator ? numerator / (denominator * note * dotted) : 4.0;
  const double beatPosition = ticks[0] / 480.0 / q;

  struct SmpteRecord {
    int32_t hours, minutes, seconds, frames;
    double value;
  } smpteRecord{};
  SmpteTime smpte = MakeSmpteTime(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0);
  if (timeline->Query(1, &smpteRecord))
    smpte = MakeSmpteTime(smpteRecord.value, smpteRecord.hours, smpteRecord.minutes,
                          smpteRecord.seconds, smpteRecord.frames);
  SetTimeInfo(fKernel.fTimeInfo, positionA, positionB, beatPosition, tempo[1], beatsPerBar, 1.0 / q,
              numerator, denominator, FrameRateFromIndex(fFrameRateIndex), smpte, playing);
}

void Proc::RenderSlices(IZunTimeline* timeline, std::vector<uint8_t>& stayedSilent) {
  RampLock lock(fRampIter, fIterState);
  if (fKernel.WantsTimeInfo()) ReadTimeInfo(timeline);
  // The block's MIDI goes on every way out: a block the kernel fails must not hand its
  // events, some already rebased to their slice, to the next one.
  struct MIDIRelease {
    MidiBundleEvents* events;
    ~MIDIRelease() {
      if (events) events->Release();
    }
  } release{fMIDI ? fMIDIEvents.get() : nullptr};
  if (fMIDI) {
    fMIDIEvents->Gather(*fMIDI, timeline);
    fMIDIEvents->ResetCursors();
  }
  const int32_t rampCount = static_cast<int32_t>(fRampValues.size());
  // A slice the iterator cannot give falls back to these.
  if (rampCount > 0)
    ZunEffectRampSet_GetCurrentRampValues(fRamps.rampSet, nullptr, fRampValues.data(), rampCount);
  const ChannelRecord* input = fInputs > 0 ? &fInput : nullptr;
  int32_t position = 0;
  while (position < fBlockSize) {
    std::copy(fRampValues.begin(), fRampValues.end(), fLastRampValues.begin());
    int32_t offset = 0, length = 0;
    const bool answered = ZunEffectRampIter_Next(fRampIter, &fIterState, &offset, &length,
                                                 fRampValues.data(), rampCount);
    // A slice that does not continue the block where the last one ended gives way to one
    // slice over the rest of the block with the last values.
    if (!answered || length <= 0 || offset != position || length > fBlockSize - position) {
      std::copy(fLastRampValues.begin(), fLastRampValues.end(), fRampValues.begin());
      offset = position;
      length = fBlockSize - position;
    }
    if (fMIDI) fMIDIEvents->DispatchSlice(offset, length, fKernel);
    fKernel.Process(input, &fOutput, fSideChains.data(), static_cast<int32_t>(fSideChains.size()),
                    fAuxOutputRecords.data(), static_cast<int32_t>(fAuxOutputRecords.size()),
                    fRampValues.data(), offset, length);
    fKernel.fTimeInfo.Advance(length);
    for (int32_t c = 0; c < fOutputs; ++c)
      if (!fOutput.silent[c]) stayedSilent[static_cast<size_t>(c)] = 0;
    position = offset + length;
  }
}

void Proc::RenderBlock(float** buffers, uint64_t* status, IZunTimeline* timeline) {
  if (!buffers || !status)
    throw std::invalid_argument("VexaPluginFramework::Proc::Render: no buffers");
  // 1. Swap: the host gets back buffers it handed in earlier; we keep its current inputs.
  for (int32_t c = 0; c < fInputs; ++c) {
    fInput.buffers[c] = buffers[c];
    fOutput.buffers[c] = fOwnBuffers[static_cast<size_t>(c)];
    fOwnBuffers[static_cast<size_t>(c)] = buffers[c];
    buffers[c] = fOutput.buffers[c];
  }
  // 2. Outputs beyond the inputs get a fresh buffer every block.
  for (int32_t c = fInputs; c < fOutputs; ++c) {
    float* fresh = AllocateBuffer();
    buffers[c] = fresh;
    fOutput.buffers[c] = fresh;
  }
  GatherSideChains();
  struct SideChainRelease {
    Proc* proc;
    ~SideChainRelease() { proc->ReleaseSideChains(); }
  } release{this};

  bool anyInput = false;
  for (int32_t c = 0; c < fInputs; ++c) {
    fInput.silent[c] = status[c] & 1u;
    if (!fInput.silent[c]) anyInput = true;
  }

  const int32_t tail = fKernel.GetTailLength();
  if (tail >= 0) {
    if (anyInput) {
      fSilentSamples = 0;
    } else if (fSilentSamples < tail) {
      fSilentSamples = static_cast<int32_t>(
          std::min<int64_t>(int64_t(fSilentSamples) + fBlockSize, kTailEnded - 1));
    } else {
      const bool first = fSilentSamples != kTailEnded;
      fSilentSamples = kTailEnded;
      if (first) fKernel.TailEnded();
      for (int32_t c = 0; c < fOutputs; ++c) {
        fOutput.silent[c] = 1;
        status[c] |= 1u;
        if (buffers[c]) std::memset(buffers[c], 0, sizeof(float) * static_cast<size_t>(fBlockSize));
      }
      return;
    }
  }

  // The kernel marks the channels it leaves silent.
  for (int32_t c = 0; c < fOutputs; ++c) fOutput.silent[c] = 0;
  fStayedSilent.assign(static_cast<size_t>(fOutputs), 1);
  RenderSlices(timeline, fStayedSilent);
  for (int32_t c = 0; c < fOutputs; ++c)
    status[c] = (status[c] & ~uint64_t(1)) | (fStayedSilent[static_cast<size_t>(c)] ? 1u : 0u);
}

}  // namespace VexaPluginFramework
