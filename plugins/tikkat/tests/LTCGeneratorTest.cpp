// The generator's waveform, locate, still, offset and format changes, and what it does
// without a rate or with positions no host should send.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "LTCOracle.h"
#include "dsp/LTCGenerator.h"

namespace {

using Smpte::HMSF;
using TikkatTest::Text;

constexpr int32_t k30 = 6;           // format index: 30 fps non-drop
constexpr int32_t k24 = 2;           // 24 fps
constexpr int32_t k25 = 3;           // 25 fps
constexpr double k30Frame = 1600.0;  // samples per frame at 48 kHz, 30 fps

std::vector<float> Render(Tikkat::LTCGenerator& generator, int32_t count) {
  std::vector<float> out(static_cast<size_t>(count), 99.0f);
  // Odd block sizes: nothing may depend on where blocks end.
  for (int32_t done = 0; done < count;) {
    const int32_t n = std::min(count - done, 173);
    generator.Render(out.data() + done, n);
    done += n;
  }
  return out;
}

Tikkat::LTCGenerator Make(double sampleRate, int32_t formatIndex) {
  Tikkat::LTCGenerator generator;
  generator.SetSampleRate(sampleRate);
  generator.SetFormatIndex(formatIndex);
  return generator;
}

int32_t FirstNonZero(const std::vector<float>& out) {
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] != 0.0f) return static_cast<int32_t>(i);
  return -1;
}

struct TimingCase {
  double sampleRate;
  int32_t formatIndex;
  int32_t bit;   // samples per bit
  int32_t edge;  // samples of one edge (fall or rise)
};

// Bits of a whole number of samples, so every transition lands on a sample (where the level
// passes through exactly 0).
const TimingCase kTimings[] = {
    {48000.0, k30, 20, 5},  // a quarter bit
    {38400.0, k30, 16, 4},  // a quarter bit
    {96000.0, k24, 50, 6},  // capped: a quarter bit would be 12.5
};

TEST(LTCGeneratorWaveform, BitsAndEdges) {
  for (const TimingCase& c : kTimings) {
    SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, format " << c.formatIndex);
    Tikkat::LTCGenerator generator = Make(c.sampleRate, c.formatIndex);
    generator.Locate(0.0);
    const std::vector<float> out = Render(generator, 3 * 80 * c.bit);

    std::vector<int32_t> transitions;
    for (size_t i = 1; i + 1 < out.size(); ++i)
      if (out[i] == 0.0f && out[i - 1] * out[i + 1] < 0.0f)
        transitions.push_back(static_cast<int32_t>(i));
    ASSERT_GT(transitions.size(), 100u);

    // A zero is one level for a whole bit, a one two levels of half a bit each.
    int32_t halves = 0;
    for (size_t i = 1; i < transitions.size(); ++i) {
      const int32_t gap = transitions[i] - transitions[i - 1];
      if (gap == c.bit) {
        EXPECT_EQ(0, halves % 2) << "a one bit split by a zero at sample " << transitions[i];
      } else {
        ASSERT_EQ(c.bit / 2, gap) << "at sample " << transitions[i];
        ++halves;
      }
    }
    EXPECT_GT(halves, 0);

    // Next to a full-level stretch, an edge falls over `edge` samples to the transition and
    // rises over as many after it; the level is never above 1.
    int32_t measured = 0;
    for (int32_t z : transitions) {
      int32_t rise = 0;
      while (std::fabs(out[z + rise + 1]) < 1.0f && out[z + rise + 1] != 0.0f) ++rise;
      if (std::fabs(out[z + rise + 1]) == 1.0f) {
        EXPECT_EQ(c.edge, rise) << "rise after sample " << z;
        ++measured;
      }
      int32_t fall = 0;
      while (z - fall - 1 > 0 && std::fabs(out[z - fall - 1]) < 1.0f && out[z - fall - 1] != 0.0f)
        ++fall;
      if (z - fall - 1 > 0 && std::fabs(out[z - fall - 1]) == 1.0f) {
        EXPECT_EQ(c.edge, fall) << "fall before sample " << z;
        ++measured;
      }
    }
    EXPECT_GT(measured, 0);
    for (float v : out) ASSERT_LE(std::fabs(v), 1.0f);
  }
}

struct LocateCase {
  const char* what;
  double position;
  bool still;
  int32_t offset;
  HMSF label;      // of the located frame
  int32_t silent;  // samples of silence before the first transition
};

