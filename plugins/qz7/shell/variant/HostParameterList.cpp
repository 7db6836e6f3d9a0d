#include "qz7/shell/variant/HostParameterList.h"

#include <initializer_list>

#include "qz7/model/PropertyID.h"
#include "qz7/shell/kernel/KernelSettings.h"

namespace qz7 {
namespace {

// Appends base + each offset; base + first to base + last.
void AddOffsets(std::vector<int32_t>& out, int32_t base, std::initializer_list<int32_t> offsets) {
  for (int32_t k : offsets) out.push_back(base + k);
}
void AddRun(std::vector<int32_t>& out, int32_t base, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) out.push_back(base + k);
}

std::vector<int32_t> BuildHostList() {
  std::vector<int32_t> ids;
  ids.reserve(314);
  // Voice and arpeggiator settings; 6 has no ramp.
  AddOffsets(ids, 0, {0, 14, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13});
  AddRun(ids, 0, 15, 23);
  for (int32_t n = 0; n < 8; ++n) ids.push_back(ModDestParamIDBase(n));
  for (int32_t n = 0; n < 3; ++n)
    AddOffsets(ids, OscillatorParamIDBase(n), {8, 0, 9, 1, 2, 3, 4, 5, 6, 7});
  const int32_t G = GlobalSectionID;
  AddOffsets(ids, G, {0, 2, 1});
  AddRun(ids, G, 3, 8);
  AddOffsets(ids, G, {10, 9, 11, 15, 16, 17, 42, 43, 44});
  AddRun(ids, G, 18, 22);
  AddOffsets(ids, G, {45, 46, 23, 24, 25});
  AddRun(ids, G, 26, 41);
  AddOffsets(ids, G, {47, 48, 50, 49, 51});
  for (int32_t n = 0; n < 2; ++n) AddRun(ids, FilterParamIDBase(n), 0, 5);
  AddRun(ids, G, 12, 14);
  for (int32_t n = 0; n < 4; ++n) {
    AddRun(ids, EnvelopeParamIDBase(n), 1, 6);
    ids.push_back(EnvelopeParamIDBase(n));
  }
  for (int32_t n = 0; n < 6; ++n) AddOffsets(ids, LFOParamIDBase(n), {6, 1, 2, 3, 0, 4, 5, 7, 8});
  for (int32_t n = 0; n < 16; ++n) AddOffsets(ids, ModSourceParamIDBase(n), {0, 2, 1, 3});
  const int32_t E = EffectsSectionID;
  AddOffsets(ids, E, {40, 0, 5, 17, 18});
  AddRun(ids, E, 1, 4);
  AddRun(ids, E, 19, 26);
  AddOffsets(ids, E, {6, 7, 14, 15, 16});
  AddRun(ids, E, 8, 13);
  AddRun(ids, E, 36, 39);
  AddRun(ids, E, 27, 35);
  // Coarse, then fine channel tuning.
  ids.push_back(0x40000002);
  ids.push_back(0x40000001);
  return ids;
}

}  // namespace

const std::vector<int32_t>& GetHostParameterPropertyIDs() {
  static const std::vector<int32_t> list = BuildHostList();
  return list;
}

const std::vector<int32_t>& GetVariantHostParameterIDs() {
  static const std::vector<int32_t> copy = GetHostParameterPropertyIDs();
  return copy;
}

const std::vector<int32_t>& GetEffectParameterIDs() {
  static const std::vector<int32_t> list = [] {
    std::vector<int32_t> ids = {kShowSettings, kShowEffects,          kLFOView,
                                kEnvView,      kModulatorSelection,   kBusNumber,
                                kBusFormat,    kEnvFollowerBusNumber, kEnvFollowerBusFormat};
    for (int32_t id = kRandomizeOscs; id <= kRandomizeModEnables; ++id) ids.push_back(id);
    const std::vector<int32_t>& host = GetHostParameterPropertyIDs();
    ids.insert(ids.end(), host.begin(), host.end());
    for (const OverrideEntry& entry : DefaultOverrides()) ids.push_back(entry.first);
    return ids;
  }();
  return list;
}

}  // namespace qz7
