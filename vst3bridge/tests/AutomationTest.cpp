// The automation manager and the settings over the test effect: ramps, scheduled and one-off
// host values reaching the processor, host edits and delivered values queued for the
// controller, the plug-in's edits reaching the host's ramps, and the state chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestEffectClass.h"
#include "TestModules.h"
#include "TestSupport.h"
#include "cache/InfoCache.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "host/MemoryVexaStream.h"
#include "shell/ModuleLoading.h"
#include "shell/PendingParameterEvents.h"
#include "shell/VST3ParameterChanges.h"
#include "shell/VST3Stream.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3EffectLink.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportProc.h"
#include "shell/ZunVST3SupportSettings.h"
#include "shell/ZunVSTAutomationMgr.h"
#include "vst3/IPtr.h"
#include "win/Clock.h"

namespace {

using namespace vst3test;
using Steinberg::Vst::VST3ParameterSet;
using vexahost::HostModel;
using vexahost::HostServices;
using vexahost::MemoryVexaStream;

// The effect's side as the settings and the manager see it.
struct Link final : ZunVST3EffectLink {
  ZunVST3SupportClass* object = nullptr;
  double editTime = 0.0;
  int flushes = 0;
  ZunVST3SupportClass& SupportClass() override { return *object; }
  uint64_t HostHandle() override { return 0x77; }
  void* HostEffect() override { return this; }
  double EditSampleTime() override { return editTime; }
  void FlushHostEdits() override { ++flushes; }
};

struct NoOwner final : VSTWrapperOwner {
  void SendEditGesture(uint32_t, Gesture) override {}
  void MarkSettingsChanged() override {}
  void MarkBeginEdit(uint32_t) override {}
  void PerformEdit(uint32_t, float) override {}
  void SetLatencyChanged() override {}
  void RebuildMidiControllerMap() override {}
};

// A point as "offset:value" (value to 4 places).
std::vector<std::string> Points(VST3ParameterSet& changes, uint32_t id) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < changes.getParameterCount(); ++i) {
    auto* queue = changes.getParameterData(i);
    if (queue->getParameterId() != id) continue;
    for (int32_t p = 0; p < queue->getPointCount(); ++p) {
      int32_t offset = 0;
      double value = 0.0;
      queue->getPoint(p, offset, value);
      char text[64];
      std::snprintf(text, sizeof text, "%d:%.4f", offset, value);
      out.emplace_back(text);
    }
  }
  return out;
}

std::string Describe(const AutomationEvent& e) {
  char text[96];
  std::snprintf(text, sizeof text, "t%.0f id%u v%.4f type%d src%d", e.time, e.id, e.value, e.type,
                e.source);
  return text;
}

template <class Queue>
std::vector<std::string> Drain(Queue& queue) {
  std::vector<std::string> out;
  AutomationEvent e;
  while (queue.pop_front(e)) out.push_back(Describe(e));
  return out;
}

class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    fLink.object = MakeTestEffectClass();
    ASSERT_EQ(4, fLink.object->GetParameterCount());  // the read-only peak is not offered
  }
  void TearDown() override {
    HostModel::Get().WaitForTasks();
    Drop();
    EXPECT_EQ(0, fLink.object->Release());
    ZunVST3InfoCache::DestroyInstance();
    HostServices::Get().Reset();
    HostModel::Get().Reset();
  }
  // Settings (with their manager) and, when `live`, a plug-in instance attached to both.
  void Make(bool live = true) {
    fSettings = new ZunVST3SupportSettings(fLink);
    fSet = fSettings->GetRampSet();
    ASSERT_TRUE(fSet);
    if (!live) return;
    const VST_Class_Spec& spec = fLink.object->Spec();
    fWrapper = VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec, &fOwner);
    ASSERT_TRUE(fWrapper);
    fSettings->SetLive(fWrapper.get());
    Mgr().SetVST(fWrapper.get());
  }
  void Drop() {
    if (!fSettings) return;
    Mgr().SetVST(nullptr);
    fSettings->SetLive(nullptr);
    fWrapper.reset();
    EXPECT_EQ(0, fSettings->Release());
    fSettings = nullptr;
  }
  ZunVSTAutomationMgr& Mgr() { return fSettings->AutomationMgr(); }
  void Block(double start, int32_t length = 512, bool playing = true) {
    fChanges.Clear();
    Mgr().Process(nullptr, playing, start, length, fChanges);
  }
  double Controller(uint32_t id) { return fWrapper->Controller()->getParamNormalized(id); }

  Link fLink;
  NoOwner fOwner;
  ZunVST3SupportSettings* fSettings = nullptr;
  ZunRampSet* fSet = nullptr;
  std::unique_ptr<VSTWrapper> fWrapper;
  VST3ParameterSet fChanges;
};

// ---- the ramp reader ---------------------------------------------------------------------

struct IntervalCase {
  double rate;
  float resolution;  // 0: the host gives none
  int32_t interval;
};

TEST_F(Automation, EmissionIntervalFollowsRateAndResolution) {
  const IntervalCase cases[] = {
      {48000.0, 0.0f, 144}, {44100.0, 0.0f, 132}, {96000.0, 0.0f, 288}, {48000.0, 1.5f, 72},
      {48000.0, 3.0f, 144}, {22050.0, 2.0f, 44},  {500.0, 3.0f, 1},  // below 1 kHz: never 0
  };
  for (const IntervalCase& c : cases) {
    HostModel::Get().SetSampleRate(c.rate);
    HostServices::Get().Reset();
    if (c.resolution > 0.0f) HostServices::Get().SetAutomationResolution(c.resolution);
    Make(false);
    EXPECT_EQ(c.interval, Mgr().Interval()) << c.rate << " Hz, " << c.resolution << " ms";
    Drop();
  }
  // A rate change is taken up on request.
  HostModel::Get().SetSampleRate(48000.0);
  HostServices::Get().Reset();
  Make(false);
  HostModel::Get().SetSampleRate(96000.0);
  Mgr().UpdateInterval();
  EXPECT_EQ(288, Mgr().Interval());
}

