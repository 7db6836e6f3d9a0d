// The patch store over a temporary bundle folder: loading bank folders and caches, navigation,
// free slots, disk-first edits, saving, import and export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "PatchFixture.h"
#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "qz7/patches/PatchBundle.h"
#include "qz7/patches/PatchCache.h"
#include "qz7/patches/ReplaceFile.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace fs = std::filesystem;
using namespace patchfixture;

namespace {

struct PatchStore : ::testing::Test {
  vexatest::TempDir appData{"qz7appdata"}, bundle{"qz7bundle"};
  void SetUp() override { setenv("VEXA_APPDATA", appData.Path().c_str(), 1); }
  void TearDown() override { unsetenv("VEXA_APPDATA"); }
  fs::path Root() const { return bundle.Path() / "QZ7.patches"; }
  // A patch document named `name` at root/relative.
  void Patch(const std::string& relative, const WideString& name) const {
    FixtureDef writer;
    auto s = writer.NewSettings();
    s->GetTitlePage().name = name;
    fs::create_directories((Root() / relative).parent_path());
    writer.WriteSettings(*s, *MakePatchURI(PathToWide(Root() / relative)));
  }
  std::unique_ptr<FixtureDef> Load() const {
    auto def = std::make_unique<FixtureDef>(PathToWide(bundle.Path()));
    def->LoadPatches();
    return def;
  }
};

std::vector<int32_t> Banks(const SoundPatchMgr& m) {
  std::vector<int32_t> banks;
  for (int32_t i = 0; i < m.GetNumBanks(); ++i) banks.push_back(m.GetNthBank(i));
  return banks;
}

std::vector<int32_t> Programs(const SoundPatchMgr& m, int32_t bank) {
  std::vector<int32_t> programs;
  for (int32_t i = 0; i < m.GetNumPrograms(bank); ++i) programs.push_back(m.GetNthProgram(bank, i));
  return programs;
}

}  // namespace

