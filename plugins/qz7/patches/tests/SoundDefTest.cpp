// The sound definition over a small property table, its live sounds, its folders and the
// first-start copy of a fixture factory bank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "host/HostServices.h"
#include "qz7/model/PropertyDescriptors.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundDefGlue.h"
#include "qz7/patches/SoundPatchMgr.h"
#include "qz7/shell/DataFolders.h"

namespace fs = std::filesystem;
using namespace VEXA_QXR_Lumora;

namespace {

std::unique_ptr<ScalarPropertyInfo> Scalar(PropertyID id, float min, float max,
                                           int32_t kind = ScalarPropertyInfo::kContinuous) {
  return std::make_unique<ScalarPropertyInfo>(
      id, 3, kind, min, max, min, nullptr,
      std::make_unique<DfltPropDesc>(u"P" + FromUtf8(std::to_string(id))), nullptr);
}

// Sounds are the engine's: the definition only lists and passes them, so distinct addresses
// stand for them here.
class TestDef final : public SoundDef {
 public:
  TestDef(const WideString& root, bool useDataBundle = false, bool useUserPatchFolder = true)
      : SoundDef(root.empty() ? FSBundle() : FSBundle::FromPath(root), u"QZ7", useDataBundle,
                 useUserPatchFolder) {}

  bool SupportsChannelCount(int32_t count) const override { return count == 1 || count == 2; }
  bool SupportsOutputMode(int32_t mode) const override { return mode < 2; }
  int32_t GetTypeCode() const override { return 0x414E4C47; }
  SoundSettings* MakeSettings(int32_t) override { return nullptr; }
  Sound* MakeSound(System*, SoundOwner*, int32_t mode) override {
    if (mode < 0) throw std::runtime_error("refused");
    return reinterpret_cast<Sound*>(&fSlots[fNext++ % 8]);
  }
  SoundProcessor* MakeProcessor(System*, SoundOwner*, Sound*, int32_t, int32_t extra) override {
    lastExtra = extra;
    return nullptr;
  }
  SettingsIO::SettingsIO* GetSettingsIO() override { return nullptr; }
  void AcquireSharedData() override { ++acquired; }
  void ReleaseSharedData() override { ++released; }

  int acquired = 0, released = 0, lastExtra = -1;

 private:
  char fSlots[8] = {};
  int fNext = 0;
};

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct SoundDefinition : ::testing::Test {
  vexatest::TempDir appData{"qz7appdata"}, bundle{"qz7bundle"};
  void SetUp() override {
    setenv("VEXA_APPDATA", appData.Path().c_str(), 1);
    vexahost::HostServices::Get().ClearReports();
  }
  void TearDown() override { unsetenv("VEXA_APPDATA"); }
  fs::path Identifier() const { return appData.Path() / "VEXA" / "com.vexasystems.QZ7"; }
  fs::path UserPatches() const { return Identifier() / "QZ7.patches"; }
  void WriteFactoryBank() const {
    bundle.Write("QZ7.patches/0/0", "patch zero");
    bundle.Write("QZ7.patches/0/1", "patch one");
    bundle.Write("QZ7.patches/banknames.xml", "<BankNames/>");
  }
};

}  // namespace

TEST_F(SoundDefinition, PropertiesByIdAndByIndex) {
  TestDef def(PathToWide(bundle.Path()));
  def.AddPropertyInfo(Scalar(1300, 0, 1));
  def.AddPropertyInfo(Scalar(1000, -24, 24));
  def.AddPropertyInfo(Scalar(1200, 0, 127, 0));
  def.AddPropertyInfo(Scalar(1000, 5, 6));  // a known id keeps the entry it has
  def.AddStringPropertyInfo(std::make_unique<PropertyInfo>(7, 3, nullptr));
  ASSERT_EQ(3, def.GetNumScalarProperties());
  EXPECT_EQ(1, def.GetNumStringProperties());

  const std::pair<PropertyID, int32_t> indexes[] = {{1000, 0}, {1200, 1}, {1300, 2}};
  for (const auto& [id, index] : indexes) {
    EXPECT_EQ(index, def.GetScalarPropertyIndex(id));
    EXPECT_EQ(id, def.GetScalarPropertyInfo(id)->GetID());
    EXPECT_EQ(def.GetScalarPropertyInfo(id), def.GetScalarPropertyInfoByIndex(index));
    EXPECT_TRUE(def.HasProperty(id));
  }
  EXPECT_EQ(-24.0f, def.GetScalarPropertyInfo(1000)->GetMin()) << "the first entry stayed";
  EXPECT_EQ(7, def.GetStringPropertyInfoByIndex(0)->GetID());
  EXPECT_EQ(0, def.GetStringPropertyIndex(7));

  auto expectThrow = [](auto&& call, const char* text) {
    try {
      call();
      ADD_FAILURE() << "no exception, expected " << text;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(text, e.what());
    }
  };
  const char* kId = "Invalid ScalarPropertyInfo ID";
  const char* kIndex = "Invalid ScalarPropertyInfo index";
  expectThrow([&] { def.GetScalarPropertyInfo(1100); }, kId);
  expectThrow([&] { def.GetScalarPropertyIndex(7); }, kId);
  expectThrow([&] { def.GetStringPropertyInfo(1000); }, kId);
  expectThrow([&] { def.GetStringPropertyIndex(8); }, kId);
  expectThrow([&] { def.QuantizeValue(99, 0.0f); }, kId);
  expectThrow([&] { def.DenormalizeValue(99, 0.0f); }, kId);
  expectThrow([&] { def.GetScalarPropertyInfoByIndex(3); }, kIndex);
  expectThrow([&] { def.GetScalarPropertyInfoByIndex(-1); }, kIndex);
  expectThrow([&] { def.GetStringPropertyInfoByIndex(1); }, kIndex);
  EXPECT_FALSE(def.HasProperty(7)) << "the string table is not searched";
  EXPECT_FALSE(def.HasProperty(1100));
  EXPECT_THROW(def.AddPropertyInfo(std::make_unique<PropertyInfo>(9, 3, nullptr)),
               std::invalid_argument);
}

