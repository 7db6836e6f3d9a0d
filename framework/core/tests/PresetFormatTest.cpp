#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "ParamTestSupport.h"
#include "core/bundle/PathText.h"
#include "core/params/ParamProxyMgr.h"
#include "core/params/ParamStore.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/presets/VPOPresetReader.h"
#include "core/stream/MemoryByteStream.h"
#include "fuzz/FuzzProduct.h"

using namespace VexaPluginFramework;
namespace fs = std::filesystem;

namespace {

template <typename F>
std::string RuntimeErrorText(F&& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<nothing thrown>";
}

std::vector<uint8_t> D(double v) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

std::vector<uint8_t> Bytes(const ParamStoreMgr& stores, int32_t id) {
  std::vector<uint8_t> out;
  if (ParamInterface* s = stores.Find(id)) s->GetValueBytes(out);
  return out;
}

std::unique_ptr<ParamStore> Store(int32_t id, const std::vector<uint8_t>& bytes) {
  auto s = std::make_unique<ParamStore>(id);
  s->SetValueBytes(bytes.data(), int32_t(bytes.size()));
  return s;
}

ByteBlock Payload(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& records,
                  uint32_t product, uint32_t subCode = 0) {
  BinaryPresetWriter writer(product, subCode);
  for (const auto& [id, bytes] : records) writer.AddParam(*Store(id, bytes));
  ByteBlock out;
  writer.TakeBytes(out);
  return out;
}

WideString Fixture(const char* name) {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  return PathToWide(fs::path(dir ? dir : ".") / "testdata" / "presets" / name);
}

const uint32_t kP = fuzzsupport::kTestProduct;

// Host preset file pieces, big-endian as the host writes them.
void PutBig(std::string& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// A block header: tag, kind, two 16-bit values, the length of what follows.
std::string HostBlock(int32_t kind, uint16_t a, uint16_t b, uint32_t length) {
  std::string out;
  PutBig(out, 0x7C970F1A, 4);
  PutBig(out, uint32_t(kind), 4);
  PutBig(out, a, 2);
  PutBig(out, b, 2);
  PutBig(out, length, 4);
  return out;
}

std::string HostSetting(uint8_t flag, uint32_t id, const std::vector<uint8_t>& value) {
  std::string out;
  PutBig(out, flag, 1);
  PutBig(out, id, 4);
  PutBig(out, value.size(), 4);
  out.append(value.begin(), value.end());
  return out;
}

// An effect entry's body for the test product: type, maker, product, skipped; 8 skipped bytes;
// the settings with their count; 2 bytes.
std::string HostBody(const std::vector<std::string>& settings) {
  std::string body;
  PutBig(body, 8, 2);
  PutBig(body, kMakerCode, 4);
  PutBig(body, kP, 4);
  PutBig(body, 0, 4);
  body.append(8, '\0');
  PutBig(body, settings.size(), 2);
  for (const std::string& s : settings) body += s;
  PutBig(body, 0, 2);
  return body;
}

}  // namespace

TEST(BinaryPayload, WriterAndReaderAgree) {
  ByteBlock empty = Payload({}, kP, 5);
  ASSERT_EQ(20, empty.Size());
  const uint8_t head[] = {'y', 'r', 'n', 'b', 1, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(head, empty.Data(), 8));
  ParamStoreMgr none;
  BinaryPresetReader(kP, 5).Read(empty.Data(), empty.Size(), none);
  EXPECT_EQ(0u, none.Count());

  ByteBlock full = Payload({{3, D(1.5)}, {-7, {1, 2, 3}}, {3, D(2.5)}, {9, {}}}, kP);
  BinaryPresetReader reader(kP, 0);
  EXPECT_TRUE(reader.CanRead(full.Data(), full.Size()));
  ParamStoreMgr stores;
  reader.Read(full.Data(), full.Size(), stores);
  EXPECT_EQ(D(2.5), Bytes(stores, 3));  // the later record of an id wins
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), Bytes(stores, -7));
  ASSERT_NE(nullptr, stores.Find(9));
  EXPECT_TRUE(Bytes(stores, 9).empty());

  for (auto [product, sub] : {std::pair{kP + 1, 0u}, std::pair{kP, 1u}}) {
    BinaryPresetReader other(product, sub);
    EXPECT_FALSE(other.CanRead(full.Data(), full.Size()));
    ParamStoreMgr untouched;
    EXPECT_EQ("VexaPluginFramework::BinaryPresetReader::Read",
              RuntimeErrorText([&] { other.Read(full.Data(), full.Size(), untouched); }));
    EXPECT_EQ(0u, untouched.Count());
  }
  BinaryPresetFormat format;
  uint32_t product = 0, maker = 0;
  EXPECT_TRUE(format.ReadPayloadInfo(empty.Data(), empty.Size(), product, maker));
  EXPECT_EQ(kP, product);
  EXPECT_EQ(MakeFourCC('V', 'e', 'x', 'a'), maker);
  EXPECT_FALSE(format.ReadPayloadInfo(empty.Data(), 11, product, maker));
  EXPECT_THROW(reader.CanRead(empty.Data(), 15), std::length_error);
}

