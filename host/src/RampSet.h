#pragma once
// The host's automation ramps for one settings object.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "host/HostModel.h"

struct ZunRampIter;

// The slices of one block, flat: each slice's values are a run of `values`. Cleared, never
// shrunk, so room reserved once serves every block.
struct SliceScript {
  struct Slice {
    int32_t offset;
    int32_t length;
    size_t firstValue;
    size_t valueCount;
  };
  std::vector<Slice> slices;
  std::vector<std::pair<int32_t, float>> values;

  void Clear() {
    slices.clear();
    values.clear();
  }
  void Reserve(size_t sliceCount, size_t valueCount) {
    slices.reserve(sliceCount);
    values.reserve(valueCount);
  }
  void Swap(SliceScript& other) {
    slices.swap(other.slices);
    values.swap(other.values);
  }
};

struct ZunRampSet {
  // The editor's gestures (GUI thread) and the block's slices (audio thread) both write a
  // ramp while the other thread reads it: each field is an atomic of its own, and the
  // override value is stored before the flag that makes it current.
  struct Ramp {
    int32_t id;
    std::atomic<float> value;
    std::atomic<bool> overridden{false};
    std::atomic<float> overrideValue{0.0f};

    Ramp(int32_t rampId, float initial) : id(rampId), value(initial) {}
    // Copied only while the set grows, before any thread renders with it.
    Ramp(const Ramp& o)
        : id(o.id),
          value(o.value.load(std::memory_order_relaxed)),
          overridden(o.overridden.load(std::memory_order_relaxed)),
          overrideValue(o.overrideValue.load(std::memory_order_relaxed)) {}
    Ramp& operator=(const Ramp&) = delete;
  };
  IZunEffectSettings* settings = nullptr;
  std::vector<Ramp> ramps;  // in the order they were added
  SliceScript script;
  bool scripted = false;  // the next block takes the script as it stands, even an empty one
  int32_t blockLength = 0;
  ZunRampIter* iter = nullptr;
  IZunEffectAutomationMgr* automation = nullptr;  // referenced
  std::vector<int32_t> discreteIds;

  // Ids in order, each with its ramp's place: a synth's hundreds of ramps are looked up for
  // every value of every slice.
  std::vector<std::pair<int32_t, size_t>> byId;

  Ramp* Find(int32_t id) {
    auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, size_t(0)));
    return it != byId.end() && it->first == id ? &ramps[it->second] : nullptr;
  }
  void Add(int32_t id, float initial) {
    auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, size_t(0)));
    byId.insert(it, {id, ramps.size()});
    ramps.emplace_back(id, initial);
  }
  static float Current(const Ramp& r) {
    return r.overridden.load(std::memory_order_acquire)
               ? r.overrideValue.load(std::memory_order_relaxed)
               : r.value.load(std::memory_order_relaxed);
  }
};

struct ZunRampIter {
  ZunRampSet* set = nullptr;
  // The block's slices: a script swapped in whole (the render call neither copies nor frees
  // slices; the spent ones go back to the set, whose room the next script reuses), or one
  // slice over the block.
  SliceScript pending;
  size_t next = 0;
  bool wholeBlock = false;
  int32_t blockLength = 0;
  int32_t position = 0;
  bool focused = false;
};
