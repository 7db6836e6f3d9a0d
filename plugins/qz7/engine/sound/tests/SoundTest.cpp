// The synthesizer's sound inside its engine: program loads pushed over several renders, the
// client's coalesced changes, compare, value changes, the glues and the editor's operations
// while another thread renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CountingNew.h"
#include "PatchFixture.h"
#include "SynthDefFixture.h"
#include "TempDir.h"
#include "core/text/UtfConvert.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/engine/voice/AnalogSynthProc.h"
#include "qz7/patches/SoundFactory.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace {

using namespace VEXA_QXR_Lumora;

constexpr int32_t kANLG = 0x414E4C47;
constexpr int32_t kVolume = 1110;  // the bus pan, 0..1: a continuous sound parameter

struct Client : SoundClientInterface {
  std::vector<std::string> log;
  std::vector<int32_t> scalarIds;
  std::vector<float> scalarValues;
  void ParameterChanged(int32_t id, float value) override {
    scalarIds.push_back(id);
    scalarValues.push_back(value);
  }
  void StringParameterChanged(int32_t id, const WideString&) override {
    log.push_back("string " + std::to_string(id));
  }
  void ProgramChanged(int32_t bank, int32_t program, const WideString& bankName,
                      const WideString& programName) override {
    log.push_back("program " + std::to_string(bank) + " " + std::to_string(program) + " " +
                  ToUtf8(bankName) + " " + ToUtf8(programName));
  }
  void ModifiedChanged(bool modified) override {
    log.push_back(std::string("modified ") + (modified ? "1" : "0"));
  }
  void PatchListChanged() override { log.push_back("patch list"); }
  void BankChanged(int32_t bank) override { log.push_back("bank " + std::to_string(bank)); }
  void MidiNameDocumentChanged(const WideString&) override { log.push_back("midnam"); }
  void Clear() {
    log.clear();
    scalarIds.clear();
    scalarValues.clear();
  }
};

// A bank of two stored programs whose volumes differ from the default.
void StoreBank(int32_t bank, const WideString& name) {
  static bool stored = false;  // the definition and its store live as long as the process
  if (stored) return;
  stored = true;
  SoundDef& def = deftest::SynthDef();
  def.CreateBank(bank, name);
  const struct {
    int32_t program;
    float volume;
    const char16_t* name;
  } programs[] = {{0, 0.25f, u"Soft"}, {1, 0.75f, u"Loud"}};
  for (const auto& p : programs) {
    SoundPatch patch(def);
    patch.GetSettings().SetScalarValue(kVolume, p.volume);
    patch.SaveAs(bank, p.program, p.name);
  }
}

// The definition's store held by another thread, as a busy editor holds it, until released.
class StoreHeldElsewhere {
 public:
  StoreHeldElsewhere()
      : fThread([this] {
          const std::lock_guard store(deftest::SynthDef().StoreLock());
          fHeld.store(true);
          while (!fRelease.load()) std::this_thread::yield();
        }) {
    while (!fHeld.load()) std::this_thread::yield();
  }
  ~StoreHeldElsewhere() { Release(); }
  StoreHeldElsewhere(const StoreHeldElsewhere&) = delete;
  StoreHeldElsewhere& operator=(const StoreHeldElsewhere&) = delete;
  void Release() {
    fRelease.store(true);
    if (fThread.joinable()) fThread.join();
  }

 private:
  std::atomic<bool> fHeld{false}, fRelease{false};
  std::thread fThread;
};

struct SoundInEngine : ::testing::Test {
  SoundEngineGlue* glue = nullptr;
  SoundInterface* sound = nullptr;
  Client client;
  float left[64] = {}, right[64] = {};
  float* outputs[2] = {left, right};
  uint8_t silent[2] = {};

  void SetUp() override {
    deftest::SynthDef();
    StoreBank(0, u"Basics");
    glue = CreateEngineGlue(FSBundle());
    glue->SetSampleRate(48000.0f);
    glue->SetBlockSize(64);
    sound = glue->CreateSound(kANLG, 0);
    ASSERT_NE(sound, nullptr);
    sound->SetClient(&client);
  }
  void TearDown() override {
    if (!glue) return;  // a test released it
    glue->Stop();
    glue->Release();
  }
  Sound& TheSound() { return *sound->GetSound(); }
  int32_t PropertyCount() {
    return deftest::SynthDef().GetNumScalarProperties() +
           deftest::SynthDef().GetNumStringProperties();
  }
  void Render() { glue->RenderSegment(outputs, silent, 2, nullptr, 64, 0); }
};

TEST_F(SoundInEngine, CreateSoundInstallsTheSoundOnItsFirstProgram) {
  EXPECT_EQ(glue->GetEngine().GetSound(), sound->GetSound());
  EXPECT_EQ(sound->GetSoundDefInterface()->GetTypeCode(), kANLG);
  int32_t bank = -1, program = -1;
  bool modified = true;
  sound->GetProgramState(bank, program, modified);
  EXPECT_EQ(bank, 0);
  EXPECT_EQ(program, 0);
  EXPECT_FALSE(modified);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.25f);
  EXPECT_EQ(TheSound().GetPushIndex(), PropertyCount());  // pushed at once: not started

  // Unknown types and refused arguments leave the engine's sound in place.
  EXPECT_EQ(glue->CreateSound(0x12345678, 0), nullptr);
  EXPECT_EQ(glue->CreateSound(kANLG, 2), nullptr);
  EXPECT_EQ(glue->GetEngine().GetSound(), sound->GetSound());
  EXPECT_EQ(deftest::SynthDef().GetLiveSounds().size(), 1u);
}

