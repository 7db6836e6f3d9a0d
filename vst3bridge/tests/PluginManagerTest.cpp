#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cache/InfoCache.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/ZunEffectInterfaces.h"
#include "shell/ObjectModel.h"
#include "shell/PluginManager.h"
#include "win/Clock.h"

namespace {

ClassID Id(uint8_t last) {
  ClassID id{};
  id[0] = 0x11;
  id[15] = last;
  return id;
}

// The record's fields by value: it is packed, so gtest may not bind references to them.
struct Entry {
  std::string text0, text1, text2, text3;
  int32_t flag0, flag1, flag2, flag3;
  uint16_t status;
  bool text0Set;
};
Entry Read(const ZunEffectInfoRecord& r) {
  const char *t0 = r.text0, *t1 = r.text1, *t2 = r.text2, *t3 = r.text3;
  return Entry{t0 ? t0 : "", t1 ? t1 : "", t2 ? t2 : "", t3 ? t3 : "", r.flag0,
               r.flag1,      r.flag2,      r.flag3,      r.status,     t0 != nullptr};
}

VST_DLL_Info Module(const std::string& name) {
  return VST_DLL_Info{"/modules/" + name + ".vst3", 1, name};
}

// A host with two module folders of its own, and a fresh information cache.
class BridgeEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    vexahost::HostModel::Get().Reset();
    vexahost::HostServices::Get().Reset();
    fFolder = std::filesystem::temp_directory_path() / ("vexa_bridge_" + std::to_string(getpid()));
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      auto binary = fFolder / (std::string(name) + ".vst3") / "Contents" / "x86_64-linux";
      std::filesystem::create_directories(binary);
      std::ofstream(binary / (std::string(name) + ".so")) << "not really";
    }
    std::filesystem::create_directories(fFolder / "NotABundle");
    vexahost::HostServices::Get().SetVST3Folders({fFolder.string(), "/no/such/folder"});
    ZunVST3InfoCache::DestroyInstance();
    win::fakeclock::Install();  // an examination dialog's ticks and summary pass at once
  }
  void TearDown() override {
    win::fakeclock::Uninstall();
    ZunVST3InfoCache::DestroyInstance();
    vexahost::HostServices::Get().Reset();
    vexahost::HostModel::Get().Reset();
    std::filesystem::remove_all(fFolder);
  }
  void Store(const std::string& module, ClassID id, const std::string& name, int32_t state) {
    ZunVST3InfoCache::ClassInfo info;
    info.fName = name;
    info.fVendor = "Maker GmbH";
    info.SetClassID(id);
    info.fState = state;
    ZunVST3InfoCache::Instance().Store(VST_Class_Spec{Module(module), id, name}, info);
  }
  std::filesystem::path fFolder;
};