// The host's gain ramp steps every 16 samples; at each emission time the reader sends the
// value the ramp has there, once per interval and only when it changed.
TEST_F(Automation, ChangingRampGivesOnePointPerIntervalAcrossBlocks) {
  for (double rate : {48000.0, 44100.0, 96000.0}) {
    HostModel::Get().SetSampleRate(rate);
    Make();
    const int32_t interval = Mgr().Interval();
    auto rampAt = [](int64_t t) { return static_cast<float>((t / 16) % 50) / 64.0f; };
    std::vector<std::string> all;
    for (int block = 0; block < 3; ++block) {
      std::vector<vexahost::ScriptedSlice> slices;
      for (int32_t at = 0; at < 512; at += 16)
        slices.push_back({at, 16, {{kEffectGain, rampAt(block * 512 + at)}}});
      HostModel::Get().ScriptSlices(fSet, slices);
      Block(block * 512.0);
      for (const std::string& p : Points(fChanges, kEffectGain))
        all.push_back(std::to_string(block) + "/" + p);
    }
    std::vector<std::string> expected;
    float last = 0.5f;  // the plug-in's default
    for (int64_t t = 0; t < 3 * 512; t += interval) {
      if (rampAt(t) == last) continue;
      last = rampAt(t);
      char text[64];
      std::snprintf(text, sizeof text, "%lld/%lld:%.4f", static_cast<long long>(t / 512),
                    static_cast<long long>(t % 512), last);
      expected.emplace_back(text);
    }
    EXPECT_EQ(expected, all) << rate;
    Drop();
  }
}

TEST_F(Automation, RampThatStaysPutAndOverriddenRampsAddNothing) {
  Make();
  HostModel::Get().ScriptSlices(fSet, {{0, 512, {{kEffectGain, 0.5f}}}});
  Block(0.0);
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty());
  // The plug-in's own edit holds the ramp: its value reaches the plug-in another way.
  ZunEffectRampSet_SetOverride(fSet, kEffectGain, true);
  HostModel::Get().ScriptSlices(fSet, {{0, 512, {{kEffectGain, 0.9f}}}});
  Block(512.0);
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty());
}

TEST_F(Automation, ProcessWithoutPluginIsReported) {
  Make(false);
  HostServices::Get().ClearReports();
  Block(0.0);
  EXPECT_EQ(std::vector<std::string>{"assert fVST != NULL"}, HostServices::Get().Reports());
  EXPECT_EQ(0, fChanges.getParameterCount());
  EXPECT_EQ(0.0f, Mgr().GetValue(kEffectGain)) << "no plug-in: 0";
}

// ---- scheduled values --------------------------------------------------------------------

struct ScheduleCase {
  uint32_t id;
  float hostValue;
  double time;
  const char* point;  // in the block at 1000, 512 long; empty: none
};

TEST_F(Automation, ScheduledValuesReachTheBlockTheyFallIn) {
  Make();
  const ScheduleCase cases[] = {
      {kEffectMode, 1.0f, 1010.0, "10:0.5000"},     // 2 steps: step 1 is 0.5
      {kEffectLatency, 2.0f, 1020.0, "20:0.2500"},  // 8 steps
      {kEffectBypass, 1.0f, 1030.0, "30:1.0000"},   // a toggle stays 1.0
      {kEffectGain, 0.3f, 900.0, "0:0.3000"},       // late: at the block's start
  };
  for (const ScheduleCase& c : cases) Mgr().ScheduleValue(c.id, c.hostValue, c.time);
  Mgr().ScheduleValue(kEffectGain, 0.9f, 1512.0);  // the next block's
  Block(1000.0);
  for (const ScheduleCase& c : cases)
    EXPECT_EQ(std::vector<std::string>{c.point}, Points(fChanges, c.id)) << c.id;
  Mgr().ScheduleValue(kEffectGain, 0.7f, 2023.0);  // its last sample
  Mgr().ScheduleValue(kEffectGain, 0.1f, 2023.5);  // not a whole sample before its end
  Block(1512.0);
  EXPECT_EQ((std::vector<std::string>{"0:0.9000", "511:0.7000"}), Points(fChanges, kEffectGain));
}

// Values due before the block (late, or scheduled into the past) play at its start, and as
// they would have played, the latest of them is the one the parameter keeps; a value due at
// the start itself, or a one-off value, comes after them.
TEST_F(Automation, LateScheduledValuesLeaveTheLatestAtTheBlockStart) {
  struct LateCase {
    std::vector<std::pair<float, double>> scheduled;  // host value, time
    std::vector<std::string> points;                  // in the block at 1000
    float oneOff = -1.0f;                             // a value the host sets, when >= 0
  };
  const LateCase cases[] = {
      {{{0.3f, 900.0}, {0.5f, 950.0}}, {"0:0.5000"}},
      {{{0.5f, 950.0}, {0.3f, 900.0}}, {"0:0.5000"}},
      {{{0.3f, 900.0}, {0.6f, 1000.0}}, {"0:0.6000"}},
      {{{0.3f, 900.0}, {0.4f, 960.0}, {0.7f, 1100.0}}, {"0:0.4000", "100:0.7000"}},
      {{{0.3f, 900.0}}, {"0:0.8000"}, 0.8f},
  };
  Make();
  for (const LateCase& c : cases) {
    for (const auto& [value, time] : c.scheduled) Mgr().ScheduleValue(kEffectGain, value, time);
    if (c.oneOff >= 0.0f) Mgr().SetValue(kEffectGain, c.oneOff);
    Block(1000.0);
    EXPECT_EQ(c.points, Points(fChanges, kEffectGain)) << c.scheduled.size();
  }
}

