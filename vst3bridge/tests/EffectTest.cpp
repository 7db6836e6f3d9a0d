// The bridge effect over the test effect, made by its class as the host makes it: processors,
// the instance kept for a second after its processor goes, block sizes, idle work handing host
// edits to the controller, channel counts, texts and class events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "TestSupport.h"
#include "cache/InfoCache.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "host/MemoryVexaStream.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportSettings.h"
#include "shell/ZunVSTAutomationMgr.h"
#include "vst3/MemoryStream.h"
#include "win/Clock.h"

namespace {

using namespace vst3test;
using vexahost::HostModel;
using vexahost::HostServices;

class Effect : public ::testing::Test {
 protected:
  void SetUp() override {
    win::fakeclock::Install();
    fClass = MakeTestEffectClass();
    fEffect = MakeTestEffect(fClass, 2, 2);
    ASSERT_TRUE(fEffect);
    fContext.blockSize = 512;
  }
  void TearDown() override { ReleaseTestEffect(fProc, fEffect, fClass); }
  IZunEffectProc* NewProc() {
    VexaErrorInfo error{};
    IZunEffectProc* proc = fEffect->CreateProc(&error, &fContext, 0);
    EXPECT_TRUE(proc) << error.text3;
    return proc;
  }
  // One block of a constant 0.5 on both channels through the processor; the first output
  // sample of each channel.
  std::vector<float> Render(IZunEffectProc* proc) {
    const std::vector<float> block = RenderBlock(proc);
    return {block[0], block[512]};
  }
  // The same block, every sample of both channels one after the other.
  std::vector<float> RenderBlock(IZunEffectProc* proc) {
    float* buffers[4] = {};
    uint64_t status[4] = {};
    for (int c = 0; c < 2; ++c) {
      buffers[c] = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
      std::fill_n(buffers[c], 512, 0.5f);
    }
    VexaErrorInfo error{};
    proc->Render(&error, buffers, status, &fTimeline);
    EXPECT_EQ(0, int32_t{error.code});
    std::vector<float> samples;
    for (int c = 0; c < 2; ++c) {
      samples.insert(samples.end(), buffers[c], buffers[c] + 512);
      ZunEffectHelper_FreeBuffer(nullptr, buffers[c]);
    }
    fTimeline.Advance(512);
    return samples;
  }

  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  IZunEffectProc* fProc = nullptr;
  vexahost::HostProcessingContext fContext;
  vexahost::HostTimeline fTimeline;
};

TEST_F(Effect, RendersThroughItsProcessorWithTheHostsGain) {
  fProc = NewProc();
  EXPECT_EQ(fEffect, fProc->GetEffect());
  ZunRampSet* set = fEffect->GetSettings()->GetRampSet();
  HostModel::Get().ScriptSlices(set, {{0, 512, {{kEffectGain, 0.75f}}}});
  const double gain = std::pow(10.0, (-24.0 + 48.0 * 0.75) / 20.0);
  const std::vector<float> out = Render(fProc);
  EXPECT_NEAR(0.5 * gain, out[0], 1e-6);
  EXPECT_NEAR(0.5 * gain, out[1], 1e-6);
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
  // The block's buffers went through the host's processing callback: two outputs taken from
  // it, the two lent inputs given back to it.
  EXPECT_EQ(2, fContext.buffersGiven);
  EXPECT_EQ(2, fContext.buffersTaken);
  EXPECT_EQ(7, fEffect->GetMode());
  int32_t ins = 0, outs = 0;
  fClass->GetVariantChannels(fEffect->GetVariantID(), &ins, &outs);
  EXPECT_EQ(2, outs);
}

// The plug-in sees the host's timeline as a process context and every bus it declares.
TEST_F(Effect, ThePluginSeesTheHostsTimelineAndItsBuses) {
  CallLog log;
  fProc = NewProc();
  fTimeline.samplePosition = 120000.0;  // beat 5 of 4/4 at 120 beats per minute, 48 kHz
  Render(fProc);
  const std::vector<std::string> contexts = log.matching("effect.process.context ");
  ASSERT_EQ(1u, contexts.size());
  const std::string& c = contexts[0];
  // Playing, system and continuous time, tempo, musical and bar position, cycle, time
  // signature with timecode, MIDI clock.
  EXPECT_NE(std::string::npos, c.find("state=0x2ff02")) << c;
  EXPECT_NE(std::string::npos, c.find("tempo=120 music=5 bar=4 ")) << c;
  EXPECT_NE(std::string::npos, c.find("sig=4/4 project=120000 continuous=120000 ")) << c;
  EXPECT_NE(std::string::npos, c.find("fps=24 ")) << c;
  EXPECT_EQ(std::vector<std::string>{"effect.process.buses in 2 out 2"},
            log.matching("effect.process.buses"));
}

// The plug-in's own gestures may come on its controller's thread: they only mark the settings
// changed, and the host hears of it from the idle work on its main thread.
TEST_F(Effect, ThePluginsGesturesReachTheHostAsChangedSettingsFromTheIdleWork) {
  fProc = NewProc();
  HostServices::Get().RunIdleChores(true);
  const uint64_t handle = fClass->GetHostHandle();
  const int32_t before = HostModel::Get().EffectSignals(handle);
  fEffect->Wrapper()->BeginEdit(kEffectGain);
  fEffect->Wrapper()->EndEdit(kEffectGain);
  EXPECT_EQ(before, HostModel::Get().EffectSignals(handle)) << "nothing before the idle work";
  HostServices::Get().RunIdleChores(true);
  EXPECT_EQ(before + 1, HostModel::Get().EffectSignals(handle));
  HostServices::Get().RunIdleChores(true);
  EXPECT_EQ(before + 1, HostModel::Get().EffectSignals(handle));
}

// A host processing context that raises from its block-size answer once told to.
class RaisingContext final : public ForwardingContext {
 public:
  using ForwardingContext::ForwardingContext;
  bool Query(int32_t kind, intptr_t word, void* out) override {
    if (raises && kind == ZunContextQuery::kBlockSize) throw std::runtime_error("host");
    return fHost.Query(kind, word, out);
  }
  bool raises = false;
};

// A class event that raises in one effect still reaches the others, and not the host.
TEST_F(Effect, AClassEventThatRaisesInOneEffectStillReachesTheNext) {
  RaisingContext raising(fContext);
  VexaErrorInfo error{};
  fProc = fEffect->CreateProc(&error, &raising, 0);
  ASSERT_TRUE(fProc) << error.text3;
  ZunVST3SupportEffect* other = MakeTestEffect(fClass, 2, 2);
  ASSERT_TRUE(other);
  vexahost::HostProcessingContext otherContext;
  otherContext.blockSize = 512;
  IZunEffectProc* otherProc = other->CreateProc(&error, &otherContext, 0);
  ASSERT_TRUE(otherProc) << error.text3;
  HostServices::Get().RunIdleChores(true);
  const int32_t notices = otherContext.notices;

  raising.raises = true;
  EXPECT_NO_THROW(fClass->HandleClassEvent(3));
  raising.raises = false;
  HostServices::Get().RunIdleChores(true);
  EXPECT_EQ(notices + 1, otherContext.notices) << "the second effect heard the event";

  otherProc->Release();
  EXPECT_EQ(0, other->Release());
}

// A host processing context that raises from one query kind: a plain exception or, when told
// to, the bridge's error record.
class FailingContext final : public ForwardingContext {
 public:
  FailingContext(vexahost::HostProcessingContext& host, int32_t kind, bool record)
      : ForwardingContext(host), fKind(kind), fRecord(record) {}
  bool Query(int32_t kind, intptr_t word, void* out) override {
    if (kind == fKind) {
      if (fRecord) ThrowPluginError(-36, 2, "host query failed");
      throw std::runtime_error("host");
    }
    return fHost.Query(kind, word, out);
  }

