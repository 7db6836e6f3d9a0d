#pragma once
// The band-limited rectangle and sawtooth voice oscillators. The rectangle reads the sawtooth-
// series set at two phases w apart (a pulse whose width follows the shape); the sawtooth reads
// the parabola-series set (a triangle whose slope follows the shape, a ramp at either end).
#include "qz7/engine/oscillators/BLOscTables.h"
#include "qz7/engine/oscillators/BLPhaseCombinedSampledOsc.h"
#include "qz7/engine/patches/BinaryFile.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class BLRectangleOsc : public BLPhaseCombinedSampledOsc {
 public:
  // On the process-wide set, built in memory first when no cache was read.
  BLRectangleOsc();
  // On another store (built in memory first when it is not ready).
  explicit BLRectangleOsc(qz7::BLOscTables& store);

  // Shape s is the fraction of the cycle on the upper level, kept to 0.005 .. 0.995.
  float ShapeChanged() override;

  // The cache at `path` (the data folder's path followed by ".rectdata").
  static void LoadOrBuildTables(const WideString& path);
  // The whole cache file, to a file opened for writing with its swap flag set.
  static void BuildTables(qz7::BinaryFile& file);
  static void BuildTablesInMemory();
};

class BLSawtoothOsc : public BLPhaseCombinedSampledOsc {
 public:
  BLSawtoothOsc();
  explicit BLSawtoothOsc(qz7::BLOscTables& store);

  // x = 1 - s kept to 0.001 .. 0.999: 0.5 a triangle, either end a ramp (falling near s = 0,
  // rising near s = 1); the gain keeps the peak level.
  float ShapeChanged() override;

  // The cache at `path` (the data folder's path followed by ".sawdata").
  static void LoadOrBuildTables(const WideString& path);
  static void BuildTables(qz7::BinaryFile& file);
  static void BuildTablesInMemory();
};

}  // namespace VEXA_QXR_Lumora
