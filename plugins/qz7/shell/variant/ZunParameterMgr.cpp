#include "qz7/shell/variant/ZunParameterMgr.h"

#include <algorithm>

namespace qz7 {

ScalarParameter* ZunParameterMgr::FindParameter(int32_t id) const {
  const int32_t mapped = fVariant.MapParameterID(id);
  if (fVariant.FindParameterDef(mapped) == nullptr) return nullptr;
  const auto& entries = GetTable().Entries();
  auto at = std::lower_bound(entries.begin(), entries.end(), mapped,
                             [](const auto& e, int32_t k) { return e.first < k; });
  return at != entries.end() && at->first == mapped ? at->second.get() : nullptr;
}

bool ZunParameterMgr::ReadSetting(int32_t id, ByteMarshal::BytesReader& reader, int32_t extra) {
  (void)extra;
  ScalarParameter* parameter = FindParameter(id);
  if (parameter == nullptr) return false;
  parameter->RestoreValue(reader, !IsDeferredMode());
  if (IsDeferredMode()) QueueNotification(id);
  return true;
}

bool ZunParameterMgr::WriteSetting(int32_t id, ByteMarshal::BytesWriter& writer) {
  ScalarParameter* parameter = FindParameter(id);
  if (parameter == nullptr) return false;
  parameter->SaveValue(writer);
  return true;
}

bool ZunParameterMgr::PollHostRamps() {
  bool changed = false;
  for (const auto& entry : GetTable().Entries()) changed = entry.second->Refresh() || changed;
  return changed;
}

}  // namespace qz7
