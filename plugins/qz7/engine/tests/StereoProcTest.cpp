// The synthesizer's voice render and effect chain: the fourteen filter layouts against their
// step lists, the six effect orders in both channel modes, voices inside the engine (stolen
// fade, stereo detune, single-channel echoes on both outputs) and the editor's previews.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "VoiceProcRig.h"
#include "WavetableFixtures.h"
#include "core/bundle/FSBundle.h"
#include "qz7/engine/filters/EffectMechanisms.h"
#include "qz7/engine/oscillators/RandomSources.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/engine/voice/StereoProc.h"

namespace {

using namespace voicerig;
using AnalogSynth::StereoProc;
using StereoSynth = SynthWith<StereoProc>;

constexpr int32_t kStereo = 1115;
constexpr int32_t kStereoDetune = 1101;
constexpr int32_t kEffectsLayout = 1940;
constexpr int32_t kBlock = 64;

std::vector<float> Tone(int32_t n, float a, float b, uint32_t seed) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    x[static_cast<size_t>(i)] = 0.7f * std::sin(a * static_cast<float>(i)) +
                                0.4f * std::sin(b * static_cast<float>(i)) + 0.3f * noise;
  }
  return x;
}

// ---- filter layouts ----

// The layouts as their step lists: "D a b" drives the buffers in place, "D a>b" from one to
// the other, "F1 a" / "F2 a" filter in place, "F1 a>b" into another buffer, "M2 a b" mixes with
// a as the filter-2 branch, "M1 a b" with a as the filter-1 branch. Single channel: S, T;
// two channels: L, R, TL, TR.
const char* const kMonoSteps[14] = {
    "D S",
    "D S; F1 S",
    "D S; F1 S; F2 S",
    "F1 S; D S; F2 S",
    "F1 S; D S",
    "F1 S; F2 S; D S",
    "D S; F1 S>T; F2 S; M2 S T",
    "D S>T; F1 T; F2 S; M2 S T",
    "F2 S>T; D S T; F1 S; M1 S T",
    "F1 S>T; D T; F2 S; M2 S T",
    "F1 S>T; F2 S; D S T; M2 S T",
    "F1 S>T; F2 S; M2 S T; D S",
    "D S; F1 S",
    "F1 S; D S",
};
const char* const kStereoSteps[14] = {
    "D L R",
    "D L R; F1 L; F1 R",
    "D L R; F1 L; F2 L; F1 R; F2 R",
    "F1 L; F1 R; D L R; F2 L; F2 R",
    "F1 L; F1 R; D L R",
    "F1 L; F2 L; F1 R; F2 R; D L R",
    "D L R; F1 L>TL; F2 L; M2 L TL; F1 R>TR; F2 R; M2 R TR",
    "D L>TL; D R>TR; F1 TL; F2 L; M2 L TL; F1 TR; F2 R; M2 R TR",
    "F2 L>TL; F2 R>TR; D L R TL TR; F1 L; F1 R; M1 L TL; M1 R TR",
    "F1 L>TL; F1 R>TR; D TL TR; F2 L; F2 R; M2 L TL; M2 R TR",
    "F1 L>TL; F1 R>TR; F2 L; F2 R; D L R TL TR; M2 L TL; M2 R TR",
    "F1 L>TL; F2 L; M2 L TL; F1 R>TR; F2 R; M2 R TR; D L R",
    "D L R; F1 L; F2 R",
    "F1 L; F2 R; D L R",
};

void ConfigureFilters(FilterSection (&f)[2]) {
  for (FilterSection& s : f) s.SetSampleRate(48000.0f);
  f[0].SetMode(FilterSection::kLowPass);
  f[0].SetOrder(2);
  f[0].SetCutoff(700.0f);
  f[0].SetResonance(0.6f);
  f[1].SetMode(FilterSection::kHighPass);
  f[1].SetOrder(3);
  f[1].SetCutoff(2500.0f);
  f[1].SetResonance(0.2f);
}

// Runs a step list with independent filters, filter states and the drive's law.
struct Reference {
  FilterSection filter[2];
  FilterSectionState state[2][2];
  bool stereo = false;
  float drive = 0.0f;
  float mix = 0.0f;

