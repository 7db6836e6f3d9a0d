#include "qz7/engine/filters/DelayModule.h"

#include <algorithm>
#include <cmath>

#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/filters/NoteValueTable.h"

namespace VEXA_QXR_Lumora {

namespace {

const float kTwoPi = static_cast<float>(6.28318530717958);

// Whole samples of a time, rounded half up.
float RoundHalfUp(float s) { return std::floor(s + 0.5f); }

float LimitFed(float v) {
  if (v > DelayModule::kFeedbackLimit) return DelayModule::kFeedbackLimit;
  if (v < -DelayModule::kFeedbackLimit) return -DelayModule::kFeedbackLimit;
  return v;
}

// One channel's feedback-filter coefficients, as interpolated across a ramping chunk.
struct ChannelCoefficients {
  float b0, b1, a1, a2, k1, k2;
};

ChannelCoefficients CoefficientsOf(const DirectForm2TransposeSOS<float>& q,
                                   const AllpassS0Lattice<float>& l) {
  return {q.b0, q.b1, q.a1, q.a2, l.k1, l.k2};
}

// The channel filter of one sample; b2 is taken equal to b0.
template <bool Lattice>
float FilterSample(float x, const ChannelCoefficients& c, float d, float* s) {
  if constexpr (Lattice) {
    AllpassS0Lattice<float> a;
    a.k1 = c.k1;
    a.k2 = c.k2;
    const float y1 = x + d * a.AllpassS0Lattice<float>::Tick(x, s);
    return (y1 + d * a.AllpassS0Lattice<float>::Tick(y1, s + 2)) / 4.0f;
  } else {
    const float y = c.b0 * x + s[0];
    s[0] = c.b1 * x - c.a1 * y + s[1];
    s[1] = c.b0 * x - c.a2 * y;
    return y;
  }
}

}  // namespace

DelayModule::DelayModule(float maximumDelayMs) : fMaximumDelay(maximumDelayMs * 0.001f) {
  SetFreq1(20.0f, 0);
  SetFreq2(20.0f, 0);
  UpdateFilter(0);
  UpdateFilter(1);
}

float DelayModule::AngleOf(float hz) const {
  return std::clamp(kTwoPi * hz / fSampleRate, 0.001f, 3.138451f);
}

float DelayModule::WholeSamples(float seconds) const { return RoundHalfUp(seconds * fSampleRate); }

void DelayModule::ZeroStates() {
  for (auto& s : fStates) std::fill(std::begin(s), std::end(s), 0.0f);
}

void DelayModule::SetSampleRate(float rate) {
  if (rate == fSampleRate) return;
  fSampleRate = rate;
  fRamps.Jump(kLeftDelay, rate * 0.001f * fTimeMs[0]);
  fRamps.Jump(kRightDelay, rate * 0.001f * fTimeMs[1]);
  fRamps.Jump(kLeftAngle, AngleOf(fFrequency[0]));
  fRamps.Jump(kRightAngle, AngleOf(fFrequency[1]));
  UpdateFilter(0);
  UpdateFilter(1);
  Clear();
  if (fLeft.IsAllocated()) Allocate();
}

void DelayModule::Allocate() {
  const int32_t n = 2 * static_cast<int32_t>(std::ceil(fMaximumDelay * fSampleRate)) + 10;
  fLeft.Resize(n);
  fRight.Resize(n);
  ZeroStates();
  fHouse.EndClearAndTail();
}

void DelayModule::Free() {
  fLeft.Free();
  fRight.Free();
}

void DelayModule::Clear() {
  fLeft.Clear();
  fRight.Clear();
  ZeroStates();
  fHouse.EndClearAndTail();
}

void DelayModule::Reset() { fHouse.ScheduleClear(fLeft.Length()); }

void DelayModule::SetEnabled(bool on) { fHouse.SetEnabled(on, fLeft.Length()); }

void DelayModule::SetTime1Ms(float ms, int32_t n) {
  fTimeMs[0] = std::clamp(ms, 0.0f, fMaximumDelay * 1000.0f);
  fRamps.SetTarget(kLeftDelay, WholeSamples(fTimeMs[0] * 0.001f), n);
}

void DelayModule::SetTime2Ms(float ms, int32_t n) {
  fTimeMs[1] = std::clamp(ms, 0.0f, fMaximumDelay * 1000.0f);
  fRamps.SetTarget(kRightDelay, WholeSamples(fTimeMs[1] * 0.001f), n);
}

void DelayModule::SetFeedback(float f, int32_t n) { fRamps.SetTarget(kFeedback, f, n); }

void DelayModule::SetMix(float m, int32_t n) { fRamps.SetTarget(kMix, m, n); }

void DelayModule::SetResonance(float r, int32_t n) {
  fRamps.SetTarget(kResonance, r, n);
  if (!fRamps.ramps[kResonance].Moving()) {
    UpdateFilter(0);
    UpdateFilter(1);
  }
}

void DelayModule::SetFreq1(float hz, int32_t n) {
  fFrequency[0] = hz;
  fRamps.SetTarget(kLeftAngle, AngleOf(hz), n);
  if (!fRamps.ramps[kLeftAngle].Moving()) UpdateFilter(0);
}

void DelayModule::SetFreq2(float hz, int32_t n) {
  fFrequency[1] = hz;
  fRamps.SetTarget(kRightAngle, AngleOf(hz), n);
  if (!fRamps.ramps[kRightAngle].Moving()) UpdateFilter(1);
}

void DelayModule::SetFilterMode(int32_t mode) {
  if (mode == fFilterMode) return;
  fFilterMode = mode;
  ZeroStates();
  UpdateFilter(0);
  UpdateFilter(1);
}

void DelayModule::UpdateFilter(int channel) {
  const float w = fRamps.Value(channel == 0 ? kLeftAngle : kRightAngle);
  const float r = fRamps.Value(kResonance);
  if (fFilterMode == kLowPass || fFilterMode == kHighPass) {
    const float q = 0.70710678118655f + (4.0f - 0.70710678118655f) * r;
    BiquadCoefficients::Compute(fBiquad[channel], w, q, fFilterMode == kLowPass);
  } else if (UsesLattice()) {
    LatticeBandCoefficients::SetLattice(fLattice[channel], w, 3.01f - 3.0f * r);
  }
}

void DelayModule::SetTime1(float noteValue, const TempoInfo& tempo) {
  fNoteValue[0] = noteValue;
  if (fSynced != 0) UpdateSyncedTime1(tempo);
}

void DelayModule::SetTime2(float noteValue, const TempoInfo& tempo) {
  fNoteValue[1] = noteValue;
  if (fSynced != 0) UpdateSyncedTime2(tempo);
}

void DelayModule::SetSync(bool on, const TempoInfo& tempo) {
  if ((fSynced != 0) == on) return;
  fSynced = on ? 1 : 0;
  if (on) {
    UpdateSyncedTime1(tempo);
    UpdateSyncedTime2(tempo);
    return;
  }
  fRamps.Jump(kLeftDelay, WholeSamples(fTimeMs[0] * 0.001f));
  fRamps.Jump(kRightDelay, WholeSamples(fTimeMs[1] * 0.001f));
}

void DelayModule::UpdateSyncedTime(int channel, const TempoInfo& tempo) {
  double t = NoteValueSeconds(static_cast<int32_t>(fNoteValue[channel]), tempo);
  const bool outOfRange = t > static_cast<double>(fMaximumDelay);
  fOutOfRange[channel].store(outOfRange, std::memory_order_relaxed);
  if (outOfRange) t = static_cast<double>(fMaximumDelay);
  const float s = RoundHalfUp(static_cast<float>(t * static_cast<double>(fSampleRate)));
  const size_t ramp = channel == 0 ? kLeftDelay : kRightDelay;
  // Synced times jump; they never ramp.
  if (s != fRamps.ramps[ramp].target) fRamps.Jump(ramp, s);
}

void DelayModule::UpdateSyncedTime1(const TempoInfo& tempo) { UpdateSyncedTime(0, tempo); }
void DelayModule::UpdateSyncedTime2(const TempoInfo& tempo) { UpdateSyncedTime(1, tempo); }

void DelayModule::UpdateSyncedTimes(const TempoInfo& tempo) {
  if (fSynced == 0) return;
  UpdateSyncedTime1(tempo);
  UpdateSyncedTime2(tempo);
}

int32_t DelayModule::TailLength() const {
  const double f = static_cast<double>(fRamps.Value(kFeedback));
  const double f2 = f * f;
  if (f2 >= 1.0) return INT_MAX;
  const double dR = static_cast<double>(fRamps.Value(kRightDelay));
  const double tail = 2.0 * dR * std::max(std::log(std::pow(10.0, -9.2)) / std::log(f2), 1.0);
  return tail >= 2147483647.0 ? INT_MAX : static_cast<int32_t>(tail);
}

void DelayModule::ClearSlice(int32_t c) {
  fLeft.ClearAhead(std::min(c, fLeft.Length()));
  fRight.ClearAhead(std::min(c, fRight.Length()));
}

void DelayModule::AdvanceIdle(int32_t n) {
  if (!fRamps.active) return;
  const bool resonance = fRamps.ramps[kResonance].Moving();
  const bool left = resonance || fRamps.ramps[kLeftAngle].Moving();
  const bool right = resonance || fRamps.ramps[kRightAngle].Moving();
  fRamps.Advance(n);
  if (left) UpdateFilter(0);
  if (right) UpdateFilter(1);
}

void DelayModule::RenderStereo(const EffectBlock& b) {
  if (UsesLattice())
    RenderStereoLattice(b);
  else
    RenderStereoBiquad(b);
}

void DelayModule::RenderMono(const EffectBlock& b) {
  if (UsesLattice())
    RenderMonoLattice(b);
  else
    RenderMonoBiquad(b);
}

void DelayModule::RenderStereoBiquad(const EffectBlock& b) {
  Render<false>(b, EffectVariant::kStereo);
}
void DelayModule::RenderStereoLattice(const EffectBlock& b) {
  Render<true>(b, EffectVariant::kStereo);
}
void DelayModule::RenderMonoBiquad(const EffectBlock& b) {
  Render<false>(b, EffectVariant::kMonoIn);
}
void DelayModule::RenderMonoLattice(const EffectBlock& b) {
  Render<true>(b, EffectVariant::kMonoIn);
}

template <bool Lattice>
void DelayModule::Render(const EffectBlock& b, EffectVariant variant) {
  if (!fLeft.IsAllocated()) {
    // Nothing to render into before Allocate: pass the block through.
    EffectHousekeeping idle;
    EffectPrologue(idle, *this, variant, b);
    return;
  }
  if (!EffectPrologue(fHouse, *this, variant, b)) return;
  float* left = b.Left();
  float* right = b.Right();
  const float* inRight = variant == EffectVariant::kMonoIn ? left : right;
  ProcessInChunks(
      fRamps, b.n, [&](int32_t start, int32_t count, const RampValues<7>& v, bool ramping) {
        Process<Lattice>(left + start, right + start, inRight + start, count, v, ramping);
      });
}

template <bool Lattice>
void DelayModule::Process(float* left, float* right, const float* inRight, int32_t count,
                          const RampValues<7>& values, bool ramping) {
  ChannelCoefficients c[2] = {CoefficientsOf(fBiquad[0], fLattice[0]),
                              CoefficientsOf(fBiquad[1], fLattice[1])};
  ChannelCoefficients step[2] = {};
  const float sign = fFilterMode == kHighPass ? -2.0f : 2.0f;
  if (ramping) {
    // The sections move to the chunk-end coefficients; the loop walks there linearly.
    UpdateFilter(0);
    UpdateFilter(1);
    for (int ch = 0; ch < 2; ++ch) {
      const ChannelCoefficients end = CoefficientsOf(fBiquad[ch], fLattice[ch]);
      const float inv = 1.0f / static_cast<float>(count);
      step[ch] = {(end.b0 - c[ch].b0) * inv, 0.0f,
                  (end.a1 - c[ch].a1) * inv, (end.a2 - c[ch].a2) * inv,
                  (end.k1 - c[ch].k1) * inv, (end.k2 - c[ch].k2) * inv};
      c[ch].b1 = sign * c[ch].b0;
    }
  }
  const float d = fFilterMode == kBandPass ? -1.0f : 1.0f;
  RampValues<7> v = values;
  const int32_t heldLeft = static_cast<int32_t>(v.value[kLeftDelay]);
  const int32_t heldRight = static_cast<int32_t>(v.value[kRightDelay]);
  for (int32_t t = 0; t < count; ++t) {
    const float xL = left[t];
    const float xR = inRight[t];
    fLeft.Write(xL);
    fRight.Write(xR);
    float eL, eR;
    if (ramping) {
      eL = fLeft.ReadInterpolated(v.value[kLeftDelay]);
      eR = fRight.ReadInterpolated(v.value[kRightDelay]);
    } else {
      eL = fLeft.ReadBack(heldLeft);
      eR = fRight.ReadBack(heldRight);
    }
    eL = FilterSample<Lattice>(eL, c[0], d, fStates[0]);
    eR = FilterSample<Lattice>(eR, c[1], d, fStates[1]);
    const float f = v.value[kFeedback];
    fLeft.Current() = LimitFed(fLeft.Current() + f * eR);
    fRight.Current() = LimitFed(fRight.Current() + f * eL);
    const float m = v.value[kMix];
    const float wet = WetGain(m), dry = DryGain(m);
    left[t] = eL * wet + xL * dry;
    right[t] = eR * wet + xR * dry;
    if (ramping) {
      v.Step();
      for (int ch = 0; ch < 2; ++ch) {
        c[ch].b0 += step[ch].b0;
        c[ch].b1 = sign * c[ch].b0;
        c[ch].a1 += step[ch].a1;
        c[ch].a2 += step[ch].a2;
        c[ch].k1 += step[ch].k1;
        c[ch].k2 += step[ch].k2;
      }
    }
  }
}

}  // namespace VEXA_QXR_Lumora
