#pragma once
// The information cache as the bridge's entry points use it. This is the stand-in until the
// cache proper arrives: its records live in memory only (nothing is read from or written to
// the host's storage), and no class is examined, so a class counts as usable only when a
// record says it passed. A change is kept pending for a second by the cache's idle chore, as
// the cache proper saves; here ending it writes nothing, as there is nowhere to write.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/VST3Records.h"
#include "core/com/VexaCOM.h"

class ZunVST3InfoCache {
 public:
  using ClassInfo = bridge::ClassInfo;
  using ParamRecord = bridge::ParamRecord;
  using ChannelFormat = bridge::ChannelFormat;
  using Key = VST3ClassKey;
  // Validation states of a record.
  static constexpr int32_t kFailed = ClassInfo::kFailed;
  static constexpr int32_t kNotExamined = ClassInfo::kNotExamined;
  static constexpr int32_t kIncompatibleVersion = ClassInfo::kIncompatibleVersion;
  static constexpr int32_t kUseHostFormatVersion = ClassInfo::kUseHostFormatVersion;
  static constexpr int32_t kPassed = ClassInfo::kPassed;

  // The process-wide cache around the host's client object (hook 11). Raises the integer -1
  // when the host gives none.
  static ZunVST3InfoCache& Instance();
  static bool Exists();
  static void DestroyInstance();  // what the unload export does

  bool fBusy = false;

  void Load();  // once per process
  // Marks a change and registers the idle chore that ends it a second (60 ticks) later, on the
  // host's GUI thread, once no cache operation runs.
  void ScheduleSave();
  bool ChangePending() const { return fDirty; }
  bool ChoreRegistered() const;

  struct Entry {
    ClassInfo fInfo;
    int32_t fReexamine = 0;  // 1: examine the class again
  };
  Entry* Find(const std::string& module, const ClassID& id);
  // What an examination records (the stand-in's only source of records).
  void Store(const VST_Class_Spec& spec, ClassInfo info);

  // Flag 4: every known class; flag 1: a module of which no class is known is listed once,
  // with an all-zero class id and the module's name.
  void ListClasses(std::vector<VST_Class_Spec>& out, const std::vector<VST_DLL_Info>& modules,
                   int32_t flags);
  // The usable classes of the host's modules, in listing order.
  std::vector<VST_Class_Spec>& ValidateClasses(std::vector<VST_Class_Spec>& out);
  bool GetCachedInfo(const VST_Class_Spec& spec, ClassInfo& out, bool refresh);
  bool GetDisplayName(const VST_Class_Spec& spec, std::string& out);

  // The class name without the vendor's name (when the name is more than 3 bytes longer), a
  // trailing "stereo" and then "mono" (any case, where that is the text's first occurrence),
  // and leading and trailing blanks.
  static std::string DisplayName(const ClassInfo& info);
  // The vendor without the company endings ", Inc.", ", Inc", " Inc.", " Inc", ", GmbH.",
  // ", GmbH", " GmbH." and " GmbH", tried in that order, each removed when it ends the text.
  static std::string StripCompanySuffix(const ClassInfo& info);
  // ClassInfo::InitFromSpec as a value.
  static ClassInfo DefaultClassInfo(const VST_Class_Spec& spec);

 private:
  class Idler;
  explicit ZunVST3InfoCache(VexaCOM::IVexaUnknown* client);
  ~ZunVST3InfoCache();
  bool Save();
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
};