TEST_F(BridgeEntryPoints, OnlyHostsOfVersionEightOrLaterGetAManager) {
  struct Case {
    int32_t major, minor;
    bool hookAnswers;
    bool manager;
  } cases[] = {{8, 0, true, true},
               {9, 1, true, true},
               {7, 5, true, false},
               {7, 99, true, false},
               {8, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    vexahost::HostModel::Get().SetVersion(c.major, c.minor);
    vexahost::HostModel::Get().SetHookAnswers(kZunHookHostVersion, c.hookAnswers);
    IZunEffectSubPluginMgr* manager = BridgeEntry::PluginManagerFunction();
    EXPECT_EQ(c.manager, manager != nullptr);
    if (manager) {
      void* out = nullptr;
      EXPECT_EQ(0, manager->QueryInterface(bridge::kZunEffectSubPluginMgrIID, &out));
      EXPECT_EQ(manager, out);
      manager->Release();
      manager->Release();
    }
  }
}

TEST_F(BridgeEntryPoints, TheListShowsEveryKnownClassWithItsStatus) {
  struct Case {
    int32_t state;
    uint16_t status;
  } cases[] = {{0x1000000, 1}, {0x2000000, 1}, {0, 2}, {1, 0}, {2, 3},
               {3, 4},         {4, 5},         {5, 6}, {7, 0}};
  for (size_t i = 0; i < std::size(cases); ++i)
    Store("Beta", Id(static_cast<uint8_t>(i)), "Class " + std::to_string(i), cases[i].state);

  IZunEffectSubPluginMgr* manager = BridgeEntry::PluginManagerFunction();
  ASSERT_TRUE(manager);
  char format[8] = "xxxxxxx";
  ZunHostStringRecord formatRecord{format, 7};
  EXPECT_EQ(0, manager->GetFormatInfo(&formatRecord));
  EXPECT_STREQ("VST3", format);
  EXPECT_EQ(0, formatRecord.flag);

  vexahost::HostServices::Get().ClearReports();
  IZunEffectInfoList* list = manager->GetEffectInfoList();
  ASSERT_TRUE(list);
  // Alpha and Gamma have no known class: one entry each, named for the module.
  ASSERT_EQ(static_cast<int32_t>(std::size(cases)) + 2, list->Count());
  ZunEffectInfoRecord record{};
  list->GetAt(0, &record);
  Entry first = Read(record);
  EXPECT_EQ("VST3", first.text0);
  EXPECT_EQ(0, first.flag0);
  EXPECT_EQ("Alpha.vst3:00000000000000000000000000000000", first.text1);
  EXPECT_EQ("Alpha", first.text2);
  EXPECT_EQ("", first.text3);
  EXPECT_EQ(0, first.status);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].state);
    list->GetAt(static_cast<int32_t>(i) + 1, &record);
    Entry e = Read(record);
    EXPECT_EQ("Beta.vst3:" + ClassIDToText(Id(static_cast<uint8_t>(i))), e.text1);
    EXPECT_EQ("Class " + std::to_string(i), e.text2);
    EXPECT_EQ(cases[i].status, e.status);
  }
  list->GetAt(list->Count() - 1, &record);
  EXPECT_EQ("Gamma.vst3:00000000000000000000000000000000", Read(record).text1);
  EXPECT_EQ(std::vector<std::string>{"debug ZunVST3SupportPluginMgr: UnknownCode"},
            vexahost::HostServices::Get().Reports());

  // Outside the list the record stays as it was; the list answers no identifier.
  ZunEffectInfoRecord untouched{};
  untouched.status = 99;
  list->GetAt(list->Count(), &untouched);
  list->GetAt(-1, &untouched);
  EXPECT_EQ(99, Read(untouched).status);
  EXPECT_FALSE(Read(untouched).text0Set);
  void* out = &out;
  EXPECT_EQ(VexaCOM::kE_NOINTERFACE, list->QueryInterface(bridge::kRootIID, &out));
  EXPECT_EQ(&out, out);
  list->Release();
  manager->Release();
}

TEST_F(BridgeEntryPoints, AHostWithoutAClientObjectGetsAnEmptyListAndNoError) {
  Store("Beta", Id(1), "Known", 0x1000000);
  vexahost::HostModel::Get().SetHookAnswers(kZunHookClientObject, false);
  IZunEffectSubPluginMgr* manager = BridgeEntry::PluginManagerFunction();
  ASSERT_TRUE(manager);
  IZunEffectInfoList* list = manager->GetEffectInfoList();
  ASSERT_TRUE(list);
  EXPECT_EQ(0, list->Count());
  list->Release();
  EXPECT_EQ(nullptr, BridgeEntry::PluginFactoryFunction(nullptr, bridge::kFactoryTypeIID, 0));
  manager->Release();
}

