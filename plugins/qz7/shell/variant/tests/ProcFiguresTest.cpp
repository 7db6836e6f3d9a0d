// The processor's per-call figures: meter to ticks, side-chain routing, program value.
#include <gtest/gtest.h>

#include <array>

#include "qz7/shell/variant/ProcFigures.h"

namespace {

using namespace qz7;

TEST(ProcFigures, MeterToTicks) {
  const struct {
    MeterRecord meter;
    double tempo, beatTicks, ratio;
  } cases[] = {
      {{4, 4, 2, 0}, 2.0, 480, 4},                                        // 4/4 in quarters
      {{6, 8, 1, 1}, 1.0, 360, 4},                                        // 6/8 in dotted quarters
      {{7, 16, 0, 0}, 0.5, 120, 7},                                       // sixteenths
      {{3, 2, 3, 0}, 1.0, 960, 3},                                        // halves
      {{1, 1, 4, 1}, 1.0, 2880, 1.0 / 1.5}, {{4, 4, 9, 0}, 1.0, 480, 4},  // unknown unit: a quarter
      {{4, 0, 2, 0}, 1.0, 480, 0},  // no denominator: no ratio
  };
  for (const auto& c : cases) {
    const MeterTicks t = MeterToTicks(c.meter, c.tempo);
    EXPECT_DOUBLE_EQ(t.beatTicks, c.beatTicks)
        << int(c.meter.numerator) << "/" << int(c.meter.denominator);
    EXPECT_DOUBLE_EQ(t.ratio, c.ratio) << int(c.meter.numerator) << "/" << int(c.meter.denominator);
    EXPECT_DOUBLE_EQ(t.tickRate, c.beatTicks * c.tempo);
  }
}

TEST(ProcFigures, SideChainInputs) {
  const struct {
    int32_t busA;
    bool stereoA;
    int32_t busB;
    bool stereoB;
    std::array<int32_t, 4> inputs;
    int32_t count;
  } cases[] = {
      {-1, true, -1, true, {-1, -1, -1, -1}, 0}, {6, true, 2, false, {0, 1, 2, -1}, 3},
      {0, false, 0, true, {0, -1, 2, 3}, 3},     {-1, false, 5, true, {-1, -1, 2, 3}, 2},
      {3, true, 4, true, {0, 1, 2, 3}, 4},
  };
  for (const auto& c : cases) {
    const SideChainInputs r = RouteSideChains(c.busA, c.stereoA, c.busB, c.stereoB);
    EXPECT_EQ(r.hostInput, c.inputs) << c.busA << " " << c.busB;
    EXPECT_EQ(r.count, c.count) << c.busA << " " << c.busB;
  }
}

TEST(ProcFigures, ProgramValue) {
  EXPECT_EQ(ProgramValue(300, 200), 300 * 256 + 72);
  EXPECT_EQ(ProgramValue(0, 5), 5);
  EXPECT_EQ(ProgramValue(16383, 127), 0x3FFF7F);  // bit 7 stays clear
  EXPECT_EQ(ProgramValue(16384, 0), 0);           // the bank field is 14 bits
}

}  // namespace
