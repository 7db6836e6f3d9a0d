// Record-valued parameters from the editor's proxy through the renderer to the kernel's record
// and back, stored values while no kernel is bound, and the byte counter.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandRoadSupport.h"
#include "core/plugin/PluginVariant.h"
#include "core/presets/BinaryPresetFormat.h"
#include "nonscalar/TypedNonscalarParam.h"

namespace recordtest {

// A record with every kind of item the byte form carries.
struct Reading {
  int32_t count = 0;
  double level = 0.0;
  std::string name;
};

void MarshalRecord(ByteMarshal::BytesMarshaller& m, Reading& r) {
  m.Marshal(r.count);
  m.Marshal(r.level);
  m.Marshal(r.name);
}

// A record whose routine writes nothing.
struct Nothing {};
void MarshalRecord(ByteMarshal::BytesMarshaller&, Nothing&) {}

}  // namespace recordtest

namespace VexaPluginFramework {
namespace {

using recordtest::Reading;

class ReadingKernel : public Kernel {
 public:
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Process(const ChannelRecord*, ChannelRecord*, ChannelRecord*, int32_t, ChannelRecord*,
               int32_t, const ZunRampValue*, int32_t, int32_t) override {}
  void Activated() override {}
  void Deactivated() override {}
  Reading& Current() {
    ++reads;
    return reading;
  }
  Reading reading{7, 0.25, "seven"};
  int reads = 0;
};

enum : int32_t { kGain = 1, kReading = 4096 };

std::unique_ptr<PluginVariantMgr> MakeProduct() {
  auto mgr = std::make_unique<PluginVariantMgr>(MakeFourCC('R', 'c', 'r', 'd'), kMakerCode,
                                                MakeVersion(1, {0, 0}), u"Records", nullptr, 0);
  mgr->AddParamDef(NewScalarParamDef(kGain, u"Gain", 0, nullptr, 0, 1, 0.5));
  mgr->AddParamDef(NewNonscalarParamDef(kReading, 0, &ReadingKernel::Current));
  // Variant 0 holds the record; variant 1 leaves it out, so its parameter is never live.
  for (int32_t id : {0, 1}) {
    auto variant = std::make_unique<PluginVariantTemplate<ReadingKernel>>(
        id, std::vector<int32_t>{kGain}, 0, 0);
    PluginVariant* raw = variant.get();
    mgr->AddVariant(std::move(variant));
    raw->InheritParams();
    if (id == 1) raw->RemoveParam(kReading);
    raw->FinishParams();
  }
  return mgr;
}

// The renderer tells the editor of changed records; the editor's byte road ends at it.
class Renderer : public RendererForTest {
 public:
  using RendererForTest::RendererForTest;
  void ForwardToEditor1(int32_t id, int32_t, int32_t) override { announced.push_back(id); }
  std::vector<int32_t> announced;
};

class Editor : public EditorForTest {
 public:
  explicit Editor(Renderer& renderer) : EditorForTest(renderer), fRenderer(renderer) {}
  void SetValueBytes(int32_t id, const void* data, int32_t length) override {
    fRenderer.SetValueBytes(id, data, length);
  }
  void GetValueBytes(ByteBlock& out, int32_t id) override { fRenderer.GetValueBytes(out, id); }

 private:
  Renderer& fRenderer;
};

class Listener : public ParamProxyListener {
 public:
  void ValueChanged(const ParamProxy*) override { ++heard; }
  int heard = 0;
};

std::vector<uint8_t> Bytes(const Reading& r) {
  std::vector<uint8_t> out;
  EncodeRecord(r, out);
  return out;
}

class RecordRoad : public ::testing::TestWithParam<int32_t> {
 protected:
  RecordRoad() : product(MakeProduct()), renderer(*product, GetParam()), editor(renderer) {}
  bool Live() const { return GetParam() == 0; }
  ReadingKernel& TheKernel() { return dynamic_cast<ReadingKernel&>(renderer.GetKernel()); }
  std::unique_ptr<ParamProxy> Proxy() { return product->GetParamDef(kReading)->NewProxy(&editor); }

