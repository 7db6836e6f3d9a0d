#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestModules.h"
#include "cache/ChannelFormats.h"
#include "cache/InfoCache.h"
#include "cache/StreamFields.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"
#include "shell/PluginManager.h"
#include "shell/VexaStream.h"
#include "win/Clock.h"

namespace {

using bridge::ClassInfo;
using vexahost::HostServices;

ClassID Id(const Steinberg::InterfaceId& iid) {
  ClassID id{};
  std::memcpy(id.data(), iid.bytes, 16);
  return id;
}

std::string BundleFolder() {
  const char* binary = std::getenv("VEXA_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/lib/vst3";
}

std::vector<uint8_t> Bytes(const ClassInfo& info) {
  VexaStream* stream = VexaStream::CreateInMemory();
  info.Write(*stream);
  VexaErrorInfo e{};
  std::vector<uint8_t> bytes(static_cast<size_t>(stream->GetSize(&e)));
  stream->SetPosition(&e, 0);
  stream->ReadBytes(&e, bytes.data(), static_cast<int32_t>(bytes.size()));
  stream->Release();
  return bytes;
}

// A record as an examination leaves it, on a stream for SetState.
struct RecordStream {
  explicit RecordStream(const ClassInfo& info) : stream(VexaStream::CreateInMemory()) {
    info.Write(*stream);
    bridge::SetPosition(*stream, 0);
  }
  ~RecordStream() { stream->Release(); }
  VexaStream* stream;
};

ClassInfo Examined(const ClassID& id, const std::string& name) {
  ClassInfo info;
  info.SetClassID(id);
  info.fName = name;
  info.fVendor = "Vexa Test Modules";
  info.fSDKVersion = "VST 3.6.9";
  bridge::ParamRecord p;
  p.fID = 4;
  p.fValue = 0.25;
  p.fValueStrings = {"a", "b"};
  info.AddParam(p);
  info.fChannelFormats = {bridge::GetChannelFormatTable()[2]};
  return info;
}

// The host lists the project's test modules; every test starts from a fresh host and process.
class InfoCache : public ::testing::Test {
 protected:
  void SetUp() override {
    vexahost::HostModel::Get().Reset();
    HostServices::Get().Reset();
    HostServices::Get().SetVST3Folders({BundleFolder()});
    ZunVST3InfoCache::DestroyInstance();
    win::fakeclock::Install();  // an examination dialog's ticks and summary pass at once
    for (const VST_DLL_Info& m : GetHostVST3DllList()) {
      if (m.fName == vst3test::kEffectBundle)
        fEffect = VST_Class_Spec(m, Id(vst3test::kEffectComponentId), "Vexa Test Effect");
      if (m.fName == vst3test::kInstrumentBundle)
        fInstrument = VST_Class_Spec(m, Id(vst3test::kInstrumentId), "Vexa Test Instrument");
    }
    ASSERT_NE(0, fEffect.fInfo.fVersion);
    ASSERT_NE(0, fInstrument.fInfo.fVersion);
  }
  void TearDown() override {
    win::fakeclock::Uninstall();
    ZunVST3InfoCache::DestroyInstance();
    HostServices::Get().Reset();
    vexahost::HostModel::Get().Reset();
  }
  // The host ends without saving; a new process starts.
  static ZunVST3InfoCache& Restart() {
    ZunVST3InfoCache::DestroyInstance();
    return ZunVST3InfoCache::Instance();
  }
  static std::vector<std::string> Offered() {
    std::vector<VST_Class_Spec> offered;
    ZunVST3InfoCache::Instance().ValidateClasses(offered);
    std::vector<std::string> names;
    for (const auto& s : offered) names.push_back(s.fInfo.fName);
    return names;
  }
  static std::string KeyText(const VST_Class_Spec& spec) {
    StringRecord key;
    spec.CacheKey(key);
    return key.fText;
  }
  // A passed verdict for the effect journaled by a host that ended before saving; the new
  // process offers the class on it (changing nothing, so nothing is saved and it stays).
  void JournalAPassedVerdictAndRestart() {
    ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
    cache.SetState(fEffect, ClassInfo::kNotExamined);
    ASSERT_TRUE(cache.Save());
    RecordStream record(Examined(fEffect.fClassID, "Vexa Test Effect"));
    cache.SetState(fEffect, ClassInfo::kPassed, record.stream);
    Restart();
    const std::vector<std::string> first = Offered();
    ASSERT_NE(first.end(), std::find(first.begin(), first.end(), vst3test::kEffectBundle));
  }
  VST_Class_Spec fEffect, fInstrument;
};

TEST_F(InfoCache, ASavedCacheLoadsAgainIdentical) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  const ClassInfo effect = Examined(fEffect.fClassID, "Vexa Test Effect");
  RecordStream record(effect);
  cache.SetState(fEffect, ClassInfo::kPassed, record.stream);
  cache.SetState(fInstrument, ClassInfo::kFailed);
  const VST_Class_Spec other(VST_DLL_Info("/x/Other.vst3", 3, "Other"), ClassID{}, "Other");
  cache.SetState(other, 3);
  ASSERT_TRUE(cache.ChangePending());
  EXPECT_EQ(3u, HostServices::Get().Journal("zun_vst3_val_state").size());

  std::vector<std::vector<uint8_t>> before;
  for (const auto& [key, entry] : cache.Records()) before.push_back(Bytes(entry.fInfo));
  ASSERT_TRUE(cache.Save());
  EXPECT_FALSE(cache.ChangePending());
  EXPECT_EQ(1, HostServices::Get().CacheSavesEnded());
  for (const char* journal : {"zun_vst3_val_state", "zun_vst3_info", "zun_vst3_last"})
    EXPECT_TRUE(HostServices::Get().Journal(journal).empty()) << journal;

  ZunVST3InfoCache& next = Restart();
  next.Load();
  std::vector<std::vector<uint8_t>> after;
  std::vector<std::string> modules;
  for (const auto& [key, entry] : next.Records()) {
    after.push_back(Bytes(entry.fInfo));
    modules.push_back(key.fModule);
  }
  EXPECT_EQ(before, after);
  EXPECT_EQ(
      (std::vector<std::string>{"Other", vst3test::kEffectBundle, vst3test::kInstrumentBundle}),
      modules);
  ClassInfo read;
  ASSERT_TRUE(next.GetCachedInfo(fEffect, read, false));
  EXPECT_EQ(Bytes([&] {
              ClassInfo e = effect;
              e.fState = ClassInfo::kPassed;
              e.fVersion = fEffect.fInfo.fVersion;
              return e;
            }()),
            Bytes(read));
  EXPECT_TRUE(HostServices::Get().Reports().empty());
}

TEST_F(InfoCache, AStreamThatCannotBeReadLoadsAsAnEmptyCache) {
  ZunVST3InfoCache::Instance().SetState(fEffect, ClassInfo::kPassed);
  ASSERT_TRUE(ZunVST3InfoCache::Instance().Save());
  const std::vector<uint8_t> good = HostServices::Get().StoredCache();
  ASSERT_GT(good.size(), 80u);

  auto withVersion = [&](int32_t version) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + 4, &version, 4);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool storage;
    const char* report;  // none: ""
    size_t records;
  } cases[] = {
      {"whole", good, true, "", 1},
      {"empty", {}, true, "", 0},
      {"version 3", withVersion(3), true,
       "debug ZunVST3InfoCache: magic and vers don't match VST info", 0},
      {"cut in the record",
       {good.begin(), good.end() - 10},
       true,
       "debug ZunVST3InfoCache: exception during VST info read",
       0},
      {"cut in the header",
       {good.begin(), good.begin() + 6},
       true,
       "debug ZunVST3InfoCache: exception during VST info read",
       0},
      {"no storage", good, false, "debug ZunVST3InfoCache: no cached VST info", 0},
  };
  for (const Case& c : cases) {
    HostServices::Get().StoreCache(c.bytes);
    HostServices::Get().SetCacheStorage(c.storage);
    HostServices::Get().ClearReports();
    ZunVST3InfoCache& cache = Restart();
    cache.Load();
    EXPECT_EQ(c.records, cache.Records().size()) << c.what;
    const std::vector<std::string> reports = HostServices::Get().Reports();
    if (*c.report)
      EXPECT_EQ(std::vector<std::string>{c.report}, reports) << c.what;
    else
      EXPECT_TRUE(reports.empty()) << c.what;
  }
}

