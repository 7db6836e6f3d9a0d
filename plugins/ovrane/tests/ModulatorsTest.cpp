// Segment control: envelopes on the gate, LFO rates and phases from the host tempo with
// cross-fades, and the step pattern at the host's tempo.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Modulators.h"
#include "StepPattern.h"
#include "Tempo.h"
#include "core/kernel/TimeInfo.h"

using namespace ovrane;
using VexaPluginFramework::TimeInfo;

namespace {

TimeInfo HostTime(double bpm, double rate, bool playing, double positionBeats = 0.0) {
  TimeInfo info{};
  VexaPluginFramework::InitDefaultTimeInfo(info);
  VexaPluginFramework::InitTimeInfo(info, 0, 0, positionBeats, 60.0 * rate / bpm, 4.0, 1.0, 4, 4,
                                    info.frameRate, info.smpte, playing ? 1 : 0);
  return info;
}

// A parameter block with the voice's defaults where this Part reads them.
std::vector<RampPair> Params() {
  std::vector<RampPair> p(94, RampPair{0.0f, 0.0f});
  for (int e = 11; e <= 18; ++e) p[size_t(e)] = {0.5f, 0.0f};
  p[19] = p[20] = {4.0f, 0.0f};
  p[25] = {3.5f, 0.0f};
  p[26] = {15.0f, 0.0f};
  p[27] = {4.0f, 0.0f};
  p[28] = p[29] = {50.5f, 0.0f};
  return p;
}

}  // namespace

TEST(OvraneTempo, NoteValuesAndTheTimeRecord) {
  const std::pair<int32_t, double> values[] = {
      {0, 0.0625}, {2, 0.25},     {4, 1.0},  {7, 3.0},           {8, 6.0},
      {9, 12.0},   {12, 1.0 / 3}, {23, 6.0}, {24, 0.0009765625}, {-1, 0.0009765625}};
  for (auto [index, length] : values) EXPECT_NEAR(NoteValue(index, 3.0), length, 1e-15) << index;
  const Tempo t = Tempo::From(HostTime(120.0, 48000.0, true, 2.5));
  EXPECT_EQ(t.beatLength, 24000.0);
  EXPECT_EQ(t.invBeatLength, 1.0 / 24000.0);
  EXPECT_EQ(t.position, 2.5);
  EXPECT_EQ(t.barLength, 4.0);
  EXPECT_EQ(t.scale, 1.0);
  EXPECT_TRUE(t.playing);
  EXPECT_TRUE(t.IsUsable());
}

// At 120 BPM a sixteenth-note pattern steps every 6000 frames at 48 kHz, whether the
// transport runs (locked to the song position) or not (free).
TEST(OvraneStepPattern, StepsAtTheHostTempo) {
  for (bool playing : {true, false}) {
    Modulators mod;
    mod.Allocate(512);
    mod.SetSampleRate(48000.0);
    mod.Reset();
    auto params = Params();
    params[27] = {2.0f, 0.0f};                                           // a sixteenth
    for (int k = 0; k < 16; ++k) params[size_t(30 + k)] = {1.0f, 0.0f};  // every step on
    params[28] = params[29] = {25.0f, 0.0f};
    TimeInfo time = HostTime(120.0, 48000.0, playing);
    const bool lfos[2] = {false, false};
    std::vector<float> pattern;
    std::vector<int32_t> readBacks;
    for (int slice = 0; slice < 100; ++slice) {
      mod.ControlUpdate(params.data(), false, false, 0, 480, 480, lfos, Tempo::From(time), nullptr,
                        false);
      pattern.insert(pattern.end(), mod.Row(4), mod.Row(4) + 480);
      readBacks.push_back(mod.GetPatternStep());
      time.Advance(480);
    }
    // Each step's attack turns up from the floor (the release before it ends at the floor).
    std::vector<size_t> starts{0};
    for (size_t i = 2; i < pattern.size(); ++i)
      if (pattern[i] > pattern[i - 1] && pattern[i - 1] <= pattern[i - 2] && pattern[i - 1] < 0.01f)
        starts.push_back(i);
    ASSERT_GE(starts.size(), 7u) << (playing ? "playing" : "stopped");
    for (size_t s = 0; s < starts.size(); ++s) EXPECT_EQ(starts[s], 6000 * s) << s;
    // Attack 25 %, hold 50 %, release 25 %: the top is held for 3000 frames.
    EXPECT_EQ(pattern[1500], 1.0f);
    EXPECT_EQ(pattern[4499], 1.0f);
    EXPECT_LT(pattern[4600], 1.0f);
    EXPECT_EQ(readBacks[0], 1);
    EXPECT_EQ(readBacks[24], 2);  // the read-back is the step as the segment begins
    EXPECT_EQ(readBacks[26], 3);  // 12480 frames in: the third step
  }
}

