// The bridge's user presets: VST 3 preset files to host chunk streams and back, the plug-in
// reference record, refused and cut-short input, and the manager the class hands out over
// the host's preset folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestEffectClass.h"
#include "TestModules.h"
#include "core/settings/IZunEffectSettings.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportEffect.h"
#include "shell/ZunVST3SupportSettings.h"
#include "shell/ZunVSTUserPresetMgr.h"
#include "win/Clock.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vexahost::MemoryVexaStream;

constexpr uint32_t kCmpt = 0x436D7074, kCntl = 0x436E746C, kVst3 = 0x56737433;

void Put(Bytes& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13);
  return bytes;
}

Bytes IdBytes(const char* sixteen) { return Bytes(sixteen, sixteen + 16); }

struct Chunk {
  uint8_t flag;
  uint32_t id;
  Bytes data;
};

// The host chunk stream, laid out from its description: a 16-bit count, then flag, id, size
// and bytes per chunk, little-endian.
Bytes ChunkStream(const std::vector<Chunk>& chunks) {
  Bytes out;
  Put(out, chunks.size(), 2);
  for (const Chunk& c : chunks) {
    Put(out, c.flag, 1);
    Put(out, c.id, 4);
    Put(out, c.data.size(), 4);
    out.insert(out.end(), c.data.begin(), c.data.end());
  }
  return out;
}

// A preset file, laid out from the format: 'VST3', version 1, the class id as 32 upper-case
// hexadecimal digits of its bytes in order, the list's position, the chunk data, then 'List',
// the entry count and per entry id, position and size.
Bytes PresetFile(const Bytes& classId, const std::vector<std::pair<std::string, Bytes>>& chunks,
                 bool listReversed = false) {
  Bytes out = {'V', 'S', 'T', '3'};
  Put(out, 1, 4);
  static const char kHex[] = "0123456789ABCDEF";
  for (uint8_t b : classId) {
    out.push_back(static_cast<uint8_t>(kHex[b >> 4]));
    out.push_back(static_cast<uint8_t>(kHex[b & 15]));
  }
  Put(out, 0, 8);
  std::vector<std::pair<uint64_t, uint64_t>> places;
  for (const auto& [id, data] : chunks) {
    places.emplace_back(out.size(), data.size());
    out.insert(out.end(), data.begin(), data.end());
  }
  const uint64_t list = out.size();
  for (int i = 0; i < 8; ++i) out[40 + i] = static_cast<uint8_t>(list >> (8 * i));
  out.insert(out.end(), {'L', 'i', 's', 't'});
  Put(out, chunks.size(), 4);
  for (size_t k = 0; k < chunks.size(); ++k) {
    const size_t i = listReversed ? chunks.size() - 1 - k : k;
    out.insert(out.end(), chunks[i].first.begin(), chunks[i].first.end());
    Put(out, places[i].first, 8);
    Put(out, places[i].second, 8);
  }
  return out;
}

struct Stream {
  explicit Stream(const Bytes& bytes = {})
      : s(MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()))) {}
  ~Stream() { s->Release(); }
  Bytes bytes() const { return s->Bytes(); }
  MemoryVexaStream* s;
};

// The class identity pair's checksum word of eight id bytes as four 16-bit little-endian units.
uint32_t Checksum(const Bytes& id, size_t from) {
  uint32_t s1 = 0, s2 = 0;
  for (size_t i = 0; i < 4; ++i) {
    s1 += static_cast<uint32_t>(id[from + 2 * i] | id[from + 2 * i + 1] << 8);
    s2 += s1;
  }
  return s1 % 65535 + (s2 % 65535) * 65536;
}

const Bytes kClass = IdBytes("\x3F\x1A\x6C\x20\x55\xB0\x4E\x1D\x9C\x2E\x7A\x41\x0D\x8B\x6E\x01");

