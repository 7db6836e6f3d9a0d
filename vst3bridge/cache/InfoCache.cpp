#include "cache/InfoCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Validation/ZunVST3ValidationDlg.h"
#include "cache/ClassInfoGathering.h"
#include "cache/StreamFields.h"
#include "host/IVexaIdleChore.h"
#include "host/IZunHostClient.h"
#include "host/VexaAudioSystem.h"
#include "host/VexaPublicObjects.h"
#include "shell/BundleResources.h"
#include "shell/Errors.h"
#include "shell/HostReports.h"
#include "shell/ModuleLoading.h"
#include "shell/ObjectModel.h"
#include "shell/Ticks.h"
#include "shell/VSTWrapper.h"

namespace {

ZunVST3InfoCache* gInstance = nullptr;

// The least a cache entry takes: an empty module name, the id, a record without texts,
// parameters or formats, and its magic.
constexpr int64_t kMinEntrySize = 1 + 16 + 47 + 4;

// The host's client object is its information object.
IZunHostClient* HostClient(VexaCOM::IVexaUnknown* client) {
  return static_cast<IZunHostClient*>(client);
}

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
    : fIdler(new Idler()),
      fClient(client),
      fInfoJournal(
          new bridge::ValidationTempFileMgr<savedInfo>(HostClient(client), "zun_vst3_info")),
      fLastJournal(
          new bridge::ValidationTempFileMgr<VST_Class_Spec>(HostClient(client), "zun_vst3_last")),
      fStateJournal(
          new bridge::ValidationTempFileMgr<ValState>(HostClient(client), "zun_vst3_val_state")) {}

ZunVST3InfoCache::~ZunVST3InfoCache() {
  if (fIdler->fRegistered) {
    fIdler->fRegistered = false;
    VPO_CancelIdleChore(fIdler);
  }
  fInfoJournal->Release();
  fLastJournal->Release();
  fStateJournal->Release();
  fIdler->Release();
}

bool ZunVST3InfoCache::ChoreRegistered() const { return fIdler->fRegistered; }

ZunVST3InfoCache& ZunVST3InfoCache::Instance() {
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client) throw -1;
  if (!gInstance) {
    gInstance = new ZunVST3InfoCache(client);
  } else {
    gInstance->fClient = client;
    gInstance->fStateJournal->SetHost(HostClient(client));
  }
  return *gInstance;
}

bool ZunVST3InfoCache::Exists() { return gInstance != nullptr; }

void ZunVST3InfoCache::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void ZunVST3InfoCache::Load() {
  if (fLoaded) return;
  IVexaStream* stream = ZUNPRIV0000B();
  if (!fRecords.empty()) bridge::ReportAssert("fInfo.size() == 0");
  fRecords.clear();
  if (!stream) {
    bridge::ReportDebug("ZunVST3InfoCache", "no cached VST info");
  } else {
    try {
      VexaErrorInfo error{};
      stream->Open(&error, 1);
      ThrowVexaException(error);
      if (stream->GetSize(&error) > 0) {
        std::map<Key, Entry> read;
        const int32_t magic = bridge::ReadInt32(*stream);
        const int32_t version = bridge::ReadInt32(*stream);
        if (magic == bridge::kOurMagicNum && version == kStreamVersion) {
          const int32_t count = bridge::ReadInt32(*stream);
          bridge::CheckCount(*stream, count, kMinEntrySize);
          for (int32_t i = 0; i < count; ++i) {
            Key key;
            key.Read(*stream);
            ClassInfo info;
            info.Read(*stream);
            read[key] = Entry{std::move(info), 0};
          }
          fRecords = std::move(read);
        } else {
          bridge::ReportDebug("ZunVST3InfoCache", "magic and vers don't match VST info");
        }
      }
    } catch (...) {
      fRecords.clear();
      bridge::ReportDebug("ZunVST3InfoCache", "exception during VST info read");
    }
    stream->Release();
  }
  fLoaded = true;
}

void ZunVST3InfoCache::MarkDirty() {
  fDirty = true;
  fSaveTime = bridge::Ticks() + 60;
  if (!fIdler->fRegistered) {
    fIdler->fRegistered = true;
    VPO_RegisterIdleChore(fIdler);
  }
}

bool ZunVST3InfoCache::Save() {
  if (!fDirty) return true;
  IVexaStream* stream = ZUNPRIV0000B();
  if (!stream) return false;  // nowhere to keep it: the journals still hold the verdicts
  bool saved = true;
  try {
    VexaErrorInfo error{};
    stream->Open(&error, 3);
    ThrowVexaException(error);
    bridge::WriteInt32(*stream, bridge::kOurMagicNum);
    bridge::WriteInt32(*stream, kStreamVersion);
    bridge::WriteInt32(*stream, static_cast<int32_t>(fRecords.size()));
    for (const auto& [key, entry] : fRecords) {
      key.Write(*stream);
      entry.fInfo.Write(*stream);
    }
    ZUNPRIV0000C(stream);
  } catch (...) {
    saved = false;
  }
  stream->Release();
  if (!saved) {
    fDirty = true;
    return false;
  }
  ZUNPRIV0000D();
  fInfoJournal->Clear();
  fStateJournal->Clear();
  fLastJournal->Clear();
  fDirty = false;
  return true;
}

