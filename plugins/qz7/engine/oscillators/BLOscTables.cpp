#include "qz7/engine/oscillators/BLOscTables.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qz7 {

using VEXA_QXR_Lumora::BLWave;

std::vector<BLGridEntry> BLTableGrid() {
  std::vector<BLGridEntry> grid;
  int32_t previous = -1;
  for (float note = 0.0f; note < 128.0f; note += 0.5f) {
    const double octaves = static_cast<double>(note - 57.0f) / 12.0;
    const float frequency = static_cast<float>(std::pow(2.0, octaves) * 220.0);
    const auto harmonics = static_cast<int32_t>(std::floor(22050.0f / frequency));
    if (harmonics == previous) continue;
    previous = harmonics;
    grid.push_back({note, static_cast<uint32_t>(harmonics),
                    (22050.0f / static_cast<float>(harmonics)) / 44100.0f});
  }
  return grid;
}

// The harmonics are added in rising order into one running cycle, from the table with the
// fewest harmonics to the one with the most; each table is a snapshot of that cycle. Every
// sample is thus the same sum, in the same order, as a table computed from scratch.
BLTableSet BuildBLTableSet(BLWaveform waveform) {
  const std::vector<BLGridEntry> grid = BLTableGrid();
  const size_t count = grid.size();
  constexpr size_t L = kBLTableLength;

  float angle[L];
  const auto step = static_cast<float>(6.28318530717958 / 4096.0);
  float x = 0.0f;
  for (size_t j = 0; j < L; ++j) {
    angle[j] = x;
    x += step;
  }

  std::vector<float> samples(count * L);
  std::vector<float> cycle(L, 0.0f);
  uint32_t k = 1;
  for (size_t i = count; i-- > 0;) {
    for (; k <= grid[i].harmonics; ++k) {
      const auto kf = static_cast<float>(k);
      if (waveform == BLWaveform::kRectangle) {
        for (size_t j = 0; j < L; ++j) cycle[j] += std::sin(kf * angle[j]) / kf;
      } else {
        const float sign = (k & 1) ? 1.0f : -1.0f;
        const float weight = (sign * 4.0f) / static_cast<float>(k * k);
        for (size_t j = 0; j < L; ++j) cycle[j] += weight * std::cos(kf * angle[j]);
      }
    }
    std::copy(cycle.begin(), cycle.end(), samples.begin() + static_cast<ptrdiff_t>(i * L));
  }

  float largest = 0.0f;
  for (float v : samples) largest = std::max(largest, std::fabs(v));
  const float scale = 1.0f / largest;
  for (float& v : samples) v *= scale;

  BLTableSet set;
  set.count = static_cast<uint32_t>(count);
  for (size_t i = 0; i < count; ++i) {
    set.limits[i] = grid[i].limit;
    set.waves.push_back(std::make_shared<const BLWave>(samples.data() + i * L, L));
  }
  return set;
}

void WriteBLTableSet(const BLTableSet& set, BLWaveform waveform, BinaryFile& file) {
  const int32_t swap = file.GetByteSwap();
  file.WriteUInt32(waveform == BLWaveform::kRectangle ? 0x72656374u : 0x73617774u, swap);
  file.WriteUInt32(kBLTableLength, swap);
  file.WriteUInt32(set.count, swap);
  std::vector<uint32_t> words(set.count);
  std::memcpy(words.data(), set.limits, set.count * 4);
  file.WriteUInt32Array(words.data(), set.count, swap);
  words.resize(kBLTableLength);
  for (const auto& wave : set.waves) {
    std::memcpy(words.data(), wave->Samples(), kBLTableLength * 4);
    file.WriteUInt32Array(words.data(), kBLTableLength, swap);
  }
}

BLTableSet ReadBLTableSet(BinaryFile& file) {
  uint32_t tag = 0, length = 0, count = 0;
  file.ReadUInt32(tag);
  file.ReadUInt32(length);
  file.ReadUInt32(count);
  const uint64_t needed = 12 + 4 * uint64_t{count} + 4 * uint64_t{length} * count;
  if (length < 1 || count < 1 || count > kBLMaxTables || file.Size() < needed)
    throw std::runtime_error("file read error");

  const int32_t swap = file.GetByteSwap();
  BLTableSet set;
  set.count = count;
  file.ReadFloatArray(set.limits, set.limits + count, swap);
  std::vector<uint32_t> words(length);
  std::vector<float> samples(length);
  for (uint32_t i = 0; i < count; ++i) {
    file.ReadUInt32Array(words.data(), length, swap);
    std::memcpy(samples.data(), words.data(), size_t{length} * 4);
    set.waves.push_back(std::make_shared<const BLWave>(samples.data(), length));
  }
  return set;
}

void BLOscTables::Commit(BLTableSet&& set) {
  if (fReady) return;
  fReady = true;
  fCount = set.count;
  std::copy(set.limits, set.limits + set.count, fLimits);
  for (auto& wave : set.waves) {
    fTables.AddTable(wave.get());
    fOwners.push_back(std::move(wave));
  }
}

void BLOscTables::Read(BinaryFile& file) { Commit(ReadBLTableSet(file)); }

void BLOscTables::BuildInMemory(BLWaveform waveform) {
  if (!fReady) Commit(BuildBLTableSet(waveform));
}

namespace {

bool TryRead(const std::string& path, BLTableSet& set) {
  try {
    BinaryFile file;
    file.Open(path, "rb", 1);
    set = ReadBLTableSet(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Written whole under a name of this process, then renamed: a reader never sees half a file.
void WriteCache(const BLTableSet& set, BLWaveform waveform, const std::string& path) {
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  try {
    BinaryFile file;
    file.Open(temporary, "wb", 1);
    WriteBLTableSet(set, waveform, file);
    file.Close();
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
      throw std::runtime_error("file write error");
  } catch (const std::exception&) {
    std::remove(temporary.c_str());
    throw;
  }
}

}  // namespace

void BLOscTables::LoadOrBuild(BLWaveform waveform, const std::string& path) {
  BLTableSet set;
  if (!TryRead(path, set)) {
    set = BuildBLTableSet(waveform);
    try {
      WriteCache(set, waveform, path);
    } catch (const std::exception&) {
      // A folder that cannot be written: the set lives in memory for this run only.
    }
  }
  Commit(std::move(set));
}

BLOscTables& RectangleTables() {
  static BLOscTables tables;
  return tables;
}

BLOscTables& SawtoothTables() {
  static BLOscTables tables;
  return tables;
}

}  // namespace qz7
