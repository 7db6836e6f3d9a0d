// The processor as the host drives it: buffers exchanged with the host, side chains, aux
// outputs, silence and tail, slices from the host's ramp iterator, the floating-point
// environment, host time and MIDI per slice.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "MidiTestSupport.h"
#include "TestProductDefinition.h"
#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/kernel/Kernel.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/processor/Proc.h"
#include "core/settings/ZunEffectSettings.h"
#include "host/HostMidi.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"
#include "host/ZunEffectInterfaces.h"

using namespace VexaPluginFramework;
using vexahost::HostModel;
using vexahost::HostProcessingContext;
using vexahost::HostTimeline;
using vexahost::ScriptedSlice;

namespace {

constexpr int32_t kBlock = 64;
constexpr int32_t kLevel = 1;   // the one ramped parameter
constexpr int32_t kPlain = 2;   // a scalar without a ramp
constexpr int32_t kOther = 3;   // ramped, but only the instrument variant has it
constexpr int32_t kBlob = 4;    // not a scalar
constexpr int32_t kNone = 777;  // no definition at all

struct Slice {
  int32_t offset, length;
  float level;
};

// What the kernels of a test saw; the kernels write here.
struct Recorder {
  std::vector<Slice> slices;
  std::vector<std::pair<int32_t, int32_t>> midiCalls;  // (bundle, count) per HandleMIDI
  std::vector<std::string> midiEvents;
  std::vector<const float*> inputs;
  std::vector<std::vector<float*>> outputs;
  std::vector<uint8_t> inputSilent;
  std::vector<int32_t> sideChainCounts;
  uint32_t mxcsr = 0;
  int tailEnded = 0;
  int32_t tailLength = -1;
  bool wantsTime = false;
  bool throwInProcess = false;
  bool outputSilent = false;
  TimeInfo time{};
  int32_t maxFrames = 0;
  std::vector<std::pair<int32_t, double>> writes;  // the kernel's own, in every slice
  std::vector<std::array<intptr_t, 4>> hooks;      // {hook, three words}
  std::vector<int32_t> latencies;                  // set in every slice, in order
};
Recorder* gRec = nullptr;

class TestKernel : public Kernel {
 public:
  TestKernel() {
    SetTailLength(gRec->tailLength);
    SetTimeInfoFlag(gRec->wantsTime);
  }
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t frames) override { gRec->maxFrames = frames; }
  void TailEnded() override { ++gRec->tailEnded; }
  void OnProcessorCall(intptr_t a, intptr_t b, intptr_t c) override {
    gRec->hooks.push_back({4, a, b, c});
  }
  void OnEffectCall(intptr_t a, intptr_t b, intptr_t c) override {
    gRec->hooks.push_back({5, a, b, c});
  }
  void OnResetQuery(intptr_t a, intptr_t b, intptr_t c) override {
    gRec->hooks.push_back({6, a, b, c});
  }
  int32_t GetMIDIFlags(int32_t) override { return 0x7FFFFFFF; }
  void HandleMIDI(int32_t bundle, const Midi::MidiEvent* events, int32_t count, int32_t) override {
    gRec->midiCalls.emplace_back(bundle, count);
    for (int32_t i = 0; i < count; ++i)
      gRec->midiEvents.push_back(Describe(events[i]) + " @" + std::to_string(events[i].offset));
  }
  void Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord* sideChains,
               int32_t sideChainCount, ChannelRecord*, int32_t, const ZunRampValue* ramps,
               int32_t offset, int32_t length) override {
    gRec->mxcsr = _mm_getcsr();
    if (gRec->throwInProcess) throw std::runtime_error("kernel failure");
    for (auto [id, value] : gRec->writes) {
      BeginParamGesture(id);
      SetParamValue(id, value);
      EndParamGesture(id);
    }
    for (int32_t latency : gRec->latencies) SetLatency(latency);
    gRec->slices.push_back({offset, length, ramps ? ramps[0].value : -1.0f});
    if (offset == 0) {
      gRec->inputs.push_back(input && input->channelCount ? input->buffers[0] : nullptr);
      gRec->inputSilent.push_back(input && input->channelCount ? input->silent[0] : 2);
      gRec->outputs.emplace_back(output->buffers, output->buffers + output->channelCount);
      gRec->sideChainCounts.clear();
      for (int32_t b = 0; b < sideChainCount; ++b)
        gRec->sideChainCounts.push_back(sideChains[b].channelCount);
    }
    for (int32_t c = 0; c < output->channelCount; ++c) {
      for (int32_t i = offset; i < offset + length; ++i)
        output->buffers[c][i] = input && input->channelCount ? input->buffers[0][i] * 2.0f : 1.0f;
      output->silent[c] = gRec->outputSilent ? 1 : 0;
    }
    gRec->time = fTimeInfo;
  }
  void Activated() override {}
  void Deactivated() override {}
};