 private:
  int32_t fKind;
  bool fRecord;
};

// A processor creation that fails, before or after the processor was made, leaves the effect
// without processor or host callback: a processor already made is undone (the plug-in stops
// processing) and the next creation starts afresh.
TEST_F(Effect, AFailedProcessorCreationLeavesNoProcessorBehind) {
  const struct {
    int32_t kind;
    bool record;
    int32_t code;
  } rows[] = {
      {ZunContextQuery::kBlockSize, false, -1},          // asked before the processor is made
      {ZunContextQuery::kExtraMidiCapacity, false, -1},  // asked once it is made
      {ZunContextQuery::kExtraMidiCapacity, true, -36},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << (r.record ? " record" : ""));
    FailingContext failing(fContext, r.kind, r.record);
    VexaErrorInfo error{};
    EXPECT_EQ(nullptr, fEffect->CreateProc(&error, &failing, 0));
    EXPECT_EQ(r.code, int32_t{error.code});
    HostServices::Get().ClearReports();
    EXPECT_EQ(nullptr, fEffect->Processor());
    if (fEffect->Wrapper()) {
      EXPECT_FALSE(fEffect->Wrapper()->IsActive());
    }
    const int32_t notices = fContext.notices;
    fEffect->SetLatencyChanged();
    HostServices::Get().RunIdleChores(true);
    EXPECT_EQ(notices, fContext.notices) << "the failed creation's context is not asked";
    fProc = NewProc();
    EXPECT_EQ(std::vector<std::string>{}, HostServices::Get().Reports());
    EXPECT_TRUE(fEffect->Wrapper()->IsActive());
    fProc->Release();
    fProc = nullptr;
  }
}