TEST_F(PatchStore, LoadTakesNumberedFoldersAndReadablePatches) {
  for (const char* folder : {"0", "007", "7a", "-3", "16384"})
    Patch(std::string(folder) + "/1", u"P");
  Patch("0/03", u"Three");
  Patch("0/12", u"Twelve");
  bundle.Write("QZ7.patches/0/5", "not a patch");
  bundle.Write("QZ7.patches/0/6x", "");
  bundle.Write("QZ7.patches/banknames.xml",
               R"(<Names><Bank Number="7" Name="Seven"/><Bank Number="99999" Name="Far"/>)"
               R"(<Bank Number="x" Name="Bad"/><Bank Name="NoNumber"/></Names>)");
  auto def = Load();
  const SoundPatchMgr& m = def->GetPatchMgr();
  EXPECT_EQ((std::vector<int32_t>{0, 7}), Banks(m));
  EXPECT_EQ((std::vector<int32_t>{1, 3, 12}), Programs(m, 0));
  EXPECT_EQ(u"Three", m.GetProgramName(0, 3));
  EXPECT_EQ(u"1", m.GetBankName(0)) << "a bank without a name entry: its number plus one";
  EXPECT_EQ(u"Seven", m.GetBankName(7));
  EXPECT_THROW(m.GetBankName(1), std::out_of_range);
  EXPECT_THROW(m.GetProgramName(0, 4), std::out_of_range);

  // Rewritten with the new bank; entries without a folder stay, whatever their number.
  std::vector<PatchBundle::IDName> names;
  PatchBundle::ReadBankNames(names, PathToWide(Root()));
  std::vector<std::pair<int32_t, WideString>> listed;
  for (const auto& n : names) listed.emplace_back(n.number, n.name);
  EXPECT_EQ((std::vector<std::pair<int32_t, WideString>>{
                {-1, u"Bad"}, {0, u"1"}, {7, u"Seven"}, {99999, u"Far"}}),
            listed);

  // The cache lists the readable programs; a file with a new stamp is read again.
  std::vector<PatchCacheEntry> cache;
  ASSERT_TRUE(ReadPatchCache(cache, (Root() / "0" / ".patchcache").string()));
  ASSERT_EQ(3u, cache.size());
  EXPECT_EQ(u"Twelve", cache[2].name);
  Patch("0/12", u"Renamed");
  fs::last_write_time(Root() / "0" / "12",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  EXPECT_EQ(u"Renamed", Load()->GetPatchMgr().GetProgramName(0, 12));
  ASSERT_TRUE(ReadPatchCache(cache, (Root() / "0" / ".patchcache").string()));
  EXPECT_EQ(u"Renamed", cache[2].name);
  // A cached name is believed while the stamp holds.
  cache[0].name = u"From the cache";
  ASSERT_TRUE(WritePatchCache(cache, (Root() / "0" / ".patchcache").string()));
  EXPECT_EQ(u"From the cache", Load()->GetPatchMgr().GetProgramName(0, 1));
}

// "Number" reads as scanf's "%u" into a number that starts at -1.
TEST_F(PatchStore, BankNameNumbersReadLikeUnsignedScan) {
  struct Row {
    const char* number;
    int32_t bank;
  } rows[] = {{"12", 12}, {" 12 ", 12},     {"+3", 3},         {"5x", 5},
              {"007", 7}, {"16384", 16384}, {"99999", 99999},  {"x", -1},
              {"", -1},   {"-1", -1},       {"4294967295", -1}};
  for (const Row& r : rows) {
    bundle.Write("QZ7.patches/banknames.xml", std::string(R"(<BankNames><Bank Number=")") +
                                                  r.number + R"(" Name="N"/></BankNames>)");
    std::vector<PatchBundle::IDName> names;
    PatchBundle::ReadBankNames(names, PathToWide(Root()));
    ASSERT_EQ(1u, names.size()) << '"' << r.number << '"';
    EXPECT_EQ(r.bank, names[0].number) << '"' << r.number << '"';
  }

  // A folder whose entry has white space after its number keeps its name through a load that
  // rewrites the file.
  Patch("12/0", u"P");
  Patch("3/0", u"P");
  bundle.Write("QZ7.patches/banknames.xml",
               R"(<BankNames><Bank Number=" 12 " Name="Mine"/></BankNames>)");
  EXPECT_EQ(u"Mine", Load()->GetPatchMgr().GetBankName(12)) << "first load, which rewrites";
  EXPECT_EQ(u"Mine", Load()->GetPatchMgr().GetBankName(12)) << "from the rewritten file";
  EXPECT_EQ(u"4", Load()->GetPatchMgr().GetBankName(3));
}

TEST_F(PatchStore, NavigationAndFreeSlots) {
  auto def = Load();
  SoundPatchMgr& m = def->GetPatchMgr();
  m.CreateBank(0, u"A");
  m.CreateBank(1, u"Empty");
  m.CreateBank(2, u"C");
  for (int p : {0, 5, 9})
    m.SetProgram(0, p, std::make_unique<SoundPatchPrototype>(*def, u"x", MakePatchURI(u"/none")));
  for (int p : {3})
    m.SetProgram(2, p, std::make_unique<SoundPatchPrototype>(*def, u"x", MakePatchURI(u"/none")));
  using Step = std::function<void(int32_t&, int32_t&)>;
  struct Row {
    const char* what;
    Step step;
    int32_t bank, program, toBank, toProgram;
  } rows[] = {
      {"next program", [&](auto& b, auto& p) { m.NextProgram(b, p); }, 0, 5, 0, 9},
      {"next program past the bank", [&](auto& b, auto& p) { m.NextProgram(b, p); }, 0, 9, 2, 3},
      {"next program wraps the banks", [&](auto& b, auto& p) { m.NextProgram(b, p); }, 2, 3, 0, 0},
      {"previous program", [&](auto& b, auto& p) { m.PreviousProgram(b, p); }, 0, 0, 2, 3},
      {"previous program to the highest", [&](auto& b, auto& p) { m.PreviousProgram(b, p); }, 2, 3,
       0, 9},
      {"next in bank wraps", [&](auto& b, auto& p) { m.NextProgramInBank(b, p); }, 0, 9, 0, 0},
      {"previous in bank wraps", [&](auto& b, auto& p) { m.PreviousProgramInBank(b, p); }, 0, 0, 0,
       9},
      {"next bank skips empty", [&](auto& b, auto& p) { m.NextBank(b, p); }, 0, 9, 2, 3},
      {"previous bank lowest", [&](auto& b, auto& p) { m.PreviousBank(b, p, true); }, 0, 9, 2, 3},
      {"missing bank: first bank", [&](auto& b, auto& p) { m.NextProgram(b, p); }, 40, 1, 0, 0},
      {"free slot after p0", [&](auto& b, auto& p) { m.FindFreeProgramSlot(b, p); }, 0, 5, 0, 6},
      {"free slot in a later bank", [&](auto& b, auto& p) { m.FindFreeProgramSlot(b, p); }, 0, 127,
       1, 0},
      {"next free in bank", [&](auto& b, auto& p) { m.NextFreeProgramInBank(b, p); }, 0, -1, 0, 1},
      {"next free wraps", [&](auto& b, auto& p) { m.NextFreeProgramInBank(b, p); }, 0, 127, 0, 1},
  };
  for (const Row& r : rows) {
    int32_t bank = r.bank, program = r.program;
    r.step(bank, program);
    EXPECT_EQ(r.toBank, bank) << r.what;
    EXPECT_EQ(r.toProgram, program) << r.what;
  }

  // Only empty banks: one round, and the selection stays.
  m.DeleteBank(0);
  m.DeleteBank(2);
  int32_t bank = 9, program = 4;
  m.NextBank(bank, program);
  m.PreviousBank(bank, program, false);
  EXPECT_EQ(9, bank);
  EXPECT_EQ(4, program);
  EXPECT_EQ(2, m.AddBank(u"D")) << "the highest bank plus one";
}

TEST_F(PatchStore, EditsGoToDiskFirstAndCount) {
  auto def = Load();
  SoundPatchMgr& m = def->GetPatchMgr();
  EXPECT_EQ(0, m.AddBank(u"First"));
  const int32_t afterAdd = m.GetChangeCount();
  m.CreateBank(0, u"Ignored");
  EXPECT_EQ(afterAdd, m.GetChangeCount());
  EXPECT_EQ(u"First", m.GetBankName(0));

  SoundPatch patch(*def);
  patch.SetScalarValue(kMask, 3);
  SoundPatchPrototype* stored = patch.SaveAs(4, 2, u"Saved");
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(stored, patch.GetPrototype());
  EXPECT_FALSE(patch.IsModified());
  EXPECT_EQ(u"bank 4", m.GetBankName(4)) << "named by number until the next load";
  EXPECT_TRUE(fs::is_regular_file(Root() / "4" / "2"));
  EXPECT_EQ(u"4", Load()->GetPatchMgr().GetBankName(4)) << "stored under its number";
  EXPECT_EQ(u"Saved", Load()->GetPatchMgr().GetProgramName(4, 2));

  // A write that fails lists nothing and leaves the patch unsaved.
  SoundPatch other(*def);
  fs::create_directories(Root() / "4" / "3");  // a folder where the file would go
  EXPECT_THROW(other.SaveAs(4, 3, u"Lost"), SettingsIO::SettingsIOError);
  EXPECT_TRUE(other.IsModified());
  EXPECT_EQ(nullptr, m.FindProgram(4, 3));
  EXPECT_THROW(SoundPatch(*def).SaveAs(4, -1, u"x"), std::out_of_range);

  const int32_t before = m.GetChangeCount();
  m.DeleteProgram(4, 7);
  EXPECT_EQ(before, m.GetChangeCount()) << "an absent program does not count";
  m.DeleteProgram(4, 2);
  EXPECT_FALSE(fs::exists(Root() / "4" / "2"));
  m.RenameBank(4, u"Four");
  EXPECT_EQ(u"Four", Load()->GetPatchMgr().GetBankName(4));
  m.DeleteBank(4);
  EXPECT_FALSE(fs::exists(Root() / "4"));
  EXPECT_EQ((std::vector<int32_t>{0}), Banks(Load()->GetPatchMgr()));
}

TEST_F(PatchStore, ImportTakesFreeNumbers) {
  Patch("0/0", u"Mine");
  vexatest::TempDir source("qz7import");
  for (const char* bank : {"0", "1", "7"}) {
    FixtureDef writer;
    auto s = writer.NewSettings();
    s->GetTitlePage().name = FromUtf8(std::string("From ") + bank);
    fs::create_directories(source.Path() / bank);
    writer.WriteSettings(*s, *MakePatchURI(PathToWide(source.Path() / bank / "12abc")));
  }
  PatchBundle::WriteBankNamesFile({{0, u"S0"}, {1, u"S1"}, {7, u"S7"}}, PathToWide(source.Path()));
  auto def = Load();
  SoundPatchMgr& m = def->GetPatchMgr();
  m.CreateBank(1, u"Mine too");
  m.CreateBank(2, u"And this");
  m.ImportBanks(source.Path().string());
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 7}), Banks(m));
  EXPECT_EQ(u"S0", m.GetBankName(3));
  EXPECT_EQ(u"S1", m.GetBankName(4));
  EXPECT_EQ(u"S7", m.GetBankName(7));
  EXPECT_EQ(u"From 1", m.GetProgramName(4, 12));
  const auto perms = fs::status(Root() / "4" / "12abc").permissions();
  EXPECT_NE(fs::perms::none, perms & fs::perms::owner_write) << "imported programs stay writable";
  EXPECT_EQ((std::vector<int32_t>{}), Programs(Load()->GetPatchMgr(), 4))
      << "12abc is no program name";
}

