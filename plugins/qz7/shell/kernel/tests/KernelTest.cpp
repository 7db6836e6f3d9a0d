// The synthesizer kernel over the real engine, sound and synth definition: host values sent
// once and then only when they change, the editor's hand-offs (change list, program change)
// applied at the next block, MIDI that waits while the host holds its queue, the idle step,
// the settings and their parameter definitions, and the default property values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../../../../framework/core/tests/MidiTestSupport.h"
#include "SynthDefFixture.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/engine/voice/AnalogSynthProc.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/shell/kernel/StereoZunKernel.h"
#include "win/Clock.h"

namespace {

using namespace qz7;
using VEXA_QXR_Lumora::SystemInterface;
using Call = std::pair<int32_t, float>;

// The engine glue with the kernel's calls into the engine recorded: every call goes on to a
// real engine.
class RecordingGlue final : public SystemInterface {
 public:
  RecordingGlue() : fGlue(VEXA_QXR_Lumora::CreateEngineGlue(FSBundle())) {}
  void Release() override {
    fGlue->Release();
    delete this;
  }
  void SetRealtimeMode(bool on) override { fGlue->SetRealtimeMode(on); }
  bool IsStarted() override { return fGlue->IsStarted(); }
  void Start(int32_t a, int32_t b, int32_t c) override { fGlue->Start(a, b, c); }
  void Stop() override { fGlue->Stop(); }
  void ResetNotes() override { fGlue->ResetNotes(); }
  void ReleaseAllNotes(uint64_t time) override { fGlue->ReleaseAllNotes(time); }
  void SetSampleRate(float rate) override { fGlue->SetSampleRate(rate); }
  void SetBlockSize(int32_t frames) override { fGlue->SetBlockSize(frames); }
  void SetControlRate(float rate) override { fGlue->SetControlRate(rate); }
  void SetSilenceThreshold(float dB) override { fGlue->SetSilenceThreshold(dB); }
  float GetSilenceThreshold() override { return fGlue->GetSilenceThreshold(); }
  void SetTransport(int32_t playing, double position, double ticks, double ticksPerBeat,
                    double beatsPerBar, double secondsPerBeat, double secondsPerTick) override {
    transports.push_back({double(playing), position, ticks, ticksPerBeat, beatsPerBar,
                          secondsPerBeat, secondsPerTick});
    fGlue->SetTransport(playing, position, ticks, ticksPerBeat, beatsPerBar, secondsPerBeat,
                        secondsPerTick);
  }
  void SendMIDI(const uint8_t* bytes, uint16_t count, uint64_t time) override {
    midi.push_back({std::vector<uint8_t>(bytes, bytes + count), time});
    fGlue->SendMIDI(bytes, count, time);
  }
  void SendShortMIDI(uint8_t status, uint8_t data1, uint8_t data2, uint64_t time) override {
    fGlue->SendShortMIDI(status, data1, data2, time);
  }
  void SetTime(uint64_t now) override { fGlue->SetTime(now); }
  void RenderSegment(float** outputs, uint8_t* silent, int32_t count, void* hostArgs,
                     int32_t frames, int32_t offset) override {
    log.push_back("render " + std::to_string(offset) + "+" + std::to_string(frames));
    if (throwInRender) throw std::runtime_error("render");
    fGlue->RenderSegment(outputs, silent, count, hostArgs, frames, offset);
  }
  WideString GetStringParameter(int32_t id) override { return fGlue->GetStringParameter(id); }
  void SetStringParameter(int32_t id, const WideString& text) override {
    fGlue->SetStringParameter(id, text);
  }
  void SetParameter(int32_t id, float value, uint64_t time) override {
    sent.push_back({id, value});
    if (logSends) log.push_back("set " + std::to_string(id));
    fGlue->SetParameter(id, value, time);
  }
  VEXA_QXR_Lumora::SoundInterface* CreateSound(int32_t type, int32_t argument) override {
    return fGlue->CreateSound(type, argument);
  }

  void Clear() {
    sent.clear();
    log.clear();
    midi.clear();
    transports.clear();
  }

