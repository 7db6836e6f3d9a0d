// Timecode arithmetic and text: frame numbers and labels in the four countings, the clamping
// constructors, formatting and parsing.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "LTCOracle.h"
#include "dsp/Smpte.h"

namespace {

using Smpte::HMSF;
using TikkatTest::Text;

// Formats by (rate code, counting base).
const Smpte::Format k24{2, 0};
const Smpte::Format k25{3, 1};
const Smpte::Format k30{5, 2};
const Smpte::Format k30Drop{4, 3};
const Smpte::Format kNoRate{0, 2};

struct LabelCase {
  const char* what;
  Smpte::Format format;
  int32_t frame;
  HMSF label;
};

const LabelCase kFramesToLabel[] = {
    {"frame 0", k30Drop, 0, {0, 0, 0, 0}},
    {"no rate", kNoRate, 123456, {0, 0, 0, 0}},
    {"no rate, drop-frame counting", {0, 3}, 1800, {0, 0, 0, 0}},
    {"drop: last frame of minute 0", k30Drop, 1799, {0, 0, 59, 29}},
    {"drop: minute 1 starts at 02", k30Drop, 1800, {0, 1, 0, 2}},
    {"drop: last frame of minute 1", k30Drop, 3597, {0, 1, 59, 29}},
    {"drop: minute 2 starts at 02", k30Drop, 3598, {0, 2, 0, 2}},
    {"drop: last frame before minute 10", k30Drop, 17981, {0, 9, 59, 29}},
    {"drop: minute 10 keeps 00", k30Drop, 17982, {0, 10, 0, 0}},
    {"drop: minute 11 starts at 02", k30Drop, 17982 + 1800, {0, 11, 0, 2}},
    {"drop: first frame of hour 1", k30Drop, 107892, {1, 0, 0, 0}},
    {"drop: last frame of the day", k30Drop, 2589407, {23, 59, 59, 29}},
    {"drop: next day", k30Drop, 2589408, {0, 0, 0, 0}},
    {"24: last frame of the day", k24, 144 * 14400 - 1, {23, 59, 59, 23}},
    {"24: next day", k24, 144 * 14400, {0, 0, 0, 0}},
    {"24: one second", k24, 24, {0, 0, 1, 0}},
    {"25: one minute less a frame", k25, 1499, {0, 0, 59, 24}},
    {"25: an hour and a frame", k25, 90001, {1, 0, 0, 1}},
    {"30: one minute", k30, 1800, {0, 1, 0, 0}},
    {"30: second day, frame 5", k30, 2592005, {0, 0, 0, 5}},
    {"30: largest frame", k30, std::numeric_limits<int32_t>::max(), {12, 6, 28, 7}},
    {"30: frame -1 is the last of the day", k30, -1, {23, 59, 59, 29}},
    {"drop: frame -1 is the last of the day", k30Drop, -1, {23, 59, 59, 29}},
    {"unknown counting base", {5, 7}, 1000, {0, 0, 0, 0}},
};

TEST(SmpteFramesToHMSF, Labels) {
  for (const LabelCase& c : kFramesToLabel) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(c.label), Text(Smpte::FramesToHMSF(c.frame, c.format)));
  }
}

const LabelCase kLabelToFrames[] = {
    {"drop: minute 1, frame 02", k30Drop, 1800, {0, 1, 0, 2}},
    {"drop: skipped label", k30Drop, 1798, {0, 1, 0, 0}},
    {"drop: minute 10", k30Drop, 17982, {0, 10, 0, 0}},
    {"drop: end of day", k30Drop, 2589407, {23, 59, 59, 29}},
    {"no rate: the frames field", kNoRate, 4, {1, 2, 3, 4}},
    {"24: end of day", k24, 2073599, {23, 59, 59, 23}},
    {"25: an hour and a frame", k25, 90001, {1, 0, 0, 1}},
    {"30: no field range-checked", k30, 603 * 18000 + 9 * 1800 + 99 * 30 + 99, {99, 99, 99, 99}},
    {"30: largest fields", k30, 1555 * 18000 + 5 * 1800 + 255 * 30 + 255, {255, 255, 255, 255}},
};

