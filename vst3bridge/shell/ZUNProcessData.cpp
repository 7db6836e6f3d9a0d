#include "shell/ZUNProcessData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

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

namespace {
uint64_t PackFrameRate(uint32 fps, uint32 flags, float exact) {
  uint32_t bits = 0;
  std::memcpy(&bits, &exact, sizeof bits);
  return (uint64_t{flags & 0xFFFF} << 48) | (uint64_t{fps & 0xFFFF} << 32) | bits;
}
FrameRate UnpackFrameRate(uint64_t word) {
  return {static_cast<uint32>((word >> 32) & 0xFFFF), static_cast<uint32>(word >> 48)};
}
float UnpackExactRate(uint64_t word) {
  const auto bits = static_cast<uint32_t>(word);
  float exact = 0;
  std::memcpy(&exact, &bits, sizeof exact);
  return exact;
}
}  // namespace

ZUNProcessData::ZUNProcessData() : fFrameRate(PackFrameRate(24, 0, 24.0f)) {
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
  delete fIncoming.exchange(nullptr, std::memory_order_acq_rel);
  ReleaseRetired();
}

ZUNProcessData::Layout::~Layout() {
  FreeBusList(in.list, in.count);
  FreeBusList(out.list, out.count);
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

ZUNProcessData::BusList ZUNProcessData::BuildBusList(IComponent* component,
                                                     BusDirection direction) {
  BusList b;
  const int32 buses = component->getBusCount(kAudio, direction);
  if (buses <= 0) return b;
  b.list = new AudioBusBuffers[static_cast<size_t>(buses)]();
  b.count = buses;
  try {
    for (int32 j = 0; j < buses; ++j) {
      BusType type = kAux;
      const int32 c = BusChannels(component, direction, j, &type);
      if (type == kMain && b.mainIndex < 0 && c > 0) {
        b.mainIndex = j;
        b.main = c;
      } else {
        b.aux += c;
      }
      b.list[j].numChannels = c;
      // Bits of the silence word exist for 64 channels only.
      if (c > 0) b.list[j].channelBuffers32 = new Sample32*[static_cast<size_t>(c)]();
    }
  } catch (...) {
    FreeBusList(b.list, b.count);
    throw;
  }
  return b;
}

void ZUNProcessData::Install(const BusList& in, const BusList& out) {
  data.inputs = in.list;
  data.numInputs = in.count;
  data.outputs = out.list;
  data.numOutputs = out.count;
  for (auto [counts, list] : {std::pair{&fIn, &in}, std::pair{&fOut, &out}}) {
    counts->main.store(list->main, std::memory_order_relaxed);
    counts->mainIndex.store(list->mainIndex, std::memory_order_relaxed);
    counts->aux.store(list->aux, std::memory_order_relaxed);
  }
}

double ZUNProcessData::NanosecondsPerSample(uint64_t hostEffect, double sampleRate) {
  double clockRate = 0;
  if (!ZunEffectHelper_Hook(hostEffect, kHookSystemClockRate, nullptr, &clockRate) ||
      !(clockRate > 0))
    clockRate = sampleRate;  // a host without a clock of its own counts in samples
  return clockRate > 0 ? 1.0 / clockRate * 1e9 : 0.0;
}

void ZUNProcessData::Setup(IComponent* component, uint64_t hostEffect, double sampleRate,
                           int32 processMode, int32 blockSize) {
  if (component && BusesChanged(component)) {
    FreeBusList(data.inputs, data.numInputs);
    FreeBusList(data.outputs, data.numOutputs);
    Install(BusList{}, BusList{});
    BusList in = BuildBusList(component, kInput);
    BusList out;
    try {
      out = BuildBusList(component, kOutput);
    } catch (...) {
      FreeBusList(in.list, in.count);
      throw;
    }
    Install(in, out);
  } else {
    for (int32 i = 0; i < data.numInputs; ++i) data.inputs[i].silenceFlags = 0;
    for (int32 i = 0; i < data.numOutputs; ++i) data.outputs[i].silenceFlags = 0;
  }
  fNanosecondsPerSample = NanosecondsPerSample(hostEffect, sampleRate);
  context.sampleRate = sampleRate;
  data.processMode = processMode;
  data.numSamples = blockSize;
  SetFrameRate(hostEffect);
}

void ZUNProcessData::RequestSetup(IComponent* component, uint64_t hostEffect, double sampleRate,
                                  int32 processMode, int32 blockSize) {
  ReleaseRetired();
  auto layout = std::make_unique<Layout>();
  if (component) {
    layout->hasLists = true;
    layout->in = BuildBusList(component, kInput);
    layout->out = BuildBusList(component, kOutput);
  }
  layout->nanosecondsPerSample = NanosecondsPerSample(hostEffect, sampleRate);
  layout->sampleRate = sampleRate;
  layout->processMode = processMode;
  layout->blockSize = blockSize;
  SetFrameRate(hostEffect);
  // A request the audio thread has not taken yet was never seen by it: freed here.
  delete fIncoming.exchange(layout.release(), std::memory_order_acq_rel);
}

void ZUNProcessData::Adopt(Layout* layout) {
  if (layout->hasLists) {
    BusList in{data.inputs, data.numInputs}, out{data.outputs, data.numOutputs};
    Install(layout->in, layout->out);
    layout->in = in;
    layout->out = out;
  }
  fNanosecondsPerSample = layout->nanosecondsPerSample;
  context.sampleRate = layout->sampleRate;
  data.processMode = layout->processMode;
  data.numSamples = layout->blockSize;
  layout->next = fRetired.load(std::memory_order_relaxed);
  while (!fRetired.compare_exchange_weak(layout->next, layout, std::memory_order_release,
                                         std::memory_order_relaxed)) {
  }
}

void ZUNProcessData::ReleaseRetired() {
  Layout* layout = fRetired.exchange(nullptr, std::memory_order_acquire);
  while (layout) delete std::exchange(layout, layout->next);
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
  const uint32 flags = dropCode == 2 ? uint32{FrameRate::kDropRate} : 0u;
  fFrameRate.store(PackFrameRate(rate.fps, flags, rate.exact), std::memory_order_relaxed);
}

float ZUNProcessData::ExactFrameRate() const {
  return UnpackExactRate(fFrameRate.load(std::memory_order_relaxed));
}

void ZUNProcessData::Reserve(int32 parameters) {
  const int32 queues = std::max<int32>(parameters, 0) + kSpareQueues;
  inputChanges.Reserve(queues, kPointsPerQueue);
  outputChanges.Reserve(queues, kPointsPerQueue);
  inputEvents.Reserve(kEventRoom, kSysexRoom);
  outputEvents.Reserve(kEventRoom, 0);  // the plug-in's bytes are its own until process returns
}

void ZUNProcessData::BeginBlock() {
  if (Layout* layout = fIncoming.exchange(nullptr, std::memory_order_acq_rel)) Adopt(layout);
  inputChanges.Clear();
  outputChanges.Clear();
  inputEvents.Clear();
  outputEvents.Clear();
  for (int32 i = 0; i < data.numInputs; ++i) data.inputs[i].silenceFlags = 0;
  for (int32 i = 0; i < data.numOutputs; ++i) data.outputs[i].silenceFlags = 0;
}

namespace {

// The whole number a field takes; a broken host's timeline may give a value that is no number
// (0) or lies beyond the field (its nearest end).
template <typename I>
I Whole(double v) {
  constexpr double kEnd = -static_cast<double>(std::numeric_limits<I>::min());
  if (!(v == v)) return 0;
  if (v >= kEnd) return std::numeric_limits<I>::max();
  if (v <= -kEnd) return std::numeric_limits<I>::min();
  return static_cast<I>(v);
}

}  // namespace

void ZUNProcessData::FillContext(double x, int32 processMode, double sampleTimeOffset,
                                 const ZunBlockTiming& t) {
  ProcessContext& c = context;
  data.processMode = processMode;
  c.state = 0;
  c.projectTimeSamples =
      Whole<TSamples>(t.hasProjectPosition ? t.projectSamplePosition : t.samplePosition);
  c.systemTime = Whole<int64>(static_cast<double>(t.systemClockSamples) * fNanosecondsPerSample);
  c.continousTimeSamples = Whole<TSamples>(x);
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

  const uint64_t frameWord = fFrameRate.load(std::memory_order_relaxed);
  c.smpteOffsetSubframes =
      c.sampleRate > 0 ? Whole<int32>(x / c.sampleRate * UnpackExactRate(frameWord) * 80.0) : 0;
  c.frameRate = UnpackFrameRate(frameWord);

  if (c.tempo > 0) {
    const float clock = static_cast<float>(t.samplesPerQuarter / 24.0);
    const float r = std::trunc(std::fmod(static_cast<float>(t.sampleCount), clock));
    c.samplesToNextClock = Whole<int32>(r > clock * 0.5f ? std::trunc(r - clock) : r);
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
                                  float* const* buffers, const uint32_t* flags, bool repeat) {
  if (!buffers) n = 0;
  for (int32 c = 0; c < bus.numChannels; ++c) {
    const bool silentBit = c < 64;
    if (c < n && buffers[c]) {
      bus.channelBuffers32[c] = buffers[c];
      if (flags && (flags[c] & 1) && silentBit) bus.silenceFlags |= uint64{1} << c;
    } else if (repeat && c >= n && n > 0 && buffers[c % n]) {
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
                                  float* const* auxBuffers, const uint32_t* auxFlags,
                                  int32 auxCount) {
  if (nIn > NumMainInChannels()) bridge::ReportAssert("numInputChannels <= fNumMainInChannels");
  if (nOut != NumMainOutChannels())
    bridge::ReportAssert("numOutputChannels == fNumMainOutChannels");
  const int32 mainBus = MainInputBus();
  int32 auxIndex = 0;
  int32 mainTaken = 0;
  for (int32 i = 0; i < data.numInputs; ++i) {
    AudioBusBuffers& bus = data.inputs[i];
    if (i == mainBus) {
      mainTaken = buffers ? std::min(nIn, bus.numChannels) : 0;
      FillInputBus(host, bus, mainTaken, buffers, flags, true);
    } else {
      // The plug-in's buses may count more aux channels than the caller's arrays hold.
      const int32 n = auxBuffers ? std::clamp(auxCount - auxIndex, 0, bus.numChannels) : 0;
      FillInputBus(host, bus, n, n > 0 ? auxBuffers + auxIndex : nullptr,
                   n > 0 && auxFlags ? auxFlags + auxIndex : nullptr, false);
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
                                    uint32_t* flags, float** auxBuffers, uint32_t* auxFlags,
                                    int32 auxCount) {
  if (nOut != NumMainOutChannels())
    bridge::ReportAssert("numOutputChannels == fNumMainOutChannels");
  const int32 mainBus = MainOutputBus();
  int32 auxIndex = 0;
  int32 mainGiven = 0;
  for (int32 i = 0; i < data.numOutputs; ++i) {
    AudioBusBuffers& bus = data.outputs[i];
    if (i == mainBus) {
      mainGiven = std::min(nOut, bus.numChannels);
      Deliver(host, bus, mainGiven, buffers, flags);
    } else {
      const int32 n = auxBuffers ? std::clamp(auxCount - auxIndex, 0, bus.numChannels) : 0;
      Deliver(host, bus, n, n > 0 ? auxBuffers + auxIndex : nullptr,
              n > 0 && auxFlags ? auxFlags + auxIndex : nullptr);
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
