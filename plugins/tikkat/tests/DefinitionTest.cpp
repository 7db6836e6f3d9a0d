// The timecode generator as the host and the editor see it: its parameter table with its texts,
// its one variant, and the kernel's state record with its byte form, read through an editor's
// proxy while the kernel runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommandRoadSupport.h"
#include "TikkatDefinition.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"
#include "core/text/UtfConvert.h"

namespace Tikkat {
namespace {

using namespace VexaPluginFramework;
using TikkatParams::Settings::GUIData;

class Definition : public ::testing::Test {
 protected:
  std::unique_ptr<PluginVariantMgr> mgr = MakeTikkatVariantMgr();
};

TEST_F(Definition, ParameterTable) {
  struct Row {
    int32_t id;
    const char* name;
    double minimum, maximum, defaultValue;
    uint32_t flags;
    std::vector<const char*> texts;  // of the values minimum, minimum + 1, ...; none: no texts
  };
  const Row rows[] = {
      {kFrameRateId,
       "Frame rate",
       0,
       8,
       4,
       0x3B9,
       {"23.976 fps", "24 fps", "25 fps", "29.97 fps Drop", "29.97 fps Non-Drop", "30 fps",
        "30 fps Drop", "Legacy 29.97 fps Drop", "Legacy 29.97 fps Non-Drop"}},
      {kFrameRateSourceId, "Frame rate source", 0, 1, 0, 0x3B9, {"Host", "Custom"}},
      {kGeneratorModeId,
       "Generator mode",
       0,
       2,
       0,
       0x3B9,
       {"Synchronize", "Stillframe", "Freewheel"}},
      {kFrameOffsetId, "Frame offset", 0, 2591999, 0, 0xB9, {}},
      {kFrameOffsetSourceId, "Frame offset source", 0, 1, 0, 0x3B9, {"Host", "Custom"}},
      {kOutputLevelId, "Output Level", 0, 1, 1, 0xB9, {}},
      {kBypassId, "Bypass", 0, 1, 0, 0x3B9, {"Enabled", "Bypassed"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const ParamDef* def = mgr->GetParamDef(r.id);
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(r.name, ToUtf8(def->GetName()));
    EXPECT_EQ(r.minimum, def->GetMin());
    EXPECT_EQ(r.maximum, def->GetMax());
    EXPECT_EQ(r.defaultValue, def->GetDefault());
    EXPECT_EQ(r.flags, def->GetFlags());
    for (size_t v = 0; v < r.texts.size(); ++v) {
      WideString text, unit;
      def->GetValueText(r.minimum + double(v), text, unit);
      EXPECT_EQ(r.texts[v], ToUtf8(text));
      EXPECT_TRUE(unit.empty());
    }
  }
  const ParamDef* gui = mgr->GetParamDef(kGUIDataId);
  ASSERT_NE(nullptr, gui);
  EXPECT_EQ(2u, gui->GetFlags());
  EXPECT_TRUE(gui->GetName().empty());
  EXPECT_EQ("Tikkat", ToUtf8(mgr->GetName()));
  EXPECT_EQ(kBypassId, mgr->GetVariant(kMonoVariant).GetBypassParamId());
}

TEST_F(Definition, TheVariantListsTheScalarsAndReportsZero) {
  const PluginVariant& v = mgr->GetVariant(kMonoVariant);
  const std::vector<int32_t> scalars = {0, 1, 2, 3, 4, 5, 32766};
  EXPECT_EQ(scalars, v.GetRampList());
  EXPECT_EQ(scalars, v.GetPersistentIds());
  EXPECT_EQ(scalars, v.GetAutomatableIds());
  EXPECT_TRUE(v.HasParam(kGUIDataId));  // inherited, so its run-time parameter is live
  EXPECT_EQ(1, v.GetInputChannelCount());
  EXPECT_EQ(1, v.GetOutputChannelCount());
  EXPECT_EQ(0, v.GetInputFormat());
  EXPECT_EQ(0, v.GetOutputFormat());
  EXPECT_EQ(0, mgr->GetVariant(kMonoVariant).GetHostKind());
  // A variant nobody set reports the framework's 2.
  PluginVariantTemplate<TikkatMonoKernel> plain(1, {}, 0, 0);
  EXPECT_EQ(2, plain.GetHostKind());
  auto* plugin = new ZunPlugin(MakeTikkatVariantMgr(), TikkatCategories());
  const std::vector<WideString> categories = plugin->GetCategoryNames();
  plugin->Release();
  ASSERT_EQ(2u, categories.size());
  EXPECT_EQ("Utility", ToUtf8(categories[0]));
  EXPECT_EQ("Generator", ToUtf8(categories[1]));
}

std::vector<uint8_t> Encode(const GUIData& d) {
  std::vector<uint8_t> out;
  EncodeRecord(d, out);
  return out;
}

GUIData Decode(const std::vector<uint8_t>& bytes) {
  GUIData d;
  DecodeRecord(bytes.data(), int32_t(bytes.size()), d);
  return d;
}

TEST(GUIDataBytes, ThirtySevenLittleEndianBytesAndClampedLabels) {
  GUIData d;
  d.fRunning = true;
  d.fFormatIndex = 5;
  d.fHostFormatIndex = -1;
  d.fHostOffset = 0x01020304;
  d.fTime = Smpte::Time(Smpte::HMSF{23, 59, 58, 29}, 0.5);
  const std::vector<uint8_t> bytes = Encode(d);
  ASSERT_EQ(37u, bytes.size());
  // Written out by hand: flag, three int32, four int32 label fields, the double.
  std::vector<uint8_t> want = {1, 5, 0,  0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 3,  2, 1, 23, 0,
                               0, 0, 59, 0, 0, 0,    58,   0,    0,    0, 29, 0, 0, 0};
  const double half = 0.5;
  uint8_t raw[8];
  std::memcpy(raw, &half, 8);
  want.insert(want.end(), raw, raw + 8);
  EXPECT_EQ(want, bytes);

  const GUIData back = Decode(bytes);
  EXPECT_EQ(Encode(back), bytes);

  // Fields above 23:60:60:30 come back clamped; 23:60:60:30 itself stays.
  struct Row {
    int32_t h, m, s, f;
    Smpte::HMSF want;
  };
  for (const Row& r : {Row{24, 61, 61, 31, {23, 60, 60, 30}}, Row{23, 60, 60, 30, {23, 60, 60, 30}},
                       Row{-1, 0, 7, 99, {0, 0, 7, 30}}}) {
    std::vector<uint8_t> b = bytes;
    const int32_t fields[4] = {r.h, r.m, r.s, r.f};
    std::memcpy(b.data() + 13, fields, 16);
    EXPECT_EQ(r.want, Decode(b).fTime.fHMSF) << r.h << ":" << r.m << ":" << r.s << ":" << r.f;
  }
  EXPECT_THROW(Decode(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), std::length_error);
}

// An editor's proxy of the record reads the running kernel's published state.
TEST(GUIDataRoad, TheEditorsProxyReadsTheKernel) {
  auto mgr = MakeTikkatVariantMgr();
  RendererForTest renderer(*mgr, kMonoVariant);
  class Editor : public EditorForTest {
   public:
    explicit Editor(RendererForTest& r) : EditorForTest(r), fR(r) {}
    void GetValueBytes(ByteBlock& out, int32_t id) override { fR.GetValueBytes(out, id); }

   private:
    RendererForTest& fR;
  } editor(renderer);
  auto& kernel = dynamic_cast<TikkatMonoKernel&>(renderer.GetKernel());
  kernel.SetSampleRate(48000.0);
  kernel.Activate();
  auto proxy = mgr->GetParamDef(kGUIDataId)->NewProxy(&editor);
  GUIData d;
  dynamic_cast<TypedNonscalarParamProxyInterface<GUIData>&>(*proxy).GetRecord(d);
  EXPECT_FALSE(d.fRunning);
  EXPECT_EQ(-1, d.fHostOffset);
  // A slice with the host at 25 fps, playing: the generator runs.
  InitDefaultTimeInfo(kernel.fTimeInfo);
  kernel.fTimeInfo.frameRate = FrameRateFromIndex(3);
  kernel.fTimeInfo.flag = 1;
  kernel.fTimeInfo.samplePositionA = 1920 * 30;
  const ZunRampValue values[kKernelInputs] = {{4, 0}, {0, 0}, {0, 0}, {0, 0},
                                              {0, 0}, {1, 0}, {0, 0}};
  std::vector<float> out(512);
  ChannelRecord in(1), o(1);
  in.buffers[0] = out.data();
  o.buffers[0] = out.data();
  kernel.Process(&in, &o, nullptr, 0, nullptr, 0, values, 0, 512);
  dynamic_cast<TypedNonscalarParamProxyInterface<GUIData>&>(*proxy).GetRecord(d);
  EXPECT_TRUE(d.fRunning);
  EXPECT_EQ(3, d.fFormatIndex);
  EXPECT_EQ(3, d.fHostFormatIndex);
  EXPECT_EQ((Smpte::HMSF{0, 0, 1, 5}), d.fTime.fHMSF);
}

}  // namespace
}  // namespace Tikkat