TEST_F(SoundInEngine, ProgramLoadWhileStartedPushesInStepsAndReportsWhenDone) {
  sound->Idle();  // the first poll reports the state once
  client.Clear();
  glue->Start(0, 0, 0);
  sound->LoadProgram(0, 1);  // handed to the audio thread
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.25f);
  const int32_t total = PropertyCount();
  ASSERT_GT(total, 300);
  int32_t renders = 0;
  do {
    Render();
    ++renders;
    const int32_t expected = std::min(total, 100 * renders);
    ASSERT_EQ(TheSound().GetPushIndex(), expected) << renders;
    EXPECT_EQ(sound->IsLoading(), expected < total);
    sound->Idle();
    if (expected < total) {
      EXPECT_TRUE(client.scalarIds.empty() && client.log.empty()) << renders;
    }
  } while (TheSound().GetPushIndex() < total);
  EXPECT_EQ(renders, (total + 99) / 100);

  // One delivery: every scalar once in ascending order, then the program change.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < deftest::SynthDef().GetNumScalarProperties(); ++i) {
    const int32_t id = deftest::SynthDef().GetScalarPropertyInfoByIndex(i)->GetID();
    if (id >= 0) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(client.scalarIds, ids);
  const size_t volumeAt = std::lower_bound(ids.begin(), ids.end(), kVolume) - ids.begin();
  ASSERT_LT(volumeAt, client.scalarValues.size());
  EXPECT_FLOAT_EQ(client.scalarValues[volumeAt], 0.75f);
  EXPECT_EQ(client.log, std::vector<std::string>{"program 0 1 Basics Loud"});

  // The loaded program again, unmodified: nothing to load, nothing to report.
  client.Clear();
  sound->LoadProgram(0, 1);
  Render();
  sound->Idle();
  EXPECT_TRUE(client.scalarIds.empty() && client.log.empty());
}

TEST_F(SoundInEngine, ValueChangesAndCompare) {
  Sound& s = TheSound();
  sound->Idle();
  client.Clear();
  // Unknown ids are ignored; an unchanged value with ramp 0 is dropped, with a ramp sent again.
  EXPECT_FALSE(s.SetParameterValue(123456, 1.0f, 0.0f));
  EXPECT_FALSE(s.SetParameterValue(kVolume, 0.25f, 0.0f));
  EXPECT_FALSE(s.IsModified());
  EXPECT_TRUE(s.SetParameterValue(kVolume, 0.25f, 0.5f));
  EXPECT_TRUE(s.IsModified());
  sound->Idle();
  EXPECT_EQ(client.scalarIds, std::vector<int32_t>{kVolume});
  EXPECT_EQ(client.log, std::vector<std::string>{"modified 1"});

  // Edited 0.5 against saved 0.25: compare shows the saved values, unmodified; back again.
  sound->SetParameterValue(kVolume, 0.5f, 0.0f);  // from the client: not published back
  client.Clear();
  sound->ToggleCompare();
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.25f);
  EXPECT_FALSE(sound->IsNotComparing());
  bool modified = true;
  int32_t bank = 0, program = 0;
  sound->GetProgramState(bank, program, modified);
  EXPECT_FALSE(modified);
  EXPECT_TRUE(sound->IsModified());
  sound->ToggleCompare();
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.5f);
  EXPECT_TRUE(sound->IsNotComparing());

  // An edit while comparing drops the edited version: the saved one is the other set now.
  sound->ToggleCompare();
  sound->SetParameterValue(kVolume, 0.125f, 0.0f);
  EXPECT_TRUE(sound->IsNotComparing());
  sound->ToggleCompare();
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.25f);
  sound->ToggleCompare();
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.125f);

  // A program that is not modified does not compare.
  sound->LoadProgram(0, 1);
  ASSERT_FALSE(sound->IsModified());
  sound->ToggleCompare();
  EXPECT_TRUE(sound->IsNotComparing());
}