  struct Midi {
    std::vector<uint8_t> bytes;
    uint64_t time;
  };
  std::vector<Call> sent;
  std::vector<std::string> log;
  std::vector<Midi> midi;
  std::vector<std::vector<double>> transports;
  bool logSends = false;
  bool throwInRender = false;

 private:
  ~RecordingGlue() override = default;
  VEXA_QXR_Lumora::SoundEngineGlue* fGlue;
};

constexpr int32_t kVolume = 1110;  // a continuous sound parameter, 0..1

// Two stored programs in bank 0 and one in bank 1, made once for the process.
void StoreBanks() {
  static bool stored = false;
  if (stored) return;
  stored = true;
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  def.CreateBank(0, u"Basics");
  def.CreateBank(1, u"Leads");
  const struct {
    int32_t bank, program;
    float volume;
    const char16_t* name;
  } programs[] = {{0, 0, 0.25f, u"Soft"}, {0, 1, 0.75f, u"Loud"}, {1, 0, 0.5f, u"Saw"}};
  for (const auto& p : programs) {
    VEXA_QXR_Lumora::SoundPatch patch(def);
    patch.GetSettings().SetScalarValue(kVolume, p.volume);
    patch.SaveAs(p.bank, p.program, p.name);
  }
}

// The test list of host-parameter identifiers: the definition's automated properties (engine
// settings and ids below 2000) in its index order, as many as the host list holds.
const std::vector<int32_t>& HostIDs() {
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> out;
    VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const int32_t id = def.GetScalarPropertyInfoByIndex(i)->GetID();
      if ((id < 2000 || (static_cast<uint32_t>(id) >> 16) == 0x4000u) &&
          out.size() < size_t{StereoZunKernel::kHostParameterCount})
        out.push_back(id);
    }
    return out;
  }();
  return ids;
}

struct KernelTest : ::testing::Test {
  RampSetRecord record;
  RecordingGlue* glue = nullptr;
  std::unique_ptr<StereoZunKernel> kernel;
  FakeTimeline timeline;
  float left[64] = {}, right[64] = {};
  float* outputs[2] = {left, right};
  uint8_t silent[2] = {1, 1};

  void SetUp() override {
    StoreBanks();
    ASSERT_EQ(HostIDs().size(), size_t{StereoZunKernel::kHostParameterCount});
    vexahost::HostModel::Get().Reset();
    record.rampSet = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
    record.rampIter = ZunEffectRampSet_GetRampIter(record.rampSet);
    VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
    for (int32_t id : HostIDs()) {
      VexaErrorInfo error{};
      ZunEffectRampSet_AddRamp(record.rampSet, &error, id,
                               def.GetScalarPropertyInfo(id)->GetDefault());
      ++record.rampCount;
    }
    vexahost::HostModel::Get().SetBlockLength(record.rampSet, 64);
    glue = new RecordingGlue;
    kernel = std::make_unique<StereoZunKernel>(record, 48000.0f, 64, glue);
    kernel->SetHostParameterIDs(&HostIDs());
  }
  void TearDown() override {
    kernel.reset();
    ZunEffectRampSet_Delete(record.rampSet);
  }
  void Block() {
    kernel->ProcessBlock(outputs, silent, true, 0.0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0,
                         &timeline);
  }
  void Slices(const std::vector<vexahost::ScriptedSlice>& slices) {
    vexahost::HostModel::Get().ScriptSlices(record.rampSet, slices);
  }
  VEXA_QXR_Lumora::SoundInterface& Sound() { return *kernel->GetSoundInterface(); }
  std::pair<int32_t, int32_t> SoundProgram() {
    int32_t bank = -1, program = -1;
    bool modified = false;
    Sound().GetProgramState(bank, program, modified);
    return {bank, program};
  }
  // Renders until the sound's program load has reached the engine.
  void RenderUntilLoaded() {
    for (int i = 0; i < 100 && Sound().IsLoading(); ++i) Block();
    ASSERT_FALSE(Sound().IsLoading());
  }
};

