// The four envelopes: properties, slots, lists, distributions, randomizing a section, and their
// patch elements with the trigger sequencer.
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

TEST(EnvelopeSection, PropertiesOfTheFourEnvelopes) {
  const auto& def = SynthDef();
  const struct {
    int32_t k;
    const char* name;
    float min, max, dflt;
    int32_t mode;
  } rows[] = {
      {1, "Delay", 0, 20000, 0, 4},     {2, "Attack", 0, 20000, 100, 4},
      {3, "Decay", 0, 20000, 100, 4},   {4, "Sustain Level", 0, 1, 0.5f, 0},
      {5, "Hold", -20000, 20000, 0, 3}, {6, "Release", 0, 20000, 200, 4},
  };
  for (int32_t n = 0; n < 4; ++n) {
    for (const auto& r : rows) {
      const PropertyID id = 1300 + 10 * n + r.k;
      SCOPED_TRACE(id);
      const auto* info = def.GetScalarPropertyInfo(id);
      EXPECT_EQ(NameOf(*info), "Env " + std::to_string(n + 1) + " " + r.name);
      EXPECT_EQ(info->GetMin(), r.min);
      EXPECT_EQ(info->GetMax(), r.max);
      EXPECT_EQ(info->GetDefault(), r.dflt);
      EXPECT_EQ(info->GetValueKind(), 2);
      const int32_t mode = (n == 0 && r.k == 1) ? static_cast<int32_t>(0x80000004u) : r.mode;
      EXPECT_EQ(GetRandomizationMode(id), mode);
      const auto* slots = FindModulationSlots(id);
      ASSERT_NE(slots, nullptr);
      EXPECT_EQ(slots->enabledBase, 6000 + 160 * n + 16 * (r.k - 1));
      EXPECT_EQ(slots->valueBase, 14000 + 160 * n + 16 * (r.k - 1));
    }
    const auto* trigger = def.GetScalarPropertyInfo(1300 + 10 * n);
    EXPECT_EQ(NameOf(*trigger), "Env " + std::to_string(n + 1) + " Trigger Mode");
    EXPECT_EQ(trigger->GetMax(), n == 0 ? 4 : 5);
    EXPECT_EQ(trigger->GetDefault(), 0);
    EXPECT_EQ(ValueText(*trigger, 4), "External");
    EXPECT_EQ(GetRandomizationMode(1300 + 10 * n), kRandomizeExcluded);
    EXPECT_EQ(FindModulationSlots(1300 + 10 * n), nullptr);
  }
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1310), 5), "Sequenced");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1300), 1), "Poly Release");
  EXPECT_EQ(def.GetScalarPropertyInfo(14351)->GetID(), 14351);
  EXPECT_EQ(FindModulationSlots(1322)->enabledBase + 15, 6351);
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1304), 0.5f), "0.50");
}

TEST(EnvelopeSection, SectionLists) {
  SynthDef();
  std::vector<PropertyID> all;
  for (int32_t n = 0; n < 4; ++n) {
    std::vector<PropertyID> one;
    for (int32_t k = 1; k <= 6; ++k) one.push_back(1300 + 10 * n + k);
    ASSERT_NE(FindSectionPropertyList(16 + n), nullptr);
    EXPECT_EQ(FindSectionPropertyList(16 + n)->properties, one) << n;
    all.insert(all.end(), one.begin(), one.end());
  }
  ASSERT_NE(FindSectionPropertyList(15), nullptr);
  EXPECT_EQ(FindSectionPropertyList(15)->properties, all);
}

// Full-amount randomizing of envelope 2 keeps times in the lowest quarter, the hold in the
// middle half, and the trigger mode as it was.
TEST(EnvelopeSection, RandomizingTheSecondEnvelope) {
  const auto& def = SynthDef();
  for (int round = 0; round < 20; ++round) {
    deftest::ValueSound sound;
    sound.values[1310] = 3;
    RandomizeSection(def, sound, 17, kRandomizeValue, 1.0f);
    EXPECT_EQ(sound.values[1310], 3);
    for (const PropertyID id : {1311, 1312, 1313, 1316}) {
      EXPECT_GE(sound.values[id], 0) << id;
      EXPECT_LE(sound.values[id], 5000) << id;
    }
    EXPECT_GE(sound.values[1315], -10000);
    EXPECT_LE(sound.values[1315], 10000);
    EXPECT_GE(sound.values[1314], 0);
    EXPECT_LE(sound.values[1314], 1);
  }
}

TEST(EnvelopeSection, PatchElements) {
  auto& def = SynthDef();
  const struct {
    float trigger, speed, pattern;
    const char* triggerText;
    const char* speedText;
    const char* patternText;
  } cases[] = {
      {0, 6, 9509, "poly", "16thNote", "1010010010100100"},
      {1, 0, 1, "poly on release", "64thNote", "1000000000000000"},
      {4, 23, 65535, "on", "FourBars", "1111111111111111"},
      {5, 12, 32768, "sequenced", "QuarterNote", "0000000000000001"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.triggerText);
    std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
    settings->SetScalarValue(1330, c.trigger);
    settings->SetScalarValue(1147, c.speed);
    settings->SetScalarValue(1151, c.pattern);
    settings->SetScalarValue(1335, -12000);
    settings->SetScalarValue(14575, 300);
    const auto file = deftest::WritePatch(*settings, "envelopes" + std::to_string(count++));
    const std::string root = "/Patch/Settings/QZ7/Envelopes/";
    EXPECT_EQ(deftest::XPath(file, "count(" + root + "Envelope)"), "4");
    EXPECT_EQ(deftest::XPath(file, "string(" + root + "Envelope[@index=\"4\"]/TriggerMode)"),
              c.triggerText);
    EXPECT_EQ(deftest::XPath(file, "string(" + root + "TriggerSequencer/Speed)"), c.speedText);
    EXPECT_EQ(deftest::XPath(file, "string(" + root + "TriggerSequencer/Pattern)"), c.patternText);
    EXPECT_EQ(deftest::XPath(file, "name(" + root + "*[5])"), "TriggerSequencer");
    deftest::ExpectReadBack(file, *settings, {1330, 1147, 1151});
    const auto read = SynthDef().ReadSettings(*MakePatchURI(PathToWide(file)));
    // Continuous values travel as six significant digits and come back on their grid.
    EXPECT_NEAR(read->GetScalarValue(1335), -12000, 0.01);
    EXPECT_NEAR(read->GetScalarValue(14575), 300, 0.01);
  }
}

}  // namespace
