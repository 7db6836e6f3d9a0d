// The 80-bit frame: field layout against libltc's own frame, the sync word, the drop-frame
// flag and the polarity bit that keeps the count of ones even.
#include <bit>
#include <cstring>

#include <gtest/gtest.h>

#include "LTCOracle.h"
#include "dsp/LTCFrame.h"

namespace {

using Smpte::HMSF;
using Tikkat::LTCFrame;

constexpr int kPolarityByte = 3;
constexpr uint8_t kPolarityMask = 0x08;
constexpr int kDropByte = 1;
constexpr uint8_t kDropMask = 0x04;

std::string Hex(const uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < 10; ++i) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (i) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

int Ones(const LTCFrame& frame) {
  int ones = 0;
  for (int i = 0; i < LTCFrame::kBytes; ++i) ones += std::popcount(frame.Bytes()[i]);
  return ones;
}

TEST(LTCFrame, NewFrameIsMidnightWithSyncWordAndPolarity) {
  const LTCFrame frame;
  const uint8_t expected[10] = {0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0xFC, 0xBF};
  EXPECT_EQ(Hex(expected), Hex(frame.Bytes()));
  // The sync word goes out as 0011111111111101.
  std::string sync;
  for (int k = 64; k < 80; ++k) sync += frame.Bit(k) ? '1' : '0';
  EXPECT_EQ("0011111111111101", sync);
  EXPECT_TRUE(frame.HasEvenParity());
}

const HMSF kLabels[] = {
    {0, 0, 0, 0},     {1, 2, 3, 4},     {23, 59, 59, 29}, {12, 34, 56, 17},
    {9, 9, 9, 9},     {19, 50, 40, 20}, {10, 10, 10, 10}, {0, 0, 0, 1},
    {23, 59, 59, 23}, {0, 1, 0, 2},     {20, 0, 0, 24},   {7, 45, 38, 15},
};

// Our fields land where libltc puts them; only the polarity bit may differ, because libltc
// keeps parity elsewhere for some standards and we always use bit 27.
TEST(LTCFrame, FieldsMatchLibltcLayout) {
  for (bool drop : {false, true}) {
    for (const HMSF& label : kLabels) {
      SCOPED_TRACE(TikkatTest::Text(label) + (drop ? " drop" : ""));
      LTCFrame frame;
      frame.SetTime(label);
      frame.SetDropFrame(drop);
      uint8_t ours[10];
      std::memcpy(ours, frame.Bytes(), 10);
      ours[kPolarityByte] &= static_cast<uint8_t>(~kPolarityMask);
      uint8_t reference[10];
      TikkatTest::LibltcFrameBytes(label, drop, reference);
      EXPECT_EQ(Hex(reference), Hex(ours));
      EXPECT_TRUE(frame.HasEvenParity());
      EXPECT_EQ(0, Ones(frame) % 2);
    }
  }
}

TEST(LTCFrame, PolarityBitAtMidnight) {
  LTCFrame nonDrop;
  nonDrop.SetTime({0, 0, 0, 0});
  nonDrop.SetDropFrame(false);
  EXPECT_TRUE(nonDrop.Bytes()[kPolarityByte] & kPolarityMask);
  EXPECT_FALSE(nonDrop.Bytes()[kDropByte] & kDropMask);

  LTCFrame drop;
  drop.SetTime({0, 0, 0, 0});
  drop.SetDropFrame(true);
  EXPECT_FALSE(drop.Bytes()[kPolarityByte] & kPolarityMask);
  EXPECT_TRUE(drop.Bytes()[kDropByte] & kDropMask);
}

// Relabelling over an earlier label and flag: every step leaves a consistent frame.
TEST(LTCFrame, RelabellingKeepsTheFlagAndParity) {
  LTCFrame frame;
  frame.SetDropFrame(true);
  for (const HMSF& label : kLabels) {
    frame.SetTime(label);
    EXPECT_TRUE(frame.Bit(LTCFrame::kDropFrameBit)) << TikkatTest::Text(label);
    EXPECT_TRUE(frame.HasEvenParity()) << TikkatTest::Text(label);
  }
  const LTCFrame before = frame;
  frame.SetDropFrame(true);  // already set: nothing changes
  EXPECT_EQ(Hex(before.Bytes()), Hex(frame.Bytes()));
  frame.SetDropFrame(false);
  EXPECT_FALSE(frame.Bit(LTCFrame::kDropFrameBit));
  EXPECT_TRUE(frame.HasEvenParity());
  frame.SetTime({0, 0, 0, 0});
  uint8_t reference[10];
  TikkatTest::LibltcFrameBytes({0, 0, 0, 0}, false, reference);
  reference[kPolarityByte] |= kPolarityMask;
  EXPECT_EQ(Hex(reference), Hex(frame.Bytes()));
}

// Tens digits too large for their field are cut to its width: 2 bits for hours and frames,
// 3 for minutes and seconds. libltc reads the result back.
TEST(LTCFrame, TensAreCutToTheirFieldWidth) {
  struct Case {
    HMSF in;
    HMSF read;
  };
  const Case kCases[] = {
      {{45, 85, 79, 45}, {5, 5, 79, 5}},
      {{99, 99, 99, 99}, {19, 19, 19, 19}},
      {{39, 60, 60, 39}, {39, 60, 60, 39}},
  };
  for (const Case& c : kCases) {
    LTCFrame frame;
    frame.SetTime(c.in);
    uint8_t reference[10];
    TikkatTest::LibltcFrameBytes(c.read, false, reference);
    uint8_t ours[10];
    std::memcpy(ours, frame.Bytes(), 10);
    ours[kPolarityByte] &= static_cast<uint8_t>(~kPolarityMask);
    EXPECT_EQ(Hex(reference), Hex(ours)) << TikkatTest::Text(c.in);
    EXPECT_TRUE(frame.HasEvenParity());
  }
}

}  // namespace
