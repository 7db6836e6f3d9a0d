// The voice processor's drawings for the editor.
#include <algorithm>
#include <cmath>

#include "qz7/engine/filters/FilterSection.h"
#include "qz7/engine/filters/NoteValueTable.h"
#include "qz7/engine/oscillators/WavetableOsc.h"
#include "qz7/engine/voice/AnalogSynthProc.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

namespace {

constexpr float kSlowestRate = 0.0001f;
constexpr float kFastestRate = 25.0f;
constexpr int32_t kMaxSubSteps = 64;

// Points from a time in milliseconds, within 0..limit (NaN and negative times give 0).
int32_t PointsOf(float ms, double pointsPerSecond, int32_t limit) {
  const double v = std::nearbyint(static_cast<double>(ms) * 0.001 * pointsPerSecond);
  if (!(v > 0.0)) return 0;
  return v >= static_cast<double>(limit) ? limit : static_cast<int32_t>(v);
}

}  // namespace

void Proc::CreatePreviews() {
  for (int32_t w = 0; w < kOscBandLimitedWavetable; ++w)
    fPreviewOscillators[static_cast<size_t>(w)] = MakeOscillator(w);
  for (int32_t w = 0; w < kLFOWaveforms; ++w)
    fPreviewLFO.byWaveform[static_cast<size_t>(w)] = MakeLFO(w);
  fPreviewLFO.Select(0, 0.5f);
}

int32_t Proc::GetLFODisplay(int32_t waveform, float symmetry, float startPhase, float delayMs,
                            float rampMs, bool synced, int32_t noteValue, float rate,
                            int32_t points, float span, float* out) {
  if (out == nullptr || points <= 0 || !(span > 0.0f) || !std::isfinite(span)) return 0;
  // Each drawing starts afresh: the random sources draw new levels, the walk starts at 0.
  if (fPreviewLFO.current != nullptr) fPreviewLFO.current->ResetPhase();
  fPreviewLFO.Select(waveform, symmetry);
  Generator& g = *fPreviewLFO.current;
  g.SetShape(symmetry);
  // 360 (random) and 361 (free running) have no phase of their own to show.
  g.SetPhase(startPhase >= 0.0f && startPhase < 360.0f ? startPhase / 360.0f : 0.0f);

  const System* system = GetSystem();
  if (synced && system != nullptr) {
    const int32_t v = std::clamp(noteValue, 1, kNoteValueCount - 1);
    const double cycle = NoteValueSeconds(v, system->GetTempoInfo());
    if (cycle > 0.0) rate = static_cast<float>(1.0 / cycle);
  }
  // The unsynced range spans 1 to 10 cycles; faster synced rates go on along the same line.
  if (!(rate >= kSlowestRate)) rate = kSlowestRate;
  if (!synced) rate = std::min(rate, kFastestRate);
  const double perSecond = static_cast<double>(points) / span;
  const double cycles =
      1.0 + 9.0 * static_cast<double>(rate - kSlowestRate) / (kFastestRate - kSlowestRate);
  const double frequency = cycles / span;
  // Sub-steps per point; the bound only matters for a host tempo far beyond any real one.
  const auto k = static_cast<int32_t>(
      std::clamp(std::ceil(6.0 * frequency / perSecond), 1.0, static_cast<double>(kMaxSubSteps)));
  g.SetSampleRate(static_cast<float>(k * perSecond));
  g.SetFrequency(static_cast<float>(frequency));

  // Delay and ramp never reach past the caller's points.
  const int32_t delay = PointsOf(delayMs, perSecond, points);
  const int32_t ramp = PointsOf(rampMs, perSecond, points - delay);
  std::fill(out, out + delay, 0.0f);
  const double rampSamples = static_cast<double>(k) * perSecond * rampMs * 0.001;
  const float riseStep = rampSamples > 0.0 ? static_cast<float>(1.0 / rampSamples) : 1.0f;
  float rise = 0.0f;
  for (int32_t i = delay; i < points; ++i) {
    const bool rising = i < delay + ramp;
    float peak = 0.0f;
    float last = 0.0f;
    for (int32_t j = 0; j < k; ++j) {
      last = g.Tick();
      float m = std::fabs(last);
      if (rising) {
        m *= rise;
        rise = std::min(1.0f, rise + riseStep);
      }
      peak = std::max(peak, m);
    }
    out[i] = last < 0.0f ? -peak : peak;
  }
  return delay + ramp;
}

void Proc::GetOscillatorDisplay(int32_t waveform, int32_t wavetable, float position, float symmetry,
                                int32_t count, float* out) {
  if (out == nullptr || count <= 0) return;
  const int32_t w = std::clamp(waveform, 0, static_cast<int32_t>(kOscWavetable));
  Generator& g = *fPreviewOscillators[static_cast<size_t>(w)];
  g.SetShape(symmetry);
  if (w == kOscWavetable) {
    auto& osc = static_cast<AliasedWavetableOsc&>(g);
    const auto last = static_cast<int32_t>(fWavetables.size()) - 1;
    osc.SetWavetable(last >= 0 ? Wavetable(std::clamp(wavetable, 0, last)) : nullptr);
    osc.SetWavePosition(position);
  }
  g.SetSampleRate(static_cast<float>(count) * 0.5f);
  g.SetFrequency(1.0f);
  g.SetPhase(0.0f);
  g.Render(out, nullptr, count);
}

int32_t Proc::GetFilterResponse(int32_t mode, int32_t order, float pitch, float resonance,
                                int32_t count, double* b0, double* b1, double* b2, double* a1,
                                double* a2) {
  if (count <= 0 || b0 == nullptr || b1 == nullptr || b2 == nullptr || a1 == nullptr ||
      a2 == nullptr)
    return 0;
  FilterSection f(2.0f);  // the Nyquist frequency at 1
  f.SetMode(mode);
  f.SetOrder(std::clamp(order, 1, 4));
  f.SetCutoff(std::exp2((pitch - 13200.0f) / 1200.0f));
  f.SetResonance(resonance);
  int32_t i = 0;
  bool more = true;
  while (more && i < count) {
    more = f.GetSectionCoefficients(i, b0[i], b1[i], b2[i], a1[i], a2[i]);
    ++i;
  }
  return i;
}

void Proc::GetDelayFlags(uint8_t& left, uint8_t& right) const {
  left = fRouter.fx.delay.LeftOutOfRange() ? 1 : 0;
  right = fRouter.fx.delay.RightOutOfRange() ? 1 : 0;
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
