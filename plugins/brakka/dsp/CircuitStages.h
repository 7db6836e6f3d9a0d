#pragma once
// The circuit models of the fuzz, each the bilinear transform (s = 2R(1 - 1/z)/(1 + 1/z)) of an
// analog network at the stage rate R: the passive input network, the Attack boost with its
// clip, the four band-pass bands with their clip and diode amplifier, the mix, the tone
// network and the output level. Samples, states and coefficients are floats; coefficients are
// worked out in double from the float component values.
#include <cmath>
#include <cstdint>

#include "ovrane/dsp/RampPair.h"

namespace brakka {

using ovrane::RampPair;

struct FirstOrder {
  float b0 = 0, b1 = 0, a1 = 0;
};
struct SecondOrder {
  float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// Transposed direct form II.
inline float Run(const FirstOrder& k, float x, float& z) {
  const float t = k.b0 * x + z;
  z = k.b1 * x - k.a1 * t;
  return t;
}
inline float Run(const SecondOrder& k, float x, float& z1, float& z2) {
  const float t = k.b0 * x + z1;
  z1 = k.b1 * x + z2 - k.a1 * t;
  z2 = k.b2 * x - k.a2 * t;
  return t;
}

// Limits to -12..12 the way the circuit's rails do (the states keep the unclipped value).
inline float Clip12(float t) { return std::abs(12.0f + t) * 0.5f - std::abs(t - 12.0f) * 0.5f; }

enum Band : int32_t { kLo = 0, kMid1 = 1, kMid2 = 2, kHi = 3, kBandCount = 4 };

// The coefficients of each network at stage rate `rate`.
FirstOrder InputNetworkCoefficients(double rate);
// `c` is single(0.2 / rate); `attack` 0 to 1.
FirstOrder AttackCoefficients(float c, double attack);
// `res` 0 ("High") to 1 ("Low"); in between the Lo to Mid2 networks take R1 parallel to R2 / res
// and the Hi band blends its two digital filters term by term.
SecondOrder BandPassCoefficients(Band band, double rate, float res);
// `darkness` is 1 - Tone.
SecondOrder ToneCoefficients(double rate, double darkness);

// Per-channel states of one band: band-pass z1 and z2, the diode stage's last output v and the
// derivative of its capacitor voltage s.
struct BandState {
  float z1 = 0, z2 = 0, v = 0, s = 0;
};

// The inverting amplifier with a diode pair across its feedback resistor and capacitor, solved
// per sample by Newton's method on the node equation at its virtual earth.
class DiodeStage {
 public:
  explicit DiodeStage(float feedbackCapacitor) : fCf(feedbackCapacitor) {}
  void SetRate(double rate);
  float Process(float u, BandState& state) const;

 private:
  float fCf;
  double fGamma = 0, fTau = 0, fK2 = 0, fG = 1, fS = 0, fD = 0;
};

class FuzzBand {
 public:
  explicit FuzzBand(Band band);
  void SetRate(double rate);
  void Prepare(float res) { fK = BandPassCoefficients(fBand, fRate, res); }
  // Band-pass and clip, then the diode stage, from `in` into `out`.
  void Process(const float* in, float* out, int32_t n, BandState& state) const;
  const SecondOrder& Coefficients() const { return fK; }
  const DiodeStage& Diode() const { return fDiode; }
  Band GetBand() const { return fBand; }

 private:
  Band fBand;
  double fRate = 0;
  SecondOrder fK;
  DiodeStage fDiode;
};

class InputNetwork {
 public:
  void SetRate(double rate) { fRate = rate; }
  void Prepare() { fK = InputNetworkCoefficients(fRate); }
  void Process(const float* in, float* out, int32_t n, float& z) const;

 private:
  double fRate = 0;
  FirstOrder fK;
};

// The Attack control's boost stage, clipped at 12. A moving Attack recomputes the coefficients
// for every sample; `k0` is the first sample's index within the ramp.
class AttackStage {
 public:
  void SetRate(double rate) { fC = static_cast<float>(0.2 / rate); }
  float GetConstant() const { return fC; }
  void Process(const float* in, float* out, int32_t n, float& z, RampPair attack, int32_t k0) const;

 private:
  float fC = static_cast<float>(0.2 / 48000.0);
};

// The four bands side by side and their mix by the Lo, Mid1, Mid2 and Hi levels.
class BandBank {
 public:
  BandBank();
  void SetRate(double rate);
  void Prepare(const float res[kBandCount]);
  // Each band from `in` into its own buffer, then their mix into `out`.
  void Process(const float* in, float* const bands[kBandCount], float* out, int32_t n,
               BandState states[kBandCount], const RampPair levels[kBandCount], int32_t k0) const;
  const FuzzBand& GetBand(int32_t k) const { return fBands[k]; }

 private:
  FuzzBand fBands[kBandCount];
};

// The tone network, clipped at 12; moves like AttackStage.
class ToneStage {
 public:
  void SetRate(double rate) { fRate = rate; }
  void Process(const float* in, float* out, int32_t n, float& z1, float& z2, RampPair tone,
               int32_t k0) const;

 private:
  double fRate = 0;
};

// The output level, a linear factor.
void ApplyOutputGain(const float* in, float* out, int32_t n, RampPair level, int32_t k0);

}  // namespace brakka
