#pragma once
// What the bridge knows of every VST 3 class it has met, kept in a stream the host stores for
// it: read once per process, changed in memory, written back by an idle chore a second after
// the last change. Recorded states and refreshed records also go at once to the host's item
// journals, so that a host that ends before the save loses none of them; a save clears them.
//
// The cache stream: int32 OUR_MAGIC_NUM, int32 version 4, int32 count, then in key order each
// key (module name, 16 id bytes) and its class record. A stream that cannot be read whole
// loads as an empty cache.
//
// Examining classes is not part of this cache: a class that needs it is listed, not examined.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/VST3Records.h"
#include "cache/ValidationTempFileMgr.h"
#include "core/com/VexaCOM.h"

class ZunVST3InfoCache {
 public:
  using ClassInfo = bridge::ClassInfo;
  using ParamRecord = bridge::ParamRecord;
  using ChannelFormat = bridge::ChannelFormat;
  using Key = VST3ClassKey;
  using savedInfo = bridge::ClassItem;
  using ValState = bridge::ClassItem;
  // Validation states of a record.
  static constexpr int32_t kFailed = ClassInfo::kFailed;
  static constexpr int32_t kNotExamined = ClassInfo::kNotExamined;
  static constexpr int32_t kIncompatibleVersion = ClassInfo::kIncompatibleVersion;
  static constexpr int32_t kUseHostFormatVersion = ClassInfo::kUseHostFormatVersion;
  static constexpr int32_t kPassed = ClassInfo::kPassed;
  static constexpr int32_t kStreamVersion = 4;

  // The process-wide cache around the host's client object (hook 11). Raises the integer -1
  // when the host gives none; a later call hands the state journal the object it gives.
  static ZunVST3InfoCache& Instance();
  static bool Exists();
  // What the unload export does: the cache goes without a save; the journals keep their items.
  static void DestroyInstance();

  bool fBusy = false;

  void Load();  // once per process
  // Writes a pending change to the host's stream and clears the journals. Without a host
  // stream, or when writing fails, the save fails: the change stays pending, the journals keep
  // their items and the chore tries again.
  bool Save();
  // Marks a change and registers the idle chore that saves a second (60 ticks) later, on the
  // host's GUI thread, once no cache operation runs.
  void MarkDirty();
  bool ChangePending() const { return fDirty; }
  bool ChoreRegistered() const;

  struct Entry {
    ClassInfo fInfo;
    int32_t fReexamine = 0;  // 1: examine the class again
  };
  Entry* Find(const std::string& module, const ClassID& id);
  const std::map<Key, Entry>& Records() const { return fRecords; }
  // Files a record under the class entry's key as it stands (loading the cache first).
  void Store(const VST_Class_Spec& spec, ClassInfo info);

  // For each module: an entry for each class the cache knows of it, the host withholding none
  // unless flag 4; for a module without known classes, its module entry (zero id, the name
  // without ".vst3") with flag 1, or with flag 2 unless a module-level record of a state
  // other than 1 is filed for it.
  void ListClasses(std::vector<VST_Class_Spec>& out, const std::vector<VST_DLL_Info>& modules,
                   int32_t flags);
  // The class entries that need examination, each first brought up to the state journal;
  // a class the host handed back for examination is kept without it.
  std::vector<VST_Class_Spec> BuildExaminationList(const std::vector<VST_Class_Spec>& specs);
  // The newest state-journal item of the entry's class, filed in the cache (not marked as a
  // change), or none.
  const ValState* ApplyStateJournal(const VST_Class_Spec& spec);
  // The classes to offer, in listing order: those that passed with a non-zero second class
  // code, and those the host asks for; none the host withholds.
  std::vector<VST_Class_Spec>& ValidateClasses(std::vector<VST_Class_Spec>& out);

  // With `refresh`, a class that passed, or that the host asks for, is first brought up to
  // date: from the info journal, as failed when the last journal names it, or by loading it
  // here when its module's stamp changed.
  bool GetCachedInfo(const VST_Class_Spec& spec, ClassInfo& out, bool refresh);
  // Files a state (and, from a stream, the class record) and journals it at once.
  void SetState(const VST_Class_Spec& spec, int32_t state, IVexaStream* stream = nullptr);
  bool NeedsExamination(const VST_Class_Spec& spec);
  bool GetDisplayName(const VST_Class_Spec& spec, std::string& out);
  // The host's verdict on a class: false when it gives none; else whether to offer it.
  bool AskHostVerdict(const VST_Class_Spec& spec, bool& offer);
  // The number the host is given for a state: 0 not examined, 1 passed, 2 failed, 3 skipped,
  // 4 marked invalid, 5 incompatible, 6 a host-format version exists; others 0, reported as
  // coming from `reporter`.
  static int32_t StateToHostCode(int32_t state, const char* reporter = "ZunVST3InfoCache");

  // The class name without the vendor's name (when the name is more than 3 bytes longer), a
  // trailing "stereo" and then "mono" (any case, where that is the text's first occurrence),
  // and leading and trailing blanks.
  static std::string DisplayName(const ClassInfo& info);
  // The vendor without the company endings ", Inc.", ", Inc", " Inc.", " Inc", ", GmbH.",
  // ", GmbH", " GmbH." and " GmbH", tried in that order, each removed when it ends the text.
  static std::string StripCompanySuffix(const ClassInfo& info);
  static ClassInfo DefaultClassInfo(const VST_Class_Spec& spec);

  bridge::ValidationTempFileMgr<savedInfo>& InfoJournal() { return *fInfoJournal; }
  bridge::ValidationTempFileMgr<VST_Class_Spec>& LastJournal() { return *fLastJournal; }
  bridge::ValidationTempFileMgr<ValState>& StateJournal() { return *fStateJournal; }

 private:
  class Idler;
  explicit ZunVST3InfoCache(VexaCOM::IVexaUnknown* client);
  ~ZunVST3InfoCache();
  bool RefreshInProcess(const VST_Class_Spec& spec, Entry& entry);
  // Sets the busy flag for a scope and puts the earlier value back.
  struct Busy {
    explicit Busy(bool& flag) : fFlag(flag), fWas(flag) { fFlag = true; }
    ~Busy() { fFlag = fWas; }
    bool& fFlag;
    bool fWas;
  };

  Idler* fIdler;
  VexaCOM::IVexaUnknown* fClient;
  bool fDirty = false;
  int64_t fSaveTime = 0;  // in ticks
  bool fLoaded = false;
  std::map<Key, Entry> fRecords;
  bridge::ValidationTempFileMgr<savedInfo>* fInfoJournal;
  bridge::ValidationTempFileMgr<VST_Class_Spec>* fLastJournal;
  bridge::ValidationTempFileMgr<ValState>* fStateJournal;
};