ZunVST3InfoCache::Entry* ZunVST3InfoCache::Find(const std::string& module, const ClassID& id) {
  auto it = fRecords.find(Key{module, id});
  return it == fRecords.end() ? nullptr : &it->second;
}

void ZunVST3InfoCache::Store(const VST_Class_Spec& spec, ClassInfo info) {
  Busy busy(fBusy);
  Load();
  fRecords[KeyOf(spec)] = Entry{std::move(info), 0};
}

void ZunVST3InfoCache::ListClasses(std::vector<VST_Class_Spec>& out,
                                   const std::vector<VST_DLL_Info>& modules, int32_t flags) {
  Busy busy(fBusy);
  Load();
  // A class the host gives no verdict on is offered.
  auto offered = [&](const VST_Class_Spec& spec) {
    bool offer = true;
    return (flags & 4) || !AskHostVerdict(spec, offer) || offer;
  };
  for (const VST_DLL_Info& module : modules) {
    const VST_Class_Spec moduleEntry(module, ClassID{}, StripVst3Suffix(module));
    bool classFound = false, moduleFailed = false;
    for (auto it = fRecords.lower_bound(Key{module.fName, ClassID{}});
         it != fRecords.end() && it->first.fModule == module.fName; ++it) {
      if (it->first.fClassID == ClassID{}) {
        moduleFailed = it->second.fInfo.fState != kNotExamined;
        continue;
      }
      classFound = true;
      VST_Class_Spec spec(module, it->first.fClassID, it->second.fInfo.fName);
      if (offered(spec)) out.push_back(std::move(spec));
    }
    if (!classFound && ((flags & 1) || ((flags & 2) && !moduleFailed)) && offered(moduleEntry))
      out.push_back(moduleEntry);
  }
}

const ZunVST3InfoCache::ValState* ZunVST3InfoCache::ApplyStateJournal(const VST_Class_Spec& spec) {
  const ValState* item = fStateJournal->FindNewest(spec);
  if (item) fRecords[KeyOf(spec)].fInfo = item->fInfo;
  return item;
}

std::vector<VST_Class_Spec> ZunVST3InfoCache::BuildExaminationList(
    const std::vector<VST_Class_Spec>& specs) {
  Busy busy(fBusy);
  Load();
  std::vector<VST_Class_Spec> examine;
  for (const VST_Class_Spec& spec : specs) {
    if (spec.fClassID == ClassID{}) {
      examine.push_back(spec);
      continue;
    }
    // The host's request to examine the class again is newer than any journaled verdict.
    if (const Entry* entry = Find(spec.fInfo.fName, spec.fClassID); entry && entry->fReexamine) {
      examine.push_back(spec);
      continue;
    }
    bool needed = NeedsExamination(spec);
    if (ApplyStateJournal(spec)) {
      const ClassInfo& info = fRecords[KeyOf(spec)].fInfo;
      needed = info.fState == kNotExamined || info.fVersion != spec.fInfo.getVersion();
    }
    if (needed) examine.push_back(spec);
  }
  return examine;
}

std::vector<VST_Class_Spec>& ZunVST3InfoCache::ValidateClasses(std::vector<VST_Class_Spec>& out) {
  fInfoJournal->Load();
  fLastJournal->Load();
  fStateJournal->Load();
  Busy busy(fBusy);
  Load();
  const std::vector<VST_DLL_Info> modules = GetHostVST3DllList();
  std::vector<VST_Class_Spec> listed;
  ListClasses(listed, modules, 2);
  const std::vector<VST_Class_Spec> examine = BuildExaminationList(listed);
  if (!examine.empty()) {
    ShowHostStatus(BundleResources::GetString(17).fText);  // "Validating VST3s"
    ZunVST3ValidationDlg dialog(*this, examine, BundleResources::RecordedBundle());
    dialog.RunModal();
  }
  listed.clear();
  ListClasses(listed, modules, 0);
  out.clear();
  for (const VST_Class_Spec& spec : listed) {
    bool offer = false;
    const bool answered = AskHostVerdict(spec, offer);
    if (answered && !offer) continue;
    ClassInfo info;
    if ((GetCachedInfo(spec, info, true) && info.fIDWord1 != 0 && info.Passed()) ||
        (answered && offer))
      out.push_back(spec);
  }
  return out;
}

