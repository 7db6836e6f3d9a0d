#pragma once
// The synthesizer's voice render: each voice through its oscillators and the audio input into
// the mixer, the filter layout (two filters and the drive in one of fourteen arrangements) and
// the output stage; after all voices the two effect slots and the pattern gate in the order of
// the effects layout, then the envelope follower on the audio input. In two-channel mode every
// voice keeps a left and a right signal; in single-channel mode a voice is one signal on the
// first output, and the effect chain spreads it to both outputs at effect slot 2.
#include <array>
#include <cstdint>
#include <vector>

#include "qz7/engine/voice/AnalogSynthProc.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

class StereoProc final : public Proc {
 public:
  StereoProc(System* system, const MultiResWavetableMgr* wavetables);

  void RenderVoice(Note& note, VoiceState& state, PerformanceState& perf, const int16_t* keyCounts,
                   int32_t n, int32_t offset, const RenderTarget& target) override;
  void PostRender(PerformanceState& perf, int32_t n, int32_t offset,
                  const RenderTarget& target) override;

  // Filter layout `layout` over the mixed voice: single-channel on s[0], two-channel on s[0]
  // (left) and s[1] (right); t[0] and t[1] are the scratch signals of the parallel layouts.
  // A layout outside 0..13 renders nothing.
  static void RunFilterLayout(int32_t layout, bool stereo, State& voice, int32_t n,
                              float* const s[2], float* const t[2], const float* osc3Left);

 protected:
  void Prepare() override;

 private:
  void SizeScratch();

  std::array<std::vector<float>, 2> fScratch;  // left and right of the parallel layouts
};

}  // namespace VEXA_QXR_Lumora::AnalogSynth
