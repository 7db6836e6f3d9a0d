#pragma once
// Interleaved audio frames passed from one thread to one other without locks or allocation:
// the writer fills a span and publishes it, the reader takes spans in order and releases
// them. Both positions only grow; the storage wraps. A span never crosses the wrap, so a
// side that moves in steps dividing the capacity always gets whole steps.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace vexahost {

class FrameRing {
 public:
  FrameRing(int channels, int64_t capacity)
      : fData(static_cast<size_t>(channels) * static_cast<size_t>(capacity)),
        fChannels(channels),
        fCapacity(capacity) {}
  FrameRing(const FrameRing&) = delete;
  FrameRing& operator=(const FrameRing&) = delete;

  int Channels() const { return fChannels; }
  int64_t Capacity() const { return fCapacity; }

  // Reader: frames published and not yet released; the span at the read position (at most
  // `frames`, shortened at the wrap); release what was read.
  int64_t Readable() const {
    return fWritten.load(std::memory_order_acquire) - fRead.load(std::memory_order_relaxed);
  }
  const float* ReadSpan(int64_t& frames) const {
    const int64_t at = fRead.load(std::memory_order_relaxed) % fCapacity;
    frames = std::min({frames, Readable(), fCapacity - at});
    return &fData[static_cast<size_t>(at) * static_cast<size_t>(fChannels)];
  }
  void Release(int64_t frames) { fRead.fetch_add(frames, std::memory_order_release); }

  // Writer: room left; the span at the write position (at most `frames`, shortened at the
  // wrap); publish what was written.
  int64_t Writable() const {
    return fCapacity -
           (fWritten.load(std::memory_order_relaxed) - fRead.load(std::memory_order_acquire));
  }
  float* WriteSpan(int64_t& frames) {
    const int64_t at = fWritten.load(std::memory_order_relaxed) % fCapacity;
    frames = std::min({frames, Writable(), fCapacity - at});
    return &fData[static_cast<size_t>(at) * static_cast<size_t>(fChannels)];
  }
  void Publish(int64_t frames) { fWritten.fetch_add(frames, std::memory_order_release); }
  // Every frame published so far, for a third thread that watches.
  int64_t Published() const { return fWritten.load(std::memory_order_acquire); }

 private:
  std::vector<float> fData;
  int fChannels;
  int64_t fCapacity;
  alignas(64) std::atomic<int64_t> fWritten{0};
  alignas(64) std::atomic<int64_t> fRead{0};
};

}  // namespace vexahost
