// Helpers of the tests that reach the library's internals: placing arrays at chosen byte offsets,
// loads at any address, random data of spread magnitudes and the levels the processor can run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "levels/CpuLevels.h"
#include "levels/LevelHook.h"

namespace vexaperf::testing {

template <typename T>
inline T Ld(const T* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
inline void St(T* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// A 64-byte-aligned byte area; At<T>(offset) is a T array starting `offset` bytes in.
class Arena {
 public:
  explicit Arena(size_t bytes)
      : bytes_(bytes + 128),
        mem_(static_cast<char*>(std::aligned_alloc(64, (bytes_ + 63) / 64 * 64))) {}
  ~Arena() { std::free(mem_); }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  template <typename T>
  T* At(size_t offset) const {
    return reinterpret_cast<T*>(mem_ + offset);
  }
  char* data() const { return mem_; }

 private:
  size_t bytes_;
  char* mem_;
};

// Values of widely spread magnitudes, so that the order of additions shows in the result.
template <typename T>
inline void FillSpread(T* p, size_t n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> e(-12, 12);
  for (size_t i = 0; i < n; ++i) St(p + i, T(std::ldexp(u(rng), e(rng))));
}

// Levels 0 to 6 that this processor can run; the others are reported as skipped.
inline std::vector<int32_t> RunnableLevels() {
  std::vector<int32_t> levels;
  for (int32_t l = 0; l < kCpuLevelCount; ++l) {
    if (ProcessorSupportsLevel(l))
      levels.push_back(l);
    else
      GTEST_LOG_(INFO) << "skipping level " << l << ": the processor lacks its instructions";
  }
  return levels;
}

}  // namespace vexaperf::testing
