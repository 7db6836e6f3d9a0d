#include "ModulatableProperties.h"

#include <algorithm>
#include <array>
#include <string>

#include "DefinitionStrings.h"
#include "SoundValues.h"
#include "core/util/StringUtils.h"
#include "qz7/model/PropertyDescriptors.h"
#include "qz7/model/PropertyInfo.h"
#include "qz7/patches/ParameterDescriptor.h"
#include "qz7/patches/SoundDef.h"

namespace VEXA_QXR_Lumora {

namespace {

std::vector<ModulationSlotRecord>& SlotTable() {
  static std::vector<ModulationSlotRecord> table;
  return table;
}

std::vector<SectionPropertyList>& SectionLists() {
  static std::vector<SectionPropertyList> lists;
  return lists;
}

void AddToList(int32_t section, PropertyID property) {
  auto& lists = SectionLists();
  auto at = std::lower_bound(lists.begin(), lists.end(), section,
                             [](const SectionPropertyList& l, int32_t s) { return l.section < s; });
  if (at == lists.end() || at->section != section) at = lists.insert(at, {section, {}});
  auto& ids = at->properties;
  if (std::find(ids.begin(), ids.end(), property) == ids.end()) ids.push_back(property);
}

// The section that lists every instance of an instance section's kind, or -1.
int32_t KindSection(int32_t section) {
  if (section >= 1 && section <= 3) return kAllOscillatorsSection;
  if (section >= 6 && section <= 11) return kAllLFOsSection;
  if (section >= 13 && section <= 14) return kAllFiltersSection;
  if (section >= 16 && section <= 19) return kAllEnvelopesSection;
  return -1;
}

WideString Decimal(int32_t n) {
  const std::string digits = std::to_string(n);
  return WideString(digits.begin(), digits.end());
}

std::unique_ptr<ScalarPropertyInfo> MakeScalar(PropertyID id, int32_t valueKind, float minimum,
                                               float maximum, float defaultValue, WideString name,
                                               std::unique_ptr<PropertyValueDescriptor> values) {
  return std::make_unique<ScalarPropertyInfo>(id, 3, valueKind, minimum, maximum, defaultValue,
                                              std::make_unique<DfltPropertyIncrementer>(1.0f),
                                              std::make_unique<DfltPropDesc>(std::move(name)),
                                              std::move(values));
}

// One kind of repeated section: its instance count and, per block (parameters, Enabled slots,
// Value slots), how an identifier splits into (instance, offset) and where instance i starts.
struct SectionKind {
  int32_t count;
  std::array<void (*)(PropertyID, int32_t&, int32_t&), 3> split;
  std::array<PropertyID (*)(int32_t), 3> base;
};

const SectionKind* KindOf(int32_t section) {
  static const SectionKind kOscillators{
      3,
      {SplitOscillatorParamID, SplitOscillatorSubID1, SplitOscillatorSubID2},
      {OscillatorParamIDBase, OscillatorSubIDBase1, OscillatorSubIDBase2}};
  static const SectionKind kLFOs{6,
                                 {SplitLFOParamID, SplitLFOSubID1, SplitLFOSubID2},
                                 {LFOParamIDBase, LFOSubIDBase1, LFOSubIDBase2}};
  static const SectionKind kFilters{2,
                                    {SplitFilterParamID, SplitFilterSubID1, SplitFilterSubID2},
                                    {FilterParamIDBase, FilterSubIDBase1, FilterSubIDBase2}};
  static const SectionKind kEnvelopes{
      4,
      {SplitEnvelopeParamID, SplitEnvelopeSubID1, SplitEnvelopeSubID2},
      {EnvelopeParamIDBase, EnvelopeSubIDBase1, EnvelopeSubIDBase2}};
  switch (KindSection(section)) {
    case kAllOscillatorsSection: return &kOscillators;
    case kAllLFOsSection: return &kLFOs;
    case kAllFiltersSection: return &kFilters;
    case kAllEnvelopesSection: return &kEnvelopes;
    default: return nullptr;
  }
}

void CopyInBlock(SoundValues& sound, int32_t section, PropertyID id, size_t block) {
  const SectionKind* kind = KindOf(section);
  if (kind == nullptr) return;
  const float x = sound.GetParameterValue(id);
  int32_t n = 0;
  int32_t k = 0;
  kind->split[block](id, n, k);
  for (int32_t i = 0; i < kind->count; ++i)
    if (i != n) sound.SetParameterValue(kind->base[block](i) + k, x, 0);
}

}  // namespace

const std::vector<ModulationSlotRecord>& GetModulationSlotTable() { return SlotTable(); }

const ModulationSlotRecord* FindModulationSlots(PropertyID property) {
  const auto& table = SlotTable();
  auto at =
      std::lower_bound(table.begin(), table.end(), property,
                       [](const ModulationSlotRecord& r, PropertyID p) { return r.property < p; });
  return at != table.end() && at->property == property ? &*at : nullptr;
}

const std::vector<SectionPropertyList>& GetSectionPropertyLists() { return SectionLists(); }

const SectionPropertyList* FindSectionPropertyList(int32_t section) {
  const auto& lists = SectionLists();
  auto at = std::lower_bound(lists.begin(), lists.end(), section,
                             [](const SectionPropertyList& l, int32_t s) { return l.section < s; });
  return at != lists.end() && at->section == section ? &*at : nullptr;
}

void AddSectionProperty(int32_t section, PropertyID property) {
  AddToList(section, property);
  const int32_t kind = KindSection(section);
  if (kind >= 0) AddToList(kind, property);
}

std::vector<std::unique_ptr<ScalarPropertyInfo>> MakeModulatableProperties(
    PropertyID p, PropertyID e, PropertyID v, float minimum, float maximum, float defaultValue,
    int32_t valueKind, const WideString& name,
    std::unique_ptr<PropertyValueDescriptor> descriptor) {
  if (!descriptor) descriptor = std::make_unique<DfltPropValueDesc>();
  std::vector<std::unique_ptr<ScalarPropertyInfo>> properties;
  properties.reserve(1 + 2 * kModSlotCount);
  properties.push_back(
      MakeScalar(p, valueKind, minimum, maximum, defaultValue, name, descriptor->Clone()));
  const float width = maximum - minimum;
  for (int32_t j = 1; j <= kModSlotCount; ++j) {
    const WideString slotName = name + u" Mod " + Decimal(j);
    std::vector<const LocalizedStrings::LocalStr*> states = {
        &LocalizedStrings::kModEnabledValues::kDisabled::Get(),
        &LocalizedStrings::kModEnabledValues::kEnabled::Get()};
    properties.push_back(MakeScalar(e + j - 1, 0, 0.0f, 1.0f, 0.0f, slotName + u" Enabled",
                                    std::make_unique<EnumPropValueDesc>(std::move(states), 0)));
    properties.push_back(MakeScalar(v + j - 1, valueKind, -width, width, 0.0f, slotName + u" Value",
                                    descriptor->Clone()));
  }
  return properties;
}

void AddModulatableProperty(SoundDef& definition, PropertyID p, PropertyID e, PropertyID v,
                            float minimum, float maximum, float defaultValue, int32_t valueKind,
                            const WideString& name,
                            std::unique_ptr<PropertyValueDescriptor> descriptor) {
  auto& table = SlotTable();
  auto at = std::lower_bound(
      table.begin(), table.end(), p,
      [](const ModulationSlotRecord& r, PropertyID id) { return r.property < id; });
  if (at == table.end() || at->property != p) table.insert(at, {p, e, v});
  for (auto& property : MakeModulatableProperties(p, e, v, minimum, maximum, defaultValue,
                                                  valueKind, name, std::move(descriptor)))
    definition.AddPropertyInfo(std::move(property));
}

std::unique_ptr<XMLSettingsIO::GroupNode> BuildPlainParameterGroup(PropertyID p,
                                                                   const WideString& name) {
  using namespace XMLSettingsIO;
  auto group = std::make_unique<GroupNode>(MakeStringFromWString(name, kEncodingUtf8), 0);
  group->AddNode(std::make_unique<EntityParameterNode>(p, std::make_unique<DfltParamDesc>("Base")));
  return group;
}

std::unique_ptr<XMLSettingsIO::GroupNode> BuildModulatorGroup(PropertyID p, PropertyID e,
                                                              PropertyID v,
                                                              const WideString& name) {
  using namespace XMLSettingsIO;
  auto group = BuildPlainParameterGroup(p, name);
  for (int32_t j = 1; j <= kModSlotCount; ++j) {
    auto slot = std::make_unique<GroupNode>("Modulator" + std::to_string(j), 0);
    slot->AddParameter(std::make_unique<AttributeParameterNode>(
        e + j - 1, std::make_unique<DfltParamDesc>("Enable")));
    slot->AddParameter(std::make_unique<AttributeParameterNode>(
        v + j - 1, std::make_unique<DfltParamDesc>("Value")));
    group->AddNode(std::move(slot));
  }
  return group;
}

void CopyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id) {
  CopyInBlock(sound, section, id, 0);
}

