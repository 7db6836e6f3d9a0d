#pragma once
// The limiter's parts as functions of its controls: the four potentiometers' legs, the ratio
// buttons' divider taps and voltages, the FET's channel resistance, and the analog networks,
// each discretised for a sample rate with s = fs·(1 − z⁻¹)/(1 + z⁻¹) (fs, not 2·fs: the
// network constants carry the scaling).
#include <cstdint>

#include "RampPair.h"

namespace torvel {

using ovrane::RampPair;

// Knob positions are compared with their breakpoints, and raised to powers, in single
// precision; the legs are in ohms.
double InputPotTopLeg(float p);
double InputPotBottomLeg(float p);
double OutputPotTopLeg(float p);
double OutputPotBottomLeg(float p);
double AttackPotLegA(float p);
double AttackPotLegB(float p);
double ReleasePotLegA(float p);
double ReleasePotLegB(float p);
// The output attenuator's divider ratio, loaded by 68 kΩ.
double OutputPotGain(float p);

// Ratio buttons as a bitmask.
enum RatioButton : int32_t { kButton4 = 1, kButton8 = 2, kButton12 = 4, kButton20 = 8 };
// Compression Ratio value (0..15) to buttons and back; anything outside reads as the "4" button
// alone (value 1, bitmask 1).
int32_t RatioToButtons(int32_t value);
int32_t ButtonsToRatio(int32_t bits);
// Several buttons short the divider between the highest and the lowest one pressed.
double RatioUpperResistor(int32_t bits);
double RatioLowerResistor(int32_t bits);
double ReleaseSeriesResistance(int32_t bits);
// The control voltage at rest (no gain reduction) and the side chain's diode offset.
double RestBiasVoltage(int32_t bits);
double DetectorOffsetVoltage(int32_t bits);

constexpr double kRestVoltage = -2.46665;
// Ohms for a gate voltage, taken in single precision; about 290.7 kΩ at rest.
double FetResistance(float gate);

struct FirstOrder {
  double b0, b1, a1;
};
struct SecondOrder {
  double b0, b1, b2, a1, a2;
};
struct ThirdOrder {
  double b0, b1, b2, b3, a1, a2, a3;
};

// The networks at sample rate fs.
SecondOrder InputNetworkCoefficients(double rit, double rib, double fs);
ThirdOrder FetCellCoefficients(double r, double fs);
// Second order while a ratio button is in (engaged), else first order with b2 = a2 = 0.
SecondOrder OutputNetworkCoefficients(double r1, double r2, double rot, double rob, bool engaged,
                                      double fs);
// The detector's inverting and non-inverting halves.
FirstOrder DetectorCoefficients(double r1, double r2, bool inverting, double fs);
SecondOrder AttackNetworkCoefficients(double ra1, double ra2, double fs);
FirstOrder ReleaseNetworkCoefficients(double rr1, double rr2, double rx, double fs);
FirstOrder GateShelfCoefficients(double fs);

// The side chain's and output network's coefficients, interpolated as one set: output network
// c0..c4, detector halves c5..c7 and c8..c10, attack c11..c15, release c16..c18, gate shelf
// c19..c21; and which of attack or release is in charge.
struct CoreCoefficients1176 {
  static constexpr int kCount = 22;
  double c[kCount] = {};
  bool attackPhase = false;

  // The set before anything was evaluated: every network passes its input straight through.
  static CoreCoefficients1176 Neutral();
};

// What the four core controls (Output Gain, Attack, Release, Compression Ratio) give.
struct CoreEvaluation {
  CoreCoefficients1176 coefficients;
  double restBias = kRestVoltage;  // E
  double detectorOffset = 0.0;     // F
  bool engaged = false;            // a ratio button is in
};

enum CoreControl : int32_t { kCoreOutputGain = 0, kCoreAttack, kCoreRelease, kCoreRatio };
constexpr int32_t kCoreControls = 4;

// The controls `offset` frames into their ramps (the ratio at its start value only); the
// attack-phase flag of the result is false.
CoreEvaluation EvaluateCoreCoefficients(const RampPair* controls, int32_t offset, double fs);

}  // namespace torvel
