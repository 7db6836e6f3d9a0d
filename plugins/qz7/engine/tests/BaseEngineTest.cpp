// The general engine: its render loop with two banks of outputs and note events straight into
// the note list, the sound it installs, string values, and what sounds see of it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "qz7/engine/notes/Engine.h"

namespace {

using namespace VEXA_QXR_Lumora;

// Each sounding voice adds its velocity to main channel 0 and to second-bank channel 1.
struct TwoBankProc : VoiceProc {
  VoiceState states[1024];
  std::vector<int32_t> blocks;
  VoiceState& GetVoiceState(int32_t v) override { return states[v < 0 ? 1023 : v]; }
  void RenderVoice(Note& n, VoiceState&, PerformanceState&, const int16_t*, int32_t count,
                   int32_t offset, const RenderTarget& out) override {
    for (int32_t i = 0; i < count; ++i) {
      out.outputs[0][offset + i] += n.velocity;
      out.outputs2[1][offset + i] += n.velocity;
    }
    out.silent[0] = 0;
    out.silent2[1] = 0;
  }
  void PostRender(PerformanceState&, int32_t count, int32_t, const RenderTarget&) override {
    blocks.push_back(count);
  }
};

struct TwoBankSound : EngineSound {
  TwoBankProc proc;
  VoiceProc* GetProc() override { return &proc; }
};

struct Channels {
  std::vector<std::vector<float>> data;
  std::vector<float*> ptrs;
  std::vector<uint8_t> silent;
  Channels(int32_t count, int32_t frames)
      : data(static_cast<size_t>(count), std::vector<float>(static_cast<size_t>(frames), 7.0f)),
        silent(static_cast<size_t>(count), 0) {
    for (auto& d : data) ptrs.push_back(d.data());
  }
};

struct BaseRig {
  SoundEngine engine;
  TwoBankSound* sound;
  BaseRig() {
    auto s = std::make_unique<TwoBankSound>();
    sound = s.get();
    engine.SetSound(std::move(s));
    engine.SetSampleRate(44100.0);
    engine.SetPolyphony(8);
  }
  void Render(Channels& main, Channels& second, int32_t frames) {
    sound->proc.blocks.clear();
    engine.Render(main.ptrs.data(), main.silent.data(), static_cast<int32_t>(main.ptrs.size()),
                  second.ptrs.data(), second.silent.data(),
                  static_cast<int32_t>(second.ptrs.size()), nullptr, frames, 0);
    ASSERT_TRUE(engine.CheckInvariants());
  }
};

NoteID Key(int32_t k) { return MakeNoteID(k, nullptr); }

TEST(BaseEngineRender, NotesGoStraightToTheNoteListAndBothBanksRender) {
  BaseRig r;
  r.engine.Start(0, 0, 0);
  r.engine.NoteOn(Key(60), 0.5f, 10);
  // No queue: the note is pending in the note list at once.
  EXPECT_EQ(r.engine.Notes().Pending().size(), 1u);
  Channels main(2, 64), second(3, 64);
  r.Render(main, second, 64);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{10, 54}));
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(main.data[0][i], i < 10 ? 0.0f : 0.5f) << i;
    EXPECT_EQ(second.data[1][i], i < 10 ? 0.0f : 0.5f) << i;
  }
  EXPECT_EQ(main.silent, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(second.silent, (std::vector<uint8_t>{1, 0, 1}));
  EXPECT_EQ(main.data[1], std::vector<float>(64, 0.0f));
  EXPECT_EQ(second.data[2], std::vector<float>(64, 0.0f));

  // The release reaches the note list at its sample too.
  r.engine.NoteOff(Key(60), 0.5f, 64 + 20);
  Channels main2(2, 64), second2(2, 64);
  r.Render(main2, second2, 64);
  EXPECT_EQ(r.sound->proc.blocks, (std::vector<int32_t>{20, 44}));
  EXPECT_EQ(r.engine.Notes().Released().size(), 1u);
}

TEST(BaseEngineRender, RefusesBanksBeyondTheFlagsAndRendersNothingBeforeStart) {
  struct Case {
    int32_t mainCount, secondCount;
    bool started;
    bool written;
  } cases[] = {
      {33, 2, true, false},
      {2, 33, true, false},
      {32, 32, true, true},
      {2, 2, false, true},
  };
  for (const Case& c : cases) {
    BaseRig r;
    if (c.started) r.engine.Start(0, 0, 0);
    r.engine.NoteOn(Key(60), 0.5f, 0);
    Channels main(c.mainCount, 16), second(c.secondCount, 16);
    r.Render(main, second, 16);
    const float expected = c.written ? (c.started ? 0.5f : 0.0f) : 7.0f;
    EXPECT_EQ(main.data[0][5], expected) << c.mainCount << " " << c.secondCount;
    EXPECT_EQ(second.data[1][5], expected) << c.mainCount << " " << c.secondCount;
    EXPECT_EQ(main.silent[1], c.written ? 1 : 0);
    EXPECT_EQ(r.sound->proc.blocks.empty(), !(c.written && c.started));
    EXPECT_FALSE(r.engine.IsRendering());
  }
}

