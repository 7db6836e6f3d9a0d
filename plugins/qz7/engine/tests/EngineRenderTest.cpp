// The engine's render loop: sub-blocks cut at control ticks and events, silence before Start,
// the control period, the transport record and the clamped settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "qz7/engine/notes/Engine.h"

namespace {

using namespace VEXA_QXR_Lumora;

// Each sounding voice adds its velocity to the left channel; every sub-block is recorded.
struct LevelProc : VoiceProc {
  VoiceState states[1024];
  std::vector<int32_t> blocks;
  std::vector<int> triggers;
  VoiceState& GetVoiceState(int32_t v) override { return states[v < 0 ? 1023 : v]; }
  void RenderVoice(Note& n, VoiceState&, PerformanceState&, const int16_t*, int32_t count,
                   int32_t offset, const RenderTarget& out) override {
    for (int32_t i = 0; i < count; ++i) out.outputs[0][offset + i] += n.velocity;
    out.silent[0] = 0;
  }
  void PostRender(PerformanceState&, int32_t count, int32_t, const RenderTarget&) override {
    blocks.push_back(count);
  }
  void TriggerExternalEnvelope(int32_t i, float) override { triggers.push_back(i); }
  void ReleaseExternalEnvelope(int32_t i, float) override { triggers.push_back(-1 - i); }
};

struct LevelSound : EngineSound {
  LevelProc proc;
  VoiceProc* GetProc() override { return &proc; }
};

struct Rig {
  AnalogSynth::Engine engine;
  LevelSound* sound;
  std::vector<float> left, right;
  uint8_t silent[2] = {0, 0};

  Rig() {
    auto s = std::make_unique<LevelSound>();
    sound = s.get();
    engine.SetSound(std::move(s));
    engine.SetSampleRate(44100.0);
    engine.SetPolyphony(8);
  }
  void Render(int32_t frames) {
    left.assign(static_cast<size_t>(frames), 7.0f);
    right.assign(static_cast<size_t>(frames), 7.0f);
    float* outs[2] = {left.data(), right.data()};
    sound->proc.blocks.clear();
    engine.Render(outs, silent, 2, nullptr, frames, 0);
    ASSERT_TRUE(engine.Notes().CheckInvariants());
  }
};

NoteID Key(int32_t k) { return MakeNoteID(k, nullptr); }

TEST(EngineRender, NoteOnSplitsTheSegmentAndSoundsFromItsSample) {
  Rig r;
  r.engine.Start(0, 0, 0);
  r.engine.NoteOn(Key(60), 0.5f, 10);
  r.Render(64);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{10, 54}));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(r.left[i], i < 10 ? 0.0f : 0.5f) << i;
  EXPECT_EQ(r.silent[0], 0);
  EXPECT_EQ(r.silent[1], 1);
  EXPECT_EQ(r.right, std::vector<float>(64, 0.0f));
}

// A host block cut into automation segments renders in one call per segment: each call goes on
// from where the last one ended, so an event keeps its sample wherever the block is cut.
TEST(EngineRender, SegmentsOfOneBlockFollowEachOther) {
  for (const int32_t cut : {64, 32, 17, 40, 41, 0}) {
    Rig r;
    r.engine.Start(0, 0, 0);
    r.engine.SetNow(1000);
    r.engine.NoteOn(Key(60), 0.5f, 1040);
    std::vector<float> left(64, 7.0f), right(64, 7.0f);
    float* outs[2] = {left.data(), right.data()};
    r.engine.Render(outs, r.silent, 2, nullptr, cut, 0);
    r.engine.Render(outs, r.silent, 2, nullptr, 64 - cut, cut);
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(left[i], i < 40 ? 0.0f : 0.5f) << "cut " << cut << " at " << i;
    EXPECT_EQ(r.engine.Now(), 1064u) << cut;
  }
}

TEST(EngineRender, SameSampleEventsTakeOneEmptySubBlockEach) {
  Rig r;
  r.engine.Start(0, 0, 0);
  r.engine.NoteOn(Key(60), 0.25f, 0);
  r.engine.NoteOn(Key(64), 0.5f, 0);
  r.Render(64);
  // Both queue events and the note-list event come at sample 0; only the rendered sub-block
  // reaches the processor.
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{64}));
  EXPECT_EQ(r.engine.Notes().Held().size(), 2u);
  EXPECT_EQ(r.left[0], 0.75f);
  EXPECT_EQ(r.engine.Queue().Size(), 0u);
}

TEST(EngineRender, BeforeStartOutputsAreClearedAndNothingMoves) {
  Rig r;
  r.engine.NoteOn(Key(60), 0.5f, 0);
  r.Render(64);
  EXPECT_EQ(r.left, std::vector<float>(64, 0.0f));
  EXPECT_EQ(r.silent[0], 1);
  EXPECT_EQ(r.silent[1], 1);
  EXPECT_TRUE(r.sound->proc.blocks.empty());
  EXPECT_EQ(r.engine.Queue().Size(), 1u);
  EXPECT_TRUE(r.engine.Notes().All().empty());
  EXPECT_FALSE(r.engine.IsRendering());
}

