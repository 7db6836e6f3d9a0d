#include "host/HostServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "host/IVexaIdleChore.h"
#include "host/IZunHostClient.h"
#include "host/MemoryVexaStream.h"
#include "win/Clock.h"

namespace vexahost {

namespace fs = std::filesystem;

namespace {

// Ticks of 1/60 second, as plug-ins count their periods.
uint64_t Ticks() { return (win::GetTickCount64() * 3 + 25) / 50; }

class HostClient final : public IZunHostClient {
 public:
  IVexaStream* NewStream(VexaErrorInfo*) override { return MemoryVexaStream::Create(); }
  bool Request(int32_t number, const void* first, void* second) override {
    return HostServices::Get().ClientRequest(number, first, second);
  }
  int32_t QueryInterface(const void* iid, void** out) override {
    static const uint8_t kRoot[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    if (!out) return VexaCOM::kE_NOINTERFACE;
    if (iid && std::memcmp(iid, kRoot, 16) == 0) {
      *out = this;
      return VexaCOM::kS_OK;
    }
    *out = nullptr;
    return VexaCOM::kE_NOINTERFACE;
  }
  int32_t AddRef() override { return 1; }  // lives as long as the process
  int32_t Release() override { return 1; }
};

}  // namespace

HostServices::HostServices() : fSlots(new ReportSlot[kReportSlots]) {
  for (size_t i = 0; i < kReportSlots; ++i) fSlots[i].sequence.store(i, std::memory_order_relaxed);
  Reset();
}

HostServices& HostServices::Get() {
  static HostServices* services = new HostServices;  // lives as long as the process
  return *services;
}

void HostServices::Reset() {
  std::vector<Chore> chores;
  {
    std::lock_guard lock(fMutex);
    TakePendingReports();
    fReports.clear();
    fReportsLost.store(0, std::memory_order_relaxed);
    chores.swap(fChores);
    fFoldersSet = false;
    fFolders.clear();
    fCacheStorage = true;
    fHasCache = false;
    fCache.clear();
    fSavesEnded = 0;
    fJournalStorage = true;
    fJournals.clear();
    fVerdicts.clear();
    fStateCodesAsked.clear();
    fClassMessages.clear();
    fHasResolution = false;
    fImmediateBypass = 0;
  }
  for (const Chore& c : chores) c.chore->Release();
}

std::vector<std::string> HostServices::Reports() const {
  std::lock_guard lock(fMutex);
  TakePendingReports();
  return fReports;
}

void HostServices::ClearReports() {
  std::lock_guard lock(fMutex);
  TakePendingReports();
  fReports.clear();
}

namespace {
constexpr size_t kMostReports = 10000;
}

void HostServices::NoteReport(std::string report) {
  std::lock_guard lock(fMutex);
  TakePendingReports();  // keeps the order of reports made from other threads
  if (fReports.size() < kMostReports) fReports.push_back(std::move(report));
}

void HostServices::NoteReportParts(std::initializer_list<std::string_view> parts) {
  const size_t mask = kReportSlots - 1;
  size_t at = fSlotWrite.load(std::memory_order_relaxed);
  ReportSlot* slot = nullptr;
  for (;;) {
    slot = &fSlots[at & mask];
    const size_t sequence = slot->sequence.load(std::memory_order_acquire);
    const auto lead = static_cast<std::ptrdiff_t>(sequence - at);
    if (lead == 0) {
      if (fSlotWrite.compare_exchange_weak(at, at + 1, std::memory_order_relaxed)) break;
    } else if (lead < 0) {
      fReportsLost.fetch_add(1, std::memory_order_relaxed);  // every slot waits unread
      return;
    } else {
      at = fSlotWrite.load(std::memory_order_relaxed);
    }
  }
  size_t length = 0;
  for (std::string_view part : parts) {
    const size_t n = std::min(part.size(), kReportBytes - length);
    std::memcpy(slot->text + length, part.data(), n);
    length += n;
  }
  slot->length = static_cast<uint32_t>(length);
  slot->sequence.store(at + 1, std::memory_order_release);
}

void HostServices::TakePendingReports() const {
  const size_t mask = kReportSlots - 1;
  for (;;) {
    const size_t at = fSlotRead.load(std::memory_order_relaxed);
    ReportSlot& slot = fSlots[at & mask];
    if (slot.sequence.load(std::memory_order_acquire) != at + 1) break;  // none written yet
    if (fReports.size() < kMostReports) fReports.emplace_back(slot.text, slot.length);
    slot.sequence.store(at + kReportSlots, std::memory_order_release);
    fSlotRead.store(at + 1, std::memory_order_relaxed);
  }
  if (const uint64_t lost = fReportsLost.exchange(0, std::memory_order_relaxed);
      lost && fReports.size() < kMostReports)
    fReports.push_back("debug vexahost: " + std::to_string(lost) +
                       " reports made while the host read none were lost");
}

void HostServices::RegisterIdleChore(IVexaIdleChore* chore) {
  if (!chore) return;
  std::lock_guard lock(fMutex);
  for (const Chore& c : fChores)
    if (c.chore == chore) return;
  chore->AddRef();
  fChores.push_back(Chore{chore, 0, false});
}

void HostServices::CancelIdleChore(IVexaIdleChore* chore) {
  IVexaIdleChore* found = nullptr;
  {
    std::lock_guard lock(fMutex);
    auto it = std::find_if(fChores.begin(), fChores.end(),
                           [&](const Chore& c) { return c.chore == chore; });
    if (it == fChores.end()) return;
    found = it->chore;
    fChores.erase(it);
  }
  found->Release();
}

int32_t HostServices::IdleChoreCount() const {
  std::lock_guard lock(fMutex);
  return static_cast<int32_t>(fChores.size());
}

void HostServices::RunIdleChores(bool evenIfNotDue) {
  std::vector<IVexaIdleChore*> due;
  const uint64_t now = Ticks();
  {
    std::lock_guard lock(fMutex);
    for (Chore& c : fChores) {
      int32_t period = std::max(0, c.chore->GetPeriod());
      if (!evenIfNotDue && c.ran && now - c.lastRun < static_cast<uint64_t>(period)) continue;
      c.ran = true;
      c.lastRun = now;
      c.chore->AddRef();  // a chore may cancel itself while it runs
      due.push_back(c.chore);
    }
  }
  for (IVexaIdleChore* chore : due) {
    bool oneShot = chore->IsOneShot();
    chore->DoIdle();
    if (oneShot) CancelIdleChore(chore);
    chore->Release();
  }
}

void HostServices::SetVST3Folders(std::vector<std::string> folders) {
  std::lock_guard lock(fMutex);
  fFoldersSet = true;
  fFolders = std::move(folders);
}

std::vector<std::string> HostServices::VST3Folders() const {
  {
    std::lock_guard lock(fMutex);
    if (fFoldersSet) return fFolders;
  }
  std::vector<std::string> folders;
  if (const char* list = std::getenv("VST3_PATH")) {
    std::string text(list);
    size_t start = 0;
    while (start <= text.size()) {
      size_t colon = text.find(':', start);
      if (colon == std::string::npos) colon = text.size();
      if (colon > start) folders.push_back(text.substr(start, colon - start));
      start = colon + 1;
    }
  }
  if (const char* home = std::getenv("HOME"); home && *home)
    folders.push_back(std::string(home) + "/.vst3");
  folders.push_back("/usr/local/lib/vst3");
  folders.push_back("/usr/lib/vst3");
  return folders;
}

std::vector<HostServices::VST3Module> HostServices::ScanVST3Modules() const {
  std::vector<VST3Module> modules;
  std::set<std::string> seen;
  for (const std::string& folder : VST3Folders()) {
    std::error_code ec;
    std::map<std::string, fs::path> bundles;  // by name, so the order does not depend on the disk
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".vst3" && entry.is_directory(ec))
        bundles.emplace(entry.path().stem().string(), entry.path());
    }
    for (const auto& [name, path] : bundles) {
      if (!seen.insert(name).second) continue;
      // The stamp is the binary's modification time; a bundle without one counts by itself.
      fs::path binary = path / "Contents" / "x86_64-linux" / (name + ".so");
      struct stat info {};
      int64_t stamp = 0;
      if (stat(binary.c_str(), &info) == 0 || stat(path.c_str(), &info) == 0)
        stamp = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
      modules.push_back(VST3Module{path.string(), name, stamp != 0 ? stamp : 1});
    }
  }
  return modules;
}