// Listing reads no document: a stored program is read when first needed, so a document
// rewritten after its bank was listed is read as it now stands. Once an engine asks for every
// program to be read ahead, they are all in memory, and banks listed later (an import) are
// read as they are listed: their documents can go and the values stay.
TEST_F(PatchStore, ProgramsAreReadWhenFirstNeededOrAllOnceReadAhead) {
  vexatest::TempDir source("qz7import");
  auto write = [](const fs::path& file, const WideString& name, float level) {
    FixtureDef writer;
    auto s = writer.NewSettings();
    s->GetTitlePage().name = name;
    s->GetTitlePage().comment = u"read ahead";
    s->SetScalarValue(kLevel, level);
    fs::create_directories(file.parent_path());
    writer.WriteSettings(*s, *MakePatchURI(PathToWide(file)));
  };
  write(Root() / "0" / "1", u"Listed", 0.25f);
  write(Root() / "0" / "3", u"Rewritten", 0.125f);
  write(source.Path() / "0" / "2", u"Imported", -0.5f);
  PatchBundle::WriteBankNamesFile({{0, u"Source"}}, PathToWide(source.Path()));
  auto def = Load();
  SoundPatchMgr& m = def->GetPatchMgr();
  write(Root() / "0" / "3", u"Rewritten", 0.75f);
  m.ReadAheadAll();
  m.ImportBanks(source.Path().string());
  ASSERT_EQ((std::vector<int32_t>{0, 1}), Banks(m));
  fs::remove_all(Root() / "0");
  fs::remove_all(Root() / "1");
  const struct {
    int32_t bank, program;
    float level;
    const char16_t* name;
  } rows[] = {{0, 1, 0.25f, u"Listed"}, {0, 3, 0.75f, u"Rewritten"}, {1, 2, -0.5f, u"Imported"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.bank << "," << row.program);
    SoundPatchPrototype* stored = m.FindProgram(row.bank, row.program);
    ASSERT_NE(nullptr, stored);
    std::unique_ptr<SoundPatch> patch = stored->CreatePatch();
    EXPECT_EQ(row.level, patch->GetSettings().GetScalarValue(kLevel));
    EXPECT_EQ(row.name, patch->GetName());
    EXPECT_EQ(u"read ahead", patch->GetSettings().GetTitlePage().comment);
  }
}