// Lengths that are negative, reach past their container or would wrap end the read with the
// reader's error; records before stay.
TEST(BinaryPayload, BadLengthsEndTheRead) {
  ByteBlock good = Payload({{1, D(1)}, {2, D(2)}}, kP);
  auto patched = [&](int32_t offset, int32_t value) {
    ByteBlock b = good;
    std::memcpy(b.DataAt(offset), &value, 4);
    return b;
  };
  struct Row {
    int32_t offset, value;
    size_t storesLeft;
  } rows[] = {
      {16, -1, 0}, {16, 0x7FFFFFFF, 0}, {16, 33, 0},  // section length
      {24, -8, 0}, {24, 0x7FFFFFF0, 0}, {24, 33, 0},  // first record's length
      {40, -1, 1}, {40, 100, 1},                      // second record's length
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.offset << " = " << r.value);
    ByteBlock b = patched(r.offset, r.value);
    ParamStoreMgr stores;
    EXPECT_EQ("VexaPluginFramework::BinaryPresetReader::Read", RuntimeErrorText([&] {
                BinaryPresetReader(kP, 0).Read(b.Data(), b.Size(), stores);
              }));
    EXPECT_EQ(r.storesLeft, stores.Count());
  }
  // A shorter section ignores what follows it.
  ByteBlock shorter = patched(16, 16);
  ParamStoreMgr stores;
  BinaryPresetReader(kP, 0).Read(shorter.Data(), shorter.Size(), stores);
  EXPECT_EQ(1u, stores.Count());
}

TEST(NativePreset, HeaderStreamRoundTripAndStrictErrors) {
  BinaryPresetFormat format;
  EXPECT_EQ(0x01020304u, format.GetChunkId());
  EXPECT_EQ(22u, std::strlen(PresetFormat::Signature()));
  ByteBlock header = format.MakeHeader(0x01020304);
  ASSERT_EQ(26, header.Size());
  EXPECT_EQ(0, std::memcmp(header.Data(), "com.vexasystems.preset\x04\x03\x02\x01", 26));

  MemoryByteStream stream;
  auto writer = format.NewWriter(kP, 0);
  writer->AddParam(*Store(4, D(0.5)));
  format.WriteToStream(*writer, stream);
  stream.Write("trailing", 8);
  stream.Seek(0, 0);
  ParamStoreMgr stores;
  auto reader = format.NewReader(kP, 0);
  format.ReadFromStream(*reader, stream, stores);
  EXPECT_EQ(D(0.5), Bytes(stores, 4));

  const std::string good(reinterpret_cast<const char*>(stream.Bytes().data()),
                         stream.Bytes().size() - 8);
  std::string wrongSig = good;
  wrongSig[3] = 'X';
  auto withLength = [&](int32_t n) {
    std::string s = good;
    std::memcpy(s.data() + 22, &n, 4);
    return s;
  };
  for (const std::string& bad :
       {good.substr(0, 25), wrongSig, good.substr(0, good.size() - 1), withLength(-1),
        withLength(0x7FFFFFFF), withLength(int32_t(good.size()))}) {
    MemoryByteStream s(bad.data(), bad.size());
    EXPECT_EQ("VexaPluginFramework::PresetFormat::ReadHeader",
              RuntimeErrorText([&] { format.ReadHeader(s); }));
  }
  MemoryByteStream zero(withLength(0).data(), 26);
  EXPECT_EQ(0, format.ReadHeader(zero).Size());
}