// 48 kHz, 30 fps: 1600 samples per frame.
const LocateCase kLocates[] = {
    {"position 0 sends the offset", 0.0, false, 100, {0, 0, 3, 10}, 0},
    {"mid-frame, running: the next frame", 2.5 * k30Frame, false, 0, {0, 0, 0, 3}, 800},
    {"mid-frame, still: the frame containing it", 2.5 * k30Frame, true, 0, {0, 0, 0, 2}, 800},
    {"just after a boundary, running", 3 * k30Frame + 1, false, 0, {0, 0, 0, 4}, 1599},
    {"just after a boundary, still", 3 * k30Frame + 1, true, 0, {0, 0, 0, 3}, 1599},
    {"on a boundary", 3 * k30Frame, true, 30, {0, 0, 1, 3}, 0},
    {"before the timeline", -500.0, false, 0, {0, 0, 0, 0}, 500},
    {"negative offset counts back from midnight", 0.0, false, -1, {23, 59, 59, 29}, 0},
    {"far position wraps into the day", 1e15 + 800.0, false, 0, {13, 2, 13, 11}, 800},
};

TEST(LTCGeneratorLocate, LabelAndSilenceUntilTheNextFrame) {
  for (const LocateCase& c : kLocates) {
    SCOPED_TRACE(c.what);
    Tikkat::LTCGenerator generator = Make(48000.0, k30);
    generator.Render(std::vector<float>(1000).data(), 1000);  // mid-bit, some level
    generator.SetOffset(c.offset);
    generator.SetStill(c.still);
    generator.Locate(c.position);
    EXPECT_EQ(Text(c.label), Text(generator.CurrentTime().fHMSF));
    EXPECT_EQ(0.0, generator.CurrentTime().fValue);
    const std::vector<float> out = Render(generator, 2000);
    const int32_t first = FirstNonZero(out);
    EXPECT_EQ(c.silent, first);
    ASSERT_GE(first, 0);
    EXPECT_GT(out[static_cast<size_t>(first)], 0.0f) << "the first level sent is positive";
  }
}

// A position on a frame start locates that frame, running or still, and its first bit goes
// out at once, also where the rate's samples per frame are not exact in binary.
TEST(LTCGeneratorLocate, OnAFrameStartThatFrameStarts) {
  struct Case {
    double sampleRate;
    int32_t formatIndex;
    int64_t samplesPerFrame;
  } const cases[] = {
      {48000.0, 1, 2002},  // 23.976 fps
      {96000.0, 1, 4004}, {44100.0, k30, 1470}, {88200.0, k30, 2940}, {48000.0, k25, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sampleRate);
    SCOPED_TRACE(c.formatIndex);
    const Smpte::Format format = VexaPluginFramework::FrameRateFromIndex(c.formatIndex);
    for (const bool still : {false, true}) {
      Tikkat::LTCGenerator generator = Make(c.sampleRate, c.formatIndex);
      generator.SetStill(still);
      int32_t wrong = 0, late = 0;
      for (int32_t k = 1; k < 200000; k += 97) {
        generator.Locate(double(int64_t{k} * c.samplesPerFrame));
        if (Text(generator.CurrentTime().fHMSF) != Text(Smpte::FramesToHMSF(k, format))) ++wrong;
        if (k % 16 == 1 && FirstNonZero(Render(generator, 4)) != 0) ++late;
      }
      EXPECT_EQ(0, wrong) << (still ? "still" : "running");
      EXPECT_EQ(0, late) << (still ? "still" : "running");
    }
  }
}

TEST(LTCGeneratorStill, RepeatsTheFrameUntilReleased) {
  Tikkat::LTCGenerator generator = Make(48000.0, k30);
  generator.SetOffset(50);
  generator.SetStill(true);
  generator.Locate(2.5 * k30Frame);
  TikkatTest::Decoder decoder(k30Frame);
  std::vector<float> out = Render(generator, static_cast<int32_t>(10 * k30Frame));
  decoder.Write(out.data(), static_cast<int32_t>(out.size()));
  EXPECT_EQ(2.5 * k30Frame, generator.GetPosition());
  // Frame 52 over and over (the first one goes out without its bit 0).
  std::vector<TikkatTest::DecodedFrame> frames = decoder.Frames();
  while (!frames.empty() && frames.front().end < 800 + k30Frame) frames.erase(frames.begin());
  ASSERT_GE(frames.size(), 7u);
  for (const auto& frame : frames) EXPECT_EQ(Text({0, 0, 1, 22}), Text(frame.label));

  // Released mid-frame: that frame ends as 52, then the count goes on.
  generator.SetStill(false);
  const size_t before = decoder.Frames().size();
  out = Render(generator, static_cast<int32_t>(5 * k30Frame));
  decoder.Write(out.data(), static_cast<int32_t>(out.size()));
  EXPECT_EQ(7.5 * k30Frame, generator.GetPosition());
  frames.assign(decoder.Frames().begin() + static_cast<std::ptrdiff_t>(before),
                decoder.Frames().end());
  ASSERT_EQ(5u, frames.size());
  HMSF expected{0, 0, 1, 22};
  for (const auto& frame : frames) {
    EXPECT_EQ(Text(expected), Text(frame.label));
    expected = TikkatTest::NextLabel(expected, 30, false);
  }
}