TEST_F(BridgeEntryPoints, MarkingClassesForExaminationAndRebuildingTheClassList) {
  Store("Beta", Id(1), "Passed", 0x1000000);
  Store("Beta", Id(2), "Failed", 0);
  IZunEffectSubPluginMgr* manager = BridgeEntry::PluginManagerFunction();
  ASSERT_TRUE(manager);

  // The factory builds the list of usable classes at index 0 and keeps it for later indexes;
  // each call gives a new class object of that entry.
  auto* object = static_cast<IZunEffectClass*>(
      BridgeEntry::PluginFactoryFunction(nullptr, bridge::kFactoryTypeIID, 0));
  ASSERT_TRUE(object);
  char name[32] = {};
  HostTextRecord record{name, 0, sizeof name};
  object->GetName(&record);
  EXPECT_STREQ("Passed", name);
  EXPECT_EQ(0, object->Release());
  ASSERT_TRUE(BridgeEntry::ClassListValid());
  ASSERT_EQ(1u, BridgeEntry::ClassList().size());
  EXPECT_EQ("Passed", BridgeEntry::ClassList()[0].fClassName);
  const uint8_t wrongType[16] = {};
  EXPECT_EQ(nullptr, BridgeEntry::PluginFactoryFunction(nullptr, wrongType, 0));
  EXPECT_TRUE(BridgeEntry::ClassListValid());

  // The host hands back entries of the list: a key that parses gets its record marked.
  IZunEffectInfoList* list = manager->GetEffectInfoList();
  EXPECT_FALSE(manager->InvalidatePlugins(1, nullptr, list));
  EXPECT_TRUE(BridgeEntry::ClassListValid());
  EXPECT_TRUE(manager->InvalidatePlugins(0, nullptr, nullptr));
  const ZunEffectInfoRecord junk{"VST3", 0, "not a key", 0, "", 0, "", 0, 0};
  list->Add(&junk);
  EXPECT_TRUE(manager->InvalidatePlugins(0, nullptr, list));
  EXPECT_FALSE(BridgeEntry::ClassListValid());
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  EXPECT_EQ(1, cache.Find("Beta", Id(1))->fReexamine);
  EXPECT_EQ(1, cache.Find("Beta", Id(2))->fReexamine);
  EXPECT_EQ(ZunVST3InfoCache::kNotExamined, cache.Find("Beta", Id(1))->fInfo.fState);
  EXPECT_TRUE(cache.ChangePending());
  EXPECT_EQ(1, vexahost::HostServices::Get().IdleChoreCount());  // one chore for both marks
  EXPECT_FALSE(cache.fBusy);

  EXPECT_EQ(nullptr, BridgeEntry::PluginFactoryFunction(nullptr, bridge::kFactoryTypeIID, 3));
  EXPECT_TRUE(BridgeEntry::ClassListValid());

  // Validation marks the same way, examines at once and leaves the list to be rebuilt.
  cache.Find("Beta", Id(1))->fReexamine = 0;
  manager->ValidatePlugins(list);
  EXPECT_EQ(1, cache.Find("Beta", Id(1))->fReexamine);
  EXPECT_FALSE(BridgeEntry::ClassListValid());
  EXPECT_FALSE(cache.fBusy);
  list->Release();
  manager->Release();
}

TEST_F(BridgeEntryPoints, AChangeEndsASecondLaterWhenNoCacheOperationRunsAndUnloadCancelsIt) {
  win::fakeclock::Install();
  auto& host = vexahost::HostServices::Get();
  ZunVST3InfoCache& cache = ZunVST3InfoCache::Instance();
  cache.MarkDirty();
  ASSERT_EQ(1, host.IdleChoreCount());
  host.RunIdleChores();  // runs at once, but the change is not due yet
  EXPECT_TRUE(cache.ChangePending());
  win::fakeclock::Advance(900);
  cache.MarkDirty();  // a second change moves the time on
  win::fakeclock::Advance(900);
  host.RunIdleChores();
  EXPECT_TRUE(cache.ChangePending());
  win::fakeclock::Advance(200);
  cache.fBusy = true;  // an operation of the cache is under way: the chore waits
  host.RunIdleChores();
  EXPECT_TRUE(cache.ChangePending());
  EXPECT_EQ(1, host.IdleChoreCount());
  cache.fBusy = false;
  win::fakeclock::Advance(200);
  host.RunIdleChores();
  EXPECT_FALSE(cache.ChangePending());
  EXPECT_FALSE(cache.ChoreRegistered());
  EXPECT_EQ(0, host.IdleChoreCount());

  // Unloading the library with a change pending takes the chore away from the host.
  cache.MarkDirty();
  ASSERT_EQ(1, host.IdleChoreCount());
  BridgeEntry::PluginUnloadFunction();
  EXPECT_FALSE(ZunVST3InfoCache::Exists());
  EXPECT_EQ(0, host.IdleChoreCount());
  win::fakeclock::Uninstall();
}

// The texts a record points at belong to the list: entries added later must not move them.
TEST(EffectInfoList, TextsHandedOutStayInPlaceWhileTheListGrows) {
  auto* list = new IZunDefaultEffectInfoListImpl();
  const ZunEffectInfoRecord first{
      "VST3", 0, "Short.vst3:00000000000000000000000000000001", 0, "Dly", 0, "", 1, 1};
  list->Add(&first);
  ZunEffectInfoRecord handedOut{};
  list->GetAt(0, &handedOut);
  for (int i = 0; i < 100; ++i) list->Add(&first);
  const char* const format = handedOut.text0;
  const char* const name = handedOut.text2;
  EXPECT_STREQ("VST3", format);
  EXPECT_STREQ("Dly", name);
  EXPECT_EQ(101, list->Count());
  list->Release();
}

