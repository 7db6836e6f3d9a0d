#include "qz7/shell/variant/VariantInfoMgr.h"

#include <algorithm>
#include <stdexcept>

#include "core/effect/ZunEffectClass.h"

namespace qz7 {

std::vector<WideString> CategoryNames(const CategoryRecord& category) {
  if (category.indices.empty()) return {VexaPluginFramework::CategoryNameForCode(category.type)};
  std::vector<WideString> names;
  for (int32_t index : category.indices)
    names.push_back(VexaPluginFramework::CategoryNameForListCode(index));
  return names;
}

VariantInfoMgr::VariantInfoMgr(ClassKey key, CategoryRecord category, WideString name,
                               std::optional<int32_t> bypassID)
    : fKey(key), fCategory(std::move(category)), fName(std::move(name)), fBypassID(bypassID) {}

void VariantInfoMgr::AddVariant(std::unique_ptr<VariantInfo> variant) {
  const int32_t key = variant->GetValue1();
  auto at = std::lower_bound(fVariants.begin(), fVariants.end(), key,
                             [](const auto& v, int32_t k) { return v->GetValue1() < k; });
  if (at != fVariants.end() && (*at)->GetValue1() == key) return;
  VariantInfo& added = **fVariants.insert(at, std::move(variant));
  added.AttachToManager(fBypassID);
  VariantAdded(added);
}

VariantInfo* VariantInfoMgr::FindVariant(int32_t key) const {
  for (const auto& v : fVariants)
    if (v->GetValue1() == key) return v.get();
  return nullptr;
}

VariantInfo& VariantInfoMgr::FindByKey(int32_t key) const {
  VariantInfo* v = FindVariant(key);
  if (v == nullptr) throw std::out_of_range("variant key");
  return *v;
}

int32_t VariantInfoMgr::GetVariantKey(int32_t index) const {
  if (index < 0 || index >= CountVariants()) throw std::out_of_range("variant index");
  return fVariants[static_cast<size_t>(index)]->GetValue1();
}

ZunVariantInfoMgr::ZunVariantInfoMgr(ClassKey key, CategoryRecord category, WideString name,
                                     int32_t managerInteger, std::vector<int32_t> parameterIDs)
    : VariantInfoMgr(key, std::move(category), std::move(name)),
      fParameterIDs(std::move(parameterIDs)),
      fManagerInteger(managerInteger) {}

int32_t ZunVariantInfoMgr::GetParameterID(int32_t index) const {
  if (index < 0 || index >= CountParameters()) throw std::out_of_range("parameter index");
  return fParameterIDs[static_cast<size_t>(index)];
}

void ZunVariantInfoMgr::InsertSorted(Map& map, int32_t id, ParameterDef* definition) {
  auto at = std::lower_bound(map.begin(), map.end(), id,
                             [](const auto& e, int32_t k) { return e.first < k; });
  if (at != map.end() && at->first == id) return;
  map.insert(at, {id, definition});
}

ParameterDef* ZunVariantInfoMgr::Find(const Map& map, int32_t id) {
  auto at = std::lower_bound(map.begin(), map.end(), id,
                             [](const auto& e, int32_t k) { return e.first < k; });
  return at != map.end() && at->first == id ? at->second : nullptr;
}

ParameterDef* ZunVariantInfoMgr::FindPublic(int32_t id) const { return Find(fPublic, id); }
ParameterDef* ZunVariantInfoMgr::FindAny(int32_t id) const { return Find(fAll, id); }

bool ZunVariantInfoMgr::ParameterBelongs(int32_t variantKey, int32_t id) const {
  const VariantInfo* v = FindVariant(variantKey);
  return v != nullptr && v->HasParameter(id);
}

void ZunVariantInfoMgr::VariantAdded(VariantInfo& variant) {
  if (fUntranslated) {
    fUntranslated = false;
    for (int32_t& id : fParameterIDs) id = TranslateID(id);
  }
  // A bypass parameter would be added here; this manager declares none.
  for (const auto& [id, definition] : variant.Definitions()) {
    if (definition->IsInternal()) continue;
    InsertSorted(fAll, id, definition.get());
    if (definition->IsPublic()) InsertSorted(fPublic, id, definition.get());
  }
}

}  // namespace qz7
