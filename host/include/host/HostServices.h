#pragma once
// Host services beyond audio: the reports plug-ins make, their idle chores, and what the host
// keeps for the VST 3 bridge (the modules it found, the bridge's cache storage, its client
// object). One instance per process, like the host model.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/com/VexaCOM.h"

class IVexaIdleChore;

namespace vexahost {

class __attribute__((visibility("default"))) HostServices {
 public:
  static HostServices& Get();

  // No reports, no chores, VST 3 folders from the environment, no stored cache.
  void Reset();

  // Assertions ("assert EXPRESSION") and debug messages ("debug SOURCE: MESSAGE"), in order.
  std::vector<std::string> Reports() const;
  void ClearReports();
  void NoteReport(std::string report);
  // The same from any thread, the audio thread included: the parts are joined into a slot
  // made at start, with no allocation and no lock (a report past kReportBytes is cut; one
  // made while kReportSlots wait unread is lost, and counted).
  void NoteReportParts(std::initializer_list<std::string_view> parts);
  static constexpr size_t kReportSlots = 1024;
  static constexpr size_t kReportBytes = 480;
  static_assert((kReportSlots & (kReportSlots - 1)) == 0, "a power of two");

  // Registered chores hold a reference until they are cancelled.
  void RegisterIdleChore(IVexaIdleChore* chore);
  void CancelIdleChore(IVexaIdleChore* chore);
  int32_t IdleChoreCount() const;
  // Runs, on the calling thread, every chore whose period has passed since its last run (a
  // newly registered chore is due at once); the host's GUI loop calls it. `evenIfNotDue` runs
  // every chore now, as the host does before it reads what chores keep up to date.
  void RunIdleChores(bool evenIfNotDue = false);

  // Folders searched for ".vst3" bundles, in order: VST3_PATH's (colon-separated) when it is
  // set, then $HOME/.vst3, /usr/local/lib/vst3 and /usr/lib/vst3. Tests may set their own.
  void SetVST3Folders(std::vector<std::string> folders);
  std::vector<std::string> VST3Folders() const;
  struct VST3Module {
    std::string path;  // the bundle folder
    std::string name;  // its name without ".vst3"
    int64_t stamp;     // the binary's modification time in nanoseconds; never 0
  };
  // Bundles of each folder in name order; a folder's bundle hides a later one of the same name.
  std::vector<VST3Module> ScanVST3Modules() const;

  // The bridge's information cache as the host stores it. A host may keep no storage at all
  // (tests switch it off); it keeps it by default.
  void SetCacheStorage(bool available);
  bool CacheStorageAvailable() const;
  bool HasStoredCache() const;
  std::vector<uint8_t> StoredCache() const;
  void StoreCache(std::vector<uint8_t> bytes);
  void NoteCacheSaveEnded();
  int32_t CacheSavesEnded() const;

  // The host's client object, as hook 11 hands it out (the host keeps it for the process);
  // it is an IZunHostClient.
  VexaCOM::IVexaUnknown* ClientObject();

  // The item journals a plug-in keeps through the client object: each name's items in the
  // order they were stored, with the file names the host gave them. A host may refuse to
  // store (tests switch it off).
  struct JournalItem {
    std::string fileName;
    std::vector<uint8_t> bytes;
  };
  std::vector<JournalItem> Journal(const std::string& name) const;
  void SetJournalStorage(bool available);
  // What the host answers when a plug-in asks for its verdict on a class key: offer or
  // withhold; keys without a verdict get no answer. The last state code asked with a key.
  void SetClassVerdict(const std::string& key, bool offer);
  int32_t LastStateCodeAsked(const std::string& key) const;
  // The last verdict text a plug-in handed for a class key; empty when none.
  std::string ClassMessage(const std::string& key) const;
  // The automation resolution (request 19; none after Reset) and the immediate-bypass flag
  // (request 32; 0 after Reset) the client answers.
  void SetAutomationResolution(float milliseconds);
  void SetImmediateBypass(int32_t flag);
  // The client's side of the requests (IZunHostClient::Request).
  bool ClientRequest(int32_t number, const void* first, void* second);

 private:
  HostServices();
  // Moves the reports waiting in the slots to fReports; under fMutex.
  void TakePendingReports() const;
  struct ReportSlot {
    std::atomic<size_t> sequence;
    uint32_t length;
    char text[kReportBytes];
  };
  struct Chore {
    IVexaIdleChore* chore;
    uint64_t lastRun;
    bool ran;
  };
  mutable std::recursive_mutex fMutex;
  mutable std::vector<std::string> fReports;
  // A bounded queue for any number of writers (the reader holds fMutex).
  std::unique_ptr<ReportSlot[]> fSlots;
  std::atomic<size_t> fSlotWrite{0};
  mutable std::atomic<size_t> fSlotRead{0};
  mutable std::atomic<uint64_t> fReportsLost{0};
  std::vector<Chore> fChores;
  bool fFoldersSet = false;
  std::vector<std::string> fFolders;
  bool fCacheStorage = true;
  bool fHasCache = false;
  std::vector<uint8_t> fCache;
  int32_t fSavesEnded = 0;
  bool fJournalStorage = true;
  int64_t fNextItem = 1;
  std::map<std::string, std::vector<JournalItem>> fJournals;
  std::map<std::string, bool> fVerdicts;
  std::map<std::string, int32_t> fStateCodesAsked;
  std::map<std::string, std::string> fClassMessages;
  bool fHasResolution = false;
  float fResolution = 0.0f;
  int32_t fImmediateBypass = 0;
};

}  // namespace vexahost