// Records how the engine starts a sound and answers string values from a small table.
struct PatchSound : EngineSound {
  int32_t banks = 0;
  int32_t firstBank = 0, firstProgram = 0;
  std::vector<std::pair<int32_t, int32_t>> loads;
  std::vector<bool> pushes;
  std::map<int32_t, WideString> strings;
  VoiceProc* GetProc() override { return nullptr; }
  int32_t GetBankCount() const override { return banks; }
  void GetFirstProgram(int32_t& bank, int32_t& program) const override {
    bank = firstBank;
    program = firstProgram;
  }
  void LoadProgram(int32_t bank, int32_t program) override { loads.emplace_back(bank, program); }
  void PushAllParametersSilently(bool restart) override { pushes.push_back(restart); }
  WideString GetStringParameterValue(int32_t id) const override {
    auto it = strings.find(id);
    if (it == strings.end()) throw std::out_of_range("Invalid ScalarPropertyInfo ID");
    return it->second;
  }
};

TEST(SoundEngine, ANewSoundStartsOnTheFirstProgramOrPushesItsValues) {
  struct Case {
    int32_t banks, firstBank, firstProgram;
    bool loads;
  } cases[] = {{0, 0, 0, false}, {1, 0, 0, true}, {3, 2, 5, true}};
  for (const Case& c : cases) {
    AnalogSynth::Engine e;
    e.SetSoundFlag(0);
    auto s = std::make_unique<PatchSound>();
    PatchSound* sound = s.get();
    s->banks = c.banks;
    s->firstBank = c.firstBank;
    s->firstProgram = c.firstProgram;
    e.SetSound(std::move(s));
    if (c.loads) {
      EXPECT_EQ(sound->loads,
                (std::vector<std::pair<int32_t, int32_t>>{{c.firstBank, c.firstProgram}}));
      EXPECT_TRUE(sound->pushes.empty());
    } else {
      EXPECT_TRUE(sound->loads.empty());
      EXPECT_EQ(sound->pushes, std::vector<bool>{true});
    }
  }
}

TEST(SoundEngine, StringValuesAreCopiesOfTheSoundsText) {
  SoundEngine e;
  EXPECT_EQ(e.GetStringParameterValue(3000), WideString());
  auto s = std::make_unique<PatchSound>();
  s->strings[3000] = u"Pad \u00e9t\u00e9";
  PatchSound* sound = s.get();
  e.SetSound(std::move(s));
  WideString copy = e.GetStringParameterValue(3000);
  EXPECT_EQ(copy, u"Pad \u00e9t\u00e9");
  copy += u"!";
  EXPECT_EQ(sound->strings[3000], u"Pad \u00e9t\u00e9");
  EXPECT_THROW(e.GetStringParameterValue(3001), std::out_of_range);

  struct Plain : EngineSound {
    VoiceProc* GetProc() override { return nullptr; }
  };
  e.SetSound(std::make_unique<Plain>());
  EXPECT_THROW(e.GetStringParameterValue(3000), std::out_of_range);
}

TEST(SoundEngine, SoundsReachTheEngineThroughTheSystemAndOwnerInterfaces) {
  auto creator = std::make_shared<int>(5);
  std::weak_ptr<int> watch = creator;
  auto engine = std::make_unique<AnalogSynth::Engine>(creator);
  creator.reset();
  EXPECT_FALSE(watch.expired());  // the engine keeps its creator alive

  System& system = *engine;
  SoundOwner& owner = *engine;
  system.SetSampleRate(22050.0);
  EXPECT_EQ(system.GetControlClock().period, 32);
  EXPECT_DOUBLE_EQ(system.GetTempoInfo().samplePeriod, 1.0 / 22050.0);
  system.SetSilenceThreshold(-60.0f);
  EXPECT_EQ(system.GetSilenceThreshold(), -60.0f);
  EXPECT_EQ(system.GetCurrentTuning(), system.GetTuning(0));
  system.Start(0, 0, 0);
  EXPECT_TRUE(engine->IsStarted());
  system.Stop();
  EXPECT_FALSE(system.IsStarted());

  owner.SetLearnTarget(42);
  EXPECT_TRUE(owner.IsLearnTarget(42));
  owner.ClearControllerAssignments();
  EXPECT_FALSE(owner.IsLearnTarget(42));
  EXPECT_EQ(owner.GetControllerForParameter(42), -1);
  // Pseudo-parameter 0: the bend range in cents.
  owner.SetPseudoParameter(0x40000000, 700.0f, 0);
  EXPECT_EQ(engine->Notes().Performance().bendRangeUp, 700.0f);
  EXPECT_TRUE(owner.IsPolyphonic());
  EXPECT_EQ(owner.SoundingNoteCount(), 0);
  EXPECT_TRUE(engine->CheckInvariants());

  const int32_t next = AnalogSynth::Engine().GetIdentifier();
  EXPECT_EQ(AnalogSynth::Engine().GetIdentifier(), next + 1);
  engine.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