void HostServices::SetCacheStorage(bool available) {
  std::lock_guard lock(fMutex);
  fCacheStorage = available;
}

bool HostServices::CacheStorageAvailable() const {
  std::lock_guard lock(fMutex);
  return fCacheStorage;
}

bool HostServices::HasStoredCache() const {
  std::lock_guard lock(fMutex);
  return fHasCache;
}

std::vector<uint8_t> HostServices::StoredCache() const {
  std::lock_guard lock(fMutex);
  return fCache;
}

void HostServices::StoreCache(std::vector<uint8_t> bytes) {
  std::lock_guard lock(fMutex);
  fHasCache = true;
  fCache = std::move(bytes);
}

void HostServices::NoteCacheSaveEnded() {
  std::lock_guard lock(fMutex);
  ++fSavesEnded;
}

int32_t HostServices::CacheSavesEnded() const {
  std::lock_guard lock(fMutex);
  return fSavesEnded;
}

VexaCOM::IVexaUnknown* HostServices::ClientObject() {
  static HostClient* client = new HostClient;  // lives as long as the process
  return client;
}

std::vector<HostServices::JournalItem> HostServices::Journal(const std::string& name) const {
  std::lock_guard lock(fMutex);
  auto it = fJournals.find(name);
  return it == fJournals.end() ? std::vector<JournalItem>{} : it->second;
}