using AudioBundleDescription::AudioBundleDesc;
std::shared_ptr<const AudioBundleDesc> Bus(const char16_t* name, int32_t format) {
  return std::make_shared<const AudioBundleDesc>(AudioBundleDesc{name, format});
}

enum Variant : int32_t {
  kMonoToStereo = 0,
  kSideChains21 = 1,  // buses of 2 and 1 channels, and an aux output bus
  kSideChains11 = 2,
  kInstrument = 3,  // no inputs, one MIDI bundle
};

std::unique_ptr<PluginVariantMgr> MakeProduct() {
  auto mgr = std::make_unique<PluginVariantMgr>(MakeFourCC('P', 'r', 'o', 'c'), kMakerCode,
                                                MakeVersion(1), u"Proc", nullptr, 0);
  mgr->AddParamDef(NewScalarParamDef(kLevel, u"Level", 0, nullptr, 0.0, 1.0, 0.5));
  mgr->AddParamDef(std::make_unique<ScalarParamDef>(kPlain, u"Plain", 0x031, nullptr, 0.0, 8.0, 2.0,
                                                    nullptr, -1));
  mgr->AddParamDef(NewScalarParamDef(kOther, u"Other", 0, nullptr, 0.0, 1.0, 0.25));
  mgr->AddParamDef(std::make_unique<testproduct::BlobParamDef>(kBlob));
  auto add = [&](int32_t id, int32_t in, int32_t out, AudioBundleDescription::AudioBundleList sides,
                 AudioBundleDescription::AudioBundleList aux) {
    auto v = std::make_unique<PluginVariantTemplate<TestKernel>>(id, std::vector<int32_t>{kLevel},
                                                                 in, out, sides, aux);
    PluginVariant* raw = v.get();
    if (id == kInstrument) raw->AddMIDIBundle(MIDIBundleDescription(u"Notes", 20));
    mgr->AddVariant(std::move(v));
    raw->InheritParams();
    if (id != kInstrument) raw->RemoveParam(kOther);
    raw->FinishParams();
  };
  add(kMonoToStereo, 0, 1, {}, {});
  add(kSideChains21, 1, 1, {Bus(u"Key", 1), Bus(u"Ext", 0)}, {Bus(u"Aux", 0)});
  add(kSideChains11, 1, 1, {Bus(u"A", 0), Bus(u"B", 0)}, {});
  add(kInstrument, -1, 1, {}, {});
  return mgr;
}

class Processor : public ::testing::Test {
 protected:
  void SetUp() override {
    HostModel::Get().Reset();
    HostModel::Get().SetBlockSize(kBlock);
    gRec = &rec;
    plugin = new ZunPlugin(MakeProduct());
  }
  void TearDown() override {
    if (proc) proc->Release();
    if (effect) static_cast<IZunEffect*>(effect)->Release();
    plugin->Release();
    gRec = nullptr;
    EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
    EXPECT_EQ(0, HostModel::Get().BufferErrors());
  }

  void Make(int32_t variant, int32_t mode = 0) {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    effect = static_cast<ZunRenderer*>(
        static_cast<ZunEffect*>(plugin->CreateEffect(&error, variant, 0)));
    ASSERT_NE(nullptr, effect);
    static_cast<IZunEffect*>(effect)->Close(0, 0, 0);
    proc = static_cast<IZunEffect*>(effect)->CreateProc(&error, &context, mode);
    ASSERT_NE(nullptr, proc) << error.text3;
  }
  ZunRampSet* Ramps() { return effect->GetRampSetHolder()->rampSet; }

  // One host block: fresh host buffers for the inputs (filled with `value`, silent when 0),
  // the render call, then the host frees what it got back. Answers the outputs' first samples.
  std::vector<float> Block(int32_t inputs, int32_t outputs, float value,
                           std::vector<uint64_t>* statusOut = nullptr) {
    const int32_t slots = std::max(inputs, outputs);
    std::vector<float*> buffers(static_cast<size_t>(slots), nullptr);
    std::vector<uint64_t> status(static_cast<size_t>(slots), 0);
    for (int32_t c = 0; c < inputs; ++c) {
      VexaErrorInfo e = VexaCOM::FreshErrorInfo();
      buffers[size_t(c)] = ZunEffectHelper_AllocateBuffer(nullptr, &e);
      for (int32_t i = 0; i < kBlock; ++i) buffers[size_t(c)][i] = value;
      status[size_t(c)] = value == 0.0f ? 1 : 0;
    }
    lastIn = inputs > 0 ? buffers[0] : nullptr;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    proc->Render(&error, buffers.data(), status.data(), &timeline);
    EXPECT_EQ(0, +error.code) << error.text3;
    timeline.Advance(kBlock);
    std::vector<float> first;
    lastOut.assign(buffers.begin(), buffers.begin() + outputs);
    for (int32_t c = 0; c < outputs; ++c)
      first.push_back(buffers[size_t(c)] ? buffers[size_t(c)][kBlock - 1] : NAN);
    for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
    if (statusOut) *statusOut = status;
    return first;
  }

