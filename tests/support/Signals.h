// Seeded test signals and their norms, shared by the vector-library tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vexatest {

// Values uniform in [-1, 1), each a multiple of 2^-52 (so exact in double), rounded to T: the
// same seed gives the same signal.
template <typename T>
std::vector<T> RandomSignal(size_t n, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<T> v(n);
  for (auto& x : v) x = T(double(int64_t(rng() >> 11) - (int64_t(1) << 52)) * 0x1p-52);
  return v;
}

// The L2 norm, summed in long double.
template <typename T>
long double Norm2(const std::vector<T>& v) {
  long double s = 0;
  for (const T x : v) s += static_cast<long double>(x) * static_cast<long double>(x);
  return std::sqrt(s);
}

}  // namespace vexatest