TEST_F(SoundDefinition, ValuesQuantizeAndDenormalize) {
  TestDef def(PathToWide(bundle.Path()));
  def.AddPropertyInfo(Scalar(1000, -24, 24));
  def.AddPropertyInfo(Scalar(1200, 0, 127, 0));
  const std::tuple<PropertyID, float, float> denormalized[] = {
      {1000, 0.5f, 0.0f},    {1000, 1.25f, 36.0f}, {1000, 0.0f, -24.0f},
      {1000, -0.5f, -48.0f}, {1200, 1.0f, 127.0f}, {1200, 0.25f, 31.75f}};
  for (const auto& [id, x, value] : denormalized) EXPECT_EQ(value, def.DenormalizeValue(id, x));

  EXPECT_EQ(64.0f, def.QuantizeValue(1200, 63.6f));
  EXPECT_EQ(127.0f, def.QuantizeValue(1200, 500.0f));
  float v = 63.6f;
  EXPECT_TRUE(def.QuantizeValueChange(1200, v, 63.0f));
  EXPECT_EQ(64.0f, v);
  v = 64.2f;
  EXPECT_FALSE(def.QuantizeValueChange(1200, v, 64.0f));
}

TEST_F(SoundDefinition, SharedDataFollowsTheLiveSounds) {
  TestDef def(PathToWide(bundle.Path()));
  Sound* a = def.CreateSound(nullptr, nullptr, 1);
  EXPECT_EQ(1, def.acquired);
  Sound* b = def.CreateSound(nullptr, nullptr, 1);
  EXPECT_EQ(1, def.acquired);
  EXPECT_EQ((std::vector<Sound*>{a, b}), def.GetLiveSounds());
  def.ReleaseSound(a);
  def.ReleaseSound(a);  // not listed any more: nothing
  EXPECT_EQ(0, def.released);
  def.ReleaseSound(b);
  EXPECT_EQ(1, def.released);
  EXPECT_TRUE(def.GetLiveSounds().empty());

  EXPECT_THROW(def.CreateSound(nullptr, nullptr, -1), std::runtime_error);
  EXPECT_EQ(2, def.acquired);
  EXPECT_EQ(2, def.released) << "a sound that was not made leaves nothing acquired";

  def.CreateProcessor(nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(0, def.lastExtra);
  EXPECT_EQ(&def, &def.GetSoundDefInterface()->GetDefinition());
  EXPECT_EQ(u"QZ7", def.GetName());
  EXPECT_EQ(0x414E4C47, def.GetTypeCode());
}

TEST_F(SoundDefinition, FoldersOfTheKind) {
  TestDef def(PathToWide(bundle.Path()));
  EXPECT_EQ(bundle.Path(), WideToPath(def.GetBundleRoot()));
  EXPECT_EQ(bundle.Path(), WideToPath(def.GetDataFolder()));
  EXPECT_EQ(Identifier() / "QZ7.midnam", WideToPath(def.GetMIDINamePath()));
  EXPECT_EQ(UserPatches(), WideToPath(def.GetUserPatchFolder()));
  EXPECT_EQ(bundle.Path() / "QZ7.patches", WideToPath(def.GetFactoryPatchFolder()));
  EXPECT_EQ(UserPatches().string(), def.GetPatchMgr().GetRootFolder());

  TestDef data(PathToWide(bundle.Path()), true, false);
  EXPECT_EQ(WideToPath(qz7::GetSharedPluginDataFolder()) / "QZ7" / "QZ7 Data.bundle/",
            WideToPath(data.GetDataFolder()));
  EXPECT_EQ(WideToPath(data.GetFactoryPatchFolder()).string(), data.GetPatchMgr().GetRootFolder())
      << "without the user's folder the factory folder is the store";
}

TEST_F(SoundDefinition, TheFirstStartCopiesTheFactoryBankOnce) {
  WriteFactoryBank();
  {
    TestDef def(PathToWide(bundle.Path()));
    EXPECT_EQ("patch one", Read(UserPatches() / "0" / "1"));
    EXPECT_EQ("<BankNames/>", Read(UserPatches() / "banknames.xml"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(Identifier()), {})) << "nothing beside it";
  }
  std::ofstream(UserPatches() / "0" / "1") << "edited by the user";
  fs::remove(UserPatches() / "0" / "0");
  {
    TestDef def(PathToWide(bundle.Path()));  // the second start copies nothing
    EXPECT_EQ("edited by the user", Read(UserPatches() / "0" / "1"));
    EXPECT_FALSE(fs::exists(UserPatches() / "0" / "0"));
  }
  EXPECT_TRUE(vexahost::HostServices::Get().Reports().empty());

  fs::remove_all(Identifier());
  {
    TestDef def(PathToWide(bundle.Path()), false, false);  // the factory folder is the store
    EXPECT_FALSE(fs::exists(UserPatches()));
  }
}

TEST_F(SoundDefinition, AFailedCopyLeavesAnEmptyStoreAndIsTriedAgain) {
  WriteFactoryBank();
  // The user's folder cannot be made: a file stands where its parent would be.
  appData.Write("VEXA", "a file, not a folder");
  {
    TestDef def(PathToWide(bundle.Path()));
    EXPECT_EQ(0, def.GetPatchMgr().GetNumBanks());
    EXPECT_EQ(0, def.GetChangeCount());
    const auto reports = vexahost::HostServices::Get().Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].find("factory patches were not copied")) << reports[0];
  }
  fs::remove(appData.Path() / "VEXA");
  {
    TestDef def(PathToWide(bundle.Path()));
    EXPECT_EQ("patch zero", Read(UserPatches() / "0" / "0")) << "the next start copies";
  }

  // No bundle: no factory folder, never one relative to the working folder.
  fs::remove_all(Identifier());
  vexahost::HostServices::Get().ClearReports();
  {
    TestDef def(u"");
    EXPECT_EQ(u"", def.GetFactoryPatchFolder());
    EXPECT_EQ(1u, vexahost::HostServices::Get().Reports().size());
    EXPECT_FALSE(fs::exists(UserPatches()));
  }

  // No factory folder at all: reported, and nothing is left where the copy would go.
  fs::remove_all(Identifier());
  fs::remove_all(bundle.Path() / "QZ7.patches");
  vexahost::HostServices::Get().ClearReports();
  {
    TestDef def(PathToWide(bundle.Path()));
    EXPECT_EQ(1u, vexahost::HostServices::Get().Reports().size());
    EXPECT_FALSE(fs::exists(UserPatches()));
    EXPECT_TRUE(fs::is_empty(Identifier())) << "no half copy is left";
  }
}

TEST_F(SoundDefinition, ThePatchManagerFrontRewritesTheNameDocument) {
  TestDef def(PathToWide(bundle.Path()));
  def.LoadPatches();
  const fs::path midnam = Identifier() / "QZ7.midnam";
  ASSERT_TRUE(fs::exists(midnam)) << "written after loading";
  int32_t bank = 3, program = 7;
  def.NextBank(bank, program);
  def.PreviousBank(bank, program);
  def.NextProgramInBank(bank, program);
  def.FindFreeProgramSlot(bank, program);
  def.NextFreeProgramInBank(bank, program);
  EXPECT_EQ(3, bank);
  EXPECT_EQ(7, program) << "no bank: no selection moves";
  def.RenameBank(0, u"x");
  def.DeleteBank(0);
  def.DeleteProgram(0, 0);
  EXPECT_EQ(0, def.GetChangeCount()) << "edits on banks that do not exist change nothing";
  fs::remove(midnam);
  def.CreateBank(5, u"Five & <more>");
  EXPECT_EQ(1, def.GetChangeCount());
  EXPECT_NE(std::string::npos, Read(midnam).find("Name=\"Five &amp; &lt;more&gt;\""));
}
