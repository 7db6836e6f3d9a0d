// The host library's reading of preset files, over fixtures written by a Python script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "PresetFileReader.h"

using namespace vexahost;
namespace fs = std::filesystem;

namespace {

constexpr EffectCodes kMine{0x56657861, 0x54657374};  // 'Vexa', 'Test'

class PresetFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("vexa-host-presets-" + std::to_string(getpid()));
    const std::string cmd = std::string("python3 ") + std::getenv("VEXA_SOURCE_DIR") +
                            "/host/tests/make_preset_fixtures.py '" + dir_.string() + "'";
    ASSERT_EQ(0, std::system(cmd.c_str()));
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string At(const char* name) { return (dir_ / name).string(); }
  static inline fs::path dir_;
};

double LittleDouble(const std::vector<uint8_t>& v) {
  double d = 0;
  EXPECT_EQ(8u, v.size());
  if (v.size() == 8) std::memcpy(&d, v.data(), 8);
  return d;
}

}  // namespace

TEST_F(PresetFiles, HostPresetEntryOfThisEffect) {
  for (const char* name : {"v1.preset", "v1-noext", "v2.preset", "v1-bare-other.preset"}) {
    SCOPED_TRACE(name);
    std::optional<EffectCodes> codes = kMine;
    const auto s = ReadPresetFileSettings(At(name), codes);
    ASSERT_EQ(3u, s.size());
    EXPECT_EQ(0, s[0].flag);
    EXPECT_EQ(5u, s[0].id);
    EXPECT_EQ(0.25, LittleDouble(s[0].value));
    EXPECT_EQ(1, s[1].flag);
    EXPECT_EQ(0u, s[1].id);
    EXPECT_EQ(std::vector<uint8_t>{1}, s[1].value);
    EXPECT_EQ(7u, s[2].id);
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFE}), s[2].value);
  }
  // Without codes the first entry of an effect of the host's format is taken.
  std::optional<EffectCodes> none;
  const auto first = ReadHostPresetSettings(At("v1.preset"), none);
  ASSERT_EQ(1u, first.size());
  EXPECT_EQ(9.0, LittleDouble(first[0].value));
  ASSERT_TRUE(none);
  EXPECT_EQ(0x4F746872u, none->product);
}

TEST_F(PresetFiles, NativePresetsBecomeTheWholeStateSetting) {
  std::optional<EffectCodes> codes = kMine;
  const auto plain = ReadPresetFileSettings(At("plain.vexapreset"), codes);
  ASSERT_EQ(1u, plain.size());
  EXPECT_EQ(kWholeStateSettingId, plain[0].id);
  EXPECT_EQ(0, plain[0].flag);
  const std::string bytes(plain[0].value.begin(), plain[0].value.end());
  EXPECT_EQ(std::string("com.vexasystems.preset\x0c\0\0\0bnry-payload", 38), bytes);

  // The signature directly after a partial match of itself is still found.
  const auto embedded = ReadPresetFileSettings(At("embedded.vstpreset"), codes);
  ASSERT_EQ(1u, embedded.size());
  EXPECT_EQ(31u, embedded[0].value.size());
  EXPECT_EQ('i', embedded[0].value[26]);
}

TEST_F(PresetFiles, BadFilesGiveOneClearErrorEach) {
  struct Case {
    const char* file;
    int32_t code;
    const char* message;
  };
  const Case cases[] = {
      {"missing.preset", kPresetFileNotFound, "No such file"},
      {"v1-none.preset", kPresetFileBadFormat, "no settings for this effect ('Vexa' 'Test')"},
      {"v2-bad-a.preset", kPresetFileBadFormat,
       "the multiple-effects header at byte 10 is malformed (2, 1, 16 bytes"},
      {"v3.preset", kPresetFileBadFormat, "version 3 is not a host preset version"},
      {"bad-tag.preset", kPresetFileBadFormat,
       "the block at byte 4 starts with 7C970F1B, not the block tag 7C970F1A"},
      {"negative-length.preset", kPresetFileBadFormat, "the first setting's length -8 is negative"},
      {"huge-length.preset", kPresetFileBadFormat,
       "the first setting (id 5) is 2147483632 bytes long; its effect entry holds 10 bytes more"},
      {"huge-block.preset", kPresetFileBadFormat,
       "the block at byte 4 is 4294967295 bytes long, but the file ends 0 bytes after its header"},
      {"truncated.preset", kPresetFileBadFormat,
       "the block at byte 4 is 64 bytes long, but the file ends 55 bytes after its header"},
      {"empty.preset", kPresetFileBadFormat, "the file is empty"},
      {"short.vexapreset", kPresetFileBadFormat,
       "no preset in the file: the preset's length 100 runs past the end of the file (13 bytes "
       "follow its header)"},
      {"late.vexapreset", kPresetFileBadFormat,
       "no preset in the file: the preset's signature is at byte 1, not at the start"},
      {"nothing.tfx", kPresetFileBadFormat,
       "no preset in the file (no \"com.vexasystems.preset\" signature)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      std::optional<EffectCodes> codes = kMine;
      ReadPresetFileSettings(At(c.file), codes);
      ADD_FAILURE() << "read without error";
    } catch (const PresetFileError& e) {
      EXPECT_EQ(c.code, e.Code());
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.message)) << e.what();
    }
  }
  std::optional<EffectCodes> codes = kMine;
  EXPECT_THROW(ReadPresetFileSettings(dir_.string(), codes), PresetFileError) << "a folder";
}

