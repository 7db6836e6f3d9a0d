#pragma once
// The voice filter's block renderers: one per buffer arrangement (in place or to an output),
// coefficient handling (fixed or modulated), mode family and order, 56 in all, generated from
// one template so that no per-sample test of mode, order or arrangement remains. Each reads its
// coefficients and the channel state into locals and writes the state back once.
#include <cstdint>

#include "qz7/engine/filters/FilterSection.h"

namespace VEXA_QXR_Lumora::filter_render {

// `modulation` is read by the modulated renderers only; `input` may equal `output`.
using Renderer = void (*)(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands,
                          const float* input, float* output, const float* modulation,
                          int32_t frames, FilterSectionState& state);

// Two channels of one section at once: input[c] to output[c] on state c (input unused in place).
using PairRenderer = void (*)(const FilterCoefficientSet* sets, const AllpassS0Ladder<float>* bands,
                              const float* const input[2], float* const output[2],
                              const float* modulation, int32_t frames, FilterSectionState& left,
                              FilterSectionState& right);

// Mode 1 band-pass, 2 notch, any other the shared low-/high-pass cascade of set 0; null for an
// order outside 1..4.
Renderer SelectFixed(int32_t mode, int32_t order, bool toOutput);
// Mode 0 low-pass, 1 band-pass, 2 notch, any other high-pass; null outside orders 1..4.
Renderer SelectModulated(int32_t mode, int32_t order, bool toOutput);
// The same selections for two channels.
PairRenderer SelectFixedPair(int32_t mode, int32_t order, bool toOutput);
PairRenderer SelectModulatedPair(int32_t mode, int32_t order, bool toOutput);

}  // namespace VEXA_QXR_Lumora::filter_render