TEST_F(KernelTest, HostValuesAreSentOnceThenOnlyWhenTheyChange) {
  ASSERT_EQ(SoundProgram(), std::make_pair(0, 0));
  Block();
  ASSERT_EQ(glue->sent.size(), HostIDs().size());
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  for (size_t i = 0; i < HostIDs().size(); ++i) {
    EXPECT_EQ(glue->sent[i].first, HostIDs()[i]) << i;
    EXPECT_EQ(glue->sent[i].second, def.GetScalarPropertyInfo(HostIDs()[i])->GetDefault());
  }
  EXPECT_FALSE(kernel->IsBusy());
  EXPECT_EQ(kernel->GetSamplePosition(), 64u);

  glue->Clear();
  Block();  // nothing changed
  EXPECT_TRUE(glue->sent.empty());
  EXPECT_EQ(glue->log, (std::vector<std::string>{"render 0+64"}));

  // Three segments; the second changes the volume and the third sets it to the same value.
  glue->Clear();
  glue->logSends = true;
  Slices({{0, 20, {}}, {20, 30, {{kVolume, 0.125f}}}, {50, 14, {{kVolume, 0.125f}}}});
  Block();
  EXPECT_EQ(glue->log,
            (std::vector<std::string>{"render 0+20", "set 1110", "render 20+30", "render 50+14"}));
  EXPECT_EQ(glue->sent, (std::vector<Call>{{kVolume, 0.125f}}));
  EXPECT_FLOAT_EQ(Sound().GetParameterValue(kVolume), 0.125f);

  // A block whose iterator yields nothing renders with the previous block's segment.
  glue->Clear();
  Slices({});
  Block();
  EXPECT_EQ(glue->log, (std::vector<std::string>{"render 50+14"}));
  EXPECT_EQ(kernel->GetSamplePosition(), 4u * 64u);
}

// The engine counts each automation segment on from the last: a note due inside the block
// starts in it however the host cuts the block, and one due at the next block's start waits.
TEST_F(KernelTest, AutomationSegmentsFollowEachOtherInTheEngine) {
  VEXA_QXR_Lumora::SoundOwner& engine = *Sound().GetSound()->GetOwner();
  const struct {
    std::vector<vexahost::ScriptedSlice> slices;
    int32_t noteAt;
    int32_t sounding;
  } cases[] = {
      {{{0, 64, {}}}, 40, 1},
      {{{0, 32, {}}, {32, 32, {}}}, 40, 1},
      {{{0, 32, {}}, {32, 32, {}}}, 63, 1},
      {{{0, 20, {}}, {20, 30, {}}, {50, 14, {}}}, 55, 1},
      {{{0, 32, {}}, {32, 32, {}}}, 64, 0},
  };
  for (const auto& c : cases) {
    glue->ResetNotes();
    Block();
    const uint8_t on[3] = {0x90, 60, 100};
    glue->SendMIDI(on, 3, kernel->GetSamplePosition() + static_cast<uint64_t>(c.noteAt));
    Slices(c.slices);
    Block();
    EXPECT_EQ(engine.SoundingNoteCount(), c.sounding)
        << c.slices.size() << " segments, note at " << c.noteAt;
  }
}

TEST_F(KernelTest, AnEngineExceptionLeavesTheBlockUnlocked) {
  glue->throwInRender = true;
  Slices({{0, 32, {}}, {32, 32, {}}});
  EXPECT_THROW(Block(), std::runtime_error);
  // Unlocked: the iterator gives nothing more, though the block had a second segment.
  ZunRampIterState state{};
  int32_t start = 0, length = 0, changes = 0;
  EXPECT_FALSE(ZunEffectRampIter_NextEx(record.rampIter, &state, &start, &length, nullptr, 0, false,
                                        &changes));
  glue->throwInRender = false;
  glue->Clear();
  Block();
  EXPECT_EQ(glue->log, (std::vector<std::string>{"render 0+64"}));
}

TEST_F(KernelTest, TransportReachesTheEngineScaled) {
  kernel->ProcessBlock(outputs, silent, true, 96000.0, 1, 2, 24000.0f, 48.0f, 7.5f, 960.0f, 4.0f,
                       nullptr, nullptr, 0, &timeline);
  ASSERT_EQ(glue->transports.size(), 1u);
  const std::vector<double> expected = {1, 96000.0, 7.5, 960.0, 4.0, 0.5, 0.001};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(glue->transports[0][i], expected[i], 1e-7) << i;
}