// A broken host's time that is no sample position is dropped: kept, it came first in the
// order and held back every value behind it.
TEST_F(Automation, ScheduledTimesThatAreNoPositionHoldNothingBack) {
  Make();
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY), 1e300, -1e300}) {
    Mgr().ScheduleValue(kEffectGain, 0.2f, bad);
    Mgr().ScheduleValue(kEffectGain, 0.5f, 1010.0);
    Block(1000.0);
    EXPECT_EQ(std::vector<std::string>{"10:0.5000"}, Points(fChanges, kEffectGain)) << bad;
  }
  // A block whose start is no position plays no scheduled value; they wait for a sane one.
  Mgr().ScheduleValue(kEffectGain, 0.6f, 1020.0);
  Block(std::nan(""));
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty());
  Block(1000.0);
  EXPECT_EQ(std::vector<std::string>{"20:0.6000"}, Points(fChanges, kEffectGain));
}

TEST_F(Automation, EqualTimesKeepTheirOrderAndTouchedValuesAreDropped) {
  Make();
  Mgr().ScheduleValue(kEffectMode, 1.0f, 10.5);
  Mgr().ScheduleValue(kEffectLatency, 1.0f, 10.0);  // half a sample earlier: the same time
  Mgr().ScheduleValue(kEffectGain, 0.2f, 5.0);
  Block(0.0);
  ASSERT_EQ(3, fChanges.getParameterCount());
  EXPECT_EQ(kEffectGain, fChanges.getParameterData(0)->getParameterId());
  EXPECT_EQ(kEffectMode, fChanges.getParameterData(1)->getParameterId());
  EXPECT_EQ(kEffectLatency, fChanges.getParameterData(2)->getParameterId());

  Mgr().SetTouched(kEffectGain, true);
  Mgr().SetBlocked(kEffectMode, true);
  Mgr().ScheduleValue(kEffectGain, 0.4f, 600.0);
  Mgr().ScheduleValue(kEffectMode, 0.0f, 600.0);
  Block(512.0);
  Mgr().SetTouched(kEffectGain, false);
  Mgr().SetBlocked(kEffectMode, false);
  Block(1024.0);
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty()) << "dropped, not delayed";
  EXPECT_TRUE(Points(fChanges, kEffectMode).empty());

  // Stopped transport: nothing scheduled plays; cleared values never do.
  Mgr().ScheduleValue(kEffectGain, 0.6f, 1600.0);
  Mgr().ScheduleValue(kEffectGain, 0.7f, 1700.0);
  Block(1536.0, 512, false);
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty());
  Mgr().ClearScheduledFrom(1700.0);
  Block(1536.0);
  EXPECT_EQ(std::vector<std::string>{"64:0.6000"}, Points(fChanges, kEffectGain));
  Mgr().ScheduleValue(kEffectGain, 0.8f, 2100.0);
  Mgr().ClearScheduled();
  Block(2048.0);
  EXPECT_TRUE(Points(fChanges, kEffectGain).empty());
}

// ---- host edits --------------------------------------------------------------------------

TEST_F(Automation, HostEditsReachTheProcessorAndTheControllerQueues) {
  Make();
  fLink.editTime = 300.0;
  Mgr().SetTouched(kEffectLatency, true);
  Mgr().SetValue(kEffectLatency, 4.0f);
  Mgr().SetTouched(kEffectLatency, false);
  const int32_t gain = kEffectGain;
  float value = 0.25f;
  int32_t on = 1;
  EXPECT_TRUE(Mgr().HandleMessage(2, &gain, &on));
  EXPECT_TRUE(Mgr().HandleMessage(3, &gain, &value));
  EXPECT_TRUE(Mgr().HandleMessage(0, nullptr, nullptr));
  EXPECT_FALSE(Mgr().HandleMessage(7, &gain, &value));
  EXPECT_EQ((std::vector<std::string>{"t300 id5 v0.0000 type1 src2", "t300 id5 v0.5000 type0 src2",
                                      "t300 id5 v0.0000 type2 src2", "t300 id1 v0.0000 type1 src2",
                                      "t300 id1 v0.2500 type0 src2"}),
            Drain(Mgr().HostEdits()));

  Block(512.0);
  EXPECT_EQ(std::vector<std::string>{"0:0.5000"}, Points(fChanges, kEffectLatency));
  EXPECT_EQ(std::vector<std::string>{"0:0.2500"}, Points(fChanges, kEffectGain));
  // What the processor was given goes to the controller too.
  EXPECT_EQ(
      (std::vector<std::string>{"t512 id1 v0.2500 type0 src1", "t512 id5 v0.5000 type0 src1"}),
      Drain(Mgr().ToController()));
  Block(1024.0);
  EXPECT_EQ(0, fChanges.getParameterCount()) << "one-off values play once";
}

// A host that sets values over and over while nothing takes its edits (no block, no idle
// work): the queue for the controller holds what the controller would end up with, each
// parameter's gesture and latest value in the order the host last set them, and the
// processor's next block plays each parameter's latest value.
TEST_F(Automation, EditsRepeatedWhileNothingTakesThemKeepEachParametersLatest) {
  Make();
  fLink.editTime = 64.0;
  for (int i = 0; i < 3000; ++i) {
    fSettings->SetBypassed(i % 2 == 0);  // begin, value, end
    Mgr().SetValue(kEffectGain, static_cast<float>(i % 100) / 100.0f);
    const int32_t latency = kEffectLatency;
    float steps = static_cast<float>(i % 8);
    EXPECT_TRUE(Mgr().HandleMessage(3, &latency, &steps));
  }
  EXPECT_EQ((std::vector<std::string>{"t64 id3 v0.0000 type1 src2", "t64 id3 v0.0000 type0 src2",
                                      "t64 id3 v0.0000 type2 src2", "t64 id1 v0.9900 type0 src2",
                                      "t64 id5 v0.8750 type0 src2"}),
            Drain(Mgr().HostEdits()));
  Block(512.0);
  EXPECT_EQ(std::vector<std::string>{"0:0.0000"}, Points(fChanges, kEffectBypass));
  EXPECT_EQ(std::vector<std::string>{"0:0.9900"}, Points(fChanges, kEffectGain));
  EXPECT_EQ(std::vector<std::string>{"0:0.8750"}, Points(fChanges, kEffectLatency));
}