TEST_F(InfoCache, ASaveWithoutAHostStreamFailsAndKeepsTheJournals) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  cache.Load();
  HostServices::Get().SetCacheStorage(false);
  cache.SetState(fEffect, ClassInfo::kPassed);
  EXPECT_FALSE(cache.Save());
  EXPECT_TRUE(cache.ChangePending());
  EXPECT_EQ(0, HostServices::Get().CacheSavesEnded());
  EXPECT_EQ(1u, HostServices::Get().Journal("zun_vst3_val_state").size());
  // The chore keeps trying; once the host keeps the stream again the save goes through.
  win::fakeclock::Install();
  cache.MarkDirty();
  win::fakeclock::Advance(1100);
  HostServices::Get().RunIdleChores();
  EXPECT_TRUE(cache.ChoreRegistered());
  HostServices::Get().SetCacheStorage(true);
  win::fakeclock::Advance(200);
  HostServices::Get().RunIdleChores();
  win::fakeclock::Uninstall();
  EXPECT_FALSE(cache.ChangePending());
  EXPECT_FALSE(cache.ChoreRegistered());
  EXPECT_TRUE(HostServices::Get().Journal("zun_vst3_val_state").empty());
}

TEST_F(InfoCache, VerdictsJournaledBeforeACrashSurviveAndTheNewestWins) {
  struct Case {
    std::vector<int32_t> states;  // recorded in this order, then the host ends
    bool offered;
  } cases[] = {
      {{ClassInfo::kPassed}, true},
      {{ClassInfo::kPassed, ClassInfo::kFailed}, false},
      {{ClassInfo::kFailed, ClassInfo::kPassed}, true},
      {{}, false},
  };
  const ClassInfo examined = Examined(fEffect.fClassID, "Vexa Test Effect");
  for (const Case& c : cases) {
    HostServices::Get().Reset();
    HostServices::Get().SetVST3Folders({BundleFolder()});
    // The cache knows the class, not yet examined; the examination's verdicts are journaled.
    ZunVST3InfoCache& cache = Restart();
    cache.SetState(fEffect, ClassInfo::kNotExamined);
    ASSERT_TRUE(cache.Save());
    for (int32_t state : c.states) {
      RecordStream record(examined);
      cache.SetState(fEffect, state, record.stream);
    }
    // Another module's verdict for the same class id, stored last, is not this class's.
    const VST_Class_Spec elsewhere(VST_DLL_Info("/x/Copy.vst3", 5, "Copy"), fEffect.fClassID,
                                   "Copy");
    cache.SetState(elsewhere, ClassInfo::kFailed);

    Restart();
    const std::vector<std::string> offered = Offered();
    const bool effectOffered =
        std::find(offered.begin(), offered.end(), vst3test::kEffectBundle) != offered.end();
    EXPECT_EQ(c.offered, effectOffered) << c.states.size();
    ZunVST3InfoCache& after = ZunVST3InfoCache::Instance();
    EXPECT_EQ(c.states.empty(), after.NeedsExamination(fEffect)) << c.states.size();
  }
}

