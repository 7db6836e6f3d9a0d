// The macro and modulation-depth rules, the stages built on them, and routing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Modulation.h"

using namespace ovrane;

TEST(OvraneModulation, MacroShiftsTheRamp) {
  struct Case {
    RampPair base, amount, macro;
    int32_t selector;
    float low, high;
    RampPair expected;
  };
  const float lo = std::log2(330.0f), hi = std::log2(20000.0f);
  const Case cases[] = {
      // No selector, no amount or no macro: the base as it is, even with a moving macro.
      {{0.3f, 0.001f}, {0.5f, 0.0f}, {0.7f, 0.01f}, 0, 0.0f, 1.0f, {0.3f, 0.001f}},
      {{0.3f, 0.001f}, {0.0f, 0.0f}, {0.7f, 0.01f}, 1, 0.0f, 1.0f, {0.3f, 0.001f}},
      {{0.3f, 0.001f}, {0.5f, 0.0f}, {0.0f, 0.0f}, 2, 0.0f, 1.0f, {0.3f, 0.001f}},
      // value + macro × amount × range, clamped; the end at frame n likewise.
      {{0.3f, 0.0f}, {0.5f, 0.0f}, {0.4f, 0.0f}, 1, 0.0f, 1.0f, {0.5f, 0.0f}},
      {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, 1, 0.0f, 1.0f, {1.0f, 0.0f}},
      {{0.5f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, 2, 0.0f, 1.0f, {0.0f, 0.0f}},
      {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.01f}, 1, -1.0f, 1.0f, {0.0f, 0.01f}},
      {{lo, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, 1, lo, hi, {lo + 0.5f * (hi - lo), 0.0f}},
  };
  for (const Case& c : cases) {
    const RampPair r = ApplyMacro(c.base, c.amount, c.macro, c.selector, 100, c.low, c.high);
    EXPECT_NEAR(r.value, c.expected.value, 1e-6f);
    EXPECT_NEAR(r.change, c.expected.change, 1e-7f);
  }
}

TEST(OvraneModulation, RampBankReadsTheDestinationTable) {
  std::vector<RampPair> params(94, RampPair{0.0f, 0.0f});
  for (int32_t b = 0; b < kBankSize; ++b) params[size_t(DestinationOf(b).base)] = {0.25f, 0.0f};
  params[24] = {1.0f, 0.0f};  // Macro 2
  params[5] = {kCutoffMin, 0.0f};
  params[68] = {2.0f, 0.0f};  // Filter 1 cutoff follows Macro 2...
  params[77] = {0.5f, 0.0f};  // ...at half range
  params[89] = {-0.5f, 0.0f};
  RampPair bank[kBankSize];
  for (bool stereo : {false, true}) {
    for (RampPair& r : bank) r = {9.0f, 9.0f};
    UpdateRampBank(bank, params.data(), 64, stereo);
    EXPECT_EQ(bank[kSubOctaveGain].value, 0.25f);
    EXPECT_EQ(bank[kAmpGain].value, 0.25f);
    EXPECT_NEAR(bank[kFilter1Cutoff].value, kCutoffMin + 0.5f * (kCutoffMax - kCutoffMin), 1e-5f);
    EXPECT_EQ(bank[kFilter2Cutoff].value, 0.25f);
    EXPECT_EQ(bank[kPanOrWidth].value, stereo ? -0.5f : 9.0f);  // only with stereo output
  }
}

// The depth rule's cases: unipolar modulators add up to the headroom, the LFOs swing over the
// range and are clamped.
TEST(OvraneModulation, DepthStaysInRange) {
  const float lo = kCutoffMin, hi = kCutoffMax;
  struct Case {
    float c, amount, y;
    int32_t modulator;
    float low, high, expected;
  };
  const Case cases[] = {
      {hi, 1.0f, 1.0f, 1, lo, hi, hi},          // no headroom: stays at the top
      {0.8f, 1.0f, 1.0f, 1, 0.0f, 1.0f, 1.0f},  // reaches 1, never more
      {0.8f, 1.0f, 0.5f, 2, 0.0f, 1.0f, 0.9f},
      {0.5f, 1.0f, 1.0f, kLfo1, 0.0f, 1.0f, 1.0f},  // swings over [0, 1]...
      {0.5f, 1.0f, -1.0f, kLfo1, 0.0f, 1.0f, 0.0f},
      {0.8f, 1.0f, -1.0f, kLfo2, 0.0f, 1.0f, 0.0f},   // ...clamped there
      {-1.0f, 1.0f, 1.0f, kLfo1, -1.0f, 1.0f, 1.0f},  // pan -1 swings over [-1, 1]
      {-1.0f, 1.0f, -1.0f, kLfo1, -1.0f, 1.0f, -1.0f},
      {0.3f, -1.0f, 1.0f, 3, 0.0f, 1.0f, 0.0f},  // negative amount: at most down to lo
      {0.3f, -0.1f, 1.0f, 6, 0.0f, 1.0f, 0.2f},
      {0.3f, 0.0f, 1.0f, 1, 0.0f, 1.0f, 0.3f},
      {0.3f, 1.0f, 1.0f, 0, 0.0f, 1.0f, 0.3f},  // no modulator
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Modulate(c.c, c.amount * (c.high - c.low), c.y, c.modulator, c.low, c.high),
                c.expected, 1e-5f)
        << c.c << " " << c.amount << " " << c.y << " modulator " << c.modulator;
  }
  // Gains per frame from a row; the ramp and the amount are read at m + i.
  std::vector<float> buffer(8, 1.0f);
  float* channels[1] = {buffer.data()};
  const float row[4] = {0.0f, 1.0f, 0.5f, 1.0f};
  ApplyGain(row, channels, {0.5f, 0.1f}, {1.0f, 0.0f}, 1, 1, 4, 2);
  const float expected[8] = {1, 1, 0.7f, 1.0f, 0.9f + 0.1f * 0.5f, 1.0f, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(buffer[size_t(i)], expected[i], 1e-6f) << i;
}

TEST(OvraneModulation, PanAndWidthLaws) {
  struct Case {
    float p, left, right;
  };
  const Case pans[] = {{0.0f, 0.70710677f, 0.70710677f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
  for (const Case& c : pans) {
    const float bus[1] = {1.0f};
    float l[1] = {0.0f}, r[1] = {0.0f};
    ApplyPan(bus, l, r, nullptr, {c.p, 0.0f}, {0.0f, 0.0f}, 0, 1, 0);
    EXPECT_NEAR(l[0], c.left, 1e-7f) << c.p;
    EXPECT_NEAR(r[0], c.right, 1e-7f) << c.p;
  }
  struct WidthCase {
    float w, left, right;  // for L = 1, R = 0.25
  };
  const WidthCase widths[] = {
      {1.0f, 1.0f, 0.25f}, {0.0f, 0.70710677f * 1.25f, 0.70710677f * 1.25f}, {-1.0f, 0.25f, 1.0f}};
  for (const WidthCase& c : widths) {
    const float bl[1] = {1.0f}, br[1] = {0.25f};
    float l[1] = {0.0f}, r[1] = {0.0f};
    ApplyWidth(bl, br, l, r, nullptr, {c.w, 0.0f}, {0.0f, 0.0f}, 0, 1, 0);
    EXPECT_NEAR(l[0], c.left, 1e-6f) << c.w;
    EXPECT_NEAR(r[0], c.right, 1e-6f) << c.w;
  }
}

TEST(OvraneModulation, RoutingNamesOneBus) {
  const std::pair<float, int> cases[] = {{0.0f, -1}, {1.0f, 0},  {2.0f, 1},   {2.9f, 1}, {3.0f, 2},
                                         {4.0f, 3},  {5.0f, -1}, {-1.0f, -1}, {NAN, -1}};
  for (auto [routing, target] : cases) {
    std::vector<float> src(16, 2.0f), buses[4];
    for (auto& b : buses) b.assign(16, 1.0f);
    const float* s[1] = {src.data()};
    float* bp[4][1] = {{buses[0].data()}, {buses[1].data()}, {buses[2].data()}, {buses[3].data()}};
    Route(s, routing, bp[0], bp[1], bp[2], bp[3], 1, 10, 3);
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < 16; ++i)
        EXPECT_EQ(buses[b][size_t(i)], b == target && i >= 3 && i < 13 ? 3.0f : 1.0f)
            << "routing " << routing << " bus " << b << " frame " << i;
  }
}
