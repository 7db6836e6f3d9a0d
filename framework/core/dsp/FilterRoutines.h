#pragma once
// Small numeric helpers of the voice filters and smoothed settings.
#include <cstddef>
#include <cstdint>
#include <limits>

// One channel of a filter: its memory and the last coefficient inputs, kept so that the
// coefficients are recomputed only when they change. The initial last values match nothing.
template <size_t N>
struct FilterChannelState {
  float values[N];
  float lastParam;
  int32_t lastIndex;
};

template <size_t N>
void InitFilterChannelState(FilterChannelState<N>& state) {
  for (float& v : state.values) v = 0.0f;
  state.lastParam = std::numeric_limits<float>::max();
  state.lastIndex = std::numeric_limits<int32_t>::max();
}

struct SmoothedValue {
  float current;
  float intermediate;
  float target;
};

void InitSmoothedValue(SmoothedValue& value, float target);

// The pole a of the one-pole low-pass y = (1 - a)·x + a·y[-1] whose half-power point is the
// angular frequency w (radians per sample): the root of x² - 2(2 - cos w)x + 1 = 0 in [0, 1].
// Single precision throughout, but for angles so small that cos w rounds to 1 in float.
float OnePoleCoefficient(float w);
