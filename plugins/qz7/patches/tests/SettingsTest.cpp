// Settings, patches and stored programs over the fixture definition: values, flags, loading on
// first use, saving and what a failed save leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "PatchFixture.h"
#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "qz7/patches/PatchURI.h"
#include "qz7/patches/SoundPatch.h"

namespace fs = std::filesystem;
using namespace patchfixture;

namespace {

std::unique_ptr<PatchURI> At(const fs::path& path) { return MakePatchURI(PathToWide(path)); }

}  // namespace

TEST(SoundSettings, DefaultsQuantizingAndUnknownIds) {
  FixtureDef def;
  SoundPatch patch(def);
  EXPECT_EQ(-1, patch.GetProgram());
  EXPECT_EQ(0, patch.GetBank());
  EXPECT_FALSE(patch.IsModified());
  EXPECT_EQ(nullptr, patch.GetPrototype());
  EXPECT_EQ(50.0f, patch.GetSettings().GetScalarValue(kAmount));
  EXPECT_EQ(u"plain", patch.GetSettings().GetStringValue(2000));

  EXPECT_EQ(3.0f, patch.SetScalarValue(kWave, 2.6f));
  EXPECT_EQ(3.0f, patch.GetSettings().GetScalarValue(kWave));
  EXPECT_TRUE(patch.IsModified());
  EXPECT_EQ(5.0f, patch.GetSettings().SetScalarValue(kWave, 99.0f)) << "limited to the range";
  EXPECT_THROW(patch.SetScalarValue(4242, 1), std::out_of_range);
}

TEST(SoundSettings, AssignKeepsTheTagAndPrepareRunsOnce) {
  FixtureDef def;
  FixtureSettings a(def, 1), b(def, 7);
  a.GetTitlePage().name = u"A";
  a.SetScalarValue(kLevel, 0.5f);
  a.Prepare();
  a.Prepare();
  EXPECT_EQ(1, a.prepared);
  b.Assign(a);
  EXPECT_EQ(7, b.GetTag());
  EXPECT_TRUE(b.IsPrepared());
  EXPECT_EQ(0, b.prepared) << "the flag is copied, the hook not run";
  EXPECT_EQ(u"A", b.GetName());
  EXPECT_EQ(0.5f, b.GetScalarValue(kLevel));

  FixtureSettings fresh(def, 1);
  fresh.Unprepare();
  EXPECT_EQ(0, fresh.unprepared);
  a.Unprepare();
  EXPECT_EQ(1, a.unprepared);

  FixtureDef other;
  FixtureSettings stranger(other, 1);
  EXPECT_THROW(stranger.Assign(a), std::invalid_argument);
}

TEST(SoundPatchPrototype, MissingDocumentGivesDefaultsOnceAndForAll) {
  vexatest::TempDir dir("qz7proto");
  FixtureDef def;
  SoundPatchPrototype prototype(def, u"Listed", At(dir.Path() / "5"));
  SoundSettings& first = prototype.GetSettings();
  EXPECT_EQ(u"", first.GetName());
  EXPECT_EQ(1.0f, first.GetScalarValue(kDepth));

  // A document that turns up later is not read: the loaded settings stay.
  auto stored = def.NewSettings();
  stored->SetScalarValue(kDepth, 4);
  def.WriteSettings(*stored, *At(dir.Path() / "5"));
  EXPECT_EQ(&first, &prototype.GetSettings());
  EXPECT_EQ(1.0f, prototype.GetSettings().GetScalarValue(kDepth));
  EXPECT_EQ(u"Listed", prototype.GetName()) << "the program keeps its listed name";
}

