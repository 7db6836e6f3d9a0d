#include "shell/PluginManager.h"

#include <cstring>

#include "cache/InfoCache.h"
#include "host/VexaAudioSystem.h"
#include "shell/BundleResources.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"
#include "shell/ZunVST3SupportClass.h"

namespace {

// Sets the cache's busy flag for a scope and puts the earlier value back.
class CacheBusy {
 public:
  explicit CacheBusy(ZunVST3InfoCache& cache) : fCache(cache), fWas(cache.fBusy) {
    cache.fBusy = true;
  }
  ~CacheBusy() { fCache.fBusy = fWas; }

 private:
  ZunVST3InfoCache& fCache;
  bool fWas;
};

// The classes the host's records name are to be examined again.
void MarkForExamination(IZunEffectInfoList* classes) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  for (int32_t i = 0, n = classes->Count(); i < n; ++i) {
    ZunEffectInfoRecord record{};
    classes->GetAt(i, &record);
    std::string module;
    ClassID id{};
    if (!record.text1 || !ParseCacheKey(record.text1, module, id)) continue;
    CacheBusy busy(cache);
    cache.Load();
    if (ZunVST3InfoCache::Entry* entry = cache.Find(module, id)) {
      // The state goes with the saved cache; the mark only lasts the process.
      entry->fReexamine = 1;
      entry->fInfo.fState = ZunVST3InfoCache::kNotExamined;
      cache.MarkDirty();
    }
  }
}

}  // namespace

bool HostVersionAccepted() {
  int32_t version[2] = {0, 0};
  return ZunEffectHelper_Hook(0, kZunHookHostVersion, nullptr, version) && version[0] >= 8;
}

uint16_t StatusForValidationState(int32_t state) {
  return static_cast<uint16_t>(ZunVST3InfoCache::StateToHostCode(state, "ZunVST3SupportPluginMgr"));
}

// ---------------------------------------------------------------------------------------------

int32_t IZunDefaultEffectInfoListImpl::QueryInterface(const void*, void**) {
  return VexaCOM::kE_NOINTERFACE;
}

int32_t IZunDefaultEffectInfoListImpl::Release() {
  int32_t count = --fRefCount;
  if (count == 0) delete this;
  return count;
}

void IZunDefaultEffectInfoListImpl::GetAt(int32_t index, ZunEffectInfoRecord* record) {
  if (!record || index < 0 || index >= Count()) return;
  const Entry& e = fEntries[static_cast<size_t>(index)];
  record->text0 = e.texts[0].fText.c_str();
  record->flag0 = e.texts[0].fFlag;
  record->text1 = e.texts[1].fText.c_str();
  record->flag1 = e.texts[1].fFlag;
  record->text2 = e.texts[2].fText.c_str();
  record->flag2 = e.texts[2].fFlag;
  record->text3 = e.texts[3].fText.c_str();
  record->flag3 = e.texts[3].fFlag;
  record->status = e.status;
}

void IZunDefaultEffectInfoListImpl::Add(const ZunEffectInfoRecord* record) {
  if (!record) return;
  Entry e;
  const char* texts[4] = {record->text0, record->text1, record->text2, record->text3};
  const int32_t flags[4] = {record->flag0, record->flag1, record->flag2, record->flag3};
  for (int i = 0; i < 4; ++i) {
    e.texts[i].fText = texts[i] ? texts[i] : "";
    e.texts[i].fFlag = flags[i];
  }
  e.status = record->status;
  fEntries.push_back(std::move(e));
}

// ---------------------------------------------------------------------------------------------

int32_t ZunVST3SupportPluginMgr::GetFormatInfo(ZunHostStringRecord* format) {
  if (format && format->buffer) {
    std::memcpy(format->buffer, "VST3", 5);
    format->flag = 0;
  }
  return 0;
}

IZunEffectInfoList* ZunVST3SupportPluginMgr::GetEffectInfoList() {
  auto* list = new (std::nothrow) IZunDefaultEffectInfoListImpl();
  if (!list) return nullptr;
  try {
    fListing.clear();
    ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
    CacheBusy busy(cache);
    cache.ListClasses(fListing, GetHostVST3DllList(), 5);
    for (const VST_Class_Spec& spec : fListing) {
      StringRecord key, name;
      if (!spec.CacheKey(key)) continue;  // the host could not name it back
      if (!cache.GetDisplayName(spec, name.fText)) name.fText = spec.fClassName;
      ZunVST3InfoCache::ClassInfo info;
      const uint16_t status =
          cache.GetCachedInfo(spec, info, false) ? StatusForValidationState(info.fState) : 0;
      // Keys and names are UTF-8, and say so.
      const ZunEffectInfoRecord record{
          "VST3", 0, key.fText.c_str(), 1, name.fText.c_str(), 1, "", 1, status};
      list->Add(&record);
    }
  } catch (...) {
    list->Clear();  // the host gets an empty list rather than an error it cannot take
  }
  return list;
}

void ZunVST3SupportPluginMgr::ValidatePlugins(IZunEffectInfoList* classes) {
  try {
    if (classes) MarkForExamination(classes);
    std::vector<VST_Class_Spec> ignored;
    ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
    CacheBusy busy(cache);
    cache.ValidateClasses(ignored);
  } catch (...) {
  }
  BridgeEntry::InvalidateClassList();
}

bool ZunVST3SupportPluginMgr::InvalidatePlugins(int32_t mode, void*, IZunEffectInfoList* classes) {
  if (mode != 0) return false;
  if (!classes) return true;
  try {
    MarkForExamination(classes);
  } catch (...) {
    BridgeEntry::InvalidateClassList();
    return false;
  }
  BridgeEntry::InvalidateClassList();
  return true;
}

// ---------------------------------------------------------------------------------------------

namespace BridgeEntry {

namespace {

bool gModuleRecorded = false;
bool gClassListValid = false;

std::vector<VST_Class_Spec>& List() {
  static std::vector<VST_Class_Spec> list;
  return list;
}

}  // namespace

IZunEffectSubPluginMgr* PluginManagerFunction() {
  try {
    if (!HostVersionAccepted()) return nullptr;
    return new ZunVST3SupportPluginMgr();
  } catch (...) {
    return nullptr;
  }
}

void* PluginFactoryFunction(void* module, const void* typeId, int32_t index) {
  try {
    if (!HostVersionAccepted()) return nullptr;
    if (!typeId || std::memcmp(typeId, bridge::kFactoryTypeIID, 16) != 0) return nullptr;
    if (!gModuleRecorded) {
      BundleResources::SetBundle(module);
      SetBridgePluginName(BundleResources::GetString(2).fText.c_str());
      gModuleRecorded = true;
    }
    if (index == 0) gClassListValid = false;
    if (!gClassListValid) {
      std::vector<VST_Class_Spec> usable;
      ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
      CacheBusy busy(cache);
      List() = std::move(cache.ValidateClasses(usable));
      gClassListValid = true;
    }
    if (index < 0 || index >= static_cast<int32_t>(List().size())) return nullptr;
    IZunEffectClass* object = new ZunVST3SupportClass(List()[static_cast<size_t>(index)]);
    return object;
  } catch (...) {
    return nullptr;
  }
}

void PluginUnloadFunction() {
  try {
    if (ZunVST3InfoCache::Exists()) ZunVST3InfoCache::DestroyInstance();
  } catch (...) {
  }
}

const std::vector<VST_Class_Spec>& ClassList() { return List(); }
bool ClassListValid() { return gClassListValid; }
void InvalidateClassList() { gClassListValid = false; }

}  // namespace BridgeEntry
