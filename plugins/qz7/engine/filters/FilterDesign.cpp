#include "qz7/engine/filters/FilterDesign.h"

#include <cfenv>
#include <cmath>

namespace VEXA_QXR_Lumora {

namespace {

// Just below π; band edges and shelf corners are measured from it.
constexpr double kPi = 3.14159265358979;

// Saves the floating-point modes and exception flags, restores them on every way out.
class SavedFloatEnvironment {
 public:
  SavedFloatEnvironment() { std::fegetenv(&fEnv); }
  ~SavedFloatEnvironment() { std::fesetenv(&fEnv); }
  SavedFloatEnvironment(const SavedFloatEnvironment&) = delete;
  SavedFloatEnvironment& operator=(const SavedFloatEnvironment&) = delete;

 private:
  std::fenv_t fEnv;
};

// The low-/high-pass biquad from its damping terms α and n = 1/(1 + α).
template <class Real>
void FillLowHighPass(DirectForm2TransposeSOS<float>& section, Real c, Real alpha, Real n,
                     bool lowPass) {
  const Real half = Real(0.5);
  const Real b0 = lowPass ? (half - half * c) * n : (half * c + half) * n;
  const Real b1 = lowPass ? Real(2) * b0 : Real(-2) * b0;
  section.b0 = static_cast<float>(b0);
  section.b1 = static_cast<float>(b1);
  section.b2 = static_cast<float>(b0);
  section.a1 = static_cast<float>(Real(-2) * c * n);
  section.a2 = static_cast<float>((Real(1) - alpha) * n);
}

struct BandTerms {
  float k1, k2;
};

BandTerms DesignBand(float w, float octaves) {
  const float half = octaves * 0.5f;
  float edges = (std::exp2(half) - std::exp2(-half)) * w;
  const double limit = kPi - static_cast<double>(w);
  if (static_cast<double>(edges) > limit) edges = static_cast<float>(limit);
  const double t = std::tan(static_cast<double>(edges) / 2.0);
  return {-std::cos(w), static_cast<float>((1.0 - t) / (1.0 + t))};
}

}  // namespace

float ReciprocalSqrt(float x) { return 1.0f / std::sqrt(x); }

void OnePoleCoefficients::Compute(DirectForm2TransposeFOS<float>& section, float w, bool lowPass) {
  const float t = std::tan(w / 2.0f);
  const float c = 1.0f / (1.0f + t);
  section.b0 = lowPass ? c * t : c;
  section.b1 = lowPass ? c * t : -c;
  section.a1 = (t - 1.0f) * c;
}

void CascadeSectionCoefficients::Compute(DirectForm2TransposeSOS<float>& section, float w, float r,
                                         bool lowPass, int order, int index) {
  float damping;
  if (order == 2)
    damping = 0.70710677f / r;
  else if (order == 3)
    damping = 0.5f / r;
  else
    damping = (index == 0 ? 0.9238795f : 0.38268343f) / std::sqrt(r);
  const double c = std::cos(w);
  const double alpha = static_cast<double>(std::sin(w)) * damping;
  FillLowHighPass<double>(section, c, alpha, 1.0 / (1.0 + alpha), lowPass);
}

void BiquadCoefficients::Compute(DirectForm2TransposeSOS<float>& section, float w, float q,
                                 bool lowPass) {
  const float alpha = std::sin(w) * 0.5f / q;
  FillLowHighPass<float>(section, std::cos(w), alpha, 1.0f / (alpha + 1.0f), lowPass);
}

void LatticeBandCoefficients::Compute(AllpassS0Ladder<float>& section, float w, float octaves) {
  const BandTerms band = DesignBand(w, octaves);
  section.k1 = band.k1;
  section.c1 = std::sqrt(1.0f - band.k1 * band.k1);
  section.k2 = band.k2;
  section.c2 = std::sqrt(1.0f - band.k2 * band.k2);
}

void LatticeBandCoefficients::ComputeLattice(AllpassS0Lattice<float>& section, float w,
                                             float octaves) {
  const BandTerms band = DesignBand(w, octaves);
  section.k1 = band.k1;
  section.k2 = band.k2;
}

void LatticeBandCoefficients::ToBandPassSection(DirectForm2TransposeSOS<float>& section,
                                                const AllpassS0Ladder<float>& band) {
  section.b0 = 0.5f - 0.5f * band.k2;
  section.b1 = 0.0f;
  section.b2 = -section.b0;
  section.a1 = band.k2 * band.k1 + band.k1;
  section.a2 = band.k2;
}

void LatticeBandCoefficients::ToBandRejectSection(DirectForm2TransposeSOS<float>& section,
                                                  const AllpassS0Ladder<float>& band) {
  section.b0 = 0.5f * band.k2 + 0.5f;
  section.b2 = section.b0;
  section.b1 = band.k2 * band.k1 + band.k1;
  section.a1 = section.b1;
  section.a2 = band.k2;
}

void ShelfCoefficients::Compute(AllPassLatticeFOS<float>& section, float w, float g, bool flag,
                                GainFunction gain) {
  const SavedFloatEnvironment saved;
  if (g == 1.0f) {
    section.k = 0.0f;
    section.gain = 1.0f;
    section.c1 = 1.0f;
    section.c2 = 0.0f;
    section.sign = 1.0f;
    return;
  }
  const double h = gain(g);
  const double corner = flag ? static_cast<double>(w) : kPi - static_cast<double>(w);
  const double hq = h * std::tan(corner / 2.0);
  const double direction = flag ? 1.0 : -1.0;
  section.k = static_cast<float>((hq - 1.0) * direction / (hq + 1.0));
  section.sign = flag ? -1.0f : 1.0f;
  section.gain = g;
  section.c1 = (g + 1.0f) * 0.5f;
  section.c2 = (1.0f - g) * (section.sign * 0.5f);
}

}  // namespace VEXA_QXR_Lumora