// The idle chore falls behind the audio thread: the values the processor was given wait for
// the controller in the room made beforehand, and past it the latest takes the place of the
// ones between, so the controller still gets it.
TEST_F(Automation, DeliveredValuesWaitForAControllerThatFallsBehind) {
  Make();
  const int32_t blocks = (ZunVSTAutomationMgr::kReservedNodes + 2) * 64;
  for (int32_t b = 0; b < blocks; ++b) {
    Mgr().SetValue(kEffectGain, static_cast<float>(b % 100) / 100.0f);
    Block(512.0 * b);
  }
  EXPECT_EQ(0, Mgr().Dropped());
  const std::vector<std::string> delivered = Drain(Mgr().ToController());
  ASSERT_EQ(
      static_cast<size_t>(
          (ZunVSTAutomationMgr::kReservedNodes + 1) * bridge::ControllerChanges::kNodeSize + 1),
      delivered.size());
  char last[96];
  std::snprintf(last, sizeof last, "t%d id%u v%.4f type0 src1", 512 * (blocks - 1), kEffectGain,
                static_cast<float>((blocks - 1) % 100) / 100.0f);
  EXPECT_EQ(last, delivered.back());
}

TEST_F(Automation, CurrentValuesComeFromTheControllerInHostForm) {
  Make();
  fWrapper->Controller()->setParamNormalized(kEffectLatency, 0.375);
  fWrapper->Controller()->setParamNormalized(kEffectMode, 0.5);
  EXPECT_FLOAT_EQ(3.0f, Mgr().GetValue(kEffectLatency));
  EXPECT_FLOAT_EQ(1.0f, Mgr().GetValueAgain(kEffectMode));
  EXPECT_FLOAT_EQ(0.5f, Mgr().GetValue(kEffectGain));
  EXPECT_EQ(0.0f, Mgr().GetValue(999));
  int32_t id = kEffectLatency;
  float out = -1.0f;
  EXPECT_TRUE(Mgr().HandleMessage(4, &id, &out));
  EXPECT_FLOAT_EQ(3.0f, out);
  id = 999;
  EXPECT_FALSE(Mgr().HandleMessage(4, &id, &out));

  Mgr().SetMarked(kEffectGain, true);
  EXPECT_TRUE(Mgr().IsMarked(kEffectGain));
  EXPECT_FALSE(Mgr().IsMarked(999));
  Mgr().SetMarked(999, true);
  EXPECT_FALSE(Mgr().IsMarked(999));
}

// Host gestures, values the processor was given and the processor's own output changes reach
// the controller once the audio thread has passed them; one time keeps the order of arrival.
TEST_F(Automation, PendingEventsReachTheControllerInOrderWhenDue) {
  Make();
  vst3test::CallLog log;
  fLink.editTime = 100.0;
  Mgr().SetTouched(kEffectGain, true);
  Mgr().SetValue(kEffectGain, 0.25f);
  Mgr().SetTouched(kEffectGain, false);
  Mgr().SetValue(kEffectLatency, 8.0f);
  Block(512.0);  // delivers both values to the processor, mirrored for the controller
  bridge::threadsafe_deque<AutomationEvent> outputs;  // as the processor queues them
  outputs.push_back(
      {100.0, kEffectMode, 1.0, AutomationEvent::kValue, AutomationEvent::kDelivered});
  outputs.push_back(
      {700.0, kEffectMode, 0.5, AutomationEvent::kValue, AutomationEvent::kDelivered});

  PendingParameterEvents pending;
  pending.Move(outputs);
  pending.Move(Mgr().ToController());
  pending.Move(Mgr().HostEdits());
  EXPECT_EQ(8u, pending.Size());
  EXPECT_EQ(0u, pending.Flush(99.0, *fWrapper));
  EXPECT_EQ(5u, pending.Flush(100.0, *fWrapper));
  EXPECT_EQ((std::vector<std::string>{
                "effect.controller.setParamNormalized 2 1",
                "effect.controller.beginEditFromHost 1",
                "effect.controller.setParamNormalized 1 0.25",
                "effect.controller.endEditFromHost 1",
                "effect.controller.setParamNormalized 5 1",
            }),
            log.matching("effect.controller."));
  log.clear();
  EXPECT_EQ(2u, pending.Flush(600.0, *fWrapper));
  EXPECT_EQ((std::vector<std::string>{"effect.controller.setParamNormalized 1 0.25",
                                      "effect.controller.setParamNormalized 5 1"}),
            log.matching("effect.controller."));
  pending.Clear();
  EXPECT_EQ(0u, pending.Flush(1e9, *fWrapper));
}

// ---- the plug-in's edits -----------------------------------------------------------------

class PluginEdits : public Automation {
 protected:
  void SetUp() override {
    Automation::SetUp();
    win::fakeclock::Install();
  }
  void TearDown() override {
    Automation::TearDown();
    win::fakeclock::Uninstall();
  }
  std::vector<std::string> HostSaw() {
    HostModel::Get().WaitForTasks();
    std::vector<std::string> edits = HostModel::Get().RampEdits();
    HostModel::Get().ClearRampEdits();
    return edits;
  }
};

TEST_F(PluginEdits, EditWithoutBeginGetsOneGestureEndedASecondAfterTheLastEdit) {
  Make();
  fSettings->PerformEdit(kEffectGain, 0.7f);
  win::fakeclock::Advance(600);
  fSettings->PerformEdit(kEffectGain, 0.75f);
  EXPECT_EQ((std::vector<std::string>{"begin 1", "value 1 0.7", "value 1 0.75"}), HostSaw());
  // The plug-in's latest value goes to the processor, and is not mirrored back to its
  // controller.
  Block(0.0);
  EXPECT_EQ(std::vector<std::string>{"0:0.7500"}, Points(fChanges, kEffectGain));
  EXPECT_TRUE(Drain(Mgr().ToController()).empty());
  EXPECT_EQ(0, HostModel::Get().EffectSignals(0x77)) << "nothing signalled before the idle step";
  fSettings->IdleStep();
  EXPECT_EQ(1, HostModel::Get().EffectSignals(0x77)) << "settings changed";
  win::fakeclock::Advance(1000);  // 1000 ms after the first edit, 400 after the last
  fSettings->IdleStep();
  EXPECT_TRUE(HostSaw().empty());
  win::fakeclock::Advance(650);
  fSettings->IdleStep();
  fSettings->IdleStep();
  EXPECT_EQ(std::vector<std::string>{"end 1"}, HostSaw());
  EXPECT_EQ(1, HostModel::Get().EffectSignals(0x77));
}

