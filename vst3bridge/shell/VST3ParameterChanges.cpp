#include "shell/VST3ParameterChanges.h"

#include <algorithm>
#include <new>

namespace Steinberg::Vst {

tresult VST3ParameterQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= getPointCount()) return kResultFalse;
  const Point& p = fPoints[static_cast<size_t>(index)];
  sampleOffset = p.sampleOffset;
  value = p.value;
  return kResultOk;
}

tresult VST3ParameterQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  auto it = std::lower_bound(fPoints.begin(), fPoints.end(), sampleOffset,
                             [](const Point& p, int32 offset) { return p.sampleOffset < offset; });
  index = static_cast<int32>(it - fPoints.begin());
  if (it != fPoints.end() && it->sampleOffset == sampleOffset) return kResultFalse;
  // Past the room made beforehand the queue grows, once, and keeps that capacity: a point
  // refused here may be a controller's last value, which the plug-in would then never hear.
  try {
    fPoints.insert(it, Point{sampleOffset, value});
  } catch (const std::bad_alloc&) {
    if (fDropped) ++*fDropped;
    return kOutOfMemory;
  }
  return kResultOk;
}

void VST3ParameterQueue::Reset(ParamID id) {
  fId = id;
  fPoints.clear();
}

void VST3ParameterQueue::Bound(int32 points, int64* dropped) {
  fPoints.reserve(static_cast<size_t>(points > 0 ? points : 0));
  fDropped = dropped;
}

VST3ParameterSet::~VST3ParameterSet() {
  for (const Used& used : fUsed) used.queue->release();
  for (VST3ParameterQueue* queue : fFree) queue->release();
}

IParamValueQueue* VST3ParameterSet::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return fUsed[static_cast<size_t>(index)].queue;
}

IParamValueQueue* VST3ParameterSet::addParameterData(const ParamID& id, int32& index) {
  try {
    return Add(id, index);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

VST3ParameterQueue* VST3ParameterSet::Add(ParamID id, int32& index) {
  const int32 key = static_cast<int32>(id);
  auto it = std::lower_bound(fUsed.begin(), fUsed.end(), key,
                             [](const Used& u, int32 k) { return u.id < k; });
  if (it != fUsed.end() && it->id == key) {
    index = static_cast<int32>(it - fUsed.begin());
    return it->queue;
  }
  const size_t at = static_cast<size_t>(it - fUsed.begin());
  if (fBounded && fFree.empty()) {
    ++fDropped;
    return nullptr;
  }
  // Room in the used list first, so that nothing is lost when memory runs out.
  fUsed.reserve(fUsed.size() + 1);
  VST3ParameterQueue* queue = nullptr;
  if (!fFree.empty()) {
    queue = fFree.back();
    fFree.pop_back();
  } else {
    queue = new VST3ParameterQueue();
  }
  queue->Reset(id);
  fUsed.insert(fUsed.begin() + static_cast<ptrdiff_t>(at), Used{key, queue});
  index = static_cast<int32>(at);
  return queue;
}

void VST3ParameterSet::Clear() {
  // The free list never holds more queues than were ever in use, so its capacity suffices
  // after the first blocks.
  fFree.reserve(fFree.size() + fUsed.size());
  for (const Used& used : fUsed) {
    used.queue->Reset(0);
    fFree.push_back(used.queue);
  }
  fUsed.clear();
}

void VST3ParameterSet::Reserve(int32 queues, int32 points) {
  Clear();
  const size_t total = std::max(static_cast<size_t>(queues > 0 ? queues : 0), fFree.size());
  fUsed.reserve(total);
  fFree.reserve(total);
  for (VST3ParameterQueue* queue : fFree) queue->Bound(points, &fDropped);
  while (fFree.size() < total) {
    auto* queue = new VST3ParameterQueue();
    queue->Bound(points, &fDropped);
    fFree.push_back(queue);
  }
  fBounded = true;
}

}  // namespace Steinberg::Vst