TEST_F(Effect, InstanceOutlivesItsProcessorByOneSecond) {
  CallLog log;
  fProc = NewProc();
  EXPECT_EQ(1, log.count("effect.component.initialize"));
  EXPECT_EQ(4, fEffect->GetTotalChannelCount());
  HostModel::Get().ScriptSlices(fEffect->GetSettings()->GetRampSet(),
                                {{0, 512, {{kEffectGain, 0.25f}}}});
  Render(fProc);  // the component now holds the gain
  fProc->Release();
  fProc = nullptr;
  EXPECT_EQ(4, fEffect->GetTotalChannelCount()) << "kept after the processor went";
  win::fakeclock::Advance(500);
  HostServices::Get().RunIdleChores();
  ASSERT_TRUE(fEffect->Wrapper());
  fProc = NewProc();  // within the second: the same instance
  EXPECT_EQ(1, log.count("effect.component.initialize"));
  fProc->Release();
  fProc = nullptr;
  win::fakeclock::Advance(1100);
  HostServices::Get().RunIdleChores();
  EXPECT_FALSE(fEffect->Wrapper());
  EXPECT_EQ(1, log.count("effect.component.terminate"));
  EXPECT_FALSE(fEffect->Settings().CachedComponentState().empty()) << "its state was kept";
  fProc = NewProc();  // a new instance, given the kept state
  EXPECT_EQ(2, log.count("effect.component.initialize"));
  EXPECT_DOUBLE_EQ(0.25, fEffect->Wrapper()->Controller()->getParamNormalized(kEffectGain));
}

// The plug-in is set up for the host's maximum buffer size when the host states one (hook 22),
// else for at least 2048 samples; the effect keeps what it set the plug-in up for.
TEST_F(Effect, MaximumBlockSizeIsTheHostsMaximumElseAtLeast2048) {
  const struct {
    bool answers;
    int32_t stated;  // 0: the host's own answer, its current buffer size
    int32_t hostBlock, expected;
  } cases[] = {
      {true, 0, 256, 256},   {true, 0, 4096, 4096},  {false, 0, 256, 2048},
      {false, 0, 512, 2048}, {false, 0, 4096, 4096}, {true, 1024, 256, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hook 22 " << (c.answers ? "answers" : "silent") << " "
                                    << c.stated << ", host block " << c.hostBlock);
    HostModel::Get().SetHookAnswers(kZunHookMaxBufferSize, c.answers);
    if (c.stated) HostModel::Get().SetHookValue(kZunHookMaxBufferSize, c.stated);
    fContext.blockSize = c.hostBlock;
    HostModel::Get().SetBlockSize(c.hostBlock);
    CallLog log;
    fProc = NewProc();
    EXPECT_EQ(c.expected, fEffect->MaxBlockSize());
    const std::vector<std::string> setups = log.matching("effect.component.setupProcessing");
    ASSERT_FALSE(setups.empty());
    EXPECT_NE(std::string::npos, setups.back().find(" " + std::to_string(c.expected) + " "))
        << setups.back();
    fProc->Release();
    fProc = nullptr;
  }
  HostModel::Get().SetBlockSize(512);
}

// Classes of the vendors that want the host's own buffer size: the plug-in is set up for the
// host's current buffer, not for 2048 samples, and the class tells the host so.
TEST_F(Effect, TheBlockSizeVendorRuleSetsThePluginToTheHostsBuffer) {
  const struct {
    const char* vendor;
    uint32_t second;
    bool rule;
    int32_t hostBlock, expected;
  } rows[] = {
      {"Universal Audio, Inc.", 0, true, 256, 256},  // the company suffix goes
      {"VSL", 7, true, 1024, 1024},
      {"Focusrite", 0x4D4D4958, true, 512, 512},
      {"Focusrite", 0x4C4D4959, false, 256, 2048},  // not one of its two classes
      {"Vexa Test Modules", 0, false, 4096, 4096},
  };
  const VST_Class_Spec spec = fClass->Spec();
  HostModel::Get().SetHookAnswers(kZunHookMaxBufferSize, false);  // the rule against 2048
  for (const auto& r : rows) {
    bridge::ClassInfo info = fClass->Info();
    info.fVendor = r.vendor;
    info.fIDWord1 = r.second;
    ZunVST3InfoCache::Instance().Store(spec, info);
    auto* ruled = new ZunVST3SupportClass(spec);
    int32_t kind = -1;
    EXPECT_TRUE(ruled->TypedQuery(ZunVST3SupportClass::kBlockSizeKind, nullptr, &kind));
    EXPECT_EQ(r.rule ? 0 : 2, kind) << r.vendor;
    VexaErrorInfo error{};
    auto* effect =
        static_cast<ZunVST3SupportEffect*>(ruled->CreateEffect(&error, fEffect->GetVariantID(), 7));
    ASSERT_TRUE(effect) << error.text3;
    fContext.blockSize = r.hostBlock;
    HostModel::Get().SetBlockSize(r.hostBlock);
    CallLog log;
    IZunEffectProc* proc = effect->CreateProc(&error, &fContext, 0);
    ASSERT_TRUE(proc) << error.text3;
    EXPECT_EQ(r.expected, effect->MaxBlockSize()) << r.vendor;
    const std::vector<std::string> setups = log.matching("effect.component.setupProcessing");
    ASSERT_FALSE(setups.empty()) << r.vendor;
    EXPECT_NE(std::string::npos, setups.back().find(" " + std::to_string(r.expected) + " "))
        << r.vendor << ": " << setups.back();
    proc->Release();
    HostModel::Get().WaitForTasks();
    EXPECT_EQ(0, effect->Release());
    EXPECT_EQ(0, ruled->Release());
  }
  HostModel::Get().SetBlockSize(512);
}