TEST(SmpteHMSFToFrames, Frames) {
  for (const LabelCase& c : kLabelToFrames) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.frame, Smpte::HMSFToFrames(c.label, c.format));
  }
  // A skipped drop-frame label reads back two frames early.
  EXPECT_EQ(Text({0, 0, 59, 28}), Text(Smpte::FramesToHMSF(1798, k30Drop)));
}

struct CountingCase {
  const char* what;
  Smpte::Format format;
  int fps;
  bool dropFrame;
  int32_t framesPerDay;
};

const CountingCase kCountings[] = {
    {"24", k24, 24, false, 24 * 86400},
    {"25", k25, 25, false, 25 * 86400},
    {"30", k30, 30, false, 30 * 86400},
    {"30 drop", k30Drop, 30, true, 30 * 86400 - 144 * 18},
};

// libltc's frame increment is the reference count: eleven minutes from midnight (a whole
// ten-minute block of drop-frame counting), an hour boundary, and the wrap to the next day.
TEST(SmpteCounting, FollowsLibltc) {
  for (const CountingCase& c : kCountings) {
    SCOPED_TRACE(c.what);
    const int32_t minute = 60 * c.fps;
    EXPECT_EQ("", TikkatTest::CountingMismatch(c.format, c.fps, c.dropFrame, c.framesPerDay, 0,
                                               11 * minute));
    const int32_t hour = Smpte::HMSFToFrames({1, 0, 0, 0}, c.format);
    EXPECT_EQ("", TikkatTest::CountingMismatch(c.format, c.fps, c.dropFrame, c.framesPerDay,
                                               hour - 2 * minute, hour + 2 * minute));
    EXPECT_EQ("", TikkatTest::CountingMismatch(c.format, c.fps, c.dropFrame, c.framesPerDay,
                                               c.framesPerDay - 2 * minute, c.framesPerDay));
  }
}

struct ClampCase {
  const char* what;
  int32_t in[4];
  HMSF out;
};