TEST_F(SoundInEngine, GlueAnswersTheProcessorsModulationQueries) {
  // The definition made the synthesizer's voice processor; the glue forwards its queries.
  auto* glue2 = dynamic_cast<AnalogSynth::SndInterface*>(sound);
  ASSERT_NE(glue2, nullptr);
  ASSERT_NE(dynamic_cast<AnalogSynth::Proc*>(TheSound().GetProc()), nullptr);
  constexpr int32_t kChorusMix = 1904;
  EXPECT_EQ(std::bit_cast<uint32_t>(glue2->GetNoteModulation(kChorusMix)), 0xFFC00000u);
  EXPECT_FALSE(glue2->IsModulatorUsed(2));
  const ModulationSlotRecord* slots = FindModulationSlots(kChorusMix);
  ASSERT_NE(slots, nullptr);
  sound->SetParameterValue(1720, 7.0f, 0.0f);  // modulator 3: the random source
  sound->SetParameterValue(slots->enabledBase + 2, 1.0f, 0.0f);
  sound->SetParameterValue(slots->valueBase + 2, 0.5f, 0.0f);
  EXPECT_TRUE(glue2->IsModulatorUsed(2));
  std::vector<int32_t> ids{99};
  glue2->ListModulatedProperties(2, ids);
  EXPECT_EQ(ids, std::vector<int32_t>{kChorusMix});
  glue2->ListModulatedProperties(3, ids);
  EXPECT_TRUE(ids.empty());
  // A voice's random draw becomes the processor's value at the next control tick; the live
  // value is the base plus half of it.
  glue->Start(0, 0, 0);
  glue->GetEngine().NoteOn(MakeNoteID(60, nullptr), 1.0f, glue->GetEngine().Now());
  Render();
  Render();
  const float random = glue2->GetModulatorValue(2);
  EXPECT_GT(random, 0.0f);
  EXPECT_LT(random, 1.0f);
  EXPECT_FLOAT_EQ(glue2->GetNoteModulation(kChorusMix),
                  sound->GetParameterValue(kChorusMix) + 0.5f * random);
  EXPECT_EQ(glue2->GetModulatorValue(16), 0.0f);
}

TEST_F(SoundInEngine, ProgramSelectionEdgeCases) {
  Client& c = client;
  sound->Idle();
  // A program the bank lacks loads the bank's first program.
  sound->LoadProgram(0, 9);
  EXPECT_EQ(TheSound().GetProgram(), 0);
  sound->SelectProgram(0, 1, true);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
  // A modified program: selecting it does nothing, loading it again discards the edit.
  sound->SetParameterValue(kVolume, 0.5f, 0.0f);
  sound->SelectProgram(0, 1, true);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.5f);
  sound->LoadProgram(0, 1);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
  // An absent bank changes nothing.
  sound->LoadProgram(77, 0);
  EXPECT_EQ(TheSound().GetBank(), 0);
  EXPECT_EQ(TheSound().GetProgram(), 1);
  // A bank edit reaches the client as patch-list notifications.
  sound->Idle();
  c.Clear();
  deftest::SynthDef().CreateBank(5, u"Spare");
  sound->Idle();
  EXPECT_EQ(c.log, (std::vector<std::string>{"patch list", "bank 0", "midnam"}));
  deftest::SynthDef().DeleteBank(5);
}

// A bank edit made while the engine is stopped is reported once: starting the engine again
// does not report it a second time.
TEST_F(SoundInEngine, StoppedBankEditIsReportedOnceAcrossARestart) {
  glue->Start(0, 0, 0);
  Render();  // the audio thread reads the store's counter
  glue->Stop();
  sound->Idle();
  client.Clear();
  TheSound().RequestCreateBank(5, u"Spare");  // stopped: runs here
  sound->Idle();
  EXPECT_EQ(client.log, (std::vector<std::string>{"patch list", "bank 0", "midnam"}));
  client.Clear();
  glue->Start(0, 0, 0);
  sound->Idle();
  Render();
  sound->Idle();
  EXPECT_EQ(client.log, std::vector<std::string>{});
  glue->Stop();
  TheSound().RequestDeleteBank(5);
}

// Edits handed to the audio thread that no render carried out: stopping the engine carries
// them out in order, and so does removing the sound while its engine still runs.
TEST_F(SoundInEngine, EditsLeftToTheAudioThreadRunWhenItRendersNoMore) {
  struct Case {
    const char* name;
    bool engineLives;
    std::function<void(SoundInEngine&)> end;
  };
  const Case cases[] = {
      {"engine stopped", true, [](SoundInEngine& t) { t.glue->Stop(); }},
      {"sound replaced", true, [](SoundInEngine& t) { t.sound = t.glue->CreateSound(kANLG, 0); }},
      // Last: the engine goes with its sound.
      {"engine released", false,
       [](SoundInEngine& t) {
         t.glue->Release();
         t.glue = nullptr;
       }},
  };
  SoundPatchMgr& store = deftest::SynthDef().GetPatchMgr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // each case on an engine of its own
    SetUp();
    glue->Start(0, 0, 0);
    glue->SendShortMIDI(0x90, 60, 100, glue->GetEngine().Now());
    Render();
    glue->SendShortMIDI(0x80, 60, 0, glue->GetEngine().Now());
    Render();  // the note sounds out its release
    Sound& s = TheSound();
    s.RequestCreateBank(7, u"Late");
    s.RequestRenameBank(7, u"Later");          // fails unless the bank was made first
    s.RequestRandomizeSection(3, 0x07, 1.0f);  // ends the released note first
    s.RequestSetLearnTarget(kVolume);
    ASSERT_EQ(store.FindBank(7), nullptr);  // handed over only
    c.end(*this);
    if (c.engineLives) {
      EXPECT_EQ(glue->GetEngine().GetLearnTarget(), kVolume);
    }
    EXPECT_NE(store.FindBank(7), nullptr);
    if (store.FindBank(7)) {
      EXPECT_EQ(ToUtf8(store.GetBankName(7)), "Later");
      deftest::SynthDef().DeleteBank(7);
    }
  }
}