  void Run(const std::string& steps, std::map<std::string, std::vector<float>>& buf) {
    std::stringstream list(steps);
    std::string step;
    while (std::getline(list, step, ';')) {
      std::stringstream words(step);
      std::string op;
      words >> op;
      std::vector<std::string> args;
      for (std::string a; words >> a;) args.push_back(a);
      const size_t arrow = args.empty() ? std::string::npos : args[0].find('>');
      if (op == "D") {
        const VoiceDrive::Law law = VoiceDrive::LawFor(drive);
        if (arrow != std::string::npos) {
          const auto& in = buf[args[0].substr(0, arrow)];
          auto& out = buf[args[0].substr(arrow + 1)];
          for (size_t i = 0; i < in.size(); ++i)
            out[i] = VoiceDrive::Shape(in[i], law.gain, law.coefficient);
        } else {
          for (const std::string& a : args)
            for (float& v : buf[a]) v = VoiceDrive::Shape(v, law.gain, law.coefficient);
        }
      } else if (op == "F1" || op == "F2") {
        const int f = op == "F1" ? 0 : 1;
        const std::string from = arrow == std::string::npos ? args[0] : args[0].substr(0, arrow);
        const std::string to = arrow == std::string::npos ? args[0] : args[0].substr(arrow + 1);
        // One signal: filter 1 keeps the left state, filter 2 the right one.
        const int c = stereo ? (from == "R" || from == "TR" ? 1 : 0) : f;
        auto& out = buf[to];
        out = buf[from];
        filter[f].Render(out.data(), static_cast<int32_t>(out.size()), state[f][c]);
      } else {
        auto& a = buf[args[0]];
        const auto& b = buf[args[1]];
        const float wet = 2.0f * mix - mix * mix, dry = 1.0f - mix * mix;
        for (size_t i = 0; i < a.size(); ++i)
          a[i] = op == "M2" ? wet * a[i] + dry * b[i] : dry * a[i] + wet * b[i];
      }
    }
  }
};

TEST(StereoProc, EveryFilterLayoutFollowsItsStepList) {
  constexpr float kDrive = 0.45f, kMix = 0.3f;
  for (const bool stereo : {false, true}) {
    for (int32_t layout = 0; layout < 15; ++layout) {
      SCOPED_TRACE(std::to_string(layout) + (stereo ? " two-channel" : " single-channel"));
      State voice(48000.0f, 750.0f);
      ConfigureFilters(voice.filters.section);
      voice.targets.drive.SetLevel(kDrive, 0);
      voice.targets.filterMix.SetTarget(kMix, 0);
      Reference ref;
      ConfigureFilters(ref.filter);
      ref.stereo = stereo;
      ref.drive = kDrive;
      ref.mix = kMix;
      // Two sub-blocks: the running filter states must stay with their own signal.
      for (uint32_t block = 0; block < 2; ++block) {
        std::vector<float> l = Tone(kBlock, 0.05f, 0.31f, 7 + block);
        std::vector<float> r = Tone(kBlock, 0.11f, 0.23f, 99 + block);
        std::vector<float> tl(kBlock, 0.0f), tr(kBlock, 0.0f);
        std::map<std::string, std::vector<float>> expected{{"S", l}, {"T", tl},  {"L", l},
                                                           {"R", r}, {"TL", tl}, {"TR", tr}};
        if (layout < 14) ref.Run(stereo ? kStereoSteps[layout] : kMonoSteps[layout], expected);
        float* const s[2] = {l.data(), r.data()};
        float* const t[2] = {tl.data(), tr.data()};
        StereoProc::RunFilterLayout(layout, stereo, voice, kBlock, s, t, nullptr);
        const std::vector<float>& wantL = expected[stereo ? "L" : "S"];
        for (int32_t i = 0; i < kBlock; ++i) {
          ASSERT_NEAR(l[size_t(i)], wantL[size_t(i)], 1e-5f) << "left " << i;
          if (stereo) {
            ASSERT_NEAR(r[size_t(i)], expected["R"][size_t(i)], 1e-5f) << "right " << i;
          }
        }
      }
    }
  }
}

// ---- effect orders ----