// Host edits take effect at the processor's current block; the idle work hands them to the
// controller in the order they came, then the values the processor was given and its own
// output (the peak) once the processor has played them.
TEST_F(Effect, IdleWorkHandsEditsAndOutputsToTheController) {
  fProc = NewProc();
  CallLog log;
  ZunVSTAutomationMgr& mgr = fEffect->AutomationMgr();
  mgr.SetTouched(kEffectMode, true);
  mgr.SetValue(kEffectMode, 2.0f);
  mgr.SetTouched(kEffectMode, false);
  HostServices::Get().RunIdleChores();
  EXPECT_EQ((std::vector<std::string>{"effect.controller.beginEditFromHost 2",
                                      "effect.controller.setParamNormalized 2 1",
                                      "effect.controller.endEditFromHost 2"}),
            log.matching("effect.controller."));
  log.clear();
  Render(fProc);
  Render(fProc);  // the first block's outputs are due once the second has started
  win::fakeclock::Advance(100);
  HostServices::Get().RunIdleChores();
  // "Hot" drives the constant 0.5 to tanh(2 x 0.5), the peak the plug-in reports.
  EXPECT_EQ((std::vector<std::string>{"effect.controller.setParamNormalized 2 1",
                                      "effect.controller.setParamNormalized 4 0.761594"}),
            log.matching("effect.controller."));
  EXPECT_EQ(1u, fEffect->PendingEvents()) << "the second block's peak waits";
}

// A host whose MIDI runs ahead of the plug-in's latency: its edits made while the transport
// stands are due only once the next block has started, and while they wait, each parameter's
// latest takes the place of the ones before it.
TEST_F(Effect, EditsWhileStoppedWaitForTheNextBlockWithoutPilingUp) {
  fContext.midiExtra = 256;
  fProc = NewProc();
  Render(fProc);
  CallLog log;
  ZunVSTAutomationMgr& mgr = fEffect->AutomationMgr();
  for (int i = 0; i < 500; ++i) {
    mgr.SetTouched(kEffectMode, true);
    mgr.SetValue(kEffectMode, static_cast<float>(i % 3));
    mgr.SetTouched(kEffectMode, false);
    mgr.SetValue(kEffectGain, static_cast<float>(i % 100) / 100.0f);
    win::fakeclock::Advance(100);
    HostServices::Get().RunIdleChores();
  }
  EXPECT_TRUE(log.matching("effect.controller.").empty()) << "not due before the next block";
  EXPECT_EQ(5u, fEffect->PendingEvents()) << "a gesture and a value each, and the first peak";
  Render(fProc);
  win::fakeclock::Advance(100);
  HostServices::Get().RunIdleChores();
  EXPECT_EQ(
      (std::vector<std::string>{
          "effect.controller.beginEditFromHost 2", "effect.controller.setParamNormalized 2 0.5",
          "effect.controller.endEditFromHost 2", "effect.controller.setParamNormalized 1 0.99"}),
      log.matching("effect.controller."));
}