TEST(NativePreset, ScanFindsASignatureRightAfterItsOwnFirstByte) {
  BinaryPresetFormat format;
  ByteBlock payload = Payload({{1, D(3)}}, kP);
  ByteBlock header = format.MakeHeader(payload.Size());
  std::string preset(reinterpret_cast<const char*>(header.Data()), 26);
  preset.append(reinterpret_cast<const char*>(payload.Data()), size_t(payload.Size()));
  for (const std::string& prefix :
       {std::string("c"), std::string("cocom.vexa"), std::string("com.vexasystems.pres")}) {
    std::string bytes = prefix + preset;
    MemoryByteStream s(bytes.data(), bytes.size());
    EXPECT_TRUE(format.SkipToSignature(s)) << prefix;
    EXPECT_EQ(int64_t(prefix.size() + 22), s.Seek(0, 1));
    MemoryByteStream scan(bytes.data(), bytes.size());
    EXPECT_EQ(payload, format.ScanForPreset(scan));
    MemoryByteStream find(bytes.data(), bytes.size());
    int64_t start = 0, total = 0;
    uint32_t product = 0, maker = 0;
    EXPECT_TRUE(format.FindPresetInStream(find, start, total, product, maker));
    EXPECT_EQ(int64_t(prefix.size()), start);
    EXPECT_EQ(int64_t(preset.size()), total);
    EXPECT_EQ(kP, product);
  }
  MemoryByteStream nothing("com.vexasystems.pre", 19);
  EXPECT_FALSE(format.SkipToSignature(nothing));
  std::string truncated = preset.substr(0, preset.size() - 1);
  MemoryByteStream cut(truncated.data(), truncated.size());
  EXPECT_EQ(0, format.ScanForPreset(cut).Size());
}

TEST(NativePreset, FilesByExtension) {
  BinaryPresetFormat format;
  ByteBlock first = format.ReadPayloadFromFile(Fixture("Native.vexapreset"));
  ASSERT_GT(first.Size(), 20);
  EXPECT_EQ(first, format.ReadPayloadFromFile(Fixture("Embedded.vstpreset")));  // the first of two
  EXPECT_EQ(first, format.ReadPayloadFromFile(Fixture("Shifted.vstpreset")));
  ByteBlock second = format.ReadPayloadFromFile(Fixture("Embedded.vst3preset"));
  EXPECT_GT(second.Size(), 20);
  EXPECT_FALSE(second == first);
  for (const char* empty :
       {"Shifted.vexapreset", "NATIVE.VEXAPRESET", "HostV1.preset", "HostV2", "missing.vexapreset"})
    EXPECT_EQ(0, format.ReadPayloadFromFile(Fixture(empty)).Size()) << empty;

  EXPECT_TRUE(format.CanReadFile(Fixture("Native.vexapreset"), kP, 0));
  EXPECT_TRUE(format.CanReadFile(Fixture("Embedded.vstpreset"), kP, 0));
  EXPECT_FALSE(format.CanReadFile(Fixture("Native.vexapreset"), kP, 1));
  EXPECT_FALSE(format.CanReadFile(Fixture("Other.vexapreset"), kP, 0));
  EXPECT_FALSE(format.CanReadFile(Fixture("Empty.vexapreset"), kP, 0));
  EXPECT_FALSE(format.CanReadFile(Fixture(""), kP, 0));  // the folder itself

  ParamStoreMgr stores;
  auto reader = format.NewReader(kP, 0);
  format.ReadPayload(*reader, first.Data(), first.Size(), stores);
  std::vector<int32_t> order;
  for (auto it = stores.Begin(); it != stores.End(); ++it) order.push_back((*it)->GetId());
  EXPECT_EQ((std::vector<int32_t>{1, 2, 5, 4242}), order);
  EXPECT_EQ(D(0.5), Bytes(stores, 1));
}