TEST_F(PluginEdits, MarkedAndOutOfRangeParametersGetNoGestureFromTheBridge) {
  Make();
  fSettings->MarkBeginEdit(kEffectGain);
  fSettings->PerformEdit(kEffectGain, 0.2f);      // no gesture open: the host keeps its ramp
  fSettings->PerformEdit(kEffectLatency, 0.25f);  // id 5: past the count of 4
  win::fakeclock::Advance(2000);
  fSettings->IdleStep();
  EXPECT_TRUE(HostSaw().empty());

  // A gesture the plug-in opens itself, stepped values in host form.
  Mgr().NotifyHost(kEffectLatency, ZunVSTAutomationMgr::kBegin, 0.0);
  Mgr().NotifyHost(kEffectLatency, ZunVSTAutomationMgr::kValue, 0.5);
  Mgr().NotifyHost(kEffectLatency, ZunVSTAutomationMgr::kEnd, 0.0);
  Mgr().NotifyHost(kEffectGain, ZunVSTAutomationMgr::kBegin, 0.0);
  Mgr().NotifyHost(kEffectGain, ZunVSTAutomationMgr::kValue, 0.125);
  EXPECT_EQ((std::vector<std::string>{"begin 1", "value 1 0.125"}), HostSaw())
      << "stepped parameters have no ramp here";
  Block(0.0);
  EXPECT_EQ(std::vector<std::string>{"0:0.1250"}, Points(fChanges, kEffectGain));
}

// Several plug-in threads edit at once, the host running nothing on a task thread: every
// gesture reaches the host whole and in order, none lost to a busy broadcast. (The host also
// keeps a ramp for an id the plug-in does not list.)
TEST_F(PluginEdits, ConcurrentEditsAreNeverLost) {
  HostModel::Get().SetHookAnswers(kZunHookHighPriorityTask, false);
  Make();
  constexpr uint32_t kOther = 77;
  VexaErrorInfo error{};
  ZunEffectRampSet_AddRamp(fSet, &error, kOther, 0.0f);
  constexpr int kRounds = 1500;  // the host keeps 10000 edits
  auto edit = [&](uint32_t id) {
    for (int i = 0; i < kRounds; ++i) {
      Mgr().NotifyHost(id, ZunVSTAutomationMgr::kBegin, 0.0);
      Mgr().NotifyHost(id, ZunVSTAutomationMgr::kValue, 0.5);
      Mgr().NotifyHost(id, ZunVSTAutomationMgr::kEnd, 0.0);
    }
  };
  std::thread a(edit, kEffectGain), b(edit, kOther);
  a.join();
  b.join();
  std::vector<std::string> gain, peak;
  for (const std::string& e : HostSaw())
    (e.find(" 77") != std::string::npos ? peak : gain).push_back(e);
  ASSERT_EQ(3u * kRounds, gain.size());
  ASSERT_EQ(3u * kRounds, peak.size());
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ("begin 1", gain[3 * i]);
    EXPECT_EQ("end 1", gain[3 * i + 2]);
    EXPECT_EQ("begin 77", peak[3 * i]);
    EXPECT_EQ("end 77", peak[3 * i + 2]);
  }
}

// ---- bypass ------------------------------------------------------------------------------

TEST_F(Automation, BypassIsTheBypassParameterTouchedSetAndReleased) {
  Make();
  EXPECT_FALSE(fSettings->IsBypassed());
  fSettings->SetBypassed(true);
  EXPECT_EQ((std::vector<std::string>{"t0 id3 v0.0000 type1 src2", "t0 id3 v1.0000 type0 src2",
                                      "t0 id3 v0.0000 type2 src2"}),
            Drain(Mgr().HostEdits()));
  EXPECT_EQ(0, fLink.flushes);
  fWrapper->Controller()->setParamNormalized(kEffectBypass, 1.0);
  EXPECT_TRUE(fSettings->IsBypassed());
  HostServices::Get().SetImmediateBypass(1);
  fSettings->SetBypassed(false);
  EXPECT_EQ(1, fLink.flushes);
}

// ---- state chunks ------------------------------------------------------------------------

std::vector<uint8_t> Save(ZunVST3SupportSettings* settings, uint32_t id) {
  MemoryVexaStream* stream = MemoryVexaStream::Create();
  VexaErrorInfo error{};
  settings->WriteSetting(&error, static_cast<int32_t>(id), stream);
  EXPECT_EQ(0, int32_t{error.code});
  std::vector<uint8_t> bytes = stream->Bytes();
  stream->Release();
  return bytes;
}

int32_t Restore(ZunVST3SupportSettings* settings, uint32_t id, const std::vector<uint8_t>& bytes,
                int32_t size) {
  MemoryVexaStream* stream =
      MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
  VexaErrorInfo error{};
  settings->ReadSetting(&error, size, static_cast<int32_t>(id), 0, stream);
  stream->Release();
  return error.code;
}

void RestoreAll(ZunVST3SupportSettings* settings, const std::vector<uint8_t>& component,
                const std::vector<uint8_t>& controller, const ClassID& uid) {
  EXPECT_EQ(0, Restore(settings, ZunVST3SupportSettings::kComponentChunk, component,
                       static_cast<int32_t>(component.size())));
  EXPECT_EQ(0, Restore(settings, ZunVST3SupportSettings::kControllerChunk, controller,
                       static_cast<int32_t>(controller.size())));
  EXPECT_EQ(0, Restore(settings, ZunVST3SupportSettings::kClassIDChunk,
                       std::vector<uint8_t>(uid.begin(), uid.end()), 16));
}