TEST_F(KernelTest, ChangeListPublicationsArriveAsTheirUnion) {
  Block();
  glue->Clear();
  kernel->SetOverride(11064, 0.25f);
  kernel->SetOverride(3064, 1.0f);
  kernel->SetOverride(11064, 0.75f);  // the later value wins
  EXPECT_FLOAT_EQ(kernel->GetOverride(11064), 0.75f);
  EXPECT_TRUE(glue->sent.empty());  // nothing before the next block
  Block();
  EXPECT_EQ(glue->sent, (std::vector<Call>{{3064, 1.0f}, {11064, 0.75f}}));
  glue->Clear();
  Block();  // taken once
  EXPECT_TRUE(glue->sent.empty());
  kernel->SetOverride(3065, 1.0f);  // the writer starts from an empty list
  Block();
  EXPECT_EQ(glue->sent, (std::vector<Call>{{3065, 1.0f}}));
}

TEST_F(KernelTest, ProgramChangeAndChangeListApplyAtTheNextBlock) {
  Block();
  glue->Clear();
  glue->logSends = true;
  // A selection of the sound's own program loads nothing; the block's first segment still
  // renders without a pass, the edit arrives before the second.
  EXPECT_EQ(kernel->SetProgramValue(1), 1);
  EXPECT_EQ(kernel->SetProgramValue(0), 1);
  kernel->SetOverride(3064, 1.0f);
  Slices({{0, 32, {}}, {32, 32, {}}});
  Block();
  EXPECT_EQ(glue->log, (std::vector<std::string>{"render 0+32", "set 3064", "render 32+32"}));
  EXPECT_FALSE(kernel->IsBusy());

  glue->Clear();
  EXPECT_EQ(kernel->SetProgramValue(1), 1);  // bank 0, program 1
  EXPECT_EQ(kernel->GetProgramValue(), 1);
  kernel->SetOverride(3064, 0.0f);
  EXPECT_EQ(SoundProgram(), std::make_pair(0, 0));  // not before the block

  // The first segment renders without a pass; the sound then loads, so the next pass is held
  // back and the change list waits for the load to end.
  Slices({{0, 32, {}}, {32, 32, {{kVolume, 0.875f}}}});
  Block();
  EXPECT_EQ(SoundProgram(), std::make_pair(0, 1));
  EXPECT_EQ(glue->log, (std::vector<std::string>{"render 0+32", "render 32+32"}));
  EXPECT_TRUE(kernel->IsBusy());
  ASSERT_TRUE(Sound().IsLoading());
  glue->Clear();
  RenderUntilLoaded();
  Block();
  EXPECT_FALSE(kernel->IsBusy());
  EXPECT_EQ(glue->sent, (std::vector<Call>{{kVolume, 0.875f}, {3064, 0.0f}}));

  // The same value again publishes nothing; a value of another bank rebuilds the program list.
  EXPECT_EQ(kernel->SetProgramValue(1), 0);
  kernel->TakeProgramListChanged();
  EXPECT_EQ(kernel->SetProgramValueWithFlag(0), 1);  // same bank: no rebuild
  EXPECT_FALSE(kernel->TakeProgramListChanged());
  EXPECT_EQ(kernel->SetProgramValue(1 << 8), 1);
  EXPECT_TRUE(kernel->TakeProgramListChanged());
  EXPECT_EQ(kernel->GetProgramMenuNames(), std::vector<WideString>{u"1 Saw"});
  EXPECT_EQ(kernel->GetBank(), 1);
  EXPECT_EQ(kernel->GetProgram(), 0);
  Block();  // the last of two publications wins
  EXPECT_EQ(SoundProgram(), std::make_pair(1, 0));
}

