// The two filters: properties, slots, section lists, and their patch elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/definition/Randomization.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::NameOf;
using deftest::SynthDef;
using deftest::ValueText;

TEST(FilterSection, PropertiesOfBothFilters) {
  const auto& def = SynthDef();
  const struct {
    PropertyID id;
    const char* name;
    float min, max, dflt;
    int32_t kind, enabledBase, valueBase, mode;
    const char* defaultText;
  } rows[] = {
      {1200, "Filter 1 Mode", 0, 3, 0, 0, -1, -1, 0, "Low Pass"},
      {1201, "Filter 1 Order", 1, 4, 2, 0, -1, -1, 0, "2nd"},
      {1202, "Filter 1 Key-Follow", -2, 2, 1, 2, 5600, 13600, 0, "100 %"},
      {1203, "Filter 1 Freq", -6000, 12000, 0, 2, 5616, 13616, 0, nullptr},
      {1204, "Filter 1 Resonance", 0, 1, 0, 2, 5632, 13632, 0, "0.00"},
      {1205, "Filter 1 FM", 0, 1, 0, 2, 5648, 13648, 4, "0 %"},
      {1210, "Filter 2 Mode", 0, 3, 0, 0, -1, -1, 0, "Low Pass"},
      {1211, "Filter 2 Order", 1, 4, 2, 0, -1, -1, 0, "2nd"},
      {1212, "Filter 2 Key-Follow", -2, 2, 1, 2, 5760, 13760, 0, "100 %"},
      {1213, "Filter 2 Freq", -6000, 12000, 0, 2, 5776, 13776, 0, nullptr},
      {1214, "Filter 2 Resonance", 0, 1, 0, 2, 5792, 13792, 0, "0.00"},
      {1215, "Filter 2 FM", 0, 1, 0, 2, 5808, 13808, 4, "0 %"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    const auto* info = def.GetScalarPropertyInfo(r.id);
    EXPECT_EQ(NameOf(*info), r.name);
    EXPECT_EQ(info->GetMin(), r.min);
    EXPECT_EQ(info->GetMax(), r.max);
    EXPECT_EQ(info->GetDefault(), r.dflt);
    EXPECT_EQ(info->GetValueKind(), r.kind);
    EXPECT_EQ(GetRandomizationMode(r.id), r.mode);
    if (r.defaultText) {
      EXPECT_EQ(ValueText(*info, r.dflt), r.defaultText);
    }
    deftest::ExpectSlots(def, r.id, r.enabledBase, r.valueBase);
  }
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1210), 2), "Notch");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1211), 4), "4th");
  EXPECT_EQ(ValueText(*def.GetScalarPropertyInfo(1212), -2), "-200 %");
}

TEST(FilterSection, SectionLists) {
  SynthDef();
  const struct {
    int32_t section;
    std::vector<PropertyID> ids;
  } lists[] = {
      {12,
       {1112, 1113, 1114, 1200, 1201, 1202, 1203, 1204, 1205, 1210, 1211, 1212, 1213, 1214, 1215}},
      {13, {1200, 1201, 1202, 1203, 1204, 1205}},
      {14, {1210, 1211, 1212, 1213, 1214, 1215}},
  };
  for (const auto& l : lists) {
    const auto* list = FindSectionPropertyList(l.section);
    ASSERT_NE(list, nullptr) << l.section;
    EXPECT_EQ(list->properties, l.ids) << l.section;
  }
}

// Mode and layout are written under their own tokens, the order as its number.
TEST(FilterSection, PatchElements) {
  auto& def = SynthDef();
  const struct {
    float mode, order, layout;
    const char* modeText;
    const char* orderText;
    const char* layoutText;
  } cases[] = {
      {0, 1, 0, "LP", "1", "D"},
      {2, 4, 12, "BR", "4", "LDF1/RDF2"},
      {3, 3, 13, "HP", "3", "LF1D/RF2D"},
      {1, 2, 7, "BP", "2", "((DF)||F)"},
  };
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layoutText);
    std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
    settings->SetScalarValue(1210, c.mode);
    settings->SetScalarValue(1211, c.order);
    settings->SetScalarValue(1112, c.layout);
    settings->SetScalarValue(1213, 2400);
    settings->SetScalarValue(13791, -500);
    const auto file = deftest::WritePatch(*settings, "filters" + std::to_string(count++));
    const std::string second = "/Patch/Settings/QZ7/Filters/Filter[@index=\"2\"]";
    EXPECT_EQ(deftest::XPath(file, "string(" + second + "/FilterMode)"), c.modeText);
    EXPECT_EQ(deftest::XPath(file, "string(" + second + "/FilterOrder)"), c.orderText);
    EXPECT_EQ(deftest::XPath(file, "string(/Patch/Settings/QZ7/Filters/FilterLayout)"),
              c.layoutText);
    deftest::ExpectReadBack(file, *settings, {1210, 1211, 1112, 1213, 13791});
  }
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  const auto file = deftest::WritePatch(*settings, "filtershape");
  EXPECT_EQ(deftest::ChildNames(file, "/Patch/Settings/QZ7/Filters", 5),
            "Filter,Filter,FilterLayout,Distortion,FilterMix,");
  EXPECT_EQ(deftest::XPath(file, "count(/Patch/Settings/QZ7/Filters/Filter[1]/*)"), "6");
}

}  // namespace