// The plug-in's own state, read through a plain memory stream.
std::vector<uint8_t> PluginState(VSTWrapper& wrapper, bool component) {
  MemoryVexaStream* stream = MemoryVexaStream::Create();
  {
    auto adapter =
        vst3::IPtr<Steinberg::Vst::VST3Stream>::Adopt(new Steinberg::Vst::VST3Stream(stream));
    if (component)
      wrapper.GetComponentState(adapter.get());
    else
      wrapper.GetControllerState(adapter.get());
  }
  std::vector<uint8_t> bytes = stream->Bytes();
  stream->Release();
  return bytes;
}

// The test effect's states as its documentation gives them: the component's magic "VXTE",
// version 1 and the normalized gain, mode, bypass and latency; the controller's magic "VXTC"
// and its editor size.
std::vector<uint8_t> ComponentBytes(double gain, double latency = 0.0) {
  std::vector<uint8_t> bytes(8 + 4 * sizeof(double));
  const int32_t head[2] = {0x56585445, 1};
  const double values[4] = {gain, 0.0, 0.0, latency};
  std::memcpy(bytes.data(), head, sizeof head);
  std::memcpy(bytes.data() + 8, values, sizeof values);
  return bytes;
}

std::vector<uint8_t> ControllerBytes(int32_t width, int32_t height) {
  std::vector<uint8_t> bytes(12);
  const int32_t words[3] = {0x56585443, width, height};
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}

TEST_F(Automation, ChunksRoundTripLiveAndCached) {
  Make();
  EXPECT_EQ(0u, fSettings->GetSettingID(3));
  EXPECT_EQ(ZunVST3SupportSettings::kClassIDChunk, fSettings->GetSettingID(2));
  const ClassID& own = fLink.object->Spec().fClassID;
  EXPECT_EQ(ComponentBytes(0.5), Save(fSettings, ZunVST3SupportSettings::kComponentChunk));
  EXPECT_EQ(ControllerBytes(320, 200), Save(fSettings, ZunVST3SupportSettings::kControllerChunk));
  EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.end()),
            Save(fSettings, ZunVST3SupportSettings::kClassIDChunk));
  Drop();

  // Cached: what was restored is saved back byte for byte; never-had state saves empty.
  Make(false);
  EXPECT_TRUE(Save(fSettings, ZunVST3SupportSettings::kComponentChunk).empty());
  EXPECT_TRUE(Save(fSettings, ZunVST3SupportSettings::kControllerChunk).empty());
  RestoreAll(fSettings, ComponentBytes(0.8), ControllerBytes(400, 300), own);
  EXPECT_EQ(ComponentBytes(0.8), Save(fSettings, ZunVST3SupportSettings::kComponentChunk));
  EXPECT_EQ(ControllerBytes(400, 300), Save(fSettings, ZunVST3SupportSettings::kControllerChunk));

  // The cache reaches a new instance, then comes back from it unchanged.
  const VST_Class_Spec& spec = fLink.object->Spec();
  fWrapper = VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec, &fOwner);
  ASSERT_TRUE(fWrapper);
  fSettings->SetLive(fWrapper.get());
  fSettings->RestoreCachedState();
  EXPECT_DOUBLE_EQ(0.8, Controller(kEffectGain));
  EXPECT_TRUE(fSettings->CachedComponentState().empty());
  EXPECT_TRUE(fSettings->CachedControllerState().empty());
  EXPECT_EQ(ControllerBytes(400, 300), PluginState(*fWrapper, false));
  fSettings->SaveStateToCache();
  fSettings->SetLive(nullptr);
  EXPECT_EQ(ComponentBytes(0.8), fSettings->CachedComponentState());
  EXPECT_EQ(ControllerBytes(400, 300), fSettings->CachedControllerState());
}