TEST_F(KernelTest, BankListPicksTheFirstProgramWhenTheBankIsGone) {
  kernel->RebuildBankList();
  EXPECT_TRUE(kernel->TakeBankListChanged());
  EXPECT_EQ(kernel->GetBankNumbers(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(kernel->GetBankMenuNames(), (std::vector<WideString>{u"1 Basics", u"2 Leads"}));
  EXPECT_EQ(kernel->GetProgramValue(), 0);  // bank 0 is there: unchanged

  kernel->SetProgramValue(7 << 8);  // a bank the store lacks
  kernel->RebuildBankList();
  EXPECT_EQ(kernel->GetProgramValue(), 0);  // the sound's first program
  kernel->RebuildProgramList();
  EXPECT_EQ(kernel->GetProgramMenuNames(), (std::vector<WideString>{u"1 Soft", u"2 Loud"}));
  WideString name;
  EXPECT_TRUE(kernel->GetProgramName(0, 1, name));
  EXPECT_EQ(name, u"Loud");
  EXPECT_EQ(kernel->GetPatchInfoText(1, 5, 5), u"");  // no such patch
  EXPECT_EQ(kernel->SoundingNoteCount(), 0);
  EXPECT_TRUE(std::isnan(kernel->GetNoteModulation(kVolume)));  // no modulator drives it
}

// The editor's graphs come from the engine's sound: a filter's sections as the processor makes
// them, a drawn LFO curve and a drawn waveform.
TEST_F(KernelTest, EditorGraphsComeFromTheSound) {
  constexpr int32_t kMax = 8;
  for (const auto& [mode, order] : {std::pair{0, 2}, std::pair{1, 4}, std::pair{2, 2}}) {
    std::array<double, kMax> b0{}, b1{}, b2{}, a1{}, a2{}, c0{}, c1{}, c2{}, d1{}, d2{};
    const int32_t n = kernel->GetFilterResponse(mode, order, -2400.0f, 0.3f, kMax, b0.data(),
                                                b1.data(), b2.data(), a1.data(), a2.data());
    const int32_t m = VEXA_QXR_Lumora::AnalogSynth::Proc::GetFilterResponse(
        mode, order, -2400.0f, 0.3f, kMax, c0.data(), c1.data(), c2.data(), d1.data(), d2.data());
    EXPECT_GT(n, 0) << "mode " << mode;
    EXPECT_EQ(n, m) << "mode " << mode;
    EXPECT_EQ(b0, c0);
    EXPECT_EQ(b1, c1);
    EXPECT_EQ(b2, c2);
    EXPECT_EQ(a1, d1);
    EXPECT_EQ(a2, d2);
  }
  std::vector<float> lfo(200, std::nanf(""));
  kernel->GetLFODisplay(0, 0.5f, 0.0f, 0.0f, 0.0f, false, 17, 2.0f, 200, 1.0f, lfo.data());
  EXPECT_TRUE(std::all_of(lfo.begin(), lfo.end(), [](float v) { return v >= -1.0f && v <= 1.0f; }));
  EXPECT_GT(*std::max_element(lfo.begin(), lfo.end()) - *std::min_element(lfo.begin(), lfo.end()),
            1.0f);
  std::vector<float> wave(128, std::nanf(""));
  kernel->GetOscillatorDisplay(0, 0, 0.0f, 0.5f, 128, wave.data());
  EXPECT_TRUE(std::none_of(wave.begin(), wave.end(), [](float v) { return std::isnan(v); }));
  EXPECT_GT(*std::max_element(wave.begin(), wave.end()), 0.5f);
  EXPECT_LT(*std::min_element(wave.begin(), wave.end()), -0.5f);
}

TEST_F(KernelTest, MidiWaitsWhileTheHostHoldsTheQueueLock) {
  kernel->SetHostMIDI(std::make_unique<ZunMidiKernel::HostMIDI>(this));
  EXPECT_FALSE(kernel->HasMIDIOutput());
  std::vector<ZunMidiKernel::HostMIDI::PortDescription> ports(1);
  ports[0].channelMask = 0xFFFF;
  ASSERT_TRUE(kernel->OpenMIDI(u"QZ7 1", u"VEXA", u"QZ7", 0, 0, 64, 48000.0, 128, ports, 0));
  EXPECT_TRUE(kernel->HasMIDIOutput());
  Block();
  glue->Clear();
  auto& host = vexahost::HostMidi::Get();
  const int32_t port = host.FindPort("QZ7 1");
  ASSERT_GE(port, 0);
  timeline.position = 64;  // the second block
  host.Send(port, {vexahost::HostMidi::MakeRecord(64 + 10, {0x90, 60, 100})});
  host.WaitDelivered();

  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    CriticalSection::Lock lock(kernel->GetHostMIDI()->GetCriticalSection());
    held = true;
    while (!release) std::this_thread::yield();
  });
  while (!held) std::this_thread::yield();
  Block();  // the kernel does not wait: no MIDI in this block
  EXPECT_TRUE(glue->midi.empty());
  EXPECT_EQ(kernel->GetMIDIActivity(), 0.0f);
  release = true;
  holder.join();

  win::fakeclock::Install();
  timeline.position = 128;
  Block();  // late, so at the block's start
  ASSERT_EQ(glue->midi.size(), 1u);
  EXPECT_EQ(glue->midi[0].bytes, (std::vector<uint8_t>{0x90, 60, 100}));
  EXPECT_EQ(glue->midi[0].time, 128u);
  EXPECT_EQ(kernel->GetMIDIActivity(), 1.0f);
  win::fakeclock::Advance(250.0);
  EXPECT_NEAR(kernel->GetMIDIActivity(), 0.5f, 1e-6);
  win::fakeclock::Advance(250.0);
  EXPECT_EQ(kernel->GetMIDIActivity(), 0.0f);
  win::fakeclock::Uninstall();
  kernel->CloseMIDI();
  EXPECT_FALSE(kernel->HasMIDIOutput());
}

