// The audio thread allocates nothing once the processor's first block has run: every heap call
// of the rendering thread is counted while it is inside a render call, through the tests'
// counting operator new, over blocks carrying automation, host notes, controllers, system
// exclusive messages, a port the processor had not met, and a reset.
#include <gtest/gtest.h>

#include <vector>

#include "CountingNew.h"
#include "TestEffectClass.h"
#include "TestModules.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportProc.h"
#include "shell/ZunVST3SupportSettings.h"
#include "shell/ZunVSTAutomationMgr.h"
#include "win/Clock.h"

namespace {

using vexahost::HostMidi;
using vexahost::HostModel;

class NoAllocation : public ::testing::Test {
 protected:
  void SetUp() override {
    win::fakeclock::Install();
    fClass = MakeTestEffectClass();
    VexaErrorInfo error{};
    IZunEffect* effect = fClass->CreateEffect(&error, fClass->GetVariantIDAt(0), 7);
    ASSERT_TRUE(effect) << error.text3;
    fEffect = static_cast<ZunVST3SupportEffect*>(effect);
    fContext.blockSize = 512;
    fProc = fEffect->CreateProc(&error, &fContext, 0);
    ASSERT_TRUE(fProc) << error.text3;
    int32_t ins = 0;
    fClass->GetVariantChannels(fEffect->GetVariantID(), &ins, &fOuts);
    fIns = ins;
  }
  void TearDown() override { ReleaseTestEffect(fProc, fEffect, fClass); }
  // One block of `block` samples; the heap calls (new and delete) the render call made on this
  // thread. The first output channel lands in `first` when given.
  int Render(int32_t block = 512, std::vector<float>* first = nullptr) {
    std::vector<float*> buffers(8, nullptr);
    std::vector<uint64_t> status(8, 0);
    for (int32_t c = 0; c < fIns; ++c) {
      buffers[static_cast<size_t>(c)] = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
      std::fill_n(buffers[static_cast<size_t>(c)], block, 0.5f);
    }
    VexaErrorInfo error{};
    const long before = vexatest::CountedNews() + vexatest::CountedDeletes();
    vexatest::CountAllocationsOnThisThread(true);
    fProc->Render(&error, buffers.data(), status.data(), &fTimeline);
    vexatest::CountAllocationsOnThisThread(false);
    const long calls = vexatest::CountedNews() + vexatest::CountedDeletes() - before;
    EXPECT_EQ(0, int32_t{error.code});
    if (first) first->assign(buffers[0], buffers[0] + block);
    for (int32_t c = 0; c < fOuts; ++c)
      ZunEffectHelper_FreeBuffer(nullptr, buffers[static_cast<size_t>(c)]);
    fTimeline.Advance(block);
    return static_cast<int>(calls);
  }
  void Send(int32_t port, const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<ZunMIDIEventRecord> records;
    int64_t t = 3;
    for (const auto& bytes : messages) records.push_back(HostMidi::MakeRecord(t += 7, bytes));
    HostMidi::Get().Send(port, records);
    HostMidi::Get().WaitDelivered();
  }

  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  IZunEffectProc* fProc = nullptr;
  int32_t fIns = 0, fOuts = 0;
  vexahost::HostProcessingContext fContext;
  vexahost::HostTimeline fTimeline;
};

TEST_F(NoAllocation, RenderCallsMakeNoHeapCallsAfterTheFirstBlock) {
  ASSERT_TRUE(fEffect->MidiEndpoint());
  const auto ports = HostMidi::Get().Ports();
  ASSERT_FALSE(ports.empty());
  const auto port = static_cast<int32_t>(ports.size() - 1);
  ZunRampSet* set = fEffect->GetSettings()->GetRampSet();
  Render();  // the first block may set things up

  std::vector<uint8_t> sysex(600, 0x11);
  sysex.front() = 0xF0;
  sysex.back() = 0xF7;
  std::vector<uint8_t> shortSysex = {0xF0, 0x7E, 0x01, 0xF7};
  for (int block = 0; block < 6; ++block) {
    // A ramp that moves within every block, so the automation manager writes several points.
    std::vector<vexahost::ScriptedSlice> slices;
    for (int s = 0; s < 8; ++s)
      slices.push_back(
          {s * 64, 64, {{vst3test::kEffectGain, 0.1f * static_cast<float>((s + block) % 10)}}});
    HostModel::Get().ScriptSlices(set, slices);
    std::vector<std::vector<uint8_t>> messages;
    for (int n = 0; n < 12; ++n)
      messages.push_back({uint8_t(0x90 | (n % 16)), uint8_t(40 + n), 90});
    messages.push_back({0xB3, 7, uint8_t(block * 20)});  // mapped to the gain
    messages.push_back({0xE0, 0, 64});
    messages.push_back(shortSysex);
    messages.push_back({sysex.begin(), sysex.begin() + 200});  // cut short: dropped
    messages.push_back({0xF8});
    Send(port, messages);
    if (block == 3) {
      EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kAllNotesOff, 0, nullptr));
    }
    EXPECT_EQ(0, Render()) << "block " << block;
  }
  // The events reached the plug-in's list: the notes, and the system exclusive bytes intact.
  Send(port, {{0x90, 60, 100}, shortSysex});
  EXPECT_EQ(0, Render());
  Steinberg::Vst::VST3EventList& list = fEffect->Processor()->Data().inputEvents;
  ASSERT_EQ(2, list.getEventCount());
  Steinberg::Vst::Event e{};
  list.getEvent(1, e);
  ASSERT_EQ(Steinberg::Vst::Event::kDataEvent, e.type);
  ASSERT_EQ(4u, e.data.size);
  EXPECT_EQ(shortSysex, std::vector<uint8_t>(e.data.bytes, e.data.bytes + 4));
  EXPECT_EQ(0, list.Dropped()) << "everything fitted in the room made beforehand";
  EXPECT_EQ(0, fEffect->Processor()->Data().inputChanges.Dropped());
}

