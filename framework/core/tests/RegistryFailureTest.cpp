// The entry's process-wide parts: a registration function that fails part-way, and the
// host-features slot. The test executable is a product whose registration throws after it
// has added one class.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "core/com/VexaCOM.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/HostFeatures.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/entry/PluginEntry.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"

using namespace VexaPluginFramework;
using vexahost::HostModel;

namespace {

int gRegistrations = 0;
ZunPlugin* gFirstClass = nullptr;

}  // namespace

void VexaPluginFramework::RegisterProduct() {
  ++gRegistrations;
  auto mgr = std::make_unique<PluginVariantMgr>(MakeFourCC('F', 'a', 'i', 'l'), kMakerCode,
                                                MakeVersion(1), u"Half registered", nullptr, 0);
  gFirstClass = new ZunPlugin(std::move(mgr));
  GetPluginClassRegistry().AddClass(static_cast<IZunEffectClass*>(gFirstClass));
  throw std::runtime_error("the second class cannot be made");
}

namespace {

// The class already listed is given back, the list stays empty, and the registration is not
// tried again: every factory call answers no object.
TEST(PluginRegistry, ARegistrationThatThrowsLeavesAnEmptyList) {
  HostModel::Get().Reset();
  std::array<uint8_t, 16> type{};
  VexaCOM::ParseUUIDText(VexaCOM::uuidtext::kPluginFactoryType, type.data());
  static int module;
  EXPECT_EQ(nullptr, VexaPluginFactoryFunction(&module, type.data(), 0));
  EXPECT_EQ(1, gRegistrations);
  ASSERT_NE(nullptr, gFirstClass);
  EXPECT_EQ(1, gFirstClass->COMRefCount()) << "the list's reference was given back";
  EXPECT_EQ(nullptr, VexaPluginFactoryFunction(&module, type.data(), 0));
  EXPECT_EQ(0, GetPluginClassRegistry().Count());
  EXPECT_EQ(1, gRegistrations) << "run once only";
  EXPECT_EQ(0, gFirstClass->COMRelease());  // the test's own clean-up of the creator's reference
  gFirstClass = nullptr;
}

class Counted : public HostFeatures {
 public:
  explicit Counted(int* deleted) : fDeleted(deleted) {}
  ~Counted() override { ++*fDeleted; }
  bool IsHosted() override { return false; }
  void GetHostText(WideString& out) override { out.clear(); }
  bool CanTalkToHost() override { return false; }
  bool SendTextToHost(const WideString&) override { return false; }
  int Reserved5() override { return 0; }

 private:
  int* fDeleted;
};

// Installing the object already in the slot changes nothing; another one replaces it.
TEST(HostFeaturesSlot, TheSameObjectStaysAndAnotherReplacesIt) {
  int deleted = 0;
  auto* first = new Counted(&deleted);
  SetHostFeatures(std::unique_ptr<HostFeatures>(first));
  EXPECT_EQ(first, &GetHostFeatures());
  SetHostFeatures(std::unique_ptr<HostFeatures>(first));
  EXPECT_EQ(0, deleted);
  EXPECT_EQ(first, &GetHostFeatures());
  SetHostFeatures(std::make_unique<NullHostFeatures>());
  EXPECT_EQ(1, deleted);
}

// Slot 2 asks the host for a text, slot 4 hands it one; without the host's answer slot 2
// empties the text and slot 4 answers false. The null object does neither.
TEST(HostFeaturesSlot, TextsToAndFromTheHost) {
  struct Row {
    bool hostAnswers;
    const char16_t* fromHost;
    bool sent;
  };
  for (const Row& r : {Row{true, u"h\u00f4te 8.0", true}, Row{false, u"", false}}) {
    HostModel::Get().Reset();
    HostModel::Get().SetHostText("h\xC3\xB4te 8.0");
    HostModel::Get().SetHookAnswers(kZunHookHostText, r.hostAnswers);
    HostModel::Get().SetHookAnswers(kZunHookTextToHost, r.hostAnswers);
    ZunHostFeatures features;
    WideString text = u"old";
    features.GetHostText(text);
    EXPECT_EQ(r.fromHost, text);
    EXPECT_EQ(r.sent, features.SendTextToHost(u"\u00e9t\u00e9"));
    const std::vector<std::string> texts = HostModel::Get().TextsFromPlugins();
    EXPECT_EQ(r.sent ? std::vector<std::string>{"\xC3\xA9t\xC3\xA9"} : std::vector<std::string>{},
              texts);
  }
  NullHostFeatures none;
  WideString text = u"old";
  none.GetHostText(text);
  EXPECT_EQ(u"", text);
  EXPECT_FALSE(none.SendTextToHost(u"x"));
  HostModel::Get().Reset();
}

}  // namespace