TEST_F(PatchStore, ExportMakesANewFolderEachTime) {
  Patch("3/1", u"One");
  auto def = Load();
  vexatest::TempDir dest("qz7export");
  const std::string first = def->ExportBank(3, dest.Path().string());
  const std::string second = def->ExportBank(3, dest.Path().string());
  EXPECT_EQ((dest.Path() / "4").string(), first) << "named for the bank";
  EXPECT_EQ((dest.Path() / "4 2").string(), second);
  EXPECT_TRUE(fs::is_regular_file(fs::path(first) / "3" / "1"));
  EXPECT_EQ("", def->ExportBank(8, dest.Path().string())) << "no such bank";

  // A file where a folder would go: the export takes the next name, or answers nothing when
  // the destination itself cannot be a folder.
  dest.Write("4 3", "mine");
  EXPECT_EQ((dest.Path() / "4 4").string(), def->ExportBank(3, dest.Path().string()));
  EXPECT_EQ("mine", vexatest::TempDir::ReadAt(dest.Path() / "4 3"));
  EXPECT_EQ("", def->ExportBank(3, (dest.Path() / "4 3").string()));
  EXPECT_EQ("", def->ExportBank(3, (dest.Path() / "4 3" / "below").string()));

  // The export reads back as an import.
  def->DeleteBank(3);
  def->ImportBanks(second);
  EXPECT_EQ(u"One", def->GetPatchMgr().GetProgramName(3, 1));
  EXPECT_EQ(u"4", def->GetPatchMgr().GetBankName(3));
}