  Recorder rec;
  ZunPlugin* plugin = nullptr;
  ZunRenderer* effect = nullptr;
  IZunEffectProc* proc = nullptr;
  HostProcessingContext context;
  HostTimeline timeline;
  float* lastIn = nullptr;
  std::vector<float*> lastOut;
};

}  // namespace

TEST_F(Processor, BuffersAreExchangedNotCopied) {
  Make(kMonoToStereo);
  EXPECT_EQ(kBlock, rec.maxFrames);
  EXPECT_TRUE(effect->GetKernel().IsActive());
  EXPECT_EQ(1, HostModel::Get().OutstandingBuffers()) << "one own buffer per input";

  Block(1, 2, 0.25f);
  float* firstInput = lastIn;
  ASSERT_EQ(1u, rec.outputs.size());
  EXPECT_EQ(firstInput, rec.inputs[0]);
  EXPECT_EQ(rec.outputs[0][0], lastOut[0]) << "output 0: the buffer made at construction";
  EXPECT_EQ(rec.outputs[0][1], lastOut[1]) << "output 1: a fresh buffer";
  EXPECT_NE(firstInput, lastOut[0]);

  // The next block gives back, as output 0, the input buffer of the block before. (The host
  // freed it meanwhile in this test, so only the pointer is compared.)
  const std::vector<float> out = Block(1, 2, 0.5f);
  EXPECT_EQ(firstInput, lastOut[0]);
  EXPECT_EQ(1.0f, out[0]);
  EXPECT_EQ(1.0f, out[1]);
}

TEST_F(Processor, SideChainsUpToTwoChannelsAndAuxOutputs) {
  Make(kSideChains21);
  const auto* p = static_cast<Proc*>(static_cast<ZunEffectProc*>(proc));
  EXPECT_EQ(2, p->GetAcceptedSideChainChannels()) << "the mono bus would make three";
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{0, "Key L"}, {1, "Key R"}}),
            context.sideChainNames);
  EXPECT_EQ((std::vector<std::pair<int32_t, std::string>>{{0, "Aux"}}), context.auxOutputNames);

  // Side-chain buffers come from the host each block and go back after it.
  auto offer = [&](uint32_t flags) {
    for (int32_t c = 0; c < 2; ++c) {
      VexaErrorInfo e = VexaCOM::FreshErrorInfo();
      context.sideChains[c] = {ZunEffectHelper_AllocateBuffer(nullptr, &e), flags};
    }
  };
  offer(0);
  Block(2, 2, 0.25f);
  EXPECT_EQ(std::vector<int32_t>{2}, rec.sideChainCounts);
  // A missing channel drops the bus for the block; what was taken goes back.
  offer(0);
  ZunEffectHelper_FreeBuffer(nullptr, context.sideChains[1].first);
  context.sideChains.erase(1);
  Block(2, 2, 0.25f);
  EXPECT_EQ(std::vector<int32_t>{0}, rec.sideChainCounts);
  context.sideChains.clear();
  context.sideChainThrows = true;
  Block(2, 2, 0.25f);
  EXPECT_EQ(std::vector<int32_t>{0}, rec.sideChainCounts);

  // The aux output: handed to the host with its silent flag, replaced by a fresh buffer.
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  uint32_t status = 0xF0;
  float* aux = proc->TakeAuxOutput(&error, 0, &status);
  ASSERT_NE(nullptr, aux);
  EXPECT_EQ(0xF0u, status);
  ZunEffectHelper_FreeBuffer(nullptr, aux);
  EXPECT_EQ(nullptr, proc->TakeAuxOutput(&error, 1, &status));
  EXPECT_EQ(-1, +error.code);
}

TEST_F(Processor, OneChannelSideChainsAreBothKept) {
  Make(kSideChains11);
  EXPECT_EQ(2,
            static_cast<Proc*>(static_cast<ZunEffectProc*>(proc))->GetAcceptedSideChainChannels());
  EXPECT_EQ(2u, context.sideChainNames.size());
}

