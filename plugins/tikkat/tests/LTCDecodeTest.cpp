// Timecode in each generated format, read back by libltc's decoder.
#include <gtest/gtest.h>

#include "LTCOracle.h"
#include "dsp/LTCGenerator.h"

namespace {

// Rates written from their definitions, not taken from the generator's table. The minute of
// each format starts at 00:00:30:00, so that it crosses minute 1 (drop-frame skips ;00, ;01);
// the shorter runs cross minute 10 (which keeps them) and midnight.
const TikkatTest::RunCase kRuns[] = {
    {"Index1_23_976", 1, 24000.0 / 1001.0, 24, false, 720, {0, 0, 30, 1}, 60.0},
    {"Index2_24", 2, 24.0, 24, false, 720, {0, 0, 30, 1}, 60.0},
    {"Index3_25", 3, 25.0, 25, false, 750, {0, 0, 30, 1}, 60.0},
    {"Index4_29_97", 4, 30000.0 / 1001.0, 30, false, 900, {0, 0, 30, 1}, 60.0},
    {"Index5_29_97Drop", 5, 30000.0 / 1001.0, 30, true, 900, {0, 0, 30, 1}, 60.0},
    {"Index6_30", 6, 30.0, 30, false, 900, {0, 0, 30, 1}, 60.0},
    {"Index7_30Drop", 7, 30.0, 30, true, 900, {0, 0, 30, 1}, 60.0},
    {"Index8_Legacy29_97", 8, 29.97, 30, false, 900, {0, 0, 30, 1}, 60.0},
    {"Index9_Legacy29_97Drop", 9, 29.97, 30, true, 900, {0, 0, 30, 1}, 60.0},
    {"DropMinute10", 5, 30000.0 / 1001.0, 30, true, 17982 - 900, {0, 9, 30, 1}, 40.0},
    {"DropMidnight", 5, 30000.0 / 1001.0, 30, true, 2589408 - 900, {23, 59, 30, 1}, 40.0},
    {"Midnight24", 1, 24000.0 / 1001.0, 24, false, 2073600 - 720, {23, 59, 30, 1}, 40.0},
    {"Midnight25", 3, 25.0, 25, false, 2160000 - 750, {23, 59, 30, 1}, 40.0},
    {"Midnight30", 6, 30.0, 30, false, 2592000 - 900, {23, 59, 30, 1}, 40.0},
};

class LTCDecodeTest : public testing::TestWithParam<TikkatTest::RunCase> {};

TEST_P(LTCDecodeTest, DecodesAsConsecutiveFrames) { TikkatTest::ExpectDecodedRun(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Formats, LTCDecodeTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<TikkatTest::RunCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
