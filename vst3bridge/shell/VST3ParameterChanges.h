#pragma once
// The host side of a block's parameter changes: one queue of points per parameter, and the
// set of queues. Both live in the process data and are reused block after block; a queue
// leaving the set keeps its point storage for the next block. Until Reserve the set grows as
// needed; after it the set makes no new queue (one that does not fit is dropped and counted),
// and a queue grows past its reserved points only for a block that needs more.
#include <vector>

#include "vst3/Interfaces.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

class VST3ParameterQueue final : public vst3::Object<IParamValueQueue> {
 public:
  VST3ParameterQueue() = default;
  ~VST3ParameterQueue() override = default;

  ParamID getParameterId() override { return fId; }
  int32 getPointCount() override { return static_cast<int32>(fPoints.size()); }
  tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  // Points stay sorted by offset; a second point at one offset keeps the first value and
  // answers kResultFalse with the first point's index. Out of memory: kOutOfMemory.
  tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

  void Reset(ParamID id);  // a new parameter, no points, capacity kept
  // Room for `points` points made now; a point memory cannot hold is counted at `dropped`.
  void Bound(int32 points, int64* dropped);

 private:
  struct Point {
    int32 sampleOffset;
    ParamValue value;
  };
  ParamID fId = 0;
  std::vector<Point> fPoints;
  int64* fDropped = nullptr;
};

class VST3ParameterSet final : public vst3::Object<IParameterChanges> {
 public:
  VST3ParameterSet() = default;
  ~VST3ParameterSet() override;
  VST3ParameterSet(const VST3ParameterSet&) = delete;
  VST3ParameterSet& operator=(const VST3ParameterSet&) = delete;

  int32 getParameterCount() override { return static_cast<int32>(fUsed.size()); }
  IParamValueQueue* getParameterData(int32 index) override;
  // The plug-in's way in: null instead of an exception when memory runs out.
  IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;

  // The bridge's way in: the queue of `id`, made or recycled when the set has none; raises
  // std::bad_alloc when memory runs out, and answers null when a reserved set is full.
  VST3ParameterQueue* Add(ParamID id, int32& index);
  // Start of a block: every queue goes back to the free list without its points.
  void Clear();
  // Makes room for `queues` queues of `points` points each, beforehand, and bounds the set to
  // that many queues. Only while no block uses the set.
  void Reserve(int32 queues, int32 points);
  // Queues dropped for want of room, and points for want of memory, since the set was made.
  int64 Dropped() const { return fDropped; }

 private:
  struct Used {
    int32 id;  // ordered as signed values
    VST3ParameterQueue* queue;
  };
  std::vector<Used> fUsed;
  std::vector<VST3ParameterQueue*> fFree;
  bool fBounded = false;
  int64 fDropped = 0;
};

}  // namespace Steinberg::Vst