TEST(NativePreset, SavingReplacesAtomically) {
  fs::path dir = fs::temp_directory_path() / ("vexa-save-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  BinaryPresetFormat format;
  WideString path = PathToWide(dir / "Mine.vexapreset");
  auto writer = format.NewWriter(kP, 0);
  writer->AddParam(*Store(1, D(0.25)));
  format.WritePresetFile(*writer, path);
  EXPECT_TRUE(format.CanReadFile(path, kP, 0));
  const uintmax_t goodSize = fs::file_size(WideToPath(path));

  // Writing over a folder fails; the folder's content stays and no temporary is left.
  fs::create_directories(dir / "Busy.vexapreset" / "inside");
  auto again = format.NewWriter(kP, 0);
  EXPECT_THROW(format.WritePresetFile(*again, PathToWide(dir / "Busy.vexapreset")), std::exception);
  EXPECT_TRUE(fs::is_directory(dir / "Busy.vexapreset" / "inside"));
  EXPECT_EQ(goodSize, fs::file_size(WideToPath(path)));
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(1u, files);
  fs::remove_all(dir);
}

TEST(HostPresets, VersionOneAndTwoGiveThisPluginsSettings) {
  auto plugin = fuzzsupport::MakeTestPlugin();
  VPOPresetReader reader(*plugin);
  for (const char* name : {"HostV1.preset", "HostV2"}) {
    SCOPED_TRACE(name);
    ParamStoreMgr stores;
    reader.Read(Fixture(name), stores);
    EXPECT_TRUE(reader.CanReadFile(Fixture(name)));
    EXPECT_EQ(D(0.25), Bytes(stores, 1));
    EXPECT_EQ(D(-2.0), Bytes(stores, 2));
    EXPECT_EQ(D(-3.5), Bytes(stores, 3));
    EXPECT_EQ(D(0.5), Bytes(stores, 4));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), Bytes(stores, 5));
    EXPECT_EQ((std::vector<uint8_t>{6, 0, 0, 0, 'h', 0xC3, 0xA9, 'l', 'l', 'o'}), Bytes(stores, 6));
    EXPECT_EQ(D(1.0), Bytes(stores, 32766));
    EXPECT_EQ(nullptr, stores.Find(77));
    EXPECT_EQ(nullptr, stores.Find(9));
    EXPECT_EQ(7u, stores.Count());
  }
  ParamStoreMgr none;
  reader.Read(Fixture("HostV1Other.preset"), none);
  EXPECT_EQ(0u, none.Count());
  EXPECT_FALSE(reader.CanReadFile(Fixture("HostV1Other.preset")));
  reader.Read(Fixture("HostV3.preset"), none);
  EXPECT_EQ(0u, none.Count());
  EXPECT_EQ("`anonymous-namespace'::unnamed::Reader::ReadMultipleEffectsHeader",
            RuntimeErrorText([&] { reader.Read(Fixture("HostV2BadA.preset"), none); }));
  EXPECT_EQ("`anonymous-namespace'::unnamed::Reader::Reader",
            RuntimeErrorText([&] { reader.Read(Fixture("missing.preset"), none); }));

  // A text without NUL stops at 8196 characters; what follows is then misread and fails.
  ParamStoreMgr text;
  EXPECT_NE("<nothing thrown>",
            RuntimeErrorText([&] { reader.Read(Fixture("LongText.preset"), text); }));
  EXPECT_EQ(size_t(4 + 8196), Bytes(text, 6).size());
}

