// The sample-and-hold step clock, the trigger sequencer and the pattern sequencer: steps, swing,
// gates and pre-roll from the song position or the engine's own sample count.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "qz7/engine/filters/PatternSequencer.h"
#include "qz7/engine/oscillators/TempoClocks.h"

using namespace VEXA_QXR_Lumora;

namespace {

// 120 quarter notes a minute at 48 kHz, 4/4.
TempoInfo Tempo120(bool playing) {
  TempoInfo t;
  t.sampleRate = 48000.0;
  t.secondsPerBeat = 0.5;
  t.secondsPerBar = 2.0;
  t.beatsPerSample = 1.0 / 24000.0;
  t.playing = playing ? 1 : 0;
  return t;
}

void AtBeats(TempoInfo& t, double q) { t.tickPosition = q * 480.0; }

}  // namespace

TEST(TempoClocks, NoteMenuAndSwingFactors) {
  for (const auto& [menu, value] : std::vector<std::pair<int, int>>{
           {0, 1}, {6, 9}, {12, 17}, {18, 25}, {21, 30}, {23, 32}, {-4, 1}, {40, 32}})
    EXPECT_EQ(NoteMenuIndexToNoteValue(menu), value) << menu;
  for (float p : {-150.0f, -50.0f, 0.0f, 33.0f, 150.0f}) {
    const SwingFactors s = SwingFromPercent(p);
    EXPECT_EQ(s.first + s.second, 2.0f) << p;
    EXPECT_NEAR(s.first, 1.0 + p / 300.0, 1e-6) << p;
  }
  EXPECT_EQ(SwingFromPercent(150.0f).first, 1.5f);
}

TEST(TempoClocks, FreeClockCountsUpdates) {
  TempoClock c;
  c.SetSynced(false);
  c.SetUpdateRate(1000.0f);
  c.SetRate(1.0f);
  EXPECT_EQ(c.Period(), 1000);
  const TempoInfo t = Tempo120(true);  // a free clock ignores the transport
  std::vector<int> steps;
  for (int i = 1; i <= 2600; ++i) {
    if (i == 2001) c.SetRate(2.0f);  // at once: period 500
    c.Update(t);
    if (c.Stepped()) steps.push_back(i);
  }
  EXPECT_EQ(steps, (std::vector<int>{1000, 2000, 2500}));
}

TEST(TempoClocks, SyncedClockFollowsTheSongPosition) {
  TempoClock c;
  c.SetUpdateRate(1000.0f);
  TempoInfo t = Tempo120(true);
  AtBeats(t, 1.5);
  c.SetNoteValue(17, t);  // a quarter note: 500 updates at 0.5 s
  EXPECT_EQ(c.Period(), 500);
  EXPECT_EQ(c.Counter(), 250);
  struct Case {
    double beats;
    int counter;
    bool stepped;
  };
  for (const Case k : {Case{1.9, 450, false}, Case{2.05, 25, true}, Case{2.01, 5, true},
                       Case{2.5, 250, false}, Case{-0.25, 375, false}, Case{-0.1, 450, false}}) {
    AtBeats(t, k.beats);
    c.Update(t);
    EXPECT_EQ(c.Counter(), k.counter) << k.beats;
    EXPECT_EQ(c.Stepped(), k.stepped) << k.beats;
  }
  // Transport stopped: counts updates with the synced period.
  t.playing = 0;
  int stepsAt = 0;
  for (int i = 1; i <= 60; ++i) {
    c.Update(t);
    if (c.Stepped()) stepsAt = i;
  }
  EXPECT_EQ(stepsAt, 50);  // from 450 to 500
  // Index 0 would be a zero-length note value; the setting starts at 1.
  c.SetNoteValue(0, t);
  EXPECT_GT(c.Period(), 0);
}

// A host without tempo (0 ticks per beat) gives no song position: the synced clock stands at
// the start of its note value instead of converting a NaN into its counter.
TEST(TempoClocks, ATransportWithoutTempoHoldsTheSyncedClockAtTheStart) {
  TempoClock c;
  c.SetUpdateRate(1000.0f);
  TempoInfo t = Tempo120(true);
  AtBeats(t, 1.5);
  c.SetNoteValue(17, t);
  ASSERT_EQ(c.Counter(), 250);
  t.beatsPerTick = 1.0 / 0.0;  // as the transport leaves it for 0 ticks per beat
  struct Case {
    double ticks;
    bool stepped;
  };
  for (const Case k :
       {Case{0.0, true}, Case{240.0, false}, Case{-240.0, false}, Case{0.0, false}}) {
    t.tickPosition = k.ticks;
    c.Update(t);
    EXPECT_EQ(c.Counter(), 0) << k.ticks;
    EXPECT_EQ(c.Stepped(), k.stepped) << k.ticks;
  }
}

