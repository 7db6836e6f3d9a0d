// The two voice filters, and the tree group that also holds the filter stage's global settings.
#include "AnalogSynthDef.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "SectionBuilders.h"
#include "SynthValueDescriptors.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

using namespace Builders;

namespace {

constexpr int32_t kFilterCount = 2;

// How patch documents name the layouts; the property shows them with dashes.
const std::vector<std::string>& FilterLayoutTokens() {
  static const std::vector<std::string> tokens = {
      "D",         "DF",        "DFF",          "FDF",       "FD",           "FFD",
      "D(F||F)",   "((DF)||F)", "((DF)||(FD))", "((FD)||F)", "((FD)||(FD))", "(F||F)D",
      "LDF1/RDF2", "LF1D/RF2D"};
  return tokens;
}

}  // namespace

void Def::BuildFilterProperties() {
  namespace S = LocalizedStrings::kSettingNames;
  const auto modes = TableList(LocalizedStrings::kFilterModeValues::kEntries);
  const auto orders = TableList(LocalizedStrings::kFilterOrderValues::kEntries);
  for (int32_t n = 0; n < kFilterCount; ++n) {
    const int32_t section = kAllFiltersSection + 1 + n;
    const PropertyID p = FilterParamIDBase(n);
    const PropertyID e = FilterSubIDBase1(n);
    const PropertyID v = FilterSubIDBase2(n);
    for (int32_t k = 0; k < 6; ++k) ListInSection(section, p + k, k == 5 ? 4 : 0);
    DeclarePlain(*this, p + 0, 0, 3, 0, 0, NumberedName(S::kFilterMode::Get(), n + 1),
                 Enum(modes, 0));
    DeclarePlain(*this, p + 1, 1, 4, 2, 0, NumberedName(S::kFilterOrder::Get(), n + 1),
                 Enum(orders, 1));
    DeclareModulatable(*this, p + 2, e, v, 0, -2, 2, 1,
                       NumberedName(S::kFilterKeyFollow::Get(), n + 1), Percent());
    DeclareModulatable(*this, p + 3, e, v, 1, -6000, 12000, 0,
                       NumberedName(S::kFilterFreq::Get(), n + 1),
                       std::make_unique<FiltFreqPropValueDesc>(n));
    DeclareModulatable(*this, p + 4, e, v, 2, 0, 1, 0,
                       NumberedName(S::kFilterResonance::Get(), n + 1),
                       Formatted("%0.2f", nullptr, 1.0f));
    DeclareModulatable(*this, p + 5, e, v, 3, 0, 1, 0, NumberedName(S::kFilterFM::Get(), n + 1),
                       Percent());
  }
}

void Def::BuildFilterTree(XMLSettingsIO::GroupNode& parent) const {
  using XMLSettingsIO::GroupNode;
  auto filters = std::make_unique<GroupNode>("Filters");
  for (int32_t n = 0; n < kFilterCount; ++n) {
    const PropertyID p = FilterParamIDBase(n);
    const PropertyID e = FilterSubIDBase1(n);
    const PropertyID v = FilterSubIDBase2(n);
    auto filter = std::make_unique<GroupNode>("Filter");
    filter->AddNode(EnumElement(p, "FilterMode", {"LP", "BP", "BR", "HP"}));
    filter->AddNode(PlainElement(p + 1, "FilterOrder"));
    const char16_t* names[] = {u"FilterKeyFollow", u"FilterFrequency", u"FilterResonance", u"FM"};
    for (int32_t i = 0; i < 4; ++i) {
      filter->AddNode(BuildModulatorGroup(p + 2 + i, e + 16 * i, v + 16 * i, names[i]));
    }
    filters->AddNode(std::move(filter));
  }
  filters->AddNode(EnumElement(GlobalSectionID + 12, "FilterLayout", FilterLayoutTokens()));
  filters->AddNode(BuildModulatorGroup(GlobalSectionID + 13, GlobalSubIDBase1 + 112,
                                       GlobalSubIDBase2 + 112, u"Distortion"));
  filters->AddNode(BuildModulatorGroup(GlobalSectionID + 14, GlobalSubIDBase1 + 128,
                                       GlobalSubIDBase2 + 128, u"FilterMix"));
  parent.AddNode(std::move(filters));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
