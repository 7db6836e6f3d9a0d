#include "qz7/engine/filters/ModulatedDelayModule.h"

namespace VEXA_QXR_Lumora {

namespace {

float RoundHalfUp(float s) { return std::floor(s + 0.5f); }

}  // namespace

ChorusModule::ChorusModule(float maximumDelayMs)
    : ModulatedDelayModule<ParabolaOsc>(0.0f), fMaximumDelayMs(maximumDelayMs) {}

void ChorusModule::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fRamps.Jump(0, rate * 0.001f * fDelayMs);
  fLfo.SetSampleRate(rate);
  Clear();
  if (fLeft.IsAllocated()) Allocate();
}

void ChorusModule::Clear() {
  fLeft.Clear();
  fRight.Clear();
  fLfo.ResetPhase();
  fHouse.EndClearAndTail();
}

void ChorusModule::SetDelay(float ms, int32_t n) {
  fDelayMs = std::clamp(ms, 0.0f, fMaximumDelayMs);
  fRamps.SetTarget(0, RoundHalfUp(fDelayMs * 0.001f * fSampleRate), n);
}

void ChorusModule::RenderMono(const EffectBlock& b) { RenderVariant(b, false); }
void ChorusModule::RenderStereo(const EffectBlock& b) { RenderVariant(b, true); }

void ChorusModule::RenderVariant(const EffectBlock& b, bool stereo) {
  // The base delay swept by the depth.
  Render(
      *this, b, stereo,
      [](const RampValues<3>& v, float lfo) { return v.value[0] * (1.0f + v.value[1] * lfo); }, -1);
}

FlangerModule::FlangerModule(float baseDelayMs) : ModulatedDelayModule<SineOsc>(baseDelayMs) {
  SetBaseDelay(baseDelayMs);
}

void FlangerModule::SetBaseDelay(float ms) {
  fDelayMs = ms;
  fBaseDelaySamples = RoundHalfUp(ms * 0.001f * fSampleRate);
}

void FlangerModule::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  SetBaseDelay(fDelayMs);
  fLfo.SetSampleRate(rate);
  fLeft.Clear();
  fRight.Clear();
  fLfo.ResetPhase();
  fHouse.silenceCounter = INT_MAX;
  if (fLeft.IsAllocated()) Allocate();
}

int32_t FlangerModule::TailLength() const {
  const double f = std::fabs(static_cast<double>(fRamps.Value(1)));
  const double d = static_cast<double>(fBaseDelaySamples);
  const double tail = 2.0 * d * std::max(std::log(std::pow(10.0, -9.2)) / std::log(f), 1.0);
  return tail >= 2147483647.0 ? INT_MAX : static_cast<int32_t>(tail);
}

void FlangerModule::RenderMono(const EffectBlock& b) { RenderVariant(b, false); }
void FlangerModule::RenderStereo(const EffectBlock& b) { RenderVariant(b, true); }

void FlangerModule::RenderVariant(const EffectBlock& b, bool stereo) {
  const float d = fBaseDelaySamples;
  Render(
      *this, b, stereo,
      [d](const RampValues<3>& v, float lfo) { return d * (1.0f + v.value[0] * lfo); }, 1);
}

}  // namespace VEXA_QXR_Lumora
