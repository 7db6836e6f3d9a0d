#include "qz7/parameters/ParameterMgr.h"

#include <algorithm>
#include <stdexcept>

#include "win/Clock.h"

namespace qz7 {

namespace {
template <typename Vector>
auto LowerBound(Vector& v, int32_t id) {
  return std::lower_bound(v.begin(), v.end(), id,
                          [](const auto& entry, int32_t key) { return entry.first < key; });
}
}  // namespace

void VariantInfo::AddParameterDef(std::unique_ptr<ParameterDef> definition) {
  if (!definition->IsInternal() && !definition->IsRetired()) {
    ++fCounted;
    if (definition->UsesDeferredEditEnd()) ++fAutomated;
    if (definition->IsPublic()) ++fPublic;
  }
  const int32_t source = definition->GetID();
  const int32_t mapped = MapParameterID(source);
  definition->SetID(mapped);
  auto m = LowerBound(fIDMap, mapped);
  if (m != fIDMap.end() && m->first == mapped)
    m->second = source;
  else
    fIDMap.insert(m, {mapped, source});

  auto d = LowerBound(fDefinitions, mapped);
  if (d != fDefinitions.end() && d->first == mapped) return;  // discarded
  fDefinitions.insert(d, {mapped, std::move(definition)});
}

ParameterDef* VariantInfo::FindParameterDef(int32_t id) const {
  const int32_t mapped = MapParameterID(id);
  auto d = LowerBound(fDefinitions, mapped);
  return d != fDefinitions.end() && d->first == mapped ? d->second.get() : nullptr;
}

std::pair<int32_t, bool> VariantInfo::LookupSourceID(int32_t id) const {
  auto m = LowerBound(fIDMap, id);
  if (m != fIDMap.end() && m->first == id) return {m->second, true};
  return {id, false};
}

bool VariantInfo::HasParameter(int32_t id) const {
  if (fBypassID && *fBypassID == id) return true;
  return FindParameterDef(id) != nullptr;
}

void VariantInfo::AttachToManager(std::optional<int32_t> bypassID) {
  fBypassID = bypassID;
  Attached();
}

ScalarParameter& ParameterTable::GetById(int32_t id) const {
  auto e = LowerBound(fEntries, id);
  if (e == fEntries.end() || e->first != id) throw std::out_of_range("parameter id");
  return *e->second;
}

ScalarParameter* ParameterTable::Find(int32_t id) const {
  auto e = LowerBound(fEntries, id);
  return e == fEntries.end() || e->first != id ? nullptr : e->second.get();
}

bool ParameterTable::Insert(int32_t id, std::unique_ptr<ScalarParameter> parameter) {
  auto e = LowerBound(fEntries, id);
  if (e != fEntries.end() && e->first == id) return false;
  fEntries.insert(e, {id, std::move(parameter)});
  return true;
}

ParameterMgr::ParameterMgr(const VariantInfo& registry, KernelContext& context)
    : fRegistry(registry), fContext(context) {
  for (const auto& [id, definition] : fRegistry.Definitions()) {
    std::unique_ptr<ScalarParameter> parameter = definition->CreateParameter(fContext);
    ScalarParameter* live = parameter.get();
    if (!fTable.Insert(fRegistry.LookupSourceID(id).first, std::move(parameter))) continue;
    if (definition->UsesDeferredEditEnd()) fAutomated.push_back(live);
  }
}

void ParameterMgr::EndDueDeferredEdits(double timeoutSeconds) {
  int64_t now = 0;
  int64_t frequency = 0;
  win::QueryPerformanceCounter(&now);
  win::QueryPerformanceFrequency(&frequency);
  const auto threshold =
      now - static_cast<int64_t>(timeoutSeconds * static_cast<double>(frequency));
  for (const auto& entry : fTable.Entries()) entry.second->EndDeferredEditIfDue(threshold);
}

void ParameterMgr::QueueNotification(int32_t id) {
  if (fDeferred) fPending.insert(id);
}

bool ParameterMgr::FlushNotifications() {
  if (!fDeferred || fPending.empty()) return false;
  // Listeners may queue again while being told: take the set first.
  std::set<int32_t> pending;
  pending.swap(fPending);
  for (int32_t id : pending) fTable.GetById(id).NotifyWithValue(0, nullptr);
  return true;
}

void ParameterMgr::RestoreValue(int32_t id, ByteMarshal::BytesReader& reader) {
  ScalarParameter& parameter = fTable.GetById(id);
  parameter.RestoreValue(reader, !fDeferred);
  QueueNotification(id);
}

void ParameterMgr::SaveValue(int32_t id, ByteMarshal::BytesWriter& writer) {
  fTable.GetById(id).SaveValue(writer);
}

}  // namespace qz7