namespace {

// Little-endian pieces of a native preset: signature, length, payload header and records.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& Text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::vector<uint8_t> more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

std::vector<uint8_t> Native(const std::vector<uint8_t>& payload, int64_t length = -1) {
  return Bytes()
      .Text("com.vexasystems.preset")
      .U32(uint32_t(length < 0 ? int64_t(payload.size()) : length))
      .Raw(payload)
      .b;
}

// Format code 'bnry', version, product, sub-code, then the section's length and its bytes.
std::vector<uint8_t> Payload(const std::vector<uint8_t>& section, uint32_t product = 0x54657374,
                             uint32_t version = 1, uint32_t code = 0x626E7279,
                             int64_t sectionLength = -1) {
  return Bytes()
      .U32(code)
      .U32(version)
      .U32(product)
      .U32(0)
      .U32(uint32_t(sectionLength < 0 ? int64_t(section.size()) : sectionLength))
      .Raw(section)
      .b;
}

std::vector<uint8_t> Record(uint32_t id, int32_t length, size_t bytes) {
  return Bytes().U32(id).U32(uint32_t(length)).Raw(std::vector<uint8_t>(bytes, 0)).b;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(NativePresetDescription, SaysWhatIsWrongInWords) {
  const auto good = Join({Record(1, 8, 8), Record(2, 8, 8)});
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* says;
  } cases[] = {
      {"a good preset", Native(Payload(good)), ""},
      {"a good one inside another file", Join({{'x', 'y'}, Native(Payload(good)), {'z'}}), ""},
      {"empty", {}, "the file is empty"},
      {"no signature",
       {'n', 'o', 'p', 'e'},
       "no preset in the file (no \"com.vexasystems.preset\" signature)"},
      {"cut in the length", Join({Bytes().Text("com.vexasystems.preset").b, {1, 0}}),
       "the file ends 2 bytes after the preset's signature, inside its 4-byte length"},
      {"negative length", Native(Payload(good), 0xFFFFFFFB), "the preset's length -5 is negative"},
      {"no payload", Native({}), "the preset is empty (its length is 0)"},
      {"length past the end", Native(Payload(good), 200),
       "the preset's length 200 runs past the end of the file (52 bytes follow its header)"},
      {"short payload", Native({1, 2, 3, 4, 5}),
       "the preset's payload is 5 bytes, shorter than its 20-byte header"},
      {"another format", Native(Payload(good, 0x54657374, 1, 0x79726E62)),
       "the payload's format is 'yrnb', not the binary format 'bnry'"},
      {"another version", Native(Payload(good, 0x54657374, 2)),
       "the payload's version is 2; version 1 is the one read"},
      {"another product", Native(Payload(good, 0x4F746872)),
       "the preset is for product 'Othr', not 'Test'"},
      {"negative section", Native(Payload(good, 0x54657374, 1, 0x626E7279, 0xFFFFFFF0)),
       "the settings section's length -16 is negative"},
      {"section past the payload", Native(Payload(good, 0x54657374, 1, 0x626E7279, 40)),
       "the settings section's length 40 runs past the end of the payload (32 bytes follow)"},
      {"negative first record", Native(Payload(Join({Record(5, -8, 8)}))),
       "the first record's length -8 is negative"},
      {"second record too long", Native(Payload(Join({Record(1, 8, 8), Record(7, 100, 4)}))),
       "the second record (parameter 7) is 100 bytes long; the settings section holds 4 bytes "
       "more"},
      {"third record's header cut", Native(Payload(Join({good, {9, 0, 0}}))),
       "the third record's header is cut short (3 bytes left in the settings section, a header "
       "takes 8)"},
  };
  const std::optional<EffectCodes> mine = kMine;
  for (const Case& c : cases) EXPECT_EQ(c.says, DescribeNativePreset(c.file, mine)) << c.what;
  // Without the class's codes any product is taken.
  EXPECT_EQ("", DescribeNativePreset(Native(Payload(good, 0x4F746872)), std::nullopt));
}
