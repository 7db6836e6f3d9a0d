// The kernel driven as the framework drives it: slices with parameter values and the host's
// transport record; the timecode read back by libltc, the editor's state through GetGUIData.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "LTCOracle.h"
#include "dsp/TikkatKernel.h"

namespace {

using Tikkat::TikkatMonoKernel;
using VexaPluginFramework::ChannelRecord;

constexpr double kRate = 48000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Settings {
  float frameRate = 4, rateSource = 0, mode = 0, offset = 0, offsetSource = 0, level = 1,
        bypass = 0, levelStep = 0;
};

// One kernel as a processor runs it: activated, 48 kHz, blocks of `block` samples, each cut
// into slices of the lengths in `cuts` (the rest of the block makes one more slice).
class Driver {
 public:
  explicit Driver(int32_t block = 512, std::vector<int32_t> cuts = {})
      : fBlock(block), fCuts(std::move(cuts)) {
    kernel.SetSampleRate(kRate);
    kernel.SetMaxFrames(block);
    kernel.Activate();
    VexaPluginFramework::InitDefaultTimeInfo(kernel.fTimeInfo);
  }
  // The host's format index (see the framework's format table) and, when `origin` is not
  // negative, its timecode: frame `origin` at position 0, and at each slice's start the label
  // of the first frame that starts at or after it.
  void Host(int32_t formatIndex, std::optional<int32_t> origin = std::nullopt) {
    fFormat = formatIndex;
    fOrigin = origin;
    kernel.fTimeInfo.frameRate = VexaPluginFramework::FrameRateFromIndex(formatIndex);
    Stamp();
  }
  void Place(double position, bool playing) {
    kernel.fTimeInfo.samplePositionA = position;
    kernel.fTimeInfo.flag = playing ? 1 : 0;
  }
  // Renders `frames` samples of `input` (silence when empty) block by block. As the processor
  // does, the transport record moves on by every slice; the host's position at the next block
  // has moved on only while it plays.
  std::vector<float> Run(const Settings& s, int64_t frames, const std::vector<float>& input = {}) {
    const ZunRampValue values[Tikkat::kKernelInputs] = {
        {s.frameRate, 0},    {s.rateSource, 0},      {s.mode, 0},  {s.offset, 0},
        {s.offsetSource, 0}, {s.level, s.levelStep}, {s.bypass, 0}};
    std::vector<float> out(static_cast<size_t>(frames)), in(static_cast<size_t>(frames), 0.0f);
    if (!input.empty()) in = input;
    for (int64_t at = 0; at < frames; at += fBlock) {
      const int32_t n = int32_t(std::min<int64_t>(fBlock, frames - at));
      ChannelRecord inRec(1), outRec(1);
      inRec.buffers[0] = in.data() + at;
      outRec.buffers[0] = out.data() + at;
      Stamp();
      const double host = kernel.fTimeInfo.samplePositionA;
      int32_t done = 0;
      for (size_t c = 0; done < n; ++c) {
        const int32_t length = c < fCuts.size() ? std::min(fCuts[c], n - done) : n - done;
        kernel.Process(&inRec, &outRec, nullptr, 0, nullptr, 0, values, done, length);
        kernel.fTimeInfo.Advance(length);
        done += length;
      }
      lastSilent = outRec.silent[0] != 0;
      kernel.fTimeInfo.samplePositionA = host + (kernel.fTimeInfo.flag ? n : 0);
    }
    return out;
  }

  TikkatMonoKernel kernel;
  bool lastSilent = false;

 private:
  void Stamp() {
    const Smpte::Format format = VexaPluginFramework::FrameRateFromIndex(fFormat);
    const double at =
        std::ceil(Smpte::FrameRateOf(format.code) * kernel.fTimeInfo.samplePositionA / kRate);
    const Smpte::HMSF label = Smpte::FramesToHMSF(fOrigin.value_or(0) + int32_t(at), format);
    kernel.fTimeInfo.smpte = VexaPluginFramework::MakeSmpteTime(
        fOrigin ? 0.0 : kNaN, label.fHours, label.fMinutes, label.fSeconds, label.fFrames);
  }