TEST(EngineRender, ControlTicksCutLongSegments) {
  Rig r;
  r.engine.Start(0, 0, 0);
  r.Render(100);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{64, 36}));
  r.Render(100);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{28, 64, 8}));
}

TEST(EngineRender, OverdueLegatoReleasesNeverStallTheLoop) {
  // Under legato only the first held note's release is handled per pass; a due release behind
  // a held note stays overdue and the loop still has to get through the segment.
  Rig r;
  r.engine.Start(0, 0, 0);
  r.engine.SetLegato(true);
  r.engine.SetUnison(2);
  r.engine.NoteOn(Key(60), 0.5f, 0);
  r.Render(64);
  r.engine.SetUnison(3);
  r.engine.NoteOn(Key(64), 0.5f, 70);
  r.engine.NoteOff(Key(64), 0.5f, 80);
  r.Render(64);
  int32_t total = 0;
  for (int32_t b : r.sound->proc.blocks) total += b;
  EXPECT_EQ(total, 64);
  // At sample 80 the three copies of 64 go one per pass, handing the voices back to both
  // copies of 60.
  ASSERT_EQ(r.engine.Notes().Held().size(), 2u);
  EXPECT_EQ(r.engine.Notes().Held()[0]->id.note, 60);

  // With fewer unison copies than held notes, the new note's release waits behind a held note
  // that has none: no pass moves a note, and the segment still renders through.
  Rig q;
  q.engine.Start(0, 0, 0);
  q.engine.SetLegato(true);
  q.engine.SetUnison(3);
  q.engine.NoteOn(Key(60), 0.5f, 0);
  q.Render(64);
  q.engine.SetUnison(1);
  q.engine.NoteOn(Key(64), 0.5f, 70);
  q.engine.NoteOff(Key(64), 0.5f, 80);
  q.Render(64);
  total = 0;
  for (int32_t b : q.sound->proc.blocks) total += b;
  EXPECT_EQ(total, 64);
  EXPECT_EQ(q.engine.Notes().Held().size(), 3u);
}

TEST(EngineRender, ANoteOffOnItsNoteOnSampleReleasesOnThatSample) {
  // Each release records how many samples had been rendered when it came.
  struct ReleaseProc : LevelProc {
    int32_t rendered = 0;
    std::vector<int32_t> releases;
    void PostRender(PerformanceState&, int32_t count, int32_t, const RenderTarget&) override {
      rendered += count;
    }
    void ReleaseVoice(Note&, VoiceState&, const PerformanceState&) override {
      releases.push_back(rendered);
    }
  };
  struct ReleaseSound : EngineSound {
    ReleaseProc proc;
    VoiceProc* GetProc() override { return &proc; }
  };
  struct Case {
    uint64_t at;
    int32_t unison;
    bool legato;
  } cases[] = {{10, 1, false}, {0, 1, false}, {10, 2, false}, {10, 1, true}};
  for (const Case& c : cases) {
    AnalogSynth::Engine e;
    auto s = std::make_unique<ReleaseSound>();
    ReleaseProc& proc = s->proc;
    e.SetSound(std::move(s));
    e.SetSampleRate(44100.0);
    e.SetPolyphony(8);
    e.SetUnison(c.unison);
    e.SetLegato(c.legato);
    e.Start(0, 0, 0);
    e.NoteOn(Key(60), 0.5f, c.at);
    e.NoteOff(Key(60), 0.5f, c.at);
    std::vector<float> out(64);
    float* outs[1] = {out.data()};
    uint8_t silent[1] = {0};
    e.Render(outs, silent, 1, nullptr, 64, 0);
    EXPECT_EQ(proc.releases,
              std::vector<int32_t>(static_cast<size_t>(c.unison), static_cast<int32_t>(c.at)))
        << c.at << " " << c.unison << " " << c.legato;
    EXPECT_TRUE(e.Notes().Held().empty());
    EXPECT_EQ(e.Notes().Released().size(), static_cast<size_t>(c.unison));
  }
}

TEST(EngineRender, TriggersFireOnTheirSamples) {
  Rig r;
  r.engine.Start(0, 0, 0);
  // D on the second channel: the second trigger.
  r.engine.HandleShortMidi(0x91, 62, 64, 20);
  r.engine.HandleShortMidi(0x81, 62, 64, 30);
  r.Render(64);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{20, 10, 34}));
  EXPECT_EQ(r.sound->proc.triggers, (std::vector<int>{1, -2}));
}

TEST(EngineRender, SustainLiftedReleasesAtTheNextRender) {
  Rig r;
  r.engine.Start(0, 0, 0);
  r.engine.Notes().SetSustain(true);
  r.engine.NoteOn(Key(60), 0.5f, 0);
  r.engine.NoteOff(Key(60), 0.5f, 5);
  r.Render(64);
  ASSERT_EQ(r.engine.Notes().PedalHeld().size(), 1u);
  EXPECT_EQ(r.engine.Notes().PedalHeld()[0]->state, Note::kPedalHeld);
  r.engine.Notes().SetSustain(false);
  r.Render(64);
  ASSERT_EQ(r.engine.Notes().Released().size(), 1u);
  EXPECT_EQ(r.sound->proc.states[0].released, 1);
}

