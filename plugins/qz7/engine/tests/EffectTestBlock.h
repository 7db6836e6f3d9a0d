#pragma once
// One block of the processor's two channels, silent flags and scratch, for the effect tests;
// and a reproducible noise signal.
#include <cstdint>
#include <utility>
#include <vector>

#include "qz7/engine/filters/EffectMechanisms.h"

namespace qz7_test {

struct TestBlock {
  TestBlock(std::vector<float> l, std::vector<float> r)
      : left(std::move(l)), right(std::move(r)), scratch(left.size()) {}
  VEXA_QXR_Lumora::EffectBlock Get() {
    ptrs[0] = left.data();
    ptrs[1] = right.data();
    VEXA_QXR_Lumora::EffectBlock b;
    b.n = static_cast<int32_t>(left.size());
    b.channels = ptrs;
    b.silent = silent;
    b.scratch = scratch.data();
    return b;
  }
  std::vector<float> left, right, scratch;
  float* ptrs[2] = {};
  uint8_t silent[2] = {0, 0};
};

inline std::vector<float> Noise(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
  }
  return v;
}

}  // namespace qz7_test