// A program change and an edit that a render put off while another thread held the store,
// and an edit handed over after that render: the stop carries them out, in their order.
TEST_F(SoundInEngine, EditsPutOffWhileTheStoreWasHeldRunWhenTheEngineStops) {
  glue->Start(0, 0, 0);
  Render();
  Sound& s = TheSound();
  StoreHeldElsewhere editor;
  s.RequestCreateBank(7, u"Late");
  glue->SendShortMIDI(0xC0, 1, 0, glue->GetEngine().Now());
  Render();  // finds the store held: both wait
  s.RequestRenameBank(7, u"Later");
  editor.Release();
  SoundPatchMgr& store = deftest::SynthDef().GetPatchMgr();
  ASSERT_EQ(store.FindBank(7), nullptr);
  EXPECT_EQ(s.GetProgram(), 0);
  glue->Stop();
  ASSERT_NE(store.FindBank(7), nullptr);
  EXPECT_EQ(ToUtf8(store.GetBankName(7)), "Later");
  EXPECT_EQ(s.GetProgram(), 1);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
  EXPECT_FALSE(sound->IsLoading());  // stopped: pushed at once
  deftest::SynthDef().DeleteBank(7);
}

// A save that throws reports false and leaves the sound as it was; a save as a new program
// moves the sound there and reports the program.
TEST_F(SoundInEngine, SavesReportFailureAndMoveTheSound) {
  sound->SetParameterValue(kVolume, 0.5f, 0.0f);
  sound->Idle();
  client.Clear();
  EXPECT_FALSE(sound->SaveProgramAs(0, -1, u"Nowhere"));
  EXPECT_TRUE(sound->IsModified());
  EXPECT_EQ(TheSound().GetBank(), 0);
  EXPECT_EQ(TheSound().GetProgram(), 0);

  ASSERT_TRUE(sound->SaveProgramAs(0, 5, u"Middle"));
  EXPECT_FALSE(sound->IsModified());
  EXPECT_EQ(TheSound().GetProgram(), 5);
  sound->Idle();
  EXPECT_EQ(client.log, (std::vector<std::string>{"program 0 5 Basics Middle", "modified 0",
                                                  "patch list", "bank 0", "midnam"}));
  // Stored as saved: loading it elsewhere and back gives the saved value.
  sound->LoadProgram(0, 1);
  sound->LoadProgram(0, 5);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.5f);
  deftest::SynthDef().DeleteProgram(0, 5);
}

// Value texts "for" a sound read that sound's values: oscillator 1's key follow at 0 makes its
// pitch a frequency from middle C.
TEST_F(SoundInEngine, ValueTextsReadTheSoundsValues) {
  struct Source : SoundContextSource {
    Sound* sound = nullptr;
    Sound* GetContextSound() const override { return sound; }
  } source;
  source.sound = &TheSound();
  ASSERT_TRUE(TheSound().SetParameterValue(1002, 0.0f, 0.5f));
  IParameter* pitch = sound->GetSoundDefInterface()->GetParameter(1003);
  WideString text, unit;
  pitch->GetValueTextFor(1200, &source, text, unit);
  pitch->Release();
  EXPECT_EQ(ToUtf8(text) + " " + ToUtf8(unit), "523.3 Hz");
}

// The editor's randomize of one property acts on it even when section randomizing leaves it out
// (the ramps, an oscillator's key follow); a section request still skips them.
TEST_F(SoundInEngine, RandomizingOnePropertyIsForced) {
  auto* synth = dynamic_cast<AnalogSynth::SndInterface*>(sound);
  ASSERT_NE(synth, nullptr);
  constexpr int32_t kRamp1 = 1600, kRamp2 = 1610, kKeyFollow3 = 1042, kFirstAmount = 11656;
  synth->RandomizeSection(3, 0x07, 1.0f);
  EXPECT_EQ(sound->GetParameterValue(kKeyFollow3), 1.0f);
  EXPECT_EQ(sound->GetParameterValue(kFirstAmount), 0.0f);

  const struct {
    const char* what;
    std::function<void()> request;
    int32_t id;
  } rows[] = {
      {"value", [&] { sound->RandomizeProperty(kRamp1, 1.0f); }, kRamp1},
      {"value by flags", [&] { synth->RandomizePropertyWithFlags(kRamp2, 1, 1.0f); }, kRamp2},
      {"amounts", [&] { synth->RandomizePropertyWithFlags(kKeyFollow3, 2, 1.0f); }, kFirstAmount},
  };
  for (const auto& r : rows) {
    const float before = sound->GetParameterValue(r.id);
    r.request();
    EXPECT_NE(sound->GetParameterValue(r.id), before) << r.what;
  }
}