  int32_t fBlock;
  std::vector<int32_t> fCuts;
  int32_t fFormat = 0;
  std::optional<int32_t> fOrigin;
};

std::vector<TikkatTest::DecodedFrame> Decode(const std::vector<float>& audio, double fps) {
  TikkatTest::Decoder decoder(kRate / fps);
  decoder.Write(audio.data(), int32_t(audio.size()));
  return std::move(decoder.Frames());
}

// libltc's label `steps` frames after `from`.
Smpte::HMSF Step(Smpte::HMSF from, int64_t steps, int fps, bool dropFrame) {
  for (int64_t i = 0; i < steps; ++i) from = TikkatTest::NextLabel(from, fps, dropFrame);
  return from;
}

// Each decoded frame carries the label of the timeline frame it starts on, counted from
// `origin` at timeline frame 0: host position `start` is output sample 0.
void ExpectTimelineLabels(const std::vector<TikkatTest::DecodedFrame>& frames, double start,
                          double fps, int countFps, bool dropFrame, Smpte::HMSF origin,
                          size_t atLeast) {
  ASSERT_GE(frames.size(), atLeast);
  const double perFrame = kRate / fps;
  // The first frame after a locate goes out from its bit 1: libltc reads its bit 0 from the
  // silence before it.
  for (const auto& f : std::vector<TikkatTest::DecodedFrame>(frames.begin() + 1, frames.end())) {
    const int64_t frame = std::llround((start + double(f.start)) / perFrame);
    EXPECT_EQ(TikkatTest::Text(Step(origin, frame, countFps, dropFrame)), TikkatTest::Text(f.label))
        << "frame starting at output sample " << f.start;
    EXPECT_EQ(dropFrame, f.dropFrame);
  }
}

TEST(TikkatKernel, ModesFollowTheHostWhilePlayingAndDifferWhenStopped) {
  // 25 frames a second from the host, no timecode: offset 0, labels of the host position.
  struct Row {
    int mode;
    bool playing;
  };
  const double start = 3.3 * kRate;  // inside frame 82
  for (const Row row :
       {Row{0, true}, Row{1, true}, Row{2, true}, Row{0, false}, Row{1, false}, Row{2, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << row.mode << (row.playing ? " playing" : " stopped"));
    Driver d;
    d.Place(start, row.playing);
    d.Host(3);
    Settings s;
    s.mode = float(row.mode);
    const std::vector<float> out = d.Run(s, int64_t(kRate));
    const auto frames = Decode(out, 25.0);
    const auto& gui = d.kernel.GetGUIData();
    if (row.mode == Tikkat::kSynchronize && !row.playing) {
      for (float v : out) ASSERT_EQ(0.0f, v);
      EXPECT_TRUE(d.lastSilent);
      EXPECT_FALSE(gui.fRunning);
    } else if (row.mode == Tikkat::kStillframe && !row.playing) {
      // The frame that holds the host position, over and over.
      ASSERT_GE(frames.size(), 20u);
      for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ((Smpte::HMSF{0, 0, 3, 7}), frames[i].label);
      EXPECT_TRUE(gui.fRunning);
    } else {
      // Playing, and freewheeling from where the host stands: the timeline's labels.
      ExpectTimelineLabels(frames, start, 25.0, 25, false, Smpte::HMSF{}, 20);
      EXPECT_TRUE(gui.fRunning);
      EXPECT_FALSE(d.lastSilent);
    }
    EXPECT_EQ(3, gui.fFormatIndex);
    EXPECT_EQ(3, gui.fHostFormatIndex);
    EXPECT_EQ(-1, gui.fHostOffset);
  }
}

TEST(TikkatKernel, HostTimecodeSetsTheOffsetAndCustomSettingsOverrideTheHost) {
  struct Row {
    const char* name;
    int32_t hostIndex;
    std::optional<int32_t> hostOrigin;  // the host's timecode at position 0, a frame count
    Settings settings;
    int32_t wantIndex, wantHostOffset;
    double fps;
    int countFps;
    bool drop;
    Smpte::HMSF origin;  // label of timeline frame 0
  };
  Settings custom;
  custom.rateSource = 1;
  custom.frameRate = 0;  // 23.976
  custom.offsetSource = 1;
  custom.offset = 86400;  // 01:00:00:00 in 24-frame counting
  Settings customDrop;
  customDrop.rateSource = 1;
  customDrop.frameRate = 6;  // 30 drop-frame
  Settings customOffset;
  customOffset.offsetSource = 1;
  customOffset.offset = 250;
  const Row rows[] = {
      {"host timecode 01:00:00:00 at 0, 25 fps",
       3,
       90000,
       {},
       3,
       90000,
       25.0,
       25,
       false,
       {1, 0, 0, 0}},
      {"host timecode 00:59:59;28 at 0, 29.97 drop-frame",
       5,
       107890,
       {},
       5,
       107890,
       30000.0 / 1001.0,
       30,
       true,
       {0, 59, 59, 28}},
      {"host timecode passed over for a custom offset",
       3,
       90000,
       customOffset,
       3,
       -1,
       25.0,
       25,
       false,
       {0, 0, 10, 0}},
      {"custom rate and offset, host at 25 fps",
       3,
       std::nullopt,
       custom,
       1,
       -1,
       24000.0 / 1001.0,
       24,
       false,
       {1, 0, 0, 0}},
      {"custom drop-frame rate", 2, std::nullopt, customDrop, 7, -1, 30.0, 30, true, {0, 0, 0, 0}},
  };
  const double start = 2.5 * kRate;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Driver d;
    d.Place(start, true);
    d.Host(row.hostIndex, row.hostOrigin);
    const auto frames = Decode(d.Run(row.settings, int64_t(kRate)), row.fps);
    ExpectTimelineLabels(frames, start, row.fps, row.countFps, row.drop, row.origin, 20);
    const auto& gui = d.kernel.GetGUIData();
    EXPECT_EQ(row.wantIndex, gui.fFormatIndex);
    EXPECT_EQ(row.hostIndex, gui.fHostFormatIndex);
    EXPECT_EQ(row.wantHostOffset, gui.fHostOffset);
  }
}

// The host's labels wrap at midnight: a host timecode that has passed midnight, or that lies
// behind the host's position, puts the start of the timeline before midnight. The labels sent
// go on from the host's; the offset shown is the one the host's timecode implies.
TEST(TikkatKernel, AHostTimecodePastMidnightOrBehindItsPositionCountsBackFromMidnight) {
  struct Row {
    const char* name;
    int32_t hostIndex;
    int32_t hostOrigin;  // frame number at position 0; negative: before midnight
    double start;        // host position, seconds
    double fps;
    int countFps;
    bool drop;
    Smpte::HMSF origin;  // label of timeline frame 0
    int32_t shown;       // fHostOffset at the end; 0: not checked
  };
  const Row rows[] = {
      {"25 fps, midnight after 0.6 s", 3, 2160000 - 15, 0.0, 25.0, 25, false, {23, 59, 59, 10}, 0},
      {"29.97 drop-frame, midnight after 1 s",
       5,
       2589408 - 30,
       0.0,
       30000.0 / 1001.0,
       30,
       true,
       {23, 59, 59, 0},
       0},
      {"23.976 from a position 10 s on, midnight after 11 s",
       1,
       2073600 - 264,
       10.0,
       24000.0 / 1001.0,
       24,
       false,
       {23, 59, 49, 0},
       0},
      // Frame -125 at position 0: timeline frame 0 lies 5 s before midnight. Truncated toward
      // zero, the offset a later block implies may read one frame less negative.
      {"25 fps, behind the position", 3, -125, 10.0, 25.0, 25, false, {23, 59, 55, 0}, -125},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Driver d;
    d.Place(row.start * kRate, true);
    d.Host(row.hostIndex, row.hostOrigin);
    const auto frames = Decode(d.Run(Settings{}, int64_t(2 * kRate)), row.fps);
    ExpectTimelineLabels(frames, row.start * kRate, row.fps, row.countFps, row.drop, row.origin,
                         40);
    if (row.shown != 0) {
      const int32_t shown = d.kernel.GetGUIData().fHostOffset;
      EXPECT_TRUE(shown == row.shown || shown == row.shown + 1) << shown;
    }
  }
}

TEST(TikkatKernel, BypassPassesTheInputAndHoldsTheGenerator) {
  for (float bypass : {1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Driver d;
    d.Host(6);
    d.Place(0, true);
    Settings s;
    d.Run(s, 4000);
    std::vector<float> in(4800);
    for (size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.01f * float(i)) * 0.5f;
    s.bypass = bypass;
    EXPECT_EQ(in, d.Run(s, 4800, in));
    // The generator follows the host's position but sends nothing: it stands at the start of
    // the last slice (4000 + 9 x 512), not past it.
    EXPECT_EQ(8608.0, d.kernel.GetGenerator().GetPosition());
  }
}

TEST(TikkatKernel, TheLevelScalesUnlessItIsExactlyOne) {
  Driver full, ramped, reference;
  for (Driver* d : {&full, &ramped, &reference}) {
    d->Host(6);
    d->Place(0, true);
  }
  Settings one, step, plain;
  one.levelStep = 0.001f;  // ignored: the level is exactly 1
  step.level = 0.5f;
  step.levelStep = 0.0001f;
  const auto a = full.Run(one, 512), b = ramped.Run(step, 512), ref = reference.Run(plain, 512);
  EXPECT_EQ(ref, a);
  float gain = 0.5f;
  for (size_t i = 0; i < ref.size(); ++i) {
    EXPECT_EQ(ref[i] * gain, b[i]) << i;
    gain += 0.0001f;
  }
}

TEST(TikkatKernel, StillframeFollowsAHostThatMovesWhileStopped) {
  // Whole blocks, and blocks cut into slices.
  for (std::vector<int32_t> cuts : {std::vector<int32_t>{}, std::vector<int32_t>{100, 1, 200}}) {
    SCOPED_TRACE(testing::Message() << cuts.size() << " cuts");
    Driver d(512, cuts);
    d.Host(3);
    Settings s;
    s.mode = Tikkat::kStillframe;
    d.Place(10 * kRate / 25 + 100, false);  // inside frame 10
    auto frames = Decode(d.Run(s, 24000), 25.0);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ((Smpte::HMSF{0, 0, 0, 10}), frames.back().label);
    d.Place(40 * kRate / 25, false);  // the first sample of frame 40
    frames = Decode(d.Run(s, 24000), 25.0);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ((Smpte::HMSF{0, 0, 1, 15}), frames.back().label);
    EXPECT_EQ(40, d.kernel.GetGenerator().GetCurrentFrame());
  }
}

// However the processor cuts its blocks into slices (automation does), the timecode is the
// same, also while the host stands and the transport record moves on from slice to slice.
TEST(TikkatKernel, SlicesOfABlockSendWhatTheWholeBlockSends) {
  struct Row {
    int mode;
    bool playing;
    std::optional<int32_t> origin;  // the host's timecode at position 0, a frame count
  };
  const Row rows[] = {{1, false, {}}, {2, false, {}},   {0, true, {}},     {1, true, {}},
                      {2, true, {}},  {0, true, 90000}, {1, false, 90000}, {2, false, 90000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << row.mode << (row.playing ? " playing" : " stopped")
                 << (row.origin ? " with host timecode" : ""));
    Settings s;
    s.mode = float(row.mode);
    std::vector<float> outs[2];
    int i = 0;
    for (std::vector<int32_t> cuts : {std::vector<int32_t>{}, std::vector<int32_t>{100, 1, 200}}) {
      Driver d(512, cuts);
      d.Place(3.3 * kRate, row.playing);
      d.Host(3, row.origin);
      outs[i++] = d.Run(s, int64_t(kRate));
    }
    const auto differ = std::mismatch(outs[0].begin(), outs[0].end(), outs[1].begin()).first;
    EXPECT_EQ(outs[0].end(), differ) << "first difference at sample " << differ - outs[0].begin();
    EXPECT_GE(Decode(outs[1], 25.0).size(), 20u);
  }
}

TEST(TikkatKernel, ChangesRelocateOrRelabelAndArePublished) {
  Driver d;
  d.Host(3);
  d.Place(0, true);
  Settings s;
  d.Run(s, 4800);
  auto gui = d.kernel.GetGUIData();
  EXPECT_EQ(3, gui.fFormatIndex);
  // A new offset relabels the frame being sent, in place.
  s.offsetSource = 1;
  s.offset = 1000;
  const int32_t before = d.kernel.GetGenerator().GetCurrentFrame();
  d.Run(s, 1);
  EXPECT_EQ(before + 1000, d.kernel.GetGenerator().GetCurrentFrame());
  // A new frame rate relocates at once: silence until the next frame boundary of that rate.
  s.rateSource = 1;
  s.frameRate = 5;  // 30 fps
  const double at = d.kernel.fTimeInfo.samplePositionA;
  const auto out = d.Run(s, 3200);
  const int64_t boundary = int64_t(std::ceil(at / 1600.0) * 1600.0 - at);
  for (int64_t i = 0; i < boundary; ++i) ASSERT_EQ(0.0f, out[size_t(i)]) << i;
  EXPECT_NE(0.0f, out[size_t(boundary) + 2]);
  gui = d.kernel.GetGUIData();
  EXPECT_EQ(6, gui.fFormatIndex);
  EXPECT_EQ(d.kernel.GetGenerator().GetCurrentFrame(),
            Smpte::HMSFToFrames(gui.fTime.fHMSF, VexaPluginFramework::FrameRateFromIndex(6)));
  // Deactivation publishes at once.
  d.kernel.Deactivate();
  EXPECT_FALSE(d.kernel.GetGUIData().fRunning);
}

TEST(TikkatKernel, ActivationPublishesBeforeAnySlice) {
  TikkatMonoKernel kernel;
  kernel.SetSampleRate(kRate);
  kernel.Activate();
  const auto& gui = kernel.GetGUIData();
  EXPECT_FALSE(gui.fRunning);  // no slice yet: the generator is not running
  EXPECT_EQ(-1, gui.fFormatIndex);
  EXPECT_EQ(-1, gui.fHostOffset);
  EXPECT_EQ((Smpte::HMSF{}), gui.fTime.fHMSF);
}

// The editor's thread copies out while the audio thread publishes every slice: every copy is
// one whole snapshot, whose label is the frame its host offset says.
TEST(TikkatKernel, HandOffCopiesAreWholeSnapshots) {
  Driver d(16);
  d.Place(0, true);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  std::thread editor([&] {
    while (!done.load()) {
      const auto gui = d.kernel.GetGUIData();
      ++reads;
      const int32_t frame =
          Smpte::HMSFToFrames(gui.fTime.fHMSF, VexaPluginFramework::FrameRateFromIndex(3));
      if (gui.fHostOffset >= 0 && frame != gui.fHostOffset) ++torn;
    }
  });
  // Publishing goes on until the editor has copied a few hundred times, however the two
  // threads are scheduled.
  for (int32_t k = 0; k < 400 || reads.load() < 300; ++k) {
    // A new host timecode at position 0 every slice: the generator relocates to 0, and the
    // frame it sends is the offset.
    d.kernel.fTimeInfo.samplePositionA = 0;
    d.Host(3, 1000 + k % 10000);
    d.Run(Settings{}, 16);
  }
  done.store(true);
  editor.join();
  EXPECT_EQ(0, torn.load());
}

}  // namespace
