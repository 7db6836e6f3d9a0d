#pragma once
// What the host sees of a synth follower, checked for each product that builds one: identity,
// the table's rows with their value texts, the variants and their kernels, and the trigger
// indicator read from a live kernel. A product's test instantiates the checks with its column.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FollowerDefinition.h"
#include "FollowerTestSupport.h"
#include "SynthFollowerKernel.h"
#include "core/text/UtfConvert.h"

namespace drommel::testing {

struct FollowerProduct {
  const char* name;
  uint32_t code;
  const char* dryName;
  double lowestSweepHz;
  std::unique_ptr<VexaPluginFramework::PluginVariantMgr> (*make)(
      std::shared_ptr<VexaPluginFramework::PluginUIFactory>);
  bool (*isMono)(VexaPluginFramework::Kernel*);
  bool (*isStereo)(VexaPluginFramework::Kernel*);
};

inline std::ostream& operator<<(std::ostream& out, const FollowerProduct& p) {
  return out << p.name;
}

class FollowerDefinition : public ::testing::TestWithParam<FollowerProduct> {
 protected:
  void SetUp() override { mgr = GetParam().make(nullptr); }
  std::unique_ptr<VexaPluginFramework::PluginVariantMgr> mgr;
};

// Number and unit as the host asks for them.
inline std::pair<std::string, std::string> TextOf(const VexaPluginFramework::ParamDef& def,
                                                  double value) {
  WideString text, unit;
  def.GetValueText(value, text, unit);
  return {ToUtf8(text), ToUtf8(unit)};
}

TEST_P(FollowerDefinition, IdentityAndRows) {
  const FollowerProduct& p = GetParam();
  EXPECT_EQ(mgr->GetProductCode(), p.code);
  EXPECT_EQ(mgr->GetMakerCode(), VexaPluginFramework::MakeFourCC('V', 'e', 'x', 'a'));
  EXPECT_EQ(ToUtf8(mgr->GetName()), p.name);
  EXPECT_EQ(mgr->GetBypassParamId(), kBypassId);

  const double low = std::log2(p.lowestSweepHz), high = std::log2(20000.0);
  constexpr uint32_t kContinuous = 185, kKernelState = 2066;
  struct Row {
    int32_t id;
    std::string name;
    double minimum, maximum, defaultValue;
    uint32_t flags;  // 0: automated with a name per value
  } rows[] = {
      {kTriggerLevelId, "Trigger", 0, 1, 0.5, kContinuous},
      {kSubOctaveGainId, "Sub Octave", 0, 1, 0, kContinuous},
      {kOriginalSignalGainId, p.dryName, 0, 1, 1, kContinuous},
      {kOctaveGainId, "Octave", 0, 1, 0, kContinuous},
      {kSquareGainId, "Square Wave", 0, 1, 0, kContinuous},
      {kSweepStartFreqId, "Start Freq", low, high, low, kContinuous},
      {kSweepEndFreqId, "End Freq", low, high, high, kContinuous},
      {kSweepRateId, "Sweep Rate", 0, 1, 0.5, kContinuous},
      {kResonanceId, "Resonance", 0, 1, 0.5, kContinuous},
      {kMasterVolumeId, "Master Volume", 0, 1, 0.5, kContinuous},
      {kTriggerIndicatorId, "", 0, 0, 0, kKernelState},
      {kBypassId, "Bypass", 0, 1, 0, 0},
  };
  const auto& table = mgr->GetParamDefs();
  ASSERT_EQ(table.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.id);
    EXPECT_EQ(table[i].first, r.id);  // in the order of definition
    const auto* def = mgr->GetScalarParamDef(r.id);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(ToUtf8(def->GetName()), r.name);
    EXPECT_NEAR(def->GetMin(), r.minimum, 1e-12);
    EXPECT_NEAR(def->GetMax(), r.maximum, 1e-12);
    EXPECT_NEAR(def->GetDefault(), r.defaultValue, 1e-12);
    if (r.flags)
      EXPECT_EQ(def->GetFlags(), r.flags);
    else
      EXPECT_TRUE(def->IsEnumerated() && def->IsAutomatable());
  }
  // The bounds are the table's own doubles: log2(f / 2) + 1.
  EXPECT_EQ(mgr->GetScalarParamDef(kSweepStartFreqId)->GetMin(),
            std::log2(p.lowestSweepHz / 2) + 1.0);
  EXPECT_EQ(mgr->GetScalarParamDef(kSweepEndFreqId)->GetMax(), std::log2(10000.0) + 1.0);
}