// Chorus, delay and a pattern gate of 1/64 notes, all on and audible, at 300 quarter notes
// per minute (steps of 600 samples).
void ConfigureEffects(StereoProc& p, int32_t layout, bool stereo) {
  const std::pair<int32_t, float> settings[] = {
      {1917, 0.0f},
      {1900, 1.0f},
      {1901, 1.5f},
      {1902, 8.0f},
      {1903, 0.8f},
      {1904, 0.6f},
      {1918, 0.0f},
      {1905, 1.0f},
      {1906, 3.0f},
      {1907, 4.5f},
      {1908, 0.5f},
      {1913, 0.6f},
      {1916, 0.0f},
      {1927, 1.0f},
      {1928, 0.8f},
      {1929, 0.0f},
      {1931, 16.0f},
      {1932, 21845.f},
      {kStereo, stereo ? 1.0f : 0.0f},
      {kEffectsLayout, static_cast<float>(layout)},
  };
  for (const auto& [id, v] : settings) p.OnPropertyChanged(id, v, 0.0f);
  p.ActivateEffects();
}

struct EffectRig {
  AnalogSynth::Engine engine;
  PerformanceState perf;
  EffectRig() {
    engine.SetSampleRate(48000.0);
    engine.SetMaxBlockSize(kBlock);
    engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 0.2, 0.2 / 480.0);
  }
};

// The step order of each effects layout, as the layout's value text names it.
const char* const kOrders[6] = {
    "FX1->FX2->Pattern Gate", "FX1->Pattern Gate->FX2", "FX2->FX1->Pattern Gate",
    "FX2->Pattern Gate->FX1", "Pattern Gate->FX1->FX2", "Pattern Gate->FX2->FX1",
};

