// The arpeggiator: sequences over octaves in four directions, the step pattern, and in the
// engine: swing on the song grid, hold, the hand-over when it is switched off, tempo 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "qz7/engine/notes/Arpeggiator.h"
#include "qz7/engine/notes/Engine.h"

namespace {

using namespace VEXA_QXR_Lumora;

// Keys the arpeggiator plays over `steps` due steps, advancing one sample at a time; without a
// tempo its steps last 2 samples.
std::vector<int32_t> Play(Arpeggiator& a, int32_t steps) {
  std::vector<int32_t> keys;
  for (int32_t i = 0; i < 1000 && static_cast<int32_t>(keys.size()) < steps; ++i)
    if (a.Advance(1)) keys.push_back(a.CurrentKey());
  return keys;
}

void Enable(Arpeggiator& a) {
  a.RequestEnable(true);
  a.Advance(0);
  ASSERT_TRUE(a.IsEnabled());
}

TEST(Arpeggiator, FreshOneHoldsItsInitialState) {
  const Arpeggiator a;
  EXPECT_EQ(a.CurrentKey(), 60);
  EXPECT_EQ(a.NoteValue(), 9);
  EXPECT_EQ(a.Pattern(), 1u);
  EXPECT_EQ(a.PatternLength(), 16);
  EXPECT_EQ(a.GateFraction(), 1.0f);
  EXPECT_EQ(a.SwingFraction(), 0.0f);
  EXPECT_EQ(a.LongFactor(), 1.0f);
  EXPECT_EQ(a.ShortFactor(), 1.0f);
  EXPECT_EQ(a.Direction(), Arpeggiator::kUp);
  EXPECT_EQ(a.Octaves(), 0);
  EXPECT_EQ(a.StepSamples(), 2);
  EXPECT_EQ(a.GateSamples(), 1.0f);
  EXPECT_FALSE(a.IsEnabled());
  EXPECT_FALSE(a.IsHolding());
  EXPECT_TRUE(a.InLongPhase());
  EXPECT_TRUE(a.IsRising());
  EXPECT_EQ(a.PatternStep(), 0);
  EXPECT_TRUE(a.Keys().empty());
  EXPECT_TRUE(a.Sequence().empty());
  for (int32_t key : {0, 60, 127}) EXPECT_EQ(a.KeyVelocity(key), 0.0f) << key;
  EXPECT_EQ(a.SamplesToNextStep(), Arpeggiator::kNothingScheduled);
  EXPECT_TRUE(a.CheckInvariants());
}

TEST(Arpeggiator, SequencesInEveryDirection) {
  struct Case {
    int32_t direction, range;
    std::vector<int32_t> played;
    std::vector<int32_t> sequence;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {
      // Each step moves first: a chord struck before the first step starts on its second note.
      {0, 1, {60, 64, 67}, {60, 64, 67, 72, 76, 79}, {64, 67, 72, 76, 79, 60, 64}},
      {2,
       1,
       {60, 64, 67},
       {60, 64, 67, 72, 76, 79},
       {64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 64, 67}},
      {3, 1, {67, 60, 64}, {67, 60, 64, 79, 72, 76}, {60, 64, 79, 72, 76, 67, 60}},
      {1, 0, {60, 64, 67}, {60, 64, 67}, {67, 64, 60, 67}},
      {0, 2, {60}, {60, 72, 84}, {60, 60, 60}},      // one key plays itself whatever the range
      {0, 1, {120}, {120}, {120, 120}},              // 132 lies above 126
      {0, 1, {50, 62}, {50, 62, 74}, {62, 74, 50}},  // 62 + 12 taken once, from 62
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.played) + " direction " + std::to_string(c.direction));
    Arpeggiator a;
    a.SetPattern(0xFFFFFFFFu);
    a.SetRange(c.range);
    a.SetDirection(c.direction);
    Enable(a);
    for (int32_t k : c.played) a.NoteOn(k, 0.5f);
    EXPECT_EQ(Play(a, static_cast<int32_t>(c.steps.size())), c.steps);
    EXPECT_EQ(a.Sequence(), c.sequence);
    EXPECT_TRUE(a.CheckInvariants());
  }
}

