#pragma once
// The two render roads every piecewise-linear generator shares, as templates over the class:
// `Osc` supplies PieceAt(phase), Wave(phase), Shape(value) (static or not) and kConstantPieces.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lumora/Generator.h"

namespace VEXA_QXR_Lumora::roads {

// The unmodulated road: whole pieces up to the waveform's next break, their lengths from the
// period. A sync input cuts a piece at its frame.
template <class Osc>
void RenderPieces(const Osc& osc, float& phase, float increment, float period, float* out,
                  int32_t n, const uint8_t* syncIn, uint8_t* syncOut) {
  int32_t i = 0;
  while (i < n) {
    if (syncIn && syncIn[i]) phase = 0.0f;
    const WavePiece piece = osc.PieceAt(phase);
    const float frames = std::ceil((piece.end - phase) * period);
    int32_t count = n - i;
    if (frames < static_cast<float>(count)) count = std::max(1, static_cast<int32_t>(frames));
    if (syncIn) {
      for (int32_t j = 1; j < count; ++j)
        if (syncIn[i + j]) {
          count = j;
          break;
        }
    }
    if constexpr (Osc::kConstantPieces) {
      const float value = osc.Shape(piece.offset);
      for (int32_t j = 0; j < count; ++j) {
        out[i + j] = value;
        phase += increment;
      }
    } else {
      for (int32_t j = 0; j < count; ++j) {
        out[i + j] = osc.Shape(piece.slope * phase + piece.offset);
        phase += increment;
      }
    }
    if (phase >= 1.0f) {
      phase -= 1.0f;
      if (syncOut) syncOut[i + count - 1] = 1;
    }
    i += count;
  }
}

// The modulated road: each frame evaluates, then advances.
template <class Osc>
void RenderFrames(const Osc& osc, float& phase, float increment, float* out, int32_t n,
                  const float* fm, float depth, const uint8_t* syncIn, uint8_t* syncOut) {
  const float scaled = depth * increment;
  for (int32_t i = 0; i < n; ++i) {
    if (syncIn && syncIn[i]) phase = 0.0f;
    out[i] = osc.Wave(phase);
    phase += scaled * fm[i] + increment;
    if (phase >= 1.0f) {
      if (syncOut) syncOut[i] = 1;
      phase -= std::floor(phase);
    } else if (phase < 0.0f) {
      phase -= std::floor(phase);
    }
  }
}

}  // namespace VEXA_QXR_Lumora::roads

// The eight block operations of a class declared with VEXA_LUMORA_RENDERS, over the two
// roads; the class defines Tick itself.
#define VEXA_LUMORA_DEFINE_BLOCK_RENDERS(Class)                                                    \
  void Class::Render(float* out, void*, int32_t n) {                                               \
    VEXA_QXR_Lumora::roads::RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, nullptr, \
                                         nullptr);                                                 \
  }                                                                                                \
  void Class::RenderSyncIn(float* out, void*, int32_t n, const uint8_t* syncIn) {                  \
    VEXA_QXR_Lumora::roads::RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, syncIn,  \
                                         nullptr);                                                 \
  }                                                                                                \
  void Class::RenderSyncOut(float* out, void*, int32_t n, uint8_t* syncOut) {                      \
    VEXA_QXR_Lumora::roads::RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, nullptr, \
                                         syncOut);                                                 \
  }                                                                                                \
  void Class::RenderSyncInOut(float* out, void*, int32_t n, const uint8_t* syncIn,                 \
                              uint8_t* syncOut) {                                                  \
    VEXA_QXR_Lumora::roads::RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, syncIn,  \
                                         syncOut);                                                 \
  }                                                                                                \
  void Class::RenderFM(float* out, void*, int32_t n, const float* fm, float depth) {               \
    VEXA_QXR_Lumora::roads::RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth,        \
                                         nullptr, nullptr);                                        \
  }                                                                                                \
  void Class::RenderFMSyncIn(float* out, void*, int32_t n, const float* fm, float depth,           \
                             const uint8_t* syncIn) {                                              \
    VEXA_QXR_Lumora::roads::RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth,        \
                                         syncIn, nullptr);                                         \
  }                                                                                                \
  void Class::RenderFMSyncOut(float* out, void*, int32_t n, const float* fm, float depth,          \
                              uint8_t* syncOut) {                                                  \
    VEXA_QXR_Lumora::roads::RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth,        \
                                         nullptr, syncOut);                                        \
  }                                                                                                \
  void Class::RenderFMSyncInOut(float* out, void*, int32_t n, const float* fm, float depth,        \
                                const uint8_t* syncIn, uint8_t* syncOut) {                         \
    VEXA_QXR_Lumora::roads::RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth,        \
                                         syncIn, syncOut);                                         \
  }

// The nine frame operations of a class declared with VEXA_LUMORA_RENDERS, over the two roads.
#define VEXA_LUMORA_DEFINE_RENDERS(Class) \
  float Class::Tick() {                   \
    fPhase += fPhaseIncrement;            \
    if (fPhase >= 1.0f) fPhase -= 1.0f;   \
    return Wave(fPhase);                  \
  }                                       \
  VEXA_LUMORA_DEFINE_BLOCK_RENDERS(Class)
