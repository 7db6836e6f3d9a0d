// The render call must not allocate or free memory once the processor has rendered its
// first block: automation slices, MIDI gathered and dispatched per slice, the kernel call
// and the value it reports. Global operator new and delete are replaced (CountingNew) and
// count the calls made on the rendering thread while a render call runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingNew.h"
#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/kernel/Kernel.h"
#include "core/midi/MidiEvent.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/processor/Proc.h"
#include "core/settings/ZunEffectSettings.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"

using namespace VexaPluginFramework;
using vexahost::HostModel;

namespace {

constexpr int32_t kBlock = 64;
constexpr int32_t kLevel = 1;

// What the kernel saw, in fixed storage: the kernel itself must not allocate.
struct Seen {
  long slices = 0;
  long midiCalls = 0;
  long noteOns = 0;
  long noteOffs = 0;
  long controllers = 0;
  long levelChanges = 0;
  float lastLevel = -1.0f;
};
Seen gSeen;

class CountingKernel : public Kernel {
 public:
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  int32_t GetMIDIFlags(int32_t) override { return 0x7FFFFFFF; }
  void HandleMIDI(int32_t, const Midi::MidiEvent* events, int32_t count, int32_t) override {
    ++gSeen.midiCalls;
    for (int32_t i = 0; i < count; ++i) {
      switch (events[i].GetKind()) {
        case Midi::MidiEvent::kNoteOn: ++gSeen.noteOns; break;
        case Midi::MidiEvent::kNoteOff: ++gSeen.noteOffs; break;
        case Midi::MidiEvent::kController: ++gSeen.controllers; break;
        default: break;
      }
    }
    SetReportedValue(static_cast<int32_t>(gSeen.noteOns));
  }
  void Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord*, int32_t,
               ChannelRecord*, int32_t, const ZunRampValue* ramps, int32_t offset,
               int32_t length) override {
    ++gSeen.slices;
    const float level = ramps[0].value;
    if (level != gSeen.lastLevel) ++gSeen.levelChanges;
    gSeen.lastLevel = level;
    for (int32_t i = offset; i < offset + length; ++i)
      output->buffers[0][i] = input->buffers[0][i] * level;
    output->silent[0] = 0;
  }
  void Activated() override {}
  void Deactivated() override {}
};

std::unique_ptr<PluginVariantMgr> MakeProduct() {
  auto mgr = std::make_unique<PluginVariantMgr>(MakeFourCC('R', 'A', 'l', 'c'), kMakerCode,
                                                MakeVersion(1), u"Alloc", nullptr, 0);
  mgr->AddParamDef(NewScalarParamDef(kLevel, u"Level", 0, nullptr, 0.0, 1.0, 0.5));
  auto v = std::make_unique<PluginVariantTemplate<CountingKernel>>(
      0, std::vector<int32_t>{kLevel}, 0, 0, AudioBundleDescription::AudioBundleList{},
      AudioBundleDescription::AudioBundleList{});
  PluginVariant* raw = v.get();
  raw->AddMIDIBundle(MIDIBundleDescription(u"Keys", 16));
  mgr->AddVariant(std::move(v));
  raw->InheritParams();
  raw->FinishParams();
  return mgr;
}

TEST(RenderAllocation, NoHeapTrafficOnTheAudioThreadAfterTheFirstBlock) {
  HostModel::Get().Reset();
  HostModel::Get().SetBlockSize(kBlock);
  gSeen = Seen{};
  auto* plugin = new ZunPlugin(MakeProduct());
  vexahost::HostProcessingContext context;
  vexahost::HostTimeline timeline;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  auto* effect = static_cast<IZunEffect*>(plugin->CreateEffect(&error, 0, 0));
  ASSERT_NE(nullptr, effect);
  effect->Close(0, 0, 0);
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(nullptr, proc) << error.text3;
  ASSERT_TRUE(static_cast<Proc*>(static_cast<ZunEffectProc*>(proc))->HasMIDI());
  ZunRampSet* ramps =
      static_cast<ZunRenderer*>(static_cast<ZunEffect*>(effect))->GetRampSetHolder()->rampSet;
  auto& midi = vexahost::HostMidi::Get();
  const int32_t port = midi.FindPort(" : Keys");
  ASSERT_GE(port, 0);

  long news = 0, deletes = 0;
  // Far more events than one FIFO block holds, so spent blocks pass back to the producer.
  constexpr int kBlocks = 300;
  for (int block = 0; block <= kBlocks; ++block) {
    // The host's side of the block, outside the count: input buffer, slices and MIDI.
    const int64_t at = static_cast<int64_t>(timeline.samplePosition);
    const uint8_t key = static_cast<uint8_t>(36 + block % 48);
    midi.Send(port, {vexahost::HostMidi::MakeRecord(at + 3, {0x90, key, 100}),
                     vexahost::HostMidi::MakeRecord(at + 20,
                                                    {0xB0, 7, static_cast<uint8_t>(block % 128)}),
                     vexahost::HostMidi::MakeRecord(at + 40, {0x80, key, 0})});
    midi.WaitDelivered();
    if (block % 5 != 4) {
      const float a = static_cast<float>(block % 10) / 10.0f;
      HostModel::Get().ScriptSlices(
          ramps, {{0, 16, {{kLevel, a}}}, {16, 24, {{kLevel, a + 0.05f}}}, {40, 24, {}}});
    }
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    float* buffers[1] = {ZunEffectHelper_AllocateBuffer(nullptr, &e)};
    uint64_t status[1] = {0};
    for (int32_t i = 0; i < kBlock; ++i) buffers[0][i] = 1.0f;

    const long newsBefore = vexatest::CountedNews(), deletesBefore = vexatest::CountedDeletes();
    vexatest::CountAllocationsOnThisThread(true);
    proc->Render(&error, buffers, status, &timeline);
    vexatest::CountAllocationsOnThisThread(false);
    ASSERT_EQ(0, +error.code) << error.text3;
    if (block > 0) {  // the first block may set up what it keeps
      news += vexatest::CountedNews() - newsBefore;
      deletes += vexatest::CountedDeletes() - deletesBefore;
    }
    ZunEffectHelper_FreeBuffer(nullptr, buffers[0]);
    timeline.Advance(kBlock);
  }

  EXPECT_EQ(0, news) << "operator new on the rendering thread";
  EXPECT_EQ(0, deletes) << "operator delete on the rendering thread";
  // The road was really taken: every event reached the kernel, slices and ramp values moved.
  EXPECT_EQ(kBlocks + 1, gSeen.noteOns);
  EXPECT_EQ(kBlocks + 1, gSeen.noteOffs);
  EXPECT_EQ(kBlocks + 1, gSeen.controllers);
  EXPECT_EQ(kBlocks + 1, static_cast<Proc*>(static_cast<ZunEffectProc*>(proc))->GetReportedValue());
  EXPECT_EQ(gSeen.slices, gSeen.midiCalls);
  EXPECT_EQ(3 * (kBlocks + 1) - 2 * ((kBlocks + 1) / 5), gSeen.slices);
  EXPECT_GT(gSeen.levelChanges, kBlocks);

  proc->Release();
  effect->Release();
  plugin->Release();
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
}

}  // namespace
