#pragma once
// The band-limited table sets of the rectangle and sawtooth oscillators: one table per
// harmonic count that the note grid 0, 0.5, .. 127.5 needs (185 tables of 4096 samples), each
// holding exactly that many harmonics of a sawtooth series (rectangle set) or a parabola
// series (sawtooth set), all scaled by one factor so that the set's largest sample is 1.
//
// A set is built by one routine, whether it then goes to the cache file or straight into the
// store, so the sound never depends on whether the cache could be written.
//
// Cache file, big-endian: tag ("rect" / "sawt", ignored on reading), samples per table S,
// table count N, N float limits, N tables of S floats.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qz7/engine/oscillators/Wave.h"
#include "qz7/engine/patches/BinaryFile.h"

namespace qz7 {

enum class BLWaveform { kRectangle, kSawtooth };

constexpr uint32_t kBLTableLength = 4096;
constexpr uint32_t kBLMaxTables = 256;

// One table of the grid: its harmonic count and the largest phase increment (cycles per
// sample) at which all of them stay at or below half the sample rate, 0.5 / harmonics.
struct BLGridEntry {
  float note;  // the first grid note with this count
  uint32_t harmonics;
  float limit;
};
// Harmonic counts falling from 2696 (note 0) to 1, one entry per change.
std::vector<BLGridEntry> BLTableGrid();

struct BLTableSet {
  uint32_t count = 0;
  float limits[kBLMaxTables] = {};
  std::vector<std::shared_ptr<const VEXA_QXR_Lumora::BLWave>> waves;
};

BLTableSet BuildBLTableSet(BLWaveform waveform);
// Tag, 4096, N, limits, samples, every word through the file's swap flag.
void WriteBLTableSet(const BLTableSet& set, BLWaveform waveform, BinaryFile& file);
// "file read error" unless the header is consistent (S >= 1, 1 <= N <= 256, the file holds
// at least 12 + 4N + 4SN bytes) and every word arrives.
BLTableSet ReadBLTableSet(BinaryFile& file);

// The process-wide store of one waveform. Once ready its tables are never replaced: the
// oscillators keep plain pointers into `tables` and `limits`.
class BLOscTables {
 public:
  BLOscTables() = default;
  BLOscTables(const BLOscTables&) = delete;
  BLOscTables& operator=(const BLOscTables&) = delete;

  // Reads a cache file and takes its set; a failed read leaves the store as it was.
  void Read(BinaryFile& file);
  // Builds the set into the store unless it is ready.
  void BuildInMemory(BLWaveform waveform);
  // Takes the cache at `path` when it reads cleanly; otherwise builds the set, writes it to a
  // temporary file beside `path` and renames that into place (a folder that cannot be written
  // keeps the set in memory only), and takes the set.
  void LoadOrBuild(BLWaveform waveform, const std::string& path);

  bool IsReady() const { return fReady; }
  uint32_t GetCount() const { return fCount; }
  const float* GetLimits() const { return fLimits; }
  const VEXA_QXR_Lumora::WaveTable& GetTables() const { return fTables; }

 private:
  void Commit(BLTableSet&& set);

  uint32_t fCount = 0;
  bool fReady = false;
  float fLimits[kBLMaxTables] = {};
  VEXA_QXR_Lumora::WaveTable fTables;
  std::vector<std::shared_ptr<const VEXA_QXR_Lumora::BLWave>> fOwners;
};

BLOscTables& RectangleTables();
BLOscTables& SawtoothTables();

}  // namespace qz7
