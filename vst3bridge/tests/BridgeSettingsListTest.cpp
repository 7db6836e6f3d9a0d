// vexahost applying a saved settings list to a bridged plug-in whose list holds a setting the
// bridge does not read, or reads only in part: the host moves its stream past each setting, so
// the settings behind it still arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "PluginLibrary.h"
#include "host/MemoryVexaStream.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kGain = 1;

// One setting of a settings list: flag, id, length and bytes, in the stream's machine order.
Bytes Setting(int32_t id, const Bytes& value) {
  Bytes out(9);
  const auto length = static_cast<int32_t>(value.size());
  std::memcpy(&out[1], &id, 4);
  std::memcpy(&out[5], &length, 4);
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

class BridgeSettingsList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path work =
        fs::temp_directory_path() / ("vexa-bridge-list-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "vst3");
    fs::create_directory_symlink(fs::path(VEXA_TEST_VST3) / "VexaTestEffect.vst3",
                                 work / "vst3" / "VexaTestEffect.vst3");
    for (const char* v :
         {"VEXA_PROGRAMDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"}) {
      fs::create_directories(work / v);
      setenv(v, (work / v).c_str(), 1);
    }
    setenv("VST3_PATH", (work / "vst3").c_str(), 1);
    setenv("HOME", work.c_str(), 1);
    sLibrary = new vexahost::PluginLibrary(VEXA_TEST_BRIDGE);
    sClass = new vexahost::ClassSession(*sLibrary, 0);
  }

  static vexahost::PluginLibrary* sLibrary;
  static vexahost::ClassSession* sClass;
};

vexahost::PluginLibrary* BridgeSettingsList::sLibrary = nullptr;
vexahost::ClassSession* BridgeSettingsList::sClass = nullptr;

TEST_F(BridgeSettingsList, SettingsBehindOneTheBridgeSkipsStillArrive) {
  // The saved state of an effect whose gain was moved.
  Bytes saved;
  {
    vexahost::EffectSession effect(*sClass, sClass->DefaultVariant());
    effect.Engage();
    effect.SetValue(kGain, 0.25);
    saved = effect.WriteSettingsList()->Bytes();
  }
  ASSERT_GE(saved.size(), 2u);
  int16_t count = 0;
  std::memcpy(&count, saved.data(), 2);
  const auto id = [](const char* code) {
    return int32_t(uint32_t(code[0]) << 24 | uint32_t(code[1]) << 16 | uint32_t(code[2]) << 8 |
                   uint32_t(code[3]));
  };
  const struct {
    const char* name;
    Bytes first;
  } cases[] = {
      {"a chunk of an unknown id", Setting(id("Abcd"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
      {"a class id chunk longer than a class id",
       Setting(id("Vst3"),
               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x7F, 0x7F, 0x7F})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes list(2);
    const auto more = static_cast<int16_t>(count + 1);
    std::memcpy(list.data(), &more, 2);
    list.insert(list.end(), c.first.begin(), c.first.end());
    list.insert(list.end(), saved.begin() + 2, saved.end());

    vexahost::EffectSession effect(*sClass, sClass->DefaultVariant());
    effect.Engage();
    ASSERT_NE(effect.GetValue(kGain), 0.25);
    vexahost::Ref<vexahost::MemoryVexaStream> stream(
        vexahost::MemoryVexaStream::Create(list.data(), static_cast<int32_t>(list.size())));
    EXPECT_NO_THROW(effect.ApplySettingsList(stream.get()));
    EXPECT_NEAR(effect.GetValue(kGain), 0.25, 1e-6);
  }
}

}  // namespace
