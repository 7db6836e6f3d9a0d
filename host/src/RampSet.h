#pragma once
// The host's automation ramps for one settings object.
#include <cstdint>
#include <vector>

#include "host/HostModel.h"

struct ZunRampIter;

struct ZunRampSet {
  struct Ramp {
    int32_t id;
    float value;
    bool overridden;
    float overrideValue;
  };
  IZunEffectSettings* settings = nullptr;
  std::vector<Ramp> ramps;  // in the order they were added
  std::vector<vexahost::ScriptedSlice> script;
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
  // slices; the spent ones go back to the set and are freed when the next script replaces
  // them), or one slice over the block.
  std::vector<vexahost::ScriptedSlice> pending;
  size_t next = 0;
  bool wholeBlock = false;
  int32_t blockLength = 0;
  int32_t position = 0;
  bool focused = false;
};
