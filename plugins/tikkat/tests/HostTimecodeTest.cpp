// The host's timecode arithmetic against libltc's counting: every label of a stretch of frames
// (a day's end included) and back, for each format the host offers.
#include <gtest/gtest.h>

#include <string>

#include "LTCOracle.h"
#include "host/HostTimecode.h"

namespace {

TEST(HostTimecode, LabelsFollowLibltcsCountingAndParseBack) {
  for (const vexahost::HostTimecodeFormat& format : vexahost::HostTimecodeFormats()) {
    SCOPED_TRACE(format.name);
    const int64_t day = format.FramesPerDay();
    // Twelve minutes from midnight, then across the day's end.
    for (int64_t first : {int64_t(0), day - 9000}) {
      int32_t start[4];
      vexahost::TimecodeLabel(first, format, start);
      Smpte::HMSF want{uint8_t(start[0]), uint8_t(start[1]), uint8_t(start[2]), uint8_t(start[3])};
      if (first == 0) {
        ASSERT_EQ((Smpte::HMSF{}), want);
      }
      for (int64_t n = first; n < first + 21600; ++n) {
        int32_t got[4];
        vexahost::TimecodeLabel(n, format, got);
        const Smpte::HMSF label{uint8_t(got[0]), uint8_t(got[1]), uint8_t(got[2]), uint8_t(got[3])};
        ASSERT_EQ(TikkatTest::Text(want), TikkatTest::Text(label)) << "frame " << n;
        std::string text = TikkatTest::Text(label), why;
        text[8] = format.dropFrame ? ';' : ':';
        ASSERT_EQ(n % day, vexahost::ParseTimecodeLabel(text, format, why).value_or(-1)) << text;
        want = TikkatTest::NextLabel(want, format.fps, format.dropFrame);
      }
    }
  }
}

}  // namespace
