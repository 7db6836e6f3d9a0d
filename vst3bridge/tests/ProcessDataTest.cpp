#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "host/VexaAudioSystem.h"
#include "shell/ZUNProcessData.h"
#include "vst3/Object.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

struct Bus {
  BusType type;
  int32 channels;
  bool answers = true;
};

// Audio buses only; everything else a component does is not asked here.
class BusComponent final : public vst3::Object<IComponent> {
 public:
  std::vector<Bus> in, out;
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kResultFalse; }
  tresult setIoMode(IoMode) override { return kResultOk; }
  int32 getBusCount(MediaType type, BusDirection dir) override {
    return type == kAudio ? static_cast<int32>(List(dir).size()) : 0;
  }
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override {
    const auto& list = List(dir);
    if (type != kAudio || index < 0 || index >= int32(list.size()) || !list[size_t(index)].answers)
      return kResultFalse;
    info = {};
    info.busType = list[size_t(index)].type;
    info.channelCount = list[size_t(index)].channels;
    return kResultOk;
  }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kResultFalse; }
  tresult activateBus(MediaType, BusDirection, int32, TBool) override { return kResultOk; }
  tresult setActive(TBool) override { return kResultOk; }
  tresult setState(IBStream*) override { return kResultOk; }
  tresult getState(IBStream*) override { return kResultOk; }

 private:
  const std::vector<Bus>& List(BusDirection dir) const { return dir == kInput ? in : out; }
};

class ProcessDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexahost::HostModel::Get().Reset();
    vexahost::HostModel::Get().SetBlockSize(kBlock);
    vexahost::HostServices::Get().ClearReports();
  }
  void TearDown() override {
    EXPECT_EQ(0, vexahost::HostModel::Get().OutstandingBuffers());
    EXPECT_EQ(0, vexahost::HostModel::Get().BufferErrors());
  }
  static float* HostBuffer(float value) {
    float* b = ZunEffectHelper_AllocateBuffer(nullptr, nullptr);
    std::fill_n(b, kBlock, value);
    return b;
  }
  // Five blocks of mismatched channel counts through one process data.
  void LendAndCollect(IZunProcessingContext* callback);
  static constexpr int32 kBlock = 64;
  BusComponent component;
};

TEST_F(ProcessDataTest, MainAndAuxBusesOfLayouts) {
  struct Case {
    std::vector<Bus> in;
    int32 mainIndex, mainChannels, aux;
  };
  const std::vector<Case> cases = {
      {{}, -1, 0, 0},
      {{{kMain, 0}, {kAux, 2}}, -1, 0, 2},
      {{{kMain, 2}, {kMain, 1}, {kAux, 2}}, 0, 2, 3},
      {{{kAux, 1}, {kMain, 6}}, 1, 6, 1},
      {{{kMain, 2, false}, {kMain, 1}}, 1, 1, 0},  // a bus that does not answer has no channels
  };
  for (const Case& c : cases) {
    component.in = c.in;
    component.out = {{kMain, 2}};
    ZUNProcessData pd;
    pd.Setup(&component, 0, 48000, kRealtime, kBlock);
    EXPECT_EQ(c.mainIndex, pd.MainInputBus());
    EXPECT_EQ(c.mainChannels, pd.NumMainInChannels());
    EXPECT_EQ(c.aux, pd.NumAuxInChannels());
    EXPECT_EQ(int32(c.in.size()), pd.data.numInputs);
    EXPECT_EQ(c.in.empty(), pd.data.inputs == nullptr);
    EXPECT_EQ(2, pd.NumMainOutChannels());
  }
}

TEST_F(ProcessDataTest, ASecondSetupKeepsTheListsUnlessTheLayoutChanged) {
  component.in = {{kMain, 2}};
  component.out = {{kMain, 2}};
  ZUNProcessData pd;
  pd.Setup(&component, 0, 48000, kRealtime, kBlock);
  AudioBusBuffers* lists = pd.data.inputs;
  pd.data.inputs[0].silenceFlags = 3;
  pd.Setup(&component, 0, 48000, kOffline, 32);
  EXPECT_EQ(lists, pd.data.inputs);
  EXPECT_EQ(0u, pd.data.inputs[0].silenceFlags);
  EXPECT_EQ(kOffline, pd.data.processMode);
  EXPECT_EQ(32, pd.data.numSamples);

  // A layout change asked for while processing runs lands at the next block start.
  component.in = {{kMain, 1}, {kAux, 2}};
  pd.RequestSetup(&component, 0, 44100, kRealtime, kBlock);
  EXPECT_EQ(1, pd.data.numInputs);
  pd.BeginBlock();
  EXPECT_EQ(2, pd.data.numInputs);
  EXPECT_EQ(1, pd.NumMainInChannels());
  EXPECT_EQ(2, pd.NumAuxInChannels());
  EXPECT_EQ(44100.0, pd.context.sampleRate);
}