// The export's folder is named for the bank, as far as a folder name can hold it.
TEST_F(PatchStore, ExportTakesAnyBankName) {
  Patch("3/1", u"One");
  auto def = Load();
  vexatest::TempDir dest("qz7export");
  struct Row {
    WideString name;
    std::string folder;
  } rows[] = {
      {u"a/b", "a_b"},
      {u"..", "Bank 3"},
      {WideString(300, u'x'), std::string(240, 'x')},
      {WideString(300, u'\u00e9'),
       [] {
         std::string s;
         for (int i = 0; i < 120; ++i) s += "\xC3\xA9";
         return s;
       }()},
      {u"x" + WideString(150, u'\u00e9'),
       [] {
         std::string s = "x";
         for (int i = 0; i < 119; ++i) s += "\xC3\xA9";
         return s;
       }()},
  };
  for (const Row& r : rows) {
    def->RenameBank(3, r.name);
    const std::string exported = def->ExportBank(3, dest.Path().string());
    EXPECT_EQ((dest.Path() / r.folder).string(), exported) << r.folder.size();
    EXPECT_TRUE(fs::is_regular_file(fs::path(exported) / "3" / "1")) << r.folder.size();
  }
}

// A save cut short by a crash leaves the program's empty file and a complete document under
// the save's own name; neither is a program, in the store or in an export of it.
TEST_F(PatchStore, LeftoversOfACutSaveAreNoPrograms) {
  Patch("3/1", u"One");
  bundle.Write("QZ7.patches/3/5", "");
  Patch(fs::relative(PartialFileName((Root() / "3" / "5").string()), Root()).string(),
        u"Half saved");
  auto def = Load();
  EXPECT_EQ((std::vector<int32_t>{1}), Programs(def->GetPatchMgr(), 3));
  vexatest::TempDir dest("qz7export");
  const std::string exported = def->ExportBank(3, dest.Path().string());
  def->DeleteBank(3);
  def->ImportBanks(exported);
  EXPECT_EQ((std::vector<int32_t>{1}), Programs(def->GetPatchMgr(), 3));
  EXPECT_EQ((std::vector<int32_t>{1}), Programs(Load()->GetPatchMgr(), 3));
}