// Restored state takes effect whatever class id chunk follows, or when none does: presets of
// a plug-in's mono and stereo classes share one folder. Another class's id is only reported.
TEST_F(Automation, RestoredStateTakesEffectForAnyClassId) {
  enum ClassChunk { kOwn, kOther, kNone };
  struct Row {
    const char* what;
    bool live;
    ClassChunk classChunk;
  };
  const Row rows[] = {
      {"live, own class", true, kOwn},          {"live, another class", true, kOther},
      {"live, no class chunk", true, kNone},    {"cached, own class", false, kOwn},
      {"cached, another class", false, kOther}, {"cached, no class chunk", false, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Make(row.live);
    ClassID uid = fLink.object->Spec().fClassID;
    if (row.classChunk == kOther) uid[15] ^= 1;
    HostServices::Get().ClearReports();
    const std::vector<uint8_t> component = ComponentBytes(0.9),
                               controller = ControllerBytes(500, 250);
    EXPECT_EQ(0, Restore(fSettings, ZunVST3SupportSettings::kComponentChunk, component,
                         static_cast<int32_t>(component.size())));
    EXPECT_EQ(0, Restore(fSettings, ZunVST3SupportSettings::kControllerChunk, controller,
                         static_cast<int32_t>(controller.size())));
    if (row.classChunk != kNone) {
      EXPECT_EQ(0, Restore(fSettings, ZunVST3SupportSettings::kClassIDChunk,
                           std::vector<uint8_t>(uid.begin(), uid.end()), 16));
    }
    EXPECT_EQ(row.classChunk == kOther ? std::vector<std::string>{"assert uid == fID"}
                                       : std::vector<std::string>{},
              HostServices::Get().Reports());
    if (row.live) {
      EXPECT_DOUBLE_EQ(0.9, Controller(kEffectGain));
      EXPECT_EQ(component, PluginState(*fWrapper, true));
      EXPECT_EQ(controller, PluginState(*fWrapper, false));
      EXPECT_TRUE(fSettings->CachedComponentState().empty()) << "live: the caches stay empty";
      EXPECT_TRUE(fSettings->CachedControllerState().empty());
    } else {
      EXPECT_EQ(component, Save(fSettings, ZunVST3SupportSettings::kComponentChunk));
      EXPECT_EQ(controller, Save(fSettings, ZunVST3SupportSettings::kControllerChunk));
    }
    Drop();
  }

  // A component chunk of size 0 leaves the component alone; the controller chunk still lands.
  Make();
  RestoreAll(fSettings, {}, ControllerBytes(600, 300), fLink.object->Spec().fClassID);
  EXPECT_DOUBLE_EQ(0.5, Controller(kEffectGain));
  EXPECT_EQ(ControllerBytes(600, 300), PluginState(*fWrapper, false));
}

TEST_F(Automation, ChunkSizesAreCheckedBeforeReading) {
  Make(false);
  const std::vector<uint8_t> kept = {1, 2, 3, 4};
  RestoreAll(fSettings, kept, kept, fLink.object->Spec().fClassID);
  const int32_t sizes[] = {-1, 5, 0x7FFFFFFF};
  for (int32_t size : sizes) {
    EXPECT_EQ(13, Restore(fSettings, ZunVST3SupportSettings::kComponentChunk, kept, size)) << size;
    EXPECT_EQ(0, Restore(fSettings, ZunVST3SupportSettings::kClassIDChunk,
                         std::vector<uint8_t>(fLink.object->Spec().fClassID.begin(),
                                              fLink.object->Spec().fClassID.end()),
                         16));
    EXPECT_EQ(kept, fSettings->CachedComponentState()) << size;
  }
  // Unknown chunks are passed over.
  EXPECT_EQ(0, Restore(fSettings, 0x41424344, kept, 4));
  EXPECT_TRUE(Save(fSettings, 0x41424344).empty());
}

// A host preset stream: a count, then flag, id, size and bytes per chunk.
MemoryVexaStream* PresetStream(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks,
                               int32_t badSize = 0) {
  MemoryVexaStream* s = MemoryVexaStream::Create();
  VexaErrorInfo e{};
  s->Open(&e, 2);
  s->WriteInt16(&e, static_cast<int16_t>(chunks.size()));
  for (const auto& [id, bytes] : chunks) {
    s->WriteInt8(&e, 0);
    s->WriteInt32(&e, static_cast<int32_t>(id));
    s->WriteInt32(&e, badSize ? badSize : static_cast<int32_t>(bytes.size()));
    s->WriteBytes(&e, bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  s->Close(&e);
  return s;
}

TEST_F(Automation, HostPresetsGiveTheComponentStateOfTheirVexaChunk) {
  Make();
  VexaErrorInfo error{};
  MemoryVexaStream* none = PresetStream({{0x41424344, ComponentBytes(0.2)}});
  EXPECT_TRUE(fSettings->Call12(&error, 0, 0.0, none));
  EXPECT_EQ(0, none->GetMode()) << "closed again";
  none->Release();
  EXPECT_DOUBLE_EQ(0.5, Controller(kEffectGain));

  MemoryVexaStream* bad =
      PresetStream({{ZunVST3SupportSettings::kHostPresetChunk, ComponentBytes(0.2)}}, 1 << 30);
  EXPECT_FALSE(fSettings->Call12(&error, 0, 0.0, bad));
  EXPECT_EQ(13, int32_t{error.code});
  EXPECT_EQ(0, bad->GetMode());
  bad->Release();
  EXPECT_DOUBLE_EQ(0.5, Controller(kEffectGain));

  MemoryVexaStream* preset = PresetStream(
      {{0x41424344, {9, 9, 9}}, {ZunVST3SupportSettings::kHostPresetChunk, ComponentBytes(0.65)}});
  error = {};
  EXPECT_TRUE(fSettings->Call12(&error, 0, 0.0, preset));
  preset->Release();
  EXPECT_EQ(0, int32_t{error.code});
  EXPECT_DOUBLE_EQ(0.65, Controller(kEffectGain));
  EXPECT_TRUE(fSettings->CachedComponentState().empty());
}

// ---- the processor ----------------------------------------------------------------------

// The effect's side as the processor sees it.
struct ProcOwner final : ZunVST3ProcOwner {
  VSTWrapper* wrapper = nullptr;
  ZunVSTAutomationMgr* mgr = nullptr;
  int latencyChanged = 0, discards = 0, gone = 0, blockSizeChanges = 0;
  IZunEffect* EffectInterface() override { return nullptr; }
  VSTWrapper* Wrapper() override { return wrapper; }
  ZunVSTAutomationMgr& AutomationMgr() override { return *mgr; }
  VexaPluginFramework::ZunPluginMIDI* MidiEndpoint() override { return nullptr; }
  std::shared_ptr<const VST_MIDI::ControllerToParamMap> ControllerMap() override { return {}; }
  bool InstanceNamed() override { return true; }
  bool AllowsPrefetch() override { return false; }
  void SetLatencyChanged() override { ++latencyChanged; }
  void SetDiscardPending() override { ++discards; }
  void ProcessorGone() override { ++gone; }
  void HostBlockSizeChanged() override { ++blockSizeChanges; }
  int32_t MaxBlockSize() const override { return 0; }
};

class Processor : public Automation {
 protected:
  void MakeProc() {
    Make();
    fProcOwner.wrapper = fWrapper.get();
    fProcOwner.mgr = &Mgr();
    fProc = new ZunVST3SupportProc(fProcOwner, &fContext, 2, 2, 512, 0x77);
    fWrapper->Activate(fProc->ProcessMode(), 512, 48000.0);
  }
  void TearDown() override {
    if (fProc) {
      EXPECT_EQ(0, fProc->Release());
    }
    EXPECT_EQ(1, fProcOwner.gone);
    Automation::TearDown();
  }
  // One host block of a sine on both channels; answers both output channels.
  std::vector<std::vector<float>> RenderSine(vexahost::HostTimeline& timeline,
                                             VexaErrorInfo& error) {
    float* buffers[4] = {};
    uint64_t status[4] = {0x100000000ull, 0, 0, 0};
    for (int c = 0; c < 2; ++c) {
      buffers[c] = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
      for (int i = 0; i < 512; ++i)
        buffers[c][i] =
            static_cast<float>(0.5 * std::sin(0.01 * (timeline.samplePosition + i) * (c + 1)));
    }
    fProc->Render(&error, buffers, status, &timeline);
    EXPECT_EQ(0x100000000ull, status[0] & ~uint64_t{1}) << "the host's own bits are kept";
    std::vector<std::vector<float>> out(2);
    for (int c = 0; c < 2; ++c) {
      out[static_cast<size_t>(c)].assign(buffers[c], buffers[c] + 512);
      ZunEffectHelper_FreeBuffer(nullptr, buffers[c]);
    }
    return out;
  }

  ProcOwner fProcOwner;
  vexahost::HostProcessingContext fContext;
  ZunVST3SupportProc* fProc = nullptr;
};

// The test effect multiplies by its gain, -24 to +24 dB over the normalized range, each gain
// point taking effect at its own sample: the host's gain automation, block by block, scales the
// sine, the new gain starting at the same sample on both channels and holding to the block's end.
TEST_F(Processor, OutputIsInputTimesTheAutomatedGain) {
  MakeProc();
  vexahost::HostTimeline timeline;
  const float gains[] = {0.5f, 0.75f, 0.25f, 1.0f, 0.0f};
  double previous = std::nan("");
  for (float g : gains) {
    HostModel::Get().ScriptSlices(fSet, {{0, 512, {{kEffectGain, g}}}});
    VexaErrorInfo error{};
    const std::vector<std::vector<float>> out = RenderSine(timeline, error);
    EXPECT_EQ(0, int32_t{error.code});
    const double factor = std::pow(10.0, (-24.0 + 48.0 * g) / 20.0);
    int32_t starts[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
      int32_t i = 0;
      const auto input = [&](int32_t at) {
        return 0.5 * std::sin(0.01 * (timeline.samplePosition + at) * (c + 1));
      };
      const auto& y = out[static_cast<size_t>(c)];
      for (; i < 512 && !std::isnan(previous) && std::fabs(input(i) * factor - y[size_t(i)]) > 2e-6;
           ++i)
        EXPECT_NEAR(input(i) * previous, y[size_t(i)], 2e-6)
            << "gain " << g << " channel " << c << " sample " << i << ", before the new gain";
      starts[c] = i;
      EXPECT_LT(i, 256) << "gain " << g << " channel " << c;
      for (; i < 512; ++i)
        EXPECT_NEAR(input(i) * factor, y[size_t(i)], 2e-6)
            << "gain " << g << " channel " << c << " sample " << i;
    }
    EXPECT_EQ(starts[0], starts[1]) << "gain " << g;
    previous = factor;
    EXPECT_EQ(timeline.samplePosition, fProc->BlockStart());
    timeline.Advance(512);
  }
  EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
  EXPECT_EQ(0, HostModel::Get().BufferErrors());
  // The plug-in's peak output went to the controller's queue, at the block's last sample.
  AutomationEvent e;
  int peaks = 0;
  while (fProc->OutputChanges().pop_front(e)) {
    EXPECT_EQ(kEffectPeak, e.id);
    EXPECT_EQ(512.0 * peaks + 511.0, e.time);
    ++peaks;
  }
  EXPECT_EQ(5, peaks);
}

struct LatencyCase {
  int32_t compensates;  // -1: the host does not say
  int32_t offset;
};

TEST_F(Processor, LatencyMovesTheBlockStartUnlessTheHostCompensates) {
  const LatencyCase cases[] = {{-1, 128}, {0, 128}, {1, 0}};
  for (const LatencyCase& c : cases) {
    Make(false);
    RestoreAll(fSettings, ComponentBytes(0.5, 0.25), ControllerBytes(320, 200),
               fLink.object->Spec().fClassID);
    const VST_Class_Spec& spec = fLink.object->Spec();
    fWrapper = VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec, &fOwner);
    ASSERT_TRUE(fWrapper);
    fSettings->SetLive(fWrapper.get());
    Mgr().SetVST(fWrapper.get());
    fSettings->RestoreCachedState();
    fContext.compensatesLatency = c.compensates;
    fProcOwner = ProcOwner{};
    fProcOwner.wrapper = fWrapper.get();
    fProcOwner.mgr = &Mgr();
    fProc = new ZunVST3SupportProc(fProcOwner, &fContext, 2, 2, 512, 0x77);
    fWrapper->Activate(fProc->ProcessMode(), 512, 48000.0);
    EXPECT_EQ(128, fProc->GetReportedValue());
    EXPECT_FALSE(fProc->UpdateLatency());
    vexahost::HostTimeline timeline;
    timeline.samplePosition = 1000.0;
    VexaErrorInfo error{};
    RenderSine(timeline, error);
    EXPECT_EQ(1000.0 + c.offset, fProc->BlockStart()) << c.compensates;
    EXPECT_EQ(0, fProc->Release());
    fProc = nullptr;
    EXPECT_EQ(1, fProcOwner.gone);
    Drop();
  }
  fProcOwner.gone = 1;  // for TearDown: no processor left
}

TEST_F(Processor, CommandsAndAuxOutputs) {
  MakeProc();
  vst3test::CallLog log;
  int32_t tail = -1;
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kTail, 0, &tail));
  EXPECT_EQ(0, tail);
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kReportLatency, 0, nullptr));
  EXPECT_EQ(1, fProcOwner.latencyChanged);
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kRestart, 0, nullptr));
  EXPECT_EQ(1, fProcOwner.discards);
  EXPECT_EQ(
      (std::vector<std::string>{"effect.component.setActive 0", "effect.component.setActive 1"}),
      log.matching("effect.component.setActive"));
  EXPECT_TRUE(fWrapper->IsActive());
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kAllNotesOff, 0, nullptr));
  EXPECT_TRUE(fProc->Query(ZunVST3SupportProc::kBlockSizeChanged, 0, nullptr));
  EXPECT_EQ(1, fProcOwner.blockSizeChanges);
  EXPECT_FALSE(fProc->Query(5, 0, nullptr));

  for (int32_t index : {-1, 0}) {  // the stereo effect has no aux outputs
    VexaErrorInfo error{};
    uint32_t flags = 7;
    EXPECT_EQ(nullptr, fProc->TakeAuxOutput(&error, index, &flags));
    EXPECT_EQ(-1, int32_t{error.code});
  }
}

}  // namespace