TEST(HostPresets, BypassNeedsADeclaredBypass) {
  auto plugin = std::make_unique<PluginVariantMgr>(fuzzsupport::kTestProduct, kMakerCode,
                                                   MakeVersion(1), u"T", nullptr, 0);
  plugin->AddParamDef(
      std::make_unique<ScalarParamDef>(1, u"Raw", 0xB9, nullptr, 0, 1, 0, nullptr, -1));
  ParamStoreMgr stores;
  EXPECT_EQ("`anonymous-namespace'::unnamed::ReadSettingsFromByteStream", RuntimeErrorText([&] {
              VPOPresetReader(*plugin).Read(Fixture("HostV1.preset"), stores);
            }));
  EXPECT_EQ(D(0.25), Bytes(stores, 1));  // stores made before the error stay
}

// The multiple-effects header of a version-2 file is read field by field; the length its
// block declares does not move the start of the effect entries.
TEST(HostPresets, VersionTwoEntriesFollowTheHeaderFieldsWhateverItsBlockLength) {
  auto plugin = fuzzsupport::MakeTestPlugin();
  const std::vector<uint8_t> value = D(0.25);
  const std::string body = HostBody({HostSetting(0, 1, value)});
  const std::string entry = HostBlock(1, 0, 0, uint32_t(body.size())) + body;
  std::string fields;  // count 1, then 2 bytes and three 32-bit values
  PutBig(fields, 1, 2);
  fields.append(14, '\0');

  for (uint32_t length : {16u, 0u, uint32_t(16 + entry.size())}) {
    SCOPED_TRACE(length);
    std::string file;
    PutBig(file, 2, 2);
    file.append(8, '\0');
    file += HostBlock(1, 1, 1, length) + fields + entry;
    ParamStoreMgr stores;
    bool found = false;
    ReadHostPresetBytes(*plugin, file.data(), file.size(), &stores, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, Bytes(stores, 1));
  }
}