TEST_F(KernelTest, IdleStepAppliesPendingWorkOnlyWhileTheHostDoesNotProcess) {
  kernel->SetOverride(3064, 1.0f);
  kernel->SetProcessing(true);
  kernel->Idle();
  EXPECT_TRUE(glue->sent.empty());
  kernel->SetProcessing(false);
  kernel->Idle();  // the host's current values, then the change list
  ASSERT_EQ(glue->sent.size(), HostIDs().size() + 1);
  EXPECT_EQ(glue->sent.back(), Call(3064, 1.0f));

  // An editor load handed to the engine runs in the idle step: no render will come.
  kernel->LoadProgram(0, 1);
  EXPECT_EQ(SoundProgram(), std::make_pair(0, 0));
  kernel->Idle();
  EXPECT_EQ(SoundProgram(), std::make_pair(0, 1));
}

TEST_F(KernelTest, SettingsThroughTheirParameterDefinitions) {
  VariantInfo variant(0, 0);
  VEXA_QXR_Lumora::SoundDefGlue definition(deftest::SynthDef());
  RegisterKernelParameters(variant, definition);
  EXPECT_EQ(variant.Definitions().size(), 21u + size_t(definition.GetNumScalarProperties()));

  kernel->SetBusCount(4);
  // Identifier, value written, value read back through the kernel's getter.
  const struct {
    int32_t id;
    double write;
    double read;
  } cases[] = {{kBusNumber, 4, -1},    {kBusNumber, 3, 3},      {kEnvFollowerBusNumber, 2, 2},
               {kBusFormat, 1, 1},     {kRandomizePitch, 1, 1}, {kRandomizePitch, 0, 0},
               {kRandomizeOscs, 0, 0}, {kLFOView, 5, 5},        {kModulatorSelection, 15, 15},
               {kShowEffects, 1, 1}};
  for (const auto& c : cases) {
    ParameterDef* def = variant.FindParameterDef(c.id);
    ASSERT_NE(def, nullptr) << c.id;
    def->WriteValueFromDouble(c.write, *kernel);
    EXPECT_EQ(def->GetValueAsDouble(*kernel), c.read) << c.id;
  }
  EXPECT_EQ(kernel->GetSettingsFlags(), kFlagAlways);
  kernel->SetBusCount(2);  // a smaller count clears bus numbers at or above it
  EXPECT_EQ(kernel->GetBusNumber(), -1);
  EXPECT_EQ(kernel->GetEnvFollowerBusNumber(), -1);

  // Kinds: views name their values, the program selection is private, sound properties are
  // automated below 2000 and kept in the kernel above.
  EXPECT_EQ(variant.FindParameterDef(kLFOView)->GetHostFlags(), 5);
  EXPECT_EQ(variant.FindParameterDef(kRandomizePitch)->GetHostTypeCode(), 4);
  EXPECT_EQ(variant.FindParameterDef(kEnvView)->FormatValueWithUnit(3.0f), u"Show Envelope 4");
  EXPECT_EQ(variant.FindParameterDef(kLFOView)->GetName(), u"LFO View");
  EXPECT_FALSE(variant.FindParameterDef(kBank)->IsPublic());
  EXPECT_NE(variant.FindParameterDef(kVolume)->GetHostFlags() & 0x8000, 0);
  ParameterDef* slot = variant.FindParameterDef(11064);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetHostFlags() & 0x8000, 0);
  EXPECT_FLOAT_EQ(slot->GetValueAsFloat(*kernel), 0.5f);

  // kBank written as a parameter selects a program with flag 0.
  variant.FindParameterDef(kBank)->WriteValueFromDouble(1.0, *kernel);
  EXPECT_EQ(kernel->GetProgramValue(), 1);
}

