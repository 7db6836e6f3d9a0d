// A plug-in's view of its bundle: the program-data folder points at a temporary folder
// holding a bundle with fr.lproj and en.lproj, and the user's language is French.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "core/formats/MultiFormat.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "core/presets/StdPresetMgr.h"
#include "core/strings/ChannelNames.h"
#include "core/strings/HelpTag.h"
#include "core/strings/StringTableStore.h"

VEXA_BUNDLE_NAME("VexaStringsTest");

using namespace VexaPluginFramework;
namespace fs = std::filesystem;

namespace LocalizedStrings {
VEXA_LOCAL_TABLE(kHelpTags, "Help Tags")
namespace kHelpTags {
VEXA_LOCAL_STRING(kCutoff, "Cutoff")
VEXA_LOCAL_STRING(kResonance, "Resonance")
VEXA_LOCAL_STRING(kUnknown, "Unknown")
}  // namespace kHelpTags
}  // namespace LocalizedStrings

namespace {

std::string Entry(const std::string& key, const std::string& val) {
  return "<String><Key>" + key + "</Key><Val>" + val + "</Val></String>";
}

int marker;  // its address stands for the module handle

}  // namespace

class ModuleBundle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    programData_ = new vexatest::TempDir("programdata");
    setenv("VEXA_PROGRAMDATA", programData_->Path().c_str(), 1);
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
  }
  static void TearDownTestSuite() {
    delete programData_;
    unsetenv("VEXA_PROGRAMDATA");
  }
  static fs::path BundleRoot() {
    return programData_->Path() / "VEXA" / "Plug-ins" / "VexaStringsTest";
  }
  static inline vexatest::TempDir* programData_ = nullptr;
};

// Runs first (declaration order): no bundle folder yet.
TEST_F(ModuleBundle, MissingFolderIsAClearErrorButNotAFailure) {
  EXPECT_NO_THROW(InitializeModuleGlobals(&marker));
  EXPECT_EQ(&marker, GetModuleInstance());
  EXPECT_EQ(u"", GetBundleResourcePath("Strings", "xml", ""));
  // No factory presets either, even where the host's working folder has a "Presets" folder.
  vexatest::TempDir work("work");
  vexatest::TempDir::WriteAt(work.Path() / "Presets" / "Stray.vexapreset", "x");
  const fs::path before = fs::current_path();
  fs::current_path(work.Path());
  EXPECT_EQ(u"", GetModulePresetsFolder());
  StdPresetMgr presets(nullptr, false);
  presets.AddFolder(GetModulePresetsFolder());
  EXPECT_EQ(0, presets.Count());
  fs::current_path(before);
  try {
    RequireModuleBundle();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("VexaStringsTest")) << e.what();
  }
}

TEST_F(ModuleBundle, FrenchUserGetsFrenchWithEnglishFallbacks) {
  const fs::path root = BundleRoot();
  vexatest::TempDir::WriteAt(
      root / "fr.lproj/Strings.xml",
      "<StringTables><StringTable id='Help Tags'>" + Entry("Cutoff", "Coupure") +
          Entry("Cutoff*Expanded", "Fr\xC3\xA9quence de coupure du filtre") +
          Entry("Resonance", "R\xC3\xA9sonance") +
          "</StringTable><StringTable id='Quad Channel Names'>" +
          Entry("Left Rear", "Arri\xC3\xA8re gauche") +
          "</StringTable><StringTable id='Format Names'>" +
          Entry("Stereo", "St\xC3\xA9r\xC3\xA9o") + "</StringTable></StringTables>");
  vexatest::TempDir::WriteAt(root / "en.lproj/Strings.xml",
                             "<StringTables><StringTable id='Help Tags'>" +
                                 Entry("Cutoff", "Cutoff (en)") + "</StringTable></StringTables>");
  vexatest::TempDir::WriteAt(root / "Images/background.png", "png");
  fs::create_directories(root / "Presets");
  InitializeModuleGlobals(&marker);
  EXPECT_NO_THROW(RequireModuleBundle());
  EXPECT_EQ(PathToWide(root / "fr.lproj/Strings.xml"), GetBundleResourcePath("Strings", "xml", ""));
  EXPECT_EQ(PathToWide(root / "Images/background.png"),
            GetBundleResourcePath("background", "png", "Images"));
  EXPECT_EQ(PathToWide(root / "Presets"), GetModulePresetsFolder());

  EXPECT_EQ(u"Coupure", LocalizedStrings::GetLocalizedString("Help Tags", "Cutoff"));
  EXPECT_EQ(u"Missing key", LocalizedStrings::GetLocalizedString("Help Tags", "Missing key"));
  EXPECT_EQ(u"Cutoff", LocalizedStrings::GetLocalizedString("Other Table", "Cutoff"));

  namespace LS = LocalizedStrings;
  WideString s, e;
  const LS::HelpTag& cutoff =
      LS::HelpTagImp<LS::kHelpTags::TableType, LS::kHelpTags::kCutoff::StringType>::Get();
  cutoff.GetShortText(s);
  cutoff.GetExpandedText(e);
  EXPECT_EQ(u"Coupure", s);
  EXPECT_EQ(u"Fr\u00E9quence de coupure du filtre", e);
  const LS::HelpTag& reso =
      LS::HelpTagImp<LS::kHelpTags::TableType, LS::kHelpTags::kResonance::StringType>::Get();
  reso.GetExpandedText(e);
  EXPECT_EQ(u"R\u00E9sonance", e);  // no expanded entry: the short text, never "Resonance*Expanded"
  const LS::HelpTag& unknown =
      LS::HelpTagImp<LS::kHelpTags::TableType, LS::kHelpTags::kUnknown::StringType>::Get();
  unknown.GetShortText(s);
  unknown.GetExpandedText(e);
  EXPECT_EQ(u"Unknown", s);
  EXPECT_EQ(u"Unknown", e);

  // The Quad table's "Left Rear" changes Quad channel 2 only, not the canonical name.
  const MultiFormat::FormatBase& quad = MultiFormat::GetFormat(MultiFormat::kQuad);
  quad.GetChannelName(s, 2);
  EXPECT_EQ(u"Arri\u00E8re gauche", s);
  quad.GetCanonicalChannelName(s, 2);
  EXPECT_EQ(u"Left Surround", s);
  MultiFormat::GetFormat(MultiFormat::kStereo).GetName(s);
  EXPECT_EQ(u"St\u00E9r\u00E9o", s);
  EXPECT_EQ(u"LRCS", LS::kFormatNames::GetTableText(3));
}
