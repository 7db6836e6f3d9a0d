// Writes the band-limited caches and renders notes for the spectrum checks:
//   qz7_blosc_probe tables PREFIX
//     PREFIX.sawdata and PREFIX.rectdata, read when they are sound, else built and written
//   qz7_blosc_probe render PREFIX rect|saw RATE HZ SHAPE FRAMES OUT
//     FRAMES samples of one note (the plain render) as raw float32 to OUT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/module/ModuleGlobals.h"
#include "qz7/engine/oscillators/BLOscillators.h"

using namespace VEXA_QXR_Lumora;

namespace {

void LoadTables(const std::string& prefix) {
  BLSawtoothOsc::LoadOrBuildTables(VexaPluginFramework::MakeNarrowPathWString(prefix + ".sawdata"));
  BLRectangleOsc::LoadOrBuildTables(
      VexaPluginFramework::MakeNarrowPathWString(prefix + ".rectdata"));
}

int Usage() {
  std::fprintf(stderr,
               "usage: qz7_blosc_probe tables PREFIX\n"
               "       qz7_blosc_probe render PREFIX rect|saw RATE HZ SHAPE FRAMES OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "tables" && argc == 3) {
    LoadTables(argv[2]);
    return 0;
  }
  if (command != "render" || argc != 9) return Usage();
  LoadTables(argv[2]);
  const std::string wave = argv[3];
  std::unique_ptr<BLPhaseCombinedSampledOsc> osc;
  if (wave == "rect")
    osc = std::make_unique<BLRectangleOsc>();
  else if (wave == "saw")
    osc = std::make_unique<BLSawtoothOsc>();
  else
    return Usage();
  osc->SetSampleRate(std::strtof(argv[4], nullptr));
  osc->SetFrequency(std::strtof(argv[5], nullptr));
  osc->SetShape(std::strtof(argv[6], nullptr));
  const int frames = std::atoi(argv[7]);
  if (frames <= 0) return Usage();
  std::vector<float> out(static_cast<size_t>(frames));
  osc->Render(out.data(), nullptr, frames);
  std::ofstream(argv[8], std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()),
             static_cast<std::streamsize>(out.size() * sizeof(float)));
  std::printf("weight %.9g\n", static_cast<double>(osc->GetWeight()));
  return 0;
}
