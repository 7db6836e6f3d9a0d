// Command parameters from the editor's proxy through the renderer to the kernel and back, and
// settings bound to a kernel member.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandRoadSupport.h"
#include "commands/BoundScalarParamDef.h"
#include "commands/TypedCommandParam.h"
#include "core/plugin/PluginVariant.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace VexaPluginFramework {
namespace {

// A record result of several fields, with its own encoding.
struct Pair {
  uint32_t first;
  float second;
};

}  // namespace

template <>
struct CommandValueCodec<Pair> {
  static ByteBlock Encode(const Pair& p) {
    Pair copy = p;
    return ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
      m.Marshal(copy.first);
      m.Marshal(copy.second);
    });
  }
  static Pair Decode(const void* bytes, int32_t length) {
    Pair p{};
    ByteMarshal::MarshalFromBytes(bytes, length, [&](ByteMarshal::BytesMarshaller& m) {
      m.Marshal(p.first);
      m.Marshal(p.second);
    });
    return p;
  }
};

namespace {

class CountingKernel : public Kernel {
 public:
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Process(const ChannelRecord*, ChannelRecord*, ChannelRecord*, int32_t, ChannelRecord*,
               int32_t, const ZunRampValue*, int32_t, int32_t) override {}
  void Activated() override {}
  void Deactivated() override {}

  uint32_t Next() { return ++fCount; }
  void Add(uint32_t n) { fCount += n; }
  Pair Split(uint32_t n) { return {n / 2, float(n) / 2}; }
  int GetMode() const { return fMode; }
  void SetMode(int mode) { fMode = mode; }

  uint32_t fCount = 0;
  int fMode = 3;
};

enum : int32_t { kGain = 1, kMode = 5, kNext = 7, kAdd = 8, kSplit = 9, kBypass = 32766 };

std::unique_ptr<PluginVariantMgr> MakeProduct() {
  auto mgr = std::make_unique<PluginVariantMgr>(MakeFourCC('C', 'm', 'd', 's'), kMakerCode,
                                                MakeVersion(1, {0, 0}), u"Commands", nullptr, 0);
  mgr->AddParamDef(NewScalarParamDef(kGain, u"Gain", 0, nullptr, 0, 1, 0.5));
  mgr->AddParamDef(
      NewBoundScalarParamDef(kMode, u"Mode", 0x339, nullptr, 1, 3, 3,
                             std::make_unique<ScalarKernelManipulator<CountingKernel, int>>(
                                 &CountingKernel::GetMode, &CountingKernel::SetMode)));
  mgr->AddParamDef(NewCommandParamDef(kNext, 4, &CountingKernel::Next));
  mgr->AddParamDef(NewCommandParamDef(kAdd, 0, &CountingKernel::Add));
  mgr->AddParamDef(NewCommandParamDef(kSplit, 8, &CountingKernel::Split));
  mgr->AddParamDef(NewScalarParamDef(kBypass, u"Bypass", 0x100, nullptr, 0, 1, 0));
  auto variant = std::make_unique<PluginVariantTemplate<CountingKernel>>(
      0, std::vector<int32_t>{kGain, kBypass}, 0, 0);
  PluginVariant* raw = variant.get();
  mgr->AddVariant(std::move(variant));
  raw->InheritParams();
  raw->FinishParams();
  mgr->SetBypassParam(kBypass, true);
  return mgr;
}

CountingKernel& Counting(ParamRenderer& renderer) {
  return dynamic_cast<CountingKernel&>(renderer.GetKernel());
}

class CommandRoad : public ::testing::Test {
 protected:
  CommandRoad() : product(MakeProduct()), renderer(*product), editor(renderer) {}
  std::unique_ptr<ParamProxy> Proxy(int32_t id) {
    return product->GetParamDef(id)->NewProxy(&editor);
  }

