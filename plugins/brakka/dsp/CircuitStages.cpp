#include "CircuitStages.h"

#include <cmath>

namespace brakka {

namespace {

// Component values are the circuit's, held as floats as the model stores them.
constexpr float kInputRb = 10000.0f, kInputRa = 220000.0f, kInputC = 1e-11f;

struct BandParts {
  float r1, r2, c1, c2, r3;
};
// The Hi band has C3 across its output instead of R2: see BandPassCoefficients.
constexpr BandParts kBandParts[kBandCount] = {
    {22000.0f, 4700.0f, 33e-9f, 33e-9f, 100000.0f},
    {22000.0f, 4700.0f, 22e-9f, 22e-9f, 100000.0f},
    {22000.0f, 10000.0f, 10e-9f, 10e-9f, 100000.0f},
    {22000.0f, 0.0f, 5e-9f, 5e-9f, 100000.0f},
};
constexpr float kHiC3 = 1e-9f;

constexpr float kRin = 3300.0f, kRf = 100000.0f, kIs = 2.52e-9f, kNVt = 0.0453f;
constexpr double kInvNVt = 22.075055187637968;
constexpr float kCf = 220e-12f, kHiCf = 470e-12f;
constexpr double kNewtonTolerance = 1e-6;
constexpr int kNewtonSteps = 10;

constexpr float kToneRa = 2200.0f, kToneRb = 2200.0f, kToneRc = 39000.0f, kToneRd = 22000.0f,
                kToneRp = 100000.0f, kToneCa = 5e-6f, kToneCb = 5e-9f, kToneCc = 5e-9f;

float Single(double x) { return static_cast<float>(x); }

// Both poles of 1 + a1/z + a2/z^2 strictly inside the unit circle (exact in double for floats).
bool IsStable(const SecondOrder& k) {
  return std::abs(k.a2) < 1.0f && std::abs(double(k.a1)) < 1.0 + double(k.a2);
}

}  // namespace

FirstOrder InputNetworkCoefficients(double rate) {
  const double ra = kInputRa, rb = kInputRb;
  const double e = 2.0 * rate * double(kInputC) * rb * ra;
  const double g = 1.0 / (ra + rb + e);
  return {Single(ra * g), Single(ra * g), Single((ra + rb - e) * g)};
}

FirstOrder AttackCoefficients(float c, double attack) {
  const double e = Single(1.0 / (c + 1.0044 - attack));
  return {Single((c + 1.9444 - attack) * e), Single((c - 1.9444 + attack) * e),
          Single((c - 1.0044 + attack) * e)};
}

SecondOrder BandPassCoefficients(Band band, double rate, float res) {
  const BandParts& p = kBandParts[band];
  const double x = res, r1 = p.r1, c1 = p.c1, c2 = p.c2, r3 = p.r3, k = 2.0 * rate;
  if (band != kHi) {
    const double reff = r1 / (1.0 + x * r1 / double(p.r2));
    const double pp = k * reff * c1, q = k * reff * c2, m = k * r3 * c2;
    const double g = 1.0 / ((m + 1.0) * pp + q + 1.0);
    return {Single(-m * g), 0.0f, Single(m * g),
            Single(2.0 * (1.0 - k * k * c1 * c2 * reff * r3) * g),
            Single(((m - 1.0) * pp + 1.0 - q) * g)};
  }
  // With C1 in the network (Res 0) and without it (Res 1); in between the two digital
  // filters blend term by term.
  const double c3 = kHiC3;
  const double a1 = k * r1 * c1, a12 = k * r1 * c2, a2 = k * r3 * c2, a3 = k * r3 * c3;
  const double pp = (a2 + a3 + 1.0) * a1, q = (a12 + 1.0) * (a3 + 1.0);
  const double g = 1.0 / (double(Single(pp + q)) * (1.0 - x) + double(Single(q)) * x);
  const double den1 =
      double(Single(-2.0 * (k * k * r1 * r3 * ((c2 + c3) * c1 + c2 * c3) - 1.0))) * (1.0 - x) +
      double(Single(2.0 * (1.0 - k * k * r1 * r3 * c2 * c3))) * x;
  const double den2 = double(Single((a3 - 1.0 + a2) * a1 + (a12 - 1.0) * (a3 - 1.0))) * (1.0 - x) +
                      double(Single((a12 - 1.0) * (a3 - 1.0))) * x;
  return {Single(-a2 * g), 0.0f, Single(a2 * g), Single(den1 * g), Single(den2 * g)};
}

SecondOrder ToneCoefficients(double rate, double darkness) {
  const double r1 = Single(double(kToneRa) + darkness * double(kToneRp));
  const double r2 = Single(double(kToneRb) + darkness * double(kToneRp));
  const double ca = kToneCa, cb = kToneCb, cc = kToneCc, rc = kToneRc, rd = kToneRd;
  const double p0 = -rd, p1 = -rd * (cc * rc + ca * r1), p2 = -rd * ca * cc * r1 * rc;
  const double d0 = rc, d1 = rc * r1 * (ca + cb + cc) + rc * r2 * cc + rd * r1 * cb,
               d2 = rc * r1 * cc * (cb * (rd + r2) + ca * r2);
  const double b = 2.0 * rate, b2 = b * b;
  const double g = 1.0 / (d0 + d1 * b + d2 * b2);
  SecondOrder k = {Single((p0 + p1 * b + p2 * b2) * g), Single((2.0 * p0 - 2.0 * p2 * b2) * g),
                   Single((p0 - p1 * b + p2 * b2) * g), Single((2.0 * d0 - 2.0 * d2 * b2) * g),
                   Single((d0 - d1 * b + d2 * b2) * g)};
  // Above about 200 kHz both poles crowd z = 1 (the low one, Ca's, sits under a hertz) and
  // 1 + a1 + a2, the product of their distances from it, falls below a float step of a1 or a2:
  // rounding can leave the low pole on or outside the unit circle, and the section then drifts
  // to the clip. Move a2 by the fewest float steps (the finer of the two) until the section is
  // stable; stable sections stay as rounded.
  for (int step = 0; step < 64 && !IsStable(k); ++step)
    k.a2 = std::nextafter(k.a2, std::abs(k.a2) < 1.0f ? 1.0f : 0.0f);
  return k;
}

// ---- diode stage ----

void DiodeStage::SetRate(double rate) {
  const double rf = kRf, cf = fCf;
  fGamma = -rf / double(kRin);
  fTau = rf * cf;
  fK2 = 2.0 * rate;
  fG = 1.0 + 2.0 * rate * rf * cf;
  fS = 2.0 * rf * double(kIs);
  fD = fS / double(kNVt);
}

float DiodeStage::Process(float u, BandState& state) const {
  // A rational saturation close to the solution, so that Newton needs few steps.
  double w = Single(-10.186260065 * u / (std::abs(18.6115 * u) + 1.0));
  const double k = double(Single((state.v * fK2 + state.s) * fTau)) + fGamma * u;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double r = fS * std::sinh(w * kInvNVt) + fG * w - k;
    w -= r / (fD * std::cosh(w * kInvNVt) + fG);
    if (std::abs(r) <= kNewtonTolerance) break;
  }
  state.s = Single((w - state.v) * fK2 - state.s);
  state.v = Single(w);
  return state.v;
}