// Settings saved from an effect whose plug-in played the host's values, restored into a fresh
// effect before or after it has a processor: the fresh effect sounds as the original from its
// first block (its ramps, still at their defaults, do not reach the plug-in over the restored
// state), and host automation that moves afterwards still does.
TEST_F(Effect, RestoredSettingsSoundAsTheOriginalAndLaterAutomationStillReachesThePlugin) {
  fProc = NewProc();
  HostModel::Get().ScriptSlices(fEffect->GetSettings()->GetRampSet(),
                                {{0, 512, {{kEffectGain, 0.2f}}}});
  fEffect->AutomationMgr().SetValue(kEffectMode, 2.0f);  // "Hot"
  Render(fProc);
  const std::vector<float> original = RenderBlock(fProc);
  const float fresh = 0.5f;  // the default gain of 0 dB, clean
  ASSERT_GT(std::fabs(original[0] - fresh), 0.1f);
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> chunks;
  IZunEffectSettings* saved = fEffect->GetSettings();
  for (int32_t i = 0; i < saved->GetSettingCount(); ++i) {
    const auto id = static_cast<int32_t>(saved->GetSettingID(i));
    vexahost::MemoryVexaStream* stream = vexahost::MemoryVexaStream::Create();
    VexaErrorInfo error{};
    saved->WriteSetting(&error, id, stream);
    EXPECT_EQ(0, int32_t{error.code});
    chunks.emplace_back(id, stream->Bytes());
    stream->Release();
  }

  for (const bool live : {false, true}) {
    SCOPED_TRACE(live ? "restored into a processing effect" : "restored before the processor");
    ZunVST3SupportEffect* effect = MakeTestEffect(fClass, 2, 2);
    ASSERT_TRUE(effect);
    IZunEffectProc* proc = nullptr;
    auto makeProc = [&] {
      VexaErrorInfo error{};
      proc = effect->CreateProc(&error, &fContext, 0);
      ASSERT_TRUE(proc) << error.text3;
    };
    if (live) makeProc();
    for (const auto& [id, bytes] : chunks) {
      vexahost::MemoryVexaStream* stream =
          vexahost::MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
      VexaErrorInfo error{};
      effect->GetSettings()->ReadSetting(&error, static_cast<int32_t>(bytes.size()), id, 0, stream);
      EXPECT_EQ(0, int32_t{error.code});
      stream->Release();
    }
    if (!live) makeProc();
    if (proc) {
      EXPECT_EQ(original, RenderBlock(proc));
      HostModel::Get().ScriptSlices(effect->GetSettings()->GetRampSet(),
                                    {{0, 512, {{kEffectGain, 0.4f}}}});
      Render(proc);  // the new gain starts at the host's next emission time in this block
      const float moved = std::tanh(2.0f * 0.5f * std::pow(10.0f, (-24.0f + 48.0f * 0.4f) / 20.0f));
      EXPECT_NEAR(moved, Render(proc)[0], 1e-5);
      proc->Release();
    }
    HostModel::Get().WaitForTasks();
    EXPECT_EQ(0, effect->Release());
  }
}

TEST_F(Effect, TextsBothWaysAndClassEvents) {
  fProc = NewProc();
  char buffer[64] = {};
  HostTextRecord text{buffer, 0, sizeof buffer};
  fEffect->GetParameterText(kEffectMode, 1.0, &text);
  EXPECT_STREQ("Warm", buffer);
  EXPECT_EQ(1, text.isUtf8);

  // A typed text comes back as the host's value (a list's steps), whose text it is; one the
  // plug-in reads as no number is refused.
  const struct {
    int32_t id;
    const char* typed;
    uint8_t valid;
    float value;
  } typed[] = {{kEffectMode, "Hot", 1, 2.0f},
               {kEffectMode, "Warm", 1, 1.0f},
               {kEffectMode, "Lukewarm", 0, 0.0f},
               {kEffectGain, "nan", 0, 0.0f}};
  uint8_t request[20] = {};
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    std::string bytes = t.typed;
    HostTextRecord input{bytes.data(), 1, static_cast<int32_t>(bytes.size() + 1)};
    const HostTextRecord* pointer = &input;
    std::memcpy(request, &pointer, sizeof pointer);
    std::memcpy(request + 8, &t.id, sizeof t.id);
    request[16] = 9;
    EXPECT_TRUE(fEffect->HandleRequest(4, 0, request));
    EXPECT_EQ(t.valid, request[16]);
    if (!t.valid) continue;
    float value = 0.0f;
    std::memcpy(&value, request + 12, sizeof value);
    EXPECT_FLOAT_EQ(t.value, value);
    char shown[64] = {};
    HostTextRecord back{shown, 0, sizeof shown};
    fEffect->GetParameterText(t.id, value, &back);
    EXPECT_STREQ(t.typed, shown);
  }
  EXPECT_FALSE(fEffect->HandleRequest(9, 0, request));

  // Event 11 only notes the latency; the next idle step tells the host and re-reads sizes.
  const int32_t notices = fContext.notices;
  fEffect->OnClassEvent(11);
  EXPECT_EQ(notices, fContext.notices);
  HostServices::Get().RunIdleChores();
  EXPECT_EQ(notices + 1, fContext.notices);
  fEffect->OnClassEvent(6);  // nothing to do for this effect

  // Channel context: {text pointer at 4, index at 16, red, green, blue at 18 to 20}.
  CallLog log;
  uint8_t context[24] = {};
  const char* track = "Drums";
  std::memcpy(context + 4, &track, sizeof track);
  const int16_t index = 3;
  std::memcpy(context + 16, &index, sizeof index);
  context[18] = 0x12;
  context[19] = 0x34;
  context[20] = 0x56;
  EXPECT_TRUE(fEffect->HandleRequest(6, reinterpret_cast<intptr_t>(context), nullptr));
  EXPECT_EQ((std::vector<std::string>{
                "effect.controller.setChannelContextInfos name=Drums index=3 color=ff123456"}),
            log.matching("effect.controller.setChannelContextInfos"));
}

