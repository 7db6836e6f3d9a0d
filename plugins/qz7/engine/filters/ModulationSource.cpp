#include "qz7/engine/filters/ModulationSource.h"

#include <algorithm>
#include <cmath>

#include "qz7/engine/oscillators/TempoClocks.h"

namespace VEXA_QXR_Lumora {

namespace {

// Settings closer than this make the transform a step.
constexpr float kTransformEpsilon = 1e-6f;

float FromBipolar(float v, bool bipolar) { return bipolar ? v * 0.5f + 0.5f : v; }
float ToBipolar(float u, bool bipolar) { return bipolar ? 2.0f * u - 1.0f : u; }

}  // namespace

TransformWindow TransformWindow::FromSettings(float lo, float hi) {
  const float l = lo / 2.0f + 0.5f;
  const float h = hi / 2.0f + 0.5f;
  TransformWindow w;
  if (std::fabs(h - l) < kTransformEpsilon) {
    w.step = true;
    w.threshold = l;
    return w;
  }
  w.scale = 1.0f / (h - l);
  w.offset = -l * w.scale;
  return w;
}

float LagFilter::Coefficient(float ms) const {
  const float periods = ms * 0.001f * fUpdateRate;
  return periods > 0.0f ? std::exp(-3.0f / periods) : 0.0f;
}

void LagFilter::SetAttack(float ms) {
  fAttackMs = ms;
  fAttack = Coefficient(ms);
  fOneMinusAttack = 1.0f - fAttack;
}

void LagFilter::SetRelease(float ms) {
  fReleaseMs = ms;
  fRelease = Coefficient(ms);
  fOneMinusRelease = 1.0f - fRelease;
}

void LagFilter::SetSampleRate(float rate) {
  fUpdateRate = rate;
  SetAttack(fAttackMs);
  SetRelease(fReleaseMs);
}

Quantizer::Quantizer() {
  fTable.reserve(14);
  fAllowed[0] = 1;
  RebuildTable();
}

void Quantizer::SetRange(int32_t a) {
  // Whole octaves below and above middle C: the input spans a octaves.
  const int32_t below = a / 2;
  const int32_t above = (a + 1) / 2;
  const int32_t offset = 60 - 12 * below;
  const int32_t scale = 12 * above + 60 - offset;
  fOffset = static_cast<float>(offset);
  fScale = static_cast<float>(scale);
}

void Quantizer::SetPitches(int32_t mask) {
  if (mask == fMask) return;
  fMask = mask;
  fCount = 0;
  for (int32_t i = 0; i < 12; ++i) {
    fAllowed[static_cast<size_t>(i)] = static_cast<uint8_t>((mask >> i) & 1);
    fCount += fAllowed[static_cast<size_t>(i)];
  }
  RebuildTable();
}

void Quantizer::SetMode(int32_t mode) {
  if (mode == fMode) return;
  fMode = mode;
  RebuildTable();
}

void Quantizer::Insert(float threshold, int32_t pitchClass) {
  const auto at = std::lower_bound(fTable.begin(), fTable.end(), threshold,
                                   [](const Entry& e, float t) { return e.threshold < t; });
  if (at != fTable.end() && at->threshold == threshold) return;
  fTable.insert(at, Entry{threshold, pitchClass});
}

void Quantizer::RebuildTable() {
  fTable.clear();
  if (fCount == 0) return;  // nothing allowed: Quantize passes the pitch through
  std::array<int32_t, 12> classes{};
  int32_t n = 0;
  for (int32_t i = 0; i < 12; ++i)
    if (fAllowed[static_cast<size_t>(i)] != 0) classes[static_cast<size_t>(n++)] = i;
  const int32_t lowest = classes[0];
  const int32_t highest = classes[static_cast<size_t>(n - 1)];
  if (fMode == 1) {
    fBinWidth = 12.0f / static_cast<float>(n);
    for (int32_t k = 0; k < n; ++k)
      Insert(fBinWidth / 2.0f + static_cast<float>(k) * fBinWidth, classes[static_cast<size_t>(k)]);
    Insert(12.0f, lowest + 12);
    return;
  }
  fBinWidth = 1.0f;
  // Halfway to the next allowed class; the highest one's neighbour above is the lowest plus 12.
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = classes[static_cast<size_t>(k)];
    const int32_t j = k + 1 < n ? classes[static_cast<size_t>(k + 1)] : lowest + 12;
    Insert(static_cast<float>(i + j) / 2.0f, i);
  }
  // Mirrored at the bottom: below halfway to the highest class an octave down, that one wins.
  const int32_t below = highest - 12;
  if (below + lowest > 0) Insert(static_cast<float>(below + lowest) / 2.0f, below);
  const int32_t second = n > 1 ? classes[1] : 12;
  Insert(static_cast<float>(lowest + second) / 2.0f + 12.0f, lowest + 12);
}

