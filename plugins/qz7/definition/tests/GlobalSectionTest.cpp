// The global section's properties, lists and distributions, and the mixer's patch elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::SynthDef;

using deftest::NameOf;
using deftest::ValueText;

struct Row {
  PropertyID id;
  const char* name;
  float min, max, dflt;
  int32_t kind;
  int32_t block;  // -1: plain
  const char* defaultText;
};

// Default texts are what a user reads; ASCII only, so the byte comparison is exact.
const Row kRows[] = {
    {1115, "Stereo Mode", 0, 1, 1, 0, -1, "Stereo"},
    {1102, "Osc Analog Drift Mode", 0, 1, 1, 0, -1, "Analog"},
    {1101, "Stereo Detuning", 0, 100, 0, 2, -1, "0 %"},
    {1103, "Osc 2 Sync", 0, 1, 0, 0, -1, "Unsynced"},
    {1104, "Ring Modulation", 0, 1, 0, 2, 0, "0 %"},
    {1105, "Ring Modulation Pan", 0, 1, 0.5f, 2, 1, nullptr},
    {1106, "Fundamental Blend", 0, 1, 0, 2, 2, "0.00"},
    {1107, "Volume", -96, 0, 0, 2, 3, nullptr},
    {1108, "Audio Input Gain", 0, 1, 1, 2, 4, "1.00"},
    {1110, "Audio Input Pan", 0, 1, 0.5f, 2, 5, nullptr},
    {1109, "Audio Input Enable", 0, 1, 0, 0, -1, "Off"},
    {1111, "Velocity Sensitivity", 0, 1, 1, 2, 6, "100 %"},
    {1100, "Pitch Bend Mode", 0, 1, 0, 0, -1, "Normal"},
    {1116, "Transform 1", -1, 1, -1, 2, -1, "-100 %"},
    {1117, "Transform 2", -1, 1, 1, 2, -1, "100 %"},
    {1142, "Quantizer Pitches", 1, 4095, 2741, 1, -1, nullptr},
    {1143, "Quantizer Range", 1, 10, 8, 1, -1, nullptr},
    {1144, "Quantizer Mode", 0, 1, 0, 0, -1, "Nearest Pitch"},
    {1145, "Envelope Follower Attack", 1, 1000, 1, 2, -1, nullptr},
    {1146, "Envelope Follower Release", 2, 4000, 100, 2, -1, nullptr},
    {1121, "Lag Attack Time", 0.1f, 1000, 100, 2, -1, nullptr},
    {1122, "Lag Release Time", 0.1f, 1000, 100, 2, -1, nullptr},
    {1118, "Sample and Hold Rate", 0.01f, 10, 1, 2, -1, "1.00 Hz"},
    {1120, "Sample and Hold Sync", 0, 1, 0, 0, -1, "Unsynced"},
    {1119, "Sample and Hold Mensural rate", 1, 25, 17, 0, -1, "Quarter Note"},
    {1123, "Pattern Seq Speed", 0, 23, 6, 0, -1, "16th Note"},
    {1124, "Pattern Seq Swing", -150, 150, 0, 2, -1, "0 %"},
    {1125, "Pattern Seq Length", 1, 16, 16, 1, -1, nullptr},
    {1126, "Pattern Seq Step 1 Level", -60, 60, 0, 1, -1, nullptr},
    {1128, "Pattern Seq Step 3 Level", -60, 60, 0, 1, -1, nullptr},
    {1141, "Pattern Seq Step 16 Level", -60, 60, 0, 1, -1, nullptr},
    {1147, "Trigger Seq Speed", 0, 23, 6, 0, -1, "16th Note"},
    {1148, "Trigger Seq Swing", -150, 150, 0, 2, -1, "0 %"},
    {1150, "Trigger Seq Length", 1, 16, 16, 1, -1, nullptr},
    {1149, "Trigger Seq Duration", 0, 100, 50, 2, -1, nullptr},
    {1151, "Trigger Seq Pattern", 0, 65535, 9509, 1, -1, nullptr},
    {1112, "Filter Layout", 0, 13, 0, 0, -1, "-D-"},
    {1113, "Distortion Level", 0, 1, 0, 2, 7, "0 %"},
    {1114, "Filter Mix", 0, 1, 0.5f, 2, 8, "50 %"},
    {1940, "Effects Layout", 0, 5, 4, 0, -1, "Pattern Gate->FX1->FX2"},
};

