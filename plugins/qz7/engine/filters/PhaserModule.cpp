#include "qz7/engine/filters/PhaserModule.h"

#include <cmath>

namespace VEXA_QXR_Lumora {

PhaserModule::PhaserModule() {
  // At rest every section passes its input through unchanged in magnitude.
  for (AllpassS0Lattice<float>& s : fSections) {
    s.k1 = 1.0f;
    s.k2 = 0.0f;
  }
}

void PhaserModule::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fTailLength = static_cast<int32_t>(rate * 0.1f);
  fLfo.SetSampleRate(rate);
  fHighFactor = 37699.113f / rate;
  fLowFactor = 6283.1855f / rate;
  const double b = 6.28318530717958 / static_cast<double>(rate);
  fC0 = static_cast<float>(0.9806345 - 829.4114 * b + 0.13624564 * b * b * 1000.0 * 1000.0);
  fC1 = static_cast<float>((0.2724912762641907 * 1000.0 * b - 0.8294113874435425) * 5000.0 * b);
  fC2 = static_cast<float>(0.13624564 * b * b * 5000.0 * 5000.0);
  Clear();
}

void PhaserModule::Clear() {
  fStates.fill(0.0f);
  fLfo.ResetPhase();
  fHouse.silenceCounter = INT_MAX;
}

void PhaserModule::SetEnabled(bool on) {
  if (fHouse.SetEnabled(on, 0) && !on) Clear();
}

void PhaserModule::SetK2(float k2) {
  for (AllpassS0Lattice<float>& s : fSections) s.k2 = k2;
}

void PhaserModule::Render(const EffectBlock& b, bool stereo) {
  if (!EffectPrologue(fHouse, *this, stereo ? EffectVariant::kStereo : EffectVariant::kMono, b))
    return;
  fLfo.Render(b.scratch, nullptr, b.n);
  float* left = b.Left();
  float* right = b.Right();
  ProcessInChunks(
      fRamps, b.n, [&](int32_t start, int32_t count, const RampValues<3>& values, bool ramping) {
        RampValues<3> v = values;
        const bool widthMoves = ramping && v.increment[0] != 0.0f;
        if (!widthMoves) SetK2(WidthK2(v.value[0]));
        const float* lfo = b.scratch + start;
        for (int32_t t = 0; t < count; ++t) {
          if (widthMoves) SetK2(WidthK2(v.value[0]));
          const float d = v.value[1], m = v.value[2];
          const float wet = WetGain(m), dry = DryGain(m);
          const float h = 1.0f - d + d * lfo[t];
          const size_t i = static_cast<size_t>(start + t);
          fSections[0].k1 = -std::cos(h * fHighFactor);
          fSections[1].k1 = -std::cos(h * fLowFactor);
          const float xl = left[i];
          const float yl = fSections[1].Tick(fSections[0].Tick(xl, &fStates[0]), &fStates[2]);
          left[i] = yl * wet + xl * dry;
          if (stereo) {
            const float hr = 2.0f - 2.0f * d - h;
            fSections[2].k1 = -std::cos(hr * fHighFactor);
            fSections[3].k1 = -std::cos(hr * fLowFactor);
            const float xr = right[i];
            const float yr = fSections[3].Tick(fSections[2].Tick(xr, &fStates[4]), &fStates[6]);
            right[i] = yr * wet + xr * dry;
          }
          if (ramping) v.Step();
        }
      });
}

}  // namespace VEXA_QXR_Lumora
