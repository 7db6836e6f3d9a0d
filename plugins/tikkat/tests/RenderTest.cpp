// The whole plug-in through `vexahost render`: the host's transport, timecode format and
// timecode on the command line, the timecode read back from the written file by libltc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostRender.h"
#include "LTCOracle.h"
#include "TempDir.h"

namespace {

constexpr int kRate = 48000;

using TikkatTest::BinaryDir;
using TikkatTest::WriteWav;

std::vector<float> Render(const vexatest::TempDir& dir, const std::vector<float>& in,
                          const std::string& options, int rate = kRate) {
  return TikkatTest::Render(dir, in, options, rate);
}

Smpte::HMSF Step(Smpte::HMSF from, int64_t steps, int fps, bool dropFrame) {
  for (int64_t i = 0; i < steps; ++i) from = TikkatTest::NextLabel(from, fps, dropFrame);
  return from;
}

enum class Expect { kTimeline, kStill, kSilence };

struct Case {
  const char* name;
  int mode;  // 0 Synchronize, 1 Stillframe, 2 Freewheel
  bool playing;
  const char* format;  // --timecode-format
  double fps;
  int countFps;
  bool dropFrame;
  const char* timecode;  // --timecode: the label of position 0
  Smpte::HMSF origin;    // the same label
  double start;          // --start, seconds
  Expect expect;
  int rate = kRate;  // of the input file, and so of the render
};

class TikkatRender : public testing::TestWithParam<Case> {};

TEST_P(TikkatRender, DecodesToTheLabelsOfTheModeTable) {
  const Case& c = GetParam();
  vexatest::TempDir dir("tikkat_render");
  const double seconds = 2.0;
  std::string options = std::string("--set 2=") + std::to_string(c.mode) + " --timecode-format " +
                        c.format + " --timecode '" + c.timecode + "' --start " +
                        std::to_string(c.start) + (c.playing ? "" : " --transport stop");
  const size_t length = size_t(seconds * c.rate);
  const std::vector<float> out = Render(dir, std::vector<float>(length), options, c.rate);
  ASSERT_EQ(length, out.size());
  if (c.expect == Expect::kSilence) {
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(0.0f, out[i]) << "sample " << i;
    return;
  }
  TikkatTest::Decoder decoder(c.rate / c.fps);
  decoder.Write(out.data(), int32_t(out.size()));
  const auto& frames = decoder.Frames();
  ASSERT_GE(frames.size(), size_t(seconds * c.fps) - 3);
  const double perFrame = c.rate / c.fps, start = std::round(c.start * c.rate);
  const Smpte::HMSF still =
      Step(c.origin, int64_t(std::floor(start / perFrame)), c.countFps, c.dropFrame);
  // The first frame after a locate goes out from its bit 1 (libltc reads its bit 0 from the
  // silence before it).
  for (size_t i = 1; i < frames.size(); ++i) {
    const TikkatTest::DecodedFrame& f = frames[i];
    const int64_t frame = std::llround((start + double(f.start)) / perFrame);
    const Smpte::HMSF want =
        c.expect == Expect::kStill ? still : Step(c.origin, frame, c.countFps, c.dropFrame);
    EXPECT_EQ(TikkatTest::Text(want), TikkatTest::Text(f.label)) << "at sample " << f.start;
    EXPECT_EQ(c.dropFrame, f.dropFrame);
  }
}

const Case kCases[] = {
    {"synchronize_playing",
     0,
     true,
     "29.97df",
     30000.0 / 1001.0,
     30,
     true,
     "00:59:59;00",
     {0, 59, 59, 0},
     12.3,
     Expect::kTimeline},
    {"stillframe_playing",
     1,
     true,
     "25",
     25.0,
     25,
     false,
     "10:00:00:00",
     {10, 0, 0, 0},
     7.01,
     Expect::kTimeline},
    {"freewheel_playing",
     2,
     true,
     "23.976",
     24000.0 / 1001.0,
     24,
     false,
     "00:00:00:00",
     {0, 0, 0, 0},
     0.0,
     Expect::kTimeline},
    {"synchronize_stopped",
     0,
     false,
     "30",
     30.0,
     30,
     false,
     "01:00:00:00",
     {1, 0, 0, 0},
     3.0,
     Expect::kSilence},
    {"stillframe_stopped",
     1,
     false,
     "30df",
     30.0,
     30,
     true,
     "00:09:59;20",
     {0, 9, 59, 20},
     1.25,
     Expect::kStill},
    {"freewheel_stopped",
     2,
     false,
     "29.97-legacy",
     29.97,
     30,
     false,
     "23:59:50:00",
     {23, 59, 50, 0},
     1.0,
     Expect::kTimeline},
    // Other sample rates: bits of a fractional number of samples at 44.1 kHz, edges at their
    // cap at 96 kHz; across a drop-frame minute that skips ;00 and ;01, one that keeps them,
    // and an hour.
    {"synchronize_playing_44k1_drop_minute",
     0,
     true,
     "29.97df",
     30000.0 / 1001.0,
     30,
     true,
     "00:00:59;00",
     {0, 0, 59, 0},
     0.5,
     Expect::kTimeline,
     44100},
    {"synchronize_playing_44k1_hour",
     0,
     true,
     "25",
     25.0,
     25,
     false,
     "00:59:59:00",
     {0, 59, 59, 0},
     0.3,
     Expect::kTimeline,
     44100},
    {"freewheel_playing_96k_minute_10",
     2,
     true,
     "30df",
     30.0,
     30,
     true,
     "00:09:59;00",
     {0, 9, 59, 0},
     0.2,
     Expect::kTimeline,
     96000},
    {"stillframe_stopped_96k",
     1,
     false,
     "23.976",
     24000.0 / 1001.0,
     24,
     false,
     "00:00:10:00",
     {0, 0, 10, 0},
     1.3,
     Expect::kStill,
     96000},
};

INSTANTIATE_TEST_SUITE_P(Modes, TikkatRender, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(TikkatRenderBypass, TheBypassPassesTheInputThrough) {
  vexatest::TempDir dir("tikkat_render");
  std::vector<float> in(static_cast<size_t>(kRate));
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5f * std::sin(0.02f * float(i));
  // The kernel's own bypass, from the start, as automation.
  EXPECT_EQ(in, Render(dir, in, "--automate 32766:0=1 --timecode-format 25"));
}

TEST(TikkatRenderOptions, TheHostRefusesLabelsItsFormatCannotCount) {
  vexatest::TempDir dir("tikkat_render");
  WriteWav(dir.File("in.wav"), std::vector<float>(4800), kRate);
  auto run = [&](const std::string& options) {
    const std::string command = BinaryDir() + "/bin/vexahost render " + BinaryDir() +
                                "/lib/Tikkat.so --in " + dir.File("in.wav") + " --out " +
                                dir.File("out.wav") + " " + options + " > " + dir.File("log.txt") +
                                " 2>&1";
    return std::system(command.c_str());
  };
  EXPECT_EQ(0, run("--timecode-format 29.97df --timecode '00:01:00;02' --start 1"));
  for (const char* options : {"--timecode-format 29.97df --timecode '00:01:00;00'",
                              "--timecode-format 25 --timecode 00:00:00:25",
                              "--timecode-format 31 --timecode 00:00:00:00",
                              "--timecode 24:00:00:00", "--timecode 1:2:3", "--start -1"})
    EXPECT_NE(0, run(options)) << options;
}

}  // namespace