TEST(VST3Records, ClassIdTextAndKeys) {
  ClassID id = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
  EXPECT_EQ("0403020106050807090A0B0C0D0E0F10", ClassIDToText(id));
  ClassID back{};
  ASSERT_TRUE(TextToClassID("04030201060508070a0b0c0d0e0f1011", back));
  EXPECT_EQ(0x0A, back[8]);
  EXPECT_EQ(0x04, back[3]);
  EXPECT_EQ(0x01, back[0]);

  struct Case {
    std::string text;
    bool valid;
    std::string module;
  } cases[] = {
      {"Synth.vst3:" + ClassIDToText(id), true, "Synth"},
      {"Synth.vst3.vst3:" + ClassIDToText(id), false, ""},
      {"a:b.vst3:" + ClassIDToText(id), true, "a:b"},
      {"Synth.vst3:" + ClassIDToText(id).substr(1), false, ""},
      {"Synth.vst3:" + ClassIDToText(id) + "0", false, ""},
      {"Synth:" + ClassIDToText(id), false, ""},
      {"no colon at all", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string module = "unchanged";
    ClassID parsed{};
    EXPECT_EQ(c.valid, ParseCacheKey(c.text, module, parsed));
    EXPECT_EQ(c.valid ? c.module : "unchanged", module);
    if (c.valid) {
      EXPECT_EQ(id, parsed);
    }
  }

  VST_Class_Spec spec{VST_DLL_Info{"/x/Synth.vst3", 5, "Synth"}, id, "Lead"};
  StringRecord key;
  spec.CacheKey(key);
  EXPECT_EQ("Synth.vst3:" + ClassIDToText(id), key.fText);
  EXPECT_EQ(0, key.fFlag);
  std::string module;
  ClassID parsed{};
  ASSERT_TRUE(ParseCacheKey(key.fText, module, parsed));
  EXPECT_EQ("Synth", module);
  EXPECT_EQ(id, parsed);
}

TEST(VST3Records, TheHostsModulesComeInFolderOrderWithStamps) {
  vexahost::HostServices::Get().Reset();
  auto base = std::filesystem::temp_directory_path() / ("vexa_modules_" + std::to_string(getpid()));
  for (const char* path : {"first/B.vst3", "first/A.vst3", "second/A.vst3", "second/C.vst3"}) {
    std::filesystem::create_directories(base / path / "Contents" / "x86_64-linux");
  }
  setenv("VST3_PATH", ((base / "first").string() + ":" + (base / "second").string()).c_str(), 1);
  std::vector<VST_DLL_Info> modules = GetHostVST3DllList();
  unsetenv("VST3_PATH");
  std::vector<std::string> names;
  for (const auto& m : modules) {
    if (m.fPath.rfind(base.string(), 0) != 0) continue;  // the user's own folders may add more
    names.push_back(m.fName);
    EXPECT_NE(0, m.fVersion);
  }
  // A folder's bundle hides a later one of the same name.
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), names);
  EXPECT_EQ((base / "first" / "A.vst3").string(), modules[0].fPath);
  std::filesystem::remove_all(base);
}

TEST(ZunVST3InfoCache, DisplayNames) {
  struct Case {
    const char* name;
    const char* vendor;
    const char* display;
  } cases[] = {
      {"Maker Reverb stereo", "Maker GmbH", "Reverb"},
      {"Acme Reverb Stereo", "Acme, Inc.", "Reverb"},
      {"Maker", "Maker", "Maker"},  // not longer than the vendor plus 3: kept
      {"Delay mono", "Other, Inc.", "Delay"},
      {"Mono Delay Mono", "Other", "Mono Delay Mono"},  // "mono" occurs first elsewhere
      {"Wide StereoMono", "", "Wide Stereo"},           // "stereo" is tried before "mono"
      {"Acme Chorus", "ACME GMBH", "Acme Chorus"},      // the vendor is found as written
      {"Tape Echo", "Tape Inc, Inc.", "Echo"},          // endings apply one after another
      {" \tChorus\t ", "", "Chorus"},
  };
  for (const Case& c : cases) {
    ZunVST3InfoCache::ClassInfo info;
    info.fName = c.name;
    info.fVendor = c.vendor;
    EXPECT_EQ(c.display, ZunVST3InfoCache::DisplayName(info)) << c.name;
  }
}

}  // namespace
