#include "MeterHandoff.h"

#include <algorithm>
#include <thread>

namespace torvel {

void AdvanceMeterRing(MeterSlot& meter, const double* values, int32_t frames) {
  uint32_t next = meter.last + meter.interval - meter.total;
  while (next < static_cast<uint32_t>(frames)) {
    meter.index = (meter.index + 1) % kMeterRingSize;
    meter.ring[meter.index] = static_cast<float>(values ? values[next] : MeterFilter::kRest);
    next += meter.interval;
    meter.last += meter.interval;
  }
  meter.total += static_cast<uint32_t>(frames);
}

void MeterHandoff::Publish(const MeterSlot& current) {
  if (!fWriterPending) {
    fWriterPending = true;
    fWriter = fPublished;  // only this thread writes the published slot
  }
  fWriter = current;
  uint8_t expected = 0;
  if (fLock.load(std::memory_order_relaxed) == 0 &&
      fLock.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
    fPublished = fWriter;
    fWriterPending = false;
    fNewData = true;
    fLock.exchange(0, std::memory_order_release);
  }
}

uint32_t MeterHandoff::Open() {
  const uint32_t handle = fNextHandle++;
  fSamplers[handle] = Sampler{};
  fOpen.fetch_add(1, std::memory_order_relaxed);
  return handle;
}

void MeterHandoff::Close(uint32_t handle) {
  if (fSamplers.erase(handle) > 0) fOpen.fetch_sub(1, std::memory_order_relaxed);
}

MeterData MeterHandoff::RestingData() {
  MeterData data{};
  std::fill(std::begin(data.values), std::end(data.values), static_cast<float>(MeterFilter::kRest));
  data.index = 0;
  return data;
}

void MeterHandoff::Refresh() {
  for (uint8_t expected = 0; !fLock.compare_exchange_weak(expected, 1, std::memory_order_acquire);
       expected = 0)
    std::this_thread::yield();
  const bool arrived = fNewData;
  if (arrived) {
    fSnapshot = fPublished;
    fNewData = false;
  }
  fLock.exchange(0, std::memory_order_release);
  if (!arrived) return;
  for (auto& [handle, sampler] : fSamplers) {
    sampler.copy = fSnapshot;
    sampler.consumed = false;
  }
}

MeterData MeterHandoff::Read(uint32_t handle) {
  auto it = fSamplers.find(handle);
  if (it == fSamplers.end()) return RestingData();
  if (it->second.consumed) Refresh();
  Sampler& sampler = it->second;
  sampler.consumed = true;
  MeterData data;
  std::copy(std::begin(sampler.copy.ring), std::end(sampler.copy.ring), data.values);
  data.index = sampler.copy.index;
  return data;
}

}  // namespace torvel