// Host and plug-in disagree on channel counts: nothing overflows and nothing is lost, whether
// the buffers come from the host's processing callback or, when it does not answer or is
// missing, from the host library's pool.
TEST_F(ProcessDataTest, BuffersLentAndCollectedAcrossChannelMismatches) {
  enum class Callback { kNone, kAnswers, kDeclines };
  for (const Callback kind : {Callback::kNone, Callback::kAnswers, Callback::kDeclines}) {
    SCOPED_TRACE(testing::Message() << "callback kind " << int(kind));
    vexahost::HostProcessingContext context;
    context.answersBuffers = kind == Callback::kAnswers;
    IZunProcessingContext* callback = kind == Callback::kNone ? nullptr : &context;
    LendAndCollect(callback);
    EXPECT_EQ(0, vexahost::HostModel::Get().OutstandingBuffers());
    if (kind == Callback::kAnswers) {
      // Outputs for every case come from the callback; every lent input goes back to it.
      EXPECT_GE(context.buffersGiven, 5 * 3);
      EXPECT_GE(context.buffersTaken, 5 * 2);
    } else {
      EXPECT_EQ(0, context.buffersGiven);
      EXPECT_EQ(0, context.buffersTaken);
    }
  }
}

void ProcessDataTest::LendAndCollect(IZunProcessingContext* callback) {
  component.in = {{kMain, 2}, {kAux, 2}};
  component.out = {{kMain, 2}, {kAux, 1}};
  ZUNProcessData pd;
  pd.Setup(&component, 0, 48000, kRealtime, kBlock);
  ASSERT_EQ(kBlock, pd.data.numSamples);

  struct Case {
    int32 nIn, nOut;
    uint32_t flag0;
  };
  for (const Case& c : std::vector<Case>{{1, 2, 1}, {1, 2, 0}, {0, 2, 0}, {3, 3, 0}, {2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.nIn << " in, " << c.nOut << " out");
    std::vector<float*> host(4, nullptr);
    std::vector<uint32_t> flags(4, 0xF0);
    for (int32 i = 0; i < c.nIn; ++i) host[size_t(i)] = HostBuffer(float(i + 1));
    flags[0] |= c.flag0;
    std::vector<float*> aux = {HostBuffer(7), HostBuffer(8), nullptr};
    std::vector<uint32_t> auxFlags = {0, 1, 0};

    pd.BeginBlock();
    pd.AttachInputs(callback, c.nIn, c.nOut, host.data(), flags.data(), aux.data(), auxFlags.data(),
                    int32(aux.size()));
    const AudioBusBuffers& main = pd.data.inputs[0];
    if (c.nIn >= 1) {
      EXPECT_EQ(host[0], main.channelBuffers32[0]);
      // A mono host feeds both channels: channel 1 is a copy with channel 0's silence.
      const float expected1 = c.nIn == 1 ? 1.0f : 2.0f;
      EXPECT_EQ(expected1, main.channelBuffers32[1][kBlock - 1]);
      EXPECT_EQ(c.nIn == 1 ? c.flag0 * 3 : c.flag0, main.silenceFlags);
    } else {
      // No host channel to copy: silence, marked silent.
      EXPECT_EQ(0.0f, main.channelBuffers32[1][0]);
      EXPECT_EQ(3u, main.silenceFlags);
    }
    EXPECT_EQ(aux[0], pd.data.inputs[1].channelBuffers32[0]);
    EXPECT_EQ(aux[1], pd.data.inputs[1].channelBuffers32[1]);
    EXPECT_EQ(2u, pd.data.inputs[1].silenceFlags);

    pd.data.outputs[0].silenceFlags = 2;  // the plug-in says its channel 1 is silent
    for (int32 ch = 0; ch < 2; ++ch) pd.data.outputs[0].channelBuffers32[ch][0] = 10.0f + ch;
    float* auxOut = pd.data.outputs[1].channelBuffers32[0];
    pd.CollectOutputs(callback, c.nOut, host.data(), flags.data(), aux.data(), auxFlags.data(),
                      int32(aux.size()));
    for (int32 ch = 0; ch < std::min(c.nOut, 2); ++ch) {
      EXPECT_EQ(10.0f + ch, host[size_t(ch)][0]);
      EXPECT_EQ(0xF0u | uint32_t(ch), flags[size_t(ch)]);
    }
    for (int32 ch = 2; ch < c.nOut; ++ch) {
      EXPECT_EQ(0.0f, host[size_t(ch)][kBlock - 1]);
      EXPECT_EQ(0xF1u, flags[size_t(ch)]);
    }
    EXPECT_EQ(auxOut, aux[0]);
    EXPECT_EQ(0u, auxFlags[0]);
    for (int32 i = 0; i < pd.data.numInputs; ++i)
      for (int32 ch = 0; ch < pd.data.inputs[i].numChannels; ++ch)
        EXPECT_EQ(nullptr, pd.data.inputs[i].channelBuffers32[ch]);
    // The host owns what came back.
    for (int32 i = 0; i < c.nOut; ++i) ZunEffectHelper_FreeBuffer(nullptr, host[size_t(i)]);
    ZunEffectHelper_FreeBuffer(nullptr, aux[0]);
  }
  const auto reports = vexahost::HostServices::Get().Reports();
  EXPECT_NE(
      std::find(reports.begin(), reports.end(), "assert numInputChannels <= fNumMainInChannels"),
      reports.end());
  EXPECT_NE(
      std::find(reports.begin(), reports.end(), "assert numOutputChannels == fNumMainOutChannels"),
      reports.end());
}

// The processor's aux arrays were sized from the plug-in's buses when it was made; a plug-in
// whose buses now count more aux channels (a negative count before, a layout changed since)
// gets silence on the channels the arrays lack, and its extra outputs go back to the pool.
TEST_F(ProcessDataTest, AuxChannelsBeyondTheCallersArraysStayWithinThem) {
  component.in = {{kMain, 2}, {kAux, 2}};
  component.out = {{kMain, 2}, {kAux, 2}};
  ZUNProcessData pd;
  pd.Setup(&component, 0, 48000, kRealtime, kBlock);
  ASSERT_EQ(2, pd.NumAuxInChannels());
  ASSERT_EQ(2, pd.NumAuxOutChannels());
  std::vector<float*> host = {HostBuffer(1), HostBuffer(2)};
  std::vector<uint32_t> flags(2, 0);
  std::vector<float*> auxIn = {HostBuffer(7)};
  std::vector<uint32_t> auxInFlags = {0};
  pd.BeginBlock();
  pd.AttachInputs(nullptr, 2, 2, host.data(), flags.data(), auxIn.data(), auxInFlags.data(), 1);
  EXPECT_EQ(auxIn[0], pd.data.inputs[1].channelBuffers32[0]);
  ASSERT_NE(nullptr, pd.data.inputs[1].channelBuffers32[1]);
  EXPECT_EQ(0.0f, pd.data.inputs[1].channelBuffers32[1][kBlock - 1]);
  EXPECT_EQ(2u, pd.data.inputs[1].silenceFlags);

  float* auxOut0 = pd.data.outputs[1].channelBuffers32[0];
  std::vector<float*> auxOut = {nullptr};
  std::vector<uint32_t> auxOutFlags = {0};
  pd.CollectOutputs(nullptr, 2, host.data(), flags.data(), auxOut.data(), auxOutFlags.data(), 1);
  EXPECT_EQ(auxOut0, auxOut[0]);
  for (float* b : host) ZunEffectHelper_FreeBuffer(nullptr, b);
  ZunEffectHelper_FreeBuffer(nullptr, auxOut[0]);
}

TEST_F(ProcessDataTest, FrameRatesFromTheHost) {
  struct Case {
    int32_t frameCode, dropCode;
    uint32 fps, flags;
    float exact;
    bool reported;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 24, 0, 24.0f, false},
                                         {1, 0, 25, 0, 25.0f, false},
                                         {2, 2, 29, 2, 29.97f, false},
                                         {3, 1, 30, 0, 30.0f, false},
                                         {4, 2, 23, 2, 23.976f, false},
                                         {5, 0, 29, 0, 29.97f, false},
                                         {9, 0, 24, 0, 24.0f, true},
                                         {-1, 0, 24, 0, 24.0f, true}}) {
    vexahost::HostServices::Get().ClearReports();
    vexahost::HostModel::Get().SetHookValue(kZunHookFrameRateKind, c.frameCode);
    vexahost::HostModel::Get().SetHookValue(kZunHookFrameRateSubKind, c.dropCode);
    ZUNProcessData pd;
    pd.SetFrameRate(0);
    pd.FillContext(0, kRealtime, 0, {});
    EXPECT_EQ(c.fps, pd.context.frameRate.framesPerSecond) << c.frameCode;
    EXPECT_EQ(c.flags, pd.context.frameRate.flags) << c.frameCode;
    EXPECT_EQ(c.exact, pd.ExactFrameRate()) << c.frameCode;
    EXPECT_EQ(c.reported ? std::vector<std::string>{"debug ZUN_processdata: unknown frame rate"}
                         : std::vector<std::string>{},
              vexahost::HostServices::Get().Reports());
  }
}

