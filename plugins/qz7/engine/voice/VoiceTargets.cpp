#include "qz7/engine/voice/VoiceTargets.h"

#include <cmath>

namespace VEXA_QXR_Lumora::AnalogSynth {

void VoiceTargets::SetSampleRate(float rate) {
  for (Envelope::DADSHR& e : envelopes) e.SetSampleRate(rate);
  for (DelayedRamp& r : lfoFade) r.SetSampleRate(rate);
}

void ApplyVoiceDestination(VoiceTargets& voice, std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                           int32_t d, float value, int32_t n, float sampleRate) {
  const float v = ClampVoiceDestination(d, value);
  if (d < 21) {
    const int32_t osc = d / 7;
    switch (d % 7) {
      case 0: voice.wavePosition[osc] = v; return;
      case 1: voice.osc3KeyFollow = v; return;
      case 2: voice.pitchRatio[osc] = std::exp2(v / 1200.0f); return;
      case 3: voice.oscFM[osc] = v; return;
      case 4: voice.symmetry[osc] = v; return;
      case 5: voice.gains.SetTarget(osc, v, n); return;
      default: voice.pans.SetTarget(osc, v, n); return;
    }
  }
  if (d < 30) {
    switch (d) {
      case 21: voice.gains.SetTarget(kMixRing, v, n); return;
      case 22: voice.pans.SetTarget(kMixRing, v, n); return;
      case 23: voice.output.blend.SetTarget(v, n); return;
      case 24:
        voice.output.volume.SetTarget(v, n > 0 ? static_cast<int32_t>(sampleRate * 0.01f) : 0);
        return;
      case 25: voice.gains.SetTarget(kMixInput, v, n); return;
      case 26: voice.pans.SetTarget(kMixInput, v, n); return;
      case 27: voice.output.velocitySensitivity = v; return;
      case 28: voice.drive.SetLevel(v, n); return;
      default: voice.filterMix.SetTarget(v, n); return;
    }
  }
  if (d < 38) {
    const int32_t f = (d - 30) / 4;
    switch ((d - 30) % 4) {
      case 0:
        if (voice.filterKeyFollow[f] != v) {
          voice.filterKeyFollow[f] = v;
          voice.keyFollowChanged[f] = true;
        }
        return;
      case 1: return;  // the cutoff computation reads the evaluated frequency itself
      case 2: voice.resonance[f] = v; return;
      default: voice.filterFM[f] = v; return;
    }
  }
  if (d < 62) {
    const int32_t e = (d - 38) / 6;
    auto both = [&](auto&& set) {
      set(voice.envelopes[e]);
      if (processorEnvelopes != nullptr) set((*processorEnvelopes)[e]);
    };
    switch ((d - 38) % 6) {
      case 0: both([v](Envelope::DADSHR& x) { x.SetDelay(v); }); return;
      case 1: both([v](Envelope::DADSHR& x) { x.SetAttack(v, v); }); return;
      case 2: both([v](Envelope::DADSHR& x) { x.SetDecay(v); }); return;
      case 3: both([v](Envelope::DADSHR& x) { x.SetSustainLevel(v); }); return;
      case 4: both([v](Envelope::DADSHR& x) { x.SetHold(v); }); return;
      default: both([v](Envelope::DADSHR& x) { x.SetRelease(v, v); }); return;
    }
  }
  const int32_t l = (d - 62) / 4;
  switch ((d - 62) % 4) {
    case 0: voice.lfoSymmetry[l] = v; return;
    case 1: voice.lfoRate[l] = v; return;
    case 2: voice.lfoFade[l].SetDelay(v); return;
    default: voice.lfoFade[l].SetRampTime(v); return;
  }
}

void StartVoiceDestinations(VoiceTargets& voice,
                            std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                            const ModulationMatrix& matrix,
                            const std::array<float, kModulators>& modulators, float sampleRate) {
  for (int32_t d = 0; d < kVoiceDestinations; ++d)
    ApplyVoiceDestination(voice, processorEnvelopes, d, matrix.Info(d).Evaluate(modulators), 0,
                          sampleRate);
}

void UpdateVoiceDestinations(VoiceTargets& voice,
                             std::array<Envelope::DADSHR, 4>* processorEnvelopes,
                             const ModulationMatrix& matrix,
                             const std::array<float, kModulators>& modulators, bool firstUpdate,
                             int32_t period, float sampleRate) {
  const int32_t n = firstUpdate ? 0 : period;
  for (int32_t d = 0; d < kVoiceDestinations; ++d) {
    const ModulatedParameterInfo& info = matrix.Info(d);
    if (info.enabledCount > 0) {
      ApplyVoiceDestination(voice, processorEnvelopes, d, info.Evaluate(modulators), n, sampleRate);
    } else if (info.changed || firstUpdate) {
      ApplyVoiceDestination(voice, processorEnvelopes, d, info.base, n, sampleRate);
    }
  }
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
