#pragma once
// Effect slot 1's chorus and flanger: a short delay per channel swept by one LFO and mixed with
// the dry signal; the flanger feeds its echo back into the line.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "lumora/Generator.h"
#include "qz7/engine/filters/DelayLine.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/oscillators/ParabolaOsc.h"

namespace VEXA_QXR_Lumora {

template <class Lfo>
class ModulatedDelayModule {
 public:
  ModulatedDelayModule(const ModulatedDelayModule&) = delete;
  ModulatedDelayModule& operator=(const ModulatedDelayModule&) = delete;

  void SetRate(float hz) { fLfo.SetFrequency(hz); }
  void SetMix(float m, int32_t n) { fRamps.SetTarget(2, m, n); }
  void Free() {
    fLeft.Free();
    fRight.Free();
    fLfo.ResetPhase();
  }
  void Reset() {
    if (fHouse.pendingClear != 0) return;
    fHouse.pendingClear = fLeft.Length();
    fHouse.silenceCounter = INT_MAX;
  }
  void SetEnabled(bool on) {
    if (fHouse.SetEnabled(on, fLeft.Length()) && !on) fHouse.silenceCounter = INT_MAX;
  }

  float GetSampleRate() const { return fSampleRate; }
  float GetDelayMs() const { return fDelayMs; }
  const RampGroup<3>& Ramps() const { return fRamps; }
  const DelayLine<float>& Line(int channel) const { return channel == 0 ? fLeft : fRight; }
  const EffectHousekeeping& Housekeeping() const { return fHouse; }
  const Lfo& GetLfo() const { return fLfo; }

  // Hooks of the render prologue.
  void ClearSlice(int32_t c) {
    fLeft.ClearAhead(std::min(c, fLeft.Length()));
    if (!fMonoClear) fRight.ClearAhead(std::min(c, fRight.Length()));
  }
  void ClearDone() { fLfo.ResetPhase(); }
  void TailEnded() { fLfo.ResetPhase(); }
  void AdvanceIdle(int32_t n) {
    if (fRamps.active) fRamps.Advance(n);
  }

 protected:
  explicit ModulatedDelayModule(float delayMs) : fDelayMs(delayMs) {}

  void ResizeLines(float ms) {
    const int32_t n = 2 * static_cast<int32_t>(std::ceil(ms * 0.001f * fSampleRate)) + 10;
    fLeft.Resize(n);
    fRight.Resize(n);
    fHouse.EndClearAndTail();
  }

  // The render skeleton; delayOf(values, lfo) gives the read delay in samples, feedback the
  // index of the feedback ramp or -1.
  template <class Module, class DelayOf>
  void Render(Module& self, const EffectBlock& b, bool stereo, DelayOf delayOf, int feedback) {
    const EffectVariant variant = stereo ? EffectVariant::kStereo : EffectVariant::kMono;
    if (!fLeft.IsAllocated()) return;
    fMonoClear = !stereo;
    if (!EffectPrologue(fHouse, self, variant, b)) return;
    fLfo.Render(b.scratch, nullptr, b.n);
    float* left = b.Left();
    float* right = b.Right();
    ProcessInChunks(
        fRamps, b.n, [&](int32_t start, int32_t count, const RampValues<3>& values, bool ramping) {
          RampValues<3> v = values;
          const float* lfo = b.scratch + start;
          for (int32_t t = 0; t < count; ++t) {
            const float h = delayOf(v, lfo[t]);
            const float m = v.value[2];
            const float wet = WetGain(m), dry = DryGain(m);
            const float fb = feedback >= 0 ? v.value[static_cast<size_t>(feedback)] : 0.0f;
            left[start + t] = Tap(fLeft, left[start + t], h, wet, dry, fb, feedback >= 0);
            if (stereo)
              right[start + t] = Tap(fRight, right[start + t], h, wet, dry, fb, feedback >= 0);
            if (ramping) v.Step();
          }
        });
  }

  static float Tap(DelayLine<float>& line, float x, float h, float wet, float dry, float fb,
                   bool feedback) {
    line.Write(x);
    const float y = line.ReadInterpolated(h);
    if (feedback) line.Current() += y * fb;
    return y * wet + x * dry;
  }

  DelayLine<float> fLeft, fRight;
  float fSampleRate = 1.0f;
  Lfo fLfo;
  float fDelayMs;
  RampGroup<3> fRamps;
  EffectHousekeeping fHouse;
  bool fMonoClear = false;
};

// Ramps: 0 base delay in samples, 1 depth, 2 mix. Tail: the line's length.
class ChorusModule : public ModulatedDelayModule<ParabolaOsc> {
 public:
  explicit ChorusModule(float maximumDelayMs = 20.0f);

  void SetSampleRate(float rate);
  void Allocate() { ResizeLines(fMaximumDelayMs); }
  void Clear();
  void SetDelay(float ms, int32_t n);
  void SetDepth(float depth, int32_t n) { fRamps.SetTarget(1, std::clamp(depth, 0.0f, 1.0f), n); }
  void RenderMono(const EffectBlock& b);
  void RenderStereo(const EffectBlock& b);
  int32_t TailLength() const { return fLeft.Length(); }

 private:
  void RenderVariant(const EffectBlock& b, bool stereo);
  float fMaximumDelayMs;
};

// Ramps: 0 depth, 1 feedback, 2 mix; the base delay is fixed in whole samples.
class FlangerModule : public ModulatedDelayModule<SineOsc> {
 public:
  explicit FlangerModule(float baseDelayMs = 2.0f);

  void SetSampleRate(float rate);
  void Allocate() { ResizeLines(fDelayMs); }
  void SetBaseDelay(float ms);
  void SetDepth(float depth, int32_t n) { fRamps.SetTarget(0, std::clamp(depth, 0.0f, 1.0f), n); }
  void SetFeedback(float f, int32_t n) { fRamps.SetTarget(1, std::clamp(f, -0.99f, 0.99f), n); }
  void RenderMono(const EffectBlock& b);
  void RenderStereo(const EffectBlock& b);
  int32_t TailLength() const;
  float BaseDelaySamples() const { return fBaseDelaySamples; }

 private:
  void RenderVariant(const EffectBlock& b, bool stereo);
  float fBaseDelaySamples = 0.0f;
};

}  // namespace VEXA_QXR_Lumora
