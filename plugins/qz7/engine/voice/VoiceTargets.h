#pragma once
// The voice destinations of the modulation matrix as one voice holds them: the values its
// oscillators, filters and LFOs read at their next render or update, the ramps of its mixer,
// output, filter mix and drive, and its own envelope definitions.
#include <array>
#include <cstdint>

#include "qz7/engine/filters/DelayedRamp.h"
#include "qz7/engine/voice/BlockKernels.h"
#include "qz7/engine/voice/DADSHR.h"
#include "qz7/engine/voice/ModulationMatrix.h"
#include "qz7/engine/voice/VoiceDrive.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

struct VoiceTargets {
  std::array<float, 3> wavePosition{};
  float osc3KeyFollow = 0.0f;
  std::array<float, 3> pitchRatio{1.0f, 1.0f, 1.0f};
  std::array<float, 3> oscFM{};
  std::array<float, 3> symmetry{};
  MixRamps gains;
  MixRamps pans;
  VoiceOutputState output;
  VoiceDrive drive;
  LinearRamp filterMix;
  std::array<float, 2> filterKeyFollow{};
  std::array<bool, 2> keyFollowChanged{};
  std::array<float, 2> resonance{};
  std::array<float, 2> filterFM{};
  std::array<Envelope::DADSHR, 4> envelopes;
  std::array<float, 6> lfoSymmetry{};
  std::array<float, 6> lfoRate{};
  std::array<DelayedRamp, 6> lfoFade;

  void SetSampleRate(float rate);
};

// Clamps and applies voice destination 0..85. Envelope values also reach the processor's own
// definitions (those of the mono envelopes) when given. The volume ramps over 10 ms at
// `sampleRate` whenever a ramp is asked for.
void ApplyVoiceDestination(VoiceTargets& voice, std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                           int32_t destination, float value, int32_t ramp, float sampleRate);

// At voice start every destination takes its base or modulated value at once; at each control
// tick the modulated ones take their evaluated value, the changed ones (all on the first update)
// their base, ramped over the control period except on the first update.
void StartVoiceDestinations(VoiceTargets& voice,
                            std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                            const ModulationMatrix& matrix,
                            const std::array<float, kModulators>& modulators, float sampleRate);
void UpdateVoiceDestinations(VoiceTargets& voice,
                             std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                             const ModulationMatrix& matrix,
                             const std::array<float, kModulators>& modulators, bool firstUpdate,
                             int32_t period, float sampleRate);

}  // namespace VEXA_QXR_Lumora::AnalogSynth