TEST_F(Processor, TailEndsOnceAfterSilenceAndOutputsAreZeroed) {
  struct Case {
    int32_t tail;
    int kernelBlocksWhileSilent;  // of 5 silent blocks
  };
  for (const Case& c : {Case{0, 0}, Case{2 * kBlock, 2}, Case{-1, 5}}) {
    SCOPED_TRACE(c.tail);
    rec = Recorder();
    rec.tailLength = c.tail;
    Make(kSideChains11);
    for (int i = 0; i < 10; ++i) Block(2, 2, 0.25f);
    ASSERT_EQ(10u, rec.outputs.size());
    std::vector<uint64_t> status;
    std::vector<float> out;
    for (int i = 0; i < 5; ++i) out = Block(2, 2, 0.0f, &status);
    EXPECT_EQ(10u + size_t(c.kernelBlocksWhileSilent), rec.outputs.size());
    EXPECT_EQ(c.tail >= 0 ? 1 : 0, rec.tailEnded);
    if (c.tail >= 0) {
      EXPECT_EQ(0.0f, out[0]);
      EXPECT_EQ(1u, status[0] & 1);
      EXPECT_EQ(Proc::kTailEnded,
                static_cast<Proc*>(static_cast<ZunEffectProc*>(proc))->GetSilentSampleCount());
    }
    // Sound again: the kernel runs, and the outputs are no longer reported silent.
    out = Block(2, 2, 0.25f, &status);
    EXPECT_EQ(0.5f, out[0]);
    EXPECT_EQ(0u, status[0] & 1);
    EXPECT_EQ(c.tail >= 0 ? 1 : 0, rec.tailEnded);
    proc->Release();
    proc = nullptr;
    static_cast<IZunEffect*>(effect)->Release();
    effect = nullptr;
    EXPECT_EQ(0, HostModel::Get().OutstandingBuffers());
  }
}

TEST_F(Processor, SilentKernelOutputsAreReportedSilent) {
  rec.outputSilent = true;
  Make(kSideChains11);
  std::vector<uint64_t> status;
  Block(2, 2, 0.25f, &status);
  EXPECT_EQ(1u, status[0] & 1);
  EXPECT_EQ(1u, rec.inputSilent.back() == 0);
}

TEST_F(Processor, SlicesFollowTheRampIteratorAndAddUpToTheBlock) {
  rec.wantsTime = false;
  Make(kSideChains11);
  HostModel::Get().ScriptSlices(
      Ramps(), {{0, 10, {{kLevel, 0.25f}}}, {10, 30, {{kLevel, 0.75f}}}, {40, 24, {}}});
  Block(2, 2, 1.0f);
  ASSERT_EQ(3u, rec.slices.size());
  EXPECT_EQ(0, rec.slices[0].offset);
  EXPECT_EQ(0.25f, rec.slices[0].level);
  EXPECT_EQ(10, rec.slices[1].offset);
  EXPECT_EQ(0.75f, rec.slices[1].level);
  EXPECT_EQ(40, rec.slices[2].offset);
  EXPECT_EQ(24, rec.slices[2].length);
  EXPECT_EQ(0.75f, rec.slices[2].level);
  EXPECT_EQ(40.0, rec.time.samplePositionA) << "the last slice starts where the first two end";
  EXPECT_EQ(double(kBlock), effect->GetKernel().fTimeInfo.samplePositionA)
      << "time advances by every slice";
}

// Slices the iterator gets wrong give way to one slice over the rest of the block with the
// values of the last good one; nothing spins or runs past the block.
TEST_F(Processor, BadSlicesEndInOneSliceOverTheRest) {
  struct Case {
    const char* what;
    std::vector<ScriptedSlice> script;
    std::vector<std::pair<int32_t, int32_t>> expected;
  };
  const Case cases[] = {
      {"no slice at all", {{0, 0, {}}}, {{0, kBlock}}},
      {"zero length", {{0, 16, {}}, {16, 0, {}}}, {{0, 16}, {16, kBlock - 16}}},
      {"negative length", {{0, 16, {}}, {16, -5, {}}}, {{0, 16}, {16, kBlock - 16}}},
      {"past the block", {{0, 16, {}}, {16, kBlock, {}}}, {{0, 16}, {16, kBlock - 16}}},
      {"overlapping", {{0, 16, {}}, {8, 16, {}}}, {{0, 16}, {16, kBlock - 16}}},
      {"too few", {{0, 16, {}}}, {{0, 16}, {16, kBlock - 16}}},
  };
  Make(kSideChains11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec.slices.clear();
    std::vector<ScriptedSlice> script = c.script;
    if (std::string(c.what) == "no slice at all") script.clear();
    for (ScriptedSlice& s : script) s.values[kLevel] = 0.125f;
    HostModel::Get().ScriptSlices(Ramps(), script);
    Block(2, 2, 1.0f);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (const Slice& s : rec.slices) seen.emplace_back(s.offset, s.length);
    EXPECT_EQ(c.expected, seen);
    if (!script.empty()) {
      EXPECT_EQ(0.125f, rec.slices.back().level);
    }
  }
}

