#pragma once
// The needle positions cross from the audio thread to the editor and the mini display here.
// The audio thread writes a private slot every slice and publishes it when it gets the lock
// byte at the first try (never waiting: otherwise a later slice publishes); readers spin for
// the lock, which is only ever held for a copy. Each reader holds a sampler: a handle with its
// own copy of the last published ring, refreshed when it has been read.
#include <atomic>
#include <cstdint>
#include <map>

#include "MeterFilter.h"

namespace torvel {

constexpr int32_t kMeterRingSize = 8;

// What a reader gets: the ring of the last eight needle positions and the slot of the newest.
struct MeterData {
  float values[kMeterRingSize];
  uint32_t index;
};

// Meter bookkeeping as the audio thread keeps it: frames between ring entries, the wrapping
// frame count and the position of the last entry in it, and the ring.
struct MeterSlot {
  uint32_t interval = 0;
  uint32_t total = 0;
  uint32_t last = 0;
  float ring[kMeterRingSize];
  uint32_t index = 0;

  MeterSlot() {
    for (float& v : ring) v = static_cast<float>(MeterFilter::kRest);
  }
};

// Takes the ring entries that fall into a slice of `frames` frames, one every `interval` frames
// counted across slices: from `values` (one per frame), or the rest position when `values` is
// null. The frame counters wrap; only their difference counts.
void AdvanceMeterRing(MeterSlot& meter, const double* values, int32_t frames);

class MeterHandoff {
 public:
  MeterHandoff() = default;
  MeterHandoff(const MeterHandoff&) = delete;
  MeterHandoff& operator=(const MeterHandoff&) = delete;

  // Audio thread, once per slice.
  void Publish(const MeterSlot& current);

  // Editor thread. Handles count up from 0. Closing a handle that is not open does nothing;
  // reading one gives the resting needle.
  uint32_t Open();
  void Close(uint32_t handle);
  MeterData Read(uint32_t handle);
  // Any thread.
  int32_t OpenSamplers() const { return fOpen.load(std::memory_order_relaxed); }

 private:
  struct Sampler {
    MeterSlot copy;
    bool consumed = true;
  };

  static MeterData RestingData();
  void Refresh();

  // Audio thread only.
  MeterSlot fWriter;
  bool fWriterPending = false;
  // Under the lock byte.
  std::atomic<uint8_t> fLock{0};
  MeterSlot fPublished;
  bool fNewData = false;
  // Editor thread only.
  MeterSlot fSnapshot;
  std::map<uint32_t, Sampler> fSamplers;
  uint32_t fNextHandle = 0;
  std::atomic<int32_t> fOpen{0};
};

}  // namespace torvel
