#include "SectionBuilders.h"

#include "DefinitionHelpers.h"
#include "DefinitionStrings.h"
#include "ModulatableProperties.h"
#include "NoteValues.h"
#include "Randomization.h"
#include "qz7/model/PropertyDescriptors.h"
#include "qz7/model/PropertyInfo.h"
#include "qz7/patches/ParameterDescriptor.h"

namespace VEXA_QXR_Lumora::Builders {

std::unique_ptr<PropertyValueDescriptor> Enum(LocalStrList names, int32_t firstValue) {
  return std::make_unique<EnumPropValueDesc>(std::move(names), firstValue);
}

std::unique_ptr<PropertyValueDescriptor> Formatted(const char* format,
                                                   const LocalizedStrings::LocalStr* unit,
                                                   float scale) {
  return std::make_unique<FormattedPropValueDesc>(format, unit ? unit->GetText() : WideString(),
                                                  scale);
}

std::unique_ptr<PropertyValueDescriptor> Percent(float scale) {
  return Formatted("%0.0f", &LocalizedStrings::kSettingValueFormats::kPercent::Get(), scale);
}

WideString DecimalText(int32_t n) {
  WideString text;
  for (const char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

WideString NumberedName(const LocalizedStrings::LocalStr& entry, int32_t number) {
  WideString text = entry.GetText();
  FillNumberPlaceholder(text, DecimalText(number));
  return text;
}

LocalStrList LongNoteValues(int32_t count) {
  const auto& all = GetLongNoteValueList();
  return LocalStrList(all.begin(), all.begin() + count);
}

LocalStrList ShortNoteValues() {
  const auto& all = GetShortNoteValueList();
  return LocalStrList(all.begin(), all.end());
}

void DeclarePlain(SoundDef& def, PropertyID id, float minimum, float maximum, float dflt,
                  int32_t valueKind, WideString name,
                  std::unique_ptr<PropertyValueDescriptor> values) {
  def.AddPropertyInfo(std::make_unique<ScalarPropertyInfo>(
      id, 3, valueKind, minimum, maximum, dflt, std::make_unique<DfltPropertyIncrementer>(1.0f),
      std::make_unique<DfltPropDesc>(std::move(name)), std::move(values)));
}

void DeclareModulatable(SoundDef& def, PropertyID id, PropertyID base1, PropertyID base2,
                        int32_t block, float minimum, float maximum, float dflt, WideString name,
                        std::unique_ptr<PropertyValueDescriptor> values) {
  AddModulatableProperty(def, id, base1 + 16 * block, base2 + 16 * block, minimum, maximum, dflt,
                         ScalarPropertyInfo::kContinuous, name, std::move(values));
}

void ListInSection(int32_t section, PropertyID id, int32_t distribution) {
  AddSectionProperty(section, id);
  SetRandomizationMode(id, distribution);
}

std::unique_ptr<XMLSettingsIO::EntityParameterNode> EnumElement(PropertyID id,
                                                                const std::string& name,
                                                                std::vector<std::string> valueNames,
                                                                int32_t firstValue) {
  return std::make_unique<XMLSettingsIO::EntityParameterNode>(
      id, std::make_unique<XMLSettingsIO::EnumParamDesc>(name, std::move(valueNames), firstValue));
}

const std::vector<std::string>& LongNoteValueXMLNames() {
  static const std::vector<std::string> names = {"64thNote",          "32ndNoteTriplet",
                                                 "Dotted64thNote",    "DoubleDotted64thNote",
                                                 "32ndNote",          "16thNoteTriplet",
                                                 "Dotted32ndNote",    "DoubleDotted32ndNote",
                                                 "16thNote",          "8thNoteTriplet",
                                                 "Dotted16thNote",    "DoubleDotted16thNote",
                                                 "8thNote",           "QuarterNoteTriplet",
                                                 "Dotted8thNote",     "DoubleDotted8thNote",
                                                 "QuarterNote",       "HalfNoteTriplet",
                                                 "DottedQuarterNote", "DoubleDottedQuarterNote",
                                                 "HalfNote",          "WholeNoteTriplet",
                                                 "DottedHalfNote",    "DoubleDottedHalfNote",
                                                 "WholeNote",         "DoubleWholeNoteTriplet",
                                                 "DottedWholeNote",   "DoubleDottedWholeNote",
                                                 "DoubleWholeNote",   "OneBar",
                                                 "TwoBars",           "FourBars",
                                                 "EightBars",         "SixteenBars"};
  return names;
}

std::unique_ptr<XMLSettingsIO::EntityParameterNode> BitsElement(PropertyID id,
                                                                const std::string& name,
                                                                int32_t bitCount) {
  return std::make_unique<XMLSettingsIO::EntityParameterNode>(
      id, std::make_unique<XMLSettingsIO::BinaryParamDesc>(name, bitCount));
}

std::unique_ptr<XMLSettingsIO::EntityParameterNode> SpeedElement(PropertyID id) {
  const auto& names = GetNoteValueIdentifiers();
  return EnumElement(id, "Speed", std::vector<std::string>(names.begin(), names.end()));
}

std::unique_ptr<XMLSettingsIO::EntityParameterNode> PlainElement(PropertyID id,
                                                                 const std::string& name) {
  return std::make_unique<XMLSettingsIO::EntityParameterNode>(
      id, std::make_unique<XMLSettingsIO::DfltParamDesc>(name));
}

}  // namespace VEXA_QXR_Lumora::Builders
