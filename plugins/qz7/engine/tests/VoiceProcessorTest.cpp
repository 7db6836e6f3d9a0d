// The voice processor inside the engine: voices start, update at the control rate, release,
// are stolen and end; pitch and filter cutoffs from the notes; mono LFOs and envelopes; the
// processor's modulators follow the youngest voice.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "VoiceProcRig.h"
#include "qz7/engine/oscillators/RandomSources.h"

namespace {

using namespace voicerig;

double NoteHz(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

TEST(VoiceProcessor, VoiceStartsUpdatesAtControlRateReleasesAndEnds) {
  Synth s;
  // Ramp 1 rises 1 per 4800 samples and raises oscillator 1's pitch 1200 cents per unit.
  s.engine.SetNow(0);
  s.proc->OnPropertyChanged(1600, 0.0f, 1.0f / 4800.0f);
  s.Set(Modulator(0, 0), 18.0f);  // modulator 1: ramp 1
  s.Route(Osc(0, kPitch), 0, 1200.0f);
  EXPECT_EQ(s.proc->GetVoiceStateCount(), 512);  // engine's 256 voices + 256

  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.engine.NoteOn(Key(64), 1.0f, 100);  // splits a control period
  s.Render(64 * 4);
  const int32_t period = s.engine.GetControlClock().period;
  ASSERT_EQ(100 % period != 0, true);
  const int32_t v = s.proc->rendered.front().voice;
  EXPECT_EQ(s.Voice(v).active, 1);
  EXPECT_EQ(s.Voice(v).firstUpdate, 1);
  // The pitch changes at control ticks only, and there by the ramp's period's worth.
  std::set<uint64_t> cuts;
  float last = -1.0f;
  for (const Rendered& r : s.proc->rendered) {
    if (r.voice != v) continue;
    cuts.insert(r.start);
    if (r.pitchRatio != last) {
      EXPECT_EQ(r.start % static_cast<uint64_t>(period), 0u) << r.start;
      const double ramp = static_cast<double>(r.start) / 4800.0;
      EXPECT_NEAR(r.pitchRatio, std::exp2(ramp), 1e-4) << r.start;
    }
    last = r.pitchRatio;
  }
  EXPECT_TRUE(cuts.count(100));  // the second note split the period; no update there
  // The note sounds at its key's frequency times the ratio.
  EXPECT_NEAR(s.Voice(v).baseFrequency[0], NoteHz(60), 1e-3);

  s.engine.NoteOff(Key(60), 0.5f, s.engine.Now() + 10);
  s.engine.NoteOff(Key(64), 0.5f, s.engine.Now() + 10);
  for (int i = 0; i < 40 && s.engine.SoundingNoteCount() > 0; ++i) s.Render(512);
  EXPECT_EQ(s.engine.SoundingNoteCount(), 0);
  ASSERT_EQ(s.proc->ended.size(), 2u);
  EXPECT_EQ(s.Voice(v).active, 0);
  // A 20 ms release at 48 kHz falls from 1 to the engine's -144 dB within a few hundred ms;
  // every sample after the end is silence.
  const uint64_t end = std::max(s.proc->ended[0].start, s.proc->ended[1].start);
  EXPECT_GT(end, 256u + 10u + 960u);
  EXPECT_LT(end, 256u + 10u + 48000u);
  for (size_t i = end; i < s.left.size(); ++i) ASSERT_EQ(s.left[i], 0.0f) << i;
}

TEST(VoiceProcessor, StolenVoiceFadesOutOverAHundredMilliseconds) {
  const struct {
    double rate;
    int32_t fade;
  } cases[] = {{48000.0, 4800}, {44100.0, 4410}, {8.0, 1}};
  for (const auto& c : cases) {
    Synth s(c.rate, 64);
    s.engine.SetPolyphony(2);
    s.engine.NoteOn(Key(60), 1.0f, 0);
    s.engine.NoteOn(Key(64), 1.0f, 1);
    s.Render(128);
    const int32_t stolen = s.proc->rendered.front().voice;
    ASSERT_EQ(s.Voice(stolen).note.note, 60);
    s.engine.NoteOn(Key(67), 1.0f, 128);
    s.proc->rendered.clear();
    for (int i = 0; i < 200 && s.proc->ended.empty(); ++i) s.Render(64);
    ASSERT_EQ(s.proc->ended.size(), 1u) << c.rate;
    EXPECT_EQ(s.proc->ended[0].voice, stolen);
    // Ends in the sub-block in which the fade reaches 0.
    const uint64_t end = s.proc->ended[0].start;
    EXPECT_GE(end, 128u + static_cast<uint64_t>(c.fade)) << c.rate;
    EXPECT_LE(end, 128u + static_cast<uint64_t>(c.fade) + 64u) << c.rate;
    EXPECT_TRUE(AnalogSynth::Proc::IsVoiceFadedOut(s.Voice(stolen)));
    EXPECT_EQ(s.engine.SoundingNoteCount(), 2);
  }
}

TEST(VoiceProcessor, KeyFollowSetsTheBaseFrequencies) {
  // Oscillators 1 and 2 follow the key or sit on note 60; oscillator 3 by its amount.
  const struct {
    bool follow;
    float amount3;
  } cases[] = {{true, 1.0f}, {false, 0.0f}, {true, 0.5f}, {false, -1.0f}};
  for (const auto& c : cases) {
    Synth s;
    s.Set(Osc(0, kKeyFollow), c.follow ? 1.0f : 0.0f);
    s.Set(Osc(1, kKeyFollow), c.follow ? 1.0f : 0.0f);
    s.Set(Osc(2, kKeyFollow), c.amount3);
    for (int32_t key : {30, 60, 100}) s.engine.NoteOn(Key(key), 1.0f, 0);
    s.Render(64);
    std::set<int32_t> voices;
    for (const Rendered& r : s.proc->rendered) voices.insert(r.voice);
    ASSERT_EQ(voices.size(), 3u);
    for (int32_t voice : voices) {
      const State& v = s.Voice(voice);
      const int32_t key = v.note.note;
      const double e = c.follow ? 1.0 : 0.0;
      EXPECT_NEAR(v.baseFrequency[0], NoteHz((key - 60) * e + 60), NoteHz(130) * 1e-6) << key;
      EXPECT_NEAR(v.baseFrequency[1], NoteHz((key - 60) * e + 60), NoteHz(130) * 1e-6) << key;
      EXPECT_NEAR(v.baseFrequency[2], NoteHz((key - 60) * c.amount3 + 60), NoteHz(130) * 1e-6)
          << key;
    }
  }
}

TEST(VoiceProcessor, FilterCutoffsSpanTheFMDepth) {
  // Filter key-follow 0 puts the key-follow frequency on note 60; the cutoff offset in cents and
  // the FM depth give the base and modulated cutoffs.
  const double f60 = NoteHz(60);
  const double top = 48000.0 * 0.5 - 1.0;
  const struct {
    int32_t mode;
    float cents, depth;
  } cases[] = {{0, 0.0f, 0.0f}, {0, 1200.0f, 0.5f},   {3, 2400.0f, 0.25f},
               {3, 0.0f, 0.0f}, {1, -20000.0f, 1.0f}, {0, 15000.0f, 0.5f}};
  for (const auto& c : cases) {
    Synth s;
    s.Set(FilterId(0, 0), static_cast<float>(c.mode));
    s.Set(FilterId(0, 2), 0.0f);
    s.Set(FilterId(0, 3), c.cents);
    s.Set(FilterId(0, 5), c.depth);
    s.engine.NoteOn(Key(72), 1.0f, 0);
    s.Render(64);
    const State& v = s.Voice(s.proc->rendered.back().voice);
    const double cents = std::clamp(static_cast<double>(c.cents), -6000.0, 12000.0);
    const double cut = std::clamp(f60 * std::pow(2.0, cents / 1200.0), 20.0, top);
    const double d = c.depth;
    const double low = c.mode == 3 ? std::max(0.0, cut - (top - cut) * d) : cut - cut * d;
    const double high = c.mode == 3 ? cut + (top - cut) * d : cut + cut * d;
    // The section keeps both below its own ceiling.
    const double ceiling = v.filters.section[0].GetHighestCutoff();
    EXPECT_NEAR(v.filters.section[0].GetCutoff(), std::min(low, ceiling), cut * 1e-5) << c.cents;
    EXPECT_NEAR(v.filters.section[0].GetModulatedCutoff(), std::min(high, ceiling), cut * 1e-5)
        << c.cents;
    EXPECT_EQ(v.filters.fmDepth[0], c.depth);
  }
}

TEST(VoiceProcessor, MonoLFOIsScaledByEachVoicesOwnFade) {
  // LFO 1 runs once for the processor; its fade-in ramp is 20 ms plus 500 ms times the velocity,
  // so two voices started together see it at different levels.
  Synth s;
  s.Set(LFO(0, 5), 1.0f);        // mono
  s.Set(LFO(0, 6), 5.0f);        // 5 Hz
  s.Set(LFO(0, 7), 0.0f);        // fade delay
  s.Set(LFO(0, 8), 20.0f);       // fade ramp
  s.Set(Modulator(0, 0), 0.0f);  // modulator 1: on velocity
  s.Route(LFO(0, 8), 0, 500.0f);
  s.engine.NoteOn(Key(60), 0.0f, 0);
  s.engine.NoteOn(Key(62), 1.0f, 0);
  bool bothSeen = false;
  for (int tick = 0; tick < 400; ++tick) {
    s.Render(64);
    const int32_t first = s.proc->rendered[0].voice;
    const int32_t second = s.proc->rendered[1].voice;
    const bool swap = s.Voice(first).note.note != 60;
    const State& a = s.Voice(swap ? second : first);  // velocity 0
    const State& b = s.Voice(swap ? first : second);  // velocity 1
    const float lfo = s.proc->GetLFOValue(0);
    EXPECT_EQ(a.lfoValue[0], lfo * (a.lfoCountdown[0] > 0 ? 0.0f : a.lfoLevel[0])) << tick;
    EXPECT_EQ(b.lfoValue[0], lfo * (b.lfoCountdown[0] > 0 ? 0.0f : b.lfoLevel[0])) << tick;
    if (a.lfoLevel[0] == 1.0f && b.lfoLevel[0] > 0.0f && b.lfoLevel[0] < 1.0f && lfo != 0.0f)
      bothSeen = true;
  }
  EXPECT_TRUE(bothSeen);
}

TEST(VoiceProcessor, EnvelopeTriggerModes) {
  // Poly release: silent while held, runs from the note-off. External: only the trigger
  // channel's calls move it. Mono: the processor's envelope, triggered by the note assignment.
  Synth s;
  s.Set(Env(1, kEnvMode), 1.0f);
  s.Set(Env(1, kEnvAttack), 10.0f);
  s.Set(Env(2, kEnvMode), 4.0f);
  s.Set(Env(3, kEnvMode), 2.0f);
  EXPECT_TRUE(s.proc->HasMonoEnvelopes());
  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.Render(512);
  State& v = s.Voice(s.proc->rendered.back().voice);
  EXPECT_FALSE(v.envelopes[1].IsActive());
  EXPECT_TRUE(v.envelopes[0].IsActive());
  EXPECT_TRUE(s.proc->Router().monoEnvelopeStates[3].IsActive());
  EXPECT_FALSE(s.proc->Router().monoEnvelopeStates[2].IsActive());
  s.proc->TriggerExternalEnvelope(1, 1.0f);  // envelope 2 is not external: nothing
  s.proc->TriggerExternalEnvelope(2, 1.0f);
  s.proc->TriggerExternalEnvelope(7, 1.0f);  // no such envelope
  EXPECT_TRUE(s.proc->Router().monoEnvelopeStates[2].IsActive());
  EXPECT_FALSE(s.proc->Router().monoEnvelopeStates[1].IsActive());
  s.engine.NoteOff(Key(60), 1.0f, s.engine.Now());
  s.Render(512);
  EXPECT_TRUE(v.envelopes[1].IsActive());
  EXPECT_TRUE(v.envelopes[0].IsReleasing() || !v.envelopes[0].IsActive());
  EXPECT_TRUE(s.proc->Router().monoEnvelopeStates[3].IsReleasing());
}

TEST(VoiceProcessor, ProcessorModulatorsFollowTheYoungestVoice) {
  // Modulator 1 reads the on velocity: the processor's value is that of the voice started last.
  Synth s;
  s.Set(Modulator(0, 0), 0.0f);
  s.Route(1902, 0, 1.0f);  // chorus delay
  EXPECT_TRUE(std::isnan(s.proc->GetModulatedValue(1903)));
  s.engine.NoteOn(Key(60), 0.25f, 0);
  s.Render(128);
  EXPECT_FLOAT_EQ(s.proc->GetModulatorValue(0), 0.25f);
  s.engine.NoteOn(Key(64), 0.75f, s.engine.Now() + 5);
  s.Render(128);
  EXPECT_FLOAT_EQ(s.proc->GetModulatorValue(0), 0.75f);
  EXPECT_FLOAT_EQ(s.proc->GetModulatedValue(1902), s.proc->Router().Matrix().Info(87).base + 0.75f);
  EXPECT_TRUE(s.proc->IsModulatorUsed(0));
  EXPECT_FALSE(s.proc->IsModulatorUsed(1));
  std::vector<int32_t> list;
  s.proc->ListModulatedProperties(0, list);
  EXPECT_EQ(list, std::vector<int32_t>{1902});
  // Releasing the younger voice keeps it the youngest while it sounds.
  s.engine.NoteOff(Key(64), 0.0f, s.engine.Now());
  s.Render(128);
  EXPECT_FLOAT_EQ(s.proc->GetModulatorValue(0), 0.75f);
}

TEST(VoiceProcessor, VoiceTableSurvivesRateChanges) {
  Synth s;
  s.engine.NoteOn(Key(69), 1.0f, 0);
  s.Render(64);
  const int32_t v = s.proc->rendered.back().voice;
  s.engine.SetSampleRate(96000.0);
  s.proc->SetSampleRate();
  EXPECT_EQ(s.Voice(v).sampleRate, 96000.0f);
  EXPECT_EQ(s.Voice(v).oscillators[0][0].current->GetSampleRate(), 96000.0f);
  EXPECT_FLOAT_EQ(s.proc->GetHighestCutoff(), 47999.0f);
  EXPECT_FLOAT_EQ(s.proc->GetFadeDecrement(), 1.0f / 9600.0f);
  EXPECT_GE(s.proc->GetBufferSize(), 512);
  EXPECT_THROW(s.proc->GetVoiceState(512), std::out_of_range);
  EXPECT_THROW(s.proc->GetVoiceState(-1), std::out_of_range);
  s.proc->SetVoiceCount(10);  // never shrinks
  EXPECT_EQ(s.proc->GetVoiceStateCount(), 512);
  s.proc->SetVoiceCount(300);
  EXPECT_EQ(s.proc->GetVoiceStateCount(), 556);
}

TEST(VoiceProcessor, LFOTempoSyncTakesItsCycleAndPhaseFromTheTransport) {
  // 120 per minute, the song at beat 2.25 (positions count from 0), LFO 1 starting at 90 degrees.
  const struct {
    int32_t mode, noteValue;
    float rate;
    double hz, phase;
  } cases[] = {
      {0, 17, 3.0f, 3.0, 0.25},           // free: its rate, its start phase
      {1, 17, 3.0f, 2.0, 0.25},           // a quarter note lasts 0.5 s
      {2, 17, 3.0f, 2.0, 0.25 + 0.25},    // in phase with the beat: 2.25 beats + 90 degrees
      {2, 30, 3.0f, 0.5, 0.5625 + 0.25},  // a bar, counted from the second bar
  };
  for (const auto& c : cases) {
    Synth s;
    s.engine.SetTransport(true, 0, 2.25 * 480.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
    s.Set(LFO(0, 1), static_cast<float>(c.mode));
    s.Set(LFO(0, 2), static_cast<float>(c.noteValue));
    s.Set(LFO(0, 4), 90.0f);
    s.Set(LFO(0, 6), c.rate);
    s.engine.NoteOn(Key(60), 1.0f, 0);
    s.Render(s.engine.GetControlClock().period);
    const Generator& g = *s.Voice(s.proc->rendered.back().voice).lfos[0].current;
    // The engine's first sub-block is the voice's first update but no tick: the LFO has not
    // stepped yet.
    EXPECT_NEAR(g.GetFrequency(), c.hz, 1e-5) << c.mode << " " << c.noteValue;
    EXPECT_NEAR(g.GetPhase(), c.phase, 1e-6) << c.mode << " " << c.noteValue;
    s.Render(s.engine.GetControlClock().period);
    const double step = c.hz / s.engine.GetControlClock().actualRate;
    if (c.mode < 2) {
      EXPECT_NEAR(g.GetPhase(), c.phase + step, 1e-5) << c.mode;
    }
  }
}

TEST(VoiceProcessor, PhaseSyncedLFOKeepsTheRandomStartPhaseItsVoiceDrew) {
  // A random start (360) or a free-running one (361): the voice draws its phase at the start.
  // With the transport stopped that phase stays; when it plays, the beat's phase is added to it.
  for (const float start : {360.0f, 361.0f}) {
    double drawn = -1.0;
    for (const bool playing : {false, true}) {
      Synth s;
      s.engine.SetTransport(playing, 0, 2.25 * 480.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
      s.Set(LFO(0, 1), 2.0f);  // rate and phase synced
      s.Set(LFO(0, 2), 17.0f);
      s.Set(LFO(0, 4), start);
      gRandomState = 0x2468ACE1u;  // the same draws in both runs
      s.engine.NoteOn(Key(60), 1.0f, 0);
      s.Render(s.engine.GetControlClock().period);  // first update, no tick
      const double phase = s.Voice(s.proc->rendered.back().voice).lfos[0].current->GetPhase();
      if (!playing) {
        drawn = phase;
        ASSERT_GT(drawn, 0.01) << start;
        ASSERT_LT(drawn, 0.74) << start;
      } else {
        EXPECT_NEAR(phase, drawn + 0.25, 1e-6) << start;  // 2.25 beats of quarter notes
      }
    }
  }
}

TEST(VoiceProcessor, OscillatorRenderFollowsLevelSyncAndFM) {
  Synth s;
  s.Set(Osc(0, kWaveform), 3.0f);  // digital sawtooth
  s.Set(Osc(1, kWaveform), 0.0f);
  s.Set(Osc(1, kEnable), 1.0f);
  s.Set(Osc(1, kGain), 1.0f);
  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.Render(64);
  State& v = s.Voice(s.proc->rendered.back().voice);
  const int32_t n = 480;
  auto run = [&](float f1, float f2) {
    for (int32_t i = 0; i < 3; ++i) std::fill_n(s.proc->OscillatorBuffer(i, 0), n, 7.0f);
    v.oscillators[0][0].current->SetFrequency(f1);
    v.oscillators[1][0].current->SetFrequency(f2);
    v.oscillators[2][0].current->SetFrequency(1000.0f);
    s.proc->RenderOscillators(v, n);
    return std::vector<float>(s.proc->OscillatorBuffer(1, 0), s.proc->OscillatorBuffer(1, 0) + n);
  };
  // Oscillator 3 is silent and no one modulates with it: only its phase moves.
  const float phase3 = v.oscillators[2][0].current->GetPhase();
  run(100.0f, 250.0f);
  EXPECT_EQ(s.proc->OscillatorBuffer(2, 0)[0], 7.0f);
  EXPECT_NEAR(v.oscillators[2][0].current->GetPhase(),
              std::fmod(phase3 + n * 1000.0 / 48000.0, 1.0), 1e-4);
  // Synced to oscillator 1 at 100 Hz (480 samples), oscillator 2 repeats every 480 samples.
  s.Set(1103, 1.0f);
  v.oscillators[0][0].current->SetPhase(0.5f);
  run(100.0f, 250.0f);
  const std::vector<float> a = run(100.0f, 250.0f);
  const std::vector<float> b = run(100.0f, 250.0f);
  EXPECT_EQ(a, b);
  s.Set(1103, 0.0f);
  const std::vector<float> c = run(100.0f, 250.0f);
  const std::vector<float> d = run(100.0f, 250.0f);
  EXPECT_NE(c, d);
  // Oscillator 3 renders once it modulates oscillator 1, and the modulation changes it.
  s.Set(Osc(0, 4), 0.5f);  // FM amount of oscillator 1
  s.engine.NoteOn(Key(62), 1.0f, s.engine.Now());
  s.Render(64);
  State& w = s.Voice(s.proc->rendered.back().voice);
  ASSERT_EQ(w.targets.oscFM[0], 0.5f);
  std::fill_n(s.proc->OscillatorBuffer(2, 0), n, 7.0f);
  w.oscillators[2][0].current->SetFrequency(1000.0f);
  s.proc->RenderOscillators(w, n);
  EXPECT_NE(s.proc->OscillatorBuffer(2, 0)[0], 7.0f);
}

TEST(VoiceProcessor, MonoAmplitudeEnvelopeRendersOncePerSubBlock) {
  // Envelope 1 in mono mode: the note assignment triggers the processor's envelope, and the
  // pre-render of every sub-block moves it by exactly that sub-block, into the mono buffer.
  Synth s;
  s.Set(Env(0, kEnvMode), 2.0f);
  s.Set(Env(0, kEnvAttack), 10.0f);
  Envelope::DADSHR reference;
  reference.SetSampleRate(48000.0f);
  reference.SetDelay(0.0f);
  reference.SetAttack(10.0f, 10.0f);
  reference.SetDecay(0.0f);
  reference.SetSustainLevel(1.0f);
  reference.SetHold(0.0f);
  reference.SetRelease(20.0f, 20.0f);
  Envelope::DADSHR::State ref;
  ref.Reset();
  ref.Start(1.0f);
  std::vector<float> expected(202);
  reference.Render(ref, expected.data(), 202);

  s.engine.NoteOn(Key(60), 1.0f, 5);
  s.Render(5);
  EXPECT_FALSE(s.proc->Router().monoEnvelopeStates[0].IsActive());
  for (int32_t k : {43, 48, 11, 100}) s.Render(k);
  EXPECT_FLOAT_EQ(s.proc->Router().monoEnvelopeStates[0].GetLevel(), ref.GetLevel());
  const int32_t last = s.proc->rendered.back().n;
  ASSERT_GT(last, 0);
  for (int32_t i = 0; i < last; ++i)
    EXPECT_FLOAT_EQ(s.proc->MonoEnvelopeBuffer()[i], expected[202 - last + i]) << i;
  EXPECT_GT(ref.GetLevel(), 0.0f);
  EXPECT_LT(ref.GetLevel(), 1.0f);
}

TEST(VoiceProcessor, RestartMonoLFOsSetsTheStartPhases) {
  const struct {
    float start;
    double phase;  // -1: a random fraction, -2: unchanged
  } cases[] = {{0.0f, 0.0}, {90.0f, 0.25}, {359.0f, 359.0 / 360.0}, {360.0f, -1.0}, {361.0f, -2.0}};
  for (const auto& c : cases) {
    Synth s;
    s.Set(LFO(0, 5), 1.0f);
    s.Set(LFO(0, 4), c.start);
    s.Set(LFO(0, 6), 7.0f);
    s.Render(480);  // the processor's LFO runs without voices
    const float before = s.proc->GetLFOGenerator(0).GetPhase();
    ASSERT_NE(before, 0.0f);
    s.proc->RestartMonoLFOs();
    const float after = s.proc->GetLFOGenerator(0).GetPhase();
    if (c.phase >= 0.0) {
      EXPECT_NEAR(after, c.phase, 1e-6) << c.start;
    } else if (c.phase == -1.0) {
      EXPECT_TRUE(after >= 0.0f && after < 1.0f && after != before) << c.start;
    } else {
      EXPECT_EQ(after, before) << c.start;
    }
  }
}

TEST(VoiceProcessor, EffectSlotsRunTheModuleOfTheirMode) {
  // Effect 1 mode 0..2 and effect 2 mode 0..1 on a block of noise: the same output as the
  // chosen module of a second processor with the same settings, and a different one from the
  // other modes.
  std::vector<float> noise(256);
  uint32_t x = 1;
  for (float& v : noise)
    v = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
  auto run = [&](int32_t slot, int32_t mode, bool direct) {
    Synth s;
    s.Set(slot == 1 ? 1900 : 1905, 1.0f);
    s.Set(slot == 1 ? 1917 : 1918, static_cast<float>(mode));
    for (int32_t mix : {1904, 1913, 1922, 1926, 1939}) s.Set(mix, 0.5f);
    s.proc->ActivateEffects();
    s.Render(4 * s.engine.GetControlClock().period);  // the mixes arrive at the end of a tick
    std::vector<float> l = noise, r = noise, scratch(256);
    float* ch[2] = {l.data(), r.data()};
    uint8_t silent[2] = {0, 0};
    EffectBlock b;
    b.n = 256;
    b.channels = ch;
    b.silent = silent;
    b.scratch = scratch.data();
    // Enabling clears the delay memory first (10000 samples a block), passing the input on.
    for (int i = 0; i < 16; ++i) {
      l = noise;
      r = noise;
      AnalogSynth::VoiceEffects& fx = s.proc->Router().fx;
      if (!direct && slot == 1) {
        s.proc->RenderEffect1(b, true);
      } else if (!direct) {
        s.proc->RenderEffect2(b, true);
      } else if (slot == 1) {
        if (mode == 0) fx.chorus.RenderStereo(b);
        if (mode == 1) fx.flanger.RenderStereo(b);
        if (mode == 2) fx.phaser.RenderStereo(b);
      } else {
        if (mode == 0) fx.delay.RenderStereo(b);
        if (mode == 1) fx.reverb.RenderStereo(b);
      }
    }
    l.insert(l.end(), r.begin(), r.end());
    return l;
  };
  for (int32_t slot : {1, 2}) {
    std::vector<std::vector<float>> outputs;
    for (int32_t mode = 0; mode < (slot == 1 ? 3 : 2); ++mode) {
      outputs.push_back(run(slot, mode, false));
      EXPECT_EQ(outputs.back(), run(slot, mode, true)) << slot << " " << mode;
    }
    for (size_t i = 1; i < outputs.size(); ++i) EXPECT_NE(outputs[i], outputs[0]) << slot;
  }
}

TEST(VoiceProcessor, SyncedDelayTimesFollowTheTempoWhileTheDelayIsNotRendered) {
  // Left a whole note, right a half note, synced; the tempo goes from 60 to 120 per minute while
  // slot 2 is off or runs the reverb. The times and the out-of-range flag follow at once.
  const struct { float enabled, mode; } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  for (const auto& c : cases) {
    Synth s;
    s.engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 1.0, 1.0 / 480.0);
    s.Set(1905, c.enabled);
    s.Set(1918, c.mode);
    s.Set(1916, 1.0f);
    s.Set(1914, 25.0f);
    s.Set(1915, 21.0f);
    const DelayModule& delay = s.proc->Router().fx.delay;
    EXPECT_TRUE(delay.LeftOutOfRange());
    EXPECT_EQ(delay.Ramps().Value(DelayModule::kRightDelay), 96000.0f);
    s.engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
    s.Render(s.engine.GetControlClock().period);
    EXPECT_FALSE(delay.LeftOutOfRange()) << c.enabled << " " << c.mode;
    EXPECT_EQ(delay.Ramps().Value(DelayModule::kLeftDelay), 96000.0f) << c.enabled << " " << c.mode;
    EXPECT_EQ(delay.Ramps().Value(DelayModule::kRightDelay), 48000.0f)
        << c.enabled << " " << c.mode;
  }
}

TEST(VoiceProcessor, TriggerChannelNotesFireExternalEnvelopesOnly) {
  // Second MIDI channel: E (pitch class 4) is envelope 3, C# none; only an external envelope
  // follows, and its note-off releases it.
  const struct {
    uint8_t key;
    float mode3;
    bool fires;
  } cases[] = {{64, 4.0f, true}, {76, 4.0f, true}, {64, 0.0f, false}, {61, 4.0f, false}};
  for (const auto& c : cases) {
    Synth s;
    s.Set(Env(2, kEnvMode), c.mode3);
    s.Set(Env(2, kEnvAttack), 5.0f);
    const uint8_t on[3] = {0x91, c.key, 100};
    s.engine.HandleMidi(on, 3, s.engine.Now() + 3);
    s.Render(64);
    Envelope::DADSHR::State& e = s.proc->Router().monoEnvelopeStates[2];
    EXPECT_EQ(e.IsActive(), c.fires) << int(c.key) << " " << c.mode3;
    for (size_t k : {0u, 1u, 3u}) EXPECT_FALSE(s.proc->Router().monoEnvelopeStates[k].IsActive());
    const uint8_t off[3] = {0x81, c.key, 0};
    s.engine.HandleMidi(off, 3, s.engine.Now() + 3);
    s.Render(64);
    EXPECT_EQ(e.IsReleasing(), c.fires) << int(c.key);
  }
}

TEST(VoiceProcessor, OutOfRangeValuesOfEveryPropertyKeepTheVoiceSafe) {
  // Every sound parameter of the definition at NaN, at either infinity and far outside its range,
  // while a note starts, updates, releases and ends: nothing reads outside a table or converts an
  // impossible number (the sanitizers watch), the output stays finite and a stolen voice ends.
  const SoundDef& def = deftest::SynthDef();
  const float kBad[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f};
  for (const float bad : kBad) {
    Synth s;
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const int32_t id = def.GetScalarPropertyInfoByIndex(i)->GetID();
      if (id < 0x10000) s.proc->OnPropertyChanged(id, bad, bad);
    }
    s.engine.SetPolyphony(2);
    s.engine.NoteOn(Key(60), 1.0f, 0);
    s.engine.NoteOn(Key(64), 1.0f, 0);
    s.Render(256);
    s.engine.NoteOn(Key(67), 1.0f, s.engine.Now());  // steals note 60
    for (int i = 0; i < 12; ++i) s.Render(512);
    bool stolenEnded = false;
    for (const Rendered& e : s.proc->ended) stolenEnded |= s.Voice(e.voice).note.note == 60;
    EXPECT_TRUE(stolenEnded) << bad;
    for (float x : s.left) ASSERT_TRUE(std::isfinite(x)) << bad;
  }
}

TEST(VoiceProcessor, PitchUpdateFollowsKeyFollowChangesAndGlides) {
  // Oscillator 3's key-follow amount and the filters' key-follow are modulatable: a change
  // reaches the frequencies at the next pitch update; a forced update takes the note's current
  // (gliding) pitch for the oscillators.
  Synth s;
  s.Set(Osc(2, kKeyFollow), 1.0f);
  s.Set(FilterId(1, 2), 1.0f);
  s.engine.NoteOn(Key(72), 1.0f, 0);
  s.Render(64);
  State& v = s.Voice(s.proc->rendered.back().voice);
  Note note;
  note.id = v.note;
  note.currentPitch = 72.0f;
  EXPECT_NEAR(v.baseFrequency[2], NoteHz(72), 1e-3);
  EXPECT_NEAR(v.keyFollowFrequency[1], NoteHz(72), 1e-3);
  s.Set(Osc(2, kKeyFollow), 0.5f);
  s.Set(FilterId(1, 2), 0.0f);
  s.Render(2 * s.engine.GetControlClock().period);  // the new values reach the voice at a tick
  s.proc->UpdateVoicePitch(v, note, false);
  EXPECT_NEAR(v.baseFrequency[2], NoteHz(66), 1e-3);
  EXPECT_NEAR(v.keyFollowFrequency[1], NoteHz(60), 1e-3);
  EXPECT_NEAR(v.baseFrequency[0], NoteHz(72), 1e-3);
  note.currentPitch = 70.0f;  // a glide moved the pitch: nothing changes unless forced
  s.proc->UpdateVoicePitch(v, note, false);
  EXPECT_NEAR(v.baseFrequency[0], NoteHz(72), 1e-3);
  s.proc->UpdateVoicePitch(v, note, true);
  EXPECT_NEAR(v.baseFrequency[0], NoteHz(70), 1e-3);
  EXPECT_NEAR(v.baseFrequency[2], NoteHz(65), 1e-3);
  EXPECT_NEAR(v.keyFollowFrequency[1], NoteHz(60), 1e-3);
}

}  // namespace