TEST_F(Processor, RendersWithRoundToNearestAndFlushToZeroAndRestoresTheHostsWord) {
  Make(kSideChains11);
  const uint32_t saved = _mm_getcsr();
  const uint32_t host = (saved & ~0xE040u) | 0x6000u;  // round toward zero, no flushing
  _mm_setcsr(host);
  Block(2, 2, 1.0f);
  EXPECT_EQ(host, _mm_getcsr());
  EXPECT_EQ(0u, rec.mxcsr & 0x6000u) << "round to nearest";
  EXPECT_EQ(0x8040u, rec.mxcsr & 0x8040u) << "flush to zero, denormals are zero";

  rec.throwInProcess = true;
  std::vector<float*> buffers(2, nullptr);
  for (float*& b : buffers) {
    VexaErrorInfo e = VexaCOM::FreshErrorInfo();
    b = ZunEffectHelper_AllocateBuffer(nullptr, &e);
  }
  std::vector<uint64_t> status(2, 0);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  proc->Render(&error, buffers.data(), status.data(), &timeline);
  EXPECT_EQ(host, _mm_getcsr()) << "also when the kernel throws";
  _mm_setcsr(saved);
  EXPECT_EQ(-1, +error.code);
  for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
  // The ramp lock ended although the kernel failed: the next block renders.
  rec.throwInProcess = false;
  rec.slices.clear();
  Block(2, 2, 1.0f);
  EXPECT_EQ(1u, rec.slices.size());
}

TEST_F(Processor, HostTimeForKernelsThatAskForIt) {
  rec.wantsTime = true;
  Make(kSideChains11);
  timeline.samplePosition = 48000.0;
  timeline.samplesPerBeat = 24000.0;
  timeline.numerator = 6;
  timeline.denominator = 8;
  timeline.beatUnit = 2;  // dotted quarter beats
  timeline.dotted = 1;
  HostModel::Get().ScriptSlices(Ramps(), {{0, 32, {}}, {32, 32, {}}});
  Block(2, 2, 1.0f);
  const TimeInfo& t = rec.time;  // as the last slice saw it
  EXPECT_EQ(48032.0, t.samplePositionA);
  EXPECT_EQ(48032.0, t.samplePositionB);
  EXPECT_EQ(24000.0, t.samplesPerBeat);
  EXPECT_DOUBLE_EQ(2.0, t.beatsPerBar);
  EXPECT_DOUBLE_EQ(1.0 / 1.5, t.beatsPerQuarterNote);
  // 2 quarter notes = 960 ticks = 960 / 480 / 1.5 beats, then 32 samples on.
  EXPECT_NEAR(960.0 / 480.0 / 1.5 + 32.0 / 24000.0, t.beatPosition, 1e-12);
  EXPECT_EQ(6, t.numerator);
  EXPECT_EQ(8, t.denominator);
  EXPECT_TRUE(std::isnan(t.smpte.value));
  EXPECT_EQ(1, t.flag);

  timeline.hasSmpte = true;
  timeline.smpte[0] = 25;
  timeline.smpte[3] = 12;
  timeline.smpteValue = 3.5;
  Block(2, 2, 1.0f);
  EXPECT_EQ(23, rec.time.smpte.hours);
  EXPECT_EQ(12, rec.time.smpte.frames);
  EXPECT_EQ(3.5, rec.time.smpte.value);
}

TEST_F(Processor, FrameRateFromTheHost) {
  struct Row {
    bool answers;
    int32_t kind, sub, index;
  };
  const Row rows[] = {{false, 0, 0, 0}, {true, 0, 0, 2}, {true, 1, 0, 3}, {true, 2, 3, 4},
                      {true, 2, 1, 5},  {true, 3, 2, 7}, {true, 3, 0, 6}, {true, 4, 0, 1},
                      {true, 5, 3, 8},  {true, 5, 9, 9}, {true, 6, 0, 0}};
  for (const Row& r : rows) {
    HostModel::Get().SetHookAnswers(kZunHookFrameRateKind, r.answers);
    HostModel::Get().SetHookValue(kZunHookFrameRateKind, r.kind);
    HostModel::Get().SetHookValue(kZunHookFrameRateSubKind, r.sub);
    EXPECT_EQ(r.index, FrameRateIndexFromHost(1)) << r.kind << "/" << r.sub;
  }
}