// A broken host's timeline: values that are no number give 0, values beyond a field its
// nearest end.
TEST_F(ProcessDataTest, ContextFromATimelineOfOddValues) {
  vexahost::HostModel::Get().SetHookValue(kZunHookFrameRateKind, 1);  // 25 frames
  ZUNProcessData pd;
  pd.Setup(nullptr, 0, 48000, kRealtime, kBlock);
  const struct {
    double position, samplesPerQuarter, x;
    int64 projectTime;
    int32 toNextClock, subframes;
  } kCases[] = {
      {std::nan(""), 24000, 0, 0, 0, 0},
      {1e300, 24000, 1e300, INT64_MAX, 0, INT32_MAX},
      {-INFINITY, 24000, -1e300, INT64_MIN, 0, INT32_MIN},
      {5300, 1e-300, 0, 5300, 0, 0},  // a clock of no samples
  };
  for (const auto& c : kCases) {
    ZunBlockTiming t;
    t.samplePosition = t.sampleCount = c.position;
    t.samplesPerQuarter = c.samplesPerQuarter;
    t.samplesPerTick = c.samplesPerQuarter / 480;
    pd.FillContext(c.x, kRealtime, 0, t);
    EXPECT_EQ(c.projectTime, pd.context.projectTimeSamples) << c.position;
    EXPECT_EQ(c.toNextClock, pd.context.samplesToNextClock) << c.position;
    EXPECT_EQ(c.subframes, pd.context.smpteOffsetSubframes) << c.position;
  }
}