TEST(EngineRender, AThrowingVoiceEndsTheCallAndKeepsTheState) {
  struct Throwing : LevelProc {
    void UpdateVoice(bool, VoiceState&, Note&, PerformanceState&, uint64_t) override {
      throw std::runtime_error("voice");
    }
  };
  struct ThrowingSound : EngineSound {
    Throwing proc;
    VoiceProc* GetProc() override { return &proc; }
  };
  AnalogSynth::Engine e;
  e.SetSound(std::make_unique<ThrowingSound>());
  e.SetPolyphony(4);
  e.Start(0, 0, 0);
  e.NoteOn(Key(60), 0.5f, 10);
  std::vector<float> out(64, 3.0f);
  float* outs[1] = {out.data()};
  uint8_t silent[1] = {0};
  e.Render(outs, silent, 1, nullptr, 64, 0);
  EXPECT_FALSE(e.IsRendering());
  EXPECT_EQ(e.Notes().Held().size(), 1u);
  EXPECT_EQ(out, std::vector<float>(64, 0.0f));
}

TEST(ControlPeriod, FollowsTheRateAndTheBlock) {
  struct Case {
    double sr;
    double rate;
    int32_t block;
    int32_t period;
  } cases[] = {
      {44100, 1000, 64, 64},    {48000, 1000, 64, 64}, {22050, 1000, 64, 32},
      {192000, 1000, 128, 128}, {96000, 1000, 64, 64}, {44100, 1000, 512, 45},
      {44100, 100, 64, 384},    {44100, 1000, 30, 30}, {30000, 1000, 100, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControlPeriod(c.sr, c.rate, c.block), c.period)
        << c.sr << " " << c.rate << " " << c.block;
  AnalogSynth::Engine e;
  e.SetSampleRate(22050.0);
  EXPECT_EQ(e.GetControlClock().period, 32);
  EXPECT_DOUBLE_EQ(e.GetControlClock().actualRate, 22050.0 / 32.0);
}

TEST(Engine, SettingsAreClampedAndTheTransportFillsTheTempoRecord) {
  AnalogSynth::Engine e;
  struct Case {
    int32_t in, out;
  } cases[] = {{0, 1}, {1000, 256}, {12, 12}};
  for (const Case& c : cases) {
    e.SetPolyphony(c.in);
    EXPECT_EQ(e.Notes().Polyphony(), c.out);
    e.SetUnison(c.in);
    EXPECT_EQ(e.Notes().Unison(), c.out);
    e.SetVoicesPerKey(c.in);
    EXPECT_EQ(e.Notes().VoicesPerKey(), c.out);
  }
  e.SetDetuneMode(7);
  EXPECT_EQ(e.Notes().DetuneMode(), 2);
  e.SetLogDetune(120.0f);
  EXPECT_FLOAT_EQ(e.Notes().LogDetune(), 50.0f / 1200.0f);
  e.SetLinearDetune(-3.0f);
  EXPECT_EQ(e.Notes().LinearDetune(), 0.0f);

  e.SetSampleRate(48000.0);
  e.SetTransport(true, 96000, 960.0, 960.0, 3.0, 0.5, 0.5 / 960.0);
  const TempoInfo& t = e.GetTempoInfo();
  EXPECT_EQ(t.playing, 1);
  EXPECT_EQ(t.samplePosition, 96000.0);
  EXPECT_EQ(t.ticksPerBar, 2880.0);
  EXPECT_DOUBLE_EQ(t.beatsPerTick, 1.0 / 960.0);
  EXPECT_DOUBLE_EQ(t.secondsPerBar, 1.5);
  EXPECT_DOUBLE_EQ(t.secondsPerBeatFromTicks, 0.25);
  EXPECT_DOUBLE_EQ(t.beatsPerSample, 1.0 / 24000.0);
  EXPECT_NE(AnalogSynth::Engine().GetIdentifier(), e.GetIdentifier());

  e.SetPitchBendRange(200.0f);
  e.SetTuningOffset(-50.0f);
  e.HandleShortMidi(0xE0, 0x7F, 0x7F, 0);  // full bend up
  EXPECT_FLOAT_EQ(e.Notes().Performance().pitchOffset, 150.0f);
  EXPECT_FLOAT_EQ(e.Notes().Performance().pitchFactor, std::exp2(150.0f / 1200.0f));
  e.HandleShortMidi(0xE0, 0, 0, 0);
  EXPECT_FLOAT_EQ(e.Notes().Performance().pitchOffset, -250.0f);
  EXPECT_NEAR(e.GetPortamentoSeconds(), 0.0, 1e-12);
}

}  // namespace
