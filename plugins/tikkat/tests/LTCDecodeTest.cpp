// Timecode in each generated format, read back by libltc's decoder.
#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "LTCOracle.h"
#include "dsp/LTCGenerator.h"

namespace {

using TikkatTest::DecodedFrame;

struct FormatCase {
  const char* name;
  int32_t formatIndex;
  double frameRate;
  int fps;  // nominal frames per second of the counting
  bool dropFrame;
  int32_t offset;          // frame number of timeline frame 0
  Smpte::HMSF firstLabel;  // label of timeline frame 1
  double seconds;
};

// Rates written from their definitions, not taken from the generator's table. The minute of
// each format starts at 00:00:30:00, so that it crosses minute 1 (drop-frame skips ;00, ;01);
// the shorter runs cross minute 10 (which keeps them) and midnight.
const FormatCase kFormats[] = {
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

int Ones(const DecodedFrame& frame) {
  int ones = 0;
  for (uint8_t byte : frame.bytes) ones += std::popcount(byte);
  return ones;
}

class LTCDecodeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(LTCDecodeTest, DecodesAsConsecutiveFrames) {
  const FormatCase& c = GetParam();
  constexpr double kRate = 48000.0;
  const double kSeconds = c.seconds;
  const double samplesPerFrame = kRate / c.frameRate;
  const double samplesPerBit = samplesPerFrame / 80.0;

  Tikkat::LTCGenerator generator;
  generator.SetSampleRate(kRate);
  generator.SetFormatIndex(c.formatIndex);
  generator.SetOffset(c.offset);
  generator.Locate(0.0);
  std::vector<DecodedFrame> frames =
      TikkatTest::RenderAndDecode(generator, kRate, c.frameRate, kSeconds);
  ASSERT_FALSE(frames.empty());

  // The located frame goes out without its bit 0; whatever the decoder makes of it is skipped.
  if (frames.front().end < samplesPerFrame) frames.erase(frames.begin());
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(TikkatTest::Text(c.firstLabel), TikkatTest::Text(frames.front().label));

  for (size_t i = 0; i < frames.size(); ++i) {
    const DecodedFrame& frame = frames[i];
    const int64_t timelineFrame = static_cast<int64_t>(i) + 1;
    SCOPED_TRACE(testing::Message()
                 << "frame " << timelineFrame << " " << TikkatTest::Text(frame.label));
    if (i > 0) {
      const Smpte::HMSF expected = TikkatTest::NextLabel(frames[i - 1].label, c.fps, c.dropFrame);
      ASSERT_EQ(TikkatTest::Text(expected), TikkatTest::Text(frame.label));
    }
    ASSERT_EQ(c.dropFrame, frame.dropFrame);
    ASSERT_EQ(0, Ones(frame) % 2);
    // Each frame starts one bit before its timeline frame (the bit order after a locate). The
    // decoder places a frame within two samples; a rate off by 1/1000 of a frame per second
    // (29.97 against 30000/1001) drifts three samples in the minute.
    const double start = timelineFrame * samplesPerFrame - samplesPerBit;
    ASSERT_NEAR(start, static_cast<double>(frame.start), 2.5);
  }
  // Every frame that ends inside the minute came out (the decoder may hold back the last).
  const int64_t complete =
      static_cast<int64_t>(std::floor((kRate * kSeconds + samplesPerBit) / samplesPerFrame)) - 1;
  EXPECT_GE(static_cast<int64_t>(frames.size()), complete - 1);
  EXPECT_LE(static_cast<int64_t>(frames.size()), complete);
}

INSTANTIATE_TEST_SUITE_P(Formats, LTCDecodeTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