// The product's reader runs when the processor is made and again when the host handle
// changes, before the processor's own reaction; without a reader the format stays code 0's.
TEST_F(Processor, ChannelFormatComesFromTheProductsReader) {
  static std::vector<uint64_t> reads;
  reads.clear();
  Make(kMonoToStereo);
  EXPECT_EQ((ChannelFormatValue{0, 2}), static_cast<ZunEffectProc*>(proc)->GetChannelFormat());
  proc->Release();
  proc = nullptr;

  SetChannelFormatReader([](uint64_t handle) {
    reads.push_back(handle);
    return ChannelFormatValueFromCode(static_cast<int32_t>(reads.size()) + 6);
  });
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  proc = static_cast<IZunEffect*>(effect)->CreateProc(&error, &context, 0);
  ASSERT_NE(nullptr, proc);
  auto* base = static_cast<ZunEffectProc*>(proc);
  EXPECT_EQ((ChannelFormatValue{5, 3}), base->GetChannelFormat());
  base->HandleEvent(ZunProcEvent::kBlockSizeChanged, 0, 0);
  EXPECT_EQ(1u, reads.size()) << "only a new host handle asks again";
  base->HandleEvent(ZunProcEvent::kHostHandleChanged, 0, 0);
  EXPECT_EQ((ChannelFormatValue{6, 2}), base->GetChannelFormat());
  ASSERT_EQ(2u, reads.size());
  EXPECT_EQ(base->GetHostHandle(), reads[1]);
  SetChannelFormatReader(nullptr);

  // Codes 0 to 9 and the value any other code gives.
  const std::pair<int32_t, ChannelFormatValue> codes[] = {
      {0, {0, 2}}, {1, {1, 0}}, {2, {2, 0}}, {3, {3, 1}}, {4, {4, 2}},  {5, {4, 3}},
      {6, {5, 2}}, {7, {5, 3}}, {8, {6, 2}}, {9, {6, 3}}, {10, {4, 3}}, {-1, {4, 3}}};
  for (const auto& [code, value] : codes)
    EXPECT_EQ(value, ChannelFormatValueFromCode(code)) << code;
}

TEST_F(Processor, QueriesAndBlockSizeChanges) {
  context.blockSize = 32;
  Make(kSideChains11);
  EXPECT_EQ(32, rec.maxFrames) << "the context's block size";
  EXPECT_GE(context.notices, 1);
  uint8_t byte = 0;
  EXPECT_TRUE(proc->Query(3, 0, &byte));
  EXPECT_EQ(1, byte);
  int32_t i32 = 0;
  EXPECT_TRUE(proc->Query(2, 0, &i32));
  EXPECT_EQ(-1, i32);
  EXPECT_FALSE(proc->Query(5, 0, &i32));
  EXPECT_FALSE(proc->Query(7, 0, &i32));
  EXPECT_FALSE(proc->Query(-1, 0, &i32));
  const int32_t before = HostModel::Get().OutstandingBuffers();
  context.blockSize = 48;
  static_cast<ZunEffectProc*>(proc)->HandleEvent(ZunProcEvent::kBlockSizeChanged, 0, 0);
  EXPECT_EQ(48, rec.maxFrames);
  EXPECT_EQ(before, HostModel::Get().OutstandingBuffers());
  context.blockSize = kBlock;
  static_cast<ZunEffectProc*>(proc)->HandleEvent(ZunProcEvent::kBlockSizeChanged, 0, 0);
  ZunEffectProc* base = static_cast<ZunEffectProc*>(proc);
  base->ReleaseBuffer(nullptr);  // nothing happens
}

TEST_F(Processor, ModeFromTheContext) {
  context.processingMode = 1;
  Make(kSideChains11, 0);
  EXPECT_EQ(1, effect->GetKernel().GetProcessingMode());
}

