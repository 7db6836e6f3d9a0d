#pragma once
// A variant's registry of parameter definitions, and per effect instance the manager that
// owns one live parameter per definition.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "qz7/parameters/Parameter.h"

namespace qz7 {

class VariantInfo {
 public:
  VariantInfo(int32_t value1, int32_t value2) : fValue1(value1), fValue2(value2) {}
  virtual ~VariantInfo() = default;
  VariantInfo(const VariantInfo&) = delete;
  VariantInfo& operator=(const VariantInfo&) = delete;

  // Counts it, maps its identifier and keeps it; a second definition with a registered
  // identifier is discarded.
  void AddParameterDef(std::unique_ptr<ParameterDef> definition);
  ParameterDef* FindParameterDef(int32_t id) const;
  // {source identifier, true} when the identifier was mapped here, else {id, false}.
  std::pair<int32_t, bool> LookupSourceID(int32_t id) const;
  bool HasParameter(int32_t id) const;
  virtual int32_t MapParameterID(int32_t id) const { return id; }

  // Called by the variant manager that takes this variant; `bypassID` is the manager's
  // bypass parameter, which the variant also answers for.
  void AttachToManager(std::optional<int32_t> bypassID);

  const std::vector<std::pair<int32_t, std::unique_ptr<ParameterDef>>>& Definitions() const {
    return fDefinitions;
  }
  int32_t GetValue1() const { return fValue1; }
  int32_t GetValue2() const { return fValue2; }
  int32_t GetCountedDefs() const { return fCounted; }
  int32_t GetAutomatedDefs() const { return fAutomated; }
  int32_t GetPublicDefs() const { return fPublic; }

 protected:
  virtual void Attached() {}

 private:
  std::vector<std::pair<int32_t, int32_t>> fIDMap;  // {mapped, source}, sorted
  std::vector<std::pair<int32_t, std::unique_ptr<ParameterDef>>> fDefinitions;  // sorted
  std::optional<int32_t> fBypassID;
  int32_t fValue1;
  int32_t fValue2;
  int32_t fCounted = 0;
  int32_t fAutomated = 0;
  int32_t fPublic = 0;
};

class ParameterTable {
 public:
  // Throws std::out_of_range "parameter id" for an identifier the table does not hold.
  ScalarParameter& GetById(int32_t id) const;
  // Null for an identifier the table does not hold.
  ScalarParameter* Find(int32_t id) const;
  // Null also for a parameter of another type.
  template <typename T>
  TypedParameter<T>* FindTyped(int32_t id) const {
    return dynamic_cast<TypedParameter<T>*>(Find(id));
  }
  // The parameter as the typed interface of T; a parameter of another type throws
  // std::invalid_argument.
  template <typename T>
  TypedParameterInterface<T>& GetTypedById(int32_t id) const;
  // Keeps an entry that is present; answers whether it inserted.
  bool Insert(int32_t id, std::unique_ptr<ScalarParameter> parameter);
  const std::vector<std::pair<int32_t, std::unique_ptr<ScalarParameter>>>& Entries() const {
    return fEntries;
  }

 private:
  std::vector<std::pair<int32_t, std::unique_ptr<ScalarParameter>>> fEntries;
};

class ParameterMgr {
 public:
  ParameterMgr(const VariantInfo& registry, KernelContext& context);
  virtual ~ParameterMgr() = default;
  ParameterMgr(const ParameterMgr&) = delete;
  ParameterMgr& operator=(const ParameterMgr&) = delete;

  const ParameterTable& GetTable() const { return fTable; }
  const std::vector<ScalarParameter*>& GetAutomatedParameters() const { return fAutomated; }

  // Ends every deferred edit whose stamp is at least `timeoutSeconds` old.
  void EndDueDeferredEdits(double timeoutSeconds);

  // While deferred, restores do not refresh and notifications wait for FlushNotifications.
  void SetDeferredMode(bool deferred) { fDeferred = deferred; }
  bool IsDeferredMode() const { return fDeferred; }
  void QueueNotification(int32_t id);
  // Notifies every pending identifier in ascending order; answers whether any was pending.
  bool FlushNotifications();

  void RestoreValue(int32_t id, ByteMarshal::BytesReader& reader);
  void SaveValue(int32_t id, ByteMarshal::BytesWriter& writer);

 private:
  const VariantInfo& fRegistry;
  ParameterTable fTable;
  std::vector<ScalarParameter*> fAutomated;
  std::set<int32_t> fPending;
  KernelContext& fContext;
  bool fDeferred = false;
};

template <typename T>
TypedParameterInterface<T>& ParameterTable::GetTypedById(int32_t id) const {
  auto* typed = dynamic_cast<TypedParameterInterface<T>*>(&GetById(id));
  if (typed == nullptr) throw std::invalid_argument("parameter type");
  return *typed;
}

}  // namespace qz7