TEST(SoundPatchPrototype, SavingOnePatchMarksItsSiblings) {
  vexatest::TempDir dir("qz7proto");
  FixtureDef def;
  SoundPatchPrototype prototype(def, u"Old", At(dir.Path() / "0"));
  prototype.SetLocation(3, 4);
  auto a = prototype.CreatePatch();
  auto b = prototype.CreatePatch();
  EXPECT_EQ(3, a->GetBank());
  EXPECT_EQ(4, a->GetProgram());
  ASSERT_EQ(2u, prototype.GetPatches().size());

  a->SetScalarValue(kMask, 9);
  a->GetSettings().GetTitlePage().name = u"New";
  EXPECT_EQ(&prototype, a->Save());
  EXPECT_FALSE(a->IsModified());
  EXPECT_TRUE(b->IsModified());
  EXPECT_EQ(u"New", prototype.GetName());
  EXPECT_EQ(9.0f, prototype.GetSettings().GetScalarValue(kMask));
  EXPECT_EQ(9.0f, def.ReadSettings(prototype.GetLocation())->GetScalarValue(kMask));

  b.reset();
  EXPECT_EQ(1u, prototype.GetPatches().size()) << "a dying patch leaves the list";
}

TEST(SoundPatchPrototype, FailedSaveChangesNothing) {
  vexatest::TempDir dir("qz7proto");
  fs::create_directory(dir.Path() / "7");  // a folder where the document should be
  FixtureDef def;
  SoundPatchPrototype prototype(def, u"Kept", At(dir.Path() / "7"));
  auto patch = prototype.CreatePatch();
  patch->SetScalarValue(kLevel, 0.75f);
  patch->GetSettings().GetTitlePage().name = u"Lost?";

  EXPECT_THROW(patch->Save(), SettingsIO::SettingsIOError);
  EXPECT_TRUE(patch->IsModified());
  EXPECT_EQ(u"Kept", prototype.GetName());
  EXPECT_EQ(0.0f, prototype.GetSettings().GetScalarValue(kLevel));
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.Path())) entries += e.path().filename() != "7";
  EXPECT_EQ(0u, entries) << "no temporary file is left behind";
}

TEST(SoundPatchPrototype, SaveFromMovesAPatchOfAnotherProgram) {
  vexatest::TempDir dir("qz7proto");
  FixtureDef def;
  auto first = std::make_unique<SoundPatchPrototype>(def, u"One", At(dir.Path() / "1"));
  SoundPatchPrototype second(def, u"Two", At(dir.Path() / "2"));
  auto patch = first->CreatePatch();
  second.SaveFrom(*patch);
  EXPECT_EQ(&second, patch->GetPrototype());
  EXPECT_TRUE(first->GetPatches().empty());
  ASSERT_EQ(1u, second.GetPatches().size());

  // A new program made from a patch takes its name and holds it.
  patch->GetSettings().GetTitlePage().name = u"Three";
  SoundPatchPrototype third(def, *patch, At(dir.Path() / "3"));
  EXPECT_EQ(u"Three", third.GetName());
  EXPECT_EQ(&third, patch->GetPrototype());
  EXPECT_TRUE(second.GetPatches().empty());
  EXPECT_FALSE(patch->IsModified());

  auto orphan = first->CreatePatch();
  orphan->SetModified();
  first.reset();
  EXPECT_EQ(nullptr, orphan->GetPrototype());
  EXPECT_FALSE(orphan->IsModified());
  // Without a program the store takes the patch; a definition without a patch folder has none.
  EXPECT_THROW(orphan->Save(), std::logic_error);
  EXPECT_THROW(orphan->SaveAs(1, 2, u"x"), std::logic_error);
  EXPECT_TRUE(orphan->IsModified()) << "a patch the store did not take is unsaved work";
}

TEST(SoundDef, ReadPatchTitle) {
  vexatest::TempDir dir("qz7proto");
  FixtureDef def;
  auto settings = def.NewSettings();
  FillSample(*settings);
  def.WriteSettings(*settings, *At(dir.Path() / "1"));
  dir.Write("plain.xml", "<Bank><Name>x</Name></Bank>");

  WideString name = u"unchanged";
  EXPECT_TRUE(def.ReadPatchTitle(name, *At(dir.Path() / "1")));
  EXPECT_EQ(settings->GetName(), name);
  name = u"unchanged";
  EXPECT_FALSE(def.ReadPatchTitle(name, *At(dir.Path() / "plain.xml")));
  EXPECT_FALSE(def.ReadPatchTitle(name, *At(dir.Path() / "missing")));
  EXPECT_EQ(u"unchanged", name);
}