TEST_F(Processor, MidiReachesTheKernelSliceBySlice) {
  Make(kInstrument);
  ASSERT_TRUE(static_cast<Proc*>(static_cast<ZunEffectProc*>(proc))->HasMIDI());
  auto& midi = vexahost::HostMidi::Get();
  const int32_t port = midi.FindPort(" : Notes");
  ASSERT_GE(port, 0);
  // A bundle of 20 channels is opened with 16 of them.
  const auto info = midi.Ports()[size_t(port)];
  EXPECT_EQ(0xFFFF, info.channelMask);
  EXPECT_EQ(16u, info.channelNames.size());
  EXPECT_EQ(info.context, static_cast<const void*>(static_cast<IZunEffect*>(effect)));
  midi.Send(port, {vexahost::HostMidi::MakeRecord(5, {0x90, 60, 100}),
                   vexahost::HostMidi::MakeRecord(40, {0x80, 60, 0})});
  midi.WaitDelivered();
  HostModel::Get().ScriptSlices(Ramps(), {{0, 32, {}}, {32, 32, {}}});
  Block(0, 2, 0.0f);
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 1}}), rec.midiCalls);
  ASSERT_EQ(2u, rec.midiEvents.size());
  EXPECT_NE(std::string::npos, rec.midiEvents[0].find("@5"));
  EXPECT_NE(std::string::npos, rec.midiEvents[1].find("@8")) << "offsets relative to the slice";
  rec.midiCalls.clear();
  Block(0, 2, 0.0f);
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 0}}), rec.midiCalls)
      << "also when a slice has none";
}

// A block the kernel fails leaves nothing of its MIDI behind: the next block hands the
// kernel its own events only, at their offsets.
TEST_F(Processor, MidiOfAFailedBlockIsNotHandedOnAgain) {
  Make(kInstrument);
  auto& midi = vexahost::HostMidi::Get();
  const int32_t port = midi.FindPort(" : Notes");
  midi.Send(port, {vexahost::HostMidi::MakeRecord(5, {0x90, 60, 100}),
                   vexahost::HostMidi::MakeRecord(40, {0x80, 60, 0}),
                   vexahost::HostMidi::MakeRecord(kBlock + 3, {0x90, 62, 100})});
  midi.WaitDelivered();
  rec.throwInProcess = true;
  std::vector<float*> buffers(2, nullptr);
  std::vector<uint64_t> status(2, 0);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  proc->Render(&error, buffers.data(), status.data(), &timeline);
  EXPECT_NE(0, +error.code);
  timeline.Advance(kBlock);
  for (float*& b : buffers) ZunEffectHelper_FreeBuffer(nullptr, std::exchange(b, nullptr));
  rec.throwInProcess = false;
  rec.midiEvents.clear();
  Block(0, 2, 0.0f);
  ASSERT_EQ(1u, rec.midiEvents.size());
  EXPECT_NE(std::string::npos, rec.midiEvents[0].find("on/0 k62"));
  EXPECT_NE(std::string::npos, rec.midiEvents[0].find("@3"));
}

// After the host's block size shrinks, the MIDI of a block is cut at the new size: an event
// past it comes in the next block at its offset there, not gathered for slices that never
// reach it.
TEST_F(Processor, MidiFollowsABlockSizeChange) {
  Make(kInstrument);
  constexpr int32_t kSmall = kBlock / 2;
  context.blockSize = kSmall;
  static_cast<ZunEffectProc*>(proc)->HandleEvent(ZunProcEvent::kBlockSizeChanged, 0, 0);
  auto& midi = vexahost::HostMidi::Get();
  midi.Send(midi.FindPort(" : Notes"), {vexahost::HostMidi::MakeRecord(10, {0x90, 60, 100}),
                                        vexahost::HostMidi::MakeRecord(40, {0x80, 60, 0})});
  midi.WaitDelivered();
  for (int block = 0; block < 2; ++block) {
    std::vector<float*> buffers(2, nullptr);
    std::vector<uint64_t> status(2, 0);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    proc->Render(&error, buffers.data(), status.data(), &timeline);
    EXPECT_EQ(0, +error.code) << error.text3;
    timeline.Advance(kSmall);
    for (float* b : buffers) ZunEffectHelper_FreeBuffer(nullptr, b);
  }
  ASSERT_EQ(2u, rec.midiEvents.size());
  EXPECT_NE(std::string::npos, rec.midiEvents[0].find("on/0 k60"));
  EXPECT_NE(std::string::npos, rec.midiEvents[0].find("@10"));
  EXPECT_NE(std::string::npos, rec.midiEvents[1].find("off/0 k60"));
  EXPECT_NE(std::string::npos, rec.midiEvents[1].find("@8"));
}

