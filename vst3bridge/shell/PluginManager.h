#pragma once
// The bridge's entry points as the host meets them: the version gate, the sub-plug-in manager
// with its effect information list, and the factory's list of usable classes.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "cache/VST3Records.h"
#include "host/ZunSubPluginInterfaces.h"
#include "shell/ObjectModel.h"

// True when the host's audio system reports a major version of 8 or more.
bool HostVersionAccepted();

// The status the host shows for a cached validation state (unknown states: 0 and the debug
// message "UnknownCode").
uint16_t StatusForValidationState(int32_t state);

// An effect information list: answers no identifier at all through QueryInterface.
class IZunDefaultEffectInfoListImpl final : public IZunEffectInfoList {
 public:
  IZunDefaultEffectInfoListImpl() = default;
  int32_t QueryInterface(const void* iid, void** out) override;
  int32_t AddRef() override { return bridge::NonAtomicAddRef(fRefCount); }
  int32_t Release() override;
  int32_t Count() override { return static_cast<int32_t>(fEntries.size()); }
  // An index outside the list leaves the record as it was.
  void GetAt(int32_t index, ZunEffectInfoRecord* record) override;
  void Add(const ZunEffectInfoRecord* record) override;
  void Clear() override { fEntries.clear(); }

 private:
  ~IZunDefaultEffectInfoListImpl() override = default;
  struct Entry {
    StringRecord texts[4];
    uint16_t status = 0;
  };
  int32_t fRefCount = 1;
  // A deque: the texts of entries handed out stay where they are while entries are added.
  std::deque<Entry> fEntries;
};

class ZunVST3SupportPluginMgr final
    : public bridge::HostObject<IZunEffectSubPluginMgr, bridge::kZunEffectSubPluginMgrIID> {
 public:
  ZunVST3SupportPluginMgr() = default;
  int32_t GetFormatInfo(ZunHostStringRecord* format) override;
  // Never null: whatever goes wrong, the host gets a list (maybe empty).
  IZunEffectInfoList* GetEffectInfoList() override;
  void ValidatePlugins(IZunEffectInfoList* classes) override;
  bool InvalidatePlugins(int32_t mode, void* unused, IZunEffectInfoList* classes) override;

  const std::vector<VST_Class_Spec>& Listing() const { return fListing; }

 private:
  ~ZunVST3SupportPluginMgr() override = default;
  std::vector<VST_Class_Spec> fListing;
};

namespace BridgeEntry {

// The three exports. None lets anything escape into the host.
IZunEffectSubPluginMgr* PluginManagerFunction();
// A new class object (one reference, the caller's) for entry `index` of the usable classes.
void* PluginFactoryFunction(void* module, const void* typeId, int32_t index);
void PluginUnloadFunction();

// The usable classes as the factory last built them.
const std::vector<VST_Class_Spec>& ClassList();
bool ClassListValid();
void InvalidateClassList();

}  // namespace BridgeEntry
