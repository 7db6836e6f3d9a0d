#pragma once
// The host side of a block's parameter changes: one queue of points per parameter, and the
// set of queues. Both live in the process data and are reused block after block; a queue
// leaving the set keeps its point storage for the next block, so parameter changes allocate
// only when a block needs more queues or points than any block before.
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

 private:
  struct Point {
    int32 sampleOffset;
    ParamValue value;
  };
  ParamID fId = 0;
  std::vector<Point> fPoints;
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
  // std::bad_alloc when memory runs out.
  VST3ParameterQueue* Add(ParamID id, int32& index);
  // Start of a block: every queue goes back to the free list without its points.
  void Clear();

 private:
  struct Used {
    int32 id;  // ordered as signed values
    VST3ParameterQueue* queue;
  };
  std::vector<Used> fUsed;
  std::vector<VST3ParameterQueue*> fFree;
};

}  // namespace Steinberg::Vst