TEST_F(InfoCache, TheHostsVerdictOffersOrWithholdsAClass) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  RecordStream passed(Examined(fEffect.fClassID, "Vexa Test Effect"));
  cache.SetState(fEffect, ClassInfo::kPassed, passed.stream);
  RecordStream failed(Examined(fInstrument.fClassID, "Vexa Test Instrument"));
  cache.SetState(fInstrument, ClassInfo::kFailed, failed.stream);
  EXPECT_EQ(std::vector<std::string>{vst3test::kEffectBundle}, Offered());
  EXPECT_EQ(1, HostServices::Get().LastStateCodeAsked(KeyText(fEffect)));
  EXPECT_EQ(2, HostServices::Get().LastStateCodeAsked(KeyText(fInstrument)));

  HostServices::Get().SetClassVerdict(KeyText(fEffect), false);
  HostServices::Get().SetClassVerdict(KeyText(fInstrument), true);
  EXPECT_EQ(std::vector<std::string>{vst3test::kInstrumentBundle}, Offered());

  struct Code {
    int32_t state, code;
  } codes[] = {{1, 0}, {0x1000000, 1}, {0x7FFFFFFF, 1}, {0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
  for (const Code& c : codes) EXPECT_EQ(c.code, ZunVST3InfoCache::StateToHostCode(c.state));
  HostServices::Get().ClearReports();
  EXPECT_EQ(0, ZunVST3InfoCache::StateToHostCode(6));
  EXPECT_EQ(std::vector<std::string>{"debug ZunVST3InfoCache: UnknownCode"},
            HostServices::Get().Reports());
}

TEST_F(InfoCache, AClassWhoseModuleChangedIsGatheredHereAndJournaled) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  VST_Class_Spec earlier = fEffect;
  earlier.fInfo.fVersion = fEffect.fInfo.fVersion - 1;
  cache.SetState(earlier, ClassInfo::kPassed);  // a default record: no parameters yet
  ASSERT_TRUE(cache.Save());

  ClassInfo info;
  ASSERT_TRUE(cache.GetCachedInfo(fEffect, info, true));
  EXPECT_EQ(ClassInfo::kPassed, info.fState);
  EXPECT_EQ(fEffect.fInfo.fVersion, info.fVersion);
  EXPECT_EQ(4u, info.fParams.size());
  EXPECT_NE(0u, info.fIDWord1);
  EXPECT_EQ(1u, HostServices::Get().Journal("zun_vst3_info").size());
  EXPECT_TRUE(HostServices::Get().Journal("zun_vst3_last").empty());
  const std::vector<std::string> texts = vexahost::HostModel::Get().TextsFromPlugins();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ("Gathering info for Vexa Test Effect", texts.back());

  // The next process takes the journaled record instead of loading the class again.
  ZunVST3InfoCache& next = Restart();
  next.InfoJournal().Load();
  ClassInfo again;
  vexahost::HostModel::Get().Reset();
  ASSERT_TRUE(next.GetCachedInfo(fEffect, again, true));
  EXPECT_EQ(Bytes(info), Bytes(again));
  EXPECT_TRUE(vexahost::HostModel::Get().TextsFromPlugins().empty());
}

