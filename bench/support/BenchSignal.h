// The signal every vector-library benchmark feeds its routines: seeded, uniform in [-1, 1).
#pragma once

#include <random>
#include <vector>

inline std::vector<float> BenchSignal(size_t n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  std::vector<float> v(n);
  for (auto& x : v) x = d(rng);
  return v;
}
