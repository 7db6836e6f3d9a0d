#include "qz7/engine/oscillators/ParabolaOsc.h"

#include "lumora/GeneratorRoads.h"

namespace VEXA_QXR_Lumora {

WavePiece ParabolaOsc::PieceAt(float phase) const {
  if (phase < fBreak1) return {fBreak1, fSlope1, 0.0f};
  if (phase < fBreak2) return {fBreak2, fSlope2, fOffset2};
  return {1.0f, fSlope1, fOffset3};
}

VEXA_LUMORA_DEFINE_RENDERS(ParabolaOsc)

}  // namespace VEXA_QXR_Lumora