std::vector<float> RunChain(bool stereo, int32_t layout, bool byHand) {
  EffectRig rig;
  StereoProc p(&rig.engine, nullptr);
  ConfigureEffects(p, layout, stereo);
  std::vector<float> out;
  for (uint32_t block = 0; block < 12; ++block) {
    p.BeginControlBlock(true, kBlock, rig.perf, block * kBlock);
    std::vector<float> l = Tone(kBlock, 0.05f, 0.2f, block);
    // Voices in single-channel mode leave the second output at zero.
    std::vector<float> r =
        stereo ? Tone(kBlock, 0.07f, 0.3f, block + 50) : std::vector<float>(kBlock);
    float* outs[2] = {l.data(), r.data()};
    uint8_t silent[2] = {0, 0};
    RenderTarget target{outs, silent, 2};
    if (!byHand) {
      p.PostRender(rig.perf, kBlock, 0, target);
    } else {
      std::vector<float> scratch(kBlock);
      const EffectBlock b{kBlock, 0, outs, silent, scratch.data()};
      std::string order = kOrders[layout];
      bool afterSlot2 = stereo;  // before slot 2 a single-channel chain runs its mono forms
      for (size_t pos = 0; pos < order.size();) {
        const size_t end = std::min(order.find("->", pos), order.size());
        const std::string unit = order.substr(pos, end - pos);
        if (unit == "FX1") p.RenderEffect1(b, afterSlot2);
        if (unit == "FX2") {
          p.RenderEffect2(b, stereo);  // the mono form reads the left and writes both
          afterSlot2 = true;
        }
        if (unit == "Pattern Gate") {
          if (afterSlot2)
            p.Router().gate.RenderStereo(kBlock, 0, outs, silent);
          else
            p.Router().gate.RenderMono(kBlock, 0, outs[0], silent[0]);
        }
        pos = end + 2;
      }
    }
    p.EndControlBlock(true, kBlock, rig.perf);
    out.insert(out.end(), l.begin(), l.end());
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

TEST(StereoProc, EachEffectsLayoutRunsItsStagesInOrder) {
  EffectRig rig;
  EXPECT_EQ(StereoProc(&rig.engine, nullptr).Router().effects.layout, 4);
  EXPECT_EQ(deftest::SynthDef().GetScalarPropertyInfo(kEffectsLayout)->GetDefault(), 4.0f);
  for (const bool stereo : {true, false}) {
    std::vector<std::vector<float>> outputs;
    for (int32_t layout = 0; layout < 6; ++layout) {
      SCOPED_TRACE(std::string(kOrders[layout]) + (stereo ? " stereo" : " single-channel"));
      const std::vector<float> chain = RunChain(stereo, layout, false);
      const std::vector<float> reference = RunChain(stereo, layout, true);
      ASSERT_EQ(chain, reference);
      outputs.push_back(chain);
    }
    // Every order sounds different: the test would notice a chain that ignored the layout.
    for (size_t a = 0; a < outputs.size(); ++a)
      for (size_t b = a + 1; b < outputs.size(); ++b) EXPECT_NE(outputs[a], outputs[b]) << a << b;
  }
}

TEST(StereoProc, EnvelopeFollowerReadsTheAudioInputAfterTheEffects) {
  // The follower takes the larger side of a two-channel input, the left alone of one channel.
  const struct {
    int32_t count;
    float left, right;
    bool rises;
  } cases[] = {
      {0, 0.5f, 0.5f, false}, {1, 0.5f, 0.0f, true}, {2, 0.0f, 0.5f, true}, {1, 0.0f, 0.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " channels");
    EffectRig rig;
    StereoProc p(&rig.engine, nullptr);
    std::vector<float> inL(kBlock, c.left), inR(kBlock, c.right);
    float* in[2] = {inL.data(), inR.data()};
    const uint8_t inSilent[2] = {0, 0};
    SideChainInputs inputs{in, inSilent, c.count};
    for (int i = 0; i < 150; ++i) {  // 200 ms
      std::vector<float> l(kBlock), r(kBlock);
      float* outs[2] = {l.data(), r.data()};
      uint8_t silent[2] = {1, 1};
      RenderTarget target{outs, silent, 2, &inputs};
      p.PostRender(rig.perf, kBlock, 0, target);
    }
    if (c.rises)
      EXPECT_GT(p.FollowerState().e3, 0.25f);
    else
      EXPECT_EQ(p.FollowerState().e3, 0.0f);
  }
}

// ---- voices in the engine ----

TEST(StereoProc, StolenVoiceFadesOutOverAHundredMilliseconds) {
  StereoSynth s(48000.0, kBlock);
  s.proc->ActivateEffects();
  s.engine.SetPolyphony(1);
  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.Render(256);
  int32_t stolen = -1;
  for (int32_t v = 0; v < s.proc->GetVoiceStateCount(); ++v)
    if (s.Voice(v).active != 0) stolen = v;
  ASSERT_GE(stolen, 0);
  s.engine.NoteOn(Key(67), 1.0f, 256);
  int32_t rendered = 256;
  while (s.Voice(stolen).active != 0 && rendered < 48000) {
    s.Render(kBlock);
    rendered += kBlock;
  }
  // The fade reaches 0 in the sub-block that holds sample 256 + 4800.
  EXPECT_GE(rendered, 256 + 4800);
  EXPECT_LE(rendered, 256 + 4800 + kBlock);
  EXPECT_EQ(s.engine.SoundingNoteCount(), 1);
}

TEST(StereoProc, StereoDetuneMovesTheTwoSidesApartAndTheCeilingHolds) {
  const struct {
    float detune;  // setting
    int32_t key;
    float cents;
  } cases[] = {{0.0f, 69, 0.0f}, {10.0f, 69, 0.0f}, {3.0f, 57, 700.0f}, {10.0f, 120, 2400.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detune);
    StereoSynth s(48000.0, kBlock);
    s.Set(kStereoDetune, c.detune);
    s.Set(Osc(0, kPitch), c.cents);
    s.engine.NoteOn(Key(c.key), 1.0f, 0);
    s.Render(kBlock);
    State& v = s.Voice(0);
    ASSERT_EQ(v.active, 1);
    const float f = 440.0f * std::exp2((static_cast<float>(c.key) - 69.0f) / 12.0f) *
                    std::exp2(c.cents / 1200.0f);
    const float k = v.detuneSign * c.detune * 0.0003f;
    const float top = 48000.0f * 0.5f - 1.0f;
    const float left = v.oscillators[0][0].current->GetFrequency();
    const float right = v.oscillators[0][1].current->GetFrequency();
    if (c.detune == 0.0f) {
      EXPECT_NEAR(left, std::min(f, top), f * 1e-5f);
    } else {
      EXPECT_NEAR(left, std::min((1.0f + k) * f, top), f * 1e-5f);
      EXPECT_NEAR(right, std::min((1.0f - k) * f, top), f * 1e-5f);
      if ((1.0f + std::fabs(k)) * f < top) {
        EXPECT_NE(left, right);
      }
    }
    EXPECT_LE(left, top);
    EXPECT_LE(right, top);
  }
}

const State* VoiceOf(StereoSynth& s, int32_t key) {
  for (int32_t v = 0; v < s.proc->GetVoiceStateCount(); ++v)
    if (s.Voice(v).active != 0 && s.Voice(v).note.note == key) return &s.Voice(v);
  return nullptr;
}

TEST(StereoProc, OnlyAReleasedNoteEndsByTheNoteGate) {
  // The envelope decays to silence in 10 ms: the held note keeps its voice, the released one
  // ends once its level is below the gate.
  StereoSynth s(48000.0, kBlock);
  s.Set(Env(0, kEnvDecay), 10.0f);
  s.Set(Env(0, kEnvSustain), 0.0f);
  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.engine.NoteOn(Key(64), 1.0f, 0);
  s.engine.NoteOff(Key(64), 0.5f, 4800);
  for (int i = 0; i < 150; ++i) s.Render(kBlock);  // 200 ms
  EXPECT_NE(VoiceOf(s, 60), nullptr);
  EXPECT_EQ(VoiceOf(s, 64), nullptr);
  EXPECT_EQ(s.engine.SoundingNoteCount(), 1);
}

TEST(StereoProc, HeldNotesOnlyBendFreezesNotesReleasedUnderThePedal) {
  for (const int32_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    StereoSynth s(48000.0, kBlock);
    s.Set(1100, static_cast<float>(mode));
    s.engine.HandleShortMidi(0xB0, 64, 127, 0);  // sustain pedal down
    s.engine.NoteOn(Key(69), 1.0f, 0);
    s.engine.NoteOn(Key(72), 1.0f, 0);
    s.Render(256);
    s.engine.NoteOff(Key(69), 0.5f, 256);  // held on by the pedal
    s.Render(256);
    s.engine.HandleShortMidi(0xE0, 127, 127, 512);  // bend all the way up
    s.Render(512);
    const State* released = VoiceOf(s, 69);
    const State* held = VoiceOf(s, 72);
    ASSERT_NE(released, nullptr);
    ASSERT_NE(held, nullptr);
    const float f69 = released->oscillators[0][0].current->GetFrequency();
    const float f72 = held->oscillators[0][0].current->GetFrequency();
    EXPECT_GT(f72, 523.3f * 1.01f);
    if (mode == 1)
      EXPECT_NEAR(f69, 440.0f, 0.01f);
    else
      EXPECT_NEAR(f69 / 440.0f, f72 / 523.2511f, 1e-4f);
  }
}

TEST(StereoProc, MonoEnvelopeInReleaseIsHandedToItsVoice) {
  // A mono amplitude envelope with a 50 ms release: the first note's voice takes the release
  // over and ends although the next note restarts the processor's envelope.
  StereoSynth s(48000.0, kBlock);
  s.Set(Env(0, kEnvMode), 2.0f);
  s.Set(Env(0, kEnvRelease), 50.0f);
  s.engine.SetPolyphony(2);
  s.engine.NoteOn(Key(60), 1.0f, 0);
  s.engine.NoteOff(Key(60), 0.5f, 1024);
  s.engine.NoteOn(Key(64), 1.0f, 1536);
  s.Render(2048);
  const State* first = VoiceOf(s, 60);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->triggerModes[0], AnalogSynth::kTriggerPoly);
  EXPECT_EQ(s.proc->Router().monoEnvelopeStates[0].IsReleasing(), false);
  for (int i = 0; i < 10; ++i) s.Render(1536);  // 320 ms more
  EXPECT_EQ(VoiceOf(s, 60), nullptr);
  ASSERT_NE(VoiceOf(s, 64), nullptr);
  EXPECT_EQ(VoiceOf(s, 64)->triggerModes[0], AnalogSynth::kTriggerMono);
}

float Energy(const std::vector<float>& x, size_t from, size_t to) {
  double e = 0.0;
  for (size_t i = from; i < to; ++i) e += double(x[i]) * double(x[i]);
  return static_cast<float>(e);
}

TEST(StereoProc, SingleChannelModeSpreadsTheVoicesToBothOutputsAtTheDelay) {
  for (const bool delayOn : {true, false}) {
    SCOPED_TRACE(delayOn ? "delay on" : "delay off");
    StereoSynth s(48000.0, 512);
    s.Set(kStereo, 0.0f);
    const std::pair<int32_t, float> delay[] = {{1918, 0.0f},   {1905, delayOn ? 1.0f : 0.0f},
                                               {1906, 120.0f}, {1907, 180.0f},
                                               {1908, 0.4f},   {1913, 0.5f},
                                               {1916, 0.0f}};
    for (const auto& [id, v] : delay) s.Set(id, v);
    s.proc->ActivateEffects();
    s.engine.NoteOn(Key(69), 1.0f, 0);
    s.engine.NoteOff(Key(69), 0.0f, 2400);       // 50 ms, then a 20 ms release
    for (int i = 0; i < 38; ++i) s.Render(512);  // about 400 ms
    const size_t noteEnd = 4800, tail = s.left.size();
    if (delayOn) {
      // The echoes after the note reach both outputs.
      EXPECT_GT(Energy(s.left, noteEnd, tail), 1.0f);
      EXPECT_GT(Energy(s.right, noteEnd, tail), 1.0f);
      EXPECT_NE(s.left, s.right);
    } else {
      // Slot 2 switched off turns the single channel into dual mono, and the note ends.
      EXPECT_EQ(s.left, s.right);
      EXPECT_GT(Energy(s.right, 0, noteEnd), 1.0f);
      EXPECT_EQ(Energy(s.left, noteEnd, tail), 0.0f);
    }
  }
}

// ---- previews ----

struct PreviewRig {
  AnalogSynth::Engine engine;
  std::unique_ptr<StereoProc> proc;
  PreviewRig() {
    engine.SetSampleRate(48000.0);
    engine.SetMaxBlockSize(kBlock);
    proc = std::make_unique<StereoProc>(&engine, nullptr);
  }
  std::vector<float> LFO(float rate, float startPhase = 0.0f, float delay = 0.0f, float ramp = 0.0f,
                         int32_t points = 400, float span = 2.0f, int32_t* covered = nullptr) {
    std::vector<float> out(static_cast<size_t>(points));
    const int32_t r = proc->GetLFODisplay(0, 0.5f, startPhase, delay, ramp, false, 17, rate, points,
                                          span, out.data());
    if (covered != nullptr) *covered = r;
    return out;
  }
};

// Cycles of a curve that starts rising from 0: one falling zero crossing per cycle.
int32_t Cycles(const std::vector<float>& x) {
  int32_t n = 0;
  float last = 0.0f;
  for (float v : x) {
    if (v == 0.0f) continue;
    if (last > 0.0f && v < 0.0f) ++n;
    last = v;
  }
  return n;
}

TEST(StereoProcPreview, LFOShowsOneToTenCyclesOverItsRateRange) {
  PreviewRig rig;
  for (int32_t cycles = 1; cycles <= 10; ++cycles) {
    const float rate = 0.0001f + static_cast<float>(cycles - 1) * 24.9999f / 9.0f;
    for (const auto& [points, span] : {std::pair{400, 2.0f}, {150, 0.5f}, {37, 4.0f}}) {
      SCOPED_TRACE(std::to_string(cycles) + " cycles, " + std::to_string(points) + " points");
      int32_t covered = -1;
      const std::vector<float> x = rig.LFO(rate, 0.0f, 0.0f, 0.0f, points, span, &covered);
      EXPECT_EQ(covered, 0);
      EXPECT_EQ(Cycles(x), cycles);
      EXPECT_GT(*std::max_element(x.begin(), x.end()), 0.9f);
    }
  }
  // Random (360) and free-running (361) start phases preview from phase 0; 90 does not.
  const std::vector<float> zero = rig.LFO(3.0f, 0.0f);
  EXPECT_EQ(rig.LFO(3.0f, 360.0f), zero);
  EXPECT_EQ(rig.LFO(3.0f, 361.0f), zero);
  EXPECT_NE(rig.LFO(3.0f, 90.0f), zero);
}

TEST(StereoProcPreview, LFODelayAndRampStayInsideTheBuffer) {
  PreviewRig rig;
  const struct {
    float delay, ramp;  // ms, over a 1 s span of 200 points
    int32_t zeros, covered;
  } cases[] = {{0.0f, 0.0f, 0, 0},        {100.0f, 0.0f, 20, 20},     {100.0f, 400.0f, 20, 100},
               {5000.0f, 0.0f, 200, 200}, {300.0f, 5000.0f, 60, 200}, {5000.0f, 5000.0f, 200, 200},
               {-50.0f, NAN, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + " / " + std::to_string(c.ramp));
    std::vector<float> out(200 + 16, 7.0f);
    const int32_t covered = rig.proc->GetLFODisplay(0, 0.5f, 0.0f, c.delay, c.ramp, false, 17,
                                                    25.0f, 200, 1.0f, out.data());
    EXPECT_EQ(covered, c.covered);
    for (int32_t i = 0; i < c.zeros; ++i) ASSERT_EQ(out[size_t(i)], 0.0f) << i;
    // The ramp's weight starts at 0 and rises linearly to 1 over its points.
    const int32_t rampPoints = c.covered - c.zeros;
    for (int32_t i = c.zeros; i < c.covered; ++i)
      ASSERT_LE(std::fabs(out[size_t(i)]),
                static_cast<float>(i - c.zeros + 1) / static_cast<float>(rampPoints) + 1e-4f)
          << i;
    for (size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 7.0f) << "past the buffer " << i;
  }
}

// Every drawing restarts its generator: from the same shared noise state, a random waveform
// draws the same curve again rather than going on from where the last drawing left it.
TEST(StereoProcPreview, LFORandomWaveformsRestartWithEachDrawing) {
  PreviewRig rig;
  for (const int32_t w : {3, 4, 5}) {  // sample and hold, sample and ramp, random walk
    SCOPED_TRACE(w);
    const auto draw = [&] {
      std::vector<float> x(400);
      rig.proc->GetLFODisplay(w, 0.5f, 0.0f, 0.0f, 0.0f, false, 17, 20.0f, 400, 14.3f, x.data());
      return x;
    };
    draw();
    gRandomState = 0x2468ACE1u;
    const std::vector<float> first = draw();
    gRandomState = 0x2468ACE1u;
    EXPECT_EQ(draw(), first);
  }
}

// Synced rates follow the same line as the rate property, beyond 25 Hz too: a 1/64 note
// (entry 1, a sixteenth of a beat) at 0.32 s a beat is 50 Hz, 19 cycles.
TEST(StereoProcPreview, LFOSyncedRatesBeyondTheRateRangeDrawMoreCycles) {
  PreviewRig rig;
  const struct {
    double secondsPerBeat;
    int32_t noteValue;
    int32_t cycles;
  } cases[] = {{0.32, 1, 19}, {0.16, 1, 37}, {0.16, 9, 10}};  // entry 9: a quarter beat, 25 Hz
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsPerBeat);
    rig.engine.SetTransport(true, 0, 0.0, 480.0, 4.0, c.secondsPerBeat, c.secondsPerBeat / 480.0);
    std::vector<float> x(400);
    rig.proc->GetLFODisplay(0, 0.5f, 0.0f, 0.0f, 0.0f, true, c.noteValue, 1.0f, 400, 14.3f,
                            x.data());
    EXPECT_EQ(Cycles(x), c.cycles);
  }
}

