// The wavetable list and the wave data, over a data folder made of copies of the factory
// wavetables, and the built data folder itself. Its own process: the wave data loads once per
// process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DefinitionFixture.h"
#include "core/bundle/PathText.h"
#include "qz7/definition/AnalogSynthDef.h"
#include "qz7/engine/oscillators/BLOscTables.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"
#include "qz7/engine/oscillators/WavetableOsc.h"
#include "qz7/patches/SoundDefGlue.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace {

using namespace VEXA_QXR_Lumora;
namespace fs = std::filesystem;

fs::path FactoryTable() {
  const char* folder = std::getenv("QZ7_FACTORY_WAVETABLES");
  return fs::path(folder ? folder : "") / "Basic Shapes.wavetable";
}

std::string Names(const MultiResWavetableMgr& tables) {
  std::string names;
  for (int32_t i = 0; i < tables.GetCount(); ++i) names += ToUtf8(tables.GetEntry(i).name) + ",";
  return names;
}

// The loudest sample of the table's first frame as an oscillator plays it.
float Loudest(MultiResWavetable* table) {
  MultiResWavetableOsc osc(table);
  float loudest = 0.0f;
  for (int i = 0; i < 64; ++i) loudest = std::max(loudest, std::fabs(osc.Wave(i / 64.0f)));
  return loudest;
}

void Truncate(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }

TEST(WaveData, ListLoadOnceAndFailingTables) {
  deftest::AppDataScope appData;
  vexatest::TempDir data{"qz7wavedata"};
  const fs::path folder = data.Path() / "Wavetables";
  fs::create_directories(folder / "x.wavetable");  // a folder is no wavetable
  ASSERT_TRUE(fs::is_regular_file(FactoryTable())) << FactoryTable();
  for (const char* name : {"B.wavetable", "a.wavetable", "c.wavetable", "C.WAVETABLE"}) {
    fs::copy_file(FactoryTable(), folder / name);
  }
  data.Write("Wavetables/D.wavetable", "not a wave file");  // cannot be described: left out

  AnalogSynth::Def def(FSBundle::FromPath(PathToWide(data.Path())), false);
  const auto* tables = def.GetWavetableMgr();
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(Names(*tables), "a,B,c,");

  // "B" shrinks between the list and the load: it stays silent, the others play.
  Truncate(folder / "B.wavetable");
  def.AcquireSharedData();
  EXPECT_TRUE(tables->GetWavetable(0)->LevelZeroLoaded());
  EXPECT_FALSE(tables->GetWavetable(1)->LevelZeroLoaded());
  EXPECT_TRUE(tables->GetWavetable(2)->LevelZeroLoaded());
  EXPECT_GT(Loudest(tables->GetWavetable(0)), 0.1f);
  EXPECT_EQ(Loudest(tables->GetWavetable(1)), 0.0f);
  EXPECT_GT(Loudest(tables->GetWavetable(2)), 0.1f);
  EXPECT_TRUE(qz7::SawtoothTables().IsReady());
  EXPECT_TRUE(qz7::RectangleTables().IsReady());
  // The band-limited caches lie inside the data folder.
  EXPECT_TRUE(fs::is_regular_file(data.Path() / ".sawdata"));
  EXPECT_TRUE(fs::is_regular_file(data.Path() / ".rectdata"));

  // Later sounds read nothing again: a table that changed now is not noticed.
  Truncate(folder / "a.wavetable");
  fs::remove(data.Path() / ".sawdata");
  def.AcquireSharedData();
  EXPECT_TRUE(tables->GetWavetable(0)->LevelZeroLoaded());
  EXPECT_FALSE(fs::exists(data.Path() / ".sawdata"));
}

TEST(WaveData, MissingOrEmptyFolderGivesAnEmptyList) {
  deftest::AppDataScope appData;
  vexatest::TempDir data{"qz7wavedata"};
  AnalogSynth::Def missing(FSBundle::FromPath(PathToWide(data.Path())), false);
  EXPECT_EQ(missing.GetWavetableMgr()->GetCount(), 0);
  fs::create_directories(data.Path() / "Wavetables");
  AnalogSynth::Def empty(FSBundle::FromPath(PathToWide(data.Path())), false);
  EXPECT_EQ(empty.GetWavetableMgr()->GetCount(), 0);
  // The codec then has no names: a saved name reads as the first table.
  const XMLSettingsIO::WavetableParamDesc codec(empty.GetWavetableMgr());
  std::unique_ptr<SoundSettings> settings(empty.CreateSettings(1));
  EXPECT_EQ(codec.Parse(*settings, "A.wavetable"), 0.0f);
}

// The built data folder: the factory wavetables and the factory bank as the plug-in finds them.
TEST(WaveData, FactoryDataFolder) {
  deftest::AppDataScope appData;
  const fs::path folder = FactoryTable().parent_path().parent_path();
  AnalogSynth::Def def(FSBundle::FromPath(PathToWide(folder)), false);
  EXPECT_EQ(Names(*def.GetWavetableMgr()),
            "Basic Shapes,Formant Vowels,Harmonic Sweep,Odd Harmonics,Pulse Width,");
  SoundDefInterface* glue = def.GetSoundDefInterface();
  int32_t bank = -1;
  WideString name;
  ASSERT_TRUE(glue->GetNthBank(0, bank, name));
  EXPECT_EQ(bank, 1);
  EXPECT_EQ(ToUtf8(name), "Factory Basics");
  ASSERT_TRUE(glue->GetNthBank(1, bank, name));
  EXPECT_EQ(ToUtf8(name), "Factory Textures");
  EXPECT_FALSE(glue->GetNthBank(2, bank, name));
  EXPECT_EQ(glue->GetNumPrograms(1), 6);
  ASSERT_TRUE(glue->GetProgramName(1, 3, name));
  EXPECT_EQ(ToUtf8(name), "Glass Bells");
  glue->GetProgramAuthor(1, 3, name);
  EXPECT_EQ(ToUtf8(name), "VEXA sound design");
  // Its oscillators name a factory wavetable by file.
  auto* glass = def.GetPatchMgr().FindProgram(1, 3);
  EXPECT_EQ(glass->GetSettings().GetScalarValue(1009), 3.0f);
}

}  // namespace