// Other threads read a copy of the patch's values that follows every change: a value and a
// string set, both value sets swapped by compare and back. Unknown ids still throw.
TEST(SoundValues, TheSharedCopyFollowsThePatch) {
  patchfixture::FixtureDef def;
  Sound s(nullptr, nullptr, &def, 0);
  constexpr int32_t kText = 2000;
  EXPECT_FLOAT_EQ(s.GetParameterValue(patchfixture::kDepth), 1.0f);
  EXPECT_EQ(ToUtf8(s.GetStringParameterValue(kText)), "plain");
  s.SetParameterValue(patchfixture::kDepth, 4.0f, 0.0f);
  s.SetStringParameterValue(kText, u"edited", false);
  const struct {
    float depth;
    const char* text;
  } rows[] = {{4.0f, "edited"}, {1.0f, "plain"}, {4.0f, "edited"}};
  for (const auto& r : rows) {
    EXPECT_FLOAT_EQ(s.GetParameterValue(patchfixture::kDepth), r.depth) << r.text;
    EXPECT_EQ(ToUtf8(s.GetStringParameterValue(kText)), r.text);
    s.ToggleCompare();
  }
  EXPECT_THROW(s.GetParameterValue(999), std::out_of_range);
  EXPECT_THROW(s.GetStringParameterValue(kText + 1), std::out_of_range);
}

TEST(SoundEngineGlue, SamplePositionsConvertWithoutOverflow) {
  const struct {
    double position;
    uint64_t count;
  } rows[] = {{0.0, 0},
              {1.75, 1},
              {-3.0, 0},
              {9223372036854775808.0, uint64_t{1} << 63},
              {9223372036854777856.0, (uint64_t{1} << 63) + 2048},
              {1e30, UINT64_MAX}};
  for (const auto& r : rows) EXPECT_EQ(SamplePositionToCount(r.position), r.count) << r.position;
}

// The editor drops the changes waiting for it while the audio thread publishes values that
// change inside the engine (a learned controller): the client data keeps one writer, so the
// drop is carried out by the next render, and what it drops never reaches the client.
TEST_F(SoundInEngine, DiscardedChangesWhileRendering) {
  glue->Start(0, 0, 0);
  Sound& s = TheSound();
  const auto fromEngine = [&](float value) { s.SetParameterValue(kVolume, value, uint64_t{0}); };
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int i = 0; !done.load(); ++i) {
      for (int j = 0; j < 64; ++j) fromEngine(0.125f * static_cast<float>(1 + (i + j) % 4));
      Render();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    sound->DiscardClientChanges();
    sound->Idle();
  }
  done.store(true);
  audio.join();
  Render();
  sound->Idle();
  client.Clear();
  fromEngine(0.875f);
  sound->DiscardClientChanges();
  sound->Idle();  // not yet carried out
  EXPECT_EQ(client.scalarIds, std::vector<int32_t>{kVolume});
  client.Clear();
  fromEngine(0.625f);
  sound->DiscardClientChanges();
  Render();
  sound->Idle();
  EXPECT_TRUE(client.scalarIds.empty());
}

// The editor loads, compares and randomises while the audio thread renders; the client polls.
TEST_F(SoundInEngine, EditorOperationsWhileRendering) {
  glue->Start(0, 0, 0);
  auto* synth = dynamic_cast<AnalogSynth::SndInterface*>(sound);
  ASSERT_NE(synth, nullptr);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    while (!done.load()) Render();
    for (int i = 0; i < 200; ++i) Render();  // what was handed over last lands too
  });
  for (int i = 0; i < 60; ++i) {
    sound->LoadProgram(0, i % 2);
    synth->RandomizePropertyWithFlags(kVolume, 1, 0.5f);
    sound->ToggleCompare();
    sound->Idle();
  }
  sound->LoadProgram(0, 0);
  sound->LoadProgram(0, 1);
  done.store(true);
  audio.join();
  sound->Idle();
  EXPECT_TRUE(TheSound().CheckInvariants());
  EXPECT_FALSE(sound->IsLoading());
  EXPECT_EQ(TheSound().GetProgram(), 1);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
  EXPECT_FALSE(sound->IsModified());
}

// Values, patch information, saves and bank edits from the editor while the audio thread
// renders: all of them reach the patch and the store through the audio thread.
TEST_F(SoundInEngine, SavesAndPatchEditsWhileRendering) {
  glue->Start(0, 0, 0);
  Sound& s = TheSound();
  std::atomic<bool> done{false};
  std::thread audio([&] {
    while (!done.load()) Render();
  });
  for (int i = 0; i < 20; ++i) {
    sound->SetParameterValue(kVolume, 0.125f * static_cast<float>(1 + i % 4), 0.0f);
    sound->SetAuthor(u"Me");
    sound->SetComment(u"Racing");
    s.RequestCreateBank(6, u"Spare");
    s.RequestRenameBank(6, u"Extra");
    EXPECT_FALSE(sound->SaveProgramAs(0, -1, u"Nowhere")) << i;  // the store's error comes back
    EXPECT_TRUE(sound->SaveProgramAs(0, 7, u"Racer")) << i;
    EXPECT_FALSE(sound->IsModified()) << i;
    sound->SetTitle(u"Renamed");
    EXPECT_TRUE(sound->SaveProgram()) << i;
    sound->Idle();
  }
  done.store(true);
  audio.join();
  glue->Stop();
  SoundPatchMgr& store = deftest::SynthDef().GetPatchMgr();
  EXPECT_EQ(s.GetProgram(), 7);
  EXPECT_FALSE(sound->IsModified());
  EXPECT_EQ(ToUtf8(store.GetProgramName(0, 7)), "Renamed");
  EXPECT_EQ(ToUtf8(s.GetStoredAuthor(0, 7)), "Me");
  EXPECT_EQ(ToUtf8(s.GetStoredComment(0, 7)), "Racing");
  EXPECT_EQ(ToUtf8(store.GetBankName(6)), "Extra");
  // Stored as saved: loading it elsewhere and back gives the last value set (0.5).
  sound->LoadProgram(0, 1);
  sound->LoadProgram(0, 7);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.5f);
  s.RequestDeleteProgram(0, 7);
  s.RequestDeleteBank(6);
  EXPECT_EQ(store.GetNumPrograms(0), 2);
  EXPECT_THROW(store.GetBankName(6), std::exception);
}

