// Modulatable properties, their section tables and XML groups, sibling copies and the
// modulation slot identifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DefinitionFixture.h"
#include "core/bundle/PathText.h"
#include "core/util/StringUtils.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/SynthValueDescriptors.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/patches/XMLSettings.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::ValueSound;

std::string Utf8(const WideString& text) { return MakeStringFromWString(text, kEncodingUtf8); }

std::string NameOf(const PropertyInfo& info) {
  WideString name;
  info.GetName(name);
  return Utf8(name);
}

TEST(ModulatableProperty, OscillatorPitchOffsetDeclaresThirtyThreeProperties) {
  const auto made =
      MakeModulatableProperties(1003, 3032, 11032, -6000, 12000, 0, ScalarPropertyInfo::kContinuous,
                                u"Osc 1 Pitch Offset", std::make_unique<OscPitchPropValueDesc>(0));
  ASSERT_EQ(made.size(), 33u);
  EXPECT_EQ(made[0]->GetID(), 1003);
  EXPECT_EQ(NameOf(*made[0]), "Osc 1 Pitch Offset");
  EXPECT_EQ(made[0]->GetMin(), -6000.0f);
  for (int j = 1; j <= 16; ++j) {
    const ScalarPropertyInfo& on = *made[2 * j - 1];
    const ScalarPropertyInfo& amount = *made[2 * j];
    EXPECT_EQ(on.GetID(), 3032 + j - 1);
    EXPECT_EQ(amount.GetID(), 11032 + j - 1);
    EXPECT_EQ(NameOf(on), "Osc 1 Pitch Offset Mod " + std::to_string(j) + " Enabled");
    EXPECT_EQ(NameOf(amount), "Osc 1 Pitch Offset Mod " + std::to_string(j) + " Value");
    EXPECT_EQ(on.GetMin(), 0.0f);
    EXPECT_EQ(on.GetMax(), 1.0f);
    EXPECT_EQ(on.GetValueKind(), 0);
    EXPECT_EQ(amount.GetMin(), -18000.0f);
    EXPECT_EQ(amount.GetMax(), 18000.0f);
    EXPECT_EQ(amount.GetDefault(), 0.0f);
    EXPECT_EQ(amount.GetValueKind(), ScalarPropertyInfo::kContinuous);
    EXPECT_EQ(on.GetStorageFlags(), 3);
    WideString text, unit;
    on.GetValueDescriptor()->GetValueText(1, text, unit);
    EXPECT_EQ(Utf8(text), "Enabled");
    on.GetValueDescriptor()->GetValueText(0, text, unit);
    EXPECT_EQ(Utf8(text), "Disabled");
    amount.GetValueDescriptor()->GetValueText(-1200, text, unit);  // the base's descriptor
    EXPECT_EQ(Utf8(text) + " " + Utf8(unit), "-12.00 semitones");
  }
}

TEST(ModulatableProperty, DeclaringFillsTheDefinitionAndTheSlotTable) {
  deftest::AppDataScope scope;
  deftest::BareDef def;
  AddModulatableProperty(def, 1104, 4000, 12000, 0, 1, 0, ScalarPropertyInfo::kContinuous,
                         u"Ring Modulation", nullptr);
  // A second declaration of the same property keeps the first slot bases.
  AddModulatableProperty(def, 1104, 4400, 12400, 0, 1, 0, ScalarPropertyInfo::kContinuous,
                         u"Ring Modulation", nullptr);
  EXPECT_EQ(def.GetNumScalarProperties(), 1 + 32 + 32);
  ASSERT_NE(FindModulationSlots(1104), nullptr);
  EXPECT_EQ(FindModulationSlots(1104)->enabledBase, 4000);
  EXPECT_EQ(FindModulationSlots(1104)->valueBase, 12000);
  EXPECT_EQ(def.GetScalarPropertyInfo(12015)->GetMin(), -1.0f);
  WideString text, unit;
  def.GetScalarPropertyInfo(12003)->GetValueDescriptor()->GetValueText(0.25f, text, unit);
  EXPECT_EQ(Utf8(text), "0.25");  // "%g" without a unit when no descriptor is given
  EXPECT_TRUE(unit.empty());
  EXPECT_EQ(FindModulationSlots(1105), nullptr);
  const auto& table = GetModulationSlotTable();
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].property, table[i].property);
}

