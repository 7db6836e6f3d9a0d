#include "qz7/engine/voice/VoiceEffects.h"

#include "qz7/model/PitchScale.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

void VoiceEffects::SetSampleRate(float rate) {
  chorus.SetSampleRate(rate);
  flanger.SetSampleRate(rate);
  phaser.SetSampleRate(rate);
  delay.SetSampleRate(rate);
  reverb.SetSampleRate(rate);
}

void VoiceEffects::Allocate() {
  chorus.Allocate();
  flanger.Allocate();
  phaser.Allocate();
  delay.Allocate();
  reverb.Allocate();
}

void VoiceEffects::Free() {
  chorus.Free();
  flanger.Free();
  phaser.Free();
  delay.Free();
  reverb.Free();
}

void VoiceEffects::Reset() {
  chorus.Reset();
  flanger.Reset();
  phaser.Clear();
  delay.Reset();
  reverb.Reset();
}

void VoiceEffects::SetEffect1Enabled(bool on) {
  chorus.SetEnabled(on);
  flanger.SetEnabled(on);
  phaser.SetEnabled(on);
}

void VoiceEffects::SetEffect2Enabled(bool on) {
  delay.SetEnabled(on);
  reverb.SetEnabled(on);
}

void VoiceEffects::ApplyEffectDestination(int32_t d, float value, int32_t n) {
  const float v = ClampEffectDestination(d, value);
  switch (d) {
    case 86: chorus.SetRate(v); return;
    case 87: chorus.SetDelay(v, n); return;
    case 88: chorus.SetDepth(v, n); return;
    case 89: chorus.SetMix(v, n); return;
    case 90: delay.SetTime1Ms(v, n); return;
    case 91: delay.SetTime2Ms(v, n); return;
    case 92: delay.SetFeedback(v, n); return;
    case 93: delay.SetResonance(v, n); return;
    case 94: delay.SetFreq1(PitchScaleToFrequency(v), n); return;
    case 95: delay.SetFreq2(PitchScaleToFrequency(v), n); return;
    case 96: delay.SetMix(v, n); return;
    case 97: flanger.SetRate(v); return;
    case 98: flanger.SetDepth(v, n); return;
    case 99: flanger.SetFeedback(v, n); return;
    case 100: flanger.SetMix(v, n); return;
    case 101: phaser.SetRate(v); return;
    case 102: phaser.SetDepth(v, n); return;
    case 103: phaser.SetWidth(v, n); return;
    case 104: phaser.SetMix(v, n); return;
    case 105: reverb.SetCutFreq(PitchScaleToFrequency(v), n); return;
    case 106: reverb.SetTime(v, n); return;
    case 107: reverb.SetSpread(v, n); return;
    case 108: reverb.SetMix(v, n); return;
    default: return;
  }
}

void VoiceEffects::EndControlTick(ModulationMatrix& matrix,
                                  const std::array<float, kModulators>& modulators,
                                  int32_t period) {
  for (int32_t d = kVoiceDestinations; d < kDestinations; ++d) {
    const ModulatedParameterInfo& info = matrix.Info(d);
    if (info.enabledCount > 0) {
      ApplyEffectDestination(d, info.Evaluate(modulators), period);
    } else if (info.changed) {
      ApplyEffectDestination(d, info.base, period);
    }
  }
  matrix.ClearChanged();
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
