#include "cache/InfoCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/IVexaIdleChore.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "shell/HostReports.h"
#include "shell/ObjectModel.h"
#include "shell/Ticks.h"

namespace {

ZunVST3InfoCache* gInstance = nullptr;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An ending counts only where the suffix occurs first: "Mono Delay Mono" does not end in "mono".
bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return Upper(text).find(Upper(suffix)) == text.size() - suffix.size();
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The cache's idle chore: ends a pending change once it is due and no cache operation runs.
class ZunVST3InfoCache::Idler final
    : public bridge::HostObject<IVexaIdleChore, bridge::kVexaIdleChoreIID> {
 public:
  bool IsOneShot() override { return false; }
  int32_t GetPeriod() override { return 10; }
  void DoIdle() override {
    ZunVST3InfoCache* cache = nullptr;
    try {
      cache = &ZunVST3InfoCache::Instance();
    } catch (...) {
      return;  // the host gives no client object just now; try again at the next call
    }
    if (cache->fBusy) return;
    if (cache->fSaveTime < bridge::Ticks() && cache->Save()) {
      fRegistered = false;
      VPO_CancelIdleChore(this);  // may release the host's reference: nothing after this
    }
  }
  bool fRegistered = false;
};

ZunVST3InfoCache::ZunVST3InfoCache(VexaCOM::IVexaUnknown* client)
    : fIdler(new Idler()), fClient(client) {}

ZunVST3InfoCache::~ZunVST3InfoCache() {
  if (fIdler->fRegistered) {
    fIdler->fRegistered = false;
    VPO_CancelIdleChore(fIdler);
  }
  fIdler->Release();
}

bool ZunVST3InfoCache::ChoreRegistered() const { return fIdler->fRegistered; }

ZunVST3InfoCache& ZunVST3InfoCache::Instance() {
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client) throw -1;
  if (!gInstance)
    gInstance = new ZunVST3InfoCache(client);
  else
    gInstance->fClient = client;
  return *gInstance;
}

bool ZunVST3InfoCache::Exists() { return gInstance != nullptr; }

void ZunVST3InfoCache::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void ZunVST3InfoCache::Load() { fLoaded = true; }

void ZunVST3InfoCache::ScheduleSave() {
  fDirty = true;
  fSaveTime = bridge::Ticks() + 60;
  if (!fIdler->fRegistered) {
    fIdler->fRegistered = true;
    VPO_RegisterIdleChore(fIdler);
  }
}

// The records live in this process only: ending the change is all a save does here.
bool ZunVST3InfoCache::Save() {
  fDirty = false;
  return true;
}

ZunVST3InfoCache::Entry* ZunVST3InfoCache::Find(const std::string& module, const ClassID& id) {
  auto it = fRecords.find({module, id});
  return it == fRecords.end() ? nullptr : &it->second;
}

void ZunVST3InfoCache::Store(const VST_Class_Spec& spec, ClassInfo info) {
  fRecords[{spec.fInfo.fName, spec.fClassID}] = Entry{std::move(info), 0};
}

void ZunVST3InfoCache::ListClasses(std::vector<VST_Class_Spec>& out,
                                   const std::vector<VST_DLL_Info>& modules, int32_t flags) {
  Busy busy(fBusy);
  for (const VST_DLL_Info& module : modules) {
    bool known = false;
    for (const auto& [key, entry] : fRecords) {
      if (key.fModule != module.fName) continue;
      known = true;
      // Without flag 4 the host's client may refuse a class; the stand-in has no such client.
      out.push_back(VST_Class_Spec{module, key.fClassID, entry.fInfo.fName});
    }
    if (!known && (flags & 1)) out.push_back(VST_Class_Spec{module, ClassID{}, module.fName});
  }
}

std::vector<VST_Class_Spec>& ZunVST3InfoCache::ValidateClasses(std::vector<VST_Class_Spec>& out) {
  Busy busy(fBusy);
  Load();
  std::vector<VST_Class_Spec> listed;
  ListClasses(listed, GetHostVST3DllList(), 0);
  out.clear();
  for (const VST_Class_Spec& spec : listed) {
    ClassInfo info;
    if (GetCachedInfo(spec, info, true) && info.fIDWord1 != 0 && info.Passed()) out.push_back(spec);
  }
  return out;
}

bool ZunVST3InfoCache::GetCachedInfo(const VST_Class_Spec& spec, ClassInfo& out, bool) {
  Busy busy(fBusy);
  Load();
  Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  if (!entry) {
    out = ClassInfo();
    return false;
  }
  if (spec.fInfo.getVersion() == 0) bridge::ReportAssert("effect.getVersion() != 0");
  out = entry->fInfo;
  return true;
}

bool ZunVST3InfoCache::GetDisplayName(const VST_Class_Spec& spec, std::string& out) {
  Busy busy(fBusy);
  Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  if (!entry) return false;
  out = DisplayName(entry->fInfo);
  return true;
}

std::string ZunVST3InfoCache::StripCompanySuffix(const ClassInfo& info) {
  std::string vendor = info.fVendor;
  for (const std::string suffix :
       {", Inc.", ", Inc", " Inc.", " Inc", ", GmbH.", ", GmbH", " GmbH.", " GmbH"}) {
    if (EndsWithNoCase(vendor, suffix)) vendor.resize(vendor.size() - suffix.size());
  }
  return vendor;
}

std::string ZunVST3InfoCache::DisplayName(const ClassInfo& info) {
  std::string name = info.fName;
  const std::string vendor = StripCompanySuffix(info);
  const size_t at = name.find(vendor);
  if (!vendor.empty() && at != std::string::npos && vendor.size() + 3 < name.size())
    name.erase(at, vendor.size());
  if (EndsWithNoCase(name, "stereo")) name.resize(name.size() - 6);
  if (EndsWithNoCase(name, "mono")) name.resize(name.size() - 4);
  return TrimBlanks(name);
}

ZunVST3InfoCache::ClassInfo ZunVST3InfoCache::DefaultClassInfo(const VST_Class_Spec& spec) {
  ClassInfo info;
  info.InitFromSpec(spec);
  return info;
}
