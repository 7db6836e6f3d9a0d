// Minutes of timecode through `vexahost render` for every frame rate the host offers and the
// custom rates across midnight, at 44.1, 48 and 96 kHz: every frame libltc decodes carries the
// label of its timeline frame, counted by libltc from the label at position 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostRender.h"
#include "LTCOracle.h"
#include "TempDir.h"

namespace {

struct SweepCase {
  const char* name;
  std::string options;  // the host's format and timecode, or the custom settings
  double fps;           // frames per second, written from the rate's definition
  int countFps;
  bool dropFrame;
  Smpte::HMSF origin;  // label of timeline frame 0
  int rate = 48000;
};

// Host formats from 00:00:30 on, so that the run crosses minutes 1 and 2 (drop-frame skips
// ;00 and ;01 there); host timecode and custom rates and offsets from 23:59:00 on, across
// midnight.
const SweepCase kCases[] = {
    {"host_23_976",
     "--timecode-format 23.976 --timecode 00:00:30:00",
     24000.0 / 1001.0,
     24,
     false,
     {0, 0, 30, 0}},
    {"host_24", "--timecode-format 24 --timecode 00:00:30:00", 24.0, 24, false, {0, 0, 30, 0}},
    {"host_25", "--timecode-format 25 --timecode 00:00:30:00", 25.0, 25, false, {0, 0, 30, 0}},
    {"host_29_97",
     "--timecode-format 29.97 --timecode 00:00:30:00",
     30000.0 / 1001.0,
     30,
     false,
     {0, 0, 30, 0}},
    {"host_29_97_drop",
     "--timecode-format 29.97df --timecode '00:00:30;00'",
     30000.0 / 1001.0,
     30,
     true,
     {0, 0, 30, 0}},
    {"host_30", "--timecode-format 30 --timecode 00:00:30:00", 30.0, 30, false, {0, 0, 30, 0}},
    {"host_30_drop",
     "--timecode-format 30df --timecode '00:00:30;00'",
     30.0,
     30,
     true,
     {0, 0, 30, 0}},
    {"host_legacy_29_97",
     "--timecode-format 29.97-legacy --timecode 00:00:30:00",
     29.97,
     30,
     false,
     {0, 0, 30, 0}},
    {"host_legacy_29_97_drop",
     "--timecode-format 29.97df-legacy --timecode '00:00:30;00'",
     29.97,
     30,
     true,
     {0, 0, 30, 0}},
    // The host's timecode passes midnight.
    {"host_25_midnight",
     "--timecode-format 25 --timecode 23:59:00:00",
     25.0,
     25,
     false,
     {23, 59, 0, 0}},
    {"host_29_97_drop_midnight",
     "--timecode-format 29.97df --timecode '23:59:00;02'",
     30000.0 / 1001.0,
     30,
     true,
     {23, 59, 0, 2}},
    // Frame-rate setting 0 (23.976), 2 (25) and 3 (29.97 drop-frame); the offset is the frame
    // number of 23:59:00:00 (23:59:00;02 in drop-frame counting).
    {"custom_23_976_midnight",
     "--set 1=1 --set 0=0 --set 4=1 --set 3=2072160",
     24000.0 / 1001.0,
     24,
     false,
     {23, 59, 0, 0}},
    {"custom_25_midnight",
     "--set 1=1 --set 0=2 --set 4=1 --set 3=2158500",
     25.0,
     25,
     false,
     {23, 59, 0, 0}},
    {"custom_29_97_drop_midnight",
     "--set 1=1 --set 0=3 --set 4=1 --set 3=2587610",
     30000.0 / 1001.0,
     30,
     true,
     {23, 59, 0, 2}},
};

std::vector<SweepCase> AtEachRate() {
  std::vector<SweepCase> cases;
  for (int rate : {44100, 48000, 96000}) {
    for (SweepCase c : kCases) {
      c.rate = rate;
      cases.push_back(c);
    }
  }
  return cases;
}

int Ones(const uint8_t* bytes) {
  int ones = 0;
  for (int i = 0; i < 10; ++i) ones += __builtin_popcount(bytes[i]);
  return ones;
}

class TikkatRenderSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(TikkatRenderSweep, EveryFrameCarriesItsTimelineLabel) {
  const SweepCase& c = GetParam();
  vexatest::TempDir dir("tikkat_sweep");
  const double seconds = 100.0, start = 0.37;
  // Blocks that hold no whole number of frames, and a start inside a frame.
  const std::vector<float> out =
      TikkatTest::Render(dir, std::vector<float>(size_t(seconds * c.rate)),
                         c.options + " --block 333 --start " + std::to_string(start), c.rate);
  ASSERT_EQ(size_t(seconds * c.rate), out.size());
  for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);

  TikkatTest::Decoder decoder(c.rate / c.fps);
  // In pieces: the decoder keeps only a few dozen frames between reads.
  for (size_t at = 0; at < out.size(); at += 4096)
    decoder.Write(out.data() + at, int32_t(std::min<size_t>(4096, out.size() - at)));
  const std::vector<TikkatTest::DecodedFrame>& frames = decoder.Frames();
  ASSERT_GE(frames.size(), size_t(seconds * c.fps) - 3);

  const double perFrame = c.rate / c.fps, first = std::round(start * c.rate);
  Smpte::HMSF want = c.origin;
  int64_t wantFrame = 0;
  // The first frame after the locate goes out from its bit 1; libltc reads bit 0 from silence.
  for (size_t i = 1; i < frames.size(); ++i) {
    const TikkatTest::DecodedFrame& f = frames[i];
    const int64_t frame = std::llround((first + double(f.start)) / perFrame);
    ASSERT_GE(frame, wantFrame) << "at sample " << f.start;
    for (; wantFrame < frame; ++wantFrame)
      want = TikkatTest::NextLabel(want, c.countFps, c.dropFrame);
    ASSERT_EQ(TikkatTest::Text(want), TikkatTest::Text(f.label)) << "at sample " << f.start;
    ASSERT_EQ(c.dropFrame, f.dropFrame) << "at sample " << f.start;
    ASSERT_EQ(0, Ones(f.bytes) % 2) << "at sample " << f.start;
    // User bits, colour-frame and binary group flags clear, the sync word in place.
    uint8_t reference[10], ours[10];
    TikkatTest::LibltcFrameBytes(f.label, c.dropFrame, reference);
    std::memcpy(ours, f.bytes, sizeof ours);
    ours[3] &= static_cast<uint8_t>(~0x08);  // the polarity bit
    ASSERT_EQ(0, std::memcmp(reference, ours, sizeof ours)) << "at sample " << f.start;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, TikkatRenderSweep, testing::ValuesIn(AtEachRate()),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                           return std::string(info.param.name) + "_" +
                                  std::to_string(info.param.rate);
                         });

}  // namespace
