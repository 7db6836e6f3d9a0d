#include "qz7/shell/plugin/SynthProc.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/UtfConvert.h"
#include "host/VexaAudioSystem.h"
#include "host/ZunTimeline.h"
#include "qz7/shell/HostQueries.h"
#include "qz7/shell/kernel/SynthKernel.h"
#include "qz7/shell/plugin/HandyZunEffect.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"
#include "qz7/shell/variant/ProcFigures.h"

namespace LocalizedStrings {
#define QZ7_MIDINames(S) \
  S(kInput, "in")        \
  S(kEnvTrig, "trigger")
VEXA_LOCAL_INDEXED_TABLE(kMIDINames, "MIDI Names", QZ7_MIDINames)
}  // namespace LocalizedStrings

namespace qz7 {

namespace {

int32_t HostAudioLevel() {
  int32_t level = 0;
  return ZunEffectHelper_Hook(0, kZunHookHostLevel, nullptr, &level) ? level : 0;
}

// One port with no name of its own, taking note input and the envelope trigger.
std::vector<VexaPluginFramework::ZunPluginMIDI::PortDescription> MIDIPorts() {
  VexaPluginFramework::ZunPluginMIDI::PortDescription port;
  port.flag = 1;
  port.channelMask = 3;
  port.channelNames = {{0, ToUtf8(LocalizedStrings::kMIDINames::kInput::Get().GetText())},
                       {1, ToUtf8(LocalizedStrings::kMIDINames::kEnvTrig::Get().GetText())}};
  return {port};
}

}  // namespace

HandyZunEffectProc::HandyZunEffectProc(HandyZunEffect& effect, IZunProcessingContext* context,
                                       int32_t)
    : ZunEffectProc(effect, context), fEffect(effect), fKernel(effect.GetKernel()) {
  fKernel.SetBlockSize(SamplesPerBuffer());
}

HandyZunEffectProc::~HandyZunEffectProc() {
  try {
    fKernel.CloseMIDI();
  } catch (...) {
  }
}

int32_t HandyZunEffectProc::SamplesPerBuffer() const {
  int32_t frames = 0;
  if (IZunProcessingContext* context = GetContext();
      context && context->Query(ZunContextQuery::kBlockSize, 0, &frames))
    return frames;
  return VexaPluginFramework::GetHostSamplesPerBuffer();
}

int32_t HandyZunEffectProc::MIDILatency() const {
  int32_t latency = 0;
  if (!ZunEffectHelper_Hook(0, kZunHookMIDISetupSize, nullptr, &latency))
    latency = static_cast<int32_t>(std::floor(SamplesPerBuffer() * 2.5));
  int32_t more = 0;
  if (IZunProcessingContext* context = GetContext();
      context && context->Query(ZunContextQuery::kExtraMidiCapacity, 0, &more))
    latency += more;
  return latency;
}

SynthProc::SynthProc(HandyZunEffect& effect, IZunProcessingContext* context, int32_t index)
    : HandyZunEffectProc(effect, context, index) {
  if (effect.IsOpen()) {
    effect.CancelMIDISignOut();
    if (!fKernel.HasMIDIOutput()) {
      auto& clsMgr = effect.GetClass();
      fKernel.OpenMIDI(effect.GetName(), u"VEXA", u"QZ7", 0, MIDILatency(), SamplesPerBuffer(),
                       ZunEffectHelper_SampleRate(clsMgr.GetHostHandle()), 128, MIDIPorts(), 0);
    }
  }
  fNewHost = HostAudioLevel() > 3;
}

SynthProc::~SynthProc() { fEffect.ScheduleMIDISignOut(); }

StereoSynthProc::StereoSynthProc(HandyZunEffect& effect, IZunProcessingContext* context,
                                 int32_t index)
    : SynthProc(effect, context, index) {
  auto bind = [&](int32_t bus, int32_t input) {
    if (!HostProcBindChannel(GetContext(), bus, input))
      throw std::runtime_error("the host refuses the side-chain bus");
  };
  if (fKernel.HasBusA()) {
    bind(fKernel.GetBusNumber(), 0);
    if (fKernel.GetBusFormat() == 1) bind(fKernel.GetBusNumber() + 1, 1);
  }
  if (fKernel.HasBusB()) {
    bind(fKernel.GetEnvFollowerBusNumber(), 2);
    if (fKernel.GetEnvFollowerBusFormat() == 1) bind(fKernel.GetEnvFollowerBusNumber() + 1, 3);
  }
}

void StereoSynthProc::KernelProcessorCall(intptr_t, intptr_t, intptr_t) {
  fKernel.ReleaseAllNotes();
}
void StereoSynthProc::KernelTailEnded(intptr_t, intptr_t, intptr_t) { fKernel.ReleaseAllNotes(); }
void StereoSynthProc::KernelResetQuery(intptr_t, intptr_t, intptr_t) { fKernel.ReleaseNotes(); }

void StereoSynthProc::ContextNotice() { fKernel.SetMIDILatency(MIDILatency(), SamplesPerBuffer()); }

// The host's MIDI is cut into blocks of the new size as well: with the old size, events past
// its end would wait for a later block.
void StereoSynthProc::BlockSizeChanged() {
  fKernel.SetBlockSize(SamplesPerBuffer());
  if (fKernel.HasMIDIOutput()) fKernel.SetMIDILatency(MIDILatency(), SamplesPerBuffer());
}

void StereoSynthProc::RenderBlock(float** buffers, uint64_t* status, IZunTimeline* timeline) {
  if (!buffers || !status) throw std::invalid_argument("QZ7: render without buffers");
  for (int c = 0; c < 2; ++c) {
    // A host that hands out no output buffer gets ours as well.
    if (fNewHost || !buffers[c]) {
      buffers[c] = AllocateBuffer();
      status[c] = 1;
    }
  }

  const SideChainInputs route =
      RouteSideChains(fKernel.GetBusNumber(), fKernel.GetBusFormat() == 1,
                      fKernel.GetEnvFollowerBusNumber(), fKernel.GetEnvFollowerBusFormat() == 1);
  float* inputs[4] = {};
  uint8_t inputSilent[4] = {1, 1, 1, 1};
  struct Release {
    StereoSynthProc& proc;
    float** inputs;
    ~Release() {
      for (int i = 0; i < 4; ++i) proc.ReleaseBuffer(inputs[i]);
    }
  } release{*this, inputs};
  for (int i = 0; i < 4; ++i) {
    if (route.hostInput[static_cast<size_t>(i)] < 0) continue;
    uint32_t flags = 0;
    inputs[i] = QueryBuffer(route.hostInput[static_cast<size_t>(i)], &flags);
    inputSilent[i] = flags & 1u;
  }

  double position = 0.0;
  uint8_t playing = 0, other = 0;
  double ticks[3] = {};
  double tempo[2] = {0.0, 0.0};
  MeterRecord meter{4, 4, 2, 0};
  if (timeline) {
    timeline->GetSamplePosition(&position);
    timeline->GetTransportState(&playing, &other);
    timeline->GetTickPosition(ticks);
    timeline->GetTempo(tempo);
    uint8_t bytes[8] = {0, 0, 0, 0, 4, 4, 2, 0};
    if (timeline->GetMeter(bytes)) meter = MeterRecord{bytes[4], bytes[5], bytes[6], bytes[7]};
  }
  // The engine counts in ticks of 1/480 quarter note: the host's samples per quarter note
  // make the samples per tick.
  const double samplesPerTick = tempo[1] > 0.0 ? tempo[1] / 480.0 : 0.0;
  const MeterTicks figures = MeterToTicks(meter, samplesPerTick);

  uint8_t outputSilent[2] = {1, 1};
  fKernel.ProcessBlock(buffers, outputSilent, playing != 0, position, static_cast<float>(ticks[1]),
                       static_cast<float>(ticks[2]), static_cast<float>(figures.tickRate),
                       static_cast<float>(samplesPerTick), static_cast<float>(ticks[0]),
                       static_cast<float>(figures.beatTicks), static_cast<float>(figures.ratio),
                       inputs, inputSilent, route.count, timeline);
  for (int c = 0; c < 2; ++c)
    if (!outputSilent[c]) status[c] &= ~uint64_t{1};
}

}  // namespace qz7