TEST(StereoProcPreview, OscillatorShowsTwoCycles) {
  PreviewRig rig;
  for (int32_t w = AnalogSynth::kOscSine; w <= AnalogSynth::kOscDigitalRectangle; ++w) {
    for (const float symmetry : {0.5f, 0.8f}) {
      SCOPED_TRACE(std::to_string(w) + " at " + std::to_string(symmetry));
      std::vector<float> x(256);
      rig.proc->GetOscillatorDisplay(w, 0, 0.0f, symmetry, 256, x.data());
      EXPECT_GT(*std::max_element(x.begin(), x.end()), 0.5f);
      EXPECT_LT(*std::min_element(x.begin(), x.end()), -0.5f);
      for (size_t i = 0; i < 128; ++i) ASSERT_NEAR(x[i], x[i + 128], 2e-3f) << i;
    }
  }
  // Without wavetables both wavetable waveforms draw silence, and nothing breaks.
  for (const int32_t w : {AnalogSynth::kOscWavetable, AnalogSynth::kOscBandLimitedWavetable}) {
    std::vector<float> x(64, 5.0f);
    rig.proc->GetOscillatorDisplay(w, 3, 0.5f, 0.5f, 64, x.data());
    for (float v : x) ASSERT_EQ(v, 0.0f);
  }
}

