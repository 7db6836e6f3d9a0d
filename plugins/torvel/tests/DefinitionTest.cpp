// The limiter as the host and the editor see it: its parameters with their texts, its variants,
// and the meter commands from an editor's proxy to the kernel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommandRoadSupport.h"
#include "Compressor1176Kernel.h"
#include "TorvelDefinition.h"
#include "TorvelDescriptors.h"
#include "TorvelStrings.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"
#include "core/text/UtfConvert.h"

namespace torvel {
namespace {

using namespace VexaPluginFramework;

std::string Narrow(const WideString& w) { return ToUtf8(w); }

class Definition : public ::testing::Test {
 protected:
  std::unique_ptr<PluginVariantMgr> mgr = MakeCompressorVariantMgr();
};

TEST_F(Definition, ParameterTable) {
  struct Row {
    int32_t id;
    const char* name;
    double minimum, maximum, defaultValue;
    uint32_t flags;
  };
  // Ramped knobs 0xB9; named values 0x3B9; the Meter setting lives in the kernel (no ramp bit).
  const Row rows[] = {
      {kInputGainId, "Input Gain", 1, 9, 5, 0xB9},
      {kOutputGainId, "Output Gain", 1, 9, 5, 0xB9},
      {kAttackId, "Attack", 0, 7, 4, 0xB9},
      {kReleaseId, "Release", 1, 7, 4, 0xB9},
      {kCompressionRatioId, "Compression Ratio", 0, 15, 1, 0x3B9},
      {kMeterSettingId, "Meter", 1, 3, 3, 0x339},
      {kBypassId, "Bypass", 0, 1, 0, 0x3B9},
  };
  for (const Row& r : rows) {
    const ParamDef* def = mgr->GetParamDef(r.id);
    ASSERT_NE(nullptr, def) << r.id;
    EXPECT_EQ(r.name, Narrow(def->GetName())) << r.id;
    EXPECT_EQ(r.minimum, def->GetMin()) << r.id;
    EXPECT_EQ(r.maximum, def->GetMax()) << r.id;
    EXPECT_EQ(r.defaultValue, def->GetDefault()) << r.id;
    EXPECT_EQ(r.flags, def->GetFlags()) << r.id;
    EXPECT_EQ(-1, def->GetHostDataType()) << r.id;
  }
  // The commands: no value, a result of 4, 0 and 36 bytes.
  const std::pair<int32_t, int32_t> commands[] = {
      {kOpenMeterSamplerId, 4}, {kCloseMeterSamplerId, 0}, {kReadMeterDataId, 36}};
  for (auto [id, size] : commands) {
    const ParamDef* def = mgr->GetParamDef(id);
    ASSERT_NE(nullptr, def) << id;
    EXPECT_EQ(4u, def->GetFlags()) << id;
    EXPECT_EQ(size, def->GetResultSize()) << id;
  }
  EXPECT_EQ(nullptr, mgr->GetParamDef(6));
  EXPECT_EQ("QY Torvel", Narrow(mgr->GetName()));
}

TEST_F(Definition, ValueTexts) {
  struct Row {
    int32_t id;
    double value;
    const char* display;  // as the descriptor shows it
    const char* host;     // number and unit joined by a space
  };
  const Row rows[] = {
      {kInputGainId, 1.0, "-\u221EdB", "-\u221E dB"},
      {kInputGainId, 1.05, "-59.4dB", "-59.4 dB"},
      {kInputGainId, 3.0, "-36.0dB", "-36.0 dB"},
      {kInputGainId, 5.0, "-24.0dB", "-24.0 dB"},
      {kOutputGainId, 9.0, "0.0dB", "0.0 dB"},
      {kAttackId, 0.0, "Off", "Off"},
      {kAttackId, 0.09, "Off", "Off"},
      {kAttackId, 0.1, "1.0", "1.0"},  // the slowest attack from the off position up
      {kAttackId, 0.5, "1.0", "1.0"},
      {kAttackId, 4.0, "4.0", "4.0"},
      {kAttackId, 6.96, "7.0", "7.0"},
      {kReleaseId, 4.0, "", ""},
      {kCompressionRatioId, 0, "No Compression", "No Compression"},
      {kCompressionRatioId, 5, "All-Buttons", "All-Buttons"},
      {kCompressionRatioId, 14, "4 & 12 & 20", "4 & 12 & 20"},
      {kMeterSettingId, 1, "+4 dB", "+4 dB"},
      {kMeterSettingId, 3, "Gain Reduction", "Gain Reduction"},
      {kBypassId, 1, "Bypassed", "Bypassed"},
  };
  for (const Row& r : rows) {
    const auto* def = dynamic_cast<const ScalarParamDef*>(mgr->GetParamDef(r.id));
    ASSERT_NE(nullptr, def) << r.id;
    EXPECT_EQ(r.display, Narrow(def->GetDescriptor()->GetDisplayText(float(r.value))))
        << r.id << " at " << r.value;
    WideString host;
    def->GetValueTextWithUnit(r.value, host);
    EXPECT_EQ(r.host, Narrow(host)) << r.id << " at " << r.value;
  }
}

TEST_F(Definition, TwoVariantsOverTheSameSixValues) {
  const std::vector<int32_t> ramps = {0, 1, 2, 3, 4, 32766};
  struct Row {
    int32_t id;
    int32_t channels;
  };
  for (const Row& r : {Row{kMonoVariant, 1}, Row{kStereoVariant, 2}}) {
    const PluginVariant& v = mgr->GetVariant(r.id);
    EXPECT_EQ(ramps, v.GetRampList()) << r.id;
    EXPECT_EQ(r.channels, v.GetInputChannelCount()) << r.id;
    EXPECT_EQ(r.channels, v.GetOutputChannelCount()) << r.id;
    // The Meter setting and the commands belong to the variant, outside the ramps.
    for (int32_t id : {5, 7, 8, 9}) EXPECT_TRUE(v.HasParam(id)) << r.id << " " << id;
    std::unique_ptr<Kernel> kernel = v.CreateKernel();
    auto* k = dynamic_cast<Compressor1176Kernel*>(kernel.get());
    ASSERT_NE(nullptr, k);
    EXPECT_EQ(r.channels, k->GetCircuit().GetChannelCount());
  }
  EXPECT_EQ(kBypassId, mgr->GetBypassParamId());
}

TEST(MeterDataBytes, IndexFirstThenTheValues) {
  MeterData d{};
  for (int i = 0; i < kMeterRingSize; ++i) d.values[i] = 0.5f + float(i);
  d.index = 0x01020304;
  const ByteBlock bytes = EncodeMeterData(d);
  ASSERT_EQ(36, bytes.Size());
  EXPECT_EQ(std::vector<uint8_t>({4, 3, 2, 1}),
            std::vector<uint8_t>(bytes.Data(), bytes.Data() + 4));
  float second;
  std::memcpy(&second, bytes.Data() + 8, 4);
  EXPECT_EQ(1.5f, second);
  const MeterData back = DecodeMeterData(bytes.Data(), bytes.Size());
  EXPECT_EQ(d.index, back.index);
  for (int i = 0; i < kMeterRingSize; ++i) EXPECT_EQ(d.values[i], back.values[i]);
  EXPECT_ANY_THROW(DecodeMeterData(bytes.Data(), 35));
}

TEST_F(Definition, MeterCommandsFromTheEditorsProxies) {
  RendererForTest renderer(*mgr, kStereoVariant);
  EditorForTest editor(renderer);
  auto openProxy = mgr->GetParamDef(kOpenMeterSamplerId)->NewProxy(&editor);
  auto readProxy = mgr->GetParamDef(kReadMeterDataId)->NewProxy(&editor);
  auto closeProxy = mgr->GetParamDef(kCloseMeterSamplerId)->NewProxy(&editor);
  auto& open = dynamic_cast<TypedCommandParamProxyInterface<void_type, uint32_t>&>(*openProxy);
  auto& read = dynamic_cast<TypedCommandParamProxyInterface<uint32_t, MeterData>&>(*readProxy);
  auto& close = dynamic_cast<TypedCommandParamProxyInterface<uint32_t, void_type>&>(*closeProxy);

  const uint32_t editorHandle = open.Send({});
  const uint32_t miniHandle = open.Send({});
  EXPECT_EQ(0u, editorHandle);
  EXPECT_EQ(1u, miniHandle);
  const MeterData d = read.Send(editorHandle);
  for (float v : d.values) EXPECT_EQ(float(MeterFilter::kRest), v);
  close.Send(editorHandle);
  close.Send(miniHandle);
  // Raw bytes: 36 for a read, nothing for a close.
  ByteBlock result;
  const uint8_t handle[4] = {1, 0, 0, 0};
  dynamic_cast<CommandParamProxy&>(*readProxy).SendCommand(result, handle, 4);
  EXPECT_EQ(36, result.Size());
  dynamic_cast<CommandParamProxy&>(*closeProxy).SendCommand(result, handle, 4);
  EXPECT_EQ(0, result.Size());
}

TEST_F(Definition, TheMeterSettingIsTheKernels) {
  RendererForTest renderer(*mgr, kMonoVariant);
  auto& kernel = dynamic_cast<Compressor1176Kernel&>(renderer.GetKernel());
  EXPECT_EQ(3.0, renderer.GetValue(kMeterSettingId));
  renderer.SetValue(kMeterSettingId, 1.0);
  EXPECT_EQ(kMeterPlus4, kernel.GetMeterMode());
  kernel.SetMeterMode(kMeterPlus8);
  EXPECT_EQ(2.0, renderer.GetValue(kMeterSettingId));
}

TEST(Strings, KnobLabelsInPanelOrder) {
  std::vector<std::string> labels;
  for (const LocalizedStrings::LocalStr* s : KnobLabels()) labels.push_back(s->GetEnglishText());
  EXPECT_EQ(std::vector<std::string>({"Input", "Output", "Attack", "Release"}), labels);
  // "Attack" in two tables, each its own entry.
  EXPECT_STREQ("Labels", KnobLabels()[2]->GetTableName());
  EXPECT_STREQ("Setting Names", LocalizedStrings::kSettingNames::kAttack::Get().GetTableName());
}

}  // namespace
}  // namespace torvel