TEST(Arpeggiator, PatternStepsAndKeyRelease) {
  Arpeggiator a;
  a.SetPattern(0b101);
  a.SetPatternLength(3);
  a.SetRange(0);
  Enable(a);
  a.NoteOn(60, 0.25f);
  a.NoteOn(64, 0.75f);
  // Steps 0 and 2 of every 3 play; the sequence moves only on them.
  std::vector<std::pair<int32_t, int32_t>> due;
  for (int32_t i = 0; i < 12; ++i)
    if (a.Advance(1)) due.emplace_back(a.PatternStep(), a.CurrentKey());
  EXPECT_EQ(due, (std::vector<std::pair<int32_t, int32_t>>{{2, 64}, {0, 60}, {2, 64}, {0, 60}}));
  EXPECT_FLOAT_EQ(a.KeyVelocity(64), 0.75f);

  // Keys struck twice leave with their last note-off; no keys, no steps.
  a.NoteOn(64, 0.5f);
  a.NoteOff(64);
  EXPECT_EQ(a.Keys(), (std::vector<int32_t>{60, 64}));
  a.NoteOff(64);
  a.NoteOff(60);
  a.NoteOff(60);
  EXPECT_TRUE(a.Keys().empty());
  EXPECT_EQ(a.SamplesToNextStep(), Arpeggiator::kNothingScheduled);
  EXPECT_TRUE(Play(a, 1).empty());
  a.NoteOn(200, 1.0f);
  a.NoteOff(-5);
  EXPECT_TRUE(a.Keys().empty());
  EXPECT_TRUE(a.CheckInvariants());
}

TEST(Arpeggiator, HoldKeepsAChordUntilANewOneStarts) {
  Arpeggiator a;
  a.SetPattern(0xFFFFFFFFu);
  a.SetRange(0);
  Enable(a);
  a.RequestHold(true);
  a.NoteOn(60, 0.5f);
  a.NoteOn(64, 0.5f);
  a.NoteOff(60);
  a.NoteOff(64);
  EXPECT_EQ(a.Keys(), (std::vector<int32_t>{60, 64}));
  EXPECT_EQ(Play(a, 3), (std::vector<int32_t>{64, 60, 64}));
  a.NoteOn(67, 0.5f);  // nothing held: a new chord
  EXPECT_EQ(a.Keys(), (std::vector<int32_t>{67}));
  a.NoteOn(70, 0.5f);  // 67 still held: joins the chord
  EXPECT_EQ(a.Keys(), (std::vector<int32_t>{67, 70}));
  EXPECT_TRUE(a.CheckInvariants());
  a.RequestHold(false);  // latch off: every key goes
  a.Advance(0);
  EXPECT_TRUE(a.Keys().empty());
  EXPECT_TRUE(a.CheckInvariants());
}

TEST(Arpeggiator, ResyncTakesStepLengthsFromTheTempo) {
  Arpeggiator a;
  a.SetSampleRate(44100.0f);
  Enable(a);
  TempoInfo t;
  t.secondsPerBeat = 0.5;
  t.secondsPerBar = 2.0;
  a.SetDuration(50.0f);
  a.SetSpeed(6, t);  // a sixteenth note: 5512.5 samples
  EXPECT_EQ(a.NoteValue(), 9);
  EXPECT_EQ(a.StepSamples(), 5513);
  EXPECT_FLOAT_EQ(a.GateSamples(), 2756.5f);
  // No tempo: the grid stays as it was.
  t.secondsPerBeat = 0.0;
  a.SetSpeed(12, t);
  EXPECT_EQ(a.StepSamples(), 5513);
}

// Records where each note of the engine's note list starts, and its key.
struct StartProc : VoiceProc {
  VoiceState states[1024];
  uint64_t blockStart = 0;
  std::map<int32_t, std::pair<uint64_t, int32_t>> starts;  // serial -> (sample, key)
  VoiceState& GetVoiceState(int32_t v) override { return states[v < 0 ? 1023 : v]; }
  void BeginControlBlock(bool, float, PerformanceState&, uint64_t t) override { blockStart = t; }
  void RenderVoice(Note& n, VoiceState&, PerformanceState&, const int16_t*, int32_t, int32_t,
                   const RenderTarget&) override {
    starts.emplace(n.serial, std::make_pair(blockStart, n.id.note));
  }
};

struct StartSound : EngineSound {
  StartProc proc;
  VoiceProc* GetProc() override { return &proc; }
};

struct ArpRig {
  AnalogSynth::Engine engine;
  StartSound* sound;
  std::vector<float> left, right;

  explicit ArpRig(double secondsPerBeat) {
    auto s = std::make_unique<StartSound>();
    sound = s.get();
    engine.SetSound(std::move(s));
    engine.SetSampleRate(44100.0);
    engine.SetPolyphony(16);
    engine.Start(0, 0, 0);
    engine.ApplyEngineSetting(16, 0xFFFF);  // every step plays
    engine.ApplyEngineSetting(21, 0);
    engine.ApplyEngineSetting(15, 1);
    engine.ApplyEngineSetting(20, 50);
    Render(1);  // the enable request takes effect
    engine.SetTransport(false, 0, 0.0, 480.0, 4.0, secondsPerBeat, secondsPerBeat / 480.0);
    engine.ApplyEngineSetting(18, 6);  // sixteenth notes
  }
  void Render(int32_t frames) {
    left.assign(static_cast<size_t>(frames), 0.0f);
    right.assign(static_cast<size_t>(frames), 0.0f);
    float* outs[2] = {left.data(), right.data()};
    uint8_t silent[2];
    engine.Render(outs, silent, 2, nullptr, frames, 0);
    ASSERT_TRUE(engine.Notes().CheckInvariants());
    ASSERT_TRUE(engine.Arp().CheckInvariants());
  }
  std::vector<uint64_t> StartTimes() const {
    std::vector<uint64_t> t;
    for (const auto& [serial, s] : sound->proc.starts) t.push_back(s.first);
    return t;
  }
};

