#pragma once
// Modulatable properties: a base property with 16 modulation slots, each an Enabled switch and
// a Value amount; the process-wide tables that the section builders fill while they declare
// properties (where each property's slots start, which properties make up each section), the
// XML groups that save such a property, and copying values to the sibling sections.
#include <cstdint>
#include <memory>
#include <vector>

#include "qz7/model/PropertyID.h"
#include "qz7/model/PropertyInfo.h"
#include "qz7/model/PropertyValueDescriptor.h"
#include "qz7/patches/XMLSettings.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundDef;
class SoundValues;

inline constexpr int32_t kModSlotCount = 16;

struct ModulationSlotRecord {
  PropertyID property;
  PropertyID enabledBase;
  PropertyID valueBase;
};

struct SectionPropertyList {
  int32_t section;
  std::vector<PropertyID> properties;  // in the order the builder added them
};

// Section numbers of the copy and randomize commands.
enum SectionNumber : int32_t {
  kAllOscillatorsSection = 0,  // 1-3: oscillator 1-3
  kMixerSection = 4,
  kAllLFOsSection = 5,        // 6-11: LFO 1-6
  kAllFiltersSection = 12,    // 13-14: filter 1-2
  kAllEnvelopesSection = 15,  // 16-19: envelope 1-4
  kModRoutingSection = 20,
  kEffect1Section = 21,
  kEffect2Section = 22,
  kFlangerSection = 23,
  kPhaserSection = 24,
  kReverbSection = 25,
};

// Sorted by property; read-only once the definition is built.
const std::vector<ModulationSlotRecord>& GetModulationSlotTable();
const ModulationSlotRecord* FindModulationSlots(PropertyID property);
// Sorted by section number.
const std::vector<SectionPropertyList>& GetSectionPropertyLists();
const SectionPropertyList* FindSectionPropertyList(int32_t section);
// Adds `property` to the section's list (a property already listed stays where it is); for an
// instance section (1-3, 6-11, 13-14, 16-19) also to the list of all instances of its kind.
void AddSectionProperty(int32_t section, PropertyID property);

// The 33 properties of a modulatable property, in the order they are declared.
std::vector<std::unique_ptr<ScalarPropertyInfo>> MakeModulatableProperties(
    PropertyID p, PropertyID e, PropertyID v, float minimum, float maximum, float defaultValue,
    int32_t valueKind, const WideString& name, std::unique_ptr<PropertyValueDescriptor> descriptor);
// Declares the base property p and its slots e..e+15 and v..v+15 in the order p, e, v, e+1,
// v+1, ...; the slot amounts span -(max - min)..max - min. No descriptor means "%g" without
// a unit. The first declaration of p fixes its slot bases in the table.
void AddModulatableProperty(SoundDef& definition, PropertyID p, PropertyID e, PropertyID v,
                            float minimum, float maximum, float defaultValue, int32_t valueKind,
                            const WideString& name,
                            std::unique_ptr<PropertyValueDescriptor> descriptor);

// The patch-document group of a modulatable property: "Base" and Modulator1..Modulator16.
std::unique_ptr<XMLSettingsIO::GroupNode> BuildModulatorGroup(PropertyID p, PropertyID e,
                                                              PropertyID v, const WideString& name);
// The same group without modulators.
std::unique_ptr<XMLSettingsIO::GroupNode> BuildPlainParameterGroup(PropertyID p,
                                                                   const WideString& name);

// Copies to the other instances of the section's kind (oscillators, LFOs, filters,
// envelopes); the source instance is the one `id` belongs to. Other sections copy nothing.
void CopyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id);
void CopyEnabledSlotToSiblingSections(SoundValues& sound, int32_t section, PropertyID id);
void CopyValueSlotToSiblingSections(SoundValues& sound, int32_t section, PropertyID id);
// With `withSlots` exactly 1 the property's 16 amounts and 16 switches follow its value.
void CopyPropertyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id,
                                   int32_t withSlots);
void CopySectionToSiblingSections(SoundValues& sound, int32_t section);

// The Enabled identifier of slot `slot` (0-15) of property `id`; -1 outside 1000-1999.
int32_t ModSlotEnabledID(PropertyID id, int32_t slot);

}  // namespace VEXA_QXR_Lumora