TEST_F(ProcessDataTest, ContextFromTheTimeline) {
  vexahost::HostModel::Get().SetHookValue(kZunHookFrameRateKind, 1);  // 25 frames
  ZUNProcessData pd;
  pd.Setup(nullptr, 0, 48000, kRealtime, kBlock);
  ZunBlockTiming t;
  t.samplePosition = 9600.7;
  t.systemClockSamples = 96000;
  t.playing = true;
  t.samplesPerQuarter = 24000;  // 120 per minute
  t.samplesPerTick = 50;
  t.ticks = 4 * 480 * 3 + 700;  // bar 4 in 4/4, 700 ticks in
  t.sampleCount = 5300;
  t.loopStartTicks = 960;
  t.loopEndTicks = 1920;
  t.loopEnabled = true;
  t.numerator = 3;
  t.denominator = 4;
  pd.FillContext(48000, kOffline, 0, t);
  const ProcessContext& c = pd.context;
  EXPECT_EQ(ProcessContext::kPlaying | ProcessContext::kCycleActive |
                ProcessContext::kSystemTimeValid | ProcessContext::kContTimeValid |
                ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                ProcessContext::kBarPositionValid | ProcessContext::kCycleValid |
                ProcessContext::kTimeSigValid | ProcessContext::kSmpteValid |
                ProcessContext::kClockValid,
            c.state);
  EXPECT_EQ(kOffline, pd.data.processMode);
  EXPECT_EQ(9600, c.projectTimeSamples);
  EXPECT_EQ(2'000'000'000, c.systemTime);  // without a clock of its own the host counts samples
  EXPECT_EQ(48000, c.continousTimeSamples);
  EXPECT_DOUBLE_EQ(120.0, c.tempo);
  EXPECT_DOUBLE_EQ((5760.0 + 700.0) / 480.0, c.projectTimeMusic);
  EXPECT_DOUBLE_EQ(12.0, c.barPositionMusic);  // 6460 ticks: 4 whole 3/4 bars of 1440
  EXPECT_DOUBLE_EQ(2.0, c.cycleStartMusic);
  EXPECT_DOUBLE_EQ(4.0, c.cycleEndMusic);
  EXPECT_EQ(3, c.timeSigNumerator);
  EXPECT_EQ(4, c.timeSigDenominator);
  EXPECT_EQ(2000, c.smpteOffsetSubframes);  // 1 s at 25 frames, 80 subframes each
  EXPECT_EQ(300, c.samplesToNextClock);

  // The plug-in's sample-time offset moves the musical position; past half a clock the
  // distance is negative; without tempo the clock stays as it was.
  pd.FillContext(48000, kRealtime, 4800, t);
  EXPECT_DOUBLE_EQ((5760.0 + 700.0 + 96.0) / 480.0, c.projectTimeMusic);
  t.sampleCount = 5700;
  pd.FillContext(0, kRealtime, 0, t);
  EXPECT_EQ(-300, c.samplesToNextClock);
  t.samplesPerQuarter = 0;
  t.sampleCount = 5300;
  pd.FillContext(0, kRealtime, 0, t);
  EXPECT_EQ(-300, c.samplesToNextClock);
  EXPECT_EQ(0u, c.state & ProcessContext::kClockValid);
}

}  // namespace