TEST(GlobalSection, PropertiesMatchTheirTable) {
  const auto& def = SynthDef();
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.id);
    const auto* info = def.GetScalarPropertyInfo(row.id);
    EXPECT_EQ(NameOf(*info), row.name);
    EXPECT_EQ(info->GetMin(), row.min);
    EXPECT_EQ(info->GetMax(), row.max);
    EXPECT_EQ(info->GetDefault(), row.dflt);
    EXPECT_EQ(info->GetValueKind(), row.kind);
    if (row.defaultText) {
      EXPECT_EQ(ValueText(*info, row.dflt), row.defaultText);
    }
    const auto* slots = FindModulationSlots(row.id);
    if (row.block < 0) {
      EXPECT_EQ(slots, nullptr);
      continue;
    }
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->enabledBase, 4000 + 16 * row.block);
    EXPECT_EQ(slots->valueBase, 12000 + 16 * row.block);
    const auto* amount = def.GetScalarPropertyInfo(slots->valueBase + 15);
    EXPECT_EQ(amount->GetMax(), row.max - row.min);
    EXPECT_EQ(amount->GetMin(), row.min - row.max);
  }
  for (PropertyID id = 1100; id <= 1151; ++id) EXPECT_TRUE(def.HasProperty(id)) << id;
  for (PropertyID id = 1152; id <= 1199; ++id) EXPECT_FALSE(def.HasProperty(id)) << id;
  for (PropertyID id = 4000; id <= 4143; ++id) EXPECT_TRUE(def.HasProperty(id)) << id;
  EXPECT_FALSE(def.HasProperty(4144));
}

TEST(GlobalSection, ValueNamesOfTheEnumerations) {
  const auto& def = SynthDef();
  const struct {
    PropertyID id;
    float value;
    const char* text;
  } cases[] = {
      {1115, 0, "Mono"},
      {1102, 0, "Off"},
      {1103, 1, "Synced"},
      {1109, 1, "On"},
      {1100, 1, "Held Notes Only"},
      {1144, 1, "Evenly Spaced Pitches"},
      {1120, 1, "Synced"},
      {1119, 1, "64th Note"},
      {1119, 4, "Double Dotted 64th Note"},
      {1119, 25, "Whole Note"},
      {1123, 0, "64th Note"},
      {1123, 3, "32nd Note"},
      {1147, 23, "4 Bars"},
      {1112, 6, "-D-(F||F)-"},
      {1112, 13, "-L-F1-D-/-R-F2-D-"},
      {1940, 0, "FX1->FX2->Pattern Gate"},
      {1940, 5, "Pattern Gate->FX2->FX1"},
      {1113, 0.25f, "25 %"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(c.id), c.value), c.text) << c.id;
  }
}

TEST(GlobalSection, SectionListsAndDistributions) {
  SynthDef();
  const auto* mixer = FindSectionPropertyList(kMixerSection);
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->properties, (std::vector<PropertyID>{1104, 1105, 1106, 1107, 1108, 1110}));
  const auto* filters = FindSectionPropertyList(kAllFiltersSection);
  ASSERT_NE(filters, nullptr);
  ASSERT_GE(filters->properties.size(), 3u);
  EXPECT_EQ(std::vector<PropertyID>(filters->properties.begin(), filters->properties.begin() + 3),
            (std::vector<PropertyID>{1112, 1113, 1114}));
  const struct {
    PropertyID id;
    int32_t mode;
  } modes[] = {{1104, 0}, {1105, 3}, {1106, 0}, {1107, 0}, {1108, 0},
               {1110, 3}, {1112, 0}, {1113, 4}, {1114, 3}};
  for (const auto& m : modes) EXPECT_EQ(GetRandomizationMode(m.id), m.mode) << m.id;
}

TEST(GlobalSection, MixerElementsInAPatchDocument) {
  auto& def = SynthDef();
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  settings->SetScalarValue(1109, 1);
  settings->SetScalarValue(1115, 0);
  settings->SetScalarValue(1107, -12.5f);
  settings->SetScalarValue(4050, 1);
  settings->SetScalarValue(12063, -40);
  const auto file = deftest::WritePatch(*settings, "mixer");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings/QZ7/Mixer", 9),
            "StereoMode,Osc1Osc2RingMod,Osc1Osc2RingModPan,FundamentalBlend,Volume,AudioBusGain,"
            "AudioBusPan,BusEnable,VelocitySensitivity,");
  EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Mixer/BusEnable)"), "Enabled");
  EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Mixer/StereoMode)"), "Mono");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/Mixer/Volume/*)"), "17");
  deftest::ExpectReadBack(file, *settings, {1109, 1115, 1107, 4050, 12063});
}

}  // namespace
