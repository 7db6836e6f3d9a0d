#pragma once
// What the section builders share: declaring a plain or a modulatable property from a string
// entry, listing it for the section commands, and value-name lists from string tables.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/strings/LocalStr.h"
#include "qz7/model/PropertyID.h"
#include "qz7/model/PropertyValueDescriptor.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/XMLSettings.h"

namespace VEXA_QXR_Lumora::Builders {

using LocalStrList = std::vector<const LocalizedStrings::LocalStr*>;

// A whole indexed table in value order.
template <size_t N>
LocalStrList TableList(const LocalizedStrings::LocalStrEntry (&entries)[N]) {
  LocalStrList list;
  list.reserve(N);
  for (const auto& entry : entries) list.push_back(&entry());
  return list;
}

std::unique_ptr<PropertyValueDescriptor> Enum(LocalStrList names, int32_t firstValue = 0);
std::unique_ptr<PropertyValueDescriptor> Percent(float scale = 100.0f);  // "%0.0f" "%"
std::unique_ptr<PropertyValueDescriptor> Formatted(const char* format,
                                                   const LocalizedStrings::LocalStr* unit,
                                                   float scale);
// The decimal digits of n.
WideString DecimalText(int32_t n);

// The entry's text with its first "#" replaced by `number`.
WideString NumberedName(const LocalizedStrings::LocalStr& entry, int32_t number);

// Value 1 first, the long note-value list up to `count` entries.
LocalStrList LongNoteValues(int32_t count);
LocalStrList ShortNoteValues();

void DeclarePlain(SoundDef& def, PropertyID id, float minimum, float maximum, float dflt,
                  int32_t valueKind, WideString name,
                  std::unique_ptr<PropertyValueDescriptor> values);
// Slots at base1 + 16 block and base2 + 16 block.
void DeclareModulatable(SoundDef& def, PropertyID id, PropertyID base1, PropertyID base2,
                        int32_t block, float minimum, float maximum, float dflt, WideString name,
                        std::unique_ptr<PropertyValueDescriptor> values);
// Listed for the section's copy and randomize commands with its distribution.
void ListInSection(int32_t section, PropertyID id, int32_t distribution);

std::unique_ptr<XMLSettingsIO::EntityParameterNode> EnumElement(PropertyID id,
                                                                const std::string& name,
                                                                std::vector<std::string> valueNames,
                                                                int32_t firstValue = 0);
// Patch-document identifiers of the 34 note values, shortest first.
const std::vector<std::string>& LongNoteValueXMLNames();

// One bit a character, bit 0 first.
std::unique_ptr<XMLSettingsIO::EntityParameterNode> BitsElement(PropertyID id,
                                                                const std::string& name,
                                                                int32_t bitCount);
// The 24 note values of a sequencer speed, under their patch-document identifiers.
std::unique_ptr<XMLSettingsIO::EntityParameterNode> SpeedElement(PropertyID id);
std::unique_ptr<XMLSettingsIO::EntityParameterNode> PlainElement(PropertyID id,
                                                                 const std::string& name);

}  // namespace VEXA_QXR_Lumora::Builders
