#pragma once
// One ".wavetable" file in memory: a RIFF (or big-endian RIFX) WAVE file whose "Ve2w" chunk
// describes L levels of F frames of C samples each, one level per pitch range. Level 0 is read
// once, the upper levels are read and freed on the background worker while the table has
// users. Every frame is padded: two guard samples before and after each cycle.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/pane/PaneSupport.h"
#include "qz7/engine/oscillators/ThreadedTaskMgr.h"
#include "win/WideString.h"

namespace qz7 {
class BinaryFile;
}

namespace VEXA_QXR_Lumora {

struct WavetableHeader {
  std::vector<float> limits;  // ascending phase increments, level 0 first
  uint32_t dataOffset = 0;
  uint32_t levels = 0;
  uint32_t frames = 0;
  uint32_t paddedCycle = 0;  // cycle + 4
  uint32_t cycle = 0;
  int32_t bitsPerSample = 0;
  int32_t bytesPerSample = 0;
  int32_t totalSamples = 0;
  uint8_t bigEndian = 0;
};

// Same length and every pair equal as floats (a NaN never matches).
bool WavetableLimitsEqual(const std::vector<float>& a, const std::vector<float>& b);

class MultiResWavetable : public virtual Invariable<MultiResWavetable> {
 public:
  // The most levels a file may describe.
  static constexpr uint32_t kMaxLevels = 64;
  // The longest cycle: the oscillators index it in single precision.
  static constexpr uint32_t kMaxCycle = 1u << 20;

  // Reads the description; a file that cannot be described throws (a std::runtime_error with
  // a fixed text), so the folder scan skips it. `options` is accepted and unused.
  explicit MultiResWavetable(const std::string& path, int32_t options = 1);
  // Waits until the worker is done with this table's task.
  ~MultiResWavetable() override;
  MultiResWavetable(const MultiResWavetable&) = delete;
  MultiResWavetable& operator=(const MultiResWavetable&) = delete;

  // Reads level 0 and starts the background worker. Throws "file data changed" when the file
  // no longer matches its description, or BinaryFile's errors.
  void LoadFile();
  // One more user; the first one has the upper levels loaded in the background.
  void RequestLoad();
  // One user less; after the last one the upper levels are freed in the background.
  void ReleaseUse();

  const WavetableHeader& Header() const { return fHeader; }
  const std::string& Path() const { return fPath; }
  int32_t Users() const { return fUsers.load(); }
  uint32_t Levels() const { return fHeader.levels; }
  uint32_t Frames() const { return fHeader.frames; }
  uint32_t Cycle() const { return fHeader.cycle; }
  const std::vector<float>& Limits() const { return fHeader.limits; }
  float FramesMinusOne() const { return fFramesMinusOne; }
  float FrameStep() const { return fFrameStep; }
  float CycleAsFloat() const { return fCycleAsFloat; }
  bool LevelZeroLoaded() const { return fLevel0 != nullptr; }
  // Whether the worker still holds this table's task (queued or running).
  bool BackgroundWorkPending() const { return fTaskInFlight.load() != 0; }
  bool UpperLevelsLoaded() const { return fUpperLevels.load(std::memory_order_acquire) != nullptr; }

  // The first cycle sample of frame f of level n; level 0's frame while the upper levels are
  // absent; null before level 0 is loaded. Samples -1 and C are the guards.
  const float* FramePointer(uint32_t level, uint32_t frame) const;
  // lower_bound(limits, inc) - 1, at least 0.
  uint32_t FindLevel(float inc) const;

  // The header's steps over an open file (its byte swap is set from the file's first word).
  static void ReadHeader(qz7::BinaryFile& file, WavetableHeader& header);
  // What the chunk walk found; fields stay at their defaults for chunks never seen.
  struct ChunkScan {
    bool haveFormat = false;
    bool haveData = false;
    bool haveTable = false;
    bool badTable = false;
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint64_t dataOffset = 0;
    uint32_t dataSize = 0;
    uint32_t levels = 0;
    uint32_t frames = 0;
    uint32_t cycle = 256;
    std::vector<float> limits;
  };
  // Chunks in file order until "fmt ", "data" and "Ve2w" were all seen; a short read or a
  // chunk running past the end ends the walk with what was read so far.
  static void ReadChunks(qz7::BinaryFile& file, uint64_t fileSize, ChunkScan& scan);
  static void ReadFormatChunk(qz7::BinaryFile& file, ChunkScan& scan);
  // The level count is checked against the cap and the chunk before the limits are read.
  static void ReadWavetableChunk(qz7::BinaryFile& file, uint32_t size, ChunkScan& scan);
  // levels × F cycles of C samples into padded frames of C + 4.
  static void CopyFramesWithGuards(const float* source, float* destination, uint32_t levels,
                                   uint32_t frames, uint32_t cycle);

 private:
  // Brings the upper levels in line with the user count at the moment it runs; it lives in the
  // table, and a transition while it is queued needs no second one.
  class LoadUnloadTask : public ThreadedTaskMgr::Task {
   public:
    explicit LoadUnloadTask(MultiResWavetable& table) : fTable(table) {}
    void Run() override;
    void Finished(bool ran) override;

   private:
    MultiResWavetable& fTable;
  };

  void LoadHeader();
  // A fresh header from the file; false when it differs from the stored one.
  bool ReadMatchingHeader(qz7::BinaryFile& file) const;
  // `levels` levels from `firstLevel` on, converted and padded.
  std::unique_ptr<float[]> ReadLevels(qz7::BinaryFile& file, uint32_t firstLevel,
                                      uint32_t levels) const;
  void LoadFileInTask();
  void Queue();

  std::atomic<int32_t> fUsers{0};
  std::string fPath;
  WavetableHeader fHeader;
  float fFramesMinusOne = 0.0f;
  float fFrameStep = 0.0f;
  float fCycleAsFloat = 0.0f;
  uint32_t fPaddedLevelSize = 0;
  std::unique_ptr<float[]> fLevel0;
  // Published complete by the worker; exchanged with null before it is freed.
  std::atomic<float*> fUpperLevels{nullptr};
  LoadUnloadTask fTask{*this};
  std::atomic<bool> fTaskQueued{false};
  std::atomic<int32_t> fTaskInFlight{0};
};

// The wavetables by name in the user's order of names (case ignored, digit runs as numbers):
// value i of an oscillator's wavetable setting selects entry i.
class MultiResWavetableMgr {
 public:
  struct Entry {
    WideString name;
    std::unique_ptr<MultiResWavetable> table;
  };

  // Takes the table over; a name already present has its table replaced.
  void Add(const WideString& name, std::unique_ptr<MultiResWavetable> table);
  int32_t GetCount() const { return static_cast<int32_t>(fEntries.size()); }
  const Entry& GetEntry(int32_t n) const { return fEntries[static_cast<size_t>(n)]; }
  MultiResWavetable* GetWavetable(int32_t n) const {
    return fEntries[static_cast<size_t>(n)].table.get();
  }

 private:
  std::vector<Entry> fEntries;
};

}  // namespace VEXA_QXR_Lumora