namespace {

struct Event {
  int64_t pos;
  int step;
  bool started;
};

// Evaluates every `every` samples of the engine's own count; records starts and ends.
std::vector<Event> RunSequencer(TriggerSequencer& s, TempoInfo t, int64_t from, int64_t to,
                                int every) {
  std::vector<Event> events;
  for (int64_t pos = from; pos < to; pos += every) {
    t.samplePosition = static_cast<double>(pos);
    const TriggerSequencer::Result r = s.Evaluate(t);
    if (r.ended) events.push_back({pos, s.Step(), false});
    if (r.started) events.push_back({pos, s.Step(), true});
  }
  return events;
}

bool operator==(const Event& a, const Event& b) {
  return a.pos == b.pos && a.step == b.step && a.started == b.started;
}
std::ostream& operator<<(std::ostream& o, const Event& e) {
  return o << (e.started ? "start " : "end ") << e.step << "@" << e.pos;
}

}  // namespace

TEST(TriggerSequencer, PatternStepsAndGates) {
  TriggerSequencer s;
  s.SetSampleRate(48000.0f);
  s.SetSpeed(6, Tempo120(false));
  s.SetPattern(9509);  // 0x2525: steps 0, 2, 5, 8, 10, 13
  const std::vector<Event> events = RunSequencer(s, Tempo120(false), 0, 6000 * 17, 50);
  EXPECT_EQ(s.StepSamples(), 6000.0f);
  // Step 0 is where the sequencer starts: no start until the pattern comes round.
  const std::vector<Event> expected = {{12000, 2, true},   {15050, 2, false},  {30000, 5, true},
                                       {33050, 5, false},  {48000, 8, true},   {51050, 8, false},
                                       {60000, 10, true},  {63050, 10, false}, {78000, 13, true},
                                       {81050, 13, false}, {96000, 0, true},   {99050, 0, false}};
  EXPECT_EQ(events, expected);
}

TEST(TriggerSequencer, SwingLengthAndZeroDuration) {
  TriggerSequencer s;
  s.SetSampleRate(48000.0f);
  s.SetSpeed(6, Tempo120(false));
  s.SetPattern(0xFFFF);
  s.SetLength(3);
  s.SetSwing(150.0f);  // a dotted 16th, then a 32nd
  const std::vector<Event> events = RunSequencer(s, Tempo120(false), 0, 36000, 50);
  const std::vector<Event> expected = {{9000, 1, true},   {10550, 1, false}, {12000, 2, true},
                                       {16550, 2, false}, {21000, 0, true},  {22550, 0, false},
                                       {24000, 1, true},  {28550, 1, false}, {33000, 2, true},
                                       {34550, 2, false}};
  EXPECT_EQ(events, expected);
  s.SetDuration(0.0f);
  s.SetSwing(0.0f);
  const std::vector<Event> zero = RunSequencer(s, Tempo120(false), 36000, 42100, 50);
  EXPECT_EQ(zero, (std::vector<Event>{
                      {36000, 0, true}, {36050, 0, false}, {42000, 1, true}, {42050, 1, false}}));
}

TEST(TriggerSequencer, PreRollJumpsAndLongPositions) {
  TriggerSequencer s;
  s.SetSampleRate(48000.0f);
  s.SetSpeed(6, Tempo120(true));
  s.SetPattern(0xFFFF);
  TempoInfo t = Tempo120(true);
  // Before the song's start the steps count down from the last one.
  struct Case {
    double beats;
    int step;
  };
  for (const Case c :
       {Case{-0.1, 15}, Case{-0.4, 14}, Case{-0.6, 13}, Case{0.1, 0}, Case{2.0, 8}, Case{0.5, 2}}) {
    AtBeats(t, c.beats);
    s.Evaluate(t);
    EXPECT_EQ(s.Step(), c.step) << c.beats;
  }
  // Past 2^31 samples a gate starts and ends where it should.
  const int64_t far = int64_t{3} << 31;
  t.samplePosition = static_cast<double>(far);
  AtBeats(t, 0.76);  // step 3
  EXPECT_TRUE(s.Evaluate(t).started);
  EXPECT_EQ(s.GateStart(), far);
  EXPECT_EQ(s.GateLength(), 3000);
  t.samplePosition += 3000;
  EXPECT_FALSE(s.Evaluate(t).ended);
  t.samplePosition += 1;
  EXPECT_TRUE(s.Evaluate(t).ended);
  // A jump back past a running gate's start ends it.
  AtBeats(t, 1.01);  // step 4
  EXPECT_TRUE(s.Evaluate(t).started);
  t.samplePosition -= 10;
  const TriggerSequencer::Result r = s.Evaluate(t);
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.started);
  // A sample-rate change drops the gate unreported and restarts at step 0.
  EXPECT_TRUE(s.Evaluate(t).started == false);
  s.SetSampleRate(44100.0f);
  EXPECT_EQ(s.Step(), 0);
  EXPECT_EQ(s.GateStart(), TriggerSequencer::kNoGate);
}

