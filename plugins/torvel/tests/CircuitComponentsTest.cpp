// The components as the circuit's controls select them. Exact values of the legs, tables and
// networks are checked against an independent computation in networks_test.py; these cases
// hold the properties the circuit relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CircuitComponents.h"

namespace torvel {
namespace {

// The ratio values with the buttons each one presses, as a user reads the front panel.
struct RatioRow {
  int value;
  std::set<std::string> buttons;
};

const RatioRow kRatioRows[] = {
    {0, {}},
    {1, {"4"}},
    {2, {"8"}},
    {3, {"12"}},
    {4, {"20"}},
    {5, {"4", "8", "12", "20"}},
    {6, {"4", "8"}},
    {7, {"4", "12"}},
    {8, {"4", "20"}},
    {9, {"8", "12"}},
    {10, {"8", "20"}},
    {11, {"12", "20"}},
    {12, {"4", "8", "12"}},
    {13, {"4", "8", "20"}},
    {14, {"4", "12", "20"}},
    {15, {"8", "12", "20"}},
};

std::set<std::string> Pressed(int32_t bits) {
  std::set<std::string> out;
  if (bits & kButton4) out.insert("4");
  if (bits & kButton8) out.insert("8");
  if (bits & kButton12) out.insert("12");
  if (bits & kButton20) out.insert("20");
  return out;
}

TEST(RatioButtons, EachValuePressesItsButtonsAndComesBack) {
  std::set<int32_t> seen;
  for (const RatioRow& row : kRatioRows) {
    const int32_t bits = RatioToButtons(row.value);
    EXPECT_EQ(row.buttons, Pressed(bits)) << "value " << row.value;
    EXPECT_EQ(row.value, ButtonsToRatio(bits)) << "value " << row.value;
    seen.insert(bits);
  }
  EXPECT_EQ(16u, seen.size());
  for (int32_t bits = 0; bits < 16; ++bits) EXPECT_EQ(bits, RatioToButtons(ButtonsToRatio(bits)));
}

TEST(RatioButtons, OutsideTheTableReadsAsTheFourButton) {
  for (int32_t value : {-1, 16, 100, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(kButton4, RatioToButtons(value)) << value;
    EXPECT_EQ(1, ButtonsToRatio(value)) << value;
  }
}

TEST(RatioButtons, SeveralButtonsShortTheDividerBetweenTheOuterOnes) {
  // 4+20 takes the "20" tap on top and the "4" tap below; 8+12 the "12" above and "8" below.
  EXPECT_EQ(RatioUpperResistor(kButton20), RatioUpperResistor(kButton4 | kButton20));
  EXPECT_EQ(RatioLowerResistor(kButton4), RatioLowerResistor(kButton4 | kButton20));
  EXPECT_EQ(RatioUpperResistor(kButton12), RatioUpperResistor(kButton8 | kButton12));
  EXPECT_EQ(RatioLowerResistor(kButton8), RatioLowerResistor(kButton8 | kButton12));
  // The whole divider is 283 kΩ for every single button.
  for (int32_t b : {kButton4, kButton8, kButton12, kButton20})
    EXPECT_NEAR(283000.0, RatioUpperResistor(b) + RatioLowerResistor(b), 1e-9) << b;
}

TEST(FetLaw, RestIsNearlyOpenAndFullDriveNearlyShort) {
  EXPECT_NEAR(290.7e3, FetResistance(static_cast<float>(kRestVoltage)), 100.0);
  EXPECT_NEAR(12.1, FetResistance(0.0f), 0.05);
  // Below the rest voltage the FET stays at its rest resistance.
  EXPECT_EQ(FetResistance(static_cast<float>(kRestVoltage)), FetResistance(-10.0f));
  EXPECT_LT(FetResistance(-1.0f), FetResistance(-2.0f));
}

TEST(PotLegs, EndsOfTravel) {
  struct Row {
    const char* what;
    double got, want, tolerance;
  };
  const Row rows[] = {
      {"Ra1 at Attack 1", AttackPotLegA(1.0f), 0.5, 0.0},
      {"Ra2 at Attack 1", AttackPotLegB(1.0f), 26160.0, 0.0},
      {"Ra1 at Attack 7", AttackPotLegA(7.0f), 26200.0, 1.0},
      {"Ra2 at Attack 7", AttackPotLegB(7.0f), 0.5, 1e-6},
      {"Rr1 at Release 1", ReleasePotLegA(1.0f), 5026659.953703709, 0.0},
      {"Rr2 at Release 1", ReleasePotLegB(1.0f), 0.5, 1e-6},
      {"Rr1 at Release 7", ReleasePotLegA(7.0f), 2.33e6, 0.01e6},
      {"Rr2 at Release 7", ReleasePotLegB(7.0f), 2800000.0, 0.0},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.want, r.got, r.tolerance) << r.what;
}

// Over each knob's travel the series leg falls while the shunt leg rises (attack and release
// legs trade places): a piece written with a wrong sign or constant breaks the trend.
TEST(PotLegs, LegsMoveInOppositeDirections) {
  struct Knob {
    const char* what;
    double (*falling)(float);
    double (*rising)(float);
    float from, to;
  };
  const Knob knobs[] = {
      {"input", InputPotTopLeg, InputPotBottomLeg, 1.0f, 9.0f},
      {"output", OutputPotTopLeg, OutputPotBottomLeg, 1.0f, 9.0f},
      {"attack", AttackPotLegB, AttackPotLegA, 1.0f, 7.0f},
  };
  for (const Knob& k : knobs) {
    double lastFalling = k.falling(k.from), lastRising = k.rising(k.from);
    for (float p = k.from + 0.01f; p <= k.to; p += 0.01f) {
      const double f = k.falling(p), r = k.rising(p);
      ASSERT_LE(f, lastFalling + 1e-6) << k.what << " series leg at " << p;
      ASSERT_GE(r, lastRising - 1e-6) << k.what << " shunt leg at " << p;
      lastFalling = f, lastRising = r;
    }
  }
  EXPECT_GT(InputPotTopLeg(1.0f), 100e3);
  EXPECT_LT(InputPotTopLeg(9.0f), 10.0);
  EXPECT_GT(OutputPotTopLeg(1.0f), 100e3);
  EXPECT_LT(OutputPotTopLeg(9.0f), 10.0);
}

TEST(PotLegs, OutputGainIsTheLoadedDivider) {
  // Nearly open at 9, a deep cut at 1.
  EXPECT_NEAR(1.0, OutputPotGain(9.0f), 1e-3);
  EXPECT_LT(OutputPotGain(1.0f), 0.001);
  EXPECT_LT(OutputPotGain(5.0f), OutputPotGain(6.0f));
}

// DC gains: attack and release networks pass DC unchanged, the shelf very nearly; the input
// stage, FET cell, output network and detectors block it.
TEST(Networks, DirectCurrentGains) {
  auto dc1 = [](FirstOrder k) { return (k.b0 + k.b1) / (1.0 + k.a1); };
  auto dc2 = [](SecondOrder k) { return (k.b0 + k.b1 + k.b2) / (1.0 + k.a1 + k.a2); };
  for (double fs : {44100.0, 96000.0}) {
    EXPECT_NEAR(1.0, dc2(AttackNetworkCoefficients(AttackPotLegA(4.0f), AttackPotLegB(4.0f), fs)),
                1e-12);
    EXPECT_NEAR(1.0, dc1(ReleaseNetworkCoefficients(1e6, 1e6, 856.225, fs)), 1e-10);
    EXPECT_NEAR(1.0, dc1(GateShelfCoefficients(fs)), 1e-9);
    EXPECT_NEAR(0.0, dc2(InputNetworkCoefficients(1545.0, 180.0, fs)), 1e-15);
    const ThirdOrder cell = FetCellCoefficients(1000.0, fs);
    EXPECT_NEAR(0.0, cell.b0 + cell.b1 + cell.b2 + cell.b3, 1e-12);
    const SecondOrder output = OutputNetworkCoefficients(236000, 47000, 1e4, 1e4, true, fs);
    EXPECT_NEAR(0.0, output.b0 + output.b1 + output.b2, 1e-12 * std::fabs(output.b0));
    EXPECT_NEAR(0.0, dc1(DetectorCoefficients(236000, 47000, true, fs)), 1e-15);
  }
  // The not-engaged output network is first order.
  const SecondOrder first = OutputNetworkCoefficients(236000, 47000, 1e4, 1e4, false, 48000);
  EXPECT_EQ(0.0, first.b2);
  EXPECT_EQ(0.0, first.a2);
}

bool SameSet(const CoreEvaluation& a, const CoreEvaluation& b) {
  for (int k = 0; k < CoreCoefficients1176::kCount; ++k)
    if (a.coefficients.c[k] != b.coefficients.c[k]) return false;
  return a.restBias == b.restBias && a.detectorOffset == b.detectorOffset &&
         a.engaged == b.engaged && a.coefficients.attackPhase == b.coefficients.attackPhase;
}

TEST(CoreCoefficients, KnobsAtTheOffsetRatioAtItsStart) {
  const double fs = 48000.0;
  // Knobs 100 frames into their ramps equal the knobs set there.
  const RampPair moving[kCoreControls] = {{5.0f, 0.01f}, {2.0f, 0.02f}, {6.0f, -0.01f}, {1.0f, 0}};
  const RampPair there[kCoreControls] = {{6.0f, 0}, {4.0f, 0}, {5.0f, 0}, {1.0f, 0}};
  EXPECT_TRUE(
      SameSet(EvaluateCoreCoefficients(there, 0, fs), EvaluateCoreCoefficients(moving, 100, fs)));
  // The ratio is read at its start only, truncated.
  const RampPair ratioMoving[kCoreControls] = {{5, 0}, {4, 0}, {4, 0}, {2.9f, 1.0f}};
  const RampPair ratioTwo[kCoreControls] = {{5, 0}, {4, 0}, {4, 0}, {2.0f, 0}};
  EXPECT_TRUE(SameSet(EvaluateCoreCoefficients(ratioTwo, 0, fs),
                      EvaluateCoreCoefficients(ratioMoving, 8, fs)));
  // Attack below 1 is Attack 1.
  const RampPair attackOff[kCoreControls] = {{5, 0}, {0.0f, 0}, {4, 0}, {1, 0}};
  const RampPair attackOne[kCoreControls] = {{5, 0}, {1.0f, 0}, {4, 0}, {1, 0}};
  EXPECT_TRUE(SameSet(EvaluateCoreCoefficients(attackOne, 0, fs),
                      EvaluateCoreCoefficients(attackOff, 0, fs)));
  // Ratio 0 disengages and keeps the rest bias of no button.
  const RampPair none[kCoreControls] = {{5, 0}, {4, 0}, {4, 0}, {0, 0}};
  const CoreEvaluation off = EvaluateCoreCoefficients(none, 0, fs);
  EXPECT_FALSE(off.engaged);
  EXPECT_EQ(kRestVoltage, off.restBias);
  EXPECT_FALSE(off.coefficients.attackPhase);
}

}  // namespace
}  // namespace torvel
