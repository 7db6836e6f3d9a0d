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
  for (const char* name : {"v1.preset", "v1-noext", "v2.preset"}) {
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
      {"v1-none.preset", kPresetFileBadFormat, "no settings for this effect"},
      {"v2-bad-a.preset", kPresetFileBadFormat, "bad multiple-effects header"},
      {"v3.preset", kPresetFileBadFormat, "unknown host preset version"},
      {"bad-tag.preset", kPresetFileBadFormat, "bad block tag"},
      {"negative-length.preset", kPresetFileBadFormat, "bad setting length"},
      {"huge-length.preset", kPresetFileBadFormat, "bad setting length"},
      {"huge-block.preset", kPresetFileBadFormat, "unexpected end of file"},
      {"truncated.preset", kPresetFileBadFormat, "unexpected end of file"},
      {"empty.preset", kPresetFileBadFormat, "unexpected end of file"},
      {"short.vexapreset", kPresetFileBadFormat, "no preset in the file"},
      {"late.vexapreset", kPresetFileBadFormat, "no preset in the file"},
      {"nothing.tfx", kPresetFileBadFormat, "no preset in the file"},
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