// The test effect takes MIDI: its endpoint opens with a processor and a named instance, and
// after the instance is cleared it never opens again.
TEST_F(Effect, MidiEndpointOpensUntilTheInstanceIsCleared) {
  ASSERT_TRUE(fClass->Info().fHasEventInput);
  fProc = NewProc();
  EXPECT_TRUE(fEffect->MidiEndpoint());
  EXPECT_TRUE(fEffect->ControllerMap());
  fEffect->Close(0, 0, 0);
  EXPECT_FALSE(fEffect->MidiEndpoint());
  EXPECT_EQ(0, fEffect->IsOpen());
  fProc->Release();
  fProc = nullptr;
  fEffect->Open(nullptr);
  fProc = NewProc();
  EXPECT_FALSE(fEffect->MidiEndpoint());
}

// Host MIDI reaches the plug-in as events of the block it falls in; command 6 makes the next
// block release every note still held.
TEST_F(Effect, HostMidiBecomesEventsAndCommandSixReleasesHeldNotes) {
  fProc = NewProc();
  ASSERT_TRUE(fEffect->MidiEndpoint());
  const auto ports = vexahost::HostMidi::Get().Ports();
  ASSERT_FALSE(ports.empty());
  const auto port = static_cast<int32_t>(ports.size() - 1);
  vexahost::HostMidi::Get().Send(port, {vexahost::HostMidi::MakeRecord(10, {0x90, 60, 100}),
                                        vexahost::HostMidi::MakeRecord(20, {0x91, 64, 127})});
  vexahost::HostMidi::Get().WaitDelivered();
  auto events = [&] {
    std::vector<std::string> out;
    Steinberg::Vst::VST3EventList& list = fEffect->Processor()->Data().inputEvents;
    for (int32_t i = 0; i < list.getEventCount(); ++i) {
      Steinberg::Vst::Event e{};
      list.getEvent(i, e);
      const bool on = e.type == Steinberg::Vst::Event::kNoteOnEvent;
      out.push_back(std::string(on ? "on " : "off ") +
                    std::to_string(on ? e.noteOn.channel : e.noteOff.channel) + " " +
                    std::to_string(on ? e.noteOn.pitch : e.noteOff.pitch) + " @" +
                    std::to_string(e.sampleOffset));
    }
    return out;
  };
  Render(fProc);
  EXPECT_EQ((std::vector<std::string>{"on 0 60 @10", "on 1 64 @20"}), events());
  Render(fProc);
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kAllNotesOff, 0, nullptr));
  Render(fProc);
  EXPECT_EQ((std::vector<std::string>{"off 0 60 @0", "off 1 64 @0"}), events());
  Render(fProc);
  EXPECT_TRUE(events().empty()) << "released once";
}

// With a plug-in latency the host does not compensate, blocks start that far ahead of the host's
// position; host notes carry the musical position of that start plus their offset, as the
// block's context does.
TEST_F(Effect, HostNotesCarryTheMusicalPositionOfTheLatencyShiftedBlock) {
  fContext.compensatesLatency = 0;
  fProc = NewProc();
  ASSERT_TRUE(fEffect->MidiEndpoint());
  // The plug-in's state with its latency set to one step.
  auto saved = Steinberg::Vst::MemoryStream::make();
  ASSERT_EQ(Steinberg::kResultOk, fEffect->Wrapper()->Component()->getState(saved.get()));
  std::vector<Steinberg::uint8> bytes = saved->bytes();
  const double oneStep = 1.0 / 8.0;
  std::memcpy(bytes.data() + bytes.size() - sizeof oneStep, &oneStep, sizeof oneStep);
  auto patched = Steinberg::Vst::MemoryStream::make(bytes.data(), bytes.size());
  ASSERT_EQ(Steinberg::kResultOk, fEffect->Wrapper()->Component()->setState(patched.get()));
  ASSERT_TRUE(fEffect->Processor()->UpdateLatency());
  ASSERT_EQ(kEffectLatencyStep, fEffect->Processor()->SampleTimeOffset());

  fTimeline.samplePosition = 48000;
  const auto ports = vexahost::HostMidi::Get().Ports();
  ASSERT_FALSE(ports.empty());
  const int32_t offset = 100;
  vexahost::HostMidi::Get().Send(
      static_cast<int32_t>(ports.size() - 1),
      {vexahost::HostMidi::MakeRecord(48000 + kEffectLatencyStep + offset, {0x90, 60, 100})});
  vexahost::HostMidi::Get().WaitDelivered();
  Render(fProc);
  Steinberg::Vst::ZUNProcessData& data = fEffect->Processor()->Data();
  ASSERT_EQ(1, data.inputEvents.getEventCount());
  Steinberg::Vst::Event e{};
  data.inputEvents.getEvent(0, e);
  EXPECT_EQ(offset, e.sampleOffset);
  const double quarters = (48000.0 + kEffectLatencyStep + offset) / fTimeline.samplesPerBeat;
  EXPECT_NEAR(quarters, e.ppqPosition, 1e-5);
  EXPECT_NEAR(quarters - offset / fTimeline.samplesPerBeat, data.context.projectTimeMusic, 1e-9);
}

