// What the host sees of the fuzz: identity, the twelve parameters with their value texts, the
// two variants over their kernels; and the whole road of one effect under the host's render
// calls: the impulse 16 samples late and the latency told to the host once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BrakkaDefinition.h"
#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/plugin/PluginVariant.h"
#include "core/text/UtfConvert.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/VexaAudioSystem.h"
#include "host/ZunEffectInterfaces.h"

// The classes are made here, not by the registry.
void VexaPluginFramework::RegisterProduct() {}

using namespace brakka;
using namespace VexaPluginFramework;

namespace {

std::pair<std::string, std::string> TextOf(const ParamDef& def, double value) {
  WideString text, unit;
  def.GetValueText(value, text, unit);
  return {ToUtf8(text), ToUtf8(unit)};
}

}  // namespace

TEST(BrakkaDefinition, IdentityAndParameterTable) {
  auto mgr = MakeBrakkaVariantMgr(nullptr);
  EXPECT_EQ(mgr->GetProductCode(), MakeFourCC('B', 'r', 'k', 'a'));
  EXPECT_EQ(mgr->GetMakerCode(), MakeFourCC('V', 'e', 'x', 'a'));
  EXPECT_EQ(ToUtf8(mgr->GetName()), "Brakka");
  EXPECT_EQ(mgr->GetBypassParamId(), 1);
  const PluginCategories categories = BrakkaCategories();
  EXPECT_EQ(categories.code, 11);
  EXPECT_EQ(ToUtf8(CategoryNameForCode(categories.code)), "Distortion");
  auto* plugin = new ZunPlugin(MakeBrakkaVariantMgr(nullptr), categories);
  EXPECT_EQ(plugin->GetCategoryNames(), (std::vector<WideString>{u"Distortion", u"Stomp Box"}));
  plugin->Release();

  struct Row {
    const char* name;
    uint32_t flags;
    double defaultValue;
  } const rows[kParamCount] = {
      {"Attack", 185, 0},
      {"Bypass", 953, 0},
      {"Fuzz Output Level", 185, 1},
      {"Tone", 185, 0.5},
      {"Lo", 185, 0.5},
      {"Lo Resolution", 953, 0},
      {"Mid1", 185, 0.5},
      {"Mid1 Resolution", 953, 0},
      {"Mid2", 185, 0.5},
      {"Mid2 Resolution", 953, 0},
      {"Hi", 185, 0.5},
      {"Hi Resolution", 953, 0},
  };
  const auto& table = mgr->GetParamDefs();
  ASSERT_EQ(table.size(), size_t(kParamCount));
  for (int32_t id = 0; id < kParamCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(table[size_t(id)].first, id) << "sorted by identifier";
    const auto* def = mgr->GetScalarParamDef(id);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(ToUtf8(def->GetName()), rows[id].name);
    EXPECT_EQ(def->GetFlags(), rows[id].flags);
    EXPECT_EQ(def->GetMin(), 0.0);
    EXPECT_EQ(def->GetMax(), 1.0);
    EXPECT_EQ(def->GetDefault(), rows[id].defaultValue);
  }
}

TEST(BrakkaDefinition, ValueTexts) {
  auto mgr = MakeBrakkaVariantMgr(nullptr);
  struct Case {
    int32_t id;
    double value;
    const char* text;
  } const cases[] = {
      {kBypassId, 0, "Enabled"}, {kBypassId, 1, "Bypassed"}, {kLoResId, 0, "High"},
      {kLoResId, 1, "Low"},      {kMid1ResId, 1, "Low"},     {kMid2ResId, 0, "High"},
      {kHiResId, 1, "Low"},      {kAttackId, 0.3, ""},       {kFuzzOutputLevelId, 1, ""},
      {kToneId, 0.5, ""},        {kHiLevelId, 0.25, ""},
  };
  for (const Case& c : cases) {
    const auto [text, unit] = TextOf(mgr->RequireParamDef(c.id), c.value);
    EXPECT_EQ(text, c.text) << c.id << " at " << c.value;
    EXPECT_EQ(unit, "") << c.id;
  }
}

TEST(BrakkaDefinition, MonoIsVariantZeroAndStereoVariantTwo) {
  auto mgr = MakeBrakkaVariantMgr(nullptr);
  ASSERT_EQ(mgr->GetVariantCount(), 2);
  std::vector<int32_t> all;
  for (int32_t id = 0; id < kParamCount; ++id) all.push_back(id);
  struct Case {
    int32_t id, format, channels;
  } const cases[] = {{0, 0, 1}, {2, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto& v = mgr->GetVariant(c.id);
    EXPECT_EQ(v.GetInputFormat(), c.format);
    EXPECT_EQ(v.GetOutputFormat(), c.format);
    EXPECT_EQ(v.GetRampList(), all);
    EXPECT_EQ(v.GetAutomatableIds(), all);
    auto kernel = v.CreateKernel();
    auto* fuzz = dynamic_cast<BrakkaKernel*>(kernel.get());
    ASSERT_NE(fuzz, nullptr);
    EXPECT_EQ(fuzz->GetChannelCount(), c.channels);
  }
}

// One effect under the host's render calls with the defaults: an impulse in the first block
// comes out at sample 16 and nothing before it; the host hears of the latency once.
TEST(BrakkaEffect, ImpulseSixteenSamplesLateAndLatencyToldOnce) {
  constexpr int32_t kBlock = 64;
  vexahost::HostModel::Get().Reset();
  vexahost::HostModel::Get().SetBlockSize(kBlock);
  auto* plugin = new ZunPlugin(MakeBrakkaVariantMgr(nullptr), BrakkaCategories());
  vexahost::HostProcessingContext context;
  vexahost::HostTimeline timeline;
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  auto* effect = static_cast<IZunEffect*>(plugin->CreateEffect(&error, kMonoVariant, 0));
  ASSERT_NE(nullptr, effect);
  effect->Close(0, 0, 0);
  IZunEffectProc* proc = effect->CreateProc(&error, &context, 0);
  ASSERT_NE(nullptr, proc) << error.text3;
  EXPECT_EQ(0, proc->GetReportedValue());
  const int32_t atStart = context.notices;

  std::vector<float> out;
  for (int block = 0; block < 4; ++block) {
    float* buffers[1] = {ZunEffectHelper_AllocateBuffer(nullptr, &error)};
    uint64_t status[1] = {0};
    for (int32_t i = 0; i < kBlock; ++i) buffers[0][i] = block == 0 && i == 0 ? 0.05f : 0.0f;
    proc->Render(&error, buffers, status, &timeline);
    ASSERT_EQ(0, +error.code) << error.text3;
    out.insert(out.end(), buffers[0], buffers[0] + kBlock);
    ZunEffectHelper_FreeBuffer(nullptr, buffers[0]);
    timeline.Advance(kBlock);
    EXPECT_EQ(atStart + 1, context.notices) << "after block " << block;
    EXPECT_EQ(16, proc->GetReportedValue());
  }
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  ASSERT_GT(peak, 1e-3f);
  for (int32_t i = 0; i < 16; ++i) EXPECT_LE(std::abs(out[size_t(i)]), 1e-7f * peak) << i;
  EXPECT_GT(std::abs(out[16]), 1e-7f * peak);

  proc->Release();
  effect->Release();
  plugin->Release();
}
