// Where the oscillators' prepared wave data lies and when it is read: the wavetables are listed
// when the definition is built, and every table is read when the first sound is made.
#include <filesystem>
#include <map>
#include <system_error>

#include "AnalogSynthDef.h"
#include "core/bundle/PathText.h"
#include "core/module/ModuleGlobals.h"
#include "host/VexaPublicObjects.h"
#include "qz7/engine/oscillators/BLOscillators.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

namespace fs = std::filesystem;
using VexaPluginFramework::AppendPathComponent;

namespace {

// Set by the first sound of the process; sounds are made on one thread.
bool gWaveDataLoaded = false;

void Report(const std::string& message) {
  x_Vexa_DebugMessage("VEXA_QXR_Lumora::AnalogSynth::Def", message.c_str());
}

}  // namespace

void Def::ScanWavetables() {
  if (fWavetables) return;
  fWavetables = std::make_unique<MultiResWavetableMgr>();
  // Without a data folder there is nothing to list (not the host's working folder).
  if (GetDataFolder().empty()) return;
  const fs::path folder = WideToPath(AppendPathComponent(GetDataFolder(), u"Wavetables"));
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;

  std::map<WideString, fs::path> found;  // by UTF-16 code unit; the first of a name stays
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file(ec) || entry.path().extension().string() != ".wavetable") continue;
    try {
      found.emplace(PathToWide(entry.path().stem()), entry.path());
    } catch (const std::exception&) {
      Report("a wavetable whose file name is not UTF-8 was left out");
    }
  }
  for (const auto& [name, path] : found) {
    try {
      fWavetables->Add(name, std::make_unique<MultiResWavetable>(path.string(), 1));
    } catch (const std::exception& e) {
      Report("wavetable \"" + path.string() + "\" left out: " + e.what());
    }
  }
}

void Def::LoadWaveData() {
  if (gWaveDataLoaded) return;
  gWaveDataLoaded = true;
  for (int32_t i = 0; fWavetables && i < fWavetables->GetCount(); ++i) {
    auto* table = fWavetables->GetWavetable(i);
    try {
      table->LoadFile();
    } catch (const std::exception& e) {
      // Oscillators play silence from a table that never loaded.
      Report("wavetable \"" + table->Path() + "\" not loaded: " + e.what());
    }
  }
  if (GetDataFolder().empty()) {
    BLSawtoothOsc::BuildTablesInMemory();
    BLRectangleOsc::BuildTablesInMemory();
    return;
  }
  BLSawtoothOsc::LoadOrBuildTables(AppendPathComponent(GetDataFolder(), u".sawdata"));
  BLRectangleOsc::LoadOrBuildTables(AppendPathComponent(GetDataFolder(), u".rectdata"));
}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