TEST_F(InfoCache, AClassTheHostEndedOnWhileLoadingIsFailedNextTime) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  VST_Class_Spec earlier = fEffect;
  earlier.fInfo.fVersion = 1;
  cache.SetState(earlier, ClassInfo::kPassed);
  ASSERT_TRUE(cache.Save());
  cache.LastJournal().Store(fEffect);  // as before loading it, and then the host ends

  ZunVST3InfoCache& next = Restart();
  next.LastJournal().Load();
  ClassInfo info;
  ASSERT_TRUE(next.GetCachedInfo(fEffect, info, true));
  EXPECT_EQ(ClassInfo::kFailed, info.fState);
  EXPECT_TRUE(next.ChangePending());
}

TEST_F(InfoCache, ADamagedJournalItemIsDroppedAndTheOthersKept) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  cache.SetState(fEffect, ClassInfo::kPassed);
  // A damaged item between two good ones.
  vexahost::MemoryVexaStream* bad = vexahost::MemoryVexaStream::Create("\x04\0\0\0/x", 6);
  char name[499] = {};
  ZunStoreItemArgs args{bad, name, sizeof name};
  ASSERT_TRUE(HostServices::Get().ClientRequest(kZunRequestStoreItem, "zun_vst3_val_state", &args));
  bad->Release();
  cache.SetState(fInstrument, ClassInfo::kFailed);
  ASSERT_EQ(3u, HostServices::Get().Journal("zun_vst3_val_state").size());

  ZunVST3InfoCache& next = Restart();
  next.StateJournal().Load();
  ASSERT_EQ(2, next.StateJournal().ItemCount());
  EXPECT_NE(nullptr, next.StateJournal().FindNewest(fEffect));
  EXPECT_NE(nullptr, next.StateJournal().FindNewest(fInstrument));

  // A host that stores nothing leaves no file name to delete.
  HostServices::Get().SetJournalStorage(false);
  next.LastJournal().Store(fEffect);
  EXPECT_TRUE(next.LastJournal().StoredFileName().empty());
  next.LastJournal().DeleteLastStored();
}

TEST_F(InfoCache, ANameOrAVerdictAskedFirstInAProcessComesFromTheSavedCache) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  RecordStream record(Examined(fEffect.fClassID, "Vexa Test Effect Stereo"));
  cache.SetState(fEffect, ClassInfo::kPassed, record.stream);
  ASSERT_TRUE(cache.Save());

  std::string name;
  EXPECT_TRUE(Restart().GetDisplayName(fEffect, name));
  EXPECT_EQ("Vexa Test Effect", name);

  HostServices::Get().SetClassVerdict(KeyText(fEffect), true);
  bool offer = false;
  EXPECT_TRUE(Restart().AskHostVerdict(fEffect, offer));
  EXPECT_EQ(1, HostServices::Get().LastStateCodeAsked(KeyText(fEffect)));
}