// The editor reads the processor's modulation and the delay's flags while the audio thread
// renders a note and applies the editor's slot and delay changes.
TEST_F(SoundInEngine, ProcessorQueriesWhileRendering) {
  auto* synth = dynamic_cast<AnalogSynth::SndInterface*>(sound);
  ASSERT_NE(synth, nullptr);
  constexpr int32_t kChorusMix = 1904, kLeftNote = 1914;
  constexpr float kBar = 30.0f, kQuarter = 17.0f;  // 4 s and 1 s at 60 beats a minute
  const ModulationSlotRecord* slots = FindModulationSlots(kChorusMix);
  ASSERT_NE(slots, nullptr);
  sound->SetParameterValue(1720, 7.0f, 0.0f);  // modulator 3: the random source
  // The delay in slot 2, synced, both times a quarter.
  for (const auto& [id, v] :
       {std::pair{1918, 0.0f}, {1905, 1.0f}, {1914, kQuarter}, {1915, kQuarter}, {1916, 1.0f}})
    sound->SetParameterValue(id, v, 0.0f);
  glue->SetTransport(1, 0.0, 0.0, 480.0, 4.0, 1.0, 1.0 / 480.0);
  glue->Start(0, 0, 0);
  glue->GetEngine().NoteOn(MakeNoteID(60, nullptr), 1.0f, glue->GetEngine().Now());
  std::atomic<bool> done{false};
  std::thread audio([&] {
    while (!done.load()) Render();
  });
  std::vector<int32_t> ids;
  for (int i = 0; i < 400; ++i) {
    sound->SetParameterValue(slots->enabledBase + 2, static_cast<float>(i % 2), 0.0f);
    sound->SetParameterValue(slots->valueBase + 2, 0.25f * static_cast<float>(i % 4), 0.0f);
    sound->SetParameterValue(kLeftNote, i % 2 != 0 ? kBar : kQuarter, 0.0f);
    const float random = synth->GetModulatorValue(2);
    EXPECT_TRUE(random >= 0.0f && random < 1.0f) << i << " " << random;
    const float live = synth->GetNoteModulation(kChorusMix);
    EXPECT_TRUE(std::bit_cast<uint32_t>(live) == 0xFFC00000u || std::isfinite(live)) << i;
    synth->ListModulatedProperties(2, ids);
    EXPECT_TRUE(ids.empty() || ids == std::vector<int32_t>{kChorusMix}) << i;
    uint8_t left = 9, right = 9;
    synth->GetDelayFlags(left, right);
    EXPECT_LE(left, 1) << i;
    EXPECT_EQ(right, 0) << i;
  }
  done.store(true);
  audio.join();
  Render();
  Render();  // the last changes and a control tick after them
  // The last round switched the slot on at 0.75 and set a bar on the left.
  EXPECT_TRUE(synth->IsModulatorUsed(2));
  synth->ListModulatedProperties(2, ids);
  EXPECT_EQ(ids, std::vector<int32_t>{kChorusMix});
  const float random = synth->GetModulatorValue(2);
  EXPECT_FLOAT_EQ(synth->GetNoteModulation(kChorusMix),
                  sound->GetParameterValue(kChorusMix) + 0.75f * random);
  uint8_t left = 9, right = 9;
  synth->GetDelayFlags(left, right);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
}

