#include "qz7/shell/variant/EffectVariantInfo.h"

#include <algorithm>

#include "core/settings/ZunEffectSettings.h"
#include "qz7/shell/kernel/Kernel.h"

namespace qz7 {

ZunVariantInfo::ZunVariantInfo(int32_t key, int32_t formatValue,
                               std::vector<int32_t> hostParameterIDs)
    : VariantInfo(key, formatValue), fHostParameterIDs(std::move(hostParameterIDs)) {}

WideString ZunVariantInfo::GetValueText(int32_t id, double value) const {
  const ParameterDef* d = FindParameterDef(id);
  return d ? d->FormatValueWithUnit(static_cast<float>(value)) : WideString();
}

bool ZunVariantInfo::GetDescription(int32_t id, WideString& name, uint16_t& a, uint16_t& b) const {
  const ParameterDef* d = FindParameterDef(id);
  if (d == nullptr) return false;
  name = d->GetName();
  a = static_cast<uint16_t>(d->GetHostTypeCode());
  b = static_cast<uint16_t>(d->GetHostFlags());
  return true;
}

bool ZunVariantInfo::GetRange(int32_t id, double (&values)[4]) const {
  const ParameterDef* d = FindParameterDef(id);
  if (d == nullptr) return false;
  values[0] = d->GetMinimumAsDouble();
  values[1] = d->GetMaximumAsDouble();
  values[2] = d->GetDefaultAsDouble();
  values[3] = d->GetDefaultAsDouble2();
  return true;
}

int32_t ZunVariantInfo::GetIDAt(int32_t index) const {
  const auto& defs = Definitions();
  if (defs.empty()) return 0;
  const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), defs.size() - 1);
  return defs[i].first;
}

int32_t ZunVariantInfo::GetHostListPosition(int32_t id) const {
  auto at = std::find(fHostParameterIDs.begin(), fHostParameterIDs.end(), id);
  return static_cast<int32_t>(fHostParameterIDs.begin() - at);
}

void ZunVariantInfo::AddHostRamps(RampSetRecord& record) const {
  std::vector<VexaPluginFramework::HostRampEntry> entries;
  entries.reserve(fHostParameterIDs.size());
  for (int32_t id : fHostParameterIDs) {
    const ParameterDef* d = FindParameterDef(id);
    entries.push_back({id, d ? static_cast<float>(d->GetDefaultAsDouble2()) : 0.0f});
  }
  VexaPluginFramework::OfferHostRamps(record.rampSet, entries);
  record.rampCount += static_cast<int32_t>(entries.size());
}

}  // namespace qz7