TEST(BridgePresetFiles, ChunkStreamsBecomePresetFilesAndBack) {
  const Bytes a = Pattern(37, 1), b = Pattern(12, 90);
  struct Row {
    const char* what;
    Bytes component, controller;
    bool withController;
    std::vector<std::pair<std::string, Bytes>> file;  // the file expected
    std::vector<Chunk> back;                          // the chunk stream it loads as
  };
  const Row rows[] = {
      {"both states",
       a,
       b,
       true,
       {{"Comp", a}, {"Cont", b}},
       {{0, kCmpt, a}, {0, kCntl, b}, {0, kVst3, kClass}}},
      {"empty controller state", a, {}, true, {{"Comp", a}}, {{0, kCmpt, a}, {0, kVst3, kClass}}},
      {"no controller chunk", a, {}, false, {{"Comp", a}}, {{0, kCmpt, a}, {0, kVst3, kClass}}},
      {"empty component state",
       {},
       b,
       true,
       {{"Comp", {}}, {"Cont", b}},
       {{0, kCntl, b}, {0, kVst3, kClass}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Chunk> chunks = {{0, kCmpt, row.component}};
    if (row.withController) chunks.push_back({0, kCntl, row.controller});
    chunks.push_back({0, kVst3, kClass});
    Stream settings(ChunkStream(chunks)), file;
    ASSERT_TRUE(bridge::WriteVST3Preset(*settings.s, *file.s));
    EXPECT_EQ(PresetFile(kClass, row.file), file.bytes());

    Stream loaded;
    ZunPresetTypeRecord record{};
    bridge::ReadVST3Preset(*Stream(file.bytes()).s, *loaded.s, &record);
    EXPECT_EQ(ChunkStream(row.back), loaded.bytes());
    EXPECT_EQ(8, int16_t{record.kind});
  }
}

TEST(BridgePresetFiles, FilesOfOtherHostsLoadByChunkIdInAnyOrder) {
  // A component chunk and no controller chunk, an info chunk and the list in reverse order.
  const Bytes a = Pattern(20, 7);
  const Bytes info = {'<', 'x', '/', '>'};
  Stream file(PresetFile(kClass, {{"Info", info}, {"Comp", a}}, true)), loaded;
  bridge::ReadVST3Preset(*file.s, *loaded.s, nullptr);
  EXPECT_EQ(ChunkStream({{0, kCmpt, a}, {0, kVst3, kClass}}), loaded.bytes());
}

TEST(BridgePresetFiles, AFileCutShortOrBrokenLoadsNothing) {
  const Bytes good = PresetFile(kClass, {{"Comp", Pattern(30, 3)}, {"Cont", Pattern(9, 4)}});
  std::vector<Bytes> bad;
  for (size_t n = 0; n < good.size(); ++n) bad.emplace_back(good.begin(), good.begin() + long(n));
  Bytes notHex = good;
  notHex[8] = 'g';
  bad.push_back(notHex);
  for (const Bytes& bytes : bad) {
    SCOPED_TRACE(bytes.size());
    Stream file(bytes), loaded;
    ZunPresetTypeRecord record{5, 6, 7, 8};
    bridge::ReadVST3Preset(*file.s, *loaded.s, &record);
    EXPECT_TRUE(loaded.bytes().empty());
    EXPECT_EQ(5, int16_t{record.kind});
    EXPECT_EQ(6, int32_t{record.maker});
  }
}

TEST(BridgePresetFiles, ChunkStreamsWithoutClassOrComponentMakeNoFile) {
  const Bytes a = Pattern(5, 1);
  const struct {
    const char* what;
    std::vector<Chunk> chunks;
  } rows[] = {
      {"no class id", {{0, kCmpt, a}, {0, kCntl, a}}},
      {"no component", {{0, kCntl, a}, {0, kVst3, kClass}}},
      {"class id of 15 bytes",
       {{0, kCmpt, a}, {0, kVst3, Bytes(kClass.begin(), kClass.end() - 1)}}},
      {"flagged chunks are not the plug-in's", {{1, kCmpt, a}, {0, kVst3, kClass}}},
      {"nothing", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Stream settings(ChunkStream(row.chunks)), file;
    EXPECT_FALSE(bridge::WriteVST3Preset(*settings.s, *file.s));
    EXPECT_TRUE(file.bytes().empty());
  }
}

TEST(BridgePresetFiles, TheReferenceRecordNamesTheClass) {
  const Bytes vst = IdBytes("VSTAbcd\x01\x02\x03\x04\x05\x06\x07\x08\x09");
  const Bytes vse = IdBytes("VSE\x80\x01\x02\x7F\x01\x02\x03\x04\x05\x06\x07\x08\x09");
  const struct {
    const Bytes& id;
    uint32_t first, second;  // the record's words
  } rows[] = {
      {vst, 0x56535433, 0x41626364},
      {vse, 0x56535433, 0x8001027F},
      {kClass, Checksum(kClass, 8), Checksum(kClass, 0)},
  };
  for (const auto& row : rows) {
    Stream file(PresetFile(row.id, {{"Comp", Pattern(4, 1)}})), loaded;
    ZunPresetTypeRecord record{};
    bridge::ReadVST3Preset(*file.s, *loaded.s, &record);
    EXPECT_EQ(8, int16_t{record.kind});
    EXPECT_EQ(row.first, static_cast<uint32_t>(record.maker));
    EXPECT_EQ(row.second, static_cast<uint32_t>(record.product));
    EXPECT_EQ(0, int32_t{record.reserved});
  }
}

// ---- the manager over the host's folder ------------------------------------------------

class UserPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VEXA_DOCUMENTS", fDocuments.Path().c_str(), 1);
    win::fakeclock::Install();
    fClass = MakeTestEffectClass();
  }
  void TearDown() override {
    if (fPresets) fPresets->Release();
    ReleaseTestEffect(nullptr, fEffect, fClass);
    unsetenv("VEXA_DOCUMENTS");
  }
  IZunEffectUserPresetMgr* Ask() {
    IZunEffectUserPresetMgr* presets = nullptr;
    EXPECT_TRUE(fClass->TypedQuery(ZunVST3SupportClass::kUserPresetMgr, nullptr, &presets));
    return presets;
  }
  std::string Text(int32_t property) {
    char buffer[256] = {};
    HostTextRecord record{buffer, 1, sizeof buffer};
    fClass->TypedQuery(property, nullptr, &record);
    return buffer;
  }

  vexatest::TempDir fDocuments{"bridge-presets"};
  ZunVST3SupportClass* fClass = nullptr;
  ZunVST3SupportEffect* fEffect = nullptr;
  IZunEffectUserPresetMgr* fPresets = nullptr;
};

TEST_F(UserPresets, TheClassListsAndLoadsThePresetsInTheHostFolder) {
  fPresets = Ask();
  ASSERT_TRUE(fPresets);
  IZunEffectUserPresetMgr* again = Ask();
  EXPECT_EQ(fPresets, again);  // one manager per class
  again->Release();

  int32_t type = 0;
  char extension[32] = {};
  HostTextRecord record{extension, 0, sizeof extension};
  fPresets->GetPresetFileType(&type, &record);
  EXPECT_EQ(0x76737470, type);
  EXPECT_STREQ(".vstpreset", extension);

  char folderText[1024] = {};
  HostTextRecord folderRecord{folderText, 0, sizeof folderText};
  VexaErrorInfo error{};
  ASSERT_TRUE(fPresets->GetUserPresetFolder(&error, &folderRecord, true));
  const std::filesystem::path folder = fDocuments.Path() / "ZUN Presets" /
                                       Text(ZunVST3SupportClass::kVendorName) /
                                       Text(ZunVST3SupportClass::kDisplayName);
  EXPECT_EQ(folder.string(), folderText);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  const Bytes a = Pattern(16, 5), b = Pattern(8, 6);
  auto write = [&](const std::string& name, const Bytes& bytes) {
    vexatest::TempDir::WriteAt(folder / name, std::string(bytes.begin(), bytes.end()));
  };
  EXPECT_EQ(0, fPresets->GetUserPresetCount(&error, 0, 0));
  write("Warm/Second.vstpreset", PresetFile(kClass, {{"Comp", b}}));
  write("First.VSTPRESET", PresetFile(kClass, {{"Comp", a}, {"Cont", b}}));
  write("notes.txt", {'x'});
  EXPECT_EQ(0, fPresets->GetUserPresetCount(&error, 0, 0));  // the folder is read again on
  fPresets->MarkPresetsDirty();                              // the host's word
  ASSERT_EQ(2, fPresets->GetUserPresetCount(&error, 0, 0));

  char name[64] = {};
  HostTextRecord nameRecord{name, 0, sizeof name};
  char category[64] = {};
  HostTextRecordList categories{};
  categories.records[0] = HostTextRecord{category, 0, sizeof category};
  fPresets->GetUserPresetInfo(&error, 1, &nameRecord, &categories);
  EXPECT_EQ(0, int32_t{error.code});
  EXPECT_STREQ("Second", name);
  ASSERT_EQ(1, categories.count);
  EXPECT_STREQ("Warm", category);

  const std::vector<Chunk> expected[] = {{{0, kCmpt, a}, {0, kCntl, b}, {0, kVst3, kClass}},
                                         {{0, kCmpt, b}, {0, kVst3, kClass}}};
  for (int32_t i = 0; i < 2; ++i) {
    Stream settings;
    fPresets->LoadUserPreset(&error, i, settings.s, nullptr);
    EXPECT_EQ(0, int32_t{error.code});
    EXPECT_EQ(ChunkStream(expected[i]), settings.bytes());
  }
  Stream none;
  fPresets->LoadUserPreset(&error, 2, none.s, nullptr);
  EXPECT_NE(0, int32_t{error.code});
  EXPECT_TRUE(none.bytes().empty());
  error = VexaErrorInfo{};
  fPresets->GetUserPresetInfo(&error, -1, &nameRecord, nullptr);
  EXPECT_NE(0, int32_t{error.code});
}

// The plug-in's names become one folder name each: nothing they hold leads out of the host's
// preset folder.
TEST_F(UserPresets, TheHostKeepsPresetFoldersInsideItsOwn) {
  const struct {
    const char* vendor;
    const char* plugin;
    const char* folder;  // below documents/"ZUN Presets"
  } rows[] = {
      {"Vexa", "Echo", "Vexa/Echo"},
      {"..", "../../etc", "_/.._.._etc"},
      {"a/b\\c", ".", "a_b_c/_"},
      {"", "Tab\tName", "_/Tab_Name"},
  };
  const char* extensions[] = {".vstpreset"};
  const ZunHostText names[] = {{"VST3 Preset", 1}};
  const int32_t codes[] = {0x76737470};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    const ZunHostPresetMgrRequest request{extensions, names,           codes,
                                          1,          {row.vendor, 1}, {row.plugin, 1}};
    IZunHostPresetMgr* mgr = nullptr;
    ASSERT_TRUE(ZunEffectHelper_Hook(0, kZunHookUserPresetMgr, &request, &mgr));
    ASSERT_TRUE(mgr);
    char text[1024] = {};
    HostTextRecord folder{text, 0, sizeof text};
    VexaErrorInfo error{};
    EXPECT_TRUE(mgr->GetPresetFolder(&error, &folder, true));
    EXPECT_EQ((fDocuments.Path() / "ZUN Presets" / row.folder).string(), text);
    EXPECT_TRUE(std::filesystem::is_directory(text));
    mgr->Release();
  }
}

