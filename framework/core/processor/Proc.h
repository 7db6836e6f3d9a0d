#pragma once
// The framework's real-time processor: swaps buffers with the host instead of copying,
// gathers side-chain inputs and host MIDI, follows silence and the kernel's tail, and cuts
// each block into slices over which the host's automation ramps hold, calling the kernel
// once per slice.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/kernel/ChannelRecord.h"
#include "core/processor/ZunEffectProc.h"
#include "host/VexaAudioSystem.h"

namespace VexaPluginFramework {

class Kernel;
class PluginVariant;
class ZunRenderer;
class ZunPluginHostMIDI;
class MidiBundleEvents;
struct RampSetHolder;

class Proc : public ZunEffectProc {
 public:
  static constexpr int32_t kTailEnded = 2147483647;

  Proc(ZunRenderer& effect, IZunProcessingContext* context, int32_t mode, RampSetHolder& ramps,
       Kernel& kernel, const PluginVariant& variant);
  ~Proc() override;

  int32_t GetReportedValue() override;

  int32_t GetBlockSize() const { return fBlockSize; }
  int32_t GetProcessingMode() const { return fMode; }
  int32_t GetSilentSampleCount() const { return fSilentSamples; }
  int32_t GetAcceptedSideChainChannels() const { return fSideChainChannels; }
  const std::vector<std::pair<int32_t, int32_t>>& GetAuxOutputs() const { return fAuxOutputs; }
  bool HasMIDI() const { return fMIDI != nullptr; }

 protected:
  void KernelProcessorCall(intptr_t a, intptr_t b, intptr_t c) override;
  void KernelTailEnded(intptr_t a, intptr_t b, intptr_t c) override;
  void KernelResetQuery(intptr_t a, intptr_t b, intptr_t c) override;
  void RenderBlock(float** buffers, uint64_t* status, IZunTimeline* timeline) override;
  float* TakeAuxOutputBuffer(int32_t channel, uint32_t* status) override;
  void BlockSizeChanged() override;
  void ForgetBuffers() override;

 private:
  int32_t ReadBlockSize();
  void MakeBuffers();
  void ReleaseBuffers();
  // The extra MIDI latency the host's ports get on top of 1.5 blocks.
  int32_t MIDIExtraLatency();
  void SetUpMIDI(ZunRenderer& effect, const PluginVariant& variant);
  void ReportMIDIOverflow();
  void GatherSideChains();
  void ReleaseSideChains();
  void ReadTimeInfo(IZunTimeline* timeline);
  void RenderSlices(IZunTimeline* timeline, std::vector<uint8_t>& stayedSilent);

  RampSetHolder& fRamps;
  ZunRampIter* fRampIter;
  ZunRampIterState fIterState{};
  Kernel& fKernel;
  std::unique_ptr<ZunPluginHostMIDI> fMIDI;
  std::unique_ptr<MidiBundleEvents> fMIDIEvents;
  int32_t fSilentSamples = 0;
  int32_t fBlockSize = 0;
  int32_t fInputs = 0;
  int32_t fOutputs = 0;
  int32_t fSideChainChannels = 0;
  std::vector<std::pair<int32_t, int32_t>> fAuxOutputs;  // (aux bus, channel)
  std::vector<int32_t> fSideChainCounts;
  std::vector<float*> fOwnBuffers;  // one per input channel
  ChannelRecord fInput;
  ChannelRecord fOutput;
  std::vector<ChannelRecord> fSideChains;
  std::vector<ChannelRecord> fAuxOutputRecords;
  std::vector<ZunRampValue> fRampValues;
  std::vector<ZunRampValue> fLastRampValues;
  std::vector<uint8_t> fStayedSilent;
  int32_t fMode = 0;
  const PluginVariant& fVariant;
  int32_t fFrameRateIndex = 0;
};

// The frame-rate index the host's frame-rate kind and sub-kind (hook selectors 15 and 19)
// stand for; 0 when the host gives no kind.
int32_t FrameRateIndexFromHost(uint64_t classHandle);

}  // namespace VexaPluginFramework