// A burst past a block's room comes late; when the processor goes, the host is told so with
// a process-wide text (handle 0), whatever class the processor belongs to.
TEST_F(Processor, MidiOverflowIsToldToTheHostProcessWide) {
  plugin->SetHostHandle(0x5EED);
  Make(kInstrument);
  auto& midi = vexahost::HostMidi::Get();
  std::vector<ZunMIDIEventRecord> burst;
  for (int i = 0; i < 500; ++i)
    burst.push_back(vexahost::HostMidi::MakeRecord(i % kBlock, {0x90, uint8_t(i & 0x7F), 100}));
  midi.Send(midi.FindPort(" : Notes"), burst);
  midi.WaitDelivered();
  for (int block = 0; block < 3; ++block) Block(0, 2, 0.0f);
  proc->Release();
  proc = nullptr;
  const std::vector<std::string> texts = HostModel::Get().TextsFromPlugins();
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("events delivered after their block")) << texts[0];
  EXPECT_EQ(std::vector<uint64_t>{0}, HostModel::Get().TextHandlesFromPlugins());
}

// A kernel writes, in the middle of a block, to its ramped parameter, to one without a ramp,
// to one of another variant, to a non-scalar and to an id nobody defined: each write goes to
// the host's automation as it stands, and the block renders to its end.
TEST_F(Processor, KernelWritesOfEveryKindEndTheBlock) {
  Make(kSideChains11);
  rec.writes = {{kPlain, 3.0}, {kOther, 0.75}, {kBlob, 1.0}, {kNone, 1.0}, {kLevel, 0.125}};
  HostModel::Get().ClearRampEdits();
  HostModel::Get().ScriptSlices(Ramps(), {{0, 32, {}}, {32, 32, {}}});
  const std::vector<float> out = Block(2, 2, 1.0f);
  ASSERT_EQ(2u, rec.slices.size()) << "both slices ran";
  EXPECT_EQ(0.125f, rec.slices[1].level) << "the write of the first slice is the ramp's value";
  EXPECT_EQ(2.0f, out[0]) << "the kernel's output for the last sample";
  // Only the ramped parameter of this variant has a ramp: the host hears of it alone, each
  // write wrapped in an override of its own.
  const std::vector<std::string> edits = HostModel::Get().RampEdits();
  const std::vector<std::string> once = {"begin 1", "value 1 0.125", "end 1"};
  ASSERT_EQ(6u, edits.size());
  EXPECT_EQ(once, std::vector<std::string>(edits.begin(), edits.begin() + 3));
  EXPECT_EQ(once, std::vector<std::string>(edits.begin() + 3, edits.end()));
  // A kernel's write is not a host write: the parameter without a ramp keeps its value.
  EXPECT_EQ(2.0, effect->GetValue(kPlain));
  EXPECT_EQ(0.25, effect->GetValue(kOther));
}

// The kernel's processor call (4), effect call (5) and reset query (6) hear the host's three
// words; the reset query's are the query's own.
TEST_F(Processor, KernelHooksReceiveTheHostsWords) {
  Make(kSideChains11);
  int32_t out = 0;
  proc->Slot6(11, 12, 13);
  static_cast<IZunEffect*>(effect)->ForwardToKernel(21, 22, 23);
  EXPECT_TRUE(proc->Query(ZunProcQuery::kReset, 32, &out));
  const std::vector<std::array<intptr_t, 4>> expected = {
      {4, 11, 12, 13}, {5, 21, 22, 23}, {6, 6, 32, reinterpret_cast<intptr_t>(&out)}};
  EXPECT_EQ(expected, rec.hooks);
}

// A kernel's latency reaches the host as one notice per change, only through a processor; a
// value set before there is one is read when the host asks.
TEST_F(Processor, LatencyChangesAreAnnouncedOncePerChange) {
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  effect = static_cast<ZunRenderer*>(
      static_cast<ZunEffect*>(plugin->CreateEffect(&error, kMonoToStereo, 0)));
  ASSERT_NE(nullptr, effect);
  Kernel& kernel = effect->GetKernel();
  kernel.SetLatency(0);
  kernel.SetLatency(96);
  EXPECT_EQ(0, context.notices) << "no processor, nobody told";
  proc = static_cast<IZunEffect*>(effect)->CreateProc(&error, &context, 0);
  ASSERT_NE(nullptr, proc) << error.text3;
  EXPECT_EQ(96, proc->GetReportedValue());
  const int32_t atStart = context.notices;

  struct Row {
    std::vector<int32_t> calls;
    int32_t notices;  // added by the block
    int32_t reported;
  } const rows[] = {{{96}, 0, 96}, {{48, 48}, 1, 48}, {{96, 96, 48}, 2, 48}, {{0}, 1, 0}};
  int32_t expected = atStart;
  for (const Row& row : rows) {
    rec.latencies = row.calls;
    Block(1, 2, 0.25f);
    expected += row.notices;
    EXPECT_EQ(expected, context.notices) << row.calls.size() << " calls";
    EXPECT_EQ(row.reported, proc->GetReportedValue());
  }
}