TEST_F(UserPresets, WithoutAHostManagerTheFolderWorkAnswersNothing) {
  vexahost::HostModel::Get().SetHookAnswers(kZunHookUserPresetMgr, false);
  fPresets = Ask();
  ASSERT_TRUE(fPresets);
  VexaErrorInfo error{};
  EXPECT_EQ(0, fPresets->GetUserPresetCount(&error, 0, 0));
  char folder[64] = {};
  HostTextRecord record{folder, 0, sizeof folder};
  EXPECT_FALSE(fPresets->GetUserPresetFolder(&error, &record, true));
  Stream settings;
  fPresets->LoadUserPreset(&error, 0, settings.s, nullptr);
  EXPECT_EQ(0, int32_t{error.code});
  EXPECT_TRUE(settings.bytes().empty());
  // Files are converted all the same.
  Stream file(PresetFile(kClass, {{"Comp", Pattern(3, 3)}}));
  int32_t out = 9;
  fPresets->GetPresetFromFile(&error, file.s, nullptr, settings.s, &out);
  EXPECT_EQ(0, out);
  EXPECT_EQ(ChunkStream({{0, kCmpt, Pattern(3, 3)}, {0, kVst3, kClass}}), settings.bytes());
}

TEST_F(UserPresets, ALivePluginsStateSavedAndLoadedKeepsItsChunksAndClass) {
  fPresets = Ask();
  VexaErrorInfo error{};
  int32_t stereo = fClass->GetVariantIDAt(0);
  fEffect = static_cast<ZunVST3SupportEffect*>(fClass->CreateEffect(&error, stereo, 0));
  ASSERT_TRUE(fEffect);
  vexahost::HostProcessingContext context;
  context.blockSize = 512;
  IZunEffectProc* proc = fEffect->CreateProc(&error, &context, 0);
  ASSERT_TRUE(proc) << error.text3;
  fEffect->Wrapper()->Controller()->setParamNormalized(vst3test::kEffectGain, 0.8);

  // The settings as the host writes them: every chunk the settings name, in their order.
  IZunEffectSettings* settings = fEffect->GetSettings();
  Stream saved;
  std::vector<Chunk> live;
  {
    Bytes list;
    Put(list, static_cast<uint64_t>(settings->GetSettingCount()), 2);
    for (int32_t i = 0; i < settings->GetSettingCount(); ++i) {
      const uint32_t id = settings->GetSettingID(i);
      Stream chunk;
      settings->WriteSetting(&error, static_cast<int32_t>(id), chunk.s);
      ASSERT_EQ(0, int32_t{error.code});
      const Bytes bytes = chunk.bytes();
      live.push_back({0, id, bytes});
      Put(list, 0, 1);
      Put(list, id, 4);
      Put(list, bytes.size(), 4);
      list.insert(list.end(), bytes.begin(), bytes.end());
    }
    saved.s->WriteBytes(&error, list.data(), static_cast<int32_t>(list.size()));
    saved.s->SetPosition(&error, 0);
  }
  ASSERT_EQ(3u, live.size());
  ASSERT_FALSE(live[0].data.empty());
  ASSERT_FALSE(live[1].data.empty());
  EXPECT_EQ(kClass, live[2].data);

  Stream file, loaded;
  fPresets->SavePresetToFile(&error, saved.s, 0, file.s);
  ASSERT_EQ(0, int32_t{error.code});
  EXPECT_EQ(PresetFile(kClass, {{"Comp", live[0].data}, {"Cont", live[1].data}}), file.bytes());
  ZunPresetTypeRecord record{};
  int32_t out = 1;
  fPresets->GetPresetFromFile(&error, Stream(file.bytes()).s, &record, loaded.s, &out);
  EXPECT_EQ(0, int32_t{error.code});
  EXPECT_EQ(ChunkStream(live), loaded.bytes());

  // Settings without the plug-in's class make no file, and the host hears so.
  Stream classless(ChunkStream({live[0], live[1]})), none;
  error = VexaErrorInfo{};
  fPresets->SavePresetToFile(&error, classless.s, 0, none.s);
  EXPECT_NE(0, int32_t{error.code});
  EXPECT_TRUE(none.bytes().empty());
  proc->Release();
}

}  // namespace
