#include "lumora/Generator.h"

#include "lumora/GeneratorRoads.h"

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

}  // namespace VEXA_QXR_Lumora
