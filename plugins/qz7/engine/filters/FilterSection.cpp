#include "qz7/engine/filters/FilterSection.h"

#include <limits>

#include "ovrane/dsp/Biquad.h"
#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/filters/FilterRenderers.h"

namespace VEXA_QXR_Lumora {

namespace {

const float kTwoPi = static_cast<float>(ovrane::kTwoPi);
constexpr float kLowestCutoff = 20.0f;

// 3.1 octaves at resonance 0 narrowing to 0.1 at 1; the same band for every order.
float BandOctaves(float resonance) { return 3.1f - 3.0f * resonance; }

void ComputeCascade(FilterCoefficientSet& set, float angle, float resonance, int32_t order,
                    bool lowPass) {
  if (order & 1) OnePoleCoefficients::Compute(set.fos, angle, lowPass);
  if (order < 2) return;
  const float r =
      resonance < 1.0f ? 1.0f + 7.0f * resonance : std::numeric_limits<float>::infinity();
  CascadeSectionCoefficients::Compute(set.sos[0], angle, r, lowPass, order, 0);
  if (order == 4) CascadeSectionCoefficients::Compute(set.sos[1], angle, r, lowPass, order, 1);
}

}  // namespace

void FilterSection::Init(float sampleRate) {
  fSets[0] = fSets[1] = FilterCoefficientSet{};
  fBands[0] = fBands[1] = AllpassS0Ladder<float>{};
  fSampleRate = fHighestCutoff = fLowestAngle = 0.0f;
  fCutoff[0] = fCutoff[1] = sampleRate / 4.0f;
  fResonance = 0.0f;
  fAngle[0] = fAngle[1] = kTwoPi * (sampleRate / 4.0f) / sampleRate;
  fOrder = 2;
  fMode = kLowPass;
  fDirty[0] = fDirty[1] = true;
  fResetPending = true;
  SetSampleRate(sampleRate);
}

void FilterSection::SetSampleRate(float rate) {
  fSampleRate = rate;
  fHighestCutoff = rate * 0.495f;
  fLowestAngle = fHighestCutoff > kLowestCutoff ? kTwoPi * kLowestCutoff / rate : 0.001f;
  for (int set = 0; set < 2; ++set) {
    const float cutoff = fCutoff[set];
    fCutoff[set] = 0.0f;
    ApplyCutoff(set, cutoff);
  }
}

void FilterSection::SetCutoff(float hz) { ApplyCutoff(0, hz); }
void FilterSection::SetModulatedCutoff(float hz) { ApplyCutoff(1, hz); }

void FilterSection::ApplyCutoff(int set, float hz) {
  const float x = hz <= fHighestCutoff ? hz : fHighestCutoff;
  if (x == fCutoff[set]) return;
  fCutoff[set] = x;
  float angle = kTwoPi * x / fSampleRate;
  if (!(angle >= fLowestAngle)) angle = fLowestAngle;
  if (angle == fAngle[set]) return;
  fAngle[set] = angle;
  fDirty[set] = true;
}

void FilterSection::SetResonance(float resonance) {
  const float r = resonance < 0.0f ? 0.0f : resonance <= 1.0f ? resonance : 1.0f;
  if (r == fResonance) return;
  fResonance = r;
  fDirty[0] = fDirty[1] = true;
}

void FilterSection::SetMode(int32_t mode) {
  if (mode == fMode) return;
  fMode = mode;
  fDirty[0] = fDirty[1] = true;
  fResetPending = true;
}

void FilterSection::SetOrder(int32_t order) {
  if (order == fOrder) return;
  fOrder = order;
  fDirty[0] = fDirty[1] = true;
}

void FilterSection::SeedSelfOscillation(FilterSectionState& state) const {
  if (fMode != kLowPass && fMode != kHighPass) return;
  state.v[0] = 0.0f;
  state.v[1] = fAngle[0];
}

void FilterSection::ComputeLowPass(FilterCoefficientSet& set, float angle, float resonance,
                                   int32_t order) {
  ComputeCascade(set, angle, resonance, order, true);
}

void FilterSection::ComputeHighPass(FilterCoefficientSet& set, float angle, float resonance,
                                    int32_t order) {
  ComputeCascade(set, angle, resonance, order, false);
}

void FilterSection::ComputeCoefficients(int set) {
  switch (fMode) {
    case kLowPass: ComputeLowPass(fSets[set], fAngle[set], fResonance, fOrder); break;
    case kBandPass:
    case kBandReject:
      LatticeBandCoefficients::Set(fBands[set], fAngle[set], BandOctaves(fResonance));
      break;
    case kHighPass: ComputeHighPass(fSets[set], fAngle[set], fResonance, fOrder); break;
    default: break;
  }
}

void FilterSection::UpdateCoefficients(FilterSectionState& state) {
  if (fResetPending) {
    state = FilterSectionState{};
    fResetPending = false;
  }
  if (fDirty[0]) {
    ComputeCoefficients(0);
    fDirty[0] = false;
  }
}

void FilterSection::UpdateModulatedCoefficients(FilterSectionState& state) {
  UpdateCoefficients(state);
  if (fDirty[1]) {
    ComputeCoefficients(1);
    fDirty[1] = false;
  }
}

void FilterSection::Render(float* buffer, int32_t frames, FilterSectionState& state) {
  UpdateCoefficients(state);
  if (const auto render = filter_render::SelectFixed(fMode, fOrder, false))
    render(fSets, fBands, buffer, buffer, nullptr, frames, state);
}

void FilterSection::RenderTo(const float* input, float* output, int32_t frames,
                             FilterSectionState& state) {
  UpdateCoefficients(state);
  if (const auto render = filter_render::SelectFixed(fMode, fOrder, true))
    render(fSets, fBands, input, output, nullptr, frames, state);
}

void FilterSection::RenderModulated(float* buffer, const float* modulation, int32_t frames,
                                    FilterSectionState& state) {
  UpdateModulatedCoefficients(state);
  if (const auto render = filter_render::SelectModulated(fMode, fOrder, false))
    render(fSets, fBands, buffer, buffer, modulation, frames, state);
}

void FilterSection::RenderModulatedTo(const float* input, float* output, const float* modulation,
                                      int32_t frames, FilterSectionState& state) {
  UpdateModulatedCoefficients(state);
  if (const auto render = filter_render::SelectModulated(fMode, fOrder, true))
    render(fSets, fBands, input, output, modulation, frames, state);
}

void FilterSection::RenderPair(const float* const input[2], float* const output[2],
                               const float* modulation, int32_t frames, FilterSectionState& left,
                               FilterSectionState& right) {
  const bool toOutput = input != nullptr;
  filter_render::PairRenderer render;
  if (modulation) {
    UpdateModulatedCoefficients(left);
    UpdateModulatedCoefficients(right);
    render = filter_render::SelectModulatedPair(fMode, fOrder, toOutput);
  } else {
    UpdateCoefficients(left);
    UpdateCoefficients(right);
    render = filter_render::SelectFixedPair(fMode, fOrder, toOutput);
  }
  if (render) render(fSets, fBands, input, output, modulation, frames, left, right);
}

bool FilterSection::GetSectionCoefficients(int32_t i, double& b0, double& b1, double& b2,
                                           double& a1, double& a2) const {
  if (fMode == kBandPass || fMode == kBandReject) {
    AllpassS0Ladder<float> band;
    LatticeBandCoefficients::Set(band, fAngle[0], BandOctaves(fResonance));
    DirectForm2TransposeSOS<float> section;
    if (fMode == kBandPass)
      LatticeBandCoefficients::ToBandPassSection(section, band);
    else
      LatticeBandCoefficients::ToBandRejectSection(section, band);
    b0 = section.b0, b1 = section.b1, b2 = section.b2, a1 = section.a1, a2 = section.a2;
    return i + 1 < fOrder;
  }
  FilterCoefficientSet set;
  if (fMode == kLowPass)
    ComputeLowPass(set, fAngle[0], fResonance, fOrder);
  else
    ComputeHighPass(set, fAngle[0], fResonance, fOrder);
  const int32_t sections = (fOrder + 1) / 2;
  if ((fOrder & 1) && i == sections - 1) {
    b0 = set.fos.b0, b1 = set.fos.b1, b2 = 0.0, a1 = set.fos.a1, a2 = 0.0;
  } else {
    const auto& s = set.sos[i > 0 ? 1 : 0];
    b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2;
  }
  return i + 1 < sections;
}

}  // namespace VEXA_QXR_Lumora
