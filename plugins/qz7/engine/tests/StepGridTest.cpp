// The step grid shared by the arpeggiator and the pattern gate: swing law, nominal step lengths,
// the tempo check and where song positions fall.
#include <gtest/gtest.h>

#include <limits>

#include "qz7/engine/StepGrid.h"

namespace {

using namespace VEXA_QXR_Lumora;

TempoInfo Tempo(double bpm, double rate, double beatsPerBar = 4.0) {
  TempoInfo t;
  t.sampleRate = rate;
  t.samplePeriod = 1.0 / rate;
  t.secondsPerBeat = 60.0 / bpm;
  t.beatsPerBar = beatsPerBar;
  t.secondsPerBar = beatsPerBar * t.secondsPerBeat;
  t.beatsPerSample = 1.0 / (t.secondsPerBeat * rate);
  return t;
}

TEST(StepGrid, SpeedMenuSwingAndStepLengths) {
  // Plain, triplet and dotted values from a sixty-fourth note up to a whole note, then bars.
  EXPECT_EQ(StepGrid::NoteValueForSpeed(0), 1);
  EXPECT_EQ(StepGrid::NoteValueForSpeed(6), 9);
  EXPECT_EQ(StepGrid::NoteValueForSpeed(12), 17);
  EXPECT_EQ(StepGrid::NoteValueForSpeed(23), 32);
  EXPECT_EQ(StepGrid::NoteValueForSpeed(99), 32);

  const StepGrid::Swing s = StepGrid::SwingForPercent(60.0f);
  EXPECT_FLOAT_EQ(s.longFactor, 1.2f);
  EXPECT_FLOAT_EQ(s.shortFactor, 0.8f);
  EXPECT_FLOAT_EQ(StepGrid::SwingForPercent(-150.0f).longFactor, 0.5f);
  EXPECT_FLOAT_EQ(StepGrid::SwingForPercent(150.0f).shortFactor, 0.5f);

  struct Case {
    int32_t noteValue;
    double bpm, rate, beatsPerBar;
    int32_t samples;
  };
  const Case cases[] = {
      {9, 120.0, 44100.0, 4.0, 5513},         // 5512.5, a half rounds up
      {17, 120.0, 48000.0, 4.0, 24000},       // a quarter note
      {10, 100.0, 44100.0, 4.0, 8820},        // a triplet eighth
      {30, 120.0, 44100.0, 3.0, 66150},       // one bar of three beats
      {0, 120.0, 44100.0, 4.0, 0},            // no length
      {34, 0.01, 192000.0, 4.0, 2147483647},  // far beyond int32: its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noteValue);
    EXPECT_EQ(StepGrid::StepSamples(c.noteValue, Tempo(c.bpm, c.rate, c.beatsPerBar),
                                    static_cast<float>(c.rate)),
              c.samples);
  }
}

TEST(StepGrid, TempoMustBePositiveAndFinite) {
  TempoInfo t = Tempo(120.0, 44100.0);
  EXPECT_TRUE(StepGrid::HasTempo(t));
  for (double spb : {0.0, -0.5, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    t.secondsPerBeat = spb;
    EXPECT_FALSE(StepGrid::HasTempo(t)) << spb;
  }
}

TEST(StepGrid, SongPositionsFallOnStepsOfPairs) {
  // 16th notes at 120 bpm and 44.1 kHz: 5513 samples a step, a pair is half a beat (240 ticks).
  struct Case {
    double ticks;
    float longFactor;
    int32_t step;
    bool longPhase;
    int32_t into;
  };
  const Case cases[] = {
      {0.0, 1.0f, 0, true, 0},
      {240.0, 1.0f, 2, true, 0},
      {300.0, 1.2f, 2, true, 2757},         // h = 0.25 of the pair: 0.25 x 2 x 5513 = 2756.5
      {420.0, 1.2f, 3, false, 1654},        // h = 0.75, past 0.6: (0.75 - 0.6) x 2 x 5513
      {3840.0 + 120.0, 1.0f, 1, false, 0},  // 16 pairs on: the pattern wraps
      {-60.0, 1.0f, 15, false, 2757},       // before the song's start: the last step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    TempoInfo t = Tempo(120.0, 44100.0);
    t.playing = 1;
    t.tickPosition = c.ticks;
    const StepGrid::Position p = StepGrid::Locate(t, 9, 5513, c.longFactor, 16);
    EXPECT_EQ(p.patternStep, c.step);
    EXPECT_EQ(p.longPhase, c.longPhase);
    EXPECT_EQ(p.samplesIntoStep, c.into);
  }
  // Stopped: the sample position counts; a pattern of 3 steps wraps at 3.
  TempoInfo t = Tempo(120.0, 44100.0);
  t.samplePosition = 5512.5 * 4;
  const StepGrid::Position p = StepGrid::Locate(t, 9, 5513, 1.0f, 3);
  EXPECT_EQ(p.patternStep, 1);
  EXPECT_TRUE(p.longPhase);
  EXPECT_EQ(p.samplesIntoStep, 0);
}

}  // namespace