// The editor sets a learn target, reads the sounding notes and the assignment and removes it
// while the audio thread renders notes and a controller from MIDI; then, on one thread, a
// learned controller, its removal and a note show in the answers.
TEST_F(SoundInEngine, LearnAndNoteCountWhileRendering) {
  glue->Start(0, 0, 0);
  constexpr uint8_t kLearned = 20, kOther = 21;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int i = 0; !done.load(); ++i) {
      glue->SendShortMIDI(0x90, 60, 100, glue->GetEngine().Now());
      glue->SendShortMIDI(0xB0, kLearned, static_cast<uint8_t>(i & 0x7F), glue->GetEngine().Now());
      Render();
      glue->SendShortMIDI(0x80, 60, 0, glue->GetEngine().Now());
      Render();
    }
  });
  for (int i = 0; i < 200; ++i) {
    sound->SetLearnTarget(kVolume);
    const int32_t notes = sound->SoundingNoteCount();
    EXPECT_TRUE(notes >= 0 && notes <= 64) << i << " " << notes;
    const int32_t cc = sound->GetControllerForParameter(kVolume);
    EXPECT_TRUE(cc == -1 || cc == kLearned) << i << " " << cc;
    EXPECT_FALSE(sound->IsLearnTarget(kVolume + 1)) << i;
    sound->RemoveControllerAssignment(kVolume);
  }
  done.store(true);
  audio.join();
  glue->ResetNotes();
  sound->SetLearnTarget(kVolume);
  EXPECT_TRUE(sound->IsLearnTarget(kVolume));  // at once, before a render carries it out
  Render();
  EXPECT_TRUE(sound->IsLearnTarget(kVolume));
  glue->SendShortMIDI(0xB0, kOther, 64, glue->GetEngine().Now());
  Render();
  Render();
  EXPECT_FALSE(sound->IsLearnTarget(kVolume));
  EXPECT_EQ(sound->GetControllerForParameter(kVolume), kOther);
  sound->ClearControllerAssignments();
  EXPECT_EQ(sound->GetControllerForParameter(kVolume), -1);
  Render();
  EXPECT_EQ(sound->GetControllerForParameter(kVolume), -1);
  EXPECT_EQ(sound->SoundingNoteCount(), 0);
  glue->SendShortMIDI(0x90, 64, 100, glue->GetEngine().Now());
  Render();
  Render();
  EXPECT_EQ(sound->SoundingNoteCount(), 1);
}

// MIDI that moves sound parameters (a learned controller, NRPN data entry) publishes their
// values for the editor from the audio thread, which must not allocate to do so.
TEST_F(SoundInEngine, MidiParameterChangesAllocateNothingOnTheAudioThread) {
  constexpr uint8_t kLearned = 20;
  constexpr int32_t kChorusMix = 1904;
  glue->Start(0, 0, 0);
  sound->SetLearnTarget(kVolume);
  Render();  // the learn target reaches the engine
  glue->SendShortMIDI(0xB0, kLearned, 1, glue->GetEngine().Now());
  Render();
  Render();
  ASSERT_EQ(sound->GetControllerForParameter(kVolume), kLearned);
  sound->Idle();  // the editor takes what was published; the next changes go to the other record
  client.Clear();
  auto send = [&](uint8_t status, uint8_t a, uint8_t b) {
    glue->SendShortMIDI(status, a, b, glue->GetEngine().Now());
  };
  const long news = vexatest::CountedNews();
  vexatest::CountAllocationsOnThisThread(true);
  for (uint8_t v : {0, 40, 127}) {
    send(0xB0, kLearned, v);
    send(0xB0, 99, kChorusMix >> 7);  // NRPN, then its data entry
    send(0xB0, 98, kChorusMix & 0x7F);
    send(0xB0, 6, v);
    Render();
  }
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_EQ(vexatest::CountedNews() - news, 0);
  sound->Idle();
  EXPECT_EQ(client.scalarIds, (std::vector<int32_t>{kVolume, kChorusMix}));
}

// Two engines share the definition's store. The first one's audio thread loads programs and
// creates and deletes a bank for the editor, the second one's loads programs on MIDI program
// changes; meanwhile the editor reads values, navigates, reads stored texts and lists banks.
TEST_F(SoundInEngine, ValuesAndStoreReadWhileTwoEnginesRender) {
  SoundEngineGlue* other = CreateEngineGlue(FSBundle());
  other->SetSampleRate(48000.0f);
  other->SetBlockSize(64);
  SoundInterface* second = other->CreateSound(kANLG, 0);
  ASSERT_NE(second, nullptr);
  other->Start(0, 0, 0);
  glue->Start(0, 0, 0);
  Sound& s = TheSound();
  SoundDefInterface* definition = sound->GetSoundDefInterface();
  std::atomic<bool> done{false};
  std::thread audio([&] {
    while (!done.load()) Render();
    for (int i = 0; i < 200; ++i) Render();  // what was handed over last lands too
  });
  float l[64] = {}, r[64] = {};
  float* out[2] = {l, r};
  uint8_t quiet[2] = {};
  auto renderOther = [&] { other->RenderSegment(out, quiet, 2, nullptr, 64, 0); };
  std::thread midi([&] {
    for (int i = 0; !done.load(); ++i) {
      other->SendShortMIDI(0xC0, static_cast<uint8_t>(i % 2), 0, 0);
      renderOther();
    }
    other->SendShortMIDI(0xC0, 1, 0, 0);
  });
  for (int i = 0; i < 100; ++i) {
    sound->LoadProgram(0, i % 2);
    if (i % 2 == 0) {
      s.RequestCreateBank(8, u"Spare");
    } else {
      s.RequestDeleteBank(8);
    }
    const float volume = sound->GetParameterValue(kVolume);
    EXPECT_TRUE(volume == 0.25f || volume == 0.75f) << i << " " << volume;
    int32_t bank = -1, program = -1;
    sound->GetNextProgram(bank, program);
    EXPECT_GE(bank, 0) << i;
    EXPECT_GE(program, 0) << i;
    EXPECT_EQ(ToUtf8(s.GetStoredAuthor(0, 1)), "") << i;
    WideString name;
    EXPECT_TRUE(definition->GetNthBank(0, bank, name)) << i;
    EXPECT_THROW(sound->GetStringParameterValue(1), std::out_of_range);  // no strings here
    sound->Idle();
  }
  sound->LoadProgram(0, 1);
  done.store(true);
  audio.join();
  midi.join();
  Render();  // a selection that found the store held lands in the next render
  renderOther();
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
  EXPECT_FLOAT_EQ(second->GetParameterValue(kVolume), 0.75f);
  EXPECT_EQ(second->GetSound()->GetProgram(), 1);
  EXPECT_THROW(deftest::SynthDef().GetPatchMgr().GetBankName(8), std::out_of_range);
  EXPECT_TRUE(s.CheckInvariants());
  other->Stop();
  other->Release();
}