TEST(OvraneStepPattern, LocksToTheSongPosition) {
  StepPattern p;
  p.SetEnabled(true);
  p.SetStepCount(16);
  p.SetStepBits(0xFFFF & ~(1u << 7));
  p.SetAttackFraction(0.25f);
  p.SetHoldFraction(0.5f);
  p.SetReleaseFraction(0.25f);
  // 1.6 beats at 120 BPM, 48 kHz: 38400 frames, step 6 (0-based), 2400 frames in: hold.
  p.SetSpeed(2, Tempo::From(HostTime(120.0, 48000.0, true, 1.6)));
  EXPECT_EQ(p.GetStepLength(), 6000);
  EXPECT_EQ(p.GetCurrentStep(), 6);
  EXPECT_EQ(p.GetStage(), StepPattern::kHold);
  // Step 7 is off: a whole step at the floor.
  p.Sync(Tempo::From(HostTime(120.0, 48000.0, true, 1.8)));
  EXPECT_EQ(p.GetCurrentStep(), 7);
  EXPECT_EQ(p.GetStage(), StepPattern::kStepOff);
  // Attack 100 % and release 100 %: halves, no hold.
  auto params = Params();
  params[28] = params[29] = {100.0f, 0.0f};
  Modulators mod;
  mod.Allocate(64);
  mod.SetSampleRate(48000.0);
  mod.Reset();
  const bool lfos[2] = {false, false};
  mod.ControlUpdate(params.data(), false, false, 0, 64, 64, lfos,
                    Tempo::From(HostTime(120.0, 48000.0, false)), nullptr, false);
  EXPECT_EQ(mod.Pattern().GetAttackFrames(), 12000);
  EXPECT_EQ(mod.Pattern().GetHoldFrames(), 0);
  EXPECT_EQ(mod.Pattern().GetReleaseFrames(), 12000);
}

// A tempo or beat length of zero or less never divides: sync is skipped, steps last at
// least a frame, the LFOs keep their rates, and everything rendered is finite.
// Fractions that are no number (a broken ramp) give no frames for that stage, never a wild count.
TEST(OvraneStepPattern, FractionsThatAreNoNumber) {
  const struct {
    float attack, hold, release;
  } kCases[] = {{NAN, 0.5f, 0.25f}, {0.25f, NAN, 0.25f}, {0.25f, 0.5f, NAN}, {NAN, NAN, NAN}};
  for (const auto& c : kCases) {
    StepPattern p;
    p.SetEnabled(true);
    p.SetSpeed(2, Tempo::From(HostTime(120.0, 48000.0, false)));
    ASSERT_GT(p.GetStepLength(), 0);
    p.SetAttackFraction(c.attack);
    p.SetHoldFraction(c.hold);
    p.SetReleaseFraction(c.release);
    for (int32_t frames :
         {p.GetAttackFrames(), p.GetHoldFrames(), p.GetReleaseFrames(), p.GetRemainderFrames()}) {
      EXPECT_GE(frames, 0);
      EXPECT_LE(frames, p.GetStepLength());
    }
  }
}