TEST(ModulatableProperty, ModulatorGroupNamesItsSlots) {
  const auto group = BuildModulatorGroup(1003, 3032, 11032, u"Pitch");
  EXPECT_EQ(group->GetName(), "Pitch");
  ASSERT_EQ(group->GetChildCount(), 17u);
  EXPECT_EQ(group->GetChild(0)->GetName(), "Base");
  for (size_t j = 1; j <= 16; ++j)
    EXPECT_EQ(group->GetChild(j)->GetName(), "Modulator" + std::to_string(j));
  std::vector<int32_t> ids;
  group->CollectPropertyIDs(ids);
  std::vector<int32_t> expected = {1003};
  for (int32_t j = 0; j < 16; ++j) {
    expected.push_back(3032 + j);
    expected.push_back(11032 + j);
  }
  std::sort(ids.begin(), ids.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
  const auto plain = BuildPlainParameterGroup(1005, u"Wavetable");
  ASSERT_EQ(plain->GetChildCount(), 1u);
  EXPECT_EQ(plain->GetChild(0)->GetName(), "Base");
  ids.clear();
  plain->CollectPropertyIDs(ids);
  EXPECT_EQ(ids, std::vector<int32_t>{1005});
}

// A definition whose patch documents hold one modulatable property.
class PitchDef final : public deftest::BareDef {
 public:
  PitchDef() {
    AddModulatableProperty(*this, 1023, 3352, 11352, -6000, 12000, 0,
                           ScalarPropertyInfo::kContinuous, u"Osc 2 Pitch Offset", nullptr);
    auto root = std::make_unique<XMLSettingsIO::GroupNode>("Settings");
    root->AddNode(BuildModulatorGroup(1023, 3352, 11352, u"PitchOffset"));
    fIO.SetRoot(std::move(root));
  }
};

// The base value and every slot come back from a patch document.
TEST(ModulatableProperty, ModulatorGroupRoundTripsThroughAPatchDocument) {
  deftest::AppDataScope scope;
  PitchDef def;
  std::unique_ptr<SoundSettings> written(def.CreateSettings(1));
  written->SetScalarValue(1023, -2400);
  for (int32_t j = 0; j < 16; ++j) {
    written->SetScalarValue(3352 + j, static_cast<float>(j % 2));
    written->SetScalarValue(11352 + j, 100.0f * static_cast<float>(j) - 700.0f);
  }
  const auto uri = MakePatchURI(PathToWide(scope.appData.Path() / "pitch"));
  def.WriteSettings(*written, *uri);
  const auto read = def.ReadSettings(*uri);
  for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
    const PropertyID id = def.GetScalarPropertyInfoByIndex(i)->GetID();
    EXPECT_EQ(read->GetScalarValue(id), written->GetScalarValue(id)) << id;
  }
  EXPECT_EQ(read->GetScalarValue(1023), -2400.0f);
}

// Oscillators 1-3 (sections 1-3) with their Pitch Offset declared and listed.
struct SiblingCopies : ::testing::Test {
  deftest::AppDataScope scope;
  deftest::BareDef def;
  ValueSound sound;
  void SetUp() override {
    for (int32_t n = 0; n < 3; ++n) {
      AddModulatableProperty(def, OscillatorParamIDBase(n) + 3, OscillatorSubIDBase1(n) + 32,
                             OscillatorSubIDBase2(n) + 32, -6000, 12000, 0,
                             ScalarPropertyInfo::kContinuous, u"Osc Pitch Offset", nullptr);
      AddSectionProperty(1 + n, OscillatorParamIDBase(n) + 3);
    }
  }
};

TEST_F(SiblingCopies, SectionListsHoldEveryInstance) {
  const SectionPropertyList* all = FindSectionPropertyList(kAllOscillatorsSection);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->properties, (std::vector<PropertyID>{1003, 1023, 1043}));
  ASSERT_NE(FindSectionPropertyList(2), nullptr);
  EXPECT_EQ(FindSectionPropertyList(2)->properties, std::vector<PropertyID>{1023});
}

TEST_F(SiblingCopies, CopiesGoToTheOtherInstancesOfTheKind) {
  sound.values[1043] = 700;
  CopyToSiblingSections(sound, 3, 1043);
  EXPECT_EQ(sound.writes, (std::vector<PropertyID>{1003, 1023}));
  EXPECT_EQ(sound.values[1003], 700);
  EXPECT_EQ(sound.lastFlags, 0);

  sound.writes.clear();
  sound.values[1023] = -100;
  sound.values[3352 + 4] = 1;      // oscillator 2's switch 5
  sound.values[11352 + 15] = 250;  // oscillator 2's amount 16
  CopyPropertyToSiblingSections(sound, 2, 1023, 1);
  ASSERT_EQ(sound.writes.size(), 2u + 2 * 32);
  EXPECT_EQ(sound.values[1003], -100);
  EXPECT_EQ(sound.values[1043], -100);
  EXPECT_EQ(sound.values[3032 + 4], 1);
  EXPECT_EQ(sound.values[3672 + 4], 1);
  EXPECT_EQ(sound.values[11032 + 15], 250);
  EXPECT_EQ(sound.values[11672 + 15], 250);
  // Amounts first, then switches.
  EXPECT_EQ(sound.writes[2], 11032);
  EXPECT_EQ(sound.writes[2 + 32], 3032);

  sound.writes.clear();
  CopyPropertyToSiblingSections(sound, 2, 1023, 2);  // any value but 1: the base only
  EXPECT_EQ(sound.writes, (std::vector<PropertyID>{1003, 1043}));

  sound.writes.clear();
  for (int32_t section : {0, 4, 5, 12, 20, 25, 26, -1})
    CopySectionToSiblingSections(sound, section);
  CopyToSiblingSections(sound, 4, 1003);
  EXPECT_TRUE(sound.writes.empty());

  CopySectionToSiblingSections(sound, 1);
  EXPECT_EQ(sound.writes.size(), 2u + 2 * 32);
}

TEST(ModSlotEnabledID, SectionsAndOffsets) {
  const struct {
    PropertyID id;
    int32_t slot, expected;
  } cases[] = {
      {1001, 0, 3000},
      {1001, 15, 3015},
      {1021, 0, 3320},
      {1003, 0, 3032},
      {1043, 0, 3672},
      {1007, 3, 3099},
      {1104, 0, 4000},
      {1114, 1, 4129},
      {1202, 0, 5600},
      {1215, 2, 5810},
      {1304, 2, 6050},
      {1336, 0, 6560},
      {1403, 0, 6700},
      {1508, 15, 6700 + 5 * 320 + 48 + 15},
      {1901, 0, 8700},
      {1939, 0, 9052},
      {1926, 15, 8700 + 288 + 15},
      {999, 0, -1},
      {2000, 0, -1},
      {-5, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ModSlotEnabledID(c.id, c.slot), c.expected) << c.id;
}

}  // namespace
