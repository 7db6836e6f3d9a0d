#pragma once
// What the effect modules share beside the ramps: the housekeeping of gradual clearing and the
// tail after silence, the render prologue, and the wet/dry law.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qz7/engine/voice/LinearRamp.h"

namespace VEXA_QXR_Lumora {

// Wet and dry gains of a mix m in 0..1: 2m - m² and 1 - m², both 0.75 at m = 0.5.
inline float WetGain(float m) { return 2.0f * m - m * m; }
inline float DryGain(float m) { return 1.0f - m * m; }

// The render variants: mono reads and writes the left channel, mono-in reads the left channel
// and writes both, stereo works on both.
enum class EffectVariant { kMono, kMonoIn, kStereo };

// The processor's buffers as a module render sees them: samples offset .. offset + n - 1 of
// each channel are worked on in place.
struct EffectBlock {
  int32_t n = 0;
  int32_t offset = 0;
  float* const* channels = nullptr;  // left, right
  uint8_t* silent = nullptr;         // one flag per channel
  float* scratch = nullptr;          // at least n floats, for the slot-1 LFOs

  float* Left() const { return channels[0] + offset; }
  float* Right() const { return channels[1] + offset; }
};

// Longest slice of delay memory cleared per line and block.
constexpr int32_t kClearSlice = 10000;

// Enable, gradual clearing and silence tracking of one module.
struct EffectHousekeeping {
  bool enabled = false;
  int32_t pendingClear = 0;
  int32_t silenceCounter = INT_MAX;  // INT_MAX: the tail has ended

  // Switching off schedules a clear of `lineLength` samples unless one is pending.
  bool SetEnabled(bool on, int32_t lineLength) {
    if (on == enabled) return false;
    enabled = on;
    if (!on && pendingClear == 0) pendingClear = lineLength;
    return true;
  }
  void ScheduleClear(int32_t lineLength) {
    if (pendingClear == 0) pendingClear = lineLength;
  }
  void EndClearAndTail() {
    pendingClear = 0;
    silenceCounter = INT_MAX;
  }
};

// Steps 1 to 4 of every module's render: gradual clearing, enable, silence and tail, silent
// flags. Returns whether the block is to be rendered. The module gives ClearSlice(c) (zero c
// samples ahead in every line it clears), ClearDone() (once the last slice is done),
// TailLength() in samples, TailEnded() (once when the tail runs out) and AdvanceIdle(n) (move
// the ramps of a block that is not rendered).
template <class Module>
bool EffectPrologue(EffectHousekeeping& h, Module& m, EffectVariant variant, const EffectBlock& b) {
  const auto dualMono = [&] {
    if (variant != EffectVariant::kMonoIn) return;
    std::memmove(b.Right(), b.Left(), sizeof(float) * static_cast<size_t>(b.n));
    b.silent[1] = b.silent[0];
  };
  if (h.pendingClear > 0) {
    const int32_t c = std::min(h.pendingClear, kClearSlice);
    m.ClearSlice(c);
    h.pendingClear -= c;
    if (h.pendingClear > 0) {
      m.AdvanceIdle(b.n);
      dualMono();
      return false;
    }
    m.ClearDone();
  }
  if (!h.enabled) {
    dualMono();
    return false;
  }
  const bool silent =
      variant == EffectVariant::kStereo ? b.silent[0] != 0 && b.silent[1] != 0 : b.silent[0] != 0;
  if (silent) {
    if (h.silenceCounter < m.TailLength()) {
      // Saturates one below INT_MAX, so an endless tail keeps rendering.
      h.silenceCounter =
          h.silenceCounter > INT_MAX - 1 - b.n ? INT_MAX - 1 : h.silenceCounter + b.n;
    } else {
      if (h.silenceCounter != INT_MAX) m.TailEnded();
      h.silenceCounter = INT_MAX;
      m.AdvanceIdle(b.n);
      if (variant == EffectVariant::kMonoIn) {
        std::memset(b.Right(), 0, sizeof(float) * static_cast<size_t>(b.n));
        b.silent[1] = 1;
      }
      return false;
    }
  } else {
    h.silenceCounter = 0;
  }
  b.silent[0] = 0;
  if (variant != EffectVariant::kMono) b.silent[1] = 0;
  return true;
}

// The processor's order of slot 1, slot 2 and the pattern gate, with the variant each runs.
enum class EffectUnit { kSlot1, kSlot2, kGate };
struct EffectStep {
  EffectUnit unit;
  EffectVariant variant;
};
// layout 0..5 (others as 0); without stereo mode the signal is mono until slot 2, which runs
// mono-in, and stereo after it.
std::array<EffectStep, 3> EffectChainOrder(int32_t layout, bool stereo);

}  // namespace VEXA_QXR_Lumora