// The host keeps the bypass as the settings list gives it: flag 1, id 0 and one byte. A
// file holding it that way reads whole, whether the bypass comes last or before other settings;
// an older eight-byte double still reads as before.
TEST(HostPresets, TheBypassAsTheHostKeepsItIsOneByte) {
  auto plugin = fuzzsupport::MakeTestPlugin();
  auto file = [](const std::vector<std::string>& settings) {
    const std::string body = HostBody(settings);
    std::string out;
    PutBig(out, 1, 2);
    PutBig(out, 1, 2);
    return out + HostBlock(1, 0, 0, uint32_t(body.size())) + body;
  };
  const struct {
    const char* what;
    std::vector<std::string> settings;
    double bypass;
  } cases[] = {
      {"one byte, last", {HostSetting(0, 1, D(0.25)), HostSetting(1, 0, {1})}, 1.0},
      {"one byte 0, last", {HostSetting(0, 1, D(0.25)), HostSetting(1, 0, {0})}, 0.0},
      {"one byte, first", {HostSetting(1, 0, {1}), HostSetting(0, 1, D(0.25))}, 1.0},
      {"eight-byte double", {HostSetting(0, 1, D(0.25)), HostSetting(1, 0, D(1.0))}, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = file(c.settings);
    ParamStoreMgr stores;
    bool found = false;
    EXPECT_EQ("<nothing thrown>", RuntimeErrorText([&] {
                ReadHostPresetBytes(*plugin, bytes.data(), bytes.size(), &stores, &found);
              }));
    EXPECT_TRUE(found);
    EXPECT_EQ(D(0.25), Bytes(stores, 1));
    EXPECT_EQ(D(c.bypass), Bytes(stores, 32766));
  }
}

TEST(PresetFiles, VariantManagerRoutesByExtensionAndProxiesApplyAsGestures) {
  auto plugin = fuzzsupport::MakeTestPlugin();
  EXPECT_TRUE(plugin->CanReadPresetFile(Fixture("Native.vexapreset")));
  EXPECT_TRUE(plugin->CanReadPresetFile(Fixture("HostV1.preset")));
  EXPECT_TRUE(plugin->CanReadPresetFile(Fixture("HostV2")));
  EXPECT_FALSE(plugin->CanReadPresetFile(Fixture("HostV1Other.preset")));
  EXPECT_FALSE(plugin->CanReadPresetFile(Fixture("")));
  EXPECT_FALSE(plugin->CanReadPresetFile(Fixture("missing.vexapreset")));
  ParamStoreMgr stores;
  EXPECT_FALSE(plugin->ReadPresetFile(Fixture("Other.vexapreset"), stores));
  EXPECT_FALSE(plugin->ReadPresetFile(Fixture("HostV2BadA.preset"), stores));

  testsupport::RecordingEditorHost host;
  ParamProxyMgr proxies(plugin.get());
  std::vector<std::unique_ptr<ParamProxy>> list;
  for (int32_t id : {1, 2, 3}) list.push_back(plugin->GetParamDef(id)->NewProxy(&host));
  proxies.AddProxies(std::move(list));
  EXPECT_TRUE(proxies.CanLoadPresetFile(Fixture("Native.vexapreset")));
  host.calls.clear();
  EXPECT_TRUE(proxies.LoadPresetFile(Fixture("Native.vexapreset")));
  // Stores 1 (its later record), 2, 5, 4242: ids with a proxy each become one gesture.
  EXPECT_EQ((std::vector<std::string>{"begin 1", "automate 1 0.500000", "end 1", "begin 2",
                                      "automate 2 -1.000000", "end 2"}),
            host.calls);
  host.calls.clear();
  EXPECT_FALSE(proxies.LoadPresetFile(Fixture("Other.vexapreset")));
  EXPECT_TRUE(host.calls.empty());
}

// A dropped preset that a parameter refuses leaves every value as it was, wherever the refused
// value stands among the others.
TEST(PresetFiles, ProxiesRefuseADroppedPresetWhole) {
  auto plugin = fuzzsupport::MakeTestPlugin();
  const std::vector<uint8_t> cut = {0, 0, 0, 0};  // a scalar needs 8 bytes
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> records;
  } cases[] = {
      {"refused value first", {{2, cut}, {1, D(0.5)}, {3, D(1)}}},
      {"refused value between", {{1, D(0.5)}, {2, cut}, {3, D(1)}}},
      {"refused value last", {{1, D(0.5)}, {3, D(1)}, {2, cut}}},
  };
  const fs::path dir = fs::temp_directory_path() / ("vexa-drop-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ByteBlock payload = Payload(c.records, kP);
    const ByteBlock header = plugin->GetPresetFormat().MakeHeader(payload.Size());
    const fs::path file = dir / "Refused.vexapreset";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(header.Data()), header.Size())
        .write(reinterpret_cast<const char*>(payload.Data()), payload.Size());

    testsupport::RecordingEditorHost host;
    ParamProxyMgr proxies(plugin.get());
    std::vector<std::unique_ptr<ParamProxy>> list;
    for (int32_t id : {1, 2, 3}) list.push_back(plugin->GetParamDef(id)->NewProxy(&host));
    proxies.AddProxies(std::move(list));
    auto values = [&] {
      std::vector<std::vector<uint8_t>> out(3);
      for (int32_t id : {1, 2, 3}) proxies.GetProxyById(id)->GetValueBytes(out[size_t(id - 1)]);
      return out;
    };
    const auto before = values();

    EXPECT_FALSE(proxies.LoadPresetFile(PathToWide(file)));
    EXPECT_EQ(before, values());
  }
  fs::remove_all(dir);
}
