#pragma once
// The engine's congruential generator written out from its description, for the tests to
// compare the shared state and every source's draws with.
#include <bit>
#include <cstdint>

namespace qz7test {

struct Lcg {
  uint32_t s;
  uint32_t Step() { return s = s * 1664525u + 1013904223u; }
  float Unit() { return std::bit_cast<float>(0x3F800000u | (Step() & 0x7FFFFFu)) - 1.0f; }
  float Uniform() { return Unit() * 2.0f - 1.0f; }
};

}  // namespace qz7test