// ---- stages ----

FuzzBand::FuzzBand(Band band) : fBand(band), fDiode(band == kHi ? kHiCf : kCf) {}

void FuzzBand::SetRate(double rate) {
  fRate = rate;
  fDiode.SetRate(rate);
}

void FuzzBand::Process(const float* in, float* out, int32_t n, BandState& state) const {
  for (int32_t i = 0; i < n; ++i) out[i] = Clip12(Run(fK, in[i], state.z1, state.z2));
  for (int32_t i = 0; i < n; ++i) out[i] = fDiode.Process(out[i], state);
}

void InputNetwork::Process(const float* in, float* out, int32_t n, float& z) const {
  for (int32_t i = 0; i < n; ++i) out[i] = Run(fK, in[i], z);
}

void AttackStage::Process(const float* in, float* out, int32_t n, float& z, RampPair attack,
                          int32_t k0) const {
  if (attack.change == 0.0f) {  // NaN moves
    const FirstOrder k = AttackCoefficients(fC, attack.value);
    for (int32_t i = 0; i < n; ++i) out[i] = Clip12(Run(k, in[i], z));
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double a = double(attack.value) + double(k0 + i) * double(attack.change);
    out[i] = Clip12(Run(AttackCoefficients(fC, a), in[i], z));
  }
}

BandBank::BandBank() : fBands{FuzzBand(kLo), FuzzBand(kMid1), FuzzBand(kMid2), FuzzBand(kHi)} {}

void BandBank::SetRate(double rate) {
  for (FuzzBand& band : fBands) band.SetRate(rate);
}

void BandBank::Prepare(const float res[kBandCount]) {
  for (int32_t k = 0; k < kBandCount; ++k) fBands[k].Prepare(res[k]);
}

void BandBank::Process(const float* in, float* const bands[kBandCount], float* out, int32_t n,
                       BandState states[kBandCount], const RampPair levels[kBandCount],
                       int32_t k0) const {
  for (int32_t k = 0; k < kBandCount; ++k) fBands[k].Process(in, bands[k], n, states[k]);
  float lo = levels[kLo].At(k0), mid1 = levels[kMid1].At(k0), mid2 = levels[kMid2].At(k0),
        hi = levels[kHi].At(k0);
  for (int32_t i = 0; i < n; ++i) {
    out[i] = ((mid1 * bands[kMid1][i] + lo * bands[kLo][i]) + mid2 * bands[kMid2][i]) +
             hi * bands[kHi][i];
    lo += levels[kLo].change;
    mid1 += levels[kMid1].change;
    mid2 += levels[kMid2].change;
    hi += levels[kHi].change;
  }
}

void ToneStage::Process(const float* in, float* out, int32_t n, float& z1, float& z2, RampPair tone,
                        int32_t k0) const {
  if (tone.change == 0.0f) {
    const SecondOrder k = ToneCoefficients(fRate, 1.0f - tone.value);
    for (int32_t i = 0; i < n; ++i) out[i] = Clip12(Run(k, in[i], z1, z2));
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    const double darkness = (1.0 - double(tone.value)) - double(k0 + i) * double(tone.change);
    out[i] = Clip12(Run(ToneCoefficients(fRate, darkness), in[i], z1, z2));
  }
}

void ApplyOutputGain(const float* in, float* out, int32_t n, RampPair level, int32_t k0) {
  double g = double(level.value) + double(k0) * double(level.change);
  const float step = level.change;
  for (int32_t i = 0; i < n; ++i) {
    out[i] = Single(in[i] * g);
    g += step;
  }
}

}  // namespace brakka
