#pragma once
// Linear parameter ramps: one value moving towards a target by a fixed increment per sample, and
// groups of ramps that are rendered in chunks ending where the earliest moving ramp ends. The
// owner advances them; kernels read current + i × increment at sample i and store nothing back.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace VEXA_QXR_Lumora {

struct LinearRamp {
  float value = 0.0f;
  float target = 0.0f;
  float increment = 0.0f;
  int32_t remaining = 0;
  bool upward = true;

  // n = 0 jumps; n > 0 starts a ramp over n samples unless x is already where the ramp goes.
  // The result is the upward flag of a started ramp, else false.
  bool SetTarget(float x, int32_t n) {
    if (n <= 0) {
      value = target = x;
      increment = 0.0f;
      remaining = 0;
      return false;
    }
    if (increment != 0.0f ? x == target : x == value) return false;
    target = x;
    upward = x >= value;
    remaining = n;
    increment = (x - value) / static_cast<float>(n);
    return upward;
  }

  void Advance(int32_t n) {
    if (increment == 0.0f) return;
    if (n < remaining) {
      value += static_cast<float>(n) * increment;
      remaining -= n;
    } else {
      value = target;
      increment = 0.0f;
      remaining = 0;
    }
  }

  bool Moving() const { return increment != 0.0f; }
};

template <size_t N>
struct RampGroup {
  std::array<LinearRamp, N> ramps{};
  int32_t nextEnd = INT_MAX;  // samples until the shortest moving ramp ends
  bool active = false;

  // Sets ramp i; a ramp that now moves makes the group active and may end the next chunk early.
  void SetTarget(size_t i, float x, int32_t n) {
    LinearRamp& r = ramps[i];
    r.SetTarget(x, n);
    if (r.Moving()) {
      active = true;
      nextEnd = std::min(nextEnd, n);
    }
  }

  // Stops ramp i at x at once.
  void Jump(size_t i, float x) { ramps[i].SetTarget(x, 0); }

  float Value(size_t i) const { return ramps[i].value; }

  void Advance(int32_t n) {
    for (LinearRamp& r : ramps) r.Advance(n);
    nextEnd -= n;
    if (nextEnd > 0) return;
    nextEnd = INT_MAX;
    active = false;
    for (const LinearRamp& r : ramps) {
      if (r.remaining == 0) continue;
      active = true;
      nextEnd = std::min(nextEnd, r.remaining);
    }
  }
};

// The ramp values a chunk runs with: the per-sample loop adds the increments after every sample.
template <size_t N>
struct RampValues {
  std::array<float, N> value;
  std::array<float, N> increment;

  void Step() {
    for (size_t i = 0; i < N; ++i) value[i] += increment[i];
  }
};

// Splits n samples into chunks that end where the earliest moving ramp ends. process(start,
// count, values, ramping) sees the chunk-start values; the stored ramps already stand at the
// chunk's end. Without moving ramps one call covers the rest with zero increments.
template <size_t N, class Process>
void ProcessInChunks(RampGroup<N>& group, int32_t n, Process&& process) {
  int32_t start = 0;
  while (start < n) {
    RampValues<N> v;
    for (size_t i = 0; i < N; ++i) {
      v.value[i] = group.ramps[i].value;
      v.increment[i] = group.active ? group.ramps[i].increment : 0.0f;
    }
    if (!group.active) {
      process(start, n - start, v, false);
      return;
    }
    const int32_t chunk = std::min(n - start, group.nextEnd);
    group.Advance(chunk);
    process(start, chunk, v, true);
    start += chunk;
  }
}

}  // namespace VEXA_QXR_Lumora
