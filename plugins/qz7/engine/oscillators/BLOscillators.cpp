#include "qz7/engine/oscillators/BLOscillators.h"

#include "core/module/ModuleGlobals.h"

namespace VEXA_QXR_Lumora {

namespace {

qz7::BLOscTables& Ready(qz7::BLOscTables& store, qz7::BLWaveform waveform) {
  store.BuildInMemory(waveform);
  return store;
}

// Limits to [low, high]; not a number counts as low.
float Limit(float x, float low, float high) {
  if (!(x > low)) return low;
  if (!(x < high)) return high;
  return x;
}

}  // namespace

BLRectangleOsc::BLRectangleOsc() : BLRectangleOsc(qz7::RectangleTables()) {}

BLRectangleOsc::BLRectangleOsc(qz7::BLOscTables& store)
    : BLPhaseCombinedSampledOsc(&Ready(store, qz7::BLWaveform::kRectangle).GetTables()) {
  SetLimits(store.GetLimits(), store.GetLimits() + store.GetCount());
  BLRectangleOsc::ShapeChanged();
}

float BLRectangleOsc::ShapeChanged() {
  const float x = Limit(fShape, 0.005f, 0.995f);
  fWidth = 1.0f - x;
  fOffset = 2.0f * x - 1.0f;
  fGain = 1.0f;
  return 0.0f;
}

void BLRectangleOsc::LoadOrBuildTables(const WideString& path) {
  qz7::RectangleTables().LoadOrBuild(qz7::BLWaveform::kRectangle,
                                     VexaPluginFramework::ToFileSystemNarrow(path));
}

void BLRectangleOsc::BuildTables(qz7::BinaryFile& file) {
  qz7::WriteBLTableSet(qz7::BuildBLTableSet(qz7::BLWaveform::kRectangle),
                       qz7::BLWaveform::kRectangle, file);
}

void BLRectangleOsc::BuildTablesInMemory() {
  qz7::RectangleTables().BuildInMemory(qz7::BLWaveform::kRectangle);
}

BLSawtoothOsc::BLSawtoothOsc() : BLSawtoothOsc(qz7::SawtoothTables()) {}

BLSawtoothOsc::BLSawtoothOsc(qz7::BLOscTables& store)
    : BLPhaseCombinedSampledOsc(&Ready(store, qz7::BLWaveform::kSawtooth).GetTables()) {
  SetLimits(store.GetLimits(), store.GetLimits() + store.GetCount());
  BLSawtoothOsc::ShapeChanged();
}

float BLSawtoothOsc::ShapeChanged() {
  const float x = Limit(1.0f - fShape, 0.001f, 0.999f);
  fWidth = x;
  fOffset = 0.0f;
  fGain = 1.0f / ((x - x * x) * 4.0f);
  return 0.0f;
}

void BLSawtoothOsc::LoadOrBuildTables(const WideString& path) {
  qz7::SawtoothTables().LoadOrBuild(qz7::BLWaveform::kSawtooth,
                                    VexaPluginFramework::ToFileSystemNarrow(path));
}

void BLSawtoothOsc::BuildTables(qz7::BinaryFile& file) {
  qz7::WriteBLTableSet(qz7::BuildBLTableSet(qz7::BLWaveform::kSawtooth), qz7::BLWaveform::kSawtooth,
                       file);
}

void BLSawtoothOsc::BuildTablesInMemory() {
  qz7::SawtoothTables().BuildInMemory(qz7::BLWaveform::kSawtooth);
}

}  // namespace VEXA_QXR_Lumora
