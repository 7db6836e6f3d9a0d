#include <gtest/gtest.h>

#include <fstream>

#include "TestModules.h"
#include "TestSupport.h"
#include "vst3/Module.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3::Hosting::ClassInfo;
using VST3::Hosting::Module;
namespace fs = std::filesystem;

namespace vst3test {
namespace {

std::string SharedObjectOf(const std::string& bundle) {
  for (const auto& entry : fs::recursive_directory_iterator(BundlePath(bundle)))
    if (entry.path().extension() == ".so") return entry.path().string();
  return {};
}

class ModuleLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    fTemp = fs::temp_directory_path() / ("vexa_vst3_module_" + std::to_string(getpid()));
    fs::create_directories(fTemp / "Plain");
    fs::create_directories(fTemp / "Empty.vst3");
    std::ofstream(fTemp / "notes.txt") << "not a module\n";
  }
  void TearDown() override { fs::remove_all(fTemp); }
  fs::path fTemp;
  CallLog fLog;
};

TEST_F(ModuleLoading, GoodPathsLoadAndBadOnesSayWhy) {
  struct Case {
    std::string path;
    const char* error;  // null: loads
    std::vector<std::string> calls;
  } cases[] = {
      {BundlePath(kEffectBundle),
       nullptr,
       {"ModuleEntry handle", "GetPluginFactory", "ModuleExit"}},
      {BundlePath(kEffectBundle) + "/",
       nullptr,
       {"ModuleEntry handle", "GetPluginFactory", "ModuleExit"}},
      {SharedObjectOf(kEffectBundle),
       nullptr,
       {"ModuleEntry handle", "GetPluginFactory", "ModuleExit"}},
      {(fTemp / "Missing.vst3").string(), "no such file or folder", {}},
      {(fTemp / "Plain").string(), "not a VST 3 bundle", {}},
      {(fTemp / "Empty.vst3").string(), "the bundle holds no Contents/", {}},
      {(fTemp / "notes.txt").string(), "cannot be loaded", {}},
      {BundlePath("VexaBrokenNOENTRY"), "exports no ModuleEntry", {}},
      {BundlePath("VexaBrokenNOEXIT"), "exports no ModuleExit", {}},
      {BundlePath("VexaBrokenNOFACTORY"), "exports no GetPluginFactory", {}},
      {BundlePath("VexaBrokenNULLFACTORY"),
       "GetPluginFactory gave no factory",
       {"ModuleEntry", "GetPluginFactory", "ModuleExit"}},
      {BundlePath("VexaBrokenENTRYFAILS"), "ModuleEntry failed", {"ModuleEntry"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fLog.clear();
    std::string error = "stale";
    Module::Ptr module = Module::create(c.path, error);
    if (c.error) {
      EXPECT_EQ(nullptr, module);
      EXPECT_NE(std::string::npos, error.find(c.error)) << error;
      EXPECT_EQ(0u, error.find(c.path)) << "the error names the path: " << error;
    } else {
      ASSERT_NE(nullptr, module) << error;
      EXPECT_EQ("", error);
      EXPECT_EQ(kEffectBundle, module->getName());
      EXPECT_EQ(c.path, module->getPath());
      module.reset();
    }
    EXPECT_EQ(c.calls, fLog.lines());
  }
}

// A file named without a folder is the file in the current folder, not one the loader's search
// for libraries would find by that name.
TEST_F(ModuleLoading, AFileNamedWithoutAFolderIsTheOneInTheCurrentFolder) {
  const std::string name = std::string(kEffectBundle) + ".so";
  fs::copy_file(SharedObjectOf(kEffectBundle), fTemp / name);
  const fs::path before = fs::current_path();
  fs::current_path(fTemp);
  std::string error;
  Module::Ptr module = Module::create(name, error);
  fs::current_path(before);
  ASSERT_NE(nullptr, module) << error;
  EXPECT_EQ(name, module->getPath());
  EXPECT_EQ(kEffectBundle, module->getName());
}

TEST_F(ModuleLoading, ReferencesShareOneEntryAndTheLastOneExits) {
  std::string error;
  Module::Ptr first = Module::create(BundlePath(kEffectBundle), error);
  // Another path to the same file is the same library.
  Module::Ptr second = Module::create(SharedObjectOf(kEffectBundle), error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(1, fLog.count("ModuleEntry handle"));
  EXPECT_EQ(1, fLog.count("GetPluginFactory"));  // one factory for the entered library

  first.reset();
  EXPECT_EQ(0, fLog.count("ModuleExit"));
  // The remaining reference still works: it lists and makes objects.
  EXPECT_EQ(2u, second->getFactory().classInfos().size());
  auto component = second->getFactory().createInstance<IComponent>(VST3::UID(kEffectComponentId));
  ASSERT_TRUE(component);
  component.reset();

  // A copy of the factory keeps the module too.
  VST3::Hosting::PluginFactory factory = second->getFactory();
  second.reset();
  EXPECT_EQ(0, fLog.count("ModuleExit"));
  EXPECT_EQ(2u, factory.classCount());
  factory = VST3::Hosting::PluginFactory(nullptr);
  EXPECT_EQ(1, fLog.count("ModuleExit"));

  // Once exited, the next load enters again.
  Module::Ptr again = Module::create(BundlePath(kEffectBundle), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(2, fLog.count("ModuleEntry handle"));
  again.reset();
  EXPECT_EQ(2, fLog.count("ModuleExit"));
}

struct ExpectedClass {
  VST3::UID id;
  const char* category;
  const char* name;
  const char* vendor;
  const char* version;
  const char* sdkVersion;
  const char* subCategories;
  uint32 flags;
};

struct ExpectedModule {
  const char* bundle;
  const char* vendor;
  const char* url;
  int32 flags;
  bool takesHostContext;  // a factory of the third form
  std::vector<ExpectedClass> classes;
};

TEST_F(ModuleLoading, FactoriesOfEveryFormListTheirClasses) {
  const ExpectedModule modules[] = {
      {kEffectBundle,
       kEffectVendor,
       "https://vexa.invalid/test-effect",
       PFactoryInfo::kUnicode,
       false,
       {{VST3::UID(kEffectComponentId), kVstAudioEffectClass, kEffectName, kEffectVendor, "1.2.3",
         "VST 3.6.9", "Fx|Dynamics", kDistributable},
        {VST3::UID(kEffectControllerId), kVstComponentControllerClass, kEffectControllerName,
         kEffectVendor, "1.2.3", "VST 3.6.9", "", 0}}},
      {kInstrumentBundle,
       kInstrumentVendor,
       "https://vexa.invalid/test-instrument",
       0,
       false,
       {{VST3::UID(kInstrumentId), kVstAudioEffectClass, kInstrumentName, kInstrumentVendor, "", "",
         "", 0}}},
      {kMultiBundle,
       kMultiVendor,
       "https://vexa.invalid/test-multi",
       PFactoryInfo::kUnicode,
       true,
       {{VST3::UID(kMultiGainId), kVstAudioEffectClass, kMultiGainName, kMultiVendor, "2.0.0",
         "VST 3.6.9", "Fx|Tools", kDistributable},
        {VST3::UID(kMultiGainControllerId), kVstComponentControllerClass, kMultiGainControllerName,
         kMultiVendor, "2.0.0", "VST 3.6.9", "", 0},
        {VST3::UID(kMultiInvertId), kVstAudioEffectClass, kMultiInvertName, kMultiVendor, "2.0.1",
         "VST 3.6.9", "Fx", 0}}},
  };
  TestHostApplication* host = new TestHostApplication();
  for (const ExpectedModule& m : modules) {
    SCOPED_TRACE(m.bundle);
    fLog.clear();
    std::string error;
    Module::Ptr module = Module::create(BundlePath(m.bundle), error);
    ASSERT_TRUE(module) << error;
    const auto& factory = module->getFactory();
    auto info = factory.info();
    EXPECT_EQ(m.vendor, info.vendor);
    EXPECT_EQ(m.url, info.url);
    EXPECT_EQ("modules@vexa.invalid", info.email);
    EXPECT_EQ(m.flags, info.flags);

    std::vector<ClassInfo> classes = factory.classInfos();
    ASSERT_EQ(m.classes.size(), classes.size());
    for (size_t i = 0; i < classes.size(); ++i) {
      const ExpectedClass& e = m.classes[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(e.id, classes[i].ID());
      EXPECT_EQ(PClassInfo::kManyInstances, classes[i].cardinality());
      EXPECT_EQ(e.category, classes[i].category());
      EXPECT_EQ(e.name, classes[i].name());
      EXPECT_EQ(e.vendor, classes[i].vendor());
      EXPECT_EQ(e.version, classes[i].version());
      EXPECT_EQ(e.sdkVersion, classes[i].sdkVersion());
      EXPECT_EQ(e.subCategories, classes[i].subCategoriesString());
      EXPECT_EQ(e.flags, classes[i].classFlags());
    }
    EXPECT_EQ(m.takesHostContext, factory.setHostContext(host));
    EXPECT_EQ(m.takesHostContext ? 1 : 0, fLog.count("factory.setHostContext"));
  }
  host->release();
}

TEST(Vst3ClassInfo, FixedFieldsWithoutTerminatorsAndSubCategoriesAreRead) {
  PClassInfo2 info;
  std::memset(&info, 'A', sizeof info);
  std::memcpy(info.subCategories, "Fx||Delay|", 11);
  ClassInfo parsed(info);
  EXPECT_EQ(std::string(PClassInfo::kNameSize, 'A'), parsed.name());
  EXPECT_EQ(std::string(PClassInfo2::kVendorSize, 'A'), parsed.vendor());
  EXPECT_EQ((std::vector<std::string>{"Fx", "Delay"}), parsed.subCategories());

  PClassInfoW wide;
  std::memset(&wide, 0, sizeof wide);
  const char16_t bad[] = {u'a', 0xD800, u'b', 0};  // a lone surrogate
  std::memcpy(wide.name, bad, sizeof bad);
  for (auto& c : wide.vendor) c = u'v';  // no terminator
  ClassInfo parsedWide(wide);
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b",
      parsedWide.name());  // the lone half becomes U+FFFD
  EXPECT_EQ(std::string(PClassInfo2::kVendorSize, 'v'), parsedWide.vendor());
}

}  // namespace
}  // namespace vst3test
