#pragma once
// The host's automation ramps for one settings object.
#include <cstdint>
#include <deque>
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
  std::deque<vexahost::ScriptedSlice> pending;
  int32_t position = 0;
  bool focused = false;
};
