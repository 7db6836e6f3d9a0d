// The 16 routing entries: properties, their section list, and the routing and ramp groups of a
// patch document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/DefinitionHelpers.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

TEST(ModRouting, EntriesAndDefaultSources) {
  const auto& def = SynthDef();
  const char* defaults[16] = {"On Velocity", "Controller", "Mono Aftertouch", "LFO 1",
                              "LFO 2",       "LFO 3",      "LFO 4",           "LFO 5",
                              "LFO 6",       "Env 1",      "Env 2",           "Env 3",
                              "Env 4",       "Ramp 1",     "On Velocity",     "On Velocity"};
  for (int32_t n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    const PropertyID base = 1700 + 10 * n;
    const std::string number = std::to_string(n + 1);
    const struct {
      PropertyID id;
      std::string name;
      float min, max;
    } rows[] = {{base, "Mod " + number + " Source", -1, 27},
                {base + 1, "Mod " + number + " Shaper", -1, 32},
                {base + 2, "Mod " + number + " Source Controller", 0, 79},
                {base + 3, "Mod " + number + " Shaper Controller", 0, 79}};
    for (const auto& r : rows) {
      const auto* info = def.GetScalarPropertyInfo(r.id);
      EXPECT_EQ(NameOf(*info), r.name);
      EXPECT_EQ(info->GetMin(), r.min);
      EXPECT_EQ(info->GetMax(), r.max);
      EXPECT_EQ(info->GetValueKind(), 0);
      EXPECT_EQ(FindModulationSlots(r.id), nullptr);
    }
    const auto* source = def.GetScalarPropertyInfo(base);
    EXPECT_EQ(ValueText(*source, source->GetDefault()), defaults[n]);
    EXPECT_EQ(def.GetScalarPropertyInfo(base + 1)->GetDefault(), -1);
    EXPECT_EQ(def.GetScalarPropertyInfo(base + 2)->GetDefault(), 0);
    EXPECT_FALSE(def.HasProperty(base + 4));
  }
  const auto& shaper = *def.GetScalarPropertyInfo(1701);
  EXPECT_EQ(ValueText(shaper, -1), "None");
  EXPECT_EQ(ValueText(shaper, 28), "Invert");
  EXPECT_EQ(ValueText(shaper, 32), "Sample And Hold");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1700), 26), "Pattern Sequencer");
}

// Listed in declaration order and kept out of an unforced randomisation.
TEST(ModRouting, SectionListIsExcludedFromRandomizing) {
  const auto& def = SynthDef();
  std::vector<PropertyID> expected;
  for (int32_t n = 0; n < 16; ++n) {
    for (int32_t k = 0; k < 4; ++k) expected.push_back(1700 + 10 * n + k);
  }
  const auto* list = FindSectionPropertyList(20);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->properties, expected);
  deftest::ValueSound sound;
  for (const PropertyID id : expected) {
    EXPECT_EQ(GetRandomizationMode(id), kRandomizeExcluded) << id;
    sound.values[id] = def.GetScalarPropertyInfo(id)->GetDefault();
  }
  const auto before = sound.values;
  RandomizeSection(def, sound, 20, kRandomizeValue, 1.0f);
  EXPECT_EQ(sound.values, before);
}

// Eight free controls at 1600 + 10n: no slots, no section, never randomized unless forced.
TEST(ModRouting, Ramps) {
  auto& def = SynthDef();
  for (int32_t n = 0; n < 8; ++n) {
    const PropertyID id = 1600 + 10 * n;
    SCOPED_TRACE(id);
    const auto* info = def.GetScalarPropertyInfo(id);
    EXPECT_EQ(deftest::NameOf(*info), "Ramp " + std::to_string(n + 1));
    EXPECT_EQ(info->GetMin(), 0.0f);
    EXPECT_EQ(info->GetMax(), 1.0f);
    EXPECT_EQ(info->GetDefault(), 0.0f);
    EXPECT_EQ(info->GetValueKind(), 2);
    EXPECT_EQ(deftest::ValueText(*info, 0.5f), "0.50");
    EXPECT_EQ(GetRandomizationMode(id), kRandomizeExcluded);
    deftest::ExpectSlots(def, id, -1, -1);
    for (int32_t k = 1; k < 10; ++k) EXPECT_FALSE(def.HasProperty(id + k));
  }
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  settings->SetScalarValue(1670, 0.75f);
  settings->SetScalarValue(1600, 0.125f);
  const auto file = deftest::WritePatch(*settings, "ramps");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/Ramps/Ramp/Ramp)"), "8");
  EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Ramps/Ramp[8]/Ramp)"), "0.75");
  EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Ramps/Ramp[1]/Ramp)"), "0.125");
  deftest::ExpectReadBack(file, *settings, {1600, 1670});
}

TEST(ModRouting, PatchElements) {
  auto& def = SynthDef();
  const struct {
    float source, shaper, controller;
    const char* sourceText;
    const char* shaperText;
    const char* controllerText;
  } cases[] = {
      {27, -1, 3, "EnvelopeFollower", "None", "3"},
      {-1, 32, 79, "None", "SampleAndHold", "79"},
      {5, 28, 0, "PolyPressure", "Invert", "0"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sourceText);
    std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
    settings->SetScalarValue(1770, c.source);
    settings->SetScalarValue(1771, c.shaper);
    settings->SetScalarValue(1772, c.controller);
    settings->SetScalarValue(1853, 41);
    const auto file = deftest::WritePatch(*settings, "routing" + std::to_string(count++));
    const std::string eighth = "/Patch/Settings/QZ7/Modulators/Modulator[@index=\"8\"]";
    EXPECT_EQ(deftest::XPath(file, "string(" + eighth + "/Source)"), c.sourceText);
    EXPECT_EQ(deftest::XPath(file, "string(" + eighth + "/Shaper)"), c.shaperText);
    EXPECT_EQ(deftest::XPath(file, "string(" + eighth + "/SourceController)"), c.controllerText);
    deftest::ExpectReadBack(file, *settings, {1770, 1771, 1772, 1853});
  }
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "routingshape");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/Modulators/Modulator)"), "16");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/Modulators/Modulator/*)"), "64");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings/QZ7/Modulators/Modulator[16]", 4),
            "Source,Shaper,SourceController,ShaperController,");
  EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Modulators/Modulator[14]/Source)"),
            "Ramp1");
  EXPECT_EQ(deftest::XPath(file, "name(/Patch/Settings/QZ7/Modulators/following-sibling::*[1])"),
            "Ramps");
}

}  // namespace
