#pragma once
// The stereo synthesizer kernel: the block entry. It cuts each host block into the host's
// automation segments and, before each, sends the engine the host values that changed and
// the editor's pending program change or property edits.
#include <algorithm>
#include <array>
#include <cstdint>

#include "host/VexaAudioSystem.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

class StereoZunKernel final : public SynthZunKernel {
 public:
  static constexpr int32_t kHostParameterCount = 314;

  StereoZunKernel(const RampSetRecord& record, float sampleRate, int32_t blockSize,
                  VEXA_QXR_Lumora::SystemInterface* glue = nullptr);

  void ReleaseNotes() override { ReleaseAllNotes(); }
  std::unique_ptr<KernelState> CreateKernelState() override {
    return std::make_unique<KernelState>();
  }
  void OnBlockSize(int32_t) override {}
  void OnSampleRate(float) override {}
  void UpdateFromHost() override;
  void ProcessBlock(float** outputs, uint8_t* outputSilent, bool playing, double songPosition,
                    float u1, float u2, float s1, float s2, float t1, float t2, float t3,
                    float* const* sideChains, const uint8_t* sideChainSilent,
                    int32_t sideChainCount, IZunTimeline* context) override;

 private:
  // Applies a pending program change, else (unless the sound is loading) the changed host
  // values and the editor's change list.
  void UpdatePendingChanges();
  // The host values the ramps give: no more than the arrays hold, so entries the host never
  // fills are never sent.
  int32_t HostValueCount() const { return std::clamp(fRecord->rampCount, 0, kHostParameterCount); }

  std::array<ZunRampValue, kHostParameterCount> fSentValues;
  std::array<ZunRampValue, kHostParameterCount> fCurrentValues;
  int32_t fIterChangeCounter = 0;
};

}  // namespace qz7