TEST(StereoProcPreview, WavetableNumbersOutsideTheListShowItsEnds) {
  MultiResWavetableMgr tables;
  tables.Add(u"a", std::make_unique<MultiResWavetable>(qz7test::Fixture("five.wavetable")));
  tables.Add(u"b", std::make_unique<MultiResWavetable>(qz7test::Fixture("s16le.wavetable")));
  for (int32_t i = 0; i < tables.GetCount(); ++i) tables.GetWavetable(i)->LoadFile();
  {
    EffectRig rig;
    StereoProc p(&rig.engine, &tables);
    qz7test::WaitForWorker(*tables.GetWavetable(0));  // the voices' use of table 0
    const auto draw = [&](int32_t waveform, int32_t table) {
      std::vector<float> x(128);
      p.GetOscillatorDisplay(waveform, table, 0.0f, 0.5f, 128, x.data());
      return x;
    };
    for (const int32_t w : {AnalogSynth::kOscWavetable, AnalogSynth::kOscBandLimitedWavetable}) {
      const std::vector<float> first = draw(w, 0), last = draw(w, 1);
      EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.1f);
      EXPECT_NE(first, last);
      EXPECT_EQ(draw(w, -4), first);
      EXPECT_EQ(draw(w, 99), last);
      EXPECT_EQ(draw(w, 1), draw(AnalogSynth::kOscWavetable, 1));  // the same generator
    }
  }
  for (int32_t i = 0; i < tables.GetCount(); ++i) qz7test::WaitForWorker(*tables.GetWavetable(i));
}