TEST(LTCGeneratorOffset, RelabelsAtOnceWithoutRelocating) {
  Tikkat::LTCGenerator generator = Make(48000.0, k30);
  generator.Locate(0.0);
  TikkatTest::Decoder decoder(k30Frame);
  std::vector<float> out = Render(generator, 800);
  decoder.Write(out.data(), 800);

  generator.SetOffset(1000);
  EXPECT_EQ(Text({0, 0, 33, 10}), Text(generator.CurrentTime().fHMSF));
  const Tikkat::LTCFrame frame = generator.GetFrame();
  generator.SetOffset(1000);  // unchanged: nothing happens
  EXPECT_EQ(0, std::memcmp(frame.Bytes(), generator.GetFrame().Bytes(), 10));

  out = Render(generator, static_cast<int32_t>(6 * k30Frame - 800));
  decoder.Write(out.data(), static_cast<int32_t>(out.size()));
  // Frames 1 to 5 carry the new labels on the old timing.
  std::vector<TikkatTest::DecodedFrame> frames = decoder.Frames();
  while (!frames.empty() && frames.front().end < k30Frame) frames.erase(frames.begin());
  ASSERT_GE(frames.size(), 4u);
  HMSF expected{0, 0, 33, 11};
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(Text(expected), Text(frames[i].label));
    EXPECT_NEAR((i + 1) * k30Frame - 20.0, static_cast<double>(frames[i].start), 2.5);
    expected = TikkatTest::NextLabel(expected, 30, false);
  }
}

TEST(LTCGeneratorFormat, ChangeRelocatesSameIndexDoesNot) {
  Tikkat::LTCGenerator generator = Make(48000.0, k30);
  generator.Locate(0.0);
  Render(generator, 62400);  // 1.3 s
  generator.SetFormatIndex(k25);
  // 25 fps: 1920 samples per frame; position 62400 lies in frame 32, the next is 33.
  EXPECT_EQ(Text({0, 0, 1, 8}), Text(generator.CurrentTime().fHMSF));
  std::vector<float> out = Render(generator, 2000);
  EXPECT_EQ(960, FirstNonZero(out));

  generator.SetFormatIndex(k25);
  out = Render(generator, 200);
  EXPECT_GE(FirstNonZero(out), 0);
  EXPECT_LT(FirstNonZero(out), 30) << "no relocation: the signal goes on";
  EXPECT_EQ(62400.0 + 2200.0, generator.GetPosition());
}

TEST(LTCGeneratorNoRate, SilentAndLabelledMidnight) {
  {
    Tikkat::LTCGenerator fresh;
    fresh.Locate(4800.0);
    const std::vector<float> out = Render(fresh, 4000);
    EXPECT_EQ(-1, FirstNonZero(out));
    EXPECT_EQ(Text({0, 0, 0, 0}), Text(fresh.CurrentTime().fHMSF));
  }
  {
    Tikkat::LTCGenerator noSampleRate;
    noSampleRate.SetFormatIndex(k30);
    noSampleRate.SetOffset(10);
    EXPECT_EQ(-1, FirstNonZero(Render(noSampleRate, 4000)));
    // A rate arriving later starts the signal after a locate.
    noSampleRate.SetSampleRate(48000.0);
    noSampleRate.Locate(0.0);
    EXPECT_EQ(0, FirstNonZero(Render(noSampleRate, 100)));
  }
  {
    Tikkat::LTCGenerator noFrameRate = Make(48000.0, 0);
    noFrameRate.SetOffset(500);
    noFrameRate.Locate(10000.0);
    EXPECT_EQ(-1, FirstNonZero(Render(noFrameRate, 4000)));
    EXPECT_EQ(Text({0, 0, 0, 0}), Text(noFrameRate.CurrentTime().fHMSF));
    EXPECT_EQ(14000.0, noFrameRate.GetPosition());
  }
}

TEST(LTCGeneratorLocate, PositionsNoHostShouldSend) {
  const double kPositions[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300, -1e300};
  for (double position : kPositions) {
    SCOPED_TRACE(position);
    Tikkat::LTCGenerator generator = Make(48000.0, k30);
    generator.Locate(position);
    const HMSF label = generator.CurrentTime().fHMSF;
    EXPECT_LE(label.fHours, 23);
    const std::vector<float> out = Render(generator, 4000);
    for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
  }
}

}  // namespace