TEST(ArpeggiatorInEngine, SwingAlternatesLongAndShortSteps) {
  ArpRig r(0.5);                           // 120 bpm
  r.engine.ApplyEngineSetting(19, 60.0f);  // +60 %: factors 1.2 and 0.8
  r.engine.SetTransport(false, 0, 0.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
  r.engine.HandleShortMidi(0x90, 60, 100, r.engine.Now());
  for (int32_t i = 0; i < 60; ++i) r.Render(512);
  const std::vector<uint64_t> t = r.StartTimes();
  ASSERT_GE(t.size(), 5u);
  for (size_t i = 1; i + 1 < t.size(); ++i)
    EXPECT_EQ(t[i + 1] - t[i], t[i] - t[i - 1] == 6615 ? 4410u : 6615u) << i;
  EXPECT_TRUE(t[2] - t[1] == 6615 || t[2] - t[1] == 4410) << t[2] - t[1];
  for (const auto& [serial, s] : r.sound->proc.starts) EXPECT_EQ(s.second, 60);
}

TEST(ArpeggiatorInEngine, SwitchedOnItStepsOnTheSongGrid) {
  // Speed and tempo set while it is off; the first steps already have the tempo's length.
  AnalogSynth::Engine e;
  auto s = std::make_unique<StartSound>();
  StartProc& proc = s->proc;
  e.SetSound(std::move(s));
  e.SetSampleRate(44100.0);
  e.SetPolyphony(16);
  e.Start(0, 0, 0);
  e.SetTransport(false, 0, 0.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
  e.ApplyEngineSetting(16, 0xFFFF);
  e.ApplyEngineSetting(18, 6);
  e.ApplyEngineSetting(15, 1);
  e.HandleShortMidi(0x90, 60, 100, 100);  // after the first control block, which enables it
  std::vector<float> l(12000), r(12000);
  float* outs[2] = {l.data(), r.data()};
  uint8_t silent[2];
  e.Render(outs, silent, 2, nullptr, 12000, 0);
  std::vector<uint64_t> t;
  for (const auto& [serial, start] : proc.starts) t.push_back(start.first);
  EXPECT_EQ(t, (std::vector<uint64_t>{5513, 11026}));
}

TEST(ArpeggiatorInEngine, NoTempoOrNoLengthNeverHangs) {
  for (double secondsPerBeat : {0.0, -1.0, 1e-12}) {
    SCOPED_TRACE(secondsPerBeat);
    ArpRig r(secondsPerBeat);
    r.engine.ApplyEngineSetting(19, -150.0f);
    r.engine.HandleShortMidi(0x90, 60, 100, r.engine.Now());
    r.engine.HandleShortMidi(0x90, 64, 100, r.engine.Now());
    for (int32_t i = 0; i < 8; ++i) r.Render(256);
    EXPECT_FALSE(r.sound->proc.starts.empty());
  }
}

TEST(ArpeggiatorInEngine, SettingsChangedTwiceBeforeARenderEndAsTheLastOneSaid) {
  struct Case {
    int32_t setting;  // 15 enable, 23 hold
    std::vector<float> values;
    bool expected;
  };
  const Case cases[] = {
      {15, {1, 0}, false}, {15, {1, 0, 1}, true}, {15, {0, 1}, true}, {15, {1, 1}, true},
      {23, {1, 0}, false}, {23, {1, 0, 1}, true}, {23, {0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << c.setting << ", " << c.values.size());
    AnalogSynth::Engine e;
    e.SetSound(std::make_unique<StartSound>());
    e.SetSampleRate(44100.0);
    e.SetPolyphony(8);
    e.Start(0, 0, 0);
    for (float v : c.values) e.ApplyEngineSetting(c.setting, v);
    std::vector<float> l(16), r(16);
    float* outs[2] = {l.data(), r.data()};
    uint8_t silent[2];
    e.Render(outs, silent, 2, nullptr, 16, 0);
    EXPECT_EQ(c.setting == 15 ? e.Arp().IsEnabled() : e.Arp().IsHolding(), c.expected);
  }
}

// Whole-sample steps against a song grid that is not: the transport is set before every block,
// as the host does, and each step must fall once, within a sample or two of its grid line.
TEST(ArpeggiatorInEngine, EveryStepOfTheSongGridPlaysOnce) {
  struct Case {
    double rate, secondsPerBeat;
    float swing;
    int32_t block;
    bool playing;
  };
  const Case cases[] = {
      {44100, 0.5, 60, 64, false},     {44100, 0.4321, 0, 64, false},
      {48000, 0.4321, 0, 441, false},  {44100, 0.5, 150, 512, false},
      {44100, 0.4321, -45, 999, true}, {48000, 0.4321, -45, 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.secondsPerBeat << " s/beat, swing "
                                      << c.swing << ", blocks of " << c.block);
    AnalogSynth::Engine e;
    auto s = std::make_unique<StartSound>();
    StartProc& proc = s->proc;
    e.SetSound(std::move(s));
    e.SetSampleRate(c.rate);
    e.SetPolyphony(16);
    e.Start(0, 0, 0);
    const auto transport = [&](int64_t pos) {
      const double ticks = static_cast<double>(pos) / c.rate / c.secondsPerBeat * 480.0;
      e.SetTransport(c.playing, static_cast<uint64_t>(pos), ticks, 480.0, 4.0, c.secondsPerBeat,
                     c.secondsPerBeat / 480.0);
    };
    transport(0);
    e.ApplyEngineSetting(16, 0xFFFF);
    e.ApplyEngineSetting(21, 0);
    e.ApplyEngineSetting(18, 6);  // sixteenth notes
    e.ApplyEngineSetting(19, c.swing);
    e.ApplyEngineSetting(15, 1);
    std::vector<float> l(static_cast<size_t>(c.block)), r(static_cast<size_t>(c.block));
    float* outs[2] = {l.data(), r.data()};
    uint8_t silent[2];
    e.Render(outs, silent, 2, nullptr, 1, 0);  // switches it on
    e.SetNow(1);
    e.HandleShortMidi(0x90, 60, 100, 1);
    const int64_t end = static_cast<int64_t>(c.rate * 10.0);
    for (int64_t pos = 1; pos < end; pos += c.block) {
      transport(pos);
      e.Render(outs, silent, 2, nullptr, c.block, 0);  // moves the engine's clock on
    }
    // Grid lines in samples: pairs of a long and a short sixteenth.
    const double pair = 2.0 * 0.25 * c.secondsPerBeat * c.rate;
    const double longPart = (1.0 + c.swing / 300.0) * 0.5 * pair;
    const auto line = [&](int64_t k) {
      return static_cast<double>(k / 2) * pair + (k % 2 != 0 ? longPart : 0.0);
    };
    int64_t previous = -1;
    ASSERT_GE(proc.starts.size(), 75u);
    for (const auto& [serial, start] : proc.starts) {
      const double t = static_cast<double>(start.first);
      const int64_t k = static_cast<int64_t>(std::llround(t / pair * 2.0));  // near line k
      int64_t best = std::max<int64_t>(0, k - 2);
      for (int64_t j = best; j <= k + 2; ++j)
        if (std::fabs(line(j) - t) < std::fabs(line(best) - t)) best = j;
      EXPECT_LE(std::fabs(line(best) - t), 2.0) << t;
      if (previous >= 0) {
        EXPECT_EQ(best, previous + 1) << "at sample " << t;
      }
      previous = best;
    }
  }
}

TEST(ArpeggiatorInEngine, SwitchingOffHandsHeldKeysToTheNoteList) {
  ArpRig r(0.5);
  r.engine.ApplyEngineSetting(23, 1);  // hold
  const uint64_t now = r.engine.Now();
  r.engine.HandleShortMidi(0x90, 60, 127, now);
  r.engine.HandleShortMidi(0x90, 67, 64, now);
  r.engine.HandleShortMidi(0x80, 60, 0, now + 1);  // 60 latched, 67 still held
  r.Render(16);
  EXPECT_EQ(r.engine.Arp().Keys(), (std::vector<int32_t>{60, 67}));
  r.engine.ApplyEngineSetting(15, 0);
  r.Render(32);
  r.Render(8);  // a note handed over at a block's end starts with the next one
  EXPECT_FALSE(r.engine.Arp().IsEnabled());
  EXPECT_TRUE(r.engine.Arp().Keys().empty());
  // Only the key still held goes on, with its velocity, as an ordinary note.
  ASSERT_EQ(r.engine.Notes().Held().size(), 1u);
  EXPECT_EQ(r.engine.Notes().Held()[0]->id.note, 67);
  EXPECT_FLOAT_EQ(r.engine.Notes().Held()[0]->velocity, 64.0f / 127.0f);
  // Notes now go straight to the note list.
  r.engine.HandleShortMidi(0x90, 72, 100, r.engine.Now());
  r.Render(8);
  EXPECT_EQ(r.engine.Notes().Held().size(), 2u);
}

}  // namespace