// The host changes its buffer size between blocks and tells the processor: the plug-in is
// re-set to the new size and the next blocks, shorter or longer, pass the whole input through.
TEST_F(Effect, AHostBufferSizeChangeReachesThePlugin) {
  fProc = NewProc();
  Render(fProc);
  for (int32_t block : {64, 1024, 512}) {
    HostModel::Get().SetBlockSize(block);
    fContext.blockSize = block;
    EXPECT_TRUE(fProc->Query(ZunProcQuery::kBlockSizeChanged, 0, nullptr));
    ZunVST3SupportProc* proc = fEffect->Processor();
    EXPECT_EQ(block, proc->BlockSize());
    float* buffers[2] = {};
    for (float*& b : buffers) {
      b = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
      for (int32_t i = 0; i < block; ++i) b[i] = 0.001f * static_cast<float>(i + 1);
    }
    uint64_t status[2] = {};
    VexaErrorInfo error{};
    proc->Render(&error, buffers, status, &fTimeline);
    ASSERT_EQ(0, int32_t{error.code}) << error.text3;
    EXPECT_EQ(block, proc->Data().data.numSamples);
    for (int32_t c = 0; c < 2; ++c) {
      EXPECT_FLOAT_EQ(0.001f, buffers[c][0]) << block;
      EXPECT_FLOAT_EQ(0.001f * static_cast<float>(block), buffers[c][block - 1]) << block;
      ZunEffectHelper_FreeBuffer(nullptr, buffers[c]);
    }
    fTimeline.Advance(block);
  }
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
}

// A host timeline that states what the test timeline leaves out: a recording transport, a project
// position of its own (slot 26, kind 0) and event times on a clock that does not start at 0.
class RecordingTimeline final : public IZunTimeline {
 public:
  double position = 96000.0;
  int64_t project = 90000;
  int64_t clockOrigin = 4800;  // event time of sample 0
  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  bool GetSamplePosition(double* samples) override {
    *samples = position;
    return true;
  }
  bool GetTickPosition(double out[3]) override {
    out[0] = position / 24000.0 * 480.0;
    out[1] = out[2] = 0.0;
    return true;
  }
  bool GetTempo(double out[2]) override {
    out[0] = 120.0;
    out[1] = 24000.0;
    return true;
  }
  bool Slot7() override { return false; }
  bool GetMeter(uint8_t out[8]) override {
    std::memset(out, 0, 8);
    out[4] = out[5] = 4;
    out[6] = 2;
    return true;
  }
  bool Slot9() override { return false; }
  bool GetTransportState(uint8_t* playing, uint8_t* recording) override {
    *playing = 1;
    *recording = 1;
    return true;
  }
  int64_t SamplesToEventTime(double samples) override {
    return clockOrigin + static_cast<int64_t>(samples);
  }
  double EventTimeToSamples(int64_t time) override {
    return static_cast<double>(time - clockOrigin);
  }
  bool Slot13() override { return false; }
  bool Slot14() override { return false; }
  bool Slot15() override { return false; }
  bool Slot16() override { return false; }
  bool Slot17() override { return false; }
  bool Slot18() override { return false; }
  bool Slot19() override { return false; }
  bool Slot20() override { return false; }
  bool Slot21() override { return false; }
  bool Slot22() override { return false; }
  bool Slot23() override { return false; }
  bool Slot24() override { return false; }
  bool Slot25() override { return false; }
  bool Query(int32_t kind, void* out) override {
    if (kind != 0) return false;
    std::memcpy(out, &project, sizeof project);
    return true;
  }
};

// The process context takes the recording flag from the transport state, the project position
// when the timeline has one, and the system time from the host clock's count at the block start
// (a host without a clock rate of its own counts in samples).
TEST_F(Effect, TheContextTakesRecordingProjectPositionAndSystemTimeFromTheTimeline) {
  fProc = NewProc();
  ZunVST3SupportProc* proc = fEffect->Processor();
  RecordingTimeline timeline;
  float* buffers[2] = {};
  for (float*& b : buffers) b = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
  uint64_t status[2] = {};
  VexaErrorInfo error{};
  proc->Render(&error, buffers, status, &timeline);
  ASSERT_EQ(0, int32_t{error.code}) << error.text3;
  for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
  const Steinberg::Vst::ProcessContext& c = proc->Data().context;
  EXPECT_EQ(Steinberg::Vst::ProcessContext::kPlaying | Steinberg::Vst::ProcessContext::kRecording,
            c.state & (Steinberg::Vst::ProcessContext::kPlaying |
                       Steinberg::Vst::ProcessContext::kRecording));
  EXPECT_EQ(90000, c.projectTimeSamples);
  EXPECT_EQ(96000, c.continousTimeSamples);
  EXPECT_NEAR(2.1e9, static_cast<double>(c.systemTime), 1.0);  // (4800 + 96000) samples at 48 kHz
}