bool ZunVST3InfoCache::GetCachedInfo(const VST_Class_Spec& spec, ClassInfo& out, bool refresh) {
  Busy busy(fBusy);
  try {
    Load();
    Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
    if (entry) {
      if (spec.fInfo.getVersion() == 0) bridge::ReportAssert("effect.getVersion() != 0");
      if (refresh) {
        bool offer = false;
        const bool answered = AskHostVerdict(spec, offer);
        if ((entry->fInfo.Passed() && !entry->fInfo.fName.empty()) || (answered && offer))
          RefreshInProcess(spec, *entry);
      }
      out = entry->fInfo;
      return true;
    }
  } catch (...) {
  }
  out = ClassInfo();
  return false;
}

bool ZunVST3InfoCache::RefreshInProcess(const VST_Class_Spec& spec, Entry& entry) {
  if (const savedInfo* item = fInfoJournal->FindNewest(spec)) {
    entry.fInfo = item->fInfo;
    MarkDirty();
    return true;
  }
  if (fLastJournal->FindNewest(spec)) {
    entry.fInfo.fState = kFailed;  // the host ended while loading it here
    MarkDirty();
    return false;
  }
  if (spec.fInfo.getVersion() == entry.fInfo.fVersion) return false;
  fLastJournal->Store(spec);
  ShowGatheringInfoStatus(spec.fClassName);
  try {
    std::unique_ptr<VSTWrapper> wrapper =
        VSTWrapper::Create(FindSharedBySpec(spec.fInfo.fPath), spec);
    if (!wrapper) return false;  // the last journal keeps the class: failed next time
    MarkDirty();
    bridge::FillClassInfo(entry.fInfo, *wrapper);
    entry.fInfo.fChannelFormats = bridge::ProbeChannelFormats(*wrapper, entry.fInfo.fIsInstrument);
    entry.fInfo.fVersion = spec.fInfo.getVersion();
  } catch (...) {
    fLastJournal->DeleteLastStored();
    entry.fInfo.fState = kFailed;
    MarkDirty();
    return false;
  }
  fLastJournal->DeleteLastStored();
  fInfoJournal->Store(savedInfo{spec, entry.fInfo});
  return true;
}

void ZunVST3InfoCache::SetState(const VST_Class_Spec& spec, int32_t state, IVexaStream* stream) {
  Busy busy(fBusy);
  Load();
  const Key key = KeyOf(spec);
  auto it = fRecords.find(key);
  // Filed only once the record from the stream has been read whole: a class the cache did
  // not hold gets no entry from a record that cannot be read.
  ClassInfo info;
  if (it == fRecords.end()) {
    info.InitFromSpec(spec);
  } else {
    if (!(it->first == key)) bridge::ReportAssert("(*iter).first == key");
    info = it->second.fInfo;
  }
  if (stream) info.Read(*stream);
  info.fState = state;
  info.fVersion = spec.fInfo.getVersion();
  Entry& entry = fRecords[key];
  entry.fInfo = std::move(info);
  entry.fReexamine = 0;
  // Items an earlier process journaled for the class are older than this verdict.
  fStateJournal->ForgetItemsOf(spec);
  fStateJournal->Store(ValState{spec, entry.fInfo});
  MarkDirty();
}

bool ZunVST3InfoCache::NeedsExamination(const VST_Class_Spec& spec) {
  Busy busy(fBusy);
  Load();
  const Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  return !entry || entry->fReexamine == 1 || entry->fInfo.fState == kNotExamined ||
         entry->fInfo.fVersion != spec.fInfo.getVersion();
}

bool ZunVST3InfoCache::AskHostVerdict(const VST_Class_Spec& spec, bool& offer) {
  Busy busy(fBusy);
  Load();  // the state code sent is the saved one
  VexaCOM::IVexaUnknown* client = nullptr;
  if (!ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) || !client) return false;
  StringRecord key;
  if (!spec.CacheKey(key)) return false;  // a class the host cannot name gets no verdict
  const Entry* entry = Find(spec.fInfo.fName, spec.fClassID);
  const ZunClassVerdictQuery query{key.fText.c_str(), 0,
                                   entry ? StateToHostCode(entry->fInfo.fState) : 0};
  uint8_t answer[2] = {0, 0};
  if (!HostClient(client)->Request(kZunRequestClassVerdict, &query, answer) || answer[0] == 0)
    return false;
  offer = answer[1] != 0;
  return true;
}

int32_t ZunVST3InfoCache::StateToHostCode(int32_t state, const char* reporter) {
  if (state >= kPassed) return 1;
  switch (state) {
    case kNotExamined: return 0;
    case kFailed: return 2;
    case ClassInfo::kSkipped: return 3;
    case ClassInfo::kMarkedInvalid: return 4;
    case kIncompatibleVersion: return 5;
    case kUseHostFormatVersion: return 6;
    default: bridge::ReportDebug(reporter, "UnknownCode"); return 0;
  }
}

bool ZunVST3InfoCache::GetDisplayName(const VST_Class_Spec& spec, std::string& out) {
  Busy busy(fBusy);
  Load();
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
