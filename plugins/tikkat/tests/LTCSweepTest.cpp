// Long sweeps: whole days of counting against libltc, and eleven minutes of timecode in each
// format through the decoder (every minute start, minute 10 of drop-frame counting).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LTCOracle.h"
#include "dsp/Smpte.h"

namespace {

struct CountingCase {
  const char* what;
  Smpte::Format format;
  int fps;
  bool dropFrame;
  int32_t framesPerDay;
};

const CountingCase kCountings[] = {
    {"24", {2, 0}, 24, false, 24 * 86400},
    {"25", {3, 1}, 25, false, 25 * 86400},
    {"30", {5, 2}, 30, false, 30 * 86400},
    {"30 drop", {4, 3}, 30, true, 30 * 86400 - 144 * 18},
};

TEST(SmpteCountingSweep, WholeDayAndWrapFollowLibltc) {
  for (const CountingCase& c : kCountings) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ("", TikkatTest::CountingMismatch(c.format, c.fps, c.dropFrame, c.framesPerDay, 0,
                                               c.framesPerDay + 60 * c.fps));
  }
}

const TikkatTest::RunCase kRuns[] = {
    {"Index1_23_976", 1, 24000.0 / 1001.0, 24, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index2_24", 2, 24.0, 24, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index3_25", 3, 25.0, 25, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index4_29_97", 4, 30000.0 / 1001.0, 30, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index5_29_97Drop", 5, 30000.0 / 1001.0, 30, true, 0, {0, 0, 0, 1}, 660.0},
    {"Index6_30", 6, 30.0, 30, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index7_30Drop", 7, 30.0, 30, true, 0, {0, 0, 0, 1}, 660.0},
    {"Index8_Legacy29_97", 8, 29.97, 30, false, 0, {0, 0, 0, 1}, 660.0},
    {"Index9_Legacy29_97Drop", 9, 29.97, 30, true, 0, {0, 0, 0, 1}, 660.0},
};

class LTCSweepTest : public testing::TestWithParam<TikkatTest::RunCase> {};

TEST_P(LTCSweepTest, ElevenMinutesDecode) { TikkatTest::ExpectDecodedRun(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Formats, LTCSweepTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<TikkatTest::RunCase>& info) {
                           return std::string(info.param.name);
                         });

// The same formats at the two other common sample rates, three minutes each: bits of a
// fractional number of samples (44.1 kHz) and edges at their cap (96 kHz).
std::vector<TikkatTest::RunCase> AtOtherRates() {
  std::vector<TikkatTest::RunCase> cases;
  for (double rate : {44100.0, 96000.0}) {
    for (TikkatTest::RunCase c : kRuns) {
      c.sampleRate = rate;
      c.seconds = 180.0;
      cases.push_back(c);
    }
  }
  return cases;
}

class LTCRateSweepTest : public testing::TestWithParam<TikkatTest::RunCase> {};

TEST_P(LTCRateSweepTest, ThreeMinutesDecode) { TikkatTest::ExpectDecodedRun(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rates, LTCRateSweepTest, testing::ValuesIn(AtOtherRates()),
                         [](const testing::TestParamInfo<TikkatTest::RunCase>& info) {
                           return std::string(info.param.name) + "_" +
                                  std::to_string(static_cast<int>(info.param.sampleRate));
                         });

}  // namespace