  std::unique_ptr<PluginVariantMgr> product;
  RendererForTest renderer;
  EditorForTest editor;
};

TEST_F(CommandRoad, TypedCallsReachTheKernelAndAnswer) {
  auto next = Proxy(kNext);
  auto add = Proxy(kAdd);
  auto split = Proxy(kSplit);
  auto& nextCall = dynamic_cast<TypedCommandParamProxyInterface<void_type, uint32_t>&>(*next);
  auto& addCall = dynamic_cast<TypedCommandParamProxyInterface<uint32_t, void_type>&>(*add);
  auto& splitCall = dynamic_cast<TypedCommandParamProxyInterface<uint32_t, Pair>&>(*split);

  EXPECT_EQ(1u, nextCall.Send({}));
  EXPECT_EQ(2u, nextCall.Send({}));
  addCall.Send(40);
  EXPECT_EQ(42u, Counting(renderer).fCount);
  const Pair p = splitCall.Send(7);
  EXPECT_EQ(3u, p.first);
  EXPECT_EQ(3.5f, p.second);
  EXPECT_EQ(4, editor.calls);
}

TEST_F(CommandRoad, ResultBytesAreTheDeclaredSizeAndTheBlockIsTheOneSent) {
  struct Row {
    int32_t id;
    std::vector<uint8_t> argument;
    int32_t resultSize;
  };
  const Row rows[] = {{kNext, {}, 4}, {kAdd, {1, 0, 0, 0}, 0}, {kSplit, {9, 0, 0, 0}, 8}};
  for (const Row& row : rows) {
    auto proxy = Proxy(row.id);
    auto& command = dynamic_cast<CommandParamProxy&>(*proxy);
    ByteBlock result;
    ByteBlock& answered =
        command.SendCommand(result, row.argument.data(), int32_t(row.argument.size()));
    EXPECT_EQ(&result, &answered) << row.id;
    EXPECT_EQ(row.resultSize, result.Size()) << row.id;
    EXPECT_EQ(row.resultSize, product->GetParamDef(row.id)->GetResultSize()) << row.id;
  }
  // Little-endian: the uint32 first, then the float.
  auto proxy = Proxy(kSplit);
  ByteBlock result;
  const uint8_t nine[] = {9, 0, 0, 0};
  dynamic_cast<CommandParamProxy&>(*proxy).SendCommand(result, nine, 4);
  const std::vector<uint8_t> want = {4, 0, 0, 0, 0x00, 0x00, 0x90, 0x40};  // 4, then 4.5f
  EXPECT_EQ(want, result.Vector());
}

TEST_F(CommandRoad, FailuresPassBackToTheSender) {
  // An argument shorter than its type.
  auto proxy = Proxy(kSplit);
  ByteBlock result;
  const uint8_t shortArgument[] = {1, 2};
  EXPECT_ANY_THROW(dynamic_cast<CommandParamProxy&>(*proxy).SendCommand(result, shortArgument, 2));
  // An id the renderer does not hold.
  TypedCommandParamDef<void_type, uint32_t> unknown(
      4242, 4,
      std::make_unique<CommandKernelManipulatorNoArg<CountingKernel, uint32_t>>(
          &CountingKernel::Next));
  auto unknownProxy = unknown.NewProxy(&editor);
  try {
    dynamic_cast<TypedCommandParamProxyInterface<void_type, uint32_t>&>(*unknownProxy).Send({});
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ("parameter id", e.what());
  }
}

TEST_F(CommandRoad, CommandsHaveNoValueAndStayOutOfSettings) {
  const ParamDef* def = product->GetParamDef(kNext);
  EXPECT_EQ(4u, def->GetFlags());
  EXPECT_TRUE(def->GetName().empty());
  EXPECT_EQ(0, def->GetValueSize());
  EXPECT_FALSE(def->IsPersistent());
  EXPECT_FALSE(def->IsHostListed());
  EXPECT_FALSE(def->IsAutomatable());
  EXPECT_EQ(0, product->GetParamDef(kGain)->GetResultSize());

  auto proxy = Proxy(kNext);
  std::vector<uint8_t> bytes{1, 2, 3};
  proxy->GetValueBytes(bytes);
  EXPECT_TRUE(bytes.empty());
  const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  proxy->SetValueBytes(eight, 8);
  EXPECT_EQ(0u, Counting(renderer).fCount);
  EXPECT_EQ(0, editor.calls);

  const std::vector<int32_t>& persistent = product->GetVariant(0).GetPersistentIds();
  for (int32_t id : {kNext, kAdd, kSplit})
    EXPECT_EQ(persistent.end(), std::find(persistent.begin(), persistent.end(), id)) << id;
}

TEST(BoundScalar, FlagsOwnershipAndTheKernelMember) {
  auto manipulator = std::make_unique<ScalarKernelManipulator<CountingKernel, int>>(
      &CountingKernel::GetMode, &CountingKernel::SetMode);
  const ScalarKernelManipulatorBase* raw = manipulator.get();
  auto bound = NewBoundScalarParamDef(5, u"Meter", 825, nullptr, 1, 3, 3, std::move(manipulator));
  EXPECT_EQ(nullptr, manipulator);
  EXPECT_EQ(raw, bound->GetManipulator());
  EXPECT_EQ(825u, bound->GetFlags());
  EXPECT_EQ(953u, NewScalarParamDef(5, u"Meter", 825, nullptr, 1, 3, 3)->GetFlags());
  // The ramp bit only when the caller gives it.
  EXPECT_EQ(0x39u, NewBoundScalarParamDef(5, u"", 0, nullptr, 0, 1, 0, nullptr)->GetFlags());
  EXPECT_EQ(0xB9u, NewBoundScalarParamDef(5, u"", 0x80, nullptr, 0, 1, 0, nullptr)->GetFlags());
}

TEST_F(CommandRoad, ABoundSettingReadsAndWritesTheKernel) {
  renderer.SetValue(kMode, 2.0);
  EXPECT_EQ(2, Counting(renderer).fMode);
  Counting(renderer).fMode = 1;
  EXPECT_EQ(1.0, renderer.GetValue(kMode));
  // Values no int holds arrive in range.
  struct Row {
    double value;
    int kernel;
  };
  const Row rows[] = {{2.9, 2},
                      {-0.5, 0},
                      {1e300, std::numeric_limits<int>::max()},
                      {-1e300, std::numeric_limits<int>::min()},
                      {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Row& row : rows) {
    renderer.SetValue(kMode, row.value);
    EXPECT_EQ(row.kernel, Counting(renderer).fMode) << row.value;
  }
}

}  // namespace
}  // namespace VexaPluginFramework