TEST(StereoProcPreview, DelayFlagsShowSyncedTimesBeyondTheLongestDelay) {
  // A bar (4 s at 60 quarter notes per minute) on the left, a quarter on the right, 2 s at most.
  EffectRig rig;
  StereoProc p(&rig.engine, nullptr);
  rig.engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 1.0, 1.0 / 480.0);
  for (const auto& [id, v] :
       {std::pair{1918, 0.0f}, {1905, 1.0f}, {1914, 30.0f}, {1915, 17.0f}, {1916, 1.0f}})
    p.OnPropertyChanged(id, v, 0.0f);
  p.BeginControlBlock(true, kBlock, rig.perf, 0);
  uint8_t left = 9, right = 9;
  p.GetDelayFlags(left, right);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  rig.engine.SetTransport(true, 0, 0.0, 480.0, 4.0, 0.5, 0.5 / 480.0);
  p.BeginControlBlock(true, kBlock, rig.perf, 0);
  p.GetDelayFlags(left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
}

TEST(StereoProcPreview, SoundGlueForwardsTheDrawingsOfTheDefinitionsProcessor) {
  deftest::SynthDef();
  SoundEngineGlue* glue = CreateEngineGlue(FSBundle());
  glue->SetSampleRate(48000.0f);
  glue->SetBlockSize(kBlock);
  auto* sound = dynamic_cast<AnalogSynth::SndInterface*>(glue->CreateSound(0x414E4C47, 0));
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(dynamic_cast<StereoProc*>(sound->GetSound()->GetProc()), nullptr);
  PreviewRig rig;
  std::vector<float> viaGlue(120), direct(120);
  EXPECT_EQ(sound->GetLFODisplay(1, 0.3f, 45.0f, 100.0f, 200.0f, false, 17, 4.0f, 120, 1.5f,
                                 viaGlue.data()),
            rig.proc->GetLFODisplay(1, 0.3f, 45.0f, 100.0f, 200.0f, false, 17, 4.0f, 120, 1.5f,
                                    direct.data()));
  EXPECT_EQ(viaGlue, direct);
  sound->GetOscillatorDisplay(1, 0, 0.0f, 0.7f, 120, viaGlue.data());
  rig.proc->GetOscillatorDisplay(1, 0, 0.0f, 0.7f, 120, direct.data());
  EXPECT_EQ(viaGlue, direct);
  uint8_t left = 9, right = 9;
  sound->GetDelayFlags(left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  glue->Release();
}

}  // namespace