// A bank listed while a sound exists (here an imported one) has its programs read as it is
// listed: a program change on the audio thread copies the stored values, allocating nothing
// and reading no document. The documents are gone from disk by then, so a late read would
// find defaults.
TEST_F(SoundInEngine, ProgramChangesCopyProgramsReadWhenTheirBankWasListed) {
  SoundDef& def = deftest::SynthDef();
  vexatest::TempDir exported{"qz7programs"};
  const std::string folder = def.ExportBank(0, exported.Path().string());
  ASSERT_FALSE(folder.empty());
  std::vector<int32_t> banks;
  for (int32_t i = 0; i < def.GetPatchMgr().GetNumBanks(); ++i)
    banks.push_back(def.GetPatchMgr().GetNthBank(i));
  def.ImportBanks(folder);
  int32_t imported = -1;
  for (int32_t i = 0; i < def.GetPatchMgr().GetNumBanks(); ++i)
    if (std::find(banks.begin(), banks.end(), def.GetPatchMgr().GetNthBank(i)) == banks.end())
      imported = def.GetPatchMgr().GetNthBank(i);
  ASSERT_GE(imported, 0);
  const std::filesystem::path copies =
      std::filesystem::path(def.GetPatchMgr().GetRootFolder()) / std::to_string(imported);
  ASSERT_TRUE(std::filesystem::is_directory(copies));
  for (const auto& entry : std::filesystem::directory_iterator(copies))
    if (entry.is_regular_file()) std::filesystem::remove(entry.path());

  glue->Start(0, 0, 0);
  Render();  // the audio thread's first render
  sound->Idle();
  client.Clear();
  auto send = [&](uint8_t status, uint8_t a, uint8_t b) {
    glue->SendShortMIDI(status, a, b, glue->GetEngine().Now());
  };
  std::vector<float> volumes;
  volumes.reserve(3);
  const long news = vexatest::CountedNews(), deletes = vexatest::CountedDeletes();
  vexatest::CountAllocationsOnThisThread(true);
  for (uint8_t program : {1, 0, 1}) {
    send(0xB0, 0, static_cast<uint8_t>(imported >> 7));
    send(0xB0, 32, static_cast<uint8_t>(imported & 0x7F));
    send(0xC0, program, 0);
    Render();
    for (int i = 0; i < 100 && sound->IsLoading(); ++i) Render();
    volumes.push_back(sound->GetParameterValue(kVolume));
  }
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_EQ(vexatest::CountedNews() - news, 0);
  EXPECT_EQ(vexatest::CountedDeletes() - deletes, 0);
  EXPECT_EQ(volumes, (std::vector<float>{0.75f, 0.25f, 0.75f}));
  sound->Idle();
  EXPECT_EQ(client.log,
            std::vector<std::string>{"program " + std::to_string(imported) + " 1 Basics Loud"});
  int32_t bank = -1, program = -1;
  bool modified = true;
  sound->GetProgramState(bank, program, modified);
  EXPECT_EQ(bank, imported);
  EXPECT_EQ(program, 1);
  EXPECT_FALSE(modified);
  def.DeleteBank(imported);
}

// A program change that finds the store held by another thread waits for the next render
// that finds it free; waiting allocates nothing either.
TEST_F(SoundInEngine, ProgramChangeWaitingForTheStoreAllocatesNothing) {
  glue->Start(0, 0, 0);
  Render();
  StoreHeldElsewhere editor;
  const long news = vexatest::CountedNews(), deletes = vexatest::CountedDeletes();
  vexatest::CountAllocationsOnThisThread(true);
  glue->SendShortMIDI(0xC0, 1, 0, glue->GetEngine().Now());
  Render();
  Render();
  const int32_t whileHeld = TheSound().GetProgram();
  vexatest::CountAllocationsOnThisThread(false);
  editor.Release();
  EXPECT_EQ(vexatest::CountedNews() - news, 0);
  EXPECT_EQ(vexatest::CountedDeletes() - deletes, 0);
  EXPECT_EQ(whileHeld, 0);
  Render();
  for (int i = 0; i < 100 && sound->IsLoading(); ++i) Render();
  EXPECT_EQ(TheSound().GetProgram(), 1);
  EXPECT_FLOAT_EQ(sound->GetParameterValue(kVolume), 0.75f);
}

}  // namespace