void HostServices::SetJournalStorage(bool available) {
  std::lock_guard lock(fMutex);
  fJournalStorage = available;
}

void HostServices::SetClassVerdict(const std::string& key, bool offer) {
  std::lock_guard lock(fMutex);
  fVerdicts[key] = offer;
}

int32_t HostServices::LastStateCodeAsked(const std::string& key) const {
  std::lock_guard lock(fMutex);
  auto it = fStateCodesAsked.find(key);
  return it == fStateCodesAsked.end() ? -1 : it->second;
}

std::string HostServices::ClassMessage(const std::string& key) const {
  std::lock_guard lock(fMutex);
  auto it = fClassMessages.find(key);
  return it == fClassMessages.end() ? std::string() : it->second;
}

void HostServices::SetAutomationResolution(float milliseconds) {
  std::lock_guard lock(fMutex);
  fHasResolution = true;
  fResolution = milliseconds;
}

void HostServices::SetImmediateBypass(int32_t flag) {
  std::lock_guard lock(fMutex);
  fImmediateBypass = flag;
}

bool HostServices::ClientRequest(int32_t number, const void* first, void* second) {
  switch (number) {
    case kZunRequestAutomationResolution: {
      std::lock_guard lock(fMutex);
      if (!second || !fHasResolution) return false;
      std::memcpy(second, &fResolution, sizeof fResolution);
      return true;
    }
    case kZunRequestImmediateBypass: {
      if (!second) return false;
      std::lock_guard lock(fMutex);
      std::memcpy(second, &fImmediateBypass, sizeof fImmediateBypass);
      return true;
    }
    case kZunRequestClassMessage: {
      const auto* key = static_cast<const ZunTextRef*>(first);
      const auto* text = static_cast<const ZunTextRef*>(second);
      if (!key || !text || !key->text || !text->text) return false;
      std::lock_guard lock(fMutex);
      fClassMessages[key->text] = text->text;
      return true;
    }
    case kZunRequestClassVerdict: {
      if (!first || !second) return false;
      ZunClassVerdictQuery query;
      std::memcpy(&query, first, sizeof query);
      if (!query.key) return false;
      uint8_t answer[2] = {0, 0};
      {
        std::lock_guard lock(fMutex);
        fStateCodesAsked[query.key] = query.stateCode;
        if (auto it = fVerdicts.find(query.key); it != fVerdicts.end()) {
          answer[0] = 1;
          answer[1] = it->second ? 1 : 0;
        }
      }
      std::memcpy(second, answer, sizeof answer);
      return true;
    }
    case kZunRequestStoreItem: {
      const auto* name = static_cast<const char*>(first);
      auto* args = static_cast<ZunStoreItemArgs*>(second);
      if (!name || !args || !args->stream || !args->fileName || args->fileNameSize < 1)
        return false;
      VexaErrorInfo error{};
      IVexaStream* stream = args->stream;
      std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, stream->GetSize(&error))));
      const int32_t at = stream->GetPosition(&error);
      stream->SetPosition(&error, 0);
      if (!bytes.empty())
        stream->ReadBytes(&error, bytes.data(), static_cast<int32_t>(bytes.size()));
      stream->SetPosition(&error, at);
      std::lock_guard lock(fMutex);
      if (error.code != 0 || !fJournalStorage) return false;
      const std::string fileName = std::string(name) + "." + std::to_string(fNextItem++);
      fJournals[name].push_back({fileName, std::move(bytes)});
      std::snprintf(args->fileName, static_cast<size_t>(args->fileNameSize), "%s",
                    fileName.c_str());
      return true;
    }
    case kZunRequestReadItems: {
      auto* callback = static_cast<IZunClientIOCallback*>(second);
      if (!first || !callback) return false;
      for (const JournalItem& item : Journal(static_cast<const char*>(first))) {
        MemoryVexaStream* stream =
            MemoryVexaStream::Create(item.bytes.data(), static_cast<int32_t>(item.bytes.size()));
        callback->ReadItem(stream);
        stream->Release();
      }
      return true;
    }
    case kZunRequestClearItems: {
      if (!first) return false;
      std::lock_guard lock(fMutex);
      fJournals.erase(static_cast<const char*>(first));
      return true;
    }
    case kZunRequestDeleteItem: {
      if (!first) return false;
      const std::string fileName = static_cast<const char*>(first);
      std::lock_guard lock(fMutex);
      for (auto& [name, items] : fJournals) {
        for (auto it = items.begin(); it != items.end(); ++it) {
          if (it->fileName != fileName) continue;
          items.erase(it);
          return true;
        }
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace vexahost