float Quantizer::Quantize(float u) const {
  const double n = static_cast<double>(u) * fScale + fOffset;
  if (fTable.empty()) return static_cast<float>(n) * 0.008333334f;
  const double p = std::fmod(n, 12.0);
  const double o = std::floor((n - 60.0) / 12.0);
  auto at = std::find_if(fTable.begin(), fTable.end(),
                         [p](const Entry& e) { return static_cast<double>(e.threshold) >= p; });
  if (at == fTable.end()) --at;
  return static_cast<float>(static_cast<double>(at->pitchClass) + 12.0 * o + 60.0) * 0.008333334f;
}

namespace ModulationSource {

Value GetSourceValue(int32_t source, int32_t controller, const ModulationVoice& voice,
                     const ModulationMidi& midi, const ModulatorValues& mods) {
  const auto at = [](const auto& values, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0.0f;
  };
  switch (source) {
    case 0: return {voice.onVelocity, false};
    case 1: return {voice.offVelocity, false};
    case 2: return {voice.pitch * 0.007874016f, false};
    case 3: return {midi.pitchBend, false};
    case 4: return {at(midi.controllers, controller), false};
    case 5: return {at(midi.keyPressure, voice.key), false};
    case 6: return {midi.channelPressure, false};
    case 7: return {mods.random, false};
    case 26: return {mods.pattern, false};
    case 27: return {mods.follower, false};
    default: break;
  }
  if (source >= 8 && source <= 13) return {mods.lfo[static_cast<size_t>(source - 8)], true};
  if (source >= 14 && source <= 17) return {mods.envelope[static_cast<size_t>(source - 14)], false};
  if (source >= 18 && source <= 25) return {mods.ramp[static_cast<size_t>(source - 18)], false};
  return {1.0f, false};
}

float Evaluate(const ModulationSlot& slot, const ModulationVoice& voice, const ModulationMidi& midi,
               const ModulatorValues& mods, const TransformWindow& transform,
               const Quantizer& quantizer, const LagFilter& lag, float& lagState,
               const TempoClock& clock, float& held) {
  if (slot.source == -1) return 0.0f;
  const Value s = GetSourceValue(slot.source, slot.sourceController, voice, midi, mods);
  const float v = s.v;
  const bool b = s.bipolar;
  switch (slot.shaper) {
    case -1: return v;
    case kShaperInvert: return b ? -v : 1.0f - v;
    case kShaperTransform: {
      float u = FromBipolar(v, b);
      if (transform.step) {
        u = u >= transform.threshold ? 1.0f : 0.0f;
      } else {
        u = u * transform.scale + transform.offset;
        u = (std::fabs(u) + 1.0f - std::fabs(u - 1.0f)) * 0.5f;
      }
      return ToBipolar(u, b);
    }
    case kShaperQuantizer: return ToBipolar(quantizer.Quantize(FromBipolar(v, b)), b);
    case kShaperLag: return lag.Process(v, lagState);
    case kShaperSampleHold:
      if (clock.Stepped() || held > 1.0f) held = v;
      return held;
    default: return v * GetSourceValue(slot.shaper, slot.shaperController, voice, midi, mods).v;
  }
}

}  // namespace ModulationSource

}  // namespace VEXA_QXR_Lumora