// A view setting names its own values only; any other float, however far off, has no text.
TEST_F(KernelTest, ViewSettingsNameTheirValuesOnly) {
  VariantInfo variant(0, 0);
  VEXA_QXR_Lumora::SoundDefGlue definition(deftest::SynthDef());
  RegisterKernelParameters(variant, definition);
  const struct {
    int32_t id;
    float value;
    const char16_t* text;
  } cases[] = {{kLFOView, 0.0f, u"Show LFO 1"},
               {kLFOView, 5.0f, u"Show LFO 6"},
               {kLFOView, 5.5f, u"Show LFO 6"},
               {kLFOView, 6.0f, u""},
               {kLFOView, -0.5f, u""},
               {kLFOView, NAN, u""},
               {kLFOView, INFINITY, u""},
               {kEnvView, -INFINITY, u""},
               {kEnvView, 1e30f, u""},
               {kEnvView, -1e30f, u""},
               {kEnvView, 3.0f, u"Show Envelope 4"}};
  for (const auto& c : cases)
    EXPECT_EQ(variant.FindParameterDef(c.id)->FormatValueWithUnit(c.value), c.text)
        << c.id << " at " << c.value;
}

// Only the sections whose options are on are randomised; the definition's section lists are
// the oracle of which properties belong to which section.
TEST_F(KernelTest, RandomizeSectionsFollowsTheOptions) {
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  auto values = [&] {
    std::map<int32_t, float> out;
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const int32_t id = def.GetScalarPropertyInfoByIndex(i)->GetID();
      out[id] = Sound().GetParameterValue(id);
    }
    return out;
  };
  kernel->Idle();  // the host's values first
  const auto before = values();
  for (int32_t byte = 0; byte < 4; ++byte) kernel->SetSettingByte(byte, false);
  kernel->RandomizeSections();
  kernel->Idle();  // the engine runs the editor's operations; the host does not render
  EXPECT_EQ(values(), before);

  kernel->SetSettingByte(2, true);  // filters only
  kernel->RandomizeSections();
  kernel->Idle();
  const auto after = values();
  const auto* filters = VEXA_QXR_Lumora::FindSectionPropertyList(12);
  ASSERT_NE(filters, nullptr);
  int changed = 0;
  for (const auto& [id, value] : after) {
    if (value == before.at(id) || id >= 2000) continue;  // slots: the modulation options
    ++changed;
    EXPECT_NE(std::find(filters->properties.begin(), filters->properties.end(), id),
              filters->properties.end())
        << id;
  }
  EXPECT_GT(changed, 0);
}