TEST(OvraneStepPattern, NoTempoNoDivision) {
  for (double beat : {0.0, -24000.0, double(NAN), double(INFINITY)}) {
    for (double scale : {1.0, 0.0}) {
      Modulators mod;
      mod.Allocate(256);
      mod.SetSampleRate(48000.0);
      mod.Reset();
      auto params = Params();
      params[30] = {1.0f, 0.0f};
      params[54] = {4.0f, 0.0f};  // the amplifier follows LFO 1
      TimeInfo time = HostTime(120.0, 48000.0, true, 3.3);
      time.samplesPerBeat = beat;
      time.beatsPerSample = 1.0 / beat;
      time.beatsPerQuarterNote = scale;
      const float before = mod.Oscillator(kSine, 0, 0).GetFrequency();
      const bool lfos[2] = {true, false};
      for (int slice = 0; slice < 10; ++slice) {
        mod.ControlUpdate(params.data(), slice == 1, true, 0, 256, 256, lfos, Tempo::From(time),
                          nullptr, false);
        for (int r = 0; r < Modulators::kRows; ++r)
          for (int i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(mod.Row(r)[i])) << r;
      }
      EXPECT_GE(mod.Pattern().GetStepLength(), 1);
      EXPECT_EQ(mod.Oscillator(kSine, 0, 0).GetFrequency(), before);
    }
  }
}

TEST(OvraneLfo, RateFromTheTempoAndCrossfades) {
  Modulators mod;
  mod.Allocate(100);
  mod.SetSampleRate(48000.0);
  mod.Reset();
  auto params = Params();
  params[19] = {7.0f, 0.0f};  // a bar: at 4/4, 4 quarter notes
  const bool lfos[2] = {true, false};
  TimeInfo time = HostTime(120.0, 48000.0, false);
  // The first slices settle the rate cross-fade that starts from the defaults.
  for (int s = 0; s < 30; ++s)
    mod.ControlUpdate(params.data(), false, false, 0, 100, 100, lfos, Tempo::From(time), nullptr,
                      false);
  EXPECT_NEAR(mod.Oscillator(kSine, 0, 0).GetFrequency(), 0.5f, 1e-6f);  // 96000 frames a cycle
  EXPECT_EQ(mod.GetLfoState(0).rateFade, 0);
  // A new waveform cross-fades over 2000 frames.
  params[21] = {2.0f, 0.0f};
  for (int s = 1; s <= 21; ++s) {
    mod.ControlUpdate(params.data(), false, false, 0, 100, 100, lfos, Tempo::From(time), nullptr,
                      false);
    if (s <= 19) {
      EXPECT_EQ(mod.GetLfoState(0).waveformFade, 1) << s;
    }
  }
  EXPECT_EQ(mod.GetLfoState(0).waveformFade, 0);
  EXPECT_EQ(mod.GetLfoState(0).waveform, kTriangle);
  // LFO 2 was never needed: untouched.
  EXPECT_EQ(mod.GetLfoState(1).rateIndex, 0);
  // While the transport plays the phase follows the song position: 1 beat into a 4-beat
  // cycle is a quarter.
  TimeInfo playing = HostTime(120.0, 48000.0, true, 1.0);
  mod.ControlUpdate(params.data(), false, false, 0, 1, 1, lfos, Tempo::From(playing), nullptr,
                    false);
  const auto& tri = mod.Oscillator(kTriangle, 0, 0);
  EXPECT_GT(tri.GetPhase(), 0.25f);  // one frame past 0.25
  EXPECT_LT(tri.GetPhase(), 0.2501f);
}

// LFO 1's row over `frames` frames in segments of `segment`, the transport stopped; `change`
// edits the parameters at the frame it names.
std::vector<float> LfoRow(int32_t segment, int32_t frames, const std::vector<RampPair>& start,
                          int32_t changeAt, const std::vector<std::pair<int, float>>& change) {
  Modulators mod;
  mod.Allocate(segment);
  mod.SetSampleRate(48000.0);
  mod.Reset();
  auto params = start;
  const bool lfos[2] = {true, false};
  const TimeInfo time = HostTime(120.0, 48000.0, false);
  std::vector<float> row;
  for (int32_t at = 0; at < frames; at += segment) {
    if (at == changeAt)
      for (auto [entry, value] : change) params[size_t(entry)] = {value, 0.0f};
    mod.ControlUpdate(params.data(), false, false, 0, segment, segment, lfos, Tempo::From(time),
                      nullptr, false);
    row.insert(row.end(), mod.Row(2), mod.Row(2) + segment);
  }
  return row;
}