// A broken host's position reaches the engine as up to 2^64 samples, and a tempo that is none
// gives an endless step: the gate stands at 2^62 and still ends.
TEST(TriggerSequencer, GatesBeyondAnyWholeSample) {
  TriggerSequencer s;
  s.SetSampleRate(48000.0f);
  s.SetSpeed(6, Tempo120(true));
  s.SetPattern(0xFFFF);
  TempoInfo t = Tempo120(true);
  const int64_t farthest = int64_t{1} << 62;
  t.samplePosition = 18446744073709551615.0;  // the largest sample count
  AtBeats(t, 0.76);                           // step 3
  EXPECT_TRUE(s.Evaluate(t).started);
  EXPECT_EQ(s.GateStart(), farthest);
  EXPECT_EQ(s.GateLength(), 3000);
  EXPECT_TRUE(s.Evaluate(t).ended);
  t.samplePosition = 0.0;
  t.secondsPerBeat = t.secondsPerBar = INFINITY;
  AtBeats(t, 1.01);  // step 4
  EXPECT_TRUE(s.Evaluate(t).started);
  EXPECT_EQ(s.GateStart(), 0);
  EXPECT_EQ(s.GateLength(), farthest);
}

TEST(PatternSequencer, StepsFromTheSongPosition) {
  PatternSequencer p;
  p.SetSampleRate(48000.0f);
  p.SetSpeed(6);
  p.SetLength(4);
  for (int i = 0; i < 16; ++i) p.SetStepLevel(i, static_cast<float>(i + 1));
  TempoInfo t = Tempo120(true);
  struct Case {
    float swing;
    double beats;
    int step;
    bool first;
  };
  // A 16th step pair is half a quarter note; pre-roll pairs of -0.3 and -0.8 are -0.15, -0.4.
  for (const Case c :
       {Case{0, 1.0, 0, true}, Case{0, 1.3, 1, false}, Case{0, 1.6, 2, true}, Case{0, 4.2, 0, true},
        Case{0, -0.15, 3, false}, Case{0, -0.4, 2, true}, Case{50, 0.29, 0, true},
        Case{50, 0.295, 1, false}, Case{-50, 0.2, 0, true}, Case{-50, 0.21, 1, false}}) {
    p.SetSwing(c.swing);
    AtBeats(t, c.beats);
    EXPECT_EQ(p.SyncToPosition(t), static_cast<float>(c.step + 1)) << c.beats;
    EXPECT_EQ(p.CurrentStep(), c.step) << c.beats;
    EXPECT_EQ(p.InFirstHalf(), c.first) << c.beats;
  }
  EXPECT_EQ(p.StepLength(), 6000.0f);
  p.SetSwing(50.0f);
  EXPECT_FLOAT_EQ(p.FirstFactor(), 7.0f / 6.0f);
  // Transport stopped: the engine's own sample count.
  t.playing = 0;
  t.samplePosition = 6000.0 * 3 + 100;
  p.SetSwing(0.0f);
  p.SyncToPosition(t);
  EXPECT_EQ(p.CurrentStep(), 3);
  p.SetSampleRate(44100.0f);
  EXPECT_EQ(p.CurrentStep(), 0);
  p.SetLength(1);
  for (double q : {0.0, 0.3, 7.9, -2.2}) {
    AtBeats(t, q);
    t.playing = 1;
    EXPECT_EQ(p.SyncToPosition(t), 1.0f) << q;
  }
}

// A host without tempo (0 ticks per beat) gives no song position: both sequencers stay on
// their first step instead of converting a NaN.
TEST(PatternSequencer, ATransportWithoutTempoStaysOnTheFirstStep) {
  PatternSequencer p;
  p.SetSampleRate(48000.0f);
  p.SetSpeed(6);
  p.SetLength(4);
  for (int i = 0; i < 16; ++i) p.SetStepLevel(i, static_cast<float>(i + 1));
  TempoInfo t = Tempo120(true);
  t.tickPosition = 0.0;
  t.beatsPerTick = 1.0 / 0.0;  // as the transport leaves it for 0 ticks per beat
  EXPECT_EQ(p.SyncToPosition(t), 1.0f);
  EXPECT_EQ(p.CurrentStep(), 0);
  TriggerSequencer s;
  s.SetSampleRate(48000.0f);
  s.Evaluate(t);
  EXPECT_EQ(s.Step(), 0);
}