// An offline render while no idle work runs: the plug-in's peak output of every
// block outgrows the nodes made beforehand, yet no block makes a heap call, and the idle work
// still finds the last block's peak.
TEST_F(NoAllocation, OutputChangesThatOutgrowTheirQueueMakeNoHeapCalls) {
  Render();
  const int32_t blocks = (ZunVST3SupportProc::kReservedNodes + 2) * 64;
  for (int32_t block = 0; block < blocks; ++block) ASSERT_EQ(0, Render()) << "block " << block;
  AutomationEvent e, last{};
  int32_t peaks = 0;
  while (fEffect->Processor()->OutputChanges().pop_front(e))
    if (e.id == vst3test::kEffectPeak) {
      ++peaks;
      if (e.time > last.time) last = e;
    }
  EXPECT_EQ((ZunVST3SupportProc::kReservedNodes + 1) * 64 + 1, peaks);
  EXPECT_EQ(512.0 * blocks + 511.0, last.time);
  EXPECT_EQ(0.5, last.value);
}

// Host automation in every block while no idle work runs: the values mirrored for the
// controller outgrow the nodes made beforehand, yet no block makes a heap call, and the last
// value still waits for the controller.
TEST_F(NoAllocation, AutomationMirroredForTheControllerThatOutgrowsItsQueueMakesNoHeapCalls) {
  ZunRampSet* set = fEffect->GetSettings()->GetRampSet();
  Render();
  const int32_t blocks = (ZunVSTAutomationMgr::kReservedNodes + 2) * 64;
  for (int32_t block = 0; block < blocks; ++block) {
    const float value = static_cast<float>(block % 7) / 8.0f;
    HostModel::Get().ScriptSlices(set, {{0, 512, {{vst3test::kEffectGain, value}}}});
    ASSERT_EQ(0, Render()) << "block " << block;
  }
  AutomationEvent e, last{};
  while (fEffect->AutomationMgr().ToController().pop_front(e))
    if (e.id == vst3test::kEffectGain && e.time >= last.time) last = e;
  EXPECT_EQ(512.0 * blocks, last.time);
  EXPECT_EQ(0, fEffect->AutomationMgr().Dropped());
}

// A host that sets values over and over while no block runs and no idle work takes its edits:
// once each parameter has its place in the queues, memory stays as it is.
TEST_F(NoAllocation, EditsRepeatedWhileNothingTakesThemMakeNoHeapCalls) {
  Render();
  ZunVSTAutomationMgr& mgr = fEffect->AutomationMgr();
  auto round = [&](int i) {
    fEffect->GetSettings()->SetBypassed(i % 2 == 0);
    mgr.SetValue(vst3test::kEffectGain, static_cast<float>(i % 100) / 100.0f);
    mgr.SetValue(vst3test::kEffectMode, static_cast<float>(i % 3));
  };
  for (int i = 0; i < 100; ++i) round(i);
  const long before = vexatest::CountedNews();
  vexatest::CountAllocationsOnThisThread(true);
  for (int i = 0; i < 5000; ++i) round(i);
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_EQ(before, vexatest::CountedNews());
  EXPECT_EQ(5u, mgr.HostEdits().size()) << "the bypass gesture and three latest values";
}

// The host's buffer shrinks: the effect re-sets the plug-in from the host's thread and the
// processor's new bus lists, made there, are swapped in at the next block start; that block
// makes no heap call, runs at the new size, and the lists it replaced are freed off the audio
// thread.
TEST_F(NoAllocation, ANewBufferSizeTakesEffectAtABlockStartWithoutHeapCalls) {
  Render();
  HostModel::Get().SetBlockSize(256);
  fContext.blockSize = 256;
  ASSERT_TRUE(fProc->Query(ZunVST3SupportProc::kBlockSizeChanged, 0, nullptr));
  Steinberg::Vst::ZUNProcessData& data = fEffect->Processor()->Data();
  std::vector<float> out;
  EXPECT_EQ(0, Render(256, &out));
  EXPECT_EQ(256, data.data.numSamples);
  // The gain's default is 0 dB: every sample of the shorter block passes.
  EXPECT_EQ(std::vector<float>(256, 0.5f), out);
  EXPECT_EQ(0, Render(256));

  const long deletes = vexatest::CountedDeletes();
  vexatest::CountAllocationsOnThisThread(true);
  data.ReleaseRetired();
  vexatest::CountAllocationsOnThisThread(false);
  EXPECT_LT(deletes, vexatest::CountedDeletes()) << "the replaced lists are freed here";
  HostModel::Get().SetBlockSize(512);
}

}  // namespace