  std::unique_ptr<PluginVariantMgr> product;
  Renderer renderer;
  Editor editor;
};

TEST_P(RecordRoad, GetReadsTheKernelWhileLiveAndTheStoredBytesOtherwise) {
  auto proxy = Proxy();
  auto& typed = dynamic_cast<TypedNonscalarParamProxyInterface<Reading>&>(*proxy);
  std::vector<uint8_t> bytes{9};
  proxy->GetValueBytes(bytes);
  if (Live()) {
    EXPECT_EQ(Bytes(TheKernel().reading), bytes);
    Reading r;
    typed.GetRecord(r);
    EXPECT_EQ(7, r.count);
    EXPECT_EQ(0.25, r.level);
    EXPECT_EQ("seven", r.name);
  } else {
    EXPECT_TRUE(bytes.empty());  // never set
    EXPECT_EQ(0, TheKernel().reads);
  }
}

TEST_P(RecordRoad, SetStoresAndAnnouncesOnlyWhileLiveAndEveryListenerHears) {
  auto proxy = Proxy();
  auto& typed = dynamic_cast<TypedNonscalarParamProxyInterface<Reading>&>(*proxy);
  Listener setter, other;
  setter.Listen(proxy.get());
  other.Listen(proxy.get());
  const Reading sent{42, -1.5, "sent"};
  typed.SetRecord(sent);
  EXPECT_EQ(1, setter.heard);
  EXPECT_EQ(1, other.heard);
  auto& param = dynamic_cast<NonscalarParam&>(renderer.GetParamMgr().GetParam(kReading));
  EXPECT_EQ(Bytes(sent), param.GetStoredBytes());
  // The kernel's record is never written through this road.
  EXPECT_EQ(7, TheKernel().reading.count);
  EXPECT_EQ(Live() ? std::vector<int32_t>{kReading} : std::vector<int32_t>{}, renderer.announced);
  if (!Live()) {
    Reading back;
    typed.GetRecord(back);
    EXPECT_EQ(42, back.count);
    EXPECT_EQ("sent", back.name);
  }
  // A host change reaches every listener.
  dynamic_cast<ParamProxy&>(*proxy).Refresh();
  EXPECT_EQ(2, setter.heard);
}

TEST_P(RecordRoad, ShortBytesThrowAfterReplacingTheStoredOnes) {
  auto& param = dynamic_cast<NonscalarParam&>(renderer.GetParamMgr().GetParam(kReading));
  const uint8_t shortBytes[] = {1, 2, 3};
  if (Live()) {
    try {
      param.SetValueBytes(shortBytes, 3);
      FAIL() << "no exception";
    } catch (const std::length_error& e) {
      EXPECT_STREQ("ByteMarshal::ExternalReadableByteBuffer::AboutToRead", e.what());
    }
  } else {
    param.SetValueBytes(shortBytes, 3);  // only stored: nothing decodes it
  }
  EXPECT_EQ(std::vector<uint8_t>(shortBytes, shortBytes + 3), param.GetStoredBytes());
  auto proxy = Proxy();
  Reading r;
  if (!Live()) {
    EXPECT_THROW(dynamic_cast<TypedNonscalarParamProxyInterface<Reading>&>(*proxy).GetRecord(r),
                 std::length_error);
  }
}

INSTANTIATE_TEST_SUITE_P(LiveAndNot, RecordRoad, ::testing::Values(0, 1));

TEST(RecordDefinition, AnswersNoScalarValueAndStaysOutOfSettings) {
  auto product = MakeProduct();
  const ParamDef* def = product->GetParamDef(kReading);
  EXPECT_EQ(2u, def->GetFlags());
  EXPECT_TRUE(def->GetName().empty());
  EXPECT_EQ(-1, def->GetHostDataType());
  EXPECT_EQ(0, def->GetValueSize());
  for (double v : {def->GetMin(), def->GetDefault(), def->GetCenter(), def->GetMax()})
    EXPECT_EQ(0.0, v);
  WideString text = u"x", unit = u"y";
  def->GetValueText(0.5, text, unit);
  EXPECT_TRUE(text.empty() && unit.empty());
  const PluginVariant& v = product->GetVariant(0);
  EXPECT_TRUE(v.HasParam(kReading));
  EXPECT_EQ(std::vector<int32_t>{kGain}, v.GetPersistentIds());
  EXPECT_EQ(std::vector<int32_t>{kGain}, v.GetAutomatableIds());
  EXPECT_EQ(-1, v.GetRampIndex(kReading));
}

TEST(RecordBytes, CountingEncodingAndTheCounter) {
  std::vector<uint8_t> out{1, 2};
  EncodeRecord(recordtest::Nothing{}, out);
  EXPECT_TRUE(out.empty());
  // 4 + 8 + (4 + 4): the string as its length and bytes.
  EXPECT_EQ(20u, Bytes({1, 2.0, "four"}).size());

  ByteMarshal::details::BytesCounter counter;
  std::string abc = "abc";
  int32_t two[2] = {1, 2};
  counter.Marshal(abc);
  counter.Marshal(two, 2);
  EXPECT_EQ(15, counter.GetPosition());
  EXPECT_FALSE(counter.IsReader());
}

}  // namespace
}  // namespace VexaPluginFramework
