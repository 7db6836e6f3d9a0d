#pragma once
// The voice processor's effect modules and the effect destinations of the modulation matrix:
// at the end of each control tick the destinations with switched-on slots take their modulated
// values, the changed ones their base values, ramped over the control period.
#include <array>
#include <cstdint>

#include "qz7/engine/TempoInfo.h"
#include "qz7/engine/filters/DelayModule.h"
#include "qz7/engine/filters/ModulatedDelayModule.h"
#include "qz7/engine/filters/PhaserModule.h"
#include "qz7/engine/filters/ReverbModule.h"
#include "qz7/engine/voice/ModulationMatrix.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

class VoiceEffects {
 public:
  void SetSampleRate(float rate);
  void Allocate();
  void Free();
  // Clears the running state: the delay memory gradually, the phaser at once.
  void Reset();

  // Clamps and applies destination 86..108; the three rates take no ramp.
  void ApplyEffectDestination(int32_t destination, float value, int32_t ramp);
  void EndControlTick(ModulationMatrix& matrix, const std::array<float, kModulators>& modulators,
                      int32_t period);

  void SetEffect1Enabled(bool on);
  void SetEffect2Enabled(bool on);

  ChorusModule chorus;
  FlangerModule flanger;
  PhaserModule phaser;
  DelayModule delay;
  ReverbModule reverb;
};

}  // namespace VEXA_QXR_Lumora::AnalogSynth