TEST(KernelDefaults, OverrideTableCoversModulationSlotsOfTheDefinition) {
  const auto& rows = DefaultOverrideRows();
  EXPECT_EQ(rows.size(), 107u);
  EXPECT_EQ(DefaultOverrides().size(), 3424u);
  // Every identifier the table spreads to is a property of the synth definition: the enables
  // and the amounts of the 16 modulation slots.
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  for (const auto& [id, value] : DefaultOverrides()) {
    ASSERT_TRUE(def.HasProperty(id)) << id;
    const auto* info = def.GetScalarPropertyInfo(id);
    EXPECT_GE(value, info->GetMin()) << id;
    EXPECT_LE(value, info->GetMax()) << id;
  }
}

// A new kernel's settings are its own start values, not the registered defaults: the option
// bits start clear, the four section bytes set, the effects hidden.
TEST_F(KernelTest, SettingsStartAtTheKernelsOwnValues) {
  VariantInfo variant(0, 0);
  VEXA_QXR_Lumora::SoundDefGlue definition(deftest::SynthDef());
  RegisterKernelParameters(variant, definition);
  const struct {
    int32_t id;
    double start;
    double registered;
  } cases[] = {{kLFOView, 0, 0},
               {kEnvView, 0, 0},
               {kModulatorSelection, -1, -1},
               {kShowSettings, 1, 1},
               {kShowEffects, 0, 1},
               {kBusNumber, -1, -1},
               {kBusFormat, 0, 0},
               {kRandomizeOscs, 1, 1},
               {kRandomizePitch, 0, 1},
               {kConstrainPitchToOctaves, 0, 1},
               {kConstrainPitchTo4ths5ths, 0, 1},
               {kRandomizeLFOs, 1, 1},
               {kRandomizeFilters, 1, 1},
               {kRandomizeFilterFM, 0, 1},
               {kRandomizeFilterTopo, 0, 1},
               {kRandomizeEnvs, 1, 1},
               {kRandomizeModValues, 0, 1},
               {kRandomizeModEnables, 0, 1},
               {kEnvFollowerBusNumber, -1, -1},
               {kEnvFollowerBusFormat, 0, 0},
               {kBank, 0, 0}};
  for (const auto& c : cases) {
    ParameterDef* def = variant.FindParameterDef(c.id);
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->GetValueAsDouble(*kernel), c.start) << c.id;
    EXPECT_EQ(def->GetDefaultAsDouble(), c.registered) << c.id;
  }
  EXPECT_EQ(kernel->GetSettingsFlags(), kFlagAlways);
}

TEST_F(KernelTest, DefaultOverridesAfterConstruction) {
  EXPECT_EQ(kernel->GetOverride(3064), 0.0f);
  EXPECT_EQ(kernel->GetOverride(11064), 0.5f);
  EXPECT_EQ(kernel->GetOverride(3000 + 320 * 2 + 16 + 8000 + 15), 1.0f);
  EXPECT_EQ(kernel->GetOverride(123456), 0.0f);  // not in the map
}

// The editor thread publishes while the audio thread renders: every edit arrives, the last
// value of each identifier last, and the editor flags pass between threads.
TEST_F(KernelTest, HandOffsWhileAnotherThreadRenders) {
  Block();
  glue->Clear();
  constexpr int kEdits = 2000;
  std::atomic<bool> done{false};
  std::thread editor([&] {
    for (int i = 1; i <= kEdits; ++i) {
      kernel->SetOverride(3064 + (i % 4), static_cast<float>(i));
      kernel->SetClientNotice(i);
    }
    done = true;
  });
  int32_t lastNotice = 0, notice = 0;
  while (!done) {
    Block();
    if (kernel->TakeClientNotice(notice)) {
      EXPECT_GE(notice, lastNotice);
      lastNotice = notice;
    }
  }
  editor.join();
  Block();
  std::map<int32_t, float> last;
  for (const auto& [id, value] : glue->sent) {
    ASSERT_GE(id, 3064);
    ASSERT_LE(id, 3067);
    EXPECT_GT(value, last[id]) << id;  // never backwards
    last[id] = value;
  }
  EXPECT_EQ(last[3064], float(kEdits));
  EXPECT_EQ(last[3064 + (kEdits - 1) % 4], float(kEdits - 1));
  if (kernel->TakeClientNotice(notice)) lastNotice = notice;
  EXPECT_EQ(lastNotice, kEdits);
}

}  // namespace