const ClampCase kClamps[] = {
    {"every field over", {24, 61, 61, 31}, {23, 60, 60, 30}},
    {"at the bounds", {23, 60, 60, 30}, {23, 60, 60, 30}},
    {"in range", {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"bytes at their largest", {255, 255, 255, 255}, {23, 60, 60, 30}},
};

TEST(SmpteTime, ClampsEachField) {
  for (const ClampCase& c : kClamps) {
    SCOPED_TRACE(c.what);
    const HMSF label{static_cast<uint8_t>(c.in[0]), static_cast<uint8_t>(c.in[1]),
                     static_cast<uint8_t>(c.in[2]), static_cast<uint8_t>(c.in[3])};
    const Smpte::Time fromLabel(label, 2.5);
    EXPECT_EQ(Text(c.out), Text(fromLabel.fHMSF));
    EXPECT_EQ(2.5, fromLabel.fValue);
    const Smpte::Time fromInts(c.in[0], c.in[1], c.in[2], c.in[3], -1.0);
    EXPECT_EQ(Text(c.out), Text(fromInts.fHMSF));
    EXPECT_EQ(-1.0, fromInts.fValue);
  }
  const Smpte::Time negative(-1, -60, -5, std::numeric_limits<int32_t>::min(), 0.0);
  EXPECT_EQ(Text({0, 0, 0, 0}), Text(negative.fHMSF));
  const Smpte::Time huge(std::numeric_limits<int32_t>::max(), 1000, 70, 31, 0.0);
  EXPECT_EQ(Text({23, 60, 60, 30}), Text(huge.fHMSF));
  EXPECT_TRUE(std::isnan(Smpte::Time(HMSF{}, std::nan("")).fValue));
}

TEST(SmpteTime, FromTheHostRecord) {
  const Smpte::Time time(VexaPluginFramework::SmpteTime{7.25, 10, 20, 30, 29});
  EXPECT_EQ(Text({10, 20, 30, 29}), Text(time.fHMSF));
  EXPECT_EQ(7.25, time.fValue);
}

struct FormatCase {
  HMSF label;
  bool dropFrame;
  const char* text;
};

const FormatCase kFormats[] = {
    {{1, 2, 3, 4}, false, "01:02:03:04"},    {{1, 2, 3, 4}, true, "01:02:03;04"},
    {{0, 0, 0, 123}, false, "00:00:00:123"}, {{23, 59, 59, 29}, true, "23:59:59;29"},
    {{0, 0, 0, 0}, false, "00:00:00:00"},    {{255, 255, 255, 255}, false, "255:255:255:255"},
    {{10, 0, 5, 9}, false, "10:00:05:09"},
};

TEST(SmpteFormatHMSF, Texts) {
  for (const FormatCase& c : kFormats)
    EXPECT_EQ(c.text, Smpte::FormatHMSF(c.label, c.dropFrame)) << Text(c.label);
  EXPECT_EQ(std::string(Smpte::kNoTimecodeText).size(),
            Smpte::FormatHMSF({12, 34, 56, 12}, true).size());
}

struct ParseCase {
  const char* text;
  bool valid;
  HMSF label;
};

const ParseCase kParses[] = {
    {" 1:2:3:4 ", true, {1, 2, 3, 4}},
    {"12", true, {12, 0, 0, 0}},
    {"1.2,3;4", true, {1, 2, 3, 4}},
    {"99:99:99:99", true, {99, 99, 99, 99}},
    {"01:02", true, {1, 2, 0, 0}},
    {"\t23;59.59\n", true, {23, 59, 59, 0}},
    {"00:00:00:00", true, {0, 0, 0, 0}},
    {"123", false, {}},
    {"1:2:3:4:5", false, {}},
    {"1::2", false, {}},
    {"a", false, {}},
    {"", false, {}},
    {"   ", false, {}},
    {"1:2:3:4x", false, {}},
    {"1 :2", false, {}},
    {"-1", false, {}},
    {"+1", false, {}},
    {"1:2:", false, {}},
    {":1", false, {}},
    {"1/2", false, {}},
    {"01:02:03:004", false, {}},
};

TEST(SmpteParseHMSF, Texts) {
  for (const ParseCase& c : kParses) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const boost::optional<HMSF> parsed = Smpte::ParseHMSF(c.text);
    ASSERT_EQ(c.valid, parsed.has_value());
    if (c.valid) {
      EXPECT_EQ(Text(c.label), Text(*parsed));
    }
  }
}

// Pasted or sent texts may be of any length.
TEST(SmpteParseHMSF, LongTexts) {
  const std::string blanks(1 << 20, ' ');
  const boost::optional<HMSF> parsed = Smpte::ParseHMSF(blanks + "1:2:3:4" + blanks);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(Text(HMSF{1, 2, 3, 4}), Text(*parsed));
  EXPECT_FALSE(Smpte::ParseHMSF("1:2" + blanks + "x").has_value());
  EXPECT_FALSE(Smpte::ParseHMSF(std::string(1 << 20, '1')).has_value());
}

TEST(SmpteParseHMSF, ReadsWhatFormatWrites) {
  for (const FormatCase& c : kFormats) {
    if (c.label.fFrames > 99 || c.label.fHours > 99) continue;
    const boost::optional<HMSF> parsed = Smpte::ParseHMSF(Smpte::FormatHMSF(c.label, c.dropFrame));
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(Text(c.label), Text(*parsed));
  }
}

TEST(SmpteParseField, EmptyAndBadTextsGiveZero) {
  EXPECT_EQ(0, Smpte::ParseField(""));
  EXPECT_EQ(0, Smpte::ParseField("x"));
  EXPECT_EQ(0, Smpte::ParseField("99999999999999999999"));
  EXPECT_EQ(7, Smpte::ParseField("07"));
}

TEST(SmpteFrameRates, UnknownCodesHaveNoRate) {
  EXPECT_EQ(0.0, Smpte::FrameRateOf(0));
  EXPECT_EQ(0.0, Smpte::FrameRateOf(-1));
  EXPECT_EQ(0.0, Smpte::FrameRateOf(7));
  EXPECT_EQ(30000.0 / 1001.0, Smpte::FrameRateOf(4));
}

}  // namespace
