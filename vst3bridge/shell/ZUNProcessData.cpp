#include "shell/ZUNProcessData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "host/VexaAudioSystem.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"

namespace Steinberg::Vst {

namespace {
constexpr const char* kSource = "ZUN_processdata";
constexpr int32_t kHookSystemClockRate = 14;
constexpr double kTicksPerQuarter = 480.0;

int32 BusChannels(IComponent* component, BusDirection direction, int32 index, BusType* type) {
  BusInfo info{};
  if (component->getBusInfo(kAudio, direction, index, info) != kResultOk) return 0;
  if (type) *type = info.busType;
  return std::max<int32>(info.channelCount, 0);
}
}  // namespace

ZUNProcessData::ZUNProcessData() {
  data.symbolicSampleSize = kSample32;
  data.inputParameterChanges = &inputChanges;
  data.outputParameterChanges = &outputChanges;
  data.inputEvents = &inputEvents;
  data.outputEvents = &outputEvents;
  data.processContext = &context;
}

ZUNProcessData::~ZUNProcessData() {
  FreeBusList(data.inputs, data.numInputs);
  FreeBusList(data.outputs, data.numOutputs);
}

void ZUNProcessData::FreeBusList(AudioBusBuffers*& list, int32& count) {
  if (list) {
    for (int32 i = 0; i < count; ++i) delete[] list[i].channelBuffers32;
    delete[] list;
  }
  list = nullptr;
  count = 0;
}

bool ZUNProcessData::BusesChanged(IComponent* component) const {
  if (!data.outputs) return true;
  if (component->getBusCount(kAudio, kInput) != data.numInputs ||
      component->getBusCount(kAudio, kOutput) != data.numOutputs)
    return true;
  for (BusDirection d : {BusDirection(kInput), BusDirection(kOutput)}) {
    const AudioBusBuffers* list = d == kInput ? data.inputs : data.outputs;
    const int32 count = d == kInput ? data.numInputs : data.numOutputs;
    for (int32 j = 0; j < count; ++j) {
      BusInfo info{};
      if (component->getBusInfo(kAudio, d, j, info) == kResultOk &&
          std::max<int32>(info.channelCount, 0) != list[j].numChannels)
        return true;
    }
  }
  return false;
}

void ZUNProcessData::BuildBusList(IComponent* component, BusDirection direction) {
  const bool input = direction == kInput;
  AudioBusBuffers*& list = input ? data.inputs : data.outputs;
  int32& count = input ? data.numInputs : data.numOutputs;
  int32& mainChannels = input ? fNumMainInChannels : fNumMainOutChannels;
  int32& mainIndex = input ? fMainInBus : fMainOutBus;
  int32& aux = input ? fAuxInChannels : fAuxOutChannels;
  mainChannels = 0;
  mainIndex = -1;
  aux = 0;
  const int32 buses = component->getBusCount(kAudio, direction);
  if (buses <= 0) return;
  list = new AudioBusBuffers[static_cast<size_t>(buses)]();
  count = buses;
  for (int32 j = 0; j < buses; ++j) {
    BusType type = kAux;
    const int32 c = BusChannels(component, direction, j, &type);
    if (type == kMain && mainIndex < 0 && c > 0) {
      mainIndex = j;
      mainChannels = c;
    } else {
      aux += c;
    }
    list[j].numChannels = c;
    // Bits of the silence word exist for 64 channels only.
    if (c > 0) list[j].channelBuffers32 = new Sample32*[static_cast<size_t>(c)]();
  }
}

void ZUNProcessData::Setup(IComponent* component, uint64_t hostEffect, double sampleRate,
                           int32 processMode, int32 blockSize) {
  if (component && BusesChanged(component)) {
    FreeBusList(data.inputs, data.numInputs);
    FreeBusList(data.outputs, data.numOutputs);
    BuildBusList(component, kInput);
    BuildBusList(component, kOutput);
  } else {
    for (int32 i = 0; i < data.numInputs; ++i) data.inputs[i].silenceFlags = 0;
    for (int32 i = 0; i < data.numOutputs; ++i) data.outputs[i].silenceFlags = 0;
  }
  double clockRate = 0;
  if (!ZunEffectHelper_Hook(hostEffect, kHookSystemClockRate, nullptr, &clockRate) ||
      !(clockRate > 0))
    clockRate = sampleRate;  // a host without a clock of its own counts in samples
  fNanosecondsPerSample = clockRate > 0 ? 1.0 / clockRate * 1e9 : 0.0;
  context.sampleRate = sampleRate;
  data.processMode = processMode;
  data.numSamples = blockSize;
  SetFrameRate(hostEffect);
}

void ZUNProcessData::RequestSetup(IComponent* component, uint64_t hostEffect, double sampleRate,
                                  int32 processMode, int32 blockSize) {
  std::lock_guard lock(fPendingLock);
  fPending = {component, hostEffect, sampleRate, processMode, blockSize};
  fSetupPending = true;
}

void ZUNProcessData::SetFrameRate(uint64_t hostEffect) {
  int32_t frameCode = 0, dropCode = 0;  // a host that does not say: 24 frames, no drop
  if (!ZunEffectHelper_Hook(hostEffect, kZunHookFrameRateKind, nullptr, &frameCode)) frameCode = 0;
  if (!ZunEffectHelper_Hook(hostEffect, kZunHookFrameRateSubKind, nullptr, &dropCode)) dropCode = 0;
  struct Rate {
    uint32 fps;
    float exact;
  };
  static constexpr Rate kRates[] = {{24, 24.0f}, {25, 25.0f},   {29, 29.97f},
                                    {30, 30.0f}, {23, 23.976f}, {29, 29.97f}};
  Rate rate = kRates[0];
  if (frameCode >= 0 && frameCode < 6)
    rate = kRates[frameCode];
  else
    bridge::ReportDebug(kSource, "unknown frame rate");
  fFrameRate.framesPerSecond = rate.fps;
  fFrameRate.flags = dropCode == 2 ? uint32{FrameRate::kDropRate} : 0u;
  fExactFrameRate = rate.exact;
}

void ZUNProcessData::Reserve(int32 parameters) {
  const int32 queues = std::max<int32>(parameters, 0) + kSpareQueues;
  inputChanges.Reserve(queues, kPointsPerQueue);
  outputChanges.Reserve(queues, kPointsPerQueue);
  inputEvents.Reserve(kEventRoom, kSysexRoom);
  outputEvents.Reserve(kEventRoom, 0);  // the plug-in's bytes are its own until process returns
}

void ZUNProcessData::BeginBlock() {
  std::unique_lock lock(fPendingLock, std::try_to_lock);
  if (lock.owns_lock() && fSetupPending) {
    fSetupPending = false;
    const Pending p = fPending;
    lock.unlock();
    Setup(p.component, p.hostEffect, p.sampleRate, p.processMode, p.blockSize);
  }
  inputChanges.Clear();
  outputChanges.Clear();
  inputEvents.Clear();
  outputEvents.Clear();
  for (int32 i = 0; i < data.numInputs; ++i) data.inputs[i].silenceFlags = 0;
  for (int32 i = 0; i < data.numOutputs; ++i) data.outputs[i].silenceFlags = 0;
}

void ZUNProcessData::FillContext(double x, int32 processMode, double sampleTimeOffset,
                                 const ZunBlockTiming& t) {
  ProcessContext& c = context;
  data.processMode = processMode;
  c.state = 0;
  c.projectTimeSamples =
      static_cast<TSamples>(t.hasProjectPosition ? t.projectSamplePosition : t.samplePosition);
  c.systemTime =
      static_cast<int64>(static_cast<double>(t.systemClockSamples) * fNanosecondsPerSample);
  c.continousTimeSamples = static_cast<TSamples>(x);
  c.state |= ProcessContext::kSystemTimeValid | ProcessContext::kContTimeValid;
  if (t.playing) c.state |= ProcessContext::kPlaying;
  if (t.recording) c.state |= ProcessContext::kRecording;

  c.tempo = t.samplesPerQuarter > 0 ? c.sampleRate / t.samplesPerQuarter * 60.0 : 0.0;
  c.state |= ProcessContext::kTempoValid;

  double ticks = t.ticks;
  if (sampleTimeOffset != 0 && t.samplesPerTick > 0) ticks += sampleTimeOffset / t.samplesPerTick;
  c.projectTimeMusic = ticks / kTicksPerQuarter;
  c.state |= ProcessContext::kProjectTimeMusicValid;

  // The bar's first beat: whole bars of the time signature before the position.
  const double ticksPerBar =
      t.denominator > 0 ? t.numerator * kTicksPerQuarter * 4.0 / t.denominator : 0.0;
  const double barTicks = ticksPerBar > 0 ? std::floor(ticks / ticksPerBar) * ticksPerBar : 0.0;
  c.barPositionMusic = barTicks / kTicksPerQuarter;
  c.state |= ProcessContext::kBarPositionValid;

  c.cycleStartMusic = t.loopStartTicks / kTicksPerQuarter;
  c.cycleEndMusic = t.loopEndTicks / kTicksPerQuarter;
  c.state |= ProcessContext::kCycleValid;
  if (t.loopEnabled) c.state |= ProcessContext::kCycleActive;

  c.timeSigNumerator = t.numerator;
  c.timeSigDenominator = t.denominator;
  c.state |= ProcessContext::kTimeSigValid | ProcessContext::kSmpteValid;

  c.smpteOffsetSubframes =
      c.sampleRate > 0 ? static_cast<int32>(x / c.sampleRate * fExactFrameRate * 80.0) : 0;
  c.frameRate = fFrameRate;

  if (c.tempo > 0) {
    const float clock = static_cast<float>(t.samplesPerQuarter / 24.0);
    const float r = std::trunc(std::fmod(static_cast<float>(t.sampleCount), clock));
    c.samplesToNextClock = static_cast<int32>(r > clock * 0.5f ? std::trunc(r - clock) : r);
    c.state |= ProcessContext::kClockValid;
  }
}

float* ZUNProcessData::TakeBuffer(IZunProcessingContext* host) {
  VexaErrorInfo error{};
  float* buffer = nullptr;
  ZunBufferRequest request{&error, nullptr};
  if (host && host->Query(ZunContextQuery::kTakeBuffer, 0, &request))
    buffer = request.buffer;
  else
    buffer = ZunEffectHelper_AllocateBuffer(nullptr, &error);
  if (!buffer) {
    if (error.code == 0) error = MakeErrorRecord(kBridgeOutOfMemory, 0, "no audio buffer");
    ThrowIfErrorRecord(error);
  }
  return buffer;
}

void ZUNProcessData::GiveBack(IZunProcessingContext* host, float* buffer) {
  if (!buffer) return;
  if (host &&
      host->Query(ZunContextQuery::kGiveBackBuffer, reinterpret_cast<intptr_t>(buffer), nullptr))
    return;
  ZunEffectHelper_FreeBuffer(nullptr, buffer);
}

float* ZUNProcessData::SilentBuffer(IZunProcessingContext* host) {
  float* buffer = TakeBuffer(host);
  std::fill_n(buffer, std::max<int32>(data.numSamples, 0), 0.0f);
  return buffer;
}

void ZUNProcessData::FillInputBus(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n,
                                  float* const* buffers, const uint32_t* flags) {
  if (!buffers) n = 0;
  for (int32 c = 0; c < bus.numChannels; ++c) {
    const bool silentBit = c < 64;
    if (c < n && buffers[c]) {
      bus.channelBuffers32[c] = buffers[c];
      if (flags && (flags[c] & 1) && silentBit) bus.silenceFlags |= uint64{1} << c;
    } else if (c >= n && n > 0 && buffers[c % n]) {
      // More channels than the host gives: copies of the host's channels in turn.
      float* copy = TakeBuffer(host);
      std::memcpy(copy, buffers[c % n], sizeof(float) * static_cast<size_t>(data.numSamples));
      bus.channelBuffers32[c] = copy;
      if (flags && (flags[c % n] & 1) && silentBit) bus.silenceFlags |= uint64{1} << c;
    } else {
      // No channel to lend (a side chain the host has nothing for): silence the plug-in can read.
      bus.channelBuffers32[c] = SilentBuffer(host);
      if (silentBit) bus.silenceFlags |= uint64{1} << c;
    }
  }
}

void ZUNProcessData::AttachInputs(IZunProcessingContext* host, int32 nIn, int32 nOut,
                                  float* const* buffers, const uint32_t* flags,
                                  float* const* auxBuffers, const uint32_t* auxFlags) {
  if (nIn > fNumMainInChannels) bridge::ReportAssert("numInputChannels <= fNumMainInChannels");
  if (nOut != fNumMainOutChannels) bridge::ReportAssert("numOutputChannels == fNumMainOutChannels");
  int32 auxIndex = 0;
  int32 mainTaken = 0;
  for (int32 i = 0; i < data.numInputs; ++i) {
    AudioBusBuffers& bus = data.inputs[i];
    if (i == fMainInBus) {
      mainTaken = buffers ? std::min(nIn, bus.numChannels) : 0;
      FillInputBus(host, bus, mainTaken, buffers, flags);
    } else {
      FillInputBus(host, bus, auxBuffers ? bus.numChannels : 0,
                   auxBuffers ? auxBuffers + auxIndex : nullptr,
                   auxFlags ? auxFlags + auxIndex : nullptr);
      auxIndex += bus.numChannels;
    }
  }
  // Host inputs the plug-in has no channel for: lent like the others, so given back now.
  for (int32 c = mainTaken; c < nIn && buffers; ++c) GiveBack(host, buffers[c]);
  for (int32 i = 0; i < data.numOutputs; ++i) {
    AudioBusBuffers& bus = data.outputs[i];
    for (int32 c = 0; c < bus.numChannels; ++c) bus.channelBuffers32[c] = TakeBuffer(host);
  }
}

// Hands the bus's buffers to `n` host slots: the first channels go over, channels the host has
// no slot for go back to the pool, and slots the bus has no channel for get silence.
void ZUNProcessData::Deliver(IZunProcessingContext* host, AudioBusBuffers& bus, int32 n,
                             float** buffers, uint32_t* flags) {
  for (int32 c = 0; c < bus.numChannels; ++c) {
    float* buffer = bus.channelBuffers32[c];
    bus.channelBuffers32[c] = nullptr;
    if (c < n && buffers) {
      buffers[c] = buffer;
      if (flags) {
        const bool silent = c < 64 && (bus.silenceFlags >> c) & 1;
        flags[c] = silent ? (flags[c] | 1u) : (flags[c] & ~1u);
      }
    } else {
      GiveBack(host, buffer);
    }
  }
}

void ZUNProcessData::CollectOutputs(IZunProcessingContext* host, int32 nOut, float** buffers,
                                    uint32_t* flags, float** auxBuffers, uint32_t* auxFlags) {
  if (nOut != fNumMainOutChannels) bridge::ReportAssert("numOutputChannels == fNumMainOutChannels");
  int32 auxIndex = 0;
  int32 mainGiven = 0;
  for (int32 i = 0; i < data.numOutputs; ++i) {
    AudioBusBuffers& bus = data.outputs[i];
    if (i == fMainOutBus) {
      mainGiven = std::min(nOut, bus.numChannels);
      Deliver(host, bus, mainGiven, buffers, flags);
    } else {
      Deliver(host, bus, auxBuffers ? bus.numChannels : 0,
              auxBuffers ? auxBuffers + auxIndex : nullptr,
              auxFlags ? auxFlags + auxIndex : nullptr);
      auxIndex += bus.numChannels;
    }
  }
  // Host channels beyond the plug-in's main output: silence, marked silent.
  for (int32 c = mainGiven; c < nOut && buffers; ++c) {
    buffers[c] = SilentBuffer(host);
    if (flags) flags[c] |= 1u;
  }
  // The host lent its inputs for this block only; copies made for extra channels go back too.
  for (int32 i = 0; i < data.numInputs; ++i) {
    AudioBusBuffers& bus = data.inputs[i];
    for (int32 c = 0; c < bus.numChannels; ++c) {
      GiveBack(host, bus.channelBuffers32[c]);
      bus.channelBuffers32[c] = nullptr;
    }
  }
}

}  // namespace Steinberg::Vst