// Cross-fades whose starts fall on the same frames give the same LFO whatever the host's
// block size, and the output never jumps where a rate cross-fade starts.
TEST(OvraneLfo, TheSameWhateverTheSegmentsAndWithoutJumps) {
  struct Case {
    const char* what;
    int waveform;  // from the start (cross-faded in from the sine over 2000 frames)
    std::vector<std::pair<int, float>> change;  // at frame 4000
  };
  const Case cases[] = {
      {"a rectangle, then a faster rate", kRectangle, {{19, 2.0f}}},
      {"a rectangle, then a far faster rate", kRectangle, {{19, 0.0f}}},
      {"a rectangle, then a saw at a slower rate", kRectangle, {{21, 3.0f}, {19, 5.0f}}},
      {"a triangle, then a rectangle at a faster rate", kTriangle, {{21, 1.0f}, {19, 1.0f}}},
      {"a sine, then a triangle at a faster rate", kSine, {{21, 2.0f}, {19, 3.0f}}},
  };
  for (const Case& c : cases) {
    auto params = Params();
    params[21] = {float(c.waveform), 0.0f};
    const auto reference = LfoRow(500, 12000, params, 4000, c.change);
    for (int32_t segment : {250, 40, 8}) {
      const auto row = LfoRow(segment, 12000, params, 4000, c.change);
      for (size_t i = 0; i < row.size(); ++i)
        ASSERT_NEAR(row[i], reference[i], 1e-5f)
            << c.what << ", segments of " << segment << ", frame " << i;
    }
    // A smoothed rectangle edge moves at most 2 (1 - e^(-2 pi 100 / 48000)) = 0.026 a frame,
    // the waveforms here far less; a phase taken from before a cross-fade jumps by a third.
    for (size_t i = 1; i < reference.size(); ++i)
      ASSERT_LT(std::fabs(reference[i] - reference[i - 1]), 0.03f) << c.what << ", frame " << i;
  }
}

TEST(OvraneEnvelopes, FollowTheGate) {
  Modulators mod;
  mod.Allocate(480);
  mod.SetSampleRate(48000.0);
  mod.Reset();
  EXPECT_EQ(mod.GetEnvelopeStage(0), VEXA_QXR_Lumora::Envelope::ADSR::kRelease);
  auto params = Params();
  params[11] = {0.0f, 0.0f};  // Envelope 1 attack 100 ms
  const bool lfos[2] = {false, false};
  const Tempo tempo = Tempo::From(HostTime(120.0, 48000.0, false));
  // After the reset both envelopes sit in their release (from level 1, release time 0).
  mod.ControlUpdate(params.data(), false, false, 0, 480, 480, lfos, tempo, nullptr, false);
  EXPECT_EQ(mod.Row(0)[0], 0.0f);
  mod.ControlUpdate(params.data(), true, true, 0, 480, 480, lfos, tempo, nullptr, false);
  EXPECT_EQ(mod.GetEnvelopeStage(0), VEXA_QXR_Lumora::Envelope::ADSR::kAttack);
  // 100 ms of attack is 4800 frames: 1/10 of the way after 480.
  EXPECT_NEAR(mod.Row(0)[479], 0.1f, 1e-4f);
  for (int s = 0; s < 300; ++s)
    mod.ControlUpdate(params.data(), s == 0, false, 0, 480, 480, lfos, tempo, nullptr, false);
  EXPECT_EQ(mod.GetEnvelopeStage(0), VEXA_QXR_Lumora::Envelope::ADSR::kRelease);
  EXPECT_TRUE(mod.IsEnvelopeFinished(0));
  EXPECT_TRUE(mod.IsEnvelopeFinished(1));
  // A destination's source: its modulator's row, the follower from the segment start.
  params[50] = {1.0f, 0.0f};
  params[51] = {3.0f, 0.0f};
  const float follower[480] = {};
  mod.ControlUpdate(params.data(), false, false, 40, 100, 480, lfos, tempo, follower, false);
  EXPECT_EQ(mod.Source(kFilter1Cutoff), mod.Row(0));
  EXPECT_EQ(mod.Source(kFilter1Resonance), follower + 40);
  EXPECT_EQ(mod.Source(kSubOctaveGain), nullptr);
  EXPECT_EQ(mod.Source(kPanOrWidth), nullptr);
}