void CopyEnabledSlotToSiblingSections(SoundValues& sound, int32_t section, PropertyID id) {
  CopyInBlock(sound, section, id, 1);
}

void CopyValueSlotToSiblingSections(SoundValues& sound, int32_t section, PropertyID id) {
  CopyInBlock(sound, section, id, 2);
}

void CopyPropertyToSiblingSections(SoundValues& sound, int32_t section, PropertyID id,
                                   int32_t withSlots) {
  CopyToSiblingSections(sound, section, id);
  if (withSlots != 1) return;
  const ModulationSlotRecord* slots = FindModulationSlots(id);
  if (slots == nullptr) return;
  for (int32_t j = 0; j < kModSlotCount; ++j)
    CopyValueSlotToSiblingSections(sound, section, slots->valueBase + j);
  for (int32_t j = 0; j < kModSlotCount; ++j)
    CopyEnabledSlotToSiblingSections(sound, section, slots->enabledBase + j);
}

void CopySectionToSiblingSections(SoundValues& sound, int32_t section) {
  const SectionPropertyList* list = FindSectionPropertyList(section);
  if (list == nullptr) return;
  for (PropertyID id : list->properties) CopyPropertyToSiblingSections(sound, section, id, 1);
}

int32_t ModSlotEnabledID(PropertyID id, int32_t slot) {
  constexpr int32_t _ = -1;
  struct Rule {
    PropertyID last;   // the highest identifier the rule handles
    PropertyID first;  // the section's first identifier
    int32_t stride;    // identifiers per instance (0: one instance)
    int32_t enabledBase;
    int32_t instanceStride;  // Enabled identifiers per instance
    std::vector<int32_t> offsets;
  };
  static const std::array<Rule, 6> kRules = {{
      {1059, 1000, 20, 3000, 320, {_, 0, 16, 32, 48, 64, 80, 96}},
      {1199, 1100, 0, 4000, 0, {_, _, _, _, 0, 16, 32, 48, 64, _, 80, 96, _, 112, 128}},
      {1219, 1200, 10, 5600, 160, {_, _, 0, 16, 32, 48}},
      {1339, 1300, 10, 6000, 160, {_, 0, 16, 32, 48, 64, 80}},
      {1519, 1400, 20, 6700, 320, {_, _, _, 0, _, _, 16, 32, 48}},
      {1999, 1900, 0, 8700, 0, {_, 0, 16, 32, 48, _,   64,  80,  96,  _,   112, 128, 144, 160,
                                _, _, _,  _,  _,  176, 192, 208, 224, 240, 256, 272, 288, _,
                                _, _, _,  _,  _,  _,   _,   _,   304, 320, 336, 352, _}},
  }};
  if (id < 1000 || id > 1999) return -1;
  for (const Rule& rule : kRules) {
    if (id > rule.last) continue;
    if (id < rule.first) return -1;
    const int32_t rel = id - rule.first;
    const int32_t n = rule.stride > 0 ? rel / rule.stride : 0;
    const int32_t k = rule.stride > 0 ? rel % rule.stride : rel;
    if (k >= static_cast<int32_t>(rule.offsets.size()) || rule.offsets[k] < 0) return -1;
    return rule.enabledBase + n * rule.instanceStride + rule.offsets[k] + slot;
  }
  return -1;
}

}  // namespace VEXA_QXR_Lumora