// A host that passes buffers larger than the maximum it stated: the plug-in is set up again for
// the blocks it is given, never left with blocks above its set-up maximum.
TEST_F(Effect, BlocksAboveTheStatedMaximumSetThePluginUpForThem) {
  HostModel::Get().SetHookValue(kZunHookMaxBufferSize, 1024);
  CallLog log;
  fProc = NewProc();
  ZunVST3SupportProc* proc = fEffect->Processor();
  const auto setupMax = [&] {
    const std::vector<std::string> setups = log.matching("effect.component.setupProcessing");
    int mode = 0, size = 0, block = 0;
    double rate = 0;
    EXPECT_FALSE(setups.empty());
    if (setups.empty()) return 0;
    std::sscanf(setups.back().c_str(), "effect.component.setupProcessing %d %d %d %lg", &mode,
                &size, &block, &rate);
    return block;
  };
  EXPECT_EQ(1024, setupMax());
  for (int32_t block : {4096, 512, 8192}) {
    SCOPED_TRACE(block);
    HostModel::Get().SetBlockSize(block);
    fContext.blockSize = block;
    EXPECT_TRUE(fProc->Query(ZunProcQuery::kBlockSizeChanged, 0, nullptr));
    EXPECT_EQ(block, proc->BlockSize());
    EXPECT_GE(setupMax(), block);
    EXPECT_TRUE(fEffect->Wrapper()->IsActive());
  }
  HostModel::Get().SetBlockSize(512);
}

// The host's sample rate changes while the processor lives (class event 1): the plug-in is set
// up again for the new rate and its process context carries it, so that the tempo read from the
// host's samples per beat stays right; blocks go on passing the plug-in's output.
TEST_F(Effect, ASampleRateChangeWhileProcessingSetsThePluginUpForTheNewRate) {
  CallLog log;
  fProc = NewProc();
  Render(fProc);
  HostModel::Get().SetSampleRate(96000.0);
  fTimeline.samplesPerBeat = 48000.0;  // still 120 beats per minute
  fClass->HandleClassEvent(1);
  const std::vector<std::string> setups = log.matching("effect.component.setupProcessing");
  ASSERT_FALSE(setups.empty());
  EXPECT_NE(std::string::npos, setups.back().find(" 96000")) << setups.back();
  EXPECT_TRUE(fEffect->Wrapper()->IsActive());
  EXPECT_FLOAT_EQ(0.5f, Render(fProc)[0]);
  const Steinberg::Vst::ProcessContext& c = fEffect->Processor()->Data().context;
  EXPECT_DOUBLE_EQ(96000.0, c.sampleRate);
  EXPECT_DOUBLE_EQ(120.0, c.tempo);
  HostModel::Get().SetSampleRate(48000.0);
}

// Restarts, re-configurations, sample-rate changes and new bus lists from the main thread while the
// audio thread renders: the plug-in is never re-set inside its process call, and lists are swapped
// only at a block start; a block either passes the plug-in's output (the constant 0.5 at 0 dB) or,
// while the plug-in is being re-set, silence.
TEST_F(Effect, ReconfigurationNeverMeetsARenderInsideThePlugin) {
  fProc = NewProc();
  ZunVST3SupportProc* proc = fEffect->Processor();
  std::vector<float> firsts;
  std::thread audio([&] {
    for (int i = 0; i < 300; ++i) firsts.push_back(Render(fProc)[0]);
  });
  for (int i = 0; i < 40; ++i) {
    fProc->Query(ZunVST3SupportProc::kRestart, 0, nullptr);
    fEffect->OnClassEvent(3);
    proc->Data().RequestSetup(fEffect->Wrapper()->Component(), 0, 48000, proc->ProcessMode(),
                              proc->BlockSize());
    fEffect->OnClassEvent(16);  // a new frame rate
    HostModel::Get().SetSampleRate(i % 2 ? 44100.0 : 48000.0);
    fEffect->OnClassEvent(1);  // a new sample rate
    proc->Data().ReleaseRetired();
  }
  audio.join();
  HostModel::Get().SetSampleRate(48000.0);
  ASSERT_EQ(300u, firsts.size());
  for (float first : firsts) EXPECT_TRUE(first == 0.5f || first == 0.0f) << first;
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
}

}  // namespace
