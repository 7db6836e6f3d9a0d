#pragma once
// The host's automation ramps for one settings object.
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
  struct Ramp {
    int32_t id;
    float value;
    bool overridden;
    float overrideValue;
  };
  IZunEffectSettings* settings = nullptr;
  std::vector<Ramp> ramps;  // in the order they were added
  SliceScript script;
  bool scripted = false;  // the next block takes the script as it stands, even an empty one
  int32_t blockLength = 0;
  ZunRampIter* iter = nullptr;

  Ramp* Find(int32_t id) {
    for (Ramp& r : ramps)
      if (r.id == id) return &r;
    return nullptr;
  }
  float Current(const Ramp& r) const { return r.overridden ? r.overrideValue : r.value; }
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