TEST_F(InfoCache, ARecordThatCannotBeReadFilesNoEntryForANewClass) {
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  const std::vector<uint8_t> whole = Bytes(Examined(fEffect.fClassID, "Vexa Test Effect"));
  vexahost::MemoryVexaStream* cut =
      vexahost::MemoryVexaStream::Create(whole.data(), static_cast<int32_t>(whole.size() / 2));
  EXPECT_THROW(cache.SetState(fEffect, ClassInfo::kPassed, cut), VexaException);
  cut->Release();
  EXPECT_EQ(nullptr, cache.Find(fEffect.fInfo.fName, fEffect.fClassID));
  EXPECT_TRUE(cache.NeedsExamination(fEffect));
  EXPECT_TRUE(HostServices::Get().Journal("zun_vst3_val_state").empty());
  EXPECT_FALSE(cache.ChangePending());
}

TEST_F(InfoCache, AStoreTheHostRefusesLeavesTheItemStoredBefore) {
  // The instrument's load made no wrapper, so its item stays to mark it failed next time;
  // the host then refuses the effect's item, and the effect's load ends.
  bridge::ValidationTempFileMgr<VST_Class_Spec>& last = ZunVST3InfoCache::Instance().LastJournal();
  last.Store(fInstrument);
  ASSERT_FALSE(last.StoredFileName().empty());
  HostServices::Get().SetJournalStorage(false);
  last.Store(fEffect);
  EXPECT_TRUE(last.StoredFileName().empty());
  last.DeleteLastStored();
  ASSERT_EQ(1u, HostServices::Get().Journal("zun_vst3_last").size());

  ZunVST3InfoCache& next = Restart();
  next.LastJournal().Load();
  EXPECT_NE(nullptr, next.LastJournal().FindNewest(fInstrument));
}

// A host client whose stream maker fails on request, over the test host's own client.
class FlakyStreamsClient final : public IZunHostClient {
 public:
  int32_t QueryInterface(const void*, void**) override { return VexaCOM::kE_NOINTERFACE; }
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  IVexaStream* NewStream(VexaErrorInfo* error) override {
    if (!fFail) return Host()->NewStream(error);
    error->code = 13;
    return nullptr;
  }
  bool Request(int32_t number, const void* first, void* second) override {
    return Host()->Request(number, first, second);
  }
  bool fFail = false;

 private:
  static IZunHostClient* Host() {
    return static_cast<IZunHostClient*>(HostServices::Get().ClientObject());
  }
};

TEST_F(InfoCache, AStoreThatFailsOnTheWayLeavesTheItemStoredBefore) {
  // The instrument's load left its item; the effect's item cannot even be written, and the
  // effect's load then ends: the instrument's item must stay.
  FlakyStreamsClient client;
  auto* last = new bridge::ValidationTempFileMgr<VST_Class_Spec>(&client, "zun_vst3_last");
  last->Store(fInstrument);
  ASSERT_FALSE(last->StoredFileName().empty());
  client.fFail = true;
  last->Store(fEffect);
  EXPECT_TRUE(last->StoredFileName().empty());
  last->DeleteLastStored();
  last->Release();
  EXPECT_EQ(1u, HostServices::Get().Journal("zun_vst3_last").size());
}

TEST_F(InfoCache, AClassTheHostHandsBackIsExaminedAgainOverAVerdictJournaledEarlier) {
  JournalAPassedVerdictAndRestart();
  if (HasFatalFailure()) return;
  ASSERT_EQ("", HostServices::Get().ClassMessage(KeyText(fEffect)));

  // The user asks for the class to be examined again: the run is tried (and here cannot start).
  auto* classes = new IZunDefaultEffectInfoListImpl();
  const std::string key = KeyText(fEffect);
  const ZunEffectInfoRecord entry{"VST3", 0, key.c_str(), 1, "Vexa Test Effect", 1, "", 1, 1};
  classes->Add(&entry);
  auto* manager = new ZunVST3SupportPluginMgr();
  manager->ValidatePlugins(classes);
  manager->Release();
  classes->Release();
  EXPECT_EQ("Could not run!", HostServices::Get().ClassMessage(key));
  EXPECT_TRUE(ZunVST3InfoCache::Instance().NeedsExamination(fEffect));
}