// The texts the host shows: percentages of the range with one decimal (the sweep's too, not
// hertz), decibels with a sign above unity, the bypass by name.
TEST_P(FollowerDefinition, ValueTexts) {
  const FollowerProduct& p = GetParam();
  const double low = std::log2(p.lowestSweepHz), high = std::log2(20000.0);
  struct Case {
    int32_t id;
    double value;
    const char *text, *unit;
  } cases[] = {
      {kTriggerLevelId, 0.37, "37.0", "%"},
      {kTriggerLevelId, 0.5, "50.0", "%"},
      {kOriginalSignalGainId, 1.0, "100.0", "%"},
      {kSquareGainId, 0.0, "0.0", "%"},
      {kSweepStartFreqId, low, "0.0", "%"},
      {kSweepStartFreqId, (low + high) / 2, "50.0", "%"},
      {kSweepEndFreqId, high, "100.0", "%"},
      {kSweepEndFreqId, std::log2(p.lowestSweepHz * 1.5), nullptr, "%"},
      {kMasterVolumeId, 0.0, "-\u221E", "dB"},
      {kMasterVolumeId, 0.25, "-11.2", "dB"},
      {kMasterVolumeId, 0.5, "0.0", "dB"},
      {kMasterVolumeId, 0.75, "+9.3", "dB"},
      {kMasterVolumeId, 1.0, "+18.0", "dB"},
      {kBypassId, 0.0, "Enabled", ""},
      {kBypassId, 1.0, "Bypassed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.value));
    const auto [text, unit] = TextOf(mgr->RequireParamDef(c.id), c.value);
    if (c.text) {
      EXPECT_EQ(text, c.text);
    } else {
      // 1.5 times the lowest frequency: log2(1.5) of the range's octaves.
      char expected[32];
      std::snprintf(expected, sizeof expected, "%.1f",
                    100.0 * std::log2(1.5) / std::log2(20000.0 / p.lowestSweepHz));
      EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(unit, c.unit);
  }
  // The whole text that the host shows joins them with a blank.
  EXPECT_EQ(ToUtf8(mgr->GetValueTextWithUnit(kMasterVolumeId, 0.5f)), "0.0 dB");
}

// Mono and stereo, each over its own kernel, both taking the ten settings and the bypass; the
// trigger indicator is in neither list, never saved, never shown to the host.
TEST_P(FollowerDefinition, VariantsAndTheirKernels) {
  const FollowerProduct& p = GetParam();
  ASSERT_EQ(mgr->GetVariantCount(), 2);
  const std::vector<int32_t> ramps = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kBypassId};
  struct Case {
    int32_t id, format, channels;
    bool (*is)(VexaPluginFramework::Kernel*);
  } cases[] = {{kMonoVariant, 0, 1, p.isMono}, {kStereoVariant, 1, 2, p.isStereo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto& v = mgr->GetVariant(c.id);
    EXPECT_EQ(v.GetInputFormat(), c.format);
    EXPECT_EQ(v.GetOutputFormat(), c.format);
    EXPECT_EQ(v.GetInputChannelCount(), c.channels);
    EXPECT_EQ(v.GetOutputChannelCount(), c.channels);
    EXPECT_EQ(v.GetRampList(), ramps);
    EXPECT_EQ(v.GetAutomatableIds(), ramps);
    EXPECT_EQ(v.GetPersistentIds(), ramps);
    auto kernel = v.CreateKernel();
    EXPECT_TRUE(c.is(kernel.get()));
  }
  for (int32_t i = 0; i < mgr->GetListedParamCount(); ++i)
    EXPECT_NE(mgr->GetListedParamId(i), kTriggerIndicatorId);
  const auto* indicator = mgr->GetScalarParamDef(kTriggerIndicatorId);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->GetDescriptor(), nullptr);
}

// Parameter 11 reads the live kernel's gate: 1 while a loud note holds it open, 0 after the
// note has gone.
TEST_P(FollowerDefinition, TriggerIndicatorReadsTheKernel) {
  const auto* manipulator = mgr->GetScalarParamDef(kTriggerIndicatorId)->GetManipulator();
  ASSERT_NE(manipulator, nullptr);
  for (int32_t variant : {kMonoVariant, kStereoVariant}) {
    auto kernel = mgr->GetVariant(variant).CreateKernel();
    auto* k = dynamic_cast<SynthFollowerKernel*>(kernel.get());
    ASSERT_NE(k, nullptr);
    k->SetSampleRate(48000.0);
    k->SetMaxFrames(4800);
    const int channels = variant == kMonoVariant ? 1 : 2;
    Bus in(channels, 4800), out(channels, 4800);
    const auto params = Settings().Host();
    auto slice = [&](float amplitude) {
      for (auto& ch : in.data)
        for (size_t i = 0; i < ch.size(); ++i)
          ch[i] = amplitude * float(std::sin(2 * M_PI * 110.0 * double(i) / 48000.0));
      in.Flag(amplitude == 0.0f);
      k->Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 4800);
      return manipulator->GetValue(kernel.get());
    };
    EXPECT_EQ(slice(0.0f), 0.0) << variant;
    slice(0.5f);
    EXPECT_EQ(slice(0.5f), 1.0) << variant;
    slice(0.0f);
    EXPECT_EQ(slice(0.0f), 0.0) << variant;
  }
}

}  // namespace drommel::testing
