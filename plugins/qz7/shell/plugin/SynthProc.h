#pragma once
// The object the host renders through: HandyZunEffectProc keeps the effect and signs the
// kernel out of MIDI when it goes; SynthProc knows whether the host hands out output buffers
// itself; StereoSynthProc signs the kernel in to the host's MIDI, connects the side chains and
// hands each render call, with the transport in the kernel's figures, to the kernel.
#include <cstdint>

#include "core/processor/ZunEffectProc.h"

namespace qz7 {

class HandyZunEffect;
class SynthKernel;

class HandyZunEffectProc : public VexaPluginFramework::ZunEffectProc {
 public:
  HandyZunEffectProc(HandyZunEffect& effect, IZunProcessingContext* context, int32_t index);
  ~HandyZunEffectProc() override;

  HandyZunEffect& GetHandyEffect() const { return fEffect; }

 protected:
  // The host's samples per buffer: the context's answer, else the host library's.
  int32_t SamplesPerBuffer() const;
  // The MIDI latency the kernel is given: the host's set-up size (else 2.5 buffers) and the
  // context's extra capacity.
  int32_t MIDILatency() const;

  HandyZunEffect& fEffect;
  SynthKernel& fKernel;
};

class SynthProc : public HandyZunEffectProc {
 public:
  SynthProc(HandyZunEffect& effect, IZunProcessingContext* context, int32_t index);
  ~SynthProc() override;

 protected:
  bool fNewHost = false;  // the host's level is above 3: outputs come from its buffers
};

class StereoSynthProc final : public SynthProc {
 public:
  StereoSynthProc(HandyZunEffect& effect, IZunProcessingContext* context, int32_t index);

 protected:
  void KernelProcessorCall(intptr_t, intptr_t, intptr_t) override;
  void KernelTailEnded(intptr_t, intptr_t, intptr_t) override;
  void KernelResetQuery(intptr_t, intptr_t, intptr_t) override;
  void RenderBlock(float** buffers, uint64_t* status, IZunTimeline* timeline) override;
  void ContextNotice() override;
  void BlockSizeChanged() override;
};

}  // namespace qz7