TEST_F(InfoCache, AVerdictFiledInThisProcessIsNotUndoneByAnOlderJournaledOne) {
  JournalAPassedVerdictAndRestart();
  if (HasFatalFailure()) return;

  // A newer verdict, and the classes are listed again before the cache is saved.
  ZunVST3InfoCache::Instance().SetState(fEffect, ClassInfo::kFailed);
  const std::vector<std::string> again = Offered();
  EXPECT_EQ(again.end(), std::find(again.begin(), again.end(), vst3test::kEffectBundle));
  ClassInfo info;
  ASSERT_TRUE(ZunVST3InfoCache::Instance().GetCachedInfo(fEffect, info, false));
  EXPECT_EQ(ClassInfo::kFailed, info.fState);
}

TEST_F(InfoCache, WhatAnEarlierProcessJournaledSurvivesASaveBeforeTheFirstListing) {
  enum class Left { kCrashMarker, kVerdict, kGatheredRecord };
  for (Left left : {Left::kCrashMarker, Left::kVerdict, Left::kGatheredRecord}) {
    SCOPED_TRACE(static_cast<int>(left));
    HostServices::Get().Reset();
    HostServices::Get().SetVST3Folders({BundleFolder()});
    // The first process: the effect passed in an earlier module, the instrument passed; after a
    // save, something about the effect is journaled and the host ends.
    ZunVST3InfoCache& first = Restart();
    first.InfoJournal().Load();
    first.LastJournal().Load();
    first.StateJournal().Load();
    VST_Class_Spec earlier = fEffect;
    earlier.fInfo.fVersion = fEffect.fInfo.fVersion - 1;
    first.SetState(earlier, ClassInfo::kPassed);
    first.SetState(fInstrument, ClassInfo::kPassed);
    ASSERT_TRUE(first.Save());
    ClassInfo gathered;
    switch (left) {
      case Left::kCrashMarker: first.LastJournal().Store(fEffect); break;
      case Left::kVerdict: first.SetState(fEffect, ClassInfo::kFailed); break;
      case Left::kGatheredRecord: ASSERT_TRUE(first.GetCachedInfo(fEffect, gathered, true)); break;
    }

    // The next process changes the cache before it lists any class (the host hands the
    // instrument back for examination), and the idle chore saves that change.
    ZunVST3InfoCache& next = Restart();
    auto* classes = new IZunDefaultEffectInfoListImpl();
    const std::string key = KeyText(fInstrument);
    const ZunEffectInfoRecord entry{"VST3", 0, key.c_str(), 1, "Vexa Test Instrument", 1, "", 1, 1};
    classes->Add(&entry);
    auto* manager = new ZunVST3SupportPluginMgr();
    EXPECT_TRUE(manager->InvalidatePlugins(0, nullptr, classes));
    manager->Release();
    classes->Release();
    ASSERT_TRUE(next.ChangePending());
    win::fakeclock::Advance(1100);
    HostServices::Get().RunIdleChores();
    ASSERT_FALSE(next.ChangePending());

    // The first listing reads the journals: what the first process left still counts.
    next.InfoJournal().Load();
    next.LastJournal().Load();
    next.StateJournal().Load();
    vexahost::HostModel::Get().Reset();
    ClassInfo info;
    switch (left) {
      case Left::kCrashMarker:
        ASSERT_TRUE(next.GetCachedInfo(fEffect, info, true));
        EXPECT_EQ(ClassInfo::kFailed, info.fState);
        break;
      case Left::kVerdict:
        EXPECT_TRUE(next.BuildExaminationList({fEffect}).empty());
        ASSERT_TRUE(next.GetCachedInfo(fEffect, info, false));
        EXPECT_EQ(ClassInfo::kFailed, info.fState);
        break;
      case Left::kGatheredRecord:
        ASSERT_TRUE(next.GetCachedInfo(fEffect, info, true));
        EXPECT_EQ(Bytes(gathered), Bytes(info));
        break;
    }
    // Nothing was loaded here to learn it again.
    EXPECT_TRUE(vexahost::HostModel::Get().TextsFromPlugins().empty());
  }
}

}  // namespace
