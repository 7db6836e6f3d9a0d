#include "lumora/Generator.h"

#include <algorithm>
#include <cmath>

namespace VEXA_QXR_Lumora {

float FractionalPart(float x) { return x - std::trunc(x); }

Generator::Generator() { Generator::Recompute(); }
Generator::~Generator() = default;

float Generator::Advance(float frames) {
  fPhase = FractionalPart(fPhase + frames * fPhaseIncrement);
  return fPhase;
}

void Generator::SetFrequency(float frequency) {
  if (frequency == fFrequency) return;
  fFrequency = frequency;
  if (fFrozen) return;
  fPhaseIncrement = frequency * fInvSampleRate;
  fPeriod = fSampleRate / frequency;
  Recompute();
}

void Generator::SetSampleRate(float rate) {
  fSampleRate = rate;
  fInvSampleRate = 1.0f / rate;
  if (fFrozen) return;
  fPeriod = rate / fFrequency;
  fPhaseIncrement = fFrequency * fInvSampleRate;
  Recompute();
}

void Generator::SetShape(float shape) {
  if (shape == fShape) return;
  fShape = shape;
  ShapeChanged();
}

namespace {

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
      const float value = Osc::Shape(piece.offset);
      for (int32_t j = 0; j < count; ++j) {
        out[i + j] = value;
        phase += increment;
      }
    } else {
      for (int32_t j = 0; j < count; ++j) {
        out[i + j] = Osc::Shape(piece.slope * phase + piece.offset);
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

}  // namespace

#define VEXA_LUMORA_DEFINE_RENDERS(Class)                                                   \
  float Class::Tick() {                                                                     \
    fPhase += fPhaseIncrement;                                                              \
    if (fPhase >= 1.0f) fPhase -= 1.0f;                                                     \
    return Wave(fPhase);                                                                    \
  }                                                                                         \
  void Class::Render(float* out, void*, int32_t n) {                                        \
    RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, nullptr, nullptr);        \
  }                                                                                         \
  void Class::RenderSyncIn(float* out, void*, int32_t n, const uint8_t* syncIn) {           \
    RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, syncIn, nullptr);         \
  }                                                                                         \
  void Class::RenderSyncOut(float* out, void*, int32_t n, uint8_t* syncOut) {               \
    RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, nullptr, syncOut);        \
  }                                                                                         \
  void Class::RenderSyncInOut(float* out, void*, int32_t n, const uint8_t* syncIn,          \
                              uint8_t* syncOut) {                                           \
    RenderPieces(*this, fPhase, fPhaseIncrement, fPeriod, out, n, syncIn, syncOut);         \
  }                                                                                         \
  void Class::RenderFM(float* out, void*, int32_t n, const float* fm, float depth) {        \
    RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth, nullptr, nullptr);      \
  }                                                                                         \
  void Class::RenderFMSyncIn(float* out, void*, int32_t n, const float* fm, float depth,    \
                             const uint8_t* syncIn) {                                       \
    RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth, syncIn, nullptr);       \
  }                                                                                         \
  void Class::RenderFMSyncOut(float* out, void*, int32_t n, const float* fm, float depth,   \
                              uint8_t* syncOut) {                                           \
    RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth, nullptr, syncOut);      \
  }                                                                                         \
  void Class::RenderFMSyncInOut(float* out, void*, int32_t n, const float* fm, float depth, \
                                const uint8_t* syncIn, uint8_t* syncOut) {                  \
    RenderFrames(*this, fPhase, fPhaseIncrement, out, n, fm, depth, syncIn, syncOut);       \
  }

RectangleOsc::RectangleOsc() = default;

float RectangleOsc::ShapeChanged() {
  fPulseWidth = fShape <= 0.01f ? 0.01f : fShape >= 0.99f ? 0.99f : fShape;
  return 0.0f;
}

WavePiece RectangleOsc::PieceAt(float phase) const {
  if (phase <= fPulseWidth) return {fPulseWidth, 0.0f, 1.0f};
  return {1.0f, 0.0f, -1.0f};
}

VEXA_LUMORA_DEFINE_RENDERS(RectangleOsc)

TriangleOscImp::TriangleOscImp() { TriangleOscImp::ShapeChanged(); }

float TriangleOscImp::ShapeChanged() {
  const float a = fShape * 0.5f;
  fBreak1 = a;
  fBreak2 = 1.0f - a;
  fSlope1 = a == 0.0f ? 1.0f : 1.0f / a;
  fOffset3 = -1.0f - (1.0f - a) * fSlope1;
  fSlope2 = -2.0f / (1.0f - 2.0f * a);
  fOffset2 = 1.0f - fSlope2 * a;
  return 0.0f;
}

float TriangleOscImp::Core(float phase) const {
  if (phase <= fBreak1) return fSlope1 * phase;
  if (phase <= fBreak2) return fSlope2 * phase + fOffset2;
  return fSlope1 * phase + fOffset3;
}

WavePiece TriangleOscImp::PieceAt(float phase) const {
  if (phase <= fBreak1) return {fBreak1, fSlope1, 0.0f};
  if (phase <= fBreak2) return {fBreak2, fSlope2, fOffset2};
  return {1.0f, fSlope1, fOffset3};
}

TriangleOsc::TriangleOsc() { TriangleOscImp::ShapeChanged(); }

VEXA_LUMORA_DEFINE_RENDERS(TriangleOsc)
VEXA_LUMORA_DEFINE_RENDERS(SineOsc)

#undef VEXA_LUMORA_DEFINE_RENDERS

}  // namespace VEXA_QXR_Lumora
